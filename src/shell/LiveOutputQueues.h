#pragma once
// Where the program copies each live transaction: the transaction server's
// queue (TTCPConnectionForm::TransBuffer), the three queues of the remote
// terminal module, and the online printer of the communication object. A
// queue that is not there (nullptr) is skipped. The queues keep whole lines
// and drop the oldest when full; none of them ever refuses a line.

#include "shell/LiveLinks.h"

class OnlineLineQueue;
class Station;
class TPrinterDrv;
class TRemoteModule;

class LiveOutputQueues : public LiveLineOutputs
{
public:
    LiveOutputQueues(OnlineLineQueue *serverQueue, TRemoteModule *remote, TPrinterDrv *printer);
    // The station's queues and printer, found at each line: the main window
    // that owns these outputs is made before them. The remote terminal
    // module is there only when the servers may run.
    explicit LiveOutputQueues(Station &station);

    void QueueServerLine(const QString &line) override;
    void QueueRemoteLine(const QString &line) override;
    bool PrintingEnabled() const override;
    void PrintLine(const QString &line) override;

private:
    OnlineLineQueue *serverQueue() const;
    TRemoteModule *remote() const;
    TPrinterDrv *printer() const;

    OnlineLineQueue *m_serverQueue = nullptr;
    TRemoteModule *m_remote = nullptr;
    TPrinterDrv *m_printer = nullptr;
    Station *m_station = nullptr;
};
