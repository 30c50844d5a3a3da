// The reload commands that take settings out of controllers before they put
// them back, run over two ticked controllers (a plain one and a lift
// controller, both simulated) with every table they read damaged, removed or
// held by another handle in turn. Each
// controller starts out holding what a Total Reload gives it; whatever table
// cannot be read, every kind of setting a controller holds is either as it
// was or as the command leaves it when it can read every table (no clear
// without its refill), every step that does not need that table still goes
// to every controller, and each controller that got less is named to the
// operator with the table.

#include "ReloadInstallation.h"
#include "ScriptedMessageService.h"
#include "SimController.h"
#include "TempStation.h"
#include "comm/download/CommandSender.h"
#include "comm/download/SendDataEngine.h"
#include "comm/reload/ReloadCommands.h"
#include "comm/reload/ReloadSettings.h"
#include "platform/Clock.h"
#include "store/TPortalisDB.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

using namespace ReloadCommandNo;

constexpr int kPlainUnit = 3; // CTRL-A
constexpr int kLiftUnit = 5; // LIFT-B

// Hands every command straight to the simulated controller of its unit, as
// the link would deliver its frame (the wire itself is the wire tests'): the
// table runs hundreds of reloads.
class SimSender : public CommandSender
{
public:
    bool IsUnitReady(int, int unit) const override { return controllers.contains(unit); }
    bool LongCardNumbers(int, int unit) const override { return unit == kLiftUnit; }
    bool LiftController(int, int unit) const override { return unit == kLiftUnit; }
    bool FingerprintModel(int, int) const override { return false; }
    CommResult SendCommand(
        int, int unit, const QByteArray &command, const QByteArray &data, bool, QByteArray &reply) override
    {
        sim::Controller *c = controllers.value(unit);
        if (!c)
            return CommTimeout;
        sim::Frame frame;
        frame.kind = sim::Frame::Command;
        frame.address = LongCardNumbers(0, unit) ? 0x89 : 0x88;
        frame.unit = unit;
        frame.unitByteOk = frame.checksumOk = frame.trailerOk = true;
        frame.command = command;
        frame.data = data;
        sent[unit] << QString::fromLatin1(command + ':' + data);
        QByteArray text;
        if (c->answer(frame, text).silent)
            return CommTimeout;
        reply = sim::STX + text;
        return CommSuccess;
    }
    void LogTransaction(const QString &, const QString &, const QString &, const QString &) override { }

    QHash<int, sim::Controller *> controllers;
    QHash<int, QStringList> sent; // "command:data" of every command, by unit
};

// One station with the reload installation and the two controllers.
struct ReloadSim
{
    // installation: a SYSDATA folder to copy the tables of (filling them
    // afresh for each of the hundreds of runs would take most of the time).
    explicit ReloadSim(const QString &installation = QString())
    {
        sender.controllers = { { kPlainUnit, &plain }, { kLiftUnit, &lift } };
        if (installation.isEmpty()) {
            reload::fillInstallation(sysData());
        } else {
            for (const QString &file : QDir(installation).entryList(QDir::Files))
                QFile::copy(installation + u'/' + file, sysData() + u'/' + file);
        }
        // Every question a command asks, for each controller, is answered Yes.
        messages.onBox = [this](const ScriptedMessageService::Box &box) {
            if (box.question)
                messages.answer(mrYes);
        };
    }

    QString sysData() { return station.path(QStringLiteral("SYSDATA")); }

    void run(int k)
    {
        sender.sent.clear();
        reload.RunCommand(k, { { reload::Plain, true }, { reload::Lift, true } });
    }

    QStringList sent(int unit) const { return sender.sent.value(unit); }

    // Sends commands as they were sent once.
    void replay(int unit, const QStringList &commands)
    {
        for (const QString &command : commands) {
            QByteArray reply;
            sender.SendCommand(
                0, unit, command.section(u':', 0, 0).toLatin1(), command.section(u':', 1).toLatin1(), true, reply);
        }
    }

