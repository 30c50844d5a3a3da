#include "PrivatePulse.h"

#include "platform/ToneGenerator.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// What the generator gives for a number of frames, channel by channel, as
// numbers around 0.
std::vector<std::vector<double>> readFrames(ToneGenerator &generator, int frames)
{
    const QAudioFormat format = generator.format();
    QByteArray bytes(frames * format.bytesPerFrame(), '\0');
    EXPECT_EQ(generator.read(bytes.data(), bytes.size()), bytes.size());
    std::vector<std::vector<double>> channels(format.channelCount());
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < format.channelCount(); ++c) {
            const char *at = bytes.constData() + f * format.bytesPerFrame() + c * format.bytesPerSample();
            channels[c].push_back(format.normalizedSampleValue(at));
        }
    }
    return channels;
}

std::vector<double> readChannel(ToneGenerator &generator, int frames)
{
    return readFrames(generator, frames).front();
}

QAudioFormat makeFormat(int rate, int channels, QAudioFormat::SampleFormat sampleFormat)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(sampleFormat);
    return format;
}

} // namespace

TEST(ToneGenerator, SoundsTheAskedPitchInEverySampleFormat)
{
    struct Case
    {
        int rate;
        int channels;
        QAudioFormat::SampleFormat sampleFormat;
        quint16 frequency;
    };
    const Case cases[] = {
        { 44100, 1, QAudioFormat::Int16, 500 },
        { 44100, 1, QAudioFormat::Int16, 1000 },
        { 48000, 2, QAudioFormat::Float, 1000 },
        { 8000, 1, QAudioFormat::UInt8, 19 },
        { 22050, 2, QAudioFormat::Int32, 3000 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, format " << c.sampleFormat
                                        << ", tone " << c.frequency);
        ToneGenerator generator(makeFormat(c.rate, c.channels, c.sampleFormat));
        ASSERT_TRUE(generator.open(QIODevice::ReadOnly));
        generator.setFrequency(c.frequency);
        const std::vector<std::vector<double>> channels = readFrames(generator, c.rate);
        EXPECT_NEAR(crossingFrequency(channels[0], c.rate), c.frequency, c.frequency * 0.01);
        EXPECT_GT(rms(channels[0]), 0.1);
        for (int ch = 1; ch < c.channels; ++ch)
            EXPECT_EQ(channels[ch], channels[0]) << "channel " << ch;
    }
}

TEST(ToneGenerator, SilentWithoutAPitchOrAbovePlayableOne)
{
    for (quint16 frequency : { 0, 4000, 6000 }) {
        ToneGenerator generator(makeFormat(8000, 1, QAudioFormat::Int16));
        generator.open(QIODevice::ReadOnly);
        generator.setFrequency(frequency);
        EXPECT_EQ(rms(readChannel(generator, 800)), 0.0) << frequency;
    }
}

TEST(ToneGenerator, PitchChangeCarriesOnFromTheSamePointOfTheCycle)
{
    // 500 Hz at 8000 Hz is 16 samples a cycle: after 12 the wave is in its low
    // half and stays there for 2 more samples at 1000 Hz. Starting the wave
    // afresh would jump to the high half at once.
    ToneGenerator generator(makeFormat(8000, 1, QAudioFormat::Int16));
    generator.open(QIODevice::ReadOnly);
    generator.setFrequency(500);
    const std::vector<double> before = readChannel(generator, 12);
    EXPECT_LT(before.back(), 0);
    generator.setFrequency(1000);
    const std::vector<double> after = readChannel(generator, 4);
    EXPECT_LT(after[0], 0);
    EXPECT_LT(after[1], 0);
    EXPECT_GT(after[2], 0);
    EXPECT_GT(after[3], 0);
}

TEST(ToneGenerator, GivesWholeFramesOnly)
{
    ToneGenerator generator(makeFormat(8000, 2, QAudioFormat::Int16));
    generator.open(QIODevice::ReadOnly);
    generator.setFrequency(1000);
    char buffer[11];
    EXPECT_EQ(generator.read(buffer, sizeof buffer), 8);
    EXPECT_GT(generator.bytesAvailable(), 0);
}

namespace {

// Runs the speaker probe with the given environment and steps; the lines it
// printed, or empty with a failure recorded.
QStringList runProbe(const QProcessEnvironment &env, const QStringList &steps, int *exitCode = nullptr)
{
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(SPEAKER_PROBE), steps);
    EXPECT_TRUE(probe.waitForStarted(kHangBoundMs)) << probe.errorString().toStdString();
    // Run an event loop while waiting, so that a recorder started by the
    // caller keeps being read.
    QEventLoop loop;
    QObject::connect(&probe, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kHangBoundMs, &loop, &QEventLoop::quit);
    if (probe.state() != QProcess::NotRunning)
        loop.exec();
    EXPECT_EQ(probe.state(), QProcess::NotRunning) << "probe hangs";
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished(2000);
    }
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    if (exitCode)
        *exitCode = probe.exitCode();
    return QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The level of the slow part of a sound: what is left of it averaged over
