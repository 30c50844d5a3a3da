// Transaction storage: what a transaction becomes in the day file, the
// tracking file, the card holder table and the live line, and that nothing is
// lost or stored twice when several threads store at once.

#include "CommSysFixture.h"
#include "FileSizeLimit.h"
#include "HangBound.h"
#include "ScriptedMessageService.h"
#include "SimController.h"
#include "TextLog.h"
#include "WriterProcess.h"

#include "comm/link/BusLink.h"
#include "comm/poll/CommThreads.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfSync.h"
#include "platform/FolderSync.h"
#include "store/AppendLog.h"
#include "store/CodeTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstring>
#include <set>
#include <thread>

class CommSysLockAccess
{
public:
    static std::timed_mutex &lock(TCommSys &comm) { return comm.m_transLock; }
};

namespace {

const QString kAlice = QStringLiteral("0000012345");

class TransactionStorageTest : public CommSysFixture
{
protected:
    // Bus 0: unit 1 an ordinary controller with doors 1 and 10, unit 2 a lift
    // controller with door 1. One card holder, Alice.
    void SetUp() override
    {
        addController("0", "01", "CTRL-A", "0");
        addController("0", "02", "LIFT-B", "2");
        addDoor("0", "01", "10", "DOOR-10");
        addDoor("0", "01", "01", "DOOR-1");
        addDoor("0", "02", "01", "LIFT-1");
        addRow(QStringLiteral("Kx7USER.DBF"),
            { { "T_CARDNO", kAlice }, { "T_STAFFN", "Alice" }, { "T_TITLE", "Engineer" }, { "T_DEPART", "R&D" } });
        makeCommSys();
        comm->LoadControllers();
        comm->LoadDoorNames();
        comm->AddCardHolder(kAlice,
            QStringLiteral("Alice").leftJustified(35) + QStringLiteral("Engineer").leftJustified(12)
                + QStringLiteral("R&D").leftJustified(12) + QStringLiteral("N/A").leftJustified(12)
                + QStringLiteral("N/A").leftJustified(12) + QStringLiteral("N/A").leftJustified(10)
                + QStringLiteral("N/A").leftJustified(8));
        drainLines(); // "Sc"
    }

    bool store(const QString &code, const QString &time, const QString &card, const QString &bus, const QString &unit,
        const QString &reader, const QString &aux = QStringLiteral("0000"))
    {
        return comm->LogTransaction(code, QStringLiteral("2024/03/05"), time, card, aux, bus, unit, reader);
    }

    // The transaction rows, without the start and end events of the object.
    QList<Row> stored()
    {
        QList<Row> all = rows(QStringLiteral("TR"));
        all.removeIf([](const Row &r) { return r["TRANS_CODE"] == "Sc" || r["TRANS_CODE"] == "Sd"; });
        return all;
    }

