#pragma once
// A private sound server for tests that must hear what the station plays: a
// pulseaudio of the test's own whose only output is a null sink, recorded
// from the sink's monitor with parec, and the measures a test takes of the
// recording. Nothing reaches a real speaker; where the server cannot run the
// test skips with the reason start() gives.

#include "HangBound.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <vector>

// Frequency of a recorded wave from its rising zero crossings, placed between
// samples by linear interpolation; 0 when fewer than two are found.
inline double crossingFrequency(const std::vector<double> &samples, int rate)
{
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double at = double(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2 || last <= first)
        return 0;
    return (crossings - 1) * rate / (last - first);
}

// Power of one frequency in the samples (Goertzel).
inline double powerAt(const std::vector<double> &samples, int rate, double frequency)
{
    const double coeff = 2 * std::cos(2 * M_PI * frequency / rate);
    double s1 = 0, s2 = 0;
    for (double x : samples) {
        const double s = x + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

inline double rms(const std::vector<double> &samples)
{
    double sum = 0;
    for (double x : samples)
        sum += x * x;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

// Mono 16-bit samples as numbers around 0.
inline std::vector<double> samplesOf(const QByteArray &raw)
{
    std::vector<double> all(raw.size() / 2);
    for (size_t i = 0; i < all.size(); ++i) {
        qint16 s;
        std::memcpy(&s, raw.constData() + 2 * i, 2);
        all[i] = s / 32768.0;
    }
    return all;
}

inline QProcessEnvironment cleanEnvironment(const QString &runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys()) {
        if (name.startsWith(QLatin1String("PULSE_")))
            env.remove(name);
    }
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    return env;
}

inline void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A private sound server whose only output is a null sink: what is played on
// it can be recorded from the sink's monitor, and nothing reaches a speaker.
class PrivatePulse
{
public:
    ~PrivatePulse() { stop(); }

    // False with the reason when the server cannot run here.
    bool start(QString *why)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
            *why = QStringLiteral("pulseaudio, parec or pactl is not installed");
            return false;
        }
        if (!m_dir.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("home"));
        m_socket = m_dir.filePath(QStringLiteral("native"));
        QProcessEnvironment env = cleanEnvironment(m_dir.path());
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        // A crashed test leaves no server behind for long: it quits once it
        // has had no client for a while.
        m_daemon.start(program,
            { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
                QStringLiteral("--exit-idle-time=20"), QStringLiteral("--disable-shm=yes"),
                QStringLiteral("--load=module-null-sink sink_name=null"),
                QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + m_socket });
        if (!m_daemon.waitForStarted(kHangBoundMs)) {
            *why = QStringLiteral("pulseaudio does not start: ") + m_daemon.errorString();
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(m_socket) && waited.elapsed() < kHangBoundMs) {
            if (m_daemon.waitForFinished(20)) {
                *why = QStringLiteral("pulseaudio quits: ") + QString::fromLocal8Bit(m_daemon.readAll()).trimmed();
                return false;
            }
        }
        if (!QFile::exists(m_socket)) {
            *why = QStringLiteral("pulseaudio opens no socket");
            return false;
        }
        return true;
    }

    void stop()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }

    // Starts recording what the null sink plays, as mono 16-bit samples at the
    // given rate on the recorder's output; true once samples flow.
    bool startRecorder(QProcess &recorder, int rate)
    {
        // An idle null sink renders in blocks of two seconds and is slow to
        // notice a recorder that wants less; one that comes back from being
        // suspended starts at the latency its clients ask for.
        if (!pactl({ QStringLiteral("suspend-sink"), QStringLiteral("null"), QStringLiteral("1") }))
            return false;
        recorder.setProcessEnvironment(clientEnvironment());
        recorder.start(QStringLiteral("parec"),
            { QStringLiteral("-d"), QStringLiteral("null.monitor"), QStringLiteral("--format=s16le"),
                QStringLiteral("--rate=%1").arg(rate), QStringLiteral("--channels=1"), QStringLiteral("--raw"),
                QStringLiteral("--latency-msec=20") });
        if (!recorder.waitForStarted(kHangBoundMs))
            return false;
        pause(100);
        return pactl({ QStringLiteral("suspend-sink"), QStringLiteral("null"), QStringLiteral("0") })
            && recorder.waitForReadyRead(kHangBoundMs);
    }

    // The environment of a client of this server.
    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = cleanEnvironment(m_dir.path());
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_socket);
        return env;
    }

private:
    bool pactl(const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(clientEnvironment());
        process.start(QStringLiteral("pactl"), arguments);
        return process.waitForFinished(kHangBoundMs) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_daemon;
};
