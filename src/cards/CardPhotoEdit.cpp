/*
 * Holds the photo being edited and two flags, loaded and reset, of which at most one is set
 * because setting either clears the other. saved reads them to decide whether the card's file is
 * written, removed or left alone.
 */
#include "cards/CardPhotoEdit.h"

#include "ui/CardPhoto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void CardPhotoEdit::clear()
{
    m_photo = QImage();
    m_loaded = false;
    m_reset = false;
}

CardPhotoEdit::Stored CardPhotoEdit::showStored(Station &station, const QString &card, QString &path)
{
    clear();
    if (!m_kept)
        return Stored::None;
    path = CardPhotoPath(station, card);
    if (path.isEmpty() || !QFile::exists(path))
        return Stored::None;
    return LoadCardPhoto(station, card, m_photo) ? Stored::Shown : Stored::Unreadable;
}

bool CardPhotoEdit::load(const QString &path, QString &error)
{
    QImage image;
    if (!LoadPictureFile(path, image, error))
        return false;
    m_photo = image;
    m_loaded = true;
    m_reset = false;
    return true;
}

void CardPhotoEdit::reset()
{
    m_photo = QImage();
    m_reset = true;
    m_loaded = false;
}

bool CardPhotoEdit::saved(Station &station, const QString &card, QString &path) const
{
    if (!m_kept)
        return true;
    path = CardPhotoPath(station, card);
    if (path.isEmpty())
        return true;
    // A stored photo that is merely shown has m_loaded false and a file on disk, so it is not
    // written again.
    if (!m_photo.isNull() && (m_loaded || !QFile::exists(path)))
        return QDir().mkpath(QFileInfo(path).absolutePath()) && SaveBitmapFile(m_photo, path);
    // A null photo without a reset leaves the file alone, so saving a card whose picture could not
    // be read does not delete it.
    if (m_photo.isNull() && m_reset)
        return !QFile::exists(path) || QFile::remove(path);
    return true;
}

void CardPhotoEdit::deleted(Station &station, const QString &card)
{
    const QString path = CardPhotoPath(station, card);
    if (!path.isEmpty())
        QFile::remove(path);
}
