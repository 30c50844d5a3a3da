// The alarm sound of the real main window, recorded from the private sound
// server's null sink: the station's ALARM.WAV while an alarm is pending, the
// acknowledgement stopping it, the system sound when the file is missing,
// and the speaker's tone. The ticks are driven by the test, one at a time.

#include "SineWave.h"
#include "SoundServer.h"
#include "StartupStation.h"

#include "comm/commsys/TCommSys.h"
#include "shell/AlarmSounder.h"
#include "shell/LiveMonitor.h"
#include "store/SystemSound.h"

#include <QMediaPlayer>
#include <QToolButton>

namespace {

constexpr int Rate = 8000;
constexpr double FileTone = 700; // Hz: neither of the speaker's two tones
// The sound file's length: it plays on well past the wait for its silence.
constexpr int kFileSeconds = kHangBoundMs / 1000 + 60;

// What the null sink played since the recorder started.
class Recording
{
public:
    explicit Recording(PrivatePulse &pulse) { m_ok = pulse.startRecorder(m_recorder, Rate); }
    ~Recording()
    {
        m_recorder.terminate();
        m_recorder.waitForFinished(3000);
    }
    bool ok() const { return m_ok; }

    // The last tenth of a second recorded.
    std::vector<double> lastTenth()
    {
        m_raw += m_recorder.readAllStandardOutput();
        const int bytes = Rate / 10 * 2;
        if (m_raw.size() < bytes)
            return {};
        return samplesOf(m_raw.right(bytes));
    }
    // A tenth of the given pitch has been heard: most of its power is there.
    bool heard(double frequency)
    {
        const std::vector<double> part = lastTenth();
        if (part.empty() || rms(part) < 0.01)
            return false;
        return std::abs(crossingFrequency(part, Rate) - frequency) < frequency * 0.03;
    }
    // Anything at all was heard in the last tenth.
    bool loud()
    {
        const std::vector<double> part = lastTenth();
        return !part.empty() && rms(part) >= 0.01;
    }
    bool quiet()
    {
        const std::vector<double> part = lastTenth();
        return !part.empty() && rms(part) < 0.005;
    }

private:
    QProcess m_recorder;
    QByteArray m_raw;
    bool m_ok = false;
};

class AlarmSoundHeardTest : public ::testing::Test, protected StartupStation
{
protected:
    void SetUp() override
    {
        QString why;
        m_pulse = SoundServer(&why);
        if (!m_pulse)
            GTEST_SKIP() << why.toStdString();
    }

    // A run in mode 1 "Sound on" with the given sound device, the ticks left to the test.
    void startWithDevice(int beepMode)
    {
        setParams({ { "T_Beep", QString::number(beepMode) } });
        ini().writeInteger(QStringLiteral("Main"), QStringLiteral("Beeper"), 1);
        scriptOptions({ 0, QString() });
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
        ASSERT_EQ(window().BeepMode(), beepMode);
        window().BeeperTimer()->stop();
    }

    void raiseAlarm()
    {
        comm().LogTransaction(QStringLiteral("Sg"), {}, {}, {}, {}, {}, {}, {});
        ASSERT_TRUE(comm().AlarmPending());
    }

    PrivatePulse *m_pulse = nullptr;
};

} // namespace

TEST_F(AlarmSoundHeardTest, ThePendingAlarmPlaysTheStationsSoundFileUntilAcknowledged)
{
    // Spelt as a copy from another system might spell it.
    QFile wav(whole.path(QStringLiteral("alarm.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.write(SineWav(FileTone, kFileSeconds, Rate));
    wav.close();
    startWithDevice(2);
    window().monitor().setAcknowledgeDelay(0);

    Recording recording(*m_pulse);
    ASSERT_TRUE(recording.ok());
    raiseAlarm();
    window().BeeperTimerTimer();
    EXPECT_TRUE(waitUntil([&] { return recording.heard(FileTone); })) << "the file was not heard";

    window().monitor().sbAcknow()->click();
    EXPECT_FALSE(comm().AlarmPending());
    // Silence before the file's end is the acknowledgement's.
    EXPECT_TRUE(waitUntil([&] { return recording.quiet(); })) << "the file plays on";
    EXPECT_TRUE(window().MediaPlayer1()->source().isEmpty());

    // Without the file the system sound stands in.
    QStringList sounds;
    SetSystemSoundPlayer([&sounds](const QString &name) { sounds << name; });
    ASSERT_TRUE(QFile::remove(wav.fileName()));
    raiseAlarm();
    window().BeeperTimerTimer();
    SetSystemSoundPlayer({});
    EXPECT_EQ(sounds, QStringList({ "SystemExclamation" }));
}

TEST_F(AlarmSoundHeardTest, ASoundFileThatCannotBePlayedIsStillHeardThroughTheSystemSound)
{
    // Plain text under the file's name, then a wave cut short after its header.
    const QByteArray contents[] = { QByteArray("this is not a sound\r\n"), SineWav(FileTone, 2, Rate).left(44) };
    QFile wav(whole.path(QStringLiteral("ALARM.WAV")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.write(contents[0]);
    wav.close();
    startWithDevice(2);
    window().monitor().setAcknowledgeDelay(0);
    Recording recording(*m_pulse);
    ASSERT_TRUE(recording.ok());
    raiseAlarm();
    for (const QByteArray &content : contents) {
        ASSERT_TRUE(wav.open(QIODevice::WriteOnly | QIODevice::Truncate));
        wav.write(content);
        wav.close();
        EXPECT_TRUE(waitUntil([&] { return recording.quiet(); }));
        window().BeeperTimerTimer();
        EXPECT_TRUE(waitUntil([&] { return recording.loud(); })) << "nothing was heard";
    }
    window().monitor().sbAcknow()->click();
}

TEST_F(AlarmSoundHeardTest, WithTheSpeakerThePendingAlarmSoundsItsTone)
{
    startWithDevice(1);
    Recording recording(*m_pulse);
    ASSERT_TRUE(recording.ok());
    raiseAlarm();
    window().BeeperTimerTimer();
    const int phase = window().alarmSounder().FlashPhase();
    ASSERT_TRUE(phase == AlarmSounder::RedPhase || phase == AlarmSounder::YellowPhase);
    EXPECT_TRUE(waitUntil([&] { return recording.heard(phase); })) << "no tone of " << phase << " Hz";
    // The tone ends by itself.
    EXPECT_TRUE(waitUntil([&] { return recording.quiet(); }));
    window().monitor().sbAcknow()->click();
}