    QString textLog() const
    {
        QFile file(m_station.path(QStringLiteral("Portalisv5.Log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
};

TEST_F(TransactionStorageTest, ControllerDoorReaderAndHolderOfEachKindOfTransaction)
{
    struct Case
    {
        const char *code, *bus, *unit, *reader, *card;
        const char *contName, *drName, *readerNo, *name, *cardNo;
    };
    const Case cases[] = {
        // A card at reader 0A (door 10) of an ordinary controller.
        { "Ca", "00", "01", "0A", "0000012345", "CTRL-A", "DOOR-10", "0A", "Alice", "0000012345" },
        // Reader 2A: the door is the reader's low five bits, 10 again.
        { "Ca", "00", "01", "2A", "0000012345", "CTRL-A", "DOOR-10", "2A", "Alice", "0000012345" },
        // A door that is not set up.
        { "Cb", "00", "01", "03", "0000012345", "CTRL-A", "Door??", "03", "Alice", "0000012345" },
        // Lift controller: readers 8 and 12 are door 1, others their number.
        { "Ca", "00", "02", "08", "0000012345", "LIFT-B", "LIFT-1", "08", "Alice", "0000012345" },
        { "Ca", "00", "02", "12", "0000012345", "LIFT-B", "LIFT-1", "12", "Alice", "0000012345" },
        { "Ca", "00", "02", "05", "0000012345", "LIFT-B", "Door??", "05", "Alice", "0000012345" },
        { "Ca", "00", "02", "40", "0000012345", "LIFT-B", "Door??", "40", "Alice", "0000012345" },
        // Events of the controller: no door; the reset family loses its reader too.
        { "Aa", "00", "01", "01", "0000012345", "CTRL-A", "", "01", "", "0000012345" },
        { "Ba", "00", "01", "01", "0000012345", "CTRL-A", "", "", "", "0000012345" },
        { "Cg", "00", "01", "01", "0000012345", "CTRL-A", "", "", "Alice", "0000012345" },
        { "Ea", "00", "01", "01", "", "CTRL-A", "On", "01", "", "0000000000" },
        { "Ed", "00", "01", "01", "", "CTRL-A", "Off", "01", "", "0000000000" },
        { "Ei", "00", "01", "01", "", "CTRL-A", "", "01", "", "0000000000" },
        // A bus or unit that names no slot: no controller, no door.
        { "Ca", "02", "01", "01", "0000012345", "", "", "01", "Alice", "0000012345" },
        { "Ca", "00", "16", "01", "0000012345", "", "", "01", "Alice", "0000012345" },
        // Cards: unknown, and one with "F" in it (not looked up).
        { "Ca", "00", "01", "01", "0000099999", "CTRL-A", "DOOR-1", "01", "Unlisted User", "0000099999" },
        { "Ca", "00", "01", "01", "12345FFFFF", "CTRL-A", "DOOR-1", "01", "", "12345FFFFF" },
        { "Aj", "00", "01", "01", "0000012345", "CTRL-A", "DOOR-1", "01", "Alice", "0000012345" },
        { "Dm", "00", "01", "01", "0000012345", "CTRL-A", "DOOR-1", "01", "Alice", "0000012345" },
        // A software event names its user; an error event its target.
        { "Sa", "", "", "", "OPER1", "", "", "", "OPER1", "0000000000" },
        { "x05", "REMOTE", "123456", "", "OPER1", "", "", "", "REMOTE", "0000123456" },
    };
    int second = 0;
    for (const Case &c : cases) {
        const QString time = QStringLiteral("10:00:%1").arg(second++, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(store(c.code, time, c.card, c.bus, c.unit, c.reader)) << c.code;
    }

    const QList<Row> all = stored();
    ASSERT_EQ(all.size(), int(std::size(cases)));
    for (int i = 0; i < all.size(); ++i) {
        const Case &c = cases[i];
        const Row &r = all[i];
        SCOPED_TRACE(
            QStringLiteral("case %1: %2 %3/%4 reader %5").arg(i).arg(c.code, c.bus, c.unit, c.reader).toStdString());
        EXPECT_EQ(r["CONTNAME"], c.contName);
        EXPECT_EQ(r["DRNAME"], c.drName);
        EXPECT_EQ(r["READERNO"], c.readerNo);
        EXPECT_EQ(r["NAME"], c.name);
        EXPECT_EQ(r["CARDNO"], c.cardNo);
        EXPECT_EQ(r["TRANS_DESC"], DescribeCode(c.code).left(30));
        EXPECT_TRUE(r["SITENM"].isEmpty());
    }
    // Department and job title come with the holder; error events lose bus and unit.
    EXPECT_EQ(all[0]["DEPT"], "R&D");
    EXPECT_EQ(all[0]["JOB"], "Engineer");
    EXPECT_EQ(all.last()["BUSNO"], "");
    EXPECT_EQ(all.last()["UNITNO"], "");
    EXPECT_EQ(all.last()["IFIELD"], "2024/03/0510:00:20x05");
    EXPECT_EQ(all[0]["IFIELD"], "2024/03/0510:00:00Ca00010A");
}

TEST_F(TransactionStorageTest, AStationEventADayFileHeldElsewhereKeepsOutIsLoggedAndTheNextIsStored)
{
    const qsizetype before = rows(QStringLiteral("TR")).size();
    {
        const DbfRefusal::Scoped held(QStringLiteral("TR20240305.DBF"), DbfError::FileInUse);
        EXPECT_FALSE(comm->LogStationEvent(QStringLiteral("Sa"), QStringLiteral("Tarvin")));
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    EXPECT_TRUE(ReadTextLog(m_station.station()).contains(QStringLiteral("Event Sa not stored")));
    EXPECT_EQ(rows(QStringLiteral("TR")).size(), before);
    m_clock.advanceMs(1000); // the same event twice in a second is stored once
    EXPECT_TRUE(comm->LogStationEvent(QStringLiteral("Sa"), QStringLiteral("Tarvin")));
    const QList<Row> stored = rows(QStringLiteral("TR"));
    ASSERT_EQ(stored.size(), before + 1);
    EXPECT_EQ(stored.back().value("TRANS_CODE"), "Sa");
}

// A disk that takes no more under a station event: the event is lost,
// kept in the text log with its user and told once, unless nobody is there
// to be told; no engine error is raised, and an acknowledgement takes effect
// all the same. A poll record on the same disk is raised, so that its
// controller is asked for it again.
TEST_F(TransactionStorageTest, AStationEventAFullDiskDoesNotTakeIsToldOnceAndTakesEffect)
{
    ScriptedMessageService messages;
    EXPECT_TRUE(store("Ag", "08:00:00", QString(), "00", "01", "01"));
    ASSERT_TRUE(comm->AlarmPending());
    drainLines();
    const qsizetype before = rows(QStringLiteral("TR")).size();
    const qint64 room = QFileInfo(dayFile(QStringLiteral("TR"))).size();
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    QFile::remove(m_station.path(QStringLiteral("Portalisv5.Log"))); // room for its lines

    using Failure = TCommSys::EventFailure;
    for (const Failure failure : { Failure::Logged, Failure::Told, Failure::Unattended }) {
        SCOPED_TRACE(int(failure));
        messages.clear();
        m_clock.advanceMs(1000);
        {
            FileSizeLimit full(room);
            EXPECT_FALSE(comm->LogStationEvent(QStringLiteral("Sb"), QStringLiteral("Tarvin"), failure));
        }
        const QStringList errors = messages.errors();
        ASSERT_EQ(errors.size(), failure == Failure::Unattended ? 0 : 1);
        if (!errors.isEmpty()) {
            EXPECT_EQ(messages.boxes().back().lines.Line1, "Log Out not recorded!");
            EXPECT_TRUE(errors[0].contains(reason) && errors[0].contains(QStringLiteral("TR20240305.DBF")))
                << errors[0].toStdString();
        }
    }
    EXPECT_EQ(ReadTextLog(m_station.station()).count(QStringLiteral("Event Sb not stored, user [Tarvin]")), 3)
        << ReadTextLog(m_station.station()).toStdString();

    messages.clear();
    {
        FileSizeLimit full(room);
        EXPECT_FALSE(comm->LogStationEvent(QStringLiteral("Sl"), QStringLiteral("Tarvin"), Failure::Told));
    }
    EXPECT_EQ(messages.errors().size(), 1);
    EXPECT_FALSE(comm->AlarmPending());
    // Each event is shown live as it came, the acknowledgement too, so that
    // the window clears its alarm list.
    QStringList live;
    for (const OnlineTransactionRecord &line : drainLines())
        live << line.Code + u' ' + line.Holder.trimmed();
    EXPECT_EQ(live, QStringList({ "Sb Tarvin", "Sb Tarvin", "Sb Tarvin", "Sl Tarvin" }));

    {
        FileSizeLimit full(room);
        EXPECT_THROW(store("Ca", "10:00:00", kAlice, "00", "01", "01"), DbfError);
    }
    EXPECT_TRUE(drainLines().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("TR")).size(), before);
    EXPECT_TRUE(store("Ca", "10:00:00", kAlice, "00", "01", "01"));
}

TEST_F(TransactionStorageTest, ADuplicateKeyIsStoredOnceAndStillShownLive)
{
    EXPECT_TRUE(store("Ca", "10:00:00", kAlice, "00", "01", "0A"));
    EXPECT_TRUE(store("Ca", "10:00:00", kAlice, "00", "01", "0A"));
    // The key holds no card: another card at the same second and reader is
    // the same transaction as far as the day file goes.
    EXPECT_TRUE(store("Ca", "10:00:00", QStringLiteral("0000099999"), "00", "01", "0A"));
    const QList<Row> all = stored();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0]["CARDNO"], kAlice);
    EXPECT_EQ(drainLines().size(), 3);
}

TEST_F(TransactionStorageTest, AcknowledgementOnlyWhileAnAlarmIsPending)
{
    // "Sl" with nothing pending leaves no trace at all.
    EXPECT_FALSE(comm->LogTransaction("Sl", "", "", "OPER1", "", "", "", ""));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(drainLines().isEmpty());
    EXPECT_FALSE(comm->AlarmPending());

    QString alarm;
    for (const TransCodeRow &row : TransCodeTable)
        if (row.Class == ClassAlarm && alarm.isEmpty())
            alarm = row.Code;
    EXPECT_TRUE(store(alarm, "10:00:00", QString(), "00", "01", "01"));
    EXPECT_TRUE(comm->AlarmPending());
    m_clock.advanceMs(60000);
    EXPECT_TRUE(comm->LogTransaction("Sl", "", "", "OPER1", "", "", "", ""));
    EXPECT_FALSE(comm->AlarmPending());
    const QList<Row> all = stored();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1]["TRANS_CODE"], "Sl");
    EXPECT_EQ(all[1]["NAME"], "OPER1");
    EXPECT_EQ(all[1]["TIME"], "09:01:00");
}

TEST_F(TransactionStorageTest, TheLiveLineAndItsFields)
{
    ASSERT_TRUE(store("Ca", "10:00:01", kAlice, "00", "01", "0A"));
    const QString line = QStringLiteral("2024/03/05") + QStringLiteral("10:00:01") + QStringLiteral("Ca ")
        + QStringLiteral("Valid Card Entry              ") + QStringLiteral("00") + QStringLiteral("01")
        + QStringLiteral("0A") + QStringLiteral("0000012345") + QStringLiteral("CTRL-A      ")
        + QStringLiteral("DOOR-10     ") + QStringLiteral("Alice                              ");
    ASSERT_EQ(line.size(), 126);
    QString queued;
    ASSERT_TRUE(comm->OnlineTransBuffer.Pop(queued));
    EXPECT_EQ(queued, line);

    const OnlineTransactionRecord r = OnlineTransactionRecord::fromLine(line);
    const QStringList fields { r.Date, r.Time, r.Code, r.Description, r.Bus, r.Unit, r.Reader, r.Card, r.Controller,
        r.Door, r.Holder };
    EXPECT_EQ(fields,
        QStringList({ "2024/03/05", "10:00:01", "Ca", "Valid Card Entry", "00", "01", "0A", "0000012345", "CTRL-A",
            "DOOR-10", "Alice" }));

    // An error event's three-character code and the holder text cut to its width.
    OnlineTransactionRecord wide;
    wide.Date = QStringLiteral("2024/03/05");
    wide.Code = QStringLiteral("x05");
    wide.Holder = QString(40, u'h');
    const QString wideLine = wide.toLine();
    EXPECT_EQ(wideLine.size(), 126);
    EXPECT_EQ(wideLine.mid(18, 3), "x05");
    EXPECT_EQ(OnlineTransactionRecord::fromLine(wideLine).Holder, QString(35, u'h'));
    EXPECT_TRUE(OnlineTransactionRecord::fromLine(line.left(125)).Date.isEmpty());

    // The card holder keeps the card's last transaction.
    QString text;
    ASSERT_TRUE(comm->FindCardHolder(kAlice, text));
    EXPECT_EQ(text.mid(59), QStringLiteral("CTRL-A      DOOR-10     2024/03/0510:00:01"));
    EXPECT_EQ(text.left(35).trimmed(), "Alice");
}

TEST_F(TransactionStorageTest, AFullLiveQueueDropsWholeOldestLines)
{
    const int capacity = comm->OnlineTransBuffer.Capacity();
    EXPECT_EQ(capacity, 16);
    for (int i = 0; i <= capacity; ++i)
        store("Ca", QStringLiteral("10:00:%1").arg(i, 2, 10, QLatin1Char('0')), kAlice, "00", "01", "01");
    const QList<OnlineTransactionRecord> lines = drainLines();
    ASSERT_EQ(lines.size(), capacity);
    EXPECT_EQ(lines.first().Time, "10:00:01");
    EXPECT_EQ(lines.last().Time, QStringLiteral("10:00:%1").arg(capacity));
    for (const OnlineTransactionRecord &r : lines)
        EXPECT_EQ(r.Holder, "Alice");
    EXPECT_EQ(stored().size(), capacity + 1); // the day file has them all
}

TEST_F(TransactionStorageTest, ADateThatIsNotADayGoesToTheTextLogOnly)
{
    const QStringList dates { "2024/02/30", "2024/3/05", "20240305", "../../x/y", "2024/03/0a", "0000/01/01" };
    for (const QString &date : dates)
        EXPECT_FALSE(comm->LogTransaction("Ca", date, "10:00:00", kAlice, "0000", "00", "01", "01"))
            << date.toStdString();
    const QStringList files = QDir(m_station.path(QStringLiteral("LOGDATA"))).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList({ "TK20240305.DBF", "TR20240305.DBF" }));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(drainLines().isEmpty());
    EXPECT_TRUE(textLog().contains("date [2024/02/30]"));
    EXPECT_TRUE(textLog().contains("date [../../x/y]"));

