// Online printing into device files that stand in for the printer: what
// arrives and how much per service call, what an overflow drops, and that a
// printer that is away or a port that is held keeps the lines queued without
// anyone waiting.

#include "comm/commsys/TPrinterDrv.h"
#include "SimTransport.h"
#include "TempStation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Line n of the given length (before CR LF): its number, then filler, so a
// line cut or spliced with another shows.
QString lineText(int n, int length)
{
    QString text = QStringLiteral("%1 ").arg(n, 5, 10, QLatin1Char('0'));
    text += QString(length - text.size(), QChar(u'a' + n % 26));
    return text;
}

QByteArray printed(int n, int length)
{
    return lineText(n, length).toLatin1() + "\r\n";
}

QByteArray printedRange(int first, int last, int length)
{
    QByteArray bytes;
    for (int n = first; n <= last; ++n)
        bytes += printed(n, length);
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Service until a call passes nothing on; the bytes passed by each call.
std::vector<int> serviceAll(TPrinterDrv &driver)
{
    std::vector<int> calls;
    for (int sent = driver.Service(); sent > 0; sent = driver.Service())
        calls.push_back(sent);
    return calls;
}

class PrinterTest : public ::testing::Test
{
protected:
    // Makes path the device of LPT1.
    void useDevice(const QString &path)
    {
        station.station().settings().writeString(QStringLiteral("Printer"), QStringLiteral("LPT1"), path);
        driver.setPrinterPort(PLPT1);
        ASSERT_EQ(driver.devicePath(), path);
    }
    QString tempPath(const QString &name) const { return dir.filePath(name); }
    QString plainFile()
    {
        const QString path = tempPath(QStringLiteral("printer.txt"));
        QFile(path).open(QIODevice::WriteOnly);
        return path;
    }

    TempStation station;
    QTemporaryDir dir;
    TPrinterDrv driver;
};

TEST(TPrinterDrvPorts, EachPortIsADeviceFileFromTheSettings)
{
    EXPECT_EQ(TPrinterDrv::DevicePath(PLPT1), QStringLiteral("/dev/lp0"));
    EXPECT_EQ(TPrinterDrv::DevicePath(PLPT2), QStringLiteral("/dev/lp1"));

    TempStation station;
    station.station().settings().writeString(
        QStringLiteral("printer"), QStringLiteral("lpt2"), QStringLiteral("/dev/usb/lp0"));
    TPrinterDrv driver;
    EXPECT_EQ(driver.PrinterPort(), PLPT1);
    EXPECT_FALSE(driver.EnablePrinting());
    EXPECT_EQ(driver.devicePath(), QStringLiteral("/dev/lp0"));
    driver.setPrinterPort(PLPT2);
    EXPECT_EQ(driver.PrinterPort(), PLPT2);
    EXPECT_EQ(driver.devicePath(), QStringLiteral("/dev/usb/lp0"));
}

// A plain file and a pseudo-terminal have no printer status: both count as
// ready, take whole lines in order, and a reset puts nothing on them.
TEST_F(PrinterTest, DevicesWithoutStatusTakeWholeLinesAtMost400BytesPerCall)
{
    sim::PtyTransport pty;
    ASSERT_TRUE(pty.isOpen());
    const QString file = plainFile();
    struct Device
    {
        const char *name;
        QString path;
        std::function<QByteArray()> output;
    };
    QByteArray fromPty;
    const Device devices[] = {
        { "plain file", file, [&] { return fileBytes(file); } },
        { "pseudo-terminal", pty.name(),
            [&] {
                while (pty.waitReadable(50))
                    fromPty += pty.read();
                return fromPty;
            } },
    };
    for (const Device &device : devices) {
        SCOPED_TRACE(device.name);
        useDevice(device.path);
        EXPECT_EQ(driver.InitPrinter(), 1);
        driver.setEnablePrinting(true);
        // Five lines of 200 bytes with their line ends: 1000 bytes.
        for (int n = 1; n <= 5; ++n)
            driver.PrintLine(lineText(n, 198));
        EXPECT_EQ(driver.queuedBytes(), 1000);
        EXPECT_EQ(serviceAll(driver), (std::vector<int> { 400, 400, 200 }));
        EXPECT_EQ(driver.queuedLines(), 0);
        EXPECT_EQ(device.output(), printedRange(1, 5, 198));
    }
}

TEST_F(PrinterTest, LinesQueueOnlyWhilePrintingIsOn)
{
    const QString file = plainFile();
    useDevice(file);
    driver.PrintLine(QStringLiteral("not printed"));
    EXPECT_EQ(driver.queuedLines(), 0);
    EXPECT_EQ(driver.Service(), 0);

    driver.setEnablePrinting(true);
    // Cut to 298 characters before the line end, in the station's code page.
    driver.PrintLine(QStringLiteral("Caf\u00e9 ") + QString(400, u'x'));
    driver.PrintLine(QString());
    driver.setEnablePrinting(false);
    driver.PrintLine(QStringLiteral("not printed either"));
    // Switching printing off leaves what is queued to be printed.
    serviceAll(driver);
    EXPECT_EQ(fileBytes(file), QByteArray("Caf\xe9 ") + QByteArray(293, 'x') + "\r\n" + "\r\n");
}

// A printer that is away keeps every line until the queue overflows; then
// the oldest whole lines go, but never one the printer has begun.
TEST_F(PrinterTest, OverflowDropsWholeOldestLinesButNotOneBegun)
{
    const QString file = tempPath(QStringLiteral("later.txt"));
    useDevice(file);
    driver.setEnablePrinting(true);
    driver.PrintLine(lineText(0, 298));
    driver.PrintLine(lineText(1, 298));
    EXPECT_EQ(driver.Service(), 0);
    EXPECT_EQ(driver.InitPrinter(), 0);
    EXPECT_EQ(driver.queuedBytes(), 600);

    // The printer appears and takes line 0 and a third of line 1...
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_EQ(driver.Service(), 400);
    // ...then goes away while lines keep coming.
    QFile::remove(file);
    useDevice(tempPath(QStringLiteral("missing.txt")));
    const int last = 200;
    for (int n = 2; n <= last; ++n)
        driver.PrintLine(lineText(n, 298));
    EXPECT_LE(driver.queuedBytes(), TPrinterDrv::QueueSize);
    const int kept = (TPrinterDrv::QueueSize - 200) / 300;
    EXPECT_EQ(driver.queuedLines(), 1 + kept);

    const QString back = plainFile();
    useDevice(back);
    serviceAll(driver);
    EXPECT_EQ(fileBytes(back), printed(1, 298).mid(100) + printedRange(last - kept + 1, last, 298));
}

TEST_F(PrinterTest, AnUnavailableDeviceKeepsTheLinesWithoutBlocking)
{
    const QString directory = tempPath(QStringLiteral("a-folder"));
    QDir().mkpath(directory);
    // Opened for writing, a pipe nobody reads would block; the driver must
    // not.
    const QString fifo = tempPath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString unavailable[] = { tempPath(QStringLiteral("missing")), directory, fifo };

    driver.setEnablePrinting(true);
    driver.PrintLine(QStringLiteral("waiting"));
    for (const QString &path : unavailable) {
        SCOPED_TRACE(path.toStdString());
        useDevice(path);
        EXPECT_EQ(driver.InitPrinter(), 0);
        EXPECT_EQ(driver.Service(), 0);
        EXPECT_EQ(driver.queuedBytes(), 9);
    }
}

// A printer that stops taking bytes (here a pipe whose reader lags) makes
// the call end; what it refused goes out later, nothing twice or lost.
TEST_F(PrinterTest, BytesTheDeviceRefusesStayQueued)
{
    const QString fifo = tempPath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int pipeSize = ::fcntl(reader, F_SETPIPE_SZ, 4096);
    ASSERT_GT(pipeSize, 0);
    useDevice(fifo);

    driver.setEnablePrinting(true);
    const int lines = 3 * pipeSize / 300;
    for (int n = 1; n <= lines; ++n)
        driver.PrintLine(lineText(n, 298));

    QByteArray got;
    int stalls = 0;
    while (driver.queuedBytes() > 0 && stalls < 100) {
        serviceAll(driver);
        if (driver.queuedBytes() > 0)
            ++stalls; // the pipe is full: the call returned with bytes left
        char buffer[8192];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            got.append(buffer, n);
    }
    ::close(reader);
    EXPECT_GT(stalls, 0);
    EXPECT_EQ(got, printedRange(1, lines, 298));
}

// A port operation that does not get the port mutex is skipped: nothing
// leaves the queue, and one failed wait ends the call.
TEST_F(PrinterTest, APortOperationWithoutTheMutexIsSkipped)
{
    const QString file = plainFile();
    useDevice(file);
    int waits = 0;
    driver.setPortWait([&](std::timed_mutex &) {
        ++waits;
        return false;
    });
    driver.setEnablePrinting(true);
    driver.PrintLine(lineText(1, 298));
    driver.PrintLine(lineText(2, 298));

    EXPECT_EQ(driver.InitPrinter(), 0);
    EXPECT_EQ(driver.Service(), 0);
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(driver.queuedBytes(), 600);
    EXPECT_TRUE(fileBytes(file).isEmpty());

    driver.setPortWait([](std::timed_mutex &portMutex) { return portMutex.try_lock(); });
    serviceAll(driver);
    EXPECT_EQ(fileBytes(file), printedRange(1, 2, 298));
}

// The main thread queues while the printer thread services: whatever an
// overflow drops, every line arrives whole, once, in order, the last one
// included.
TEST_F(PrinterTest, QueueingWhileServicingKeepsLinesWhole)
{
    const QString file = plainFile();
    useDevice(file);
    driver.setEnablePrinting(true);
    const int last = 3000;
    std::atomic<bool> done { false };
    std::thread printer([&] {
        while (!done)
            driver.Service();
        serviceAll(driver);
    });
    for (int n = 1; n <= last; ++n)
        driver.PrintLine(lineText(n, 10 + n % 289));
    done = true;
    printer.join();

    const QList<QByteArray> got = fileBytes(file).split('\n');
    ASSERT_GE(got.size(), 2);
    EXPECT_TRUE(got.last().isEmpty());
    int previous = 0;
    for (qsizetype i = 0; i + 1 < got.size(); ++i) {
        const int n = got[i].left(5).toInt();
        ASSERT_GT(n, previous) << "line " << i;
        ASSERT_EQ(got[i] + '\n', printed(n, 10 + n % 289)) << "line " << i;
        previous = n;
    }
    EXPECT_EQ(previous, last);
}

// A print filter whose reader has gone, and a printer file past the size the
// system lets a file grow to: the write fails, the line stays queued and goes
// out once the device takes it again, and no signal ends the station. Run in
// a process of its own, started afresh with the system's default handling of
// both signals (which ends a process), as the station's program starts.
int writeWhereNoSignalMayEndTheStation()
{
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    TempStation station;
    QTemporaryDir dir;
    TPrinterDrv driver;
    const auto use = [&](const QString &path) {
        station.station().settings().writeString(QStringLiteral("Printer"), QStringLiteral("LPT1"), path);
        driver.setPrinterPort(PLPT1);
    };
    int failures = 0;
    const auto check = [&failures](bool ok, const char *what) {
        if (!ok) {
            std::fprintf(stderr, "not so: %s\n", what);
            ++failures;
        }
    };

    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("filter")));
    check(::mkfifo(fifo.constData(), 0600) == 0, "a pipe is made");
    int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    use(QFile::decodeName(fifo));
    driver.setEnablePrinting(true);
    driver.PrintLine(lineText(1, 98));
    check(driver.Service() == 100, "the filter takes the first line");
    ::close(reader); // the filter ends
    driver.PrintLine(lineText(2, 98));
    check(driver.Service() == 0, "nothing goes into a pipe without a reader");
    check(driver.queuedLines() == 1, "the line stays queued");
    reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK); // the filter starts again
    check(driver.Service() == 100, "the queued line goes to the new filter");
    char got[200] = {};
    check(::read(reader, got, sizeof got) == 100 && QByteArray(got, 100) == printed(2, 98), "whole and once");
    ::close(reader);

    const QString file = dir.filePath(QStringLiteral("printer.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    use(file);
    rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 150;
    setrlimit(RLIMIT_FSIZE, &limit);
    driver.PrintLine(lineText(3, 98));
    driver.PrintLine(lineText(4, 98));
    driver.Service();
    driver.Service();
    check(fileBytes(file).size() == 150, "the file takes what it may");
    check(driver.queuedBytes() == 50, "the rest stays queued");
    return failures;
}

TEST(TPrinterDrvSignals, NoWriteOfTheStationEndsItByASignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(writeWhereNoSignalMayEndTheStation()), ::testing::ExitedWithCode(0), "");
}

} // namespace
