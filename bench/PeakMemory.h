#pragma once
// The peak memory of a measured run of a benchmark, each run in a process of
// its own.
//
// The kernel's peak of a process (VmHWM) never goes down, and memory one run
// freed may stay with the process and hide what the next run takes: a
// benchmark that compares sizes, or a run against a plain read, runs each
// measured part in a child. The child is the same program started again with
// arguments of its own (runChild); the parent makes the files first, so that
// the child holds nothing but what the run takes. Linux only (/proc).

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>

class PeakMeter
{
public:
    // Gives free heap back to the system, notes the resident size and starts the clock.
    PeakMeter();

    double ms() const { return m_timer.nsecsElapsed() / 1e6; }
    // How far the process grew at its peak beyond where it stood at the start, in KB.
    qint64 growthKb() const;

private:
    qint64 m_startKb;
    QElapsedTimer m_timer;
};

// Runs this program again with args and returns the numbers of the one line
// it printed; a child that fails ends the benchmark with its output.
QList<double> runChild(const QStringList &args);
// Prints the numbers for the parent's runChild.
void reportToParent(const QList<double> &numbers);

// The sizes a benchmark is given and "--rounds n" (rounds left as they are
// when not given); the defaults when no size is.
QList<int> readSizes(const QStringList &args, const QList<int> &defaults, int &rounds);
// The median of the rounds' figures; 0 for none.
double median(QList<double> values);

inline double mb(double kb)
{
    return kb / 1024;
}
