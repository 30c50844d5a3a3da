// Every operator command that records a station event (the log-in, the
// log-out, the close, a termination, the printer switch, the setting of the
// clock, the acknowledgement, the scheduled runs), with the disk full at each
// write the event makes: the day file's row, the day file of a new day, and
// the tracking file of a new day. The command takes effect whatever became of
// its event; an event that was not stored is told to the operator once, and
// the text log keeps it.

#include "FileSizeLimit.h"
#include "StartupStation.h"
#include "TextLog.h"

#include "comm/commsys/TCommSys.h"
#include "shell/LiveMonitor.h"
#include "shell/LiveTransactionModel.h"
#include "shell/ScheduledTasks.h"
#include "shell/TPassWordEntryForm.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "ui/OpenerRegistry.h"
#include <QLabel>

#include <QToolButton>

#include <cstring>
#include <memory>
#include <ostream>

namespace {

// Where the disk takes no more.
enum class FullAt {
    TheRow, // today's files are there; not a byte of the event's row fits
    PartOfTheRow, // part of the row fits
    ANewDayFile, // the first event of a day: its day file cannot be made
    ANewTrackingFile, // the day file of a new day is made and takes the row; its tracking file cannot be made
};

const char *fullAtName(FullAt at)
{
    switch (at) {
    case FullAt::TheRow:
        return "the row";
    case FullAt::PartOfTheRow:
        return "part of the row";
    case FullAt::ANewDayFile:
        return "a new day file";
    case FullAt::ANewTrackingFile:
        return "a new tracking file";
    }
    return "";
}

// The header and record lengths of a table file, from its header.
std::pair<int, int> lengthsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { 0, 0 };
    const QByteArray h = file.read(12);
    return { quint8(h[8]) | quint8(h[9]) << 8, quint8(h[10]) | quint8(h[11]) << 8 };
}

// One command and the event it records.
struct Command
{
    const char *name;
    const char *code;
    bool told; // an operator is there to be told
};

void PrintTo(const Command &c, std::ostream *os)
{
    *os << c.name;
}

// A station logged in and running, and the command given to it.
class FullDiskStation : public StartupStation
{
public:
    ~FullDiskStation()
    {
        UnregisterOpener(ScheduledTasks::AutoExportKey);
        UnregisterOpener(ScheduledTasks::AutoCardUpdateKey);
    }

    void start()
    {
        scriptOptions({ 0, QString() });
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
        window().show();
        window().BeeperTimer()->stop();
        // Both files of today are there; so is the tracking file's size known.
        trackHeader = lengthsOf(whole.path(QStringLiteral("LOGDATA/TK20240305.DBF"))).first;
        std::tie(dayHeader, dayRecord) = lengthsOf(whole.path(QStringLiteral("LOGDATA/TR20240305.DBF")));
        ASSERT_GT(dayRecord, 0);
        whole.messages().clear();
    }

