// The --link of the simulator program: a script that ends one run and starts
// the next at once must not lose the new run's line to the ending one.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Polls done every 5 ms and gives up after ms. The condition is tested before the clock, so one
// that already holds succeeds even with ms at 0.
bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Empty while the path is no symbolic link, which the waits below take as "not made yet".
QString linkTarget(const QString &link)
{
    return QFile::symLinkTarget(link);
}

} // namespace

TEST(SimLink, ARunEndingAfterTheNextStartedLeavesTheNextRunsLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("bus0"));
    const QString sim = QStringLiteral(PORTALIS_SIM_PATH);
    const QStringList args { QStringLiteral("--units"), QStringLiteral("0"), QStringLiteral("--link"), link };

    QProcess first;
    first.start(sim, args);
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return !linkTarget(link).isEmpty(); })) << "the first run made no link";
    const QString firstDevice = linkTarget(link);

    QProcess second;
    second.start(sim, args);
    ASSERT_TRUE(second.waitForStarted());
    // The first run is still alive and holds its pseudo-terminal, so the second gets another
    // device path; a changed target therefore proves that the link was replaced.
    ASSERT_TRUE(waitFor([&] {
        const QString target = linkTarget(link);
        return !target.isEmpty() && target != firstDevice;
    })) << "the second run did not take the link";
    const QString secondDevice = linkTarget(link);

    // The first run must have exited completely before the link is read, or its cleanup might
    // still be to come.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(linkTarget(link), secondDevice) << "the ending run removed the link of the run after it";

    second.terminate();
    ASSERT_TRUE(second.waitForFinished(10000));
    // isSymLink looks at the link itself, so one left pointing at a vanished device is still
    // noticed.
    EXPECT_FALSE(QFileInfo(link).isSymLink()) << "a run that ends with its own link leaves it behind";
}
