#pragma once
// Where the program copies each live transaction: the transaction server's
// queue (TTCPConnectionForm::TransBuffer), the three queues of the remote
// terminal module, and the online printer of the communication object. A
// queue that is not there (nullptr) is skipped. The queues keep whole lines
// and drop the oldest when full; none of them ever refuses a line.

#include "shell/LiveLinks.h"

class OnlineLineQueue;
class TPrinterDrv;
class TRemoteModule;

class LiveOutputQueues : public LiveLineOutputs
{
public:
    LiveOutputQueues(OnlineLineQueue *serverQueue, TRemoteModule *remote, TPrinterDrv *printer);

    void QueueServerLine(const QString &line) override;
    void QueueRemoteLine(const QString &line) override;
    bool PrintingEnabled() const override;
    void PrintLine(const QString &line) override;

private:
    OnlineLineQueue *m_serverQueue;
    TRemoteModule *m_remote;
    TPrinterDrv *m_printer;
};
