/*
 * Builds the two live grids, the alarm title and the acknowledge button, puts incoming records
 * into the lists and answers the operator's clicks. A record goes first to its model, whose change
 * signals let the grid redraw and widen its columns, and then the grid selects the newest row. The
 * widgets belong to owner and may go before the monitor, so they are held by guarded pointers,
 * while the models are the monitor's own children. The hooks are empty until setHooks is called,
 * so each is tested before it is used.
 */
#include "shell/LiveMonitor.h"

#include "shell/LiveLines.h"
#include "shell/LiveTransactionGrid.h"
#include "shell/LiveTransactionModel.h"
#include "store/Globals.h"
#include "store/TextUtils.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace {

const QColor kAlarmTitleRed { 255, 0, 0 };

// Rights characters that grant a command: "1".."9" and "A".."F".
bool grants(QChar c)
{
    return (c >= u'1' && c <= u'9') || (c >= u'A' && c <= u'F');
}

} // namespace

bool IsCardBearingCode(const QString &code)
{
    // The comparison is exact in case: "Al" is found, "AL" is not. The list is built once, on the
    // first call.
    static const QStringList codes { "Al", "Ca", "Cb", "Cc", "Cd", "Ce", "Cg", "Ch", "Ci", "Cj", "Cn", "Co", "Cq", "Dj",
        "Dk", "Dm", "Fh", "Ia", "Ib", "Id", "Ie", "Ih", "Ii" };
    return codes.contains(code);
}

// Members are initialised in the order of their declaration, in which the lists come before the
// grids that take them.
LiveMonitor::LiveMonitor(LiveCommLink &comm, QWidget *owner)
    : QObject(owner)
    , m_comm(comm)
    , m_onlineList(new LiveTransactionModel(OnlineCapacity, this))
    , m_alarmList(new LiveTransactionModel(AlarmCapacity, this))
    , m_onlineGrid(new LiveTransactionGrid(m_onlineList, QStringLiteral("OnlineTransactionScreen"), owner))
    , m_alarmGrid(new LiveTransactionGrid(m_alarmList, QStringLiteral("OnlineAlarmMonitor"), owner))
    , m_alarmTitle(new QLabel(QStringLiteral("Latest Alarm List"), owner))
    , m_acknow(new QToolButton(owner))
{
    m_alarmTitle->setObjectName(QStringLiteral("AlarmTitle"));
    m_alarmTitle->setAlignment(Qt::AlignCenter);
    m_alarmTitle->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_alarmTitle->setAutoFillBackground(true);
    setAlarmTitleColour(false);

    m_acknow->setObjectName(QStringLiteral("sbAcknow"));
    m_acknow->setText(QStringLiteral("Press to acknowledge alarm (F8)"));
    m_acknow->setToolTip(QStringLiteral("Press to acknowledge alarm (F8)"));
    connect(m_acknow, &QToolButton::clicked, this, &LiveMonitor::sbAcknowClick);

    connect(m_onlineGrid, &LiveTransactionGrid::rowActivated, this, &LiveMonitor::OnlineTransactionScreenDblClick);
}

LiveMonitor::~LiveMonitor()
{
    // A widget already destroyed by its owner has left its QPointer null, and deleting null does
    // nothing. The models are children of this object and go only afterwards, in the QObject
    // destructor.
    delete m_onlineGrid.data();
    delete m_alarmGrid.data();
    delete m_alarmTitle.data();
    delete m_acknow.data();
}

LiveTransactionGrid *LiveMonitor::OnlineTransactionScreen() const
{
    return m_onlineGrid;
}

LiveTransactionGrid *LiveMonitor::OnlineAlarmMonitor() const
{
    return m_alarmGrid;
}

QLabel *LiveMonitor::AlarmTitle() const
{
    return m_alarmTitle;
}

QToolButton *LiveMonitor::sbAcknow() const
{
    return m_acknow;
}

int LiveMonitor::OnlineCount() const
{
    return m_onlineList->Count();
}

int LiveMonitor::AlarmCount() const
{
    return m_alarmList->Count();
}

void LiveMonitor::ClearOnlineList()
{
    m_onlineList->Clear();
    SetOnlineListHeaders();
}

void LiveMonitor::ClearAlarmList()
{
    m_alarmList->Clear();
    SetAlarmListHeaders();
    setAlarmTitleColour(false);
}

void LiveMonitor::SetOnlineListHeaders()
{
    m_onlineGrid->SetListHeaders();
}

void LiveMonitor::SetAlarmListHeaders()
{
    m_alarmGrid->SetListHeaders();
}

void LiveMonitor::AddOnline(const OnlineTransactionRecord &record)
{
    m_onlineList->Append(record);
    SelectLatestOnline();
}

void LiveMonitor::SelectLatestOnline()
{
    // For an empty list this asks for row -1, which SelectRow ignores.
    m_onlineGrid->SelectRow(m_onlineList->Count() - 1);
}

void LiveMonitor::AddAlarm(const OnlineTransactionRecord &record)
{
    setAlarmTitleColour(true);
    m_alarmList->Append(record);
    m_alarmGrid->SelectRow(m_alarmList->Count() - 1);
}

void LiveMonitor::sbAcknowClick()
{
    if (!m_hooks.monitorRunning || !m_hooks.monitorRunning())
        return;
    m_comm.LogAcknowledgement(CurrentUser().userId);
    // With this as the timer's context, a monitor destroyed during the delay gets no call.
    QTimer::singleShot(m_acknowledgeDelay, this, [this] {
        if (m_hooks.stopAlarmSound)
            m_hooks.stopAlarmSound();
    });
}

void LiveMonitor::OnlineTransactionScreenDblClick()
{
    if (!cardLookupAllowed())
        return;
    const int row = m_onlineGrid->CurrentRow();
    // An empty list still shows one blank row, so the current row can be 0 while Count() is 0; the
    // test against Count() keeps that row out.
    if (row < 0 || row >= m_onlineList->Count())
        return;
    // Error codes ("x01".."x74") are none of the card-bearing codes.
    const QString code
        = CodeOfTransactionColumn(m_onlineList->index(row, LiveTransactionModel::TransactionColumn).data().toString());
    if (!IsCardBearingCode(code))
        return;
    const QString card = m_onlineList->index(row, LiveTransactionModel::CardColumn).data().toString().trimmed();
    if (!IsAllDigits(card))
        return;
    if (m_hooks.showCardInfo)
        m_hooks.showCardInfo(card);
}

bool LiveMonitor::cardLookupAllowed() const
{
    if (m_hooks.findCardEnabled && m_hooks.findCardEnabled())
        return true;
    // Without the tool button the third character decides: "001" grants, "000" does not, and "00"
    // is too short to grant.
    const QString rights = CurrentUser().item(2, 2);
    return rights.size() >= 3 && grants(rights.at(2));
}

void LiveMonitor::setAlarmTitleColour(bool alarm)
{
    QPalette palette = m_alarmTitle->palette();
    // The normal colour comes from the application's palette, since the label's own may still hold
    // the red.
    palette.setColor(QPalette::Window, alarm ? kAlarmTitleRed : QApplication::palette().color(QPalette::Button));
    m_alarmTitle->setPalette(palette);
}
