#include "shell/KeyHandler.h"

#include <QCoreApplication>
#include <QKeyEvent>

KeyHandler::KeyHandler(Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

KeyHandler::~KeyHandler()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool KeyHandler::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the window first and then its focused control; the first
    // sight acts and ends it, so a key is acted on once.
    if (event->type() == QEvent::KeyPress && m_hooks.loggedIn && m_hooks.loggedIn())
        return act(static_cast<QKeyEvent *>(event)->key());
    return QObject::eventFilter(watched, event);
}

bool KeyHandler::act(int key)
{
    const auto run = [](const std::function<void()> &hook) {
        if (hook)
            hook();
        return true;
    };
    switch (key) {
    case Qt::Key_F1:
        return run(m_hooks.help);
    case Qt::Key_F3:
        return run(m_hooks.textSwitch);
    case Qt::Key_F8:
        return run(m_hooks.acknowledge);
    case Qt::Key_F9:
        if (m_hooks.findCardEnabled && m_hooks.findCardEnabled())
            return run(m_hooks.findCard);
        return false;
    default:
        return false;
    }
}
