// Swipes stored whole through a crash: a station that polls (the program's
// station, pollingstation/) stores a steady stream of swipes from a
// simulated controller on a serial line (a pseudo-terminal) and one over
// TCP; it is killed with SIGKILL at random moments, ten times, and started
// again on the same folder each time. After every kill, every row of the day
// files is whole, no transaction is there twice, and every transaction that
// was there before the previous kill still is. At the end the station is
// started once more, given the time to take every swipe, and ended with
// SIGTERM as a close would end it; then every day file and tracking file
// opens in the engine and in python3-dbfread with a record count that
// matches the file's length, and the day file holds every swipe exactly once.
//
// The seeds of the rounds are printed; PORTALIS_KILL_SEED=N replays a run.

#include "HangBound.h"
#include "ScriptedMessageService.h"
#include "SimBus.h"
#include "SimTransport.h"
#include "comm/link/FrameScrambler.h"
#include "dbase/DbfTable.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

namespace {

constexpr int kRounds = 10;
constexpr int kSerialUnit = 1;
constexpr int kTcpUnit = 3;
constexpr int kCards = 50;
// Records each controller holds that the station has not taken yet: three
// full replies' worth, topped up as the station takes them.
constexpr int kBacklog = 27;
// The bound of the waits on conditions; none is reached when all is well.
constexpr int kBoundMs = kHangBoundMs;
const QString kDate = QStringLiteral("2024/03/05");

using Row = QMap<QString, QString>;

template<typename Condition> bool waitUntil(Condition condition, int ms = kBoundMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > ms)
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The simulated controllers, each topped up with new swipes as the station
// takes them, and the swipes they were given: transaction key to card.
class Controllers
{
public:
    Controllers()
        : m_tcpTransport(new sim::TcpTransport(FrameScrambler::DefaultMask2))
        , m_tcp(std::unique_ptr<sim::Transport>(m_tcpTransport))
    {
        m_serial.addController(kSerialUnit);
        m_tcp.addController(kTcpUnit);
        m_serial.start();
        m_tcp.start();
        m_feeder = std::thread([this] { feed(); });
    }
    ~Controllers()
    {
        stopFeeding();
        m_serial.stop();
        m_tcp.stop();
    }

    QString serialDevice() const { return m_serial.deviceName(); }
    int tcpPort() const { return m_tcpTransport->port(); }
    int serialFrames() const { return m_serial.frameCount(); }
    int tcpFrames() const { return m_tcp.frameCount(); }

    void stopFeeding()
    {
        m_feeding = false;
        if (m_feeder.joinable())
            m_feeder.join();
    }
    // Every swipe given has been acknowledged by a poll.
    bool allTaken()
    {
        for (sim::Controller *c : { m_serial.controller(kSerialUnit), m_tcp.controller(kTcpUnit) })
            if (c->nextRecord() != c->eventCount())
                return false;
        return true;
    }
    QMap<QString, QString> swipes() const
    {
        const std::lock_guard lock(m_lock);
        return m_swipes;
    }

private:
    void feed()
    {
        int next[2] = { 0, 0 };
        while (m_feeding) {
            const int units[2] = { kSerialUnit, kTcpUnit };
            sim::Controller *controllers[2] = { m_serial.controller(kSerialUnit), m_tcp.controller(kTcpUnit) };
            for (int i = 0; i < 2; ++i) {
                sim::Controller &c = *controllers[i];
                while (c.eventCount() - c.nextRecord() < kBacklog) {
                    const int n = next[i]++;
                    sim::Event event;
                    event.at = QDateTime(QDate(2024, 3, 5), QTime(0, 0).addSecs(n));
                    event.card = QByteArray::number(1000 + n * 7 % kCards).rightJustified(10, '0');
                    event.reader = "01";
                    event.code = n % 2 ? "Cb" : "Ca";
                    const QString key = kDate + event.at.toString(QStringLiteral("HH:mm:ss"))
                        + QString::fromLatin1(event.code) + QStringLiteral("00") + QString::asprintf("%02d", units[i])
                        + QStringLiteral("01");
                    {
                        const std::lock_guard lock(m_lock);
                        m_swipes.insert(key, QString::fromLatin1(event.card));
                    }
                    c.addEvent(event);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    sim::Bus m_serial;
    sim::TcpTransport *m_tcpTransport; // owned by m_tcp
    sim::Bus m_tcp;
    mutable std::mutex m_lock;
    QMap<QString, QString> m_swipes;
    std::atomic<bool> m_feeding { true };
    std::thread m_feeder;
};

void addRow(TPortalisDB &db, const QString &fileName, const Row &fields)
{
    DbfTable table;
    table.open(db.SysDataPath(), fileName, FindTableDef(fileName)->indexes);
    table.append();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        table.fieldByName(it.key()).setAsString(it.value());
    table.post();
}

// A new station with its tables, a controller on COM1 (the serial line)
// and one at the TCP controllers' address, and the cards' holders.
void prepareStation(const QString &folder, const Controllers &controllers)
{
    // Nothing is to be asked; an unexpected question fails the test.
    ScriptedMessageService messages;
    Station station(folder);
    ASSERT_TRUE(station.ready()) << station.error().toStdString();
    station.settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), controllers.serialDevice());
    ASSERT_TRUE(station.settings().save());
    TPortalisDB &db = station.portalisDB();
    db.ValidateDataFiles();
    addRow(db, QStringLiteral("Kx7SITE.DBF"),
        { { "T_NAME", "NET" }, { "T_TYPE", "N" }, { "T_REMOTE", "C" }, { "T_IPADDR", "127.0.0.1" },
            { "T_PORTNO", QString::number(controllers.tcpPort()) } });
    addRow(db, QStringLiteral("Kx7CTRLER.DBF"),
        { { "T_NAME", "SERIAL" }, { "T_BUSNO", "0" }, { "T_ADDR", "01" }, { "T_TYPE", "0" }, { "T_DMODE", "2" },
            { "T_SITE", "" } });
    addRow(db, QStringLiteral("Kx7CTRLER.DBF"),
        { { "T_NAME", "TCP" }, { "T_BUSNO", "0" }, { "T_ADDR", "03" }, { "T_TYPE", "0" }, { "T_DMODE", "2" },
            { "T_SITE", "NET" } });
    for (int i = 0; i < kCards; ++i)
        addRow(db, QStringLiteral("Kx7USER.DBF"),
            { { "T_CARDNO", QString::number(1000 + i).rightJustified(10, u'0') },
                { "T_STAFFN", QStringLiteral("Holder %1").arg(i) } });
    db.CloseDatabaseFiles(false);
}

// The station program on the folder, polling.
class PollingStation
{
public:
    PollingStation(const QString &folder, const QString &errorFile)
    {
        m_process.setProgram(QStringLiteral(POLLING_STATION));
        m_process.setArguments({ folder });
        m_process.setStandardErrorFile(errorFile, QIODevice::Append);
        m_process.start();
    }
    ~PollingStation()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kBoundMs);
        }
    }

