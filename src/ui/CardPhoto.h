#pragma once
// The card users' photos: PHOTO/_C<card>.CDC in the station folder, each a
// Windows bitmap. A card number names a photo only when it is all digits, so
// that no outside text picks a path. The windows that show a photo never open
// the file in place: they copy it to a file of their own in the station
// folder (_OLPHO.BMP, _ABC.BMP) and load the copy.

#include <QString>

class QByteArray;
class QImage;
class QWidget;
class Station;

// The photo file of card (as given); empty when card is not all digits.
QString CardPhotoPath(Station &station, const QString &card);

// Reads card's photo file into image, in memory; false (image null) when
// there is no photo or it cannot be read as a bitmap.
bool LoadCardPhoto(Station &station, const QString &card, QImage &image);

// Deletes the copy copyName in the station folder, copies card's photo file
// there when it exists and loads the copy into image. False (image null)
// when there is no photo or the copy cannot be read as a bitmap.
bool LoadCardPhotoCopy(Station &station, const QString &card, const QString &copyName, QImage &image);

// Decodes a JPEG picture through libjpeg, CMYK ones too. A picture whose
// header claims more pixels than its file can hold or than a photo is worth
// is refused before it is decoded; a larger picture than the station keeps
// is decoded at a reduced scale and scaled down to fit (its shape kept), so
// that memory stays bounded and what is stored can be shown again. A
// picture libjpeg refuses, or whose data ends before the picture does,
// gives false and its message in error; the program goes on.
bool DecodeJpeg(const QByteArray &data, QImage &image, QString &error);

// Reads a picture the operator chose: JPEG through DecodeJpeg, bitmaps and
// GIF files through Qt's readers (refused when they claim too many pixels,
// scaled down as JPEG pictures are). False and a message in error when it
// cannot be read.
bool LoadPictureFile(const QString &path, QImage &image, QString &error);

// Writes image as a Windows bitmap to path, replacing the file as a whole.
bool SaveBitmapFile(const QImage &image, const QString &path);

// The operator's choice of a picture file for a card's photo (the open
// dialog OpenDialog1: bitmaps, JPEG or GIF files); empty when none was chosen.
QString ChoosePictureFile(QWidget *owner);
