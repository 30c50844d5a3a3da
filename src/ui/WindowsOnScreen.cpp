#include "ui/WindowsOnScreen.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// The frame a window had when it was last fitted.
constexpr char kFittedFrame[] = "portalisFittedFrame";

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

QMargins frameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
}

class WindowsOnScreen : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        switch (type) {
        case QEvent::Show:
            if (placedByUs(widget))
                KeepWindowOnScreen(widget);
            break;
        case QEvent::Resize:
            if (widget->isVisible() && placedByUs(widget))
                KeepWindowOnScreen(widget);
            break;
        case QEvent::Move:
            // A window manager frames a window after it is shown, and frames
            // it again when it is restored from maximised: the fit done
            // before counted without that frame. A window the operator only
            // moves keeps its place.
            if (widget->isVisible() && placedByUs(widget)
                && widget->property(kFittedFrame).value<QMargins>() != frameOf(widget))
                KeepWindowOnScreen(widget);
            break;
        default:
            break;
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
    const QMargins frame = frameOf(window);
    window->setProperty(kFittedFrame, QVariant::fromValue(frame));
    const QSize most = area.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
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
