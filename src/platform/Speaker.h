#pragma once
// The alarm beeper's tone. The main window sounds alternating tones while an
// alarm is pending and silences them when the alarm ends or the program
// closes. There is no speaker port to drive on this machine, so the tone is a
// square wave played on the default audio output. With no audio output the
// calls do nothing and report nothing: a missing sound card must not get in
// the operator's way.
//
// Main thread only: the audio sink pulls the wave from the thread's event loop.

#include <QObject>

class QAudioSink;
class ToneGenerator;

class Speaker : public QObject
{
    Q_OBJECT

public:
    // The lowest pitch the beeper sounds; lower requests are ignored.
    static constexpr quint16 LowestFrequency = 19;

    explicit Speaker(QObject *parent = nullptr);
    ~Speaker() override;

    // Starts a continuous tone, or changes the pitch of the one sounding.
    void tone(quint16 frequency);
    void off();

    bool isSounding() const;
    // The pitch last asked for; 0 before the first tone.
    quint16 frequency() const { return m_frequency; }

    // The speaker the free functions below use, made on first use and owned by
    // the application object; nullptr when there is no application object.
    static Speaker *shared();

private:
    bool openOutput();
    void closeOutput();

    QAudioSink *m_sink = nullptr;
    ToneGenerator *m_generator = nullptr;
    quint16 m_frequency = 0;
};

// Starts a continuous tone of the given pitch in Hz; below 19 Hz nothing
// happens. A second call while a tone sounds only changes its pitch.
void SpeakerTone(quint16 frequency);
// Stops the tone.
void SpeakerOff();

// A short tone of its own beside the alarm's (the desktop's beep, which on
// the old system's machines came from the sound card): starts at once and
// stops by itself after durationMs, without waiting. False when there is no
// audio output to sound it on.
bool SoundBeep(quint16 frequency, int durationMs);
