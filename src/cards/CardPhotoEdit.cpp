#include "cards/CardPhotoEdit.h"

#include "ui/CardPhoto.h"

#include <QFile>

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

void CardPhotoEdit::saved(Station &station, const QString &card) const
{
    if (!m_kept)
        return;
    const QString path = CardPhotoPath(station, card);
    if (path.isEmpty())
        return;
    if (!m_photo.isNull() && (m_loaded || !QFile::exists(path)))
        SaveBitmapFile(m_photo, path);
    else if (m_photo.isNull() && m_reset)
        QFile::remove(path);
}

void CardPhotoEdit::deleted(Station &station, const QString &card)
{
    const QString path = CardPhotoPath(station, card);
    if (!path.isEmpty())
        QFile::remove(path);
}