    // Another real day gets its own pair of files.
    EXPECT_TRUE(comm->LogTransaction("Ca", "2024/02/29", "23:59:59", kAlice, "0000", "00", "01", "01"));
    EXPECT_EQ(rows(QStringLiteral("TR"), QStringLiteral("20240229")).size(), 1);
    EXPECT_EQ(rows(QStringLiteral("TK"), QStringLiteral("20240229")).size(), 1);
}

TEST_F(TransactionStorageTest, ADayFileMovedAwayIsNotWrittenAnyMore)
{
    // The storage keeps the day file open between transactions; a tool that
    // moves the file away must not leave it writing into the moved file.
    ASSERT_TRUE(store("Ca", "10:00:00", kAlice, "00", "01", "01"));
    const QString moved = m_station.path(QStringLiteral("OLDDATA")) + QStringLiteral("/TR20240305.DBF");
    ASSERT_TRUE(QFile::rename(dayFile(QStringLiteral("TR")), moved));
    ASSERT_TRUE(store("Ca", "10:00:01", kAlice, "00", "01", "01"));

    const QList<Row> fresh = rows(QStringLiteral("TR"));
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_EQ(fresh[0]["TIME"], "10:00:01");
    DbfTable old;
    old.open(m_station.path(QStringLiteral("OLDDATA")), QStringLiteral("TR20240305.DBF"));
    EXPECT_EQ(old.recordCount(), 2); // "Sc" and the first
}

TEST_F(TransactionStorageTest, ANewDayAndTrackingFileHaveTheirFolderSyncedOnce)
{
    QStringList synced; // the folder, and which of the new day's files it held by then
    FolderSync::Scoped watching([&](const QString &folder) {
        QStringList held;
        for (const char *name : { "TR20240306.DBF", "TK20240306.DBF" })
            if (QFileInfo::exists(QDir(folder).filePath(QLatin1String(name))))
                held << QLatin1String(name).left(2);
        synced << QDir(folder).dirName() + u' ' + held.join(u'+');
        return FolderSync::system(folder);
    });
    ASSERT_TRUE(comm->LogTransaction(QStringLiteral("Ca"), QStringLiteral("2024/03/06"), QStringLiteral("10:00:00"),
        kAlice, QStringLiteral("0000"), QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("01")));
    EXPECT_EQ(synced, QStringList({ "LOGDATA TR", "LOGDATA TR+TK" }));
    synced.clear();
    ASSERT_TRUE(comm->LogTransaction(QStringLiteral("Cb"), QStringLiteral("2024/03/06"), QStringLiteral("10:00:01"),
        kAlice, QStringLiteral("0000"), QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("01")));
    EXPECT_TRUE(synced.isEmpty()) << "files that exist are not made again";
}

TEST_F(TransactionStorageTest, TrackingGroupsFollowFirstAndLastTimes)
{
    // In order of storing; the third has an earlier time than those before.
    store("Aj", "09:30:00", kAlice, "00", "01", "01"); // any, not valid
    store("Ca", "10:00:00", kAlice, "00", "01", "0A"); // valid in
    store("Cb", "08:00:00", kAlice, "00", "01", "01"); // valid out, earliest
    store("Cb", "17:00:00", kAlice, "00", "01", "0A"); // valid out, latest
    store("Ca", "12:00:00", kAlice, "00", "01", "01"); // valid in, neither first nor last
    store("Ba", "18:00:00", kAlice, "00", "01", "01"); // not tracked
    store("Ca", "19:00:00", QStringLiteral("00000FFFFF"), "00", "01", "01"); // not tracked: "F"

    const QList<Row> track = rows(QStringLiteral("TK"));
    ASSERT_EQ(track.size(), 1);
    const Row &r = track[0];
    EXPECT_EQ(r["CARDNO"], kAlice);
    EXPECT_EQ(r["NAME"], "Alice");
    EXPECT_EQ(r["DEPT"], "R&D");
    EXPECT_EQ(r["JOB"], "Engineer");
    struct Group
    {
        const char *prefix, *time, *code, *door;
    };
    const Group groups[] = {
        { "FV", "08:00:00", "Cb", "DOOR-1" },
        { "LV", "17:00:00", "Cb", "DOOR-10" },
        { "FA", "08:00:00", "Cb", "DOOR-1" },
        { "LA", "17:00:00", "Cb", "DOOR-10" },
        { "FI", "10:00:00", "Ca", "DOOR-10" },
        { "LO", "17:00:00", "Cb", "DOOR-10" },
    };
    for (const Group &g : groups) {
        SCOPED_TRACE(g.prefix);
        const QString p = QLatin1String(g.prefix);
        EXPECT_EQ(r[p + "TIME"], g.time);
        EXPECT_EQ(r[p + "TRCODE"], g.code);
        EXPECT_EQ(r[p + "TRDESC"], DescribeCode(g.code));
        EXPECT_EQ(r[p + "DOOR"], g.door);
        EXPECT_EQ(r[p + "CONT"], "CTRL-A");
    }
}

// Another station's program writes the tracking file this one keeps open
// between its swipes (the engine's write helper, posting what that station's
// swipe would): each swipe of this one decides on the row as the file holds
// it, as when the file is opened afresh for every swipe.
TEST_F(TransactionStorageTest, TrackingDecidesOnTheRowAnotherStationLeft)
{
    const QString card = QStringLiteral("0000000777");
    const struct
    {
        const char *what;
        QStringList oursBefore; // "code time"
        QStringList theirs; // the other's write helper command after the folder and file
        QString oursAfter;
        QStringList expected; // FIELD=value of the card's only row
    } cases[] = {
        { "the other made the card's row", {},
            { "add", "CARDNO=" + card, "FVTIME=08:00:00", "LVTIME=08:00:00", "FATIME=08:00:00", "LATIME=08:00:00",
                "FITIME=08:00:00", "LOTIME=" },
            "Ca 17:00:00", { "FVTIME=08:00:00", "LVTIME=17:00:00", "LATIME=17:00:00" } },
        { "the other's later valid out", { "Ca 08:00:00", "Ca 08:05:00" },
            { "edit", "2", "LVTIME=17:00:00", "LATIME=17:00:00", "LOTIME=17:00:00" }, "Ca 12:00:00",
            { "LVTIME=17:00:00", "LATIME=17:00:00", "LOTIME=17:00:00" } },
        { "the other's earlier valid in", { "Ca 08:00:00", "Ca 08:10:00" },
            { "edit", "2", "FVTIME=07:30:00", "FITIME=07:30:00", "FATIME=07:30:00" }, "Ca 07:45:00",
            { "FVTIME=07:30:00", "FITIME=07:30:00", "FATIME=07:30:00" } },
    };
    int day = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString date = QStringLiteral("2024/03/%1").arg(++day);
        const QString dayName = QStringLiteral("202403%1").arg(day);
        const auto ours = [&](const QString &swipe) {
            ASSERT_TRUE(comm->LogTransaction(
                swipe.section(u' ', 0, 0), date, swipe.section(u' ', 1), card, "0000", "00", "01", "01"));
        };
        // Alice's swipe first: the tracking file is open in this program
        // before the other writes it.
        ASSERT_TRUE(comm->LogTransaction("Aj", date, "06:00:00", kAlice, "0000", "00", "01", "01"));
        for (const QString &swipe : c.oursBefore)
            ours(swipe);
        WriterProcess other(QStringLiteral(DBASE_WRITE_HELPER),
            QStringList { c.theirs[0], m_station.path(QStringLiteral("LOGDATA")), "TK" + dayName + ".DBF" }
                + c.theirs.mid(1));
        ASSERT_EQ(other.line(), "done");
        ours(c.oursAfter);
        QList<Row> track = rows(QStringLiteral("TK"), dayName);
        track.removeIf([&](const Row &r) { return r["CARDNO"] != card; });
        EXPECT_EQ(track.size(), 1);
        for (const QString &field : c.expected)
            EXPECT_EQ(track.value(0)[field.section(u'=', 0, 0)].toStdString(), field.section(u'=', 1).toStdString());
    }
}

