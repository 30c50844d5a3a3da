/*
 * Builds six sunken label panels and shows the polling state on three of them. The constructor
 * makes, colours and places the panels once; after that the two scan methods only change the text
 * of an existing panel, and showScan its text colour too. The user, time and disk space texts are
 * set from outside through the panels' getters.
 */
#include "shell/MainStatusBar.h"

#include <QLabel>

namespace {

const QColor kPurple { 128, 0, 128 };

QLabel *makePanel(QWidget *parent, const char *name, int minimumWidth)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(minimumWidth);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

void setColours(QLabel *panel, const QColor &window, const QColor &text)
{
    // A label paints no background of its own by default, so without this the Window colour would
    // have no effect.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    panel->setPalette(palette);
}

} // namespace

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_userPanel(makePanel(this, "UserPanel", 160))
    , m_timePanel(makePanel(this, "TimePanel", 200))
    , m_hddLevel(makePanel(this, "HDDLevel", 160))
    , m_scanPanel1(makePanel(this, "ScanPanel1", 40))
    , m_scanPanel2(makePanel(this, "ScanPanel2", 40))
    , m_panelSock(makePanel(this, "PanelSock", 60))
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    for (QLabel *scan : { m_scanPanel1, m_scanPanel2, m_panelSock })
        setColours(scan, Qt::black, Qt::yellow);
    setColours(m_hddLevel, kPurple, Qt::white);
    // The stretch gives the user panel the spare width; the permanent widgets keep to the right.
    addWidget(m_userPanel, 1);
    addPermanentWidget(m_timePanel);
    addPermanentWidget(m_hddLevel);
    addPermanentWidget(m_scanPanel1);
    addPermanentWidget(m_scanPanel2);
    addPermanentWidget(m_panelSock);
}

void MainStatusBar::showScan(int bus, int unit, bool online)
{
    // Any bus other than 0 lands on the second panel.
    QLabel *panel = bus == 0 ? m_scanPanel1 : m_scanPanel2;
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, online ? Qt::yellow : Qt::red);
    panel->setPalette(palette);
    panel->setText(QString::asprintf(" %02d  ", unit));
    // Painted at once instead of at the next pass of the event loop, so that a quick run of units
    // stays visible.
    panel->repaint();
}

void MainStatusBar::showSockScan(int bus, int unit)
{
    m_panelSock->setText(QString::asprintf("%02d - %02d", bus, unit));
    m_panelSock->repaint();
}
