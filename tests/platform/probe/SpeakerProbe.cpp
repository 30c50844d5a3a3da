// A child program for the speaker tests: it runs the beeper calls it is given
// in its own process, so that each run meets the audio server its environment
// names (the audio back end binds to one server for the life of a process).
//
// Arguments, run in order: "tone=<Hz>", "off", "wait=<ms>" (the event loop
// runs, so the sink keeps pulling). For each tone and off call it prints one
// line: the call, how long it took in milliseconds, and whether a tone sounds.

#include "platform/Speaker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList steps = app.arguments().mid(1);
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("wait="))) {
            QEventLoop loop;
            QTimer::singleShot(step.mid(5).toInt(), &loop, &QEventLoop::quit);
            loop.exec();
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        if (step.startsWith(QLatin1String("tone=")))
            SpeakerTone(quint16(step.mid(5).toUInt()));
        else if (step == QLatin1String("off"))
            SpeakerOff();
        else
            return 2;
        const qint64 ms = timer.elapsed();
        out << step << ' ' << ms << ' ' << (Speaker::shared()->isSounding() ? 1 : 0) << Qt::endl;
    }
    return 0;
}
