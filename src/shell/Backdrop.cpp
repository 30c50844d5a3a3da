/*
 * Paints one gradient picture and stretches it over the whole window. The label follows the
 * window's size by watching its resize events.
 */
#include "shell/Backdrop.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap backdropPicture()
{
    // The label scales the picture, so this size sets only its resolution, not the area covered.
    QPixmap pixmap(400, 300);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, pixmap.height());
    gradient.setColorAt(0, QColor(214, 226, 240));
    gradient.setColorAt(1, QColor(150, 174, 204));
    painter.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

} // namespace

Backdrop::Backdrop(QWidget *window, const char *objectName)
    : QLabel(window)
{
    setObjectName(QLatin1String(objectName));
    setScaledContents(true);
    setPixmap(backdropPicture());
    setGeometry(window->rect());
    lower();
    window->installEventFilter(this);
}

bool Backdrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        lower();
    }
    // The event is passed on, so the window still handles its own resize.
    return QLabel::eventFilter(watched, event);
}
