/*
 * Measures time and peak memory of a run and carries the figures between processes. A parent
 * starts its own program again through runChild; the child measures with PeakMeter and prints with
 * reportToParent, whose line runChild parses back. A process of its own gives each run a fresh
 * peak, since the kernel's high-water mark covers the whole life of a process.
 */
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

// A line such as "VmRSS:   5120 kB" gives 5120; an unreadable file or absent key gives 0.
qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

PeakMeter::PeakMeter()
{
    // Returns freed heap to the system first, since reusing it later would not show as growth.
    malloc_trim(0);
    m_startKb = statusKb("VmRSS:");
    m_timer.start();
}

qint64 PeakMeter::growthKb() const
{
    return statusKb("VmHWM:") - m_startKb;
}

QList<double> runChild(const QStringList &args)
{
    QProcess child;
    // Errors go straight to the console, leaving standard output to the figures.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "run %s failed: %s\n", qPrintable(args.join(u' ')), child.readAll().constData());
        std::exit(1);
    }
    QList<double> numbers;
    for (const QByteArray &word : child.readAllStandardOutput().simplified().split(' '))
        numbers << word.toDouble();
    return numbers;
}

void reportToParent(const QList<double> &numbers)
{
    for (double n : numbers)
        std::printf("%.6f ", n);
    std::printf("\n");
}

QList<int> readSizes(const QStringList &args, const QList<int> &defaults, int &rounds)
{
    QList<int> sizes;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = args.at(++i).toInt();
        else
            sizes << args.at(i).toInt();
    }
    return sizes.isEmpty() ? defaults : sizes;
}

// Sorts its own copy; the caller's order stays.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}
