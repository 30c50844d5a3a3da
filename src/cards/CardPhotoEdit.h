#pragma once
// The photo of the card user being shown or edited in the card user form,
// without the form: the stored photo read for a card, a picture file the
// operator loads, a reset, and what Save and Delete do to the card's photo
// file (PHOTO/_C<card>.CDC, a Windows bitmap). Save writes a loaded picture,
// or the one shown when the card has no file yet; it removes the file only
// after Reset Photo. Nothing is read or written while the installation keeps
// no photos (Delete removes the file all the same).

#include <QImage>
#include <QString>

class Station;

class CardPhotoEdit
{
public:
    // The installation keeps card photos (T_PHOTO of the parameter row).
    bool kept() const { return m_kept; }
    void setKept(bool kept) { m_kept = kept; }

    const QImage &photo() const { return m_photo; }

    // No photo, nothing loaded or reset (a new card's entry).
    void clear();
    enum class Stored { None, Shown, Unreadable };
    // The stored photo of card. Unreadable: a file that is no bitmap, at path.
    Stored showStored(Station &station, const QString &card, QString &path);
    // A picture file chosen by the operator (JPEG, bitmap or GIF); false and
    // the reader's message in error when it cannot be read (the photo stays).
    bool load(const QString &path, QString &error);
    // Reset Photo: no photo, and Save removes the file.
    void reset();

    // After Save of card's row. False when the photo file could not be
    // written (or removed), with its path in path.
    bool saved(Station &station, const QString &card, QString &path) const;
    // After Delete of card's row.
    static void deleted(Station &station, const QString &card);

private:
    bool m_kept = false;
    QImage m_photo;
    bool m_loaded = false;
    bool m_reset = false;
};
