#include "ui/WindowsOnScreen.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

bool placedByUs(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SubWindow:
        return false;
    default:
        // The window system sizes these itself.
        return !(widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    }
}

class WindowsOnScreen : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Resize) && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if ((type == QEvent::Show || widget->isVisible()) && placedByUs(widget))
                KeepWindowOnScreen(widget);
        }
        return false;
    }
};

} // namespace

void KeepWindowOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame's title bar and borders, once the window system has given it some.
    const QSize frame = window->frameGeometry().size() - window->size();
    const QSize most = area.size() - frame;
    if (window->width() > most.width() || window->height() > most.height())
        window->resize(window->size().boundedTo(most));
    const QRect outer = window->frameGeometry();
    const QPoint inside(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())),
        std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    if (inside != outer.topLeft())
        window->move(inside);
}

void InstallWindowsOnScreen()
{
    static WindowsOnScreen *watcher = nullptr;
    if (watcher)
        return;
    watcher = new WindowsOnScreen(qApp);
    qApp->installEventFilter(watcher);
}