// A record another station's program stored already (its row in the day
// file this one keeps open) is not stored again.
TEST_F(TransactionStorageTest, ARecordAnotherStationStoredIsStoredOnce)
{
    ASSERT_TRUE(store("Aj", "06:00:00", kAlice, "00", "01", "01"));
    WriterProcess other(QStringLiteral(DBASE_WRITE_HELPER),
        { "add", m_station.path(QStringLiteral("LOGDATA")), "TR20240305.DBF", "DATE=2024/03/05", "TIME=10:00:00",
            "TRANS_CODE=Ca", "IFIELD=2024/03/0510:00:00Ca000101" });
    ASSERT_EQ(other.line(), "done");
    store("Ca", "10:00:00", kAlice, "00", "01", "01");
    QList<Row> day = stored();
    day.removeIf([](const Row &r) { return r["TIME"] != "10:00:00"; });
    EXPECT_EQ(day.size(), 1);
}

TEST_F(TransactionStorageTest, ANewTrackingRowHasDashesUntilItsGroupsAreWritten)
{
    store("Aj", "09:30:00", kAlice, "00", "01", "01");
    const Row r = rows(QStringLiteral("TK")).value(0);
    EXPECT_EQ(r["FATIME"], "09:30:00");
    EXPECT_EQ(r["LATRCODE"], "Aj");
    for (const char *group : { "FV", "LV", "FI", "LO" }) {
        EXPECT_EQ(r[QLatin1String(group) + QStringLiteral("TIME")], "");
        EXPECT_EQ(r[QLatin1String(group) + QStringLiteral("TRCODE")], "-");
        EXPECT_EQ(r[QLatin1String(group) + QStringLiteral("CONT")], "-");
    }

    // A renamed holder renames the row.
    comm->UpdateCardHolder(kAlice, QStringLiteral("Alice B").leftJustified(35));
    store("Aj", "09:31:00", kAlice, "00", "01", "01");
    EXPECT_EQ(rows(QStringLiteral("TK")).value(0)["NAME"], "Alice B");
    EXPECT_EQ(rows(QStringLiteral("TK")).value(0)["JOB"], "");
}

