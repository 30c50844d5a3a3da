#pragma once
// The alarm sound button of the top panel: spbBeeper shows the mode in force
// ("Sound on", "10 secs", "15 mins") and spbNoBeeper stands in its place
// while the sound is off; either steps to the next mode, which is written to
// TARVIN.INI [Main] Beeper at once. The way back to "Sound off" warns that
// alarms will stay silent.

#include <QObject>
#include <QPointer>

#include <functional>

class IniFile;
class QToolButton;
class QWidget;

class AlarmSoundButton : public QObject
{
    Q_OBJECT
public:
    // The captions of modes 0 to 3, untranslated.
    static const char *const Captions[4];

    // The buttons are made children of parent; the caller places them.
    // settings is written and saved on every change; changed is told the new mode.
    AlarmSoundButton(IniFile &settings, QWidget *parent, std::function<void(int mode)> changed);

    QToolButton *spbBeeper() const;
    QToolButton *spbNoBeeper() const;

    // Shows a mode: the caption and which of the two buttons is visible.
    void showMode(int mode);

public slots:
    // Steps from the mode spbBeeper shows to the next.
    void spbBeeperClick();

private:
    IniFile &m_settings;
    std::function<void(int)> m_changed;
    QPointer<QToolButton> m_beeper;
    QPointer<QToolButton> m_noBeeper;
};
