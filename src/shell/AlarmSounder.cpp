/*
 * Decides at each tick whether a pending alarm sounds and which colour the panel takes, and passes
 * both to the sink. The burst count runs first; once it reaches the mode's length, the pause count
 * takes over and opens a short reminder window in each round. A tick without an alarm clears the
 * burst count, so the next alarm starts a new burst.
 */
#include "shell/AlarmSounder.h"

namespace {

bool validMode(int mode)
{
    return mode >= 0 && mode <= 3;
}

} // namespace

int AlarmSounder::BurstLength(int mode)
{
    switch (mode) {
    case 1:
        return 20;
    case 2:
        return 11;
    case 3:
        return PauseLength;
    default:
        return 12;
    }
}

void AlarmSounder::tick(const Inputs &in)
{
    // m_busy drops a tick that arrives while a sink call of the previous one is still running.
    if (!in.monitorRunning || in.commShutdownState != 0 || m_busy)
        return;
    m_busy = true;

    const int mode = validMode(in.alarmSoundMode) ? in.alarmSoundMode : 0;
    // "Sound off" keeps the burst spent and "Sound on" keeps it going; the
    // timed modes count their burst down from where the alarm began.
    if (mode == 0)
        m_burstCount = 20;
    else if (mode == 1)
        m_burstCount = 12;
    const int length = BurstLength(mode);

    if (in.alarmPending) {
        bool sound = false;
        // Mode 2 counts from 0 to 11, so it sounds for 11 ticks; mode 1 is set back to 12 each
        // tick and stays below 20.
        if (length > m_burstCount) {
            sound = true;
            m_pauseCount = 0;
            ++m_burstCount;
        } else {
            ++m_pauseCount;
            // Counts 1126 to 1134 sound, nine ticks; 1135 is silent and 1136 starts the count
            // over.
            sound = m_pauseCount > PauseLength && m_pauseCount < ReminderEnd;
            if (m_pauseCount > ReminderEnd)
                m_pauseCount = 0;
        }

        if (in.beepMode == 2 && sound) {
            if (!m_sink.playAlarmFile())
                m_sink.playSystemSound(QStringLiteral("SystemExclamation"));
            togglePanel();
        } else if (mode == 0) {
            togglePanel();
        } else {
            // Toggled before the beep, since the new phase, 500 or 1000, is also the tone's
            // frequency.
            togglePanel();
            if (sound && in.beepMode > 0)
                m_sink.beep(m_flashPhase, ToneMs);
        }
    } else {
        m_burstCount = 0;
        // A tone cut short by the acknowledgement stops at once.
        m_sink.speakerOff();
    }

    m_busy = false;
}

void AlarmSounder::togglePanel()
{
    // The starting phase 0 takes the other branch, so the first flash is yellow.
    if (m_flashPhase == YellowPhase) {
        m_sink.setPanelColour(PanelColour::Red);
        m_flashPhase = RedPhase;
    } else {
        m_sink.setPanelColour(PanelColour::Yellow);
        m_flashPhase = YellowPhase;
    }
}
