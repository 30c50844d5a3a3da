/*
 * Builds the top panel and ties its buttons to the parts that do the work: OnlinePrintingSwitch
 * gets the two printing buttons, AlarmSounder drives AlarmSoundOutput, and AlarmSoundButton
 * reports mode changes through the callback handed in. The panel itself only lays these out and
 * sets colours and enabled states. The sounder holds on to nothing the panel does not also own,
 * and the output is made before it.
 */
#include "shell/MainTopPanel.h"

#include "shell/AlarmSoundButton.h"
#include "shell/AlarmSoundOutput.h"
#include "shell/AlarmSounder.h"
#include "shell/OnlinePrintingSwitch.h"
#include "store/Station.h"
#include "ui/TDBLabel3D.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

const QColor kAlarmRed { 255, 0, 0 };
const QColor kNavy { 0, 0, 128 };

QToolButton *makeButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setText(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

MainTopPanel::MainTopPanel(Station &station, QWidget *window, QWidget *parent, QWidget *acknowledge,
    std::function<void(int mode)> soundModeChanged)
    : QFrame(parent)
    , m_notOnPrint(makeButton(this, "spbNotOnPrint", QStringLiteral("Online Printing")))
    , m_onPrint(makeButton(this, "spbOnPrint", QStringLiteral("Online Printing")))
    , m_onlinePhoto(makeButton(this, "OnlinePhotoButton", QStringLiteral("Online Photo")))
    , m_alarmOutput(new AlarmSoundOutput(station.folder(), window, this))
    , m_alarmSounder(std::make_unique<AlarmSounder>(*m_alarmOutput))
    , m_soundButton(new AlarmSoundButton(station.settings(), this, std::move(soundModeChanged)))
{
    setObjectName(QStringLiteral("TopPanel"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Needed for the panel's Window colour to be painted at all, which setNormal relies on.
    setAutoFillBackground(true);
    m_notOnPrint->setProperty("tag", 0);
    m_onPrint->setProperty("tag", 1);
    // Both printing buttons sit side by side in the row; with one hidden they look like a single
    // button that changes.
    m_onPrint->hide();
    new OnlinePrintingSwitch(station, m_notOnPrint, m_onPrint);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(m_notOnPrint);
    row->addWidget(m_onPrint);
    row->addWidget(m_soundButton->spbBeeper());
    row->addWidget(m_soundButton->spbNoBeeper());
    row->addWidget(m_onlinePhoto);
    // The button comes from outside; adding it to this layout makes it a child of this panel.
    row->addWidget(acknowledge);
    m_lastTran = new TDBLabel3D(this);
    m_lastTran->setObjectName(QStringLiteral("LastTran"));
    // Room for the longest transaction broken between its fields at the
    // smallest screen's width, given once: a new transaction never grows
    // the panel and never moves the pages under it.
    constexpr int kLines = 4;
    // Four lines plus the frame above and below: with a line spacing of 16 and a frame of 2 this
    // gives 4 x 16 + 2 x 2 = 68 pixels.
    m_lastTran->setFixedHeight(kLines * m_lastTran->fontMetrics().lineSpacing() + 2 * m_lastTran->frameWidth());
    row->addWidget(m_lastTran, 1);
}

// The sounder, a member, is destroyed here before the base class deletes the child widgets and
// objects, so it goes before the output it was built on.
MainTopPanel::~MainTopPanel() = default;

QToolButton *MainTopPanel::spbBeeper() const
{
    return m_soundButton->spbBeeper();
}

QToolButton *MainTopPanel::spbNoBeeper() const
{
    return m_soundButton->spbNoBeeper();
}

QMediaPlayer *MainTopPanel::MediaPlayer1() const
{
    return m_alarmOutput->MediaPlayer1();
}

void MainTopPanel::allowOnlinePrinting(bool allowed)
{
    m_notOnPrint->setEnabled(allowed);
    m_onPrint->setEnabled(m_notOnPrint->isEnabled());
}

void MainTopPanel::setLastTransactionColour(bool alarm)
{
    QPalette palette = m_lastTran->palette();
    palette.setColor(QPalette::WindowText, alarm ? kAlarmRed : kNavy);
    m_lastTran->setPalette(palette);
}

void MainTopPanel::setNormal()
{
    QPalette palette = this->palette();
    // The colour is taken from the application's palette, since the panel's own may hold another
    // colour at this moment.
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(palette);
}