    // True once it says that polling is on.
    bool waitForPolling()
    {
        if (!m_process.waitForStarted(kBoundMs))
            return false;
        QByteArray said;
        while (!said.contains("polling\n")) {
            if (!m_process.waitForReadyRead(kBoundMs))
                return false;
            said += m_process.readAllStandardOutput();
        }
        return true;
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    void kill()
    {
        m_process.kill(); // SIGKILL
        m_process.waitForFinished(kBoundMs);
    }
    // SIGTERM; true when it then ended by itself with 0.
    bool terminate()
    {
        m_process.terminate();
        return m_process.waitForFinished(kBoundMs) && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
};

QStringList dayFiles(const QString &logData, const QString &prefix)
{
    return QDir(logData).entryList({ prefix + QStringLiteral("*.DBF") }, QDir::Files, QDir::Name);
}

// Every row of a table file in file order, each field without its padding.
QList<Row> readRows(const QString &folder, const QString &fileName)
{
    QList<Row> rows;
    DbfTable table;
    table.open(folder, fileName, {}, DbfTable::ReadOnly);
    for (table.first(); !table.eof(); table.next()) {
        Row row;
        for (int i = 0; i < table.fieldCount(); ++i)
            row[table.fieldDef(i).name] = table.field(i).asString();
        rows.append(row);
    }
    return rows;
}

// The transaction keys of every day file, after checking that each row is
// whole (its key is made of its own fields; a swipe has its own card) and
// that no key is there twice, and that each card has one tracking row.
QSet<QString> checkDayFiles(const QString &logData, const QMap<QString, QString> &swipes)
{
    QSet<QString> keys;
    for (const QString &file : dayFiles(logData, QStringLiteral("TR"))) {
        for (const Row &r : readRows(logData, file)) {
            const QString key = r["IFIELD"];
            EXPECT_EQ(key, r["DATE"] + r["TIME"] + r["TRANS_CODE"] + r["BUSNO"] + r["UNITNO"] + r["READERNO"])
                << file.toStdString();
            if (swipes.contains(key)) {
                EXPECT_EQ(r["CARDNO"], swipes.value(key)) << key.toStdString();
            }
            EXPECT_FALSE(keys.contains(key)) << "stored twice: " << key.toStdString();
            keys.insert(key);
        }
    }
    for (const QString &file : dayFiles(logData, QStringLiteral("TK"))) {
        QSet<QString> cards;
        for (const Row &r : readRows(logData, file)) {
            EXPECT_FALSE(cards.contains(r["CARDNO"])) << file.toStdString() << " " << r["CARDNO"].toStdString();
            cards.insert(r["CARDNO"]);
        }
    }
    return keys;
}

// The file is as long as its header says: header, count records, end marker;
// the engine and dbfread read that many rows, none deleted.
void checkWholeFile(const QString &folder, const QString &fileName)
{
    SCOPED_TRACE(fileName.toStdString());
    QFile file(folder + u'/' + fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 12);
    const auto byteAt = [&](int i) { return quint32(quint8(bytes[i])); };
    const quint32 count = byteAt(4) | byteAt(5) << 8 | byteAt(6) << 16 | byteAt(7) << 24;
    const quint32 headerLength = byteAt(8) | byteAt(9) << 8;
    const quint32 recordLength = byteAt(10) | byteAt(11) << 8;
    EXPECT_EQ(quint64(bytes.size()), quint64(headerLength) + quint64(count) * recordLength + 1);
    EXPECT_EQ(bytes.back(), '\x1A');

    DbfTable table;
    table.open(folder, fileName, {}, DbfTable::ReadOnly);
    EXPECT_EQ(quint32(table.recordCount()), count);

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(PORTALIS_SOURCE_DIR "/tests/dbase/dbf_read.py"), file.fileName() });
    ASSERT_TRUE(python.waitForFinished(kBoundMs));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_EQ(quint32(read["records"].toArray().size()), count);
    EXPECT_TRUE(read["deleted"].toArray().isEmpty());
}

