/*
 * Catches exceptions at two levels, in RunCommand and in notify, and passes their text through
 * report to one error box on the user-interface thread.
 */
#include "shell/PortalisApplication.h"

#include "store/MessageService.h"
#include "store/Translate.h"

#include <QThread>

#include <atomic>
#include <exception>

namespace {

// Atomic because notify can run on any thread that delivers events. Exceptions met by RunCommand
// are not counted.
std::atomic<int> g_lastResortReports { 0 };

// The text of the exception being handled.
QString currentExceptionText()
{
    // The bare throw needs an exception in flight, so call this only inside a catch block;
    // elsewhere it ends the program.
    try {
        throw;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

// From another thread the call is queued and returns at once, before the box is shown, so the
// lambda keeps its own copy of the message.
void report(const QString &message)
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        PortalisApplication::AppExceptionHandler(message);
        return;
    }
    // No thread but the user-interface one shows a box.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [message] { PortalisApplication::AppExceptionHandler(message); },
        Qt::QueuedConnection);
}

} // namespace

PortalisApplication::PortalisApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool PortalisApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ++g_lastResortReports;
        report(currentExceptionText());
    }
    return false;
}

bool PortalisApplication::RunCommand(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (...) {
        report(currentExceptionText());
        return false;
    }
}

int PortalisApplication::LastResortReports()
{
    return g_lastResortReports.load();
}

void PortalisApplication::AppExceptionHandler(const QString &message)
{
    ShowMessageBox(ProductName(),
        TMsgBoxRec {
            Translate(QStringLiteral("Error :")) + u' ' + message, QStringLiteral("Report to System Support!") },
        1);
}
