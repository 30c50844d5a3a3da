#pragma once
// The real outputs of the alarm sound pattern: the station's ALARM.WAV
// through the media player MediaPlayer1 (a child of the main window), the
// system sound hook when that file is missing, the speaker layer's tone cut
// off after its length by a timer (the main thread never waits for it), and
// the colour of the top panel.

#include "shell/AlarmSounder.h"

#include <QObject>
#include <QPointer>

class QAudioOutput;
class QMediaPlayer;
class QTimer;
class QWidget;

class AlarmSoundOutput : public QObject, public AlarmSounder::Sink
{
    Q_OBJECT
public:
    // The player is made a child of owner, as are its audio output and the
    // tone's timer; the panel takes the flashing colours.
    AlarmSoundOutput(const QString &stationFolder, QWidget *owner, QWidget *panel);
    ~AlarmSoundOutput() override;

    QMediaPlayer *MediaPlayer1() const;

    // Stops and closes the sound file (the acknowledgement).
    void stopAlarmFile();

    // AlarmSounder::Sink
    bool playAlarmFile() override;
    void playSystemSound(const QString &name) override;
    void beep(int frequency, int durationMs) override;
    void speakerOff() override;
    void setPanelColour(AlarmSounder::PanelColour colour) override;

private:
    QString m_folder;
    QPointer<QMediaPlayer> m_player;
    QPointer<QWidget> m_panel;
    QTimer *m_toneTimer;
};