// A tracked code that brings no holder ("Dn", a PIN change) moves the
// card's groups and keeps the holder its row has; a first swipe of the day
// that is such a code makes the row without one.
TEST_F(TransactionStorageTest, ATrackedCodeWithoutAHolderKeepsTheRowsHolder)
{
    store("Ca", "08:00:00", kAlice, "00", "01", "01");
    store("Dn", "09:00:00", kAlice, "00", "01", "01");
    Row r = rows(QStringLiteral("TK")).value(0);
    EXPECT_EQ(r["LATRCODE"], "Dn");
    EXPECT_EQ(r["NAME"], "Alice");
    EXPECT_EQ(r["DEPT"], "R&D");
    EXPECT_EQ(r["JOB"], "Engineer");

    // The next swipe that brings the holder still renames the row.
    comm->UpdateCardHolder(kAlice, QStringLiteral("Alice B").leftJustified(35));
    store("Ca", "10:00:00", kAlice, "00", "01", "01");
    r = rows(QStringLiteral("TK")).value(0);
    EXPECT_EQ(r["NAME"], "Alice B");
    EXPECT_EQ(r["LATRCODE"], "Ca");
}

TEST_F(TransactionStorageTest, FingerprintEventsUpdateTheCardsIdentifier)
{
    ASSERT_TRUE(store("Ig", "10:00:00", kAlice, "00", "01", "01", QStringLiteral("0042")));
    DbfTable users;
    users.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7USER.DBF"), FindTableDef("Kx7USER")->indexes);
    users.setIndex(QStringLiteral("I_CARDNO"));
    ASSERT_TRUE(users.findKey(kAlice));
    EXPECT_EQ(users.fieldByName(QStringLiteral("T_FPUID")).asString(), "0042");
    users.close();

    // Identifiers that cannot be written do not cost the transaction.
    QFile::remove(PortalisDB().SysDataPath() + QStringLiteral("/Kx7USER.DBF"));
    ASSERT_TRUE(store("Ig", "10:00:01", kAlice, "00", "01", "01", QStringLiteral("0043")));
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(drainLines().size(), 2);
    EXPECT_TRUE(textLog().contains("Fingerprint id of card 0000012345 not updated"));
}

