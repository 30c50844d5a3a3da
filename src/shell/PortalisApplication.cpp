#include "shell/PortalisApplication.h"

#include "store/MessageService.h"
#include "store/Translate.h"

#include <QThread>

#include <exception>

namespace {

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
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown exception"));
    }
    return false;
}

void PortalisApplication::AppExceptionHandler(const QString &message)
{
    ShowMessageBox(ProductName(),
        TMsgBoxRec {
            Translate(QStringLiteral("Error :")) + u' ' + message, QStringLiteral("Report to System Support!") },
        1);
}
