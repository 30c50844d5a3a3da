#include "platform/ToneGenerator.h"

#include <cstring>

namespace {

// A square wave at full scale is harsh and loud; a quarter of it is plenty for
// an alarm and leaves room in a mix with other sounds.
constexpr double Amplitude = 0.25;

void writeSample(char *out, QAudioFormat::SampleFormat format, double value)
{
    switch (format) {
    case QAudioFormat::UInt8: {
        const quint8 s = quint8(128 + qRound(value * 127));
        std::memcpy(out, &s, sizeof s);
        break;
    }
    case QAudioFormat::Int16: {
        const qint16 s = qint16(qRound(value * 32767));
        std::memcpy(out, &s, sizeof s);
        break;
    }
    case QAudioFormat::Int32: {
        const qint32 s = qint32(qRound64(value * 2147483647.0));
        std::memcpy(out, &s, sizeof s);
        break;
    }
    case QAudioFormat::Float: {
        const float s = float(value);
        std::memcpy(out, &s, sizeof s);
        break;
    }
    default:
        break;
    }
}

} // namespace

ToneGenerator::ToneGenerator(const QAudioFormat &format, QObject *parent)
    : QIODevice(parent)
    , m_format(format)
{ }

bool ToneGenerator::open(OpenMode mode)
{
    return QIODevice::open(mode | Unbuffered);
}

qint64 ToneGenerator::bytesAvailable() const
{
    // The wave never ends; say a second is ready so that a sink never waits.
    return m_format.bytesForDuration(1000000) + QIODevice::bytesAvailable();
}

qint64 ToneGenerator::readData(char *data, qint64 maxSize)
{
    const int frameBytes = m_format.bytesPerFrame();
    const int sampleBytes = m_format.bytesPerSample();
    const int rate = m_format.sampleRate();
    if (frameBytes <= 0 || rate <= 0)
        return 0;

    // Above half the sample rate the wave would fold back to some other,
    // audible pitch; a tone that high is inaudible on a speaker anyway.
    const bool audible = m_frequency > 0 && 2 * int(m_frequency) < rate;
    const double step = audible ? double(m_frequency) / rate : 0.0;
    const QAudioFormat::SampleFormat sampleFormat = m_format.sampleFormat();
    const int channels = m_format.channelCount();

    const qint64 frames = maxSize / frameBytes;
    for (qint64 f = 0; f < frames; ++f) {
        const double value = audible ? (m_phase < 0.5 ? Amplitude : -Amplitude) : 0.0;
        char *frame = data + f * frameBytes;
        for (int c = 0; c < channels; ++c)
            writeSample(frame + c * sampleBytes, sampleFormat, value);
        m_phase += step;
        if (m_phase >= 1.0)
            m_phase -= 1.0;
    }
    return frames * frameBytes;
}

qint64 ToneGenerator::writeData(const char *, qint64)
{
    return -1;
}
