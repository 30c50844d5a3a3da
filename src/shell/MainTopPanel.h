#pragma once
// The main window's top panel: the online printing switch (spbNotOnPrint,
// spbOnPrint), the alarm sound buttons, "Online Photo", the live monitor's
// acknowledgement button and LastTran, the newest transaction of the live
// intake; the menus put the company logo at its left. It owns the alarm
// sound (AlarmSounder's pattern on AlarmSoundOutput's outputs, which flash
// this panel, and the mode on AlarmSoundButton) and the OnlinePrintingSwitch.

#include <QFrame>

#include <functional>
#include <memory>

class AlarmSoundButton;
class AlarmSoundOutput;
class AlarmSounder;
class QMediaPlayer;
class QToolButton;
class Station;
class TDBLabel3D;

class MainTopPanel : public QFrame
{
    Q_OBJECT
public:
    // The sound's media player is made a child of window; acknowledge is
    // placed after "Online Photo"; soundModeChanged is told each mode the
    // operator steps to.
    MainTopPanel(Station &station, QWidget *window, QWidget *parent, QWidget *acknowledge,
        std::function<void(int mode)> soundModeChanged);
    ~MainTopPanel() override;

    QToolButton *spbNotOnPrint() const { return m_notOnPrint; }
    QToolButton *spbOnPrint() const { return m_onPrint; }
    QToolButton *OnlinePhotoButton() const { return m_onlinePhoto; }
    TDBLabel3D *LastTran() const { return m_lastTran; }
    // The alarm sound's buttons and its player of ALARM.WAV.
    QToolButton *spbBeeper() const;
    QToolButton *spbNoBeeper() const;
    QMediaPlayer *MediaPlayer1() const;
    AlarmSoundOutput &alarmOutput() { return *m_alarmOutput; }
    AlarmSounder &alarmSounder() { return *m_alarmSounder; }
    AlarmSoundButton &soundButton() { return *m_soundButton; }

    // Both printing buttons enabled or not.
    void allowOnlinePrinting(bool allowed);
    // LastTran red for an alarm, navy otherwise.
    void setLastTransactionColour(bool alarm);
    // The panel back to the button face colour.
    void setNormal();

private:
    QToolButton *m_notOnPrint;
    QToolButton *m_onPrint;
    QToolButton *m_onlinePhoto;
    AlarmSoundOutput *m_alarmOutput;
    std::unique_ptr<AlarmSounder> m_alarmSounder;
    AlarmSoundButton *m_soundButton;
    TDBLabel3D *m_lastTran;
};