    // What a controller holds, by kind: every kind of setting but its
    // clock, and its cards, each record "key=record".
    QMap<QByteArray, QStringList> held(int unit)
    {
        sim::Controller &c = *sender.controllers.value(unit);
        const auto records = [](const QMap<QByteArray, QByteArray> &byKey) {
            QStringList out;
            for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
                out << QString::fromLatin1(it.key() + '=' + it.value());
            return out;
        };
        QMap<QByteArray, QStringList> out;
        for (const QByteArray &kind : c.settingKinds())
            if (kind != "clock")
                out.insert(kind, records(c.settings(kind)));
        out.insert("cards", records(c.cards()));
        return out;
    }

    FixedClock clock { QDateTime(QDate(2026, 6, 15), QTime(10, 0)) };
    ScopedClock scopedClock { clock };
    TempStation station;
    ScriptedMessageService messages;
    sim::Controller plain { kPlainUnit };
    sim::Controller lift { kLiftUnit };
    SimSender sender;
    SendDataEngine engine { sender, [](int) {} };
    TPortalisDB &db = station.station().portalisDB();
    ReloadSettings reload { db, engine, [this] { engine.Run(); }, [](int) {} };
};

// The commands that carry each table's rows; a table not named here is read
// by none of the reload's steps but the controller look-up (which every step
// needs). Clear Memory and the SMS clears go only when everything they clear
// can be sent again.
const QHash<QString, QSet<QString>> kCommandsOf {
    { "Kx7DOOR.DBF", { "10" } },
    { "Kx7PARAM.DBF", { "B0" } },
    { "Kx7DACC.DBF", { "40", "41", "CA", "CB" } },
    { "Kx7DRINTER.DBF", { "D2" } },
    { "Kx7FZONE.DBF", { "J0" } },
    { "Kx7FACC.DBF", { "J1" } },
    { "Kx7TIMESET.DBF", { "20", "22", "23" } },
    { "Kx7TIMEZONE.DBF", { "30", "32", "33" } },
    { "Kx7HOLIDAY1.DBF", { "50" } },
    { "Kx7HOLIDAY2.DBF", { "51" } },
    { "Kx7USER.DBF", { "CA", "CB", "CJ", "CL", "CM" } },
    { "Kx7SMS.DBF", { "CJ", "CM" } },
    { "Kx7GTTIMER.DBF", { "E2", "E4" } },
    { "Kx7GTROUTE.DBF", { "E5", "E7" } },
    { "Kx7GTSHIFT.DBF", { "E8", "EA" } },
    { "Kx7GTSCHED.DBF", { "EB", "ED" } },
    { "Kx7EVNRELAY.DBF", { "F1" } },
};

