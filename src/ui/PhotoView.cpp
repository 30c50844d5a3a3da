#include "ui/PhotoView.h"

#include <QPainter>

namespace {

// A card photo's usual place: three wide to four high.
constexpr QSize kPreferred(150, 200);
constexpr QSize kSmallest(30, 40);

} // namespace

PhotoView::PhotoView(QWidget *parent)
    : QFrame(parent)
{ }

void PhotoView::setPhoto(const QImage &photo)
{
    m_photo = photo;
    // A photo covers what its place shows without one (a "No Photo"
    // caption beneath), also beside a photo narrower than the place.
    setAutoFillBackground(!m_photo.isNull());
    update();
}

void PhotoView::clear()
{
    setPhoto(QImage());
}

QSize PhotoView::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return kPreferred + QSize(frame, frame);
}

QSize PhotoView::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    return kSmallest + QSize(frame, frame);
}

void PhotoView::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const QRect place = contentsRect();
    if (m_photo.isNull() || place.isEmpty())
        return;
    QRect drawn(QPoint(0, 0), m_photo.size().scaled(place.size(), Qt::KeepAspectRatio));
    drawn.moveCenter(place.center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawn, m_photo);
}
