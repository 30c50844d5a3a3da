/*
 * Switches online printing by showing one of two buttons and hiding the other, then deriving the
 * printer's state from which one is hidden.
 */
#include "shell/OnlinePrintingSwitch.h"

#include "comm/commsys/TCommSys.h"
#include "store/Globals.h"
#include "store/Station.h"

#include <QToolButton>

OnlinePrintingSwitch::OnlinePrintingSwitch(Station &station, QToolButton *notOnPrint, QToolButton *onPrint)
    : QObject(notOnPrint)
    , m_station(station)
    , m_notOnPrint(notOnPrint)
    , m_onPrint(onPrint)
{
    connect(m_notOnPrint, &QToolButton::clicked, this, [this] { spbNotOnPrintClick(m_notOnPrint); });
    connect(m_onPrint, &QToolButton::clicked, this, [this] { spbNotOnPrintClick(m_onPrint); });
}

// The buttons are changed first, because SetOnlinePrinting reads its state from them. If either
// button has been destroyed, its QPointer is null and the click does nothing.
void OnlinePrintingSwitch::spbNotOnPrintClick(QToolButton *clicked)
{
    if (!clicked || !m_notOnPrint || !m_onPrint)
        return;
    const bool off = clicked->property("tag").toInt() != 0;
    m_notOnPrint->setVisible(off);
    m_onPrint->setVisible(!off);
    SetOnlinePrinting();
}

void OnlinePrintingSwitch::SetOnlinePrinting()
{
    const QString user = CurrentUser().userId;
    TCommSys &comm = m_station.comm();
    TPrinterDrv &printer = comm.PrinterDrv1;
    // isHidden looks at the button's own flag, whereas isVisible would also be false while the
    // parent window is not shown.
    if (m_notOnPrint && !m_notOnPrint->isHidden()) {
        comm.LogStationEvent(QStringLiteral("Si"), user);
        printer.setEnablePrinting(false);
    } else {
        printer.InitPrinter();
        comm.LogStationEvent(QStringLiteral("Sh"), user);
        printer.setEnablePrinting(true);
    }
}