TEST(ReloadFaultTest, NoUnreadableTableLeavesAControllerWithLessOrUntold)
{
    enum Fault { Damaged, Removed, Held };
    const char *faultNames[] = { "damaged", "removed", "held" };
    // The two reloads, and one command of each shape that clears before it sends.
    const int commands[] = { Reload, TotReload, DrAcc, InsCardUser, InsSMSUser, SetGTRoute, SetFlrAcc };
    const struct
    {
        int unit;
        QString name;
    } controllers[] = { { kPlainUnit, reload::Plain }, { kLiftUnit, reload::Lift } };

    // What a Total Reload gives each controller.
    QTemporaryDir installation;
    ASSERT_TRUE(installation.isValid());
    reload::fillInstallation(installation.path());
    QHash<int, QStringList> filled;
    {
        ReloadSim w(installation.path());
        w.run(TotReload);
        ASSERT_TRUE(w.messages.errors().isEmpty()) << w.messages.errors().join(u'|').toStdString();
        for (const auto &c : controllers)
            filled[c.unit] = w.sent(c.unit);
    }
    QStringList files = kCommandsOf.keys();
    files << QStringLiteral("Kx7CTRLER.DBF");
    files.sort();

    for (int k : commands) {
        // What the command sends, and leaves in each controller, with every table there.
        QHash<int, QStringList> normal;
        QHash<int, QMap<QByteArray, QStringList>> before;
        QHash<int, QMap<QByteArray, QStringList>> normalAfter;
        {
            ReloadSim w(installation.path());
            for (const auto &c : controllers) {
                w.replay(c.unit, filled[c.unit]);
                before[c.unit] = w.held(c.unit);
            }
            w.run(k);
            ASSERT_TRUE(w.messages.errors().isEmpty()) << w.messages.errors().join(u'|').toStdString();
            for (const auto &c : controllers) {
                normal[c.unit] = w.sent(c.unit);
                normalAfter[c.unit] = w.held(c.unit);
            }
        }
        for (const QString &file : files) {
            for (Fault fault : { Damaged, Removed, Held }) {
                SCOPED_TRACE(
                    QStringLiteral("%1, %2 %3")
                        .arg(QLatin1String(ReloadCommandAt(k).rightsName), file, QLatin1String(faultNames[fault]))
                        .toStdString());
                ReloadSim w(installation.path());
                for (const auto &c : controllers)
                    w.replay(c.unit, filled[c.unit]);

                const QString path = w.sysData() + u'/' + file;
                DbfTable holder;
                if (fault == Damaged) {
                    QFile f(path);
                    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                    ASSERT_TRUE(f.resize(40)); // cut short in its header
                } else if (fault == Removed) {
                    ASSERT_TRUE(QFile::remove(path));
                } else {
                    holder.open(w.sysData(), file, {}, DbfTable::Exclusive);
                }
                w.messages.clear();
                w.run(k);
                holder.close();

                const QSet<QString> needing = kCommandsOf.value(file);
                const bool lookUp = file == QLatin1String("Kx7CTRLER.DBF");
                for (const auto &c : controllers) {
                    SCOPED_TRACE(c.name.toStdString());
                    const QStringList sent = w.sent(c.unit);
                    // Each kind as it was, or as the command leaves it when it can read everything.
                    const QMap<QByteArray, QStringList> after = w.held(c.unit);
                    QByteArrayList kinds = before[c.unit].keys() + normalAfter[c.unit].keys() + after.keys();
                    for (const QByteArray &kind : kinds) {
                        const QStringList now = after.value(kind);
                        EXPECT_TRUE(now == before[c.unit].value(kind) || now == normalAfter[c.unit].value(kind))
                            << kind.toStdString() << " holds " << now.join(u' ').toStdString() << ", held "
                            << before[c.unit].value(kind).join(u' ').toStdString() << ", after "
                            << sent.join(u" | ").toStdString();
                    }
                    // Every step that does not need the table still goes.
                    if (!lookUp)
                        for (const QString &frame : normal[c.unit]) {
                            const QString command = frame.section(u':', 0, 0);
                            if (!needing.contains(command) && command != u"80")
                                EXPECT_TRUE(sent.contains(frame)) << frame.toStdString() << " is not sent";
                        }
                    if (sent != normal[c.unit]) {
                        bool told = false;
                        for (const QString &error : w.messages.errors())
                            told = told || (error.contains(c.name) && error.contains(file, Qt::CaseInsensitive));
                        EXPECT_TRUE(told)
                            << "the operator is not told: " << w.messages.errors().join(u" / ").toStdString();
                    }
                }
            }
        }
    }
}

