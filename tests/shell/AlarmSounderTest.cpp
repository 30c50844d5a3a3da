// The alarm sound pattern stepped tick by tick with a sink that records what
// each tick sent out: the tones, the sound file, the system sound, the panel.

#include "shell/AlarmSounder.h"

#include <gtest/gtest.h>

#include <optional>

#include <vector>

namespace {

using Colour = AlarmSounder::PanelColour;

// What one tick sent out.
struct TickOutput
{
    // Zero doubles as the mark for silence, so the tests can tell a sounding tick from a quiet one
    // by this field alone.
    int tone = 0; // Hz, 0 for none
    int toneMs = 0;
    bool file = false;
    QString systemSound;
    bool speakerOff = false;
    // Stays empty when the tick sent no colour, which the tests must tell apart from a tick that
    // sent the same colour again.
    std::optional<Colour> panel;
};

// Files each call under the newest entry of ticks. The sink cannot see where a tick begins, so
// startTick() has to run before every AlarmSounder::tick(); without it the calls would land in the
// previous tick's entry, or in back() of an empty vector.
class RecordingSink : public AlarmSounder::Sink
{
public:
    bool fileExists = true;
    std::vector<TickOutput> ticks;

    void startTick() { ticks.emplace_back(); }
    bool playAlarmFile() override
    {
        // Records a file that played, not one that was asked for: with fileExists false the entry
        // stays false and the sounder is told to fall back.
        ticks.back().file = fileExists;
        return fileExists;
    }
    void playSystemSound(const QString &name) override { ticks.back().systemSound = name; }
    void beep(int frequency, int durationMs) override
    {
        ticks.back().tone = frequency;
        ticks.back().toneMs = durationMs;
    }
    void speakerOff() override { ticks.back().speakerOff = true; }
    void setPanelColour(Colour colour) override { ticks.back().panel = colour; }
};

// The sink is declared before the sounder because members are built in declaration order and the
// sounder is constructed on the sink. Successive ticks() calls add to one record, so tick numbers
// run on across them.
struct SounderRun
{
    RecordingSink sink;
    AlarmSounder sounder { sink };

    void ticks(int count, const AlarmSounder::Inputs &in)
    {
        for (int i = 0; i < count; ++i) {
            sink.startTick();
            sounder.tick(in);
        }
    }
    // The 1-based ticks on which tones sounded, files played, ...
    template<typename Pick> std::vector<int> where(Pick pick) const
    {
        std::vector<int> at;
        for (size_t i = 0; i < sink.ticks.size(); ++i)
            if (pick(sink.ticks[i]))
                at.push_back(int(i) + 1);
        return at;
    }
};

// In these tests beepMode 1 gives tones and 2 gives the sound file; 0 and -1 stand for no usable
// device.
AlarmSounder::Inputs alarm(int mode, int beepMode)
{
    AlarmSounder::Inputs in;
    in.monitorRunning = true;
    in.alarmPending = true;
    in.alarmSoundMode = mode;
    in.beepMode = beepMode;
    return in;
}

// Both ends are included: range(1126, 1134) holds nine ticks.
std::vector<int> range(int first, int last)
{
    std::vector<int> r;
    for (int i = first; i <= last; ++i)
        r.push_back(i);
    return r;
}

// Requires a colour on every tick and a change from the tick before. The first tick has nothing to
// be compared with, and a run without ticks passes.
bool flashesEveryTick(const SounderRun &run)
{
    for (size_t i = 0; i < run.sink.ticks.size(); ++i) {
        const auto &panel = run.sink.ticks[i].panel;
        if (!panel || (i > 0 && panel == run.sink.ticks[i - 1].panel))
            return false;
    }
    return true;
}

const auto toned = [](const TickOutput &t) { return t.tone != 0; };
const auto filed = [](const TickOutput &t) { return t.file; };

} // namespace

TEST(AlarmSounder, SoundingTicksOfEachModeWhileOneAlarmStaysPending)
{
    struct Case
    {
        const char *name;
        int mode;
        int beepMode;
        int ticks;
        std::vector<int> tones;
        std::vector<int> files;
    };
    // With the sound off there is no burst, so the pause count starts at the first tick and equals
    // the tick number: the reminder falls on ticks 1126 to 1134.
    std::vector<int> reminder = range(1126, 1134);
    std::vector<int> mode3Tones = range(1, 1125);
    // Mode 3: the burst, then the pause counts 1..1125 (ticks 1126..2250) and
    // the reminder window at pause counts 1126..1134.
    for (int t : range(2251, 2259))
        mode3Tones.push_back(t);
    const Case cases[] = {
        { "Sound on, speaker", 1, 1, 4, range(1, 4), {} },
        { "10 secs, speaker", 2, 1, 20, range(1, 11), {} },
        { "15 mins, speaker", 3, 1, 2300, mode3Tones, {} },
        { "Sound off, speaker", 0, 1, 2300, {}, {} },
        { "Sound off, sound file", 0, 2, 1200, {}, reminder },
        { "Sound on, no device", 1, 0, 5, {}, {} },
        { "Sound on, device not read", 1, -1, 5, {}, {} },
        { "10 secs, sound file", 2, 2, 20, {}, range(1, 11) },
        // A mode outside 0..3 sounds as "Sound off".
        { "mode 7, sound file", 7, 2, 1200, {}, reminder },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SounderRun run;
        // The longer runs go past the end of the reminder window, 1134 or 2259, so a reminder that
        // failed to stop would show up as extra ticks.
        run.ticks(c.ticks, alarm(c.mode, c.beepMode));
        EXPECT_EQ(run.where(toned), c.tones);
        EXPECT_EQ(run.where(filed), c.files);
        EXPECT_TRUE(run.where([](const TickOutput &t) { return !t.systemSound.isEmpty(); }).empty());
        // The panel has to flash through the silent ticks too, whatever the mode or device.
        EXPECT_TRUE(flashesEveryTick(run));
    }
}