TEST_F(TransactionStorageTest, AHeldLockIsWaitedForAndNeverSkipped)
{
    comm.reset();
    makeCommSys(std::chrono::milliseconds(10));
    drainLines();
    std::timed_mutex &lock = CommSysLockAccess::lock(*comm);
    lock.lock();
    std::atomic<bool> done { false };
    std::thread storing([&] {
        store("Ca", "10:00:00", kAlice, "00", "01", "01");
        done = true;
    });
    while (!textLog().contains("Transaction lock not free after 10 ms; still waiting"))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(done);
    EXPECT_TRUE(stored().isEmpty());
    lock.unlock();
    storing.join();
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(TransactionStorageTest, SeveralThreadsStoreEveryTransactionExactlyOnce)
{
    // Each thread stores its own transactions, half of them twice (a poll
    // reply that came again), all on the same day.
    constexpr int kThreads = 4;
    constexpr int kEach = 30;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i) {
                const QString time = QStringLiteral("1%1:%2:%3")
                                         .arg(t)
                                         .arg(i / 60, 2, 10, QLatin1Char('0'))
                                         .arg(i % 60, 2, 10, QLatin1Char('0'));
                const QString card = QStringLiteral("00000%1%2").arg(t).arg(i % 5, 4, 10, QLatin1Char('0'));
                for (int again = 0; again < (i % 2 ? 2 : 1); ++again)
                    comm->LogTransaction(QStringLiteral("Ca"), QStringLiteral("2024/03/05"), time, card,
                        QStringLiteral("0000"), QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("01"));
            }
        });
    }
    for (std::thread &t : threads)
        t.join();

    const QList<Row> all = stored();
    std::set<QString> keys;
    for (const Row &r : all) {
        EXPECT_TRUE(keys.insert(r["IFIELD"]).second) << "twice: " << r["IFIELD"].toStdString();
        EXPECT_EQ(r["IFIELD"], r["DATE"] + r["TIME"] + "Ca000101"); // no torn row
        EXPECT_EQ(r["NAME"], "Unlisted User");
    }
    EXPECT_EQ(int(all.size()), kThreads * kEach);
    EXPECT_EQ(rows(QStringLiteral("TK")).size(), kThreads * 5);

    comm->ReleaseDayFiles();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(PORTALIS_SOURCE_DIR "/tests/dbase/dbf_read.py"), dayFile(QStringLiteral("TR")) });
    ASSERT_TRUE(python.waitForFinished(kHangBoundMs));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray records = QJsonDocument::fromJson(python.readAllStandardOutput()).object()["records"].toArray();
    EXPECT_EQ(records.size(), kThreads * kEach + 1); // and "Sc"
}

