#include "platform/Speaker.h"

#include "platform/ToneGenerator.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

namespace {

// The sink's buffer sets how late a change of pitch is heard; a tenth of a
// second keeps the alternating alarm tones crisp without starving the sink
// when the event loop is briefly busy.
constexpr qint64 BufferMicroseconds = 100000;

} // namespace

Speaker::Speaker(QObject *parent)
    : QObject(parent)
{ }

Speaker::~Speaker()
{
    closeOutput();
}

void Speaker::tone(quint16 frequency)
{
    if (frequency < LowestFrequency)
        return;
    m_frequency = frequency;
    if (!m_sink && !openOutput())
        return;
    m_generator->setFrequency(frequency);
    if (m_sink->state() == QAudio::ActiveState || m_sink->state() == QAudio::IdleState)
        return;
    m_sink->start(m_generator);
    if (m_sink->state() == QAudio::StoppedState) {
        // The output went away or refuses the stream; try afresh next time.
        closeOutput();
    }
}

void Speaker::off()
{
    if (m_sink)
        m_sink->stop();
}

bool Speaker::isSounding() const
{
    // An underrun (a busy event loop) leaves the sink idle with an error set,
    // yet the tone goes on as soon as the sink is fed again.
    return m_sink && (m_sink->state() == QAudio::ActiveState || m_sink->state() == QAudio::IdleState);
}

Speaker *Speaker::shared()
{
    static QPointer<Speaker> instance;
    if (!instance) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return nullptr;
        instance = new Speaker(app);
    }
    return instance;
}

bool Speaker::openOutput()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;

    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    if (!format.isValid())
        return false;

    m_generator = new ToneGenerator(format, this);
    m_generator->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, format, this);
    m_sink->setBufferSize(format.bytesForDuration(BufferMicroseconds));
    return true;
}

void Speaker::closeOutput()
{
    if (m_sink) {
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    delete m_generator;
    m_generator = nullptr;
}

void SpeakerTone(quint16 frequency)
{
    if (Speaker *speaker = Speaker::shared())
        speaker->tone(frequency);
}

void SpeakerOff()
{
    if (Speaker *speaker = Speaker::shared())
        speaker->off();
}

bool SoundBeep(quint16 frequency, int durationMs)
{
    static QPointer<Speaker> beeper;
    static QPointer<QTimer> end;
    if (!beeper) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return false;
        beeper = new Speaker(app);
        end = new QTimer(beeper);
        end->setSingleShot(true);
        QObject::connect(end, &QTimer::timeout, beeper, &Speaker::off);
    }
    beeper->tone(frequency);
    if (!beeper->isSounding())
        return false;
    end->start(durationMs);
    return true;
}