// 10 ms, which cancels both alarm pitches but not a pitch of a few tens of Hz.
double slowLevel(const std::vector<double> &samples, int rate)
{
    const size_t span = size_t(rate / 100);
    std::vector<double> averaged;
    double sum = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        sum += samples[i];
        if (i >= span)
            sum -= samples[i - span];
        if (i + 1 >= span)
            averaged.push_back(sum / double(span));
    }
    return rms(averaged);
}

// What each tenth of a second of a recording holds: Q quiet, A the low tone,
// B the high tone, L a sound far below both (as the low requests' pitch
// would be), X anything else (a change of tone inside the tenth, or scraps
// of a tone that a busy player stutters).
QString labelTenths(const QByteArray &raw, int rate, double low, double high)
{
    const std::vector<double> all = samplesOf(raw);
    QString labels;
    const size_t window = rate / 10;
    for (size_t start = 0; start + window <= all.size(); start += window) {
        const std::vector<double> part(all.begin() + start, all.begin() + start + window);
        const double level = rms(part);
        if (level < 0.01) {
            labels += QLatin1Char('Q');
            continue;
        }
        const double f = crossingFrequency(part, rate);
        const double pLow = powerAt(part, rate, low);
        const double pHigh = powerAt(part, rate, high);
        if (std::abs(f - low) < low * 0.03 && pHigh < pLow * 0.01)
            labels += QLatin1Char('A');
        else if (std::abs(f - high) < high * 0.03 && pLow < pHigh * 0.01)
            labels += QLatin1Char('B');
        else if (slowLevel(part, rate) > level * 0.7)
            labels += QLatin1Char('L');
        else
            labels += QLatin1Char('X');
    }
    return labels;
}

// The runs of a label string. A tenth that tells nothing on its own counts
// as X: a lone Q between two sounds (a player starved for a moment on a busy
// machine) or a lone L (a click). An X between two tenths of the same run
// counts to the run; other X tenths (a change of tone inside the tenth) are
// left out: "QQAXAXBB" gives {Q,2},{A,3},{B,2}.
std::vector<std::pair<QChar, int>> runs(QString labels)
{
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QChar c = labels.at(i);
        const bool first = i == 0;
        const bool last = i + 1 == labels.size();
        const bool alone = (first || labels.at(i - 1) != c) && (last || labels.at(i + 1) != c);
        if (alone && (c == u'L' || (c == u'Q' && !first && !last)))
            labels[i] = u'X';
    }
    std::vector<std::pair<QChar, int>> result;
    int unclear = 0;
    for (QChar c : labels) {
        if (c == QLatin1Char('X')) {
            ++unclear;
        } else if (!result.empty() && result.back().first == c) {
            result.back().second += unclear + 1;
            unclear = 0;
        } else {
            result.emplace_back(c, 1);
            unclear = 0;
        }
    }
    return result;
}

constexpr int Rate = 8000;

// Why a recording of the probe's alarm steps (below) does not sound as they
// should; empty when it does. The order of the pitches tells that the
// second call changed the pitch, and that the low requests neither stopped
// the tone (a quiet stretch between the two pitches), nor started one after
// the off (a sound between the high tone and the quiet), nor sounded their
// own pitch (a stretch of L). How many tenths a tone lasted tells nothing: a
// busy machine cuts tenths off.
QString misheard(const QByteArray &raw)
{
    const QString labels = labelTenths(raw, Rate, 500, 1000);
    auto found = runs(labels);
    // The recorder may come up after the first tone has started: the
    // quiet before it is not part of what is judged.
    if (!found.empty() && found.front().first == QLatin1Char('Q'))
        found.erase(found.begin());
    QString pattern;
    for (const auto &run : found)
        pattern += run.first;
    if (pattern == QStringLiteral("ABQAQ"))
        return {};
    return QStringLiteral("pattern %1, tenths: %2").arg(pattern, labels);
}

// A recording made of tones of the generator, each (Hz, ms); 0 Hz is quiet.
QByteArray recordingOf(const std::vector<std::pair<int, int>> &tones)
{
    ToneGenerator generator(makeFormat(Rate, 1, QAudioFormat::Int16));
    generator.open(QIODevice::ReadOnly);
    QByteArray raw;
    for (const auto &[frequency, ms] : tones) {
        generator.setFrequency(quint16(frequency));
        QByteArray bytes(Rate / 1000 * ms * 2, '\0');
        generator.read(bytes.data(), bytes.size());
        raw += bytes;
    }
    return raw;
}

} // namespace