// ---- One flush per poll reply

// The storage with the engine's syncs counted per file, and poll replies of
// unit 1 on bus 0 decoded as the poll threads decode them.
class ReplyFlushTest : public TransactionStorageTest
{
protected:
    struct Sync
    {
        QString file;
        qint64 size = 0; // of the file by then
        int pointer = 0; // unit 1's pointer by then
    };

    void SetUp() override
    {
        TransactionStorageTest::SetUp();
        m_counting = std::make_unique<DbfSync::Scoped>([this](int fd, const QString &path) {
            const QString file = QFileInfo(path).fileName();
            syncs.append({ file, QFileInfo(path).size(), comm->Controller(0, 1).TransPointer });
            if (failing.contains(file)) {
                failing.removeOne(file);
                return EIO;
            }
            return DbfSync::system(fd, path);
        });
    }
    void TearDown() override { m_counting.reset(); }

    int syncsOf(const QString &prefix) const
    {
        return int(std::count_if(syncs.begin(), syncs.end(),
            [&](const Sync &s) { return s.file == prefix + QStringLiteral("20240305.DBF"); }));
    }

    // A record of Alice at 10:00:second, code Ca or Cb by turns.
    static QByteArray record(int second)
    {
        sim::Event event { QDateTime(QDate(2024, 3, 5), QTime(10, 0, second)), "12345", "0000", "01",
            second % 2 ? "Cb" : "Ca" };
        return event.record();
    }

    static QByteArray reply(const QList<QByteArray> &records, int pointer)
    {
        QByteArray text = "\x02\x88";
        text += char(BusLink::UnitByte(1));
        text += "A0";
        text += char('0' + records.size());
        for (const QByteArray &r : records)
            text += r;
        return text + QByteArray::number(pointer).rightJustified(6, '0');
    }

    bool decode(const QByteArray &text) { return TPollThread::DecodePollReply(*comm, 0, 1, text); }

    // The file name of a sync that is to fail, once per entry.
    QStringList failing;
    QList<Sync> syncs;

private:
    std::unique_ptr<DbfSync::Scoped> m_counting;
};