    // The file size past which the disk takes nothing, from the day's files
    // as they are now; the clock is moved to a new day where that is the point.
    qint64 fillTheDisk(FullAt at)
    {
        const QString today = whole.path(QStringLiteral("LOGDATA/TR20240305.DBF"));
        // The text log starts again: its lines of this command have room.
        QFile::remove(whole.path(QStringLiteral("Portalisv5.Log")));
        // Not the second of the start's own log-in, which the day file holds.
        clock.advanceMs(1000);
        switch (at) {
        case FullAt::TheRow:
            return QFileInfo(today).size();
        case FullAt::PartOfTheRow:
            return QFileInfo(today).size() + dayRecord / 2;
        case FullAt::ANewDayFile:
            clock.set(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 30)));
            return dayHeader;
        case FullAt::ANewTrackingFile:
            clock.set(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 30)));
            EXPECT_GT(trackHeader, dayHeader + 1 + dayRecord) << "the tracking file is the larger";
            return dayHeader + 1 + dayRecord;
        }
        return 0;
    }

    void scriptPassword()
    {
        modals.on<TPassWordEntryForm>([](TPassWordEntryForm &form) {
            QTest::keyClicks(form.PasswordEntry(), kInitialPassword);
            QTest::keyClick(form.PasswordEntry(), Qt::Key_Return);
        });
    }

    // The user the window shows as logged in.
    QString userShown() { return window().UserPanel()->text(); }

    void setTasks(const Row &fields)
    {
        StationTable &t = db().ParamTable;
        t.first();
        t.edit();
        for (const char *flag : { "T_ATREXFLAG", "T_ACDEXFLAG", "T_ACDIMFLAG" })
            t.fieldByName(QLatin1String(flag)).setAsString(QStringLiteral("N"));
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    // Gives the command with the disk full past limit, and checks that it
    // took effect.
    void giveAndCheck(const Command &c, qint64 limit)
    {
        const QString name = QLatin1String(c.name);
        if (name == "log-out") {
            scriptPassword();
            bool loggedOut = false;
            modals.on<TLoginForm>([&](TLoginForm &form) {
                // Out before anybody logs in again, whatever the disk did.
                loggedOut = station().rights().userId.isEmpty() && !userShown().contains(QStringLiteral("Tarvin"));
                full.reset();
                QTest::keyClicks(form.UserId(), QStringLiteral("Tarvin"));
                QTest::keyClicks(form.Password(), kInitialPassword);
                form.findChild<QPushButton *>("bbnOK")->click();
            });
            full.emplace(limit);
            window().LogOut1Click();
            EXPECT_TRUE(loggedOut);
        } else if (name == "log-in") {
            scriptPassword();
            modals.on<TLoginForm>([&](TLoginForm &form) {
                full.emplace(limit);
                QTest::keyClicks(form.UserId(), QStringLiteral("Tarvin"));
                QTest::keyClicks(form.Password(), kInitialPassword);
                form.findChild<QPushButton *>("bbnOK")->click();
            });
            window().LogOut1Click();
            EXPECT_EQ(station().rights().userId, "Tarvin");
            EXPECT_TRUE(userShown().contains(QStringLiteral("Tarvin"))) << userShown().toStdString();
        } else if (name == "close") {
            scriptPassword();
            full.emplace(limit);
            EXPECT_TRUE(window().close());
            EXPECT_FALSE(window().isVisible());
            EXPECT_FALSE(comm().PollingEnabled);
            EXPECT_EQ(comm().CommShutdownState, 2);
        } else if (name == "termination") {
            full.emplace(limit);
            window().TerminationRequested();
            EXPECT_FALSE(window().isVisible());
            EXPECT_FALSE(comm().PollingEnabled);
            EXPECT_EQ(comm().CommShutdownState, 2);
        } else if (name == "printing on") {
            full.emplace(limit);
            window().spbNotOnPrint()->click();
            EXPECT_TRUE(comm().PrinterDrv1.EnablePrinting());
            EXPECT_TRUE(window().spbNotOnPrint()->isHidden());
        } else if (name == "printing off") {
            window().spbNotOnPrint()->click();
            ASSERT_TRUE(comm().PrinterDrv1.EnablePrinting());
            whole.messages().clear();
            full.emplace(limit);
            window().spbOnPrint()->click();
            EXPECT_FALSE(comm().PrinterDrv1.EnablePrinting());
            EXPECT_TRUE(window().spbOnPrint()->isHidden());
        } else if (name == "clock set") {
            full.emplace(limit);
            clock.step(clock.now().addSecs(3600));
        } else if (name == "acknowledgement") {
            full.reset();
            comm().LogTransaction(
                QStringLiteral("Ag"), {}, {}, {}, {}, QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("01"));
            ASSERT_TRUE(comm().AlarmPending());
            window().OnlineTimerTimer();
            ASSERT_GT(window().monitor().AlarmList().Count(), 0);
            full.emplace(limit);
            window().sbAcknowClick();
            EXPECT_FALSE(comm().AlarmPending());
            full.reset();
            // The alarm list goes as the acknowledgement comes through the live queue.
            window().OnlineTimerTimer();
            EXPECT_EQ(window().monitor().AlarmList().Count(), 0);
        } else if (name == "scheduled export" || name == "scheduled card update") {
            const bool isExport = name == "scheduled export";
            if (!isExport) {
                // The card update has cards to send.
                StationTable &users = db().UserTable;
                users.append();
                users.fieldByName("T_CARDNO").setAsString(QStringLiteral("0000000101"));
                users.post();
            }
            int opened = 0;
            RegisterOpener(
                isExport ? ScheduledTasks::AutoExportKey : ScheduledTasks::AutoCardUpdateKey, [&](QWidget *) {
                    ++opened;
                    return true;
                });
            const QString task = isExport ? QStringLiteral("T_ATREX") : QStringLiteral("T_ACDEX");
            setTasks({ { task + "FLAG", "Y" }, { task + "DATE", "20240304" }, { task + "TIME", "00:00" } });
            full.emplace(limit);
            window().DataTimerTimer();
            full.reset();
            EXPECT_EQ(opened, 1);
            window().DataTimerTimer();
            EXPECT_EQ(opened, 1) << "once a day";
        } else if (name == "scheduled card import") {
            setTasks({ { "T_ACDIMFLAG", "Y" }, { "T_ACDIMDATE", "20240304" }, { "T_ACDIMTIME", "00:00" },
                { "T_ACDIMPATH", whole.path(QStringLiteral("none.txt")) } });
            full.emplace(limit);
            window().DataTimerTimer();
        } else {
            ADD_FAILURE() << "no such command";
        }
        full.reset();
    }

    int dayHeader = 0;
    int dayRecord = 0;
    int trackHeader = 0;
    std::optional<FileSizeLimit> full;
};

