#include "store/MessageService.h"

#include "ui/DialogMessageService.h"

#include <QApplication>

#include <atomic>

namespace {
std::atomic<MessageService *> g_service{nullptr};
} // namespace

MessageService &MessageService::current()
{
    if (MessageService *s = g_service.load())
        return *s;
    static DialogMessageService dialogs;
    return dialogs;
}

void MessageService::setCurrent(MessageService *service)
{
    g_service.store(service);
}

void ShowMessageBox(const QString &title, TMsgBoxRec lines, quint8 kind, QWidget *owner)
{
    MessageService::current().showMessageBox(title, lines, kind, owner);
}

int AskYesNo(const QString &title, TMsgBoxRec lines, quint8 kind, QWidget *owner)
{
    return MessageService::current().askYesNo(title, lines, kind, owner);
}

void ShowError(const QString &message, QWidget *owner)
{
    ShowMessageBox(ProductName(), TMsgBoxRec{QStringLiteral("Error :"), message}, 1, owner);
}

void ShowInfo(const QString &line1, const QString &line2, QWidget *owner)
{
    ShowMessageBox(ProductName(), TMsgBoxRec{line1, line2}, 2, owner);
}

void MessageService::messageBeep()
{
    QApplication::beep();
}

void MessageBeep()
{
    MessageService::current().messageBeep();
}
