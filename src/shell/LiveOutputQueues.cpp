#include "shell/LiveOutputQueues.h"

#include "comm/commsys/OnlineTransaction.h"
#include "comm/commsys/TPrinterDrv.h"
#include "comm/remote/TRemoteModule.h"

LiveOutputQueues::LiveOutputQueues(OnlineLineQueue *serverQueue, TRemoteModule *remote, TPrinterDrv *printer)
    : m_serverQueue(serverQueue)
    , m_remote(remote)
    , m_printer(printer)
{ }

void LiveOutputQueues::QueueServerLine(const QString &line)
{
    if (m_serverQueue)
        m_serverQueue->Push(line);
}

void LiveOutputQueues::QueueRemoteLine(const QString &line)
{
    if (m_remote)
        m_remote->QueueTransaction(line);
}

bool LiveOutputQueues::PrintingEnabled() const
{
    return m_printer && m_printer->EnablePrinting();
}

void LiveOutputQueues::PrintLine(const QString &line)
{
    if (m_printer)
        m_printer->PrintLine(line);
}