// What the speaker test judges in its recording: the order and pitches of the
// tones, and that the low requests change nothing; not how many tenths each
// tone lasted, which a busy machine shortens.
TEST(SpeakerRecording, JudgesTheOrderAndPitchesOfTheTonesNotTheirLength)
{
    // Of the probe's steps: 500 Hz 0.6 s, 1000 Hz 0.5 s, quiet 0.5 s, 500 Hz
    // 0.5 s, quiet.
    const struct
    {
        const char *what;
        std::vector<std::pair<int, int>> tones;
        bool heard;
    } cases[] = {
        { "as played", { { 0, 250 }, { 500, 600 }, { 1000, 500 }, { 0, 500 }, { 500, 500 }, { 0, 300 } }, true },
        { "a busy machine: the first tone stutters, a tenth of each tone is lost",
            { { 0, 400 }, { 500, 20 }, { 0, 30 }, { 500, 20 }, { 0, 30 }, { 500, 20 }, { 0, 30 }, { 500, 20 },
                { 0, 30 }, { 500, 20 }, { 0, 30 }, { 500, 20 }, { 0, 30 }, { 500, 300 }, { 1000, 400 }, { 0, 600 },
                { 500, 350 }, { 0, 400 } },
            true },
        { "the player starved for a tenth inside a tone",
            { { 0, 250 }, { 500, 330 }, { 0, 120 }, { 500, 250 }, { 1000, 500 }, { 0, 500 }, { 500, 500 }, { 0, 300 } },
            true },
        { "a low request stops the tone",
            { { 0, 250 }, { 500, 300 }, { 0, 300 }, { 1000, 500 }, { 0, 500 }, { 500, 500 }, { 0, 300 } }, false },
        { "a low request sounds its pitch",
            { { 0, 250 }, { 500, 300 }, { 18, 300 }, { 1000, 500 }, { 0, 500 }, { 500, 500 }, { 0, 300 } }, false },
        { "a low request after off sounds",
            { { 0, 250 }, { 500, 600 }, { 1000, 500 }, { 18, 500 }, { 500, 500 }, { 0, 300 } }, false },
        { "a low request after off sounds the last tone again",
            { { 0, 250 }, { 500, 600 }, { 1000, 1000 }, { 500, 500 }, { 0, 300 } }, false },
        { "the second call does not change the pitch",
            { { 0, 250 }, { 500, 1100 }, { 0, 500 }, { 500, 500 }, { 0, 300 } }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString why = misheard(recordingOf(c.tones));
        EXPECT_EQ(why.isEmpty(), c.heard) << why.toStdString();
    }
}

TEST(Speaker, WithoutAnAudioServerTheCallsReturnAtOnceAndDoNothing)
{
    QTemporaryDir runtime;
    QProcessEnvironment env = cleanEnvironment(runtime.path());
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime.filePath(QStringLiteral("none")));
    int exitCode = -1;
    const QStringList lines = runProbe(env,
        { QStringLiteral("tone=500"), QStringLiteral("tone=1000"), QStringLiteral("wait=100"), QStringLiteral("off"),
            QStringLiteral("tone=500") },
        &exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '));
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        // Not a speed target: a call that waits for a server would take seconds.
        EXPECT_LT(fields[1].toInt(), 1000) << line.toStdString();
        EXPECT_EQ(fields[2], QStringLiteral("0")) << line.toStdString();
    }
}

TEST(Speaker, PlaysTheAlarmTonesOnTheDefaultOutput)
{
    PrivatePulse pulse;
    QString why;
    if (!pulse.start(&why))
        GTEST_SKIP() << why.toStdString();

    // On a machine busy with other tests the player can stutter through a
    // whole tone, whose pitch then cannot be told; such a run is tried again,
    // a wrong tone sequence fails every try.
    QString failure;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QProcess recorder;
        ASSERT_TRUE(pulse.startRecorder(recorder, Rate)) << recorder.readAllStandardError().toStdString();

        // 500 Hz for 0.6 s, through two requests below the lowest pitch that must
        // change nothing; 1000 Hz by a second call without an off between; off
        // with a low request after it that must not start anything; 500 Hz again.
        const QStringList lines = runProbe(pulse.clientEnvironment(),
            { QStringLiteral("tone=500"), QStringLiteral("wait=300"), QStringLiteral("tone=18"),
                QStringLiteral("tone=0"), QStringLiteral("wait=300"), QStringLiteral("tone=1000"),
                QStringLiteral("wait=500"), QStringLiteral("off"), QStringLiteral("tone=18"),
                QStringLiteral("wait=500"), QStringLiteral("tone=500"), QStringLiteral("wait=500"),
                QStringLiteral("off"), QStringLiteral("wait=200") });
        pause(300);
        recorder.terminate();
        recorder.waitForFinished(3000);
        const QByteArray raw = recorder.readAllStandardOutput();

        QStringList sounding;
        for (const QString &line : lines)
            sounding << line.section(QLatin1Char(' '), 0, 0) + QLatin1Char('=') + line.section(QLatin1Char(' '), 2, 2);
        // What the speaker says of itself does not depend on the recording.
        ASSERT_EQ(sounding.join(QLatin1Char(' ')),
            QStringLiteral("tone=500=1 tone=18=1 tone=0=1 tone=1000=1 off=0 tone=18=0 tone=500=1 off=0"));

        failure = misheard(raw);
        if (failure.isEmpty())
            return;
    }
    FAIL() << failure.toStdString();
}
