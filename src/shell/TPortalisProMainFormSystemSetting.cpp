// The main window's part after the system settings form has closed.

#include "shell/TPortalisProMainForm.h"

#include "comm/commsys/TCommSys.h"
#include "store/Globals.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"

#include <QToolButton>

namespace {

// Gives def when the text is not all digits, and also when toInt fails on a number too large for
// int, such as 99999999999.
int numberOr(const QString &text, int def)
{
    bool ok = false;
    const int value = IsAllDigits(text) ? text.toInt(&ok) : def;
    return ok ? value : def;
}

} // namespace

void TPortalisProMainForm::ReloadAfterSystemSetting()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    // With the table closed or empty, the settings and ports stay as they are.
    if (!param.active())
        return;
    param.first();
    if (param.eof())
        return;
    const auto field = [&param](const char *name) { return param.fieldByName(QLatin1String(name)).asString(); };
    TCommSys &comm = m_station.comm();

    const int port = numberOr(field("T_PORT"), 0);
    // A port equal to the second port is passed over; T_BAUD is read only inside this branch.
    if (port != m_commPort && port != m_secondPort) {
        // Takes the old port and rate, so it must run before both are overwritten.
        comm.OpenBusPort(false, 0, m_commPort, m_commBaud);
        m_commPort = port;
        m_commBaud = numberOr(field("T_BAUD"), 0);
        OpenSerialChannel(0, m_commPort, ConvertBaudRate(u'0', QString::number(m_commBaud)).toInt());
    }

    m_beepMode = numberOr(field("T_Beep"), 0);
    m_floorPlanOnAlarm = field("T_FlrPlan") == QLatin1String("Y");
    m_onlinePhoto->setVisible(field("T_Photo") == QLatin1String("Y"));

    ShowFloorPlan();
    SetWindowTitle();

    // Done for each bus slot, even when the port above did not change.
    for (int bus = 0; bus < TCommSys::BusSlots; ++bus)
        comm.busLink(bus).setReopenCountdown(0);
}
