// The alarm sound of the real main window, recorded from the private sound
// server's null sink: the station's ALARM.WAV while an alarm is pending, the
// acknowledgement stopping it, the system sound when the file is missing,
// and the speaker's tone. The ticks are driven by the test, one at a time.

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

// A WAV file of a sine tone, 16-bit mono.
QByteArray sineWav(double frequency, int seconds, int rate = 22050)
{
    const qint32 frames = rate * seconds;
    QByteArray data(frames * 2, '\0');
    for (qint32 i = 0; i < frames; ++i) {
        const auto s = qint16(12000 * std::sin(2 * M_PI * frequency * i / rate));
        std::memcpy(data.data() + 2 * i, &s, 2);
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char *>(&v), 2); };
    wav.append("RIFF");
    u32(36 + data.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(data.size());
    return wav + data;
}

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
    wav.write(sineWav(FileTone, kFileSeconds, Rate));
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