TEST(AlarmSounder, TheToneFollowsThePanelsPhase)
{
    // The phase is the colour shown last, so the next tick shows the other one; from 0 the first
    // colour is yellow.
    for (int leftPhase : { 0, AlarmSounder::YellowPhase, AlarmSounder::RedPhase }) {
        SCOPED_TRACE(leftPhase);
        SounderRun run;
        run.sounder.setFlashPhase(leftPhase);
        run.ticks(4, alarm(1, 1));
        for (const TickOutput &t : run.sink.ticks) {
            ASSERT_TRUE(t.panel);
            // Red with the low tone, yellow with the high one.
            EXPECT_EQ(t.tone, *t.panel == Colour::Red ? 500 : 1000);
            EXPECT_EQ(t.toneMs, 550);
        }
        const Colour first = leftPhase == AlarmSounder::YellowPhase ? Colour::Red : Colour::Yellow;
        EXPECT_EQ(run.sink.ticks[0].panel, first);
        EXPECT_TRUE(flashesEveryTick(run));
    }
}

TEST(AlarmSounder, AMissingSoundFileSoundsTheSystemExclamation)
{
    SounderRun run;
    run.sink.fileExists = false;
    run.ticks(2, alarm(1, 2));
    for (const TickOutput &t : run.sink.ticks) {
        EXPECT_EQ(t.systemSound, "SystemExclamation");
        EXPECT_EQ(t.tone, 0);
    }
}

TEST(AlarmSounder, TheBurstStartsAfreshWithTheNextAlarmAndThePauseCarriesOn)
{
    SounderRun run;
    // The burst takes ticks 1 to 11 and its count then stays at 11, while ticks 12 to 15 bring the
    // pause count to 4.
    run.ticks(15, alarm(2, 1));
    EXPECT_EQ(run.sounder.BurstCount(), 11);
    EXPECT_EQ(run.sounder.PauseCount(), 4);

    // No alarm: the burst resets, the speaker is off, the panel stays.
    AlarmSounder::Inputs quiet = alarm(2, 1);
    quiet.alarmPending = false;
    run.ticks(3, quiet);
    // Indexes 15 to 17 are the 16th to 18th ticks, the three without an alarm.
    for (int i = 15; i < 18; ++i) {
        EXPECT_TRUE(run.sink.ticks[i].speakerOff);
        EXPECT_FALSE(run.sink.ticks[i].panel);
        EXPECT_EQ(run.sink.ticks[i].tone, 0);
    }
    EXPECT_EQ(run.sounder.BurstCount(), 0);
    EXPECT_EQ(run.sounder.PauseCount(), 4);

    // One tick more than a burst: ticks 19 to 29 sound, and tick 30 shows that the new burst ends
    // as well.
    run.ticks(12, alarm(2, 1));
    EXPECT_EQ(run.where(toned), [] {
        std::vector<int> v = range(1, 11);
        for (int t : range(19, 29))
            v.push_back(t);
        return v;
    }());

    // Mode 0 with the file: a pause count left by an earlier alarm moves the reminder.
    SounderRun late;
    // The first tick counts 1121, so the window from 1126 to 1134 is met on ticks 6 to 14.
    late.sounder.setPauseCount(1120);
    late.ticks(20, alarm(0, 2));
    EXPECT_EQ(late.where(filed), range(6, 14));
}

TEST(AlarmSounder, NothingWhileTheMonitorIsNotRunningOrTheStationClosesDown)
{
    AlarmSounder::Inputs stopped = alarm(1, 1);
    stopped.monitorRunning = false;
    AlarmSounder::Inputs closing = alarm(1, 1);
    closing.commShutdownState = 1;
    AlarmSounder::Inputs closed = alarm(1, 2);
    closed.commShutdownState = 2;
    // With no alarm pending a running monitor would get speakerOff, so this case shows that
    // closing down holds back even that call.
    closed.alarmPending = false;
    for (const AlarmSounder::Inputs &in : { stopped, closing, closed }) {
        SounderRun run;
        run.ticks(3, in);
        for (const TickOutput &t : run.sink.ticks) {
            EXPECT_EQ(t.tone, 0);
            EXPECT_FALSE(t.file);
            EXPECT_FALSE(t.speakerOff);
            EXPECT_FALSE(t.panel);
        }
        EXPECT_EQ(run.sounder.FlashPhase(), 0);
        EXPECT_FALSE(run.sounder.BeeperBusy());
    }
}
