/*
 * Routes boxes and beeps to whichever service is installed at the moment of the call. The free
 * functions ask MessageService::current() each time and keep no reference, so a swap through
 * setCurrent takes effect with the next box. With none installed, current() falls back to a
 * service that writes to the log.
 */
#include "store/MessageService.h"

#include "store/SystemSound.h"

#include <QDebug>

#include <atomic>

namespace {

std::atomic<MessageService *> g_service { nullptr };

// Where boxes go while no window can show them: nobody is there to read or
// answer, so the text is kept in the warning log and a question gets the
// answer of a box left alone.
class WarningLogMessageService : public MessageService
{
public:
    void showMessageBox(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *) override
    {
        qWarning().noquote() << boxText(title, lines, kind);
    }
    int askYesNo(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *) override
    {
        qWarning().noquote() << boxText(title, lines, kind) << QStringLiteral("[unanswered: Cancel]");
        return mrCancel;
    }

private:
    static QString boxText(const QString &title, const TMsgBoxRec &lines, quint8 kind)
    {
        // Both lines go into one arg call, so a "%4" inside the first line is not taken for the
        // place of the second; trimmed drops the blank left by an empty second line.
        return QStringLiteral("%1 (box %2): %3 %4").arg(title).arg(kind).arg(lines.Line1, lines.Line2).trimmed();
    }
};

} // namespace

MessageService &MessageService::current()
{
    if (MessageService *s = g_service.load())
        return *s;
    static WarningLogMessageService log;
    return log;
}

// The caller must keep the service alive until it is replaced, and nested temporary services must
// be put back in reverse order.
MessageService *MessageService::setCurrent(MessageService *service)
{
    return g_service.exchange(service);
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
    ShowMessageBox(ProductName(), TMsgBoxRec { QStringLiteral("Error :"), message }, 1, owner);
}

void ShowInfo(const QString &line1, const QString &line2, QWidget *owner)
{
    ShowMessageBox(ProductName(), TMsgBoxRec { line1, line2 }, 2, owner);
}

void MessageService::messageBeep()
{
    PlainBeep();
}

void MessageBeep()
{
    MessageService::current().messageBeep();
}
