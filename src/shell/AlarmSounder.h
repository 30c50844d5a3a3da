#pragma once
// The pattern of the alarm sound, one tick a second while the main window
// runs: the top panel flashes red and yellow while an alarm is pending, and
// in the mode the operator chose the station sounds the alarm file or the
// speaker's two tones, in bursts with long pauses and short reminders. The
// outputs go to a sink, so the pattern can be stepped tick by tick without
// audio; the main window's BeeperTimer drives it with the real outputs.

#include <QString>

class AlarmSounder
{
public:
    // Silent ticks after a burst before the reminder window, and its end:
    // the reminder sounds while the pause count lies strictly between the
    // two, the count starts over above the end.
    static constexpr int PauseLength = 1125;
    static constexpr int ReminderEnd = 1135;
    // How long one speaker tone sounds, in ms.
    static constexpr int ToneMs = 550;
    static constexpr int RedPhase = 500;
    static constexpr int YellowPhase = 1000;

    enum class PanelColour { Red, Yellow };

    // Where a tick's outputs go.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // Plays ALARM.WAV of the station folder without waiting; false when
        // there is no such file or none that can be played, and the system
        // sound is to stand in.
        virtual bool playAlarmFile() = 0;
        virtual void playSystemSound(const QString &name) = 0;
        // A tone that stops by itself after durationMs, without waiting.
        virtual void beep(int frequency, int durationMs) = 0;
        virtual void speakerOff() = 0;
        virtual void setPanelColour(PanelColour colour) = 0;
    };

    // What a tick reads from the window and the communication object.
    struct Inputs
    {
        bool monitorRunning = false;
        int commShutdownState = 0;
        bool alarmPending = false;
        // 0 "Sound off", 1 "Sound on", 2 "10 secs", 3 "15 mins".
        int alarmSoundMode = 0;
        // The sound device: 0 none (or -1 not read yet), 1 speaker, 2 sound file.
        int beepMode = -1;
    };

    explicit AlarmSounder(Sink &sink)
        : m_sink(sink)
    { }

    // One tick of the pattern (BeeperTimerTimer).
    void tick(const Inputs &in);

    bool BeeperBusy() const { return m_busy; }
    int BurstCount() const { return m_burstCount; }
    int PauseCount() const { return m_pauseCount; }
    // 0 before the first flash, then the phase the panel shows: 500 red, 1000 yellow.
    int FlashPhase() const { return m_flashPhase; }
    // The state a previous alarm left, for tests of a later one.
    void setPauseCount(int count) { m_pauseCount = count; }
    void setFlashPhase(int phase) { m_flashPhase = phase; }

    // The sounding ticks of a burst in a mode; a mode outside 0..3 counts as 0.
    static int BurstLength(int mode);

private:
    void togglePanel();

    Sink &m_sink;
    bool m_busy = false;
    int m_burstCount = 0;
    int m_pauseCount = 0;
    int m_flashPhase = 0;
};
