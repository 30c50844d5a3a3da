#pragma once
// The main window's status bar: the logged-in user on the left, then the
// clock, the free space of the station folder and the polling activity of
// bus 0, bus 1 and the controllers reached over the network. The polling
// panels are dark, so that their colours (yellow, red) read well.

#include <QStatusBar>

class QLabel;

class MainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget *parent);

    QLabel *UserPanel() const { return m_userPanel; }
    QLabel *TimePanel() const { return m_timePanel; }
    QLabel *HDDLevel() const { return m_hddLevel; }
    QLabel *ScanPanel1() const { return m_scanPanel1; }
    QLabel *ScanPanel2() const { return m_scanPanel2; }
    QLabel *PanelSock() const { return m_panelSock; }

    // The unit a poll thread of bus 0 or 1 is at: yellow when it answered, red when not.
    void showScan(int bus, int unit, bool online);
    // The bus and unit the socket poll thread is at.
    void showSockScan(int bus, int unit);

private:
    QLabel *m_userPanel;
    QLabel *m_timePanel;
    QLabel *m_hddLevel;
    QLabel *m_scanPanel1;
    QLabel *m_scanPanel2;
    QLabel *m_panelSock;
};