TEST_F(ReplyFlushTest, NineRecordsAreNineRowsAndOneSyncPerFileBeforeThePointerMoves)
{
    comm->EditController(0, 1, [](TController &slot) { slot.TransPointer = 100; });
    const qint64 before = QFileInfo(dayFile(QStringLiteral("TR"))).size();
    QList<QByteArray> records;
    for (int i = 0; i < 9; ++i)
        records << record(i);
    ASSERT_TRUE(decode(reply(records, 109)));

    EXPECT_EQ(stored().size(), 9);
    EXPECT_EQ(drainLines().size(), 9);
    EXPECT_EQ(syncsOf(QStringLiteral("TR")), 1);
    EXPECT_EQ(syncsOf(QStringLiteral("TK")), 1);
    // Each sync came after the last row and before the pointer moved on.
    const qint64 after = QFileInfo(dayFile(QStringLiteral("TR"))).size();
    EXPECT_GT(after, before);
    for (const Sync &sync : syncs) {
        SCOPED_TRACE(sync.file.toStdString());
        EXPECT_EQ(sync.pointer, 100);
        if (sync.file.startsWith(u"TR")) {
            EXPECT_EQ(sync.size, after);
        }
    }
    EXPECT_EQ(comm->Controller(0, 1).TransPointer, 109);

    // A reply with nothing new waits for nothing; a station event is flushed at once.
    ASSERT_TRUE(decode(reply({}, 109)));
    EXPECT_EQ(syncs.size(), 2);
    ASSERT_TRUE(comm->LogTransaction("Sa", "", "", "OPER1", "", "", "", ""));
    EXPECT_EQ(syncsOf(QStringLiteral("TR")), 2);
    EXPECT_EQ(syncsOf(QStringLiteral("TK")), 1);
}

TEST_F(ReplyFlushTest, ARecordWithABadDateIsLoggedAndTheOthersAreStoredAndFlushed)
{
    QList<QByteArray> records { record(0), record(1), record(2), record(3), record(4) };
    records[2].replace(4, 4, "0230"); // the 30th of February
    ASSERT_TRUE(decode(reply(records, 5)));

    QStringList times;
    for (const Row &r : stored())
        times << r["TIME"];
    EXPECT_EQ(times, QStringList({ "10:00:00", "10:00:01", "10:00:03", "10:00:04" }));
    EXPECT_EQ(syncsOf(QStringLiteral("TR")), 1);
    EXPECT_EQ(syncsOf(QStringLiteral("TK")), 1);
    EXPECT_TRUE(textLog().contains("date [2024/02/30] time [10:00:02]"));
    EXPECT_EQ(comm->Controller(0, 1).TransPointer, 5);
}

TEST_F(ReplyFlushTest, AReplyAcrossMidnightLeavesBothDaysFilesOnTheDisk)
{
    // The storage lets go of the first day's files for the second day's:
    // they are flushed as they go.
    QByteArray lastOfTheDay = record(0);
    lastOfTheDay.replace(8, 6, "235959");
    QByteArray firstOfTheNext = record(1);
    firstOfTheNext.replace(0, 14, "20240306000000");
    ASSERT_TRUE(decode(reply({ lastOfTheDay, firstOfTheNext }, 2)));
    EXPECT_EQ(rows(QStringLiteral("TR"), QStringLiteral("20240306")).size(), 1);
    EXPECT_EQ(syncsOf(QStringLiteral("TR")), 1);
    EXPECT_EQ(syncsOf(QStringLiteral("TK")), 1);
    for (const char *file : { "TR20240306.DBF", "TK20240306.DBF" })
        EXPECT_EQ(std::count_if(syncs.begin(), syncs.end(), [&](const Sync &s) { return s.file == file; }), 1) << file;
}

TEST_F(ReplyFlushTest, AFlushTheDiskRefusesIsLoggedAndTheNextReplyFlushesAgain)
{
    comm->EditController(0, 1, [](TController &slot) { slot.TransPointer = 100; });
    failing << QStringLiteral("TR20240305.DBF");
    const QByteArray twoRecords = reply({ record(0), record(1) }, 102);
    // The reply counts as answered, but the controller is not told to move on.
    ASSERT_TRUE(decode(twoRecords));
    EXPECT_TRUE(textLog().contains("Transactions not flushed to the disk"));
    EXPECT_TRUE(textLog().contains("TR20240305.DBF"));
    EXPECT_EQ(comm->Controller(0, 1).TransPointer, 100);
    EXPECT_EQ(stored().size(), 2);

    // The controller hands the same records over again: nothing new is
    // written, the day file is synced again all the same, and now the
    // pointer moves on.
    ASSERT_TRUE(decode(twoRecords));
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(syncsOf(QStringLiteral("TR")), 2);
    EXPECT_EQ(syncsOf(QStringLiteral("TK")), 1);
    EXPECT_EQ(comm->Controller(0, 1).TransPointer, 102);
}

} // namespace
