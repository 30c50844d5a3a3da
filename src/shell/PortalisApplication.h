#pragma once
// The station's application object. An exception that leaves an event
// handler (a menu command, a button, a timer) is shown to the operator in an
// error box, "Error : " with its message and "Report to System Support!",
// and the program goes on with the next event. An exception on another
// thread's object is shown the same way, from the user-interface thread.

#include <QApplication>

class PortalisApplication : public QApplication
{
    Q_OBJECT
public:
    PortalisApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The error box for an exception that no handler caught.
    static void AppExceptionHandler(const QString &message);
};
