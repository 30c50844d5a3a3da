#pragma once
// The about box: the program's title and version, a few lines about the
// installation, shown for eleven ticks of Timer1 (a second each) before it
// closes itself; over the last six ticks a bar counts the time down from 5
// to 0. The operator can close it earlier with its system menu.

#include "ui/PromptDialog.h"

class QProgressBar;
class QTimer;
class TDBLabel3D;

class TAboutForm : public PromptDialog
{
    Q_OBJECT
public:
    static constexpr const char *Version = "5.8.2.0";

    // tickInterval: Timer1's interval in milliseconds (tests make it short).
    explicit TAboutForm(QWidget *owner = nullptr, int tickInterval = 1000);

    int countdown() const { return m_countdown; }
    QProgressBar *ProgressBar1() const { return m_bar; }
    QTimer *Timer1() const { return m_timer; }

public slots:
    // One tick of Timer1: closes the box when the countdown has run out,
    // otherwise counts down and moves the bar once it shows.
    void Timer1Timer();

protected:
    void FormShow() override;
    void done(int result) override;

private:
    TDBLabel3D *m_versionName = nullptr;
    QProgressBar *m_bar = nullptr;
    QTimer *m_timer = nullptr;
    quint8 m_countdown = 10;
};
