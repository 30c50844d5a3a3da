#pragma once
// The real outputs of the alarm sound pattern: the station's ALARM.WAV
// through the media player MediaPlayer1 (a child of the main window), the
// system sound hook when that file is missing, the speaker layer's tone cut
// off after its length by a timer (the main thread never waits for it), and
// the colour of the top panel.
//
// An alarm is always heard: a file that is there but cannot be played (no
// wave, no sound in it, unreadable; or one the player gives up on) gives way
// to the system sound as a missing one does, and the text log says once
// which file and why.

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
    void playerFailed(const QString &why);
    // A line in the text log, unless it is the one last written there.
    static void tellOnce(QString &told, const QString &file, const QString &why);

    QString m_folder;
    QPointer<QMediaPlayer> m_player;
    QPointer<QWidget> m_panel;
    QTimer *m_toneTimer;
    // The file was given to the player and has not yet ended or failed.
    bool m_fileAsked = false;
    QString m_fileProblemTold;
    QString m_playerProblemTold;
};
