#include "shell/StationSession.h"

#include "comm/commsys/TCommSys.h"
#include "shell/TPassWordEntryForm.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/Translate.h"

StationSession::StationSession(Station &station, QWidget *owner, Hooks hooks)
    : m_station(station)
    , m_owner(owner)
    , m_hooks(std::move(hooks))
{ }

bool StationSession::AskPasswordAgain()
{
    return TPassWordEntryForm::Ask(m_owner, m_station.rights().password);
}

bool StationSession::AlarmRefuses()
{
    if (!m_station.comm().AlarmPending())
        return false;
    const TMsgBoxRec lines { QStringLiteral("Warning :"), QStringLiteral("Please acknowledge the alarm first!") };
    if (AskYesNo(ProductName(), lines, 0, m_owner) == mrYes) {
        if (m_hooks.acknowledgeAlarm)
            m_hooks.acknowledgeAlarm();
        else
            m_station.comm().LogStationEvent(
                QStringLiteral("Sl"), m_station.rights().userId, TCommSys::EventFailure::Told);
    }
    return true;
}

void StationSession::RecordEvent(const QString &code)
{
    m_station.comm().LogStationEvent(code, m_station.rights().userId);
}

void StationSession::RecordLogOut()
{
    recordLogOutOf(m_station.rights().userId, true);
}

void StationSession::RecordLogOutUnattended()
{
    recordLogOutOf(m_station.rights().userId, false);
}

void StationSession::recordLogOutOf(const QString &userId, bool attended)
{
    if (!userId.isEmpty())
        m_station.comm().LogStationEvent(QStringLiteral("Sb"), userId,
            attended ? TCommSys::EventFailure::Logged : TCommSys::EventFailure::Unattended);
}

void StationSession::LogOut1Click()
{
    if (AlarmRefuses())
        return;
    if (!AskPasswordAgain())
        return;
    // An alarm may have come in while the password was being typed.
    if (AlarmRefuses())
        return;

    // The operator is out before the event is stored, whatever becomes of it.
    RightsRecord &user = m_station.rights();
    const QString leaving = user.userId;
    if (m_hooks.showLatestTransactions)
        m_hooks.showLatestTransactions();
    if (m_hooks.disableMenus)
        m_hooks.disableMenus();
    user.userId.clear();
    if (m_hooks.setUserPanel)
        m_hooks.setUserPanel(Translate(QStringLiteral("User :")) + QStringLiteral(" [%1]").arg(user.userId));
    recordLogOutOf(leaving, true);

    // Only a new login leads back to the menus: Cancel shows the dialog again,
    // until the run ends meanwhile (a termination request while the dialog
    // is open): then nobody is left to log in, and the dialog would only be
    // closed again at once by the event loop on its way out.
    if (!m_hooks.login)
        return;
    while (!m_hooks.login()) {
        if (m_station.comm().CommShutdownState.load() != 0)
            return;
    }
}
