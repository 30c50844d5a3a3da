#pragma once
// The waveform behind the alarm beeper: an endless square wave at a given
// pitch, read by an audio sink in pull mode. The pitch can change while the
// sink reads; the wave carries on from the same point of its cycle, so a
// change of pitch neither clicks nor restarts the sound.

#include <QAudioFormat>
#include <QIODevice>

class ToneGenerator : public QIODevice
{
    Q_OBJECT

public:
    explicit ToneGenerator(const QAudioFormat &format, QObject *parent = nullptr);

    const QAudioFormat &format() const { return m_format; }
    // Hz; 0 gives silence, as does a pitch the sample rate cannot carry.
    void setFrequency(quint16 frequency) { m_frequency = frequency; }
    quint16 frequency() const { return m_frequency; }

    // Always unbuffered: a read-ahead buffer would hold back a change of pitch.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QAudioFormat m_format;
    quint16 m_frequency = 0;
    double m_phase = 0.0; // position in the current cycle, 0 to 1
};
