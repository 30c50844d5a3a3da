/*
 * Passes each live line on to the server queue, the remote terminals and the printer, leaving out
 * a target that is absent. The private getters settle where a target comes from: with a station
 * they ask it again at each call, without one they return the pointers given at construction.
 */
#include "shell/LiveOutputQueues.h"

#include "comm/commsys/OnlineTransaction.h"
#include "comm/commsys/TCommSys.h"
#include "comm/commsys/TPrinterDrv.h"
#include "comm/forms/TTCPConnectionForm.h"
#include "comm/remote/TRemoteModule.h"
#include "store/Station.h"

LiveOutputQueues::LiveOutputQueues(OnlineLineQueue *serverQueue, TRemoteModule *remote, TPrinterDrv *printer)
    : m_serverQueue(serverQueue)
    , m_remote(remote)
    , m_printer(printer)
{ }

// Only the address is kept and nothing is asked of the station yet; it must outlive this object.
LiveOutputQueues::LiveOutputQueues(Station &station)
    : m_station(&station)
{ }

OnlineLineQueue *LiveOutputQueues::serverQueue() const
{
    return m_station ? &m_station->transactionServer().TransBuffer() : m_serverQueue;
}

TRemoteModule *LiveOutputQueues::remote() const
{
    return m_station ? m_station->remoteModule() : m_remote;
}

TPrinterDrv *LiveOutputQueues::printer() const
{
    return m_station ? &m_station->comm().PrinterDrv1 : m_printer;
}

void LiveOutputQueues::QueueServerLine(const QString &line)
{
    if (OnlineLineQueue *queue = serverQueue())
        queue->Push(line);
}

void LiveOutputQueues::QueueRemoteLine(const QString &line)
{
    if (TRemoteModule *terminals = remote())
        terminals->QueueTransaction(line);
}

bool LiveOutputQueues::PrintingEnabled() const
{
    const TPrinterDrv *drv = printer();
    // A missing printer counts as printing switched off.
    return drv && drv->EnablePrinting();
}

void LiveOutputQueues::PrintLine(const QString &line)
{
    if (TPrinterDrv *drv = printer())
        drv->PrintLine(line);
}