// A table a form has open while its file on the disk is damaged underneath:
// the form's table stays open through a Total Reload, which reads it where
// it stands.
TEST(ReloadFaultTest, ATableAFormHasOpenStaysOpenWhenItsFileIsDamaged)
{
    struct Case
    {
        const char *file;
        StationTable TPortalisDB::*table;
        void (TPortalisDB::*open)();
    };
    const Case cases[] = {
        { "Kx7DRINTER.DBF", &TPortalisDB::DrInterTable, &TPortalisDB::OpenDrInterTable },
        { "Kx7DOOR.DBF", &TPortalisDB::DoorTable, &TPortalisDB::OpenDoorTable },
        { "Kx7DACC.DBF", &TPortalisDB::AccessTable, &TPortalisDB::OpenAccessTable },
        { "Kx7TIMESET.DBF", &TPortalisDB::TimeSetTable, &TPortalisDB::OpenTimeSetTable },
        { "Kx7HOLIDAY1.DBF", &TPortalisDB::Holiday1Table, &TPortalisDB::OpenHoliday1Table },
        { "Kx7USER.DBF", &TPortalisDB::UserTable, &TPortalisDB::OpenUserTable },
        { "Kx7SMS.DBF", &TPortalisDB::SMSTable, &TPortalisDB::OpenSMSTable },
        { "Kx7GTROUTE.DBF", &TPortalisDB::GTRouteTable, &TPortalisDB::OpenGTRouteTable },
        { "Kx7EVNRELAY.DBF", &TPortalisDB::EventRelayTable, &TPortalisDB::OpenEventRelayTable },
        { "Kx7FACC.DBF", &TPortalisDB::FlrAccTable, &TPortalisDB::OpenFlrAccTable },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ReloadSim w;
        (w.db.*c.open)();
        // Another file of its name, cut short in its header; the open table keeps its own.
        const QString path = w.sysData() + u'/' + QLatin1String(c.file);
        ASSERT_TRUE(QFile::remove(path));
        QFile cut(path);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(QByteArray(40, '\0'));
        cut.close();
        w.run(TotReload);
        EXPECT_TRUE((w.db.*c.table).active());
    }
}

// The Clear All GT commands open their table for the loop: whatever ends the
// loop, the table is left as it was before, and a controller that cannot be
// looked up does not keep the other ticked controllers from their clear.
TEST(ReloadFaultTest, GuardTourClearsLeaveTheirTableAsItWas)
{
    struct Case
    {
        int k;
        StationTable TPortalisDB::*table;
        void (TPortalisDB::*open)();
        const char *clear;
    };
    const Case cases[] = {
        { ClrGTTimer, &TPortalisDB::GTTimerTable, &TPortalisDB::OpenGTTimerTable, "E2" },
        { ClrGTRoute, &TPortalisDB::GTRouteTable, &TPortalisDB::OpenGTRouteTable, "E5" },
        { ClrGTShift, &TPortalisDB::GTShiftTable, &TPortalisDB::OpenGTShiftTable, "E8" },
        { ClrGTSchedule, &TPortalisDB::GTSchedTable, &TPortalisDB::OpenGTSchedTable, "EB" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ReloadCommandAt(c.k).rightsName);
        ReloadSim w;
        StationTable &table = w.db.*c.table;
        ASSERT_FALSE(table.active());
        w.run(c.k);
        EXPECT_FALSE(table.active());
        ASSERT_EQ(w.sent(kPlainUnit).size(), 1);
        EXPECT_TRUE(w.sent(kPlainUnit)[0].startsWith(QLatin1String(c.clear)));
        // Open for a form that stands on it: it stays open.
        (w.db.*c.open)();
        w.run(c.k);
        EXPECT_TRUE(table.active());
        table.close();

        // The controller table cut short: nothing can be looked up.
        {
            QFile f(w.sysData() + QStringLiteral("/Kx7CTRLER.DBF"));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(40));
        }
        w.db.CloseControllerTables();
        w.db.FindControllerTable.close();
        w.messages.clear();
        w.run(c.k);
        EXPECT_FALSE(table.active());
        EXPECT_TRUE(w.sent(kPlainUnit).isEmpty());
        // Each ticked controller is named.
        const QStringList errors = w.messages.errors();
        for (const QString &name : { reload::Plain, reload::Lift })
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const QString &e) { return e.contains(name); }))
                << errors.join(u" / ").toStdString();
    }
}

} // namespace
