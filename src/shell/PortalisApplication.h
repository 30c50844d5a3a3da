#pragma once
// The station's application object. Every command of the window (a menu
// item, a button, a timer's step) runs through RunCommand, which meets what
// the command throws at its own level: Qt does not carry exceptions through
// its event and signal delivery, and one that unwinds through it leaks Qt's
// own objects. What a command did not foresee is shown to the operator in an
// error box, "Error : " with its message and "Report to System Support!", and
// the program goes on with the next event. notify() stays as the last resort
// for an exception that left an event handler all the same, shown in the same
// box; one on another thread's object is shown from the user-interface thread.

#include <QApplication>

#include <functional>

class PortalisApplication : public QApplication
{
    Q_OBJECT
public:
    PortalisApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The error box for an exception that no handler caught.
    static void AppExceptionHandler(const QString &message);
    // Runs one command of the window; what it throws is shown in the error
    // box above (from the user-interface thread). False when it threw.
    static bool RunCommand(const std::function<void()> &command);
    // How many exceptions have reached notify(), the last resort.
    static int LastResortReports();
};