TEST(KillTest, SwipesSurviveTenKillsWholeAndOnceAndATerminationEndsTheRunAsACloseWould)
{
    const QByteArray replay = qgetenv("PORTALIS_KILL_SEED");
    const quint32 seed = replay.isEmpty() ? std::random_device()() : replay.toUInt();
    std::printf("kill test seed %u (replay with PORTALIS_KILL_SEED=%u)\n", seed, seed);
    std::mt19937 random(seed);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("station"));
    const QString errors = dir.filePath(QStringLiteral("station-errors.txt"));
    Controllers controllers;
    prepareStation(folder, controllers);
    if (HasFatalFailure())
        return;
    const QString logData = folder + QStringLiteral("/LOGDATA");

    QSet<QString> before;
    for (int round = 1; round <= kRounds; ++round) {
        // Killed once each line has had some polls (at least one, so that
        // both controllers are in play), at a random moment after that.
        const int serialPolls = std::uniform_int_distribution(1, 8)(random);
        const int tcpPolls = std::uniform_int_distribution(1, 8)(random);
        const int extraUs = std::uniform_int_distribution(0, 150000)(random);
        const int serialFrom = controllers.serialFrames();
        const int tcpFrom = controllers.tcpFrames();
        {
            PollingStation station(folder, errors);
            ASSERT_TRUE(station.waitForPolling()) << "round " << round;
            ASSERT_TRUE(waitUntil([&] {
                return !station.running()
                    || (controllers.serialFrames() >= serialFrom + serialPolls
                        && controllers.tcpFrames() >= tcpFrom + tcpPolls);
            })) << "round "
                << round;
            ASSERT_TRUE(station.running()) << "round " << round << " ended by itself";
            std::this_thread::sleep_for(std::chrono::microseconds(extraUs));
            station.kill();
        }
        const QSet<QString> after = checkDayFiles(logData, controllers.swipes());
        std::printf("round %d: killed %d us after %d serial and %d TCP polls; %lld transactions stored\n", round,
            extraUs, serialPolls, tcpPolls, qlonglong(after.size()));
        std::fflush(stdout);
        EXPECT_TRUE(after.contains(before)) << "round " << round << ": transactions lost";
        before = after;
        if (HasFailure())
            return;
    }

    // Once more, until every swipe has been taken; then ended as a close would.
    {
        PollingStation station(folder, errors);
        ASSERT_TRUE(station.waitForPolling());
        controllers.stopFeeding();
        ASSERT_TRUE(waitUntil([&] { return !station.running() || controllers.allTaken(); }));
        ASSERT_TRUE(station.running());
        EXPECT_TRUE(station.terminate());
    }
    QFile log(folder + QStringLiteral("/Portalisv5.Log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    EXPECT_TRUE(lines.last().contains("[Application Shut Down]")) << lines.last().toStdString();

    for (const char *prefix : { "TR", "TK" })
        for (const QString &file : dayFiles(logData, QLatin1String(prefix)))
            checkWholeFile(logData, file);
    const QMap<QString, QString> swipes = controllers.swipes();
    const QSet<QString> stored = checkDayFiles(logData, swipes);
    EXPECT_TRUE(stored.contains(before));
    QSet<QString> swipeKeys(swipes.keyBegin(), swipes.keyEnd());
    EXPECT_EQ(QSet<QString>(stored).intersect(swipeKeys).size(), swipeKeys.size()) << "swipes missing";
    // Besides the swipes, only the station's own events.
    for (const QString &key : stored - swipeKeys)
        EXPECT_EQ(key.mid(18, 1), "S") << key.toStdString();
    std::printf("%lld swipes of the two controllers stored, each once\n", qlonglong(swipeKeys.size()));
}

} // namespace