const Command kCommands[] = {
    { "log-out", "Sb", true },
    { "log-in", "Sa", true },
    { "close", "Sb", true },
    { "termination", "Sb", false },
    { "printing on", "Sh", true },
    { "printing off", "Si", true },
    { "clock set", "Sj", true },
    { "acknowledgement", "Sl", true },
    { "scheduled export", "Sm", true },
    { "scheduled card update", "Sn", true },
    { "scheduled card import", "x74", true },
};

class StationEventFullDisk : public ::testing::TestWithParam<Command>
{ };

TEST_P(StationEventFullDisk, TakesEffectAndAnEventNotStoredIsToldOnce)
{
    const Command &c = GetParam();
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const FullAt at : { FullAt::TheRow, FullAt::PartOfTheRow, FullAt::ANewDayFile, FullAt::ANewTrackingFile }) {
        SCOPED_TRACE(fullAtName(at));
        // A station of its own for each: a close or a termination ends it.
        auto s = std::make_unique<FullDiskStation>();
        s->start();
        const qint64 limit = s->fillTheDisk(at);
        const QString day = at == FullAt::TheRow || at == FullAt::PartOfTheRow ? QStringLiteral("20240305")
                                                                               : QStringLiteral("20240306");
        const auto timesStored = [&] {
            const QString file = s->whole.path(QStringLiteral("LOGDATA/TR%1.DBF").arg(day));
            QStringList codes;
            if (QFileInfo::exists(file)) {
                for (const Row &r : s->dayRows(day))
                    codes << r["TRANS_CODE"];
            }
            return codes.count(QLatin1String(c.code));
        };
        const qsizetype before = timesStored();
        try {
            s->giveAndCheck(c, limit);
        } catch (const std::exception &e) {
            ADD_FAILURE() << c.name << " raised: " << e.what();
        }
        s->full.reset();

        // The event is in the day file, or it was told once and the text log has it.
        const bool stored = timesStored() > before;
        // The close packs the tables after the event, and tells each one the
        // disk leaves unpacked in a box of its own; those are not the event's.
        QStringList errors = s->whole.messages().errors();
        errors.removeIf([](const QString &e) { return e.startsWith(QStringLiteral("Table Pack Error")); });
        const QString log = ReadTextLog(s->station());

        if (stored) {
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        } else {
            ASSERT_EQ(errors.size(), c.told ? 1 : 0) << errors.join(u'|').toStdString() << log.toStdString();
            if (c.told) {
                EXPECT_TRUE(errors[0].contains(reason)) << errors.join(u'|').toStdString();
            }
            EXPECT_TRUE(log.contains(QStringLiteral("Event %1").arg(QLatin1String(c.code)))) << log.toStdString();
        }
        // Only the tracking file of a new day may be what failed with the event stored.
        if (at != FullAt::ANewTrackingFile) {
            EXPECT_FALSE(stored);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, StationEventFullDisk, ::testing::ValuesIn(kCommands),
    [](const ::testing::TestParamInfo<Command> &info) {
        QString name = QLatin1String(info.param.name);
        name.remove(u' ').remove(u'-');
        return name.toStdString();
    });

} // namespace
