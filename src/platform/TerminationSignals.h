#pragma once
// SIGTERM and SIGINT (a system shutdown, kill, Ctrl+C in a terminal) turned
// into a Qt signal on the thread that made the object, so that the program
// can end its run as a close of its window would (polling stopped, tables
// closed, the last line of the text log) instead of ending where it stands.
//
// The handler does only what a signal handler may: it writes the signal's
// number to one end of a socket pair. A notifier on the other end, in the
// object's thread, emits received() for each. While the object lives, the
// two signals no longer end the program by themselves; when it goes, the
// handling that was there before comes back. One object at a time.
//
//     TerminationSignals termination;
//     QObject::connect(&termination, &TerminationSignals::received, ...);

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Raises std::logic_error when another one lives, std::runtime_error
    // when the socket pair or a handler cannot be set up.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    // SIGTERM or SIGINT came; emitted in the object's thread, once per signal.
    void received(int signalNumber);

private:
    void readPending();

    int m_readFd = -1;
    int m_writeFd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
