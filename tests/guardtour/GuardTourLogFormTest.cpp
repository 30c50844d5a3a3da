// The guard tour log form, its view, its three reports and the guard tour
// menu offscreen on a temporary station: a rebuild over a LOGDATA fixture,
// no file chosen, both grids, the reports saved as PDF through the preview
// and read back, the menu's rights, its empty reports and what it does
// around the door, global door and card forms.

#include "FileSizeLimit.h"
#include "GuardTourStation.h"
#include "ReportTestSupport.h"

#include "guardtour/GuardTourLogTexts.h"
#include "guardtour/TR_GTAnaForm.h"
#include "guardtour/TR_GTSumForm.h"
#include "guardtour/TfrmGTMMenu.h"
#include "guardtour/TfrmGtLogRpt.h"
#include "guardtour/TfrmGtTranView.h"
#include "report/Report.h"
#include "report/ReportPages.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstring>

namespace {

// Each test starts from one station with a single guard, one shift of three doors on 15 September
// 2005 and a day file with two scans of that guard. Tests run the form through rebuild() and count
// the results through rows(). The user's rights and the report previewer live outside the fixture,
// so the destructor puts them back.
class GTLogFormTest : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, so s is built first, then the rights are
    // copied, and the body overwrites them after that.
    GTLogFormTest()
        : m_rights53(CurrentUser().item(5, 3))
    {
        TPortalisDB &db = s.db();
        db.CheckGTSchedTable();
        db.CheckGTSumTable();
        db.CheckGTLogTable();
        db.CheckHoliday1Table();
        db.CheckHoliday2Table();
        db.CheckUserTable();
        db.CheckParamTable();
        // Upper-case F in all fifty places switches on the rebuild and the three reports;
        // MenuRightsAndEmptyReports narrows this again for its cases.
        CurrentUser().item(5, 3) = QString(50, u'F');
        // Window n of the timer belongs to door n of the route: 08:00-08:15 for door 05,
        // 08:20-08:35 for door 07 and 08:40-08:55 for door 09. The shift row below joins the two
        // by their numbers, 001 and 002.
        s.putRow(QStringLiteral("Kx7GTTIMER.DBF"),
            { { "T_NAME", "001" }, { "T_START01", "0800" }, { "T_END01", "0815" }, { "T_START02", "0820" },
                { "T_END02", "0835" }, { "T_START03", "0840" }, { "T_END03", "0855" } });
        s.putRow(QStringLiteral("Kx7GTROUTE.DBF"),
            { { "T_NAME", "002" }, { "T_CTLTAG", "CTRL-B" }, { "T_BUSNO", "0" }, { "T_UNITNO", "3" },
                { "T_DRNO01", "05" }, { "T_DRNAME01", "LOBBY" }, { "T_DRNO02", "07" }, { "T_DRNAME02", "STORE" },
                { "T_DRNO03", "09" }, { "T_DRNAME03", "ROOF" } });
        s.putRow(QStringLiteral("Kx7GTSHIFT.DBF"),
            { { "T_NAME", "003" }, { "T_DESC", "Morning Patrol" }, { "T_TSNO", "001" }, { "T_RTNO", "002" },
                { "T_MODE", "0" } });
        // 15 September is a holiday: schedule 0 runs shift 003.
        editRow(QStringLiteral("Kx7GTSCHED.DBF"), QStringLiteral("0"), { { "T_SHIFT01", "003" } });
        // The date carries month and day but no year. The 15th is a Thursday, whose own schedule
        // would be 5, and the fixture gives that one no shift; this row is what leads the rebuild
        // to schedule 0.
        s.putRow(QStringLiteral("Kx7HOLIDAY1.DBF"), { { "T_DATE", "09/15" }, { "T_DESC", "Festival" } });
        // A scan counts for the patrol by its card: the number here must equal the CARDNO of the
        // scans, with T_GTMODE at Y and the shift number of the shift that is run.
        s.putRow(QStringLiteral("Kx7USER.DBF"),
            { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Guard One" }, { "T_GTMODE", "Y" },
                { "T_GTSHIFTNO", "003" } });
        logData = s.station().filePath(QStringLiteral("LOGDATA"));
        QDir().mkpath(logData);
        CreateStationTable(TransLogTableDef(QStringLiteral("TR20050915")), logData, QStringLiteral("TR20050915"), true);
        DbfTable day;
        day.open(logData, QStringLiteral("TR20050915.DBF"), TransLogTableDef(QStringLiteral("TR20050915")).indexes);
        // Time, code, reader and card. Fa at 08:05 falls in door 05's window and makes it checked.
        // Al at 08:25 is a duress alarm in door 07's window: it leaves its time there but not a
        // checked status, so the door prints as absent. Door 09 gets no scan and stays absent with
        // time 00:00:00.
        const char *scans[][4] = { { "08:05:00", "Fa", "05", "0000000001" }, { "08:25:00", "Al", "07", "0000000001" } };
        for (const auto &scan : scans) {
            day.append();
            day.fieldByName(QStringLiteral("DATE")).setAsString(QStringLiteral("2005/09/15"));
            day.fieldByName(QStringLiteral("TIME")).setAsString(QLatin1String(scan[0]));
            day.fieldByName(QStringLiteral("TRANS_CODE")).setAsString(QLatin1String(scan[1]));
            day.fieldByName(QStringLiteral("BUSNO")).setAsString(QStringLiteral("00"));
            day.fieldByName(QStringLiteral("UNITNO")).setAsString(QStringLiteral("03"));
            day.fieldByName(QStringLiteral("READERNO")).setAsString(QLatin1String(scan[2]));
            day.fieldByName(QStringLiteral("CARDNO")).setAsString(QLatin1String(scan[3]));
            day.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Guard One"));
            // The key joins date, time, code, bus, unit and reader. The blank before 0003 pads the
            // two-letter code to three characters, so the first scan gives 2005/09/1508:05:00Fa
            // 000305.
            day.fieldByName(QStringLiteral("IFIELD"))
                .setAsString(QStringLiteral("2005/09/15") + scan[0] + scan[1] + QStringLiteral(" 0003") + scan[2]);
            day.post();
        }
        // The tests compare the whole list of messages, so anything shown during the set-up must
        // not be in it.
        s.boxes().clear();
    }
    ~GTLogFormTest() override
    {
        CurrentUser().item(5, 3) = m_rights53;
        // ReportsPrintTheCodesAsTexts installs a previewer that refers to local variables of its
        // body. Those are gone by now, so it must not stay registered for a later test.
        SetReportPreviewer({});
    }

    // Changes a row that is already there, found by its name. The ASSERT leaves just this helper
    // when the key is missing; the caller goes on, with the failure recorded.
    void editRow(const QString &file, const QString &key, const GuardTourStation::Row &fields)
    {
        DbfTable t;
        t.open(s.db().SysDataPath(), file, FindTableDef(file)->indexes);
        // findKey searches the index that is set, so this must come before it.
        t.setIndex(QStringLiteral("I_NAME"));
        ASSERT_TRUE(t.findKey(key));
        t.edit();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }
    // Runs a rebuild as a user would, on a form of its own that is gone when the call returns. A
    // file that is not listed ends the helper before the click, but not the test that called it.
    void rebuild(const QStringList &files = { QStringLiteral("TR20050915.DBF") })
    {
        TfrmGtLogRpt form;
        form.show();
        form.setFolder(logData);
        for (const QString &file : files) {
            // MatchFixedString compares the whole text without regard to case, so one hit means
            // the file is listed exactly once.
            const auto found = form.flbSource()->findItems(file, Qt::MatchFixedString);
            ASSERT_EQ(found.size(), 1) << file.toStdString();
            found.first()->setSelected(true);
        }
        // Callers read tables and messages right after this, so they depend on the click carrying
        // the rebuild through before it returns.
        form.findChild<QPushButton *>(QStringLiteral("bbnRebuild"))->click();
    }
    // Opens the table at its first use and leaves it open, so a later rebuild may start with this
    // station's own handle on it.
    int rows(StationTable &t)
    {
        if (!t.active())
            t.open();
        return t.recordCount();
    }

    // Declared first because the constructor works on it throughout; it is also destroyed last,
    // after the destructor body has restored the rights.
    GuardTourStation s;
    QString logData;
    QString m_rights53;
};

TEST_F(GTLogFormTest, RebuildNeedsAFileAndFillsBothTables)
{
    {
        TfrmGtLogRpt form;
        form.show();
        EXPECT_EQ(QDir(form.folder()), QDir(logData)) << "starts at LOGDATA";
        EXPECT_EQ(form.flbSource()->findItems(QStringLiteral("TR20050915.DBF"), Qt::MatchFixedString).size(), 1);
        form.findChild<QPushButton *>(QStringLiteral("bbnRebuild"))->click();
        EXPECT_EQ(s.boxes().errors(), QStringList { "No file selected!" });
        EXPECT_EQ(rows(s.db().GTSumTable), 0) << "the tables stay as they were";
    }
    rebuild();
    // One shift on one day makes one summary row, and its three doors make three log rows: a door
    // without a scan gets a row too.
    EXPECT_EQ(rows(s.db().GTSumTable), 1);
    EXPECT_EQ(rows(s.db().GTLogTable), 3);
    {
        // Drops the message of the first attempt, so that the list below can hold only the second
        // one.
        s.boxes().clear();
        TfrmGtLogRpt form;
        form.show();
        form.findChild<QPushButton *>(QStringLiteral("bbnRebuild"))->click();
        EXPECT_EQ(s.boxes().errors(), QStringList { "No file selected!" });
    }
    EXPECT_EQ(rows(s.db().GTSumTable), 1) << "the last rebuild stays";
    EXPECT_EQ(rows(s.db().GTLogTable), 3);

    TfrmGtTranView view;
    view.show();
    EXPECT_EQ(view.dbgGTSum()->gridModel()->rowCount(), 1);
    EXPECT_EQ(view.dbgGTLog()->gridModel()->rowCount(), 3);
    EXPECT_EQ(view.pgcView()->tabText(1), "&Detail");
}

// The day's scans come through a select: when its work table cannot be
// written, the rebuild stops and says why, rather than building a log
// without them.
TEST_F(GTLogFormTest, AFullDiskUnderTheSelectStopsTheRebuildWithItsReason)
{
    const QString dayFile = QDir(logData).filePath(QStringLiteral("TR20050915.DBF"));
    {
        DbfTable day;
        day.open(logData, QStringLiteral("TR20050915.DBF"));
        // These rows only make the day file larger. Their times, 12:00:00 to 12:00:49, lie after
        // the last window ends at 08:55, and a valid scan outside its window changes no
        // checkpoint.
        for (int i = 0; i < 50; ++i) {
            day.append();
            day.fieldByName(QStringLiteral("DATE")).setAsString(QStringLiteral("2005/09/15"));
            day.fieldByName(QStringLiteral("TIME"))
                .setAsString(QStringLiteral("12:00:%1").arg(i, 2, 10, QLatin1Char('0')));
            day.fieldByName(QStringLiteral("TRANS_CODE")).setAsString(QStringLiteral("Fa"));
            day.fieldByName(QStringLiteral("CARDNO")).setAsString(QStringLiteral("0000000001"));
            day.post();
        }
    }
    // The same rebuild first runs without a limit. That shows the larger day file is no trouble in
    // itself, and it leaves both tables at the size from which the limit is taken.
    rebuild();
    ASSERT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
    // Room for the tables the rebuild writes, not for the day's rows.
    const QDir sysData(s.db().SysDataPath());
    // The larger of the two sizes, so that either table still fits when it is written again.
    const qint64 room = qMax(QFileInfo(sysData.filePath(QStringLiteral("Kx7GTSUM.DBF"))).size(),
        QFileInfo(sysData.filePath(QStringLiteral("Kx7GTLOG.DBF"))).size());
    // Without this the test could prove nothing: a day file no larger than the limit might pass
    // through the select unhindered.
    ASSERT_GT(QFileInfo(dayFile).size(), room);

    {
        FileSizeLimit full(room);
        rebuild();
    }
    const QStringList errors = s.boxes().errors();
    ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    // EFBIG is the system's error for a write beyond the permitted file size. strerror gives its
    // text in the local encoding, hence fromLocal8Bit.
    EXPECT_TRUE(errors.first().contains(QStringLiteral("TR20050915.DBF"))
        && errors.first().contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << errors.first().toStdString();
}

// A damaged day file among those chosen is left out and told with its
// reason; the other day is built.
TEST_F(GTLogFormTest, ADamagedDayFileIsToldWithItsReason)
{
    {
        // The file is written before the form exists, so it is in the folder when the list is
        // filled.
        QFile damaged(QDir(logData).filePath(QStringLiteral("TR20050916.DBF")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(40, 'x'));
    }
    TfrmGtLogRpt form;
    form.show();
    form.setFolder(logData);
    for (const char *name : { "TR20050915.DBF", "TR20050916.DBF" }) {
        const auto found = form.flbSource()->findItems(QLatin1String(name), Qt::MatchFixedString);
        ASSERT_EQ(found.size(), 1) << name;
        found.first()->setSelected(true);
    }
    form.findChild<QPushButton *>(QStringLiteral("bbnRebuild"))->click();
    const QStringList errors = s.boxes().errors();
    ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    const QStringList lines = errors.first().split(u'\n');
    ASSERT_EQ(lines.size(), 1) << errors.first().toStdString();
    // The name and the separator take 17 characters, so more than 30 in all means a reason of at
    // least 14 characters follows.
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("TR20050916.DBF : ")) && lines.first().size() > 30)
        << lines.first().toStdString();
    EXPECT_EQ(rows(s.db().GTSumTable), 1) << "the other day is built";
}

// A second station shows the log while this one rebuilds: the rebuild says
// why it cannot, and the last one stays, summary and log.
TEST_F(GTLogFormTest, ALogOpenElsewhereLeavesTheLastRebuildAndSaysWhy)
{
    rebuild();
    ASSERT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
    DbfTable elsewhere;
    // This handle stays open to the end of the test, through the second rebuild and the counts
    // after it.
    elsewhere.open(s.db().SysDataPath(), QStringLiteral("Kx7GTLOG.DBF"));
    // A row the previous rebuild did not make, to be seen kept.
    {
        // The block closes this handle before the rebuild, so that the log is the one table held
        // from outside. The key reads as date, schedule 0 and shift 003, for the 14th, a day the
        // rebuild does not cover.
        DbfTable sum;
        sum.open(s.db().SysDataPath(), QStringLiteral("Kx7GTSUM.DBF"));
        sum.append();
        sum.fieldByName(QStringLiteral("T_FIELD1")).setAsString(QStringLiteral("2005/09/140003"));
        sum.post();
    }
    rebuild();
    const QStringList errors = s.boxes().errors();
    ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Kx7GTLOG.DBF"))) << errors.first().toStdString();
    // One row from the first rebuild and the one added by hand. Had the summary been replaced
    // before the log was found in use, the added row would be gone and the count would be 1.
    EXPECT_EQ(rows(s.db().GTSumTable), 2);
    EXPECT_EQ(rows(s.db().GTLogTable), 3);
}

// In the cases the rebuild button follows the first character and the report buttons the ones
// after it. A lower-case a counts as no right, like 0, while aF1A still gives all three reports.
TEST_F(GTLogFormTest, MenuRightsAndEmptyReports)
{
    const struct
    {
        const char *rights;
        bool rebuild, summary, detail, analysis;
    } cases[] = { { "F000", true, false, false, false }, { "0FFF", false, true, true, true },
        { "aF1A", false, true, true, true }, { "Faaa", true, false, false, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rights);
        // Padding with 0 keeps the string at fifty characters and grants nothing beyond the four
        // under test. The menu is built after this, a new one for each case.
        CurrentUser().item(5, 3) = QString(QLatin1String(c.rights)).leftJustified(50, u'0');
        TfrmGTMMenu menu;
        menu.show();
        EXPECT_EQ(menu.pages()->currentIndex(), 0);
        EXPECT_EQ(menu.button(QStringLiteral("spbGTLReb"))->isEnabled(), c.rebuild);
        EXPECT_EQ(menu.button(QStringLiteral("spbRGTSum"))->isEnabled(), c.summary);
        EXPECT_EQ(menu.button(QStringLiteral("spbRGTDet"))->isEnabled(), c.detail);
        EXPECT_EQ(menu.button(QStringLiteral("spbRGTAna"))->isEnabled(), c.analysis);
    }
    // A click on a disabled button does nothing, so the rights must be full again before the
    // reports are tried.
    CurrentUser().item(5, 3) = QString(50, u'F');
    TfrmGTMMenu menu;
    menu.show();
    for (const char *name : { "spbRGTSum", "spbRGTDet", "spbRGTAna" })
        menu.button(QLatin1String(name))->click();
    // This test runs no rebuild, so the tables are empty and each of the three buttons answers
    // with its own message.
    EXPECT_EQ(s.boxes().errors(), QStringList({ "No record found!", "No record found!", "No record found!" }));
}

// The registered openers stand in for the real forms. What they see while they run shows the
// menu's steps before a form opens, and the checks after the clicks show its steps once the form
// has closed.
TEST_F(GTLogFormTest, MenuRunsTheAfterCloseSteps)
{
    QStringList opened;
    bool cardTableClosed = false;
    RegisterOpener(QStringLiteral("TfrmDoor"), [&](QWidget *) {
        opened << QStringLiteral("door");
        // A door renamed while the form is open: the menu reloads the names after it.
        DbfTable doors;
        doors.open(s.db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef("Kx7DOOR.DBF")->indexes);
        doors.setIndex(QStringLiteral("I_NAME"));
        // A missing door is passed over here without a failure; the name check at the end of the
        // test then catches it.
        if (doors.findKey(QStringLiteral("B-5"))) {
            doors.edit();
            doors.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("B-FIVE"));
            doors.post();
        }
        return true;
    });
    // The opener is registered as sbDrGlob, while the button that leads to it is called spbDrGlob.
    RegisterOpener(QStringLiteral("sbDrGlob"), [&](QWidget *) {
        opened << QStringLiteral("global door");
        return true;
    });
    RegisterOpener(QStringLiteral("TfrmCardUser"), [&](QWidget *) {
        opened << QStringLiteral("card");
        cardTableClosed = !s.db().CardDispTable.active();
        return true;
    });
    CurrentUser().item(1, 3) = QString(50, u'F');
    CurrentUser().item(2, 2) = QString(50, u'F');
    // Opened beforehand, so that finding it closed inside the card opener means the menu closed
    // it, and finding it open afterwards means the menu opened it again.
    s.db().CardDispTable.open();
    TfrmGTMMenu menu;
    menu.show();
    for (const char *name : { "spbDoor", "spbDrGlob", "spbCardUser" })
        menu.button(QLatin1String(name))->click();
    EXPECT_EQ(opened, QStringList({ "door", "global door", "card" }));
    // Bus 0, unit 3, door 5. The opener changed only the table on disk, so the new name can be
    // here only if the names were read again afterwards.
    EXPECT_EQ(s.station().comm().DoorName(0, 3, 5).Name.trimmed(), "B-FIVE");
    EXPECT_TRUE(cardTableClosed);
    EXPECT_TRUE(s.db().CardDispTable.active());
    EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
    // The openers refer to local variables of this test, so they have to go before it returns.
    UnregisterOpener(QStringLiteral("TfrmDoor"));
    UnregisterOpener(QStringLiteral("sbDrGlob"));
    UnregisterOpener(QStringLiteral("TfrmCardUser"));
}

TEST_F(GTLogFormTest, ReportsPrintTheCodesAsTexts)
{
    rebuild();
    ScriptedReportServices services;
    QTemporaryDir out;
    QStringList saved;
    QList<ReportPages> prepared;
    // Takes the place of the preview window. An ASSERT here leaves just the lambda, so a report
    // that cannot be saved shows up as a missing entry in the size check below.
    SetReportPreviewer([&](const ReportPages &pages, QWidget *) {
        const QString path = out.filePath(QStringLiteral("report%1.pdf").arg(saved.size()));
        ASSERT_TRUE(pages.savePdf(path));
        // The pages become one string, divided by form feeds, so a text is found whichever page it
        // is on.
        saved << pdfPages(path).join(u'\f');
        prepared << pages;
    });
    TfrmGTMMenu menu;
    menu.show();
    for (const char *name : { "spbRGTSum", "spbRGTDet", "spbRGTAna" })
        menu.button(QLatin1String(name))->click();
    // The cases index saved by the order of the clicks, 0 to 2, so a report that did not come out
    // must stop the test here.
    ASSERT_EQ(saved.size(), 3) << s.boxes().errors().join(u'|').toStdString();
    const struct
    {
        int report;
        std::vector<const char *> expected;
    } cases[] = {
        { 0,
            { "Guard Tour Transaction Summary Report", "Holiday", "Morning Patrol",
                "A/B-Station Not-Checked, E/C-Early Station Checked,", "S/C-Station Checked, L/C-Late Station Checked,",
                "D/A-Duress Alarm" } },
        { 1,
            { "Guard Tour Transaction Log Report", "Checked", "Absent", "-N/A-", "00:00:00", "08:25:00", "Holiday",
                "LOBBY" } },
        { 2,
            { "Guard Tour Transaction Analysis Report", "Morning Patrol", "Checked", "Absent", "(1)", "(0)", "-N/A-",
                "D/A-Duress Alarm" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        for (const char *expected : c.expected)
            EXPECT_TRUE(saved.at(c.report).contains(QLatin1String(expected))) << expected << "\n"
                                                                              << saved.at(c.report).toStdString();
    }
    // The checkpoints stand under their summary row.
    const QString analysis = saved.at(2);
    // indexOf gives -1 for a missing text. Each of LOBBY, STORE and ROOF stands on the right of a
    // comparison, so a missing one fails there instead of passing as early.
    EXPECT_LT(analysis.indexOf(QStringLiteral("Morning Patrol")), analysis.indexOf(QStringLiteral("LOBBY")));
    EXPECT_LT(analysis.indexOf(QStringLiteral("LOBBY")), analysis.indexOf(QStringLiteral("STORE")));
    EXPECT_LT(analysis.indexOf(QStringLiteral("STORE")), analysis.indexOf(QStringLiteral("ROOF")));
    // Every heading and value whole in its place, none condensed, none
    // touching the next.
    for (const ReportPages &pages : std::as_const(prepared)) {
        SCOPED_TRACE(pages.title().toStdString());
        const QRectF printable = QRectF(QPointF(0, 0), pages.paperSize()).marginsRemoved(QMarginsF(10, 10, 10, 10));
        EXPECT_EQ(LayoutFaults(pages.page(0), printable).join(u'\n').toStdString(), "");
    }
}

// An ordinary week of two patrols a day, four checkpoints each, on paper:
// a shift's summary line and its checkpoint headings never end a page
// without a checkpoint of theirs under them; and the checkpoint headings are
// the log report's, "Schedule", "Transaction" and "Duress Alarm" over their
// columns.
TEST_F(GTLogFormTest, TheAnalysisOfAWeekKeepsEachShiftWithItsCheckpointsUnderTheLogsHeadings)
{
    s.putRow(QStringLiteral("Kx7GTTIMER.DBF"),
        { { "T_NAME", "011" }, { "T_START01", "0800" }, { "T_END01", "0815" }, { "T_START02", "0820" },
            { "T_END02", "0835" }, { "T_START03", "0840" }, { "T_END03", "0855" }, { "T_START04", "0900" },
            { "T_END04", "0915" } });
    s.putRow(QStringLiteral("Kx7GTTIMER.DBF"),
        { { "T_NAME", "012" }, { "T_START01", "2000" }, { "T_END01", "2015" }, { "T_START02", "2020" },
            { "T_END02", "2035" }, { "T_START03", "2040" }, { "T_END03", "2055" }, { "T_START04", "2100" },
            { "T_END04", "2115" } });
    // Both shifts walk this one route, with four doors for the four windows of each timer.
    s.putRow(QStringLiteral("Kx7GTROUTE.DBF"),
        { { "T_NAME", "013" }, { "T_CTLTAG", "CTRL-B" }, { "T_BUSNO", "0" }, { "T_UNITNO", "3" }, { "T_DRNO01", "05" },
            { "T_DRNAME01", "LOBBY" }, { "T_DRNO02", "07" }, { "T_DRNAME02", "STORE" }, { "T_DRNO03", "09" },
            { "T_DRNAME03", "ROOF" }, { "T_DRNO04", "11" }, { "T_DRNAME04", "GATE" } });
    s.putRow(QStringLiteral("Kx7GTSHIFT.DBF"),
        { { "T_NAME", "021" }, { "T_DESC", "Morning Patrol" }, { "T_TSNO", "011" }, { "T_RTNO", "013" } });
    s.putRow(QStringLiteral("Kx7GTSHIFT.DBF"),
        { { "T_NAME", "022" }, { "T_DESC", "Evening Patrol" }, { "T_TSNO", "012" }, { "T_RTNO", "013" } });
    QStringList week;
    // Monday the 19th to Sunday the 25th, so each weekday schedule from 1 (Sunday) to 7 (Saturday)
    // is used once. The day files have no scans; the checkpoints are listed all the same.
    for (int day = 19; day <= 25; ++day) {
        const QString name = QStringLiteral("TR200509%1").arg(day);
        CreateStationTable(TransLogTableDef(name), logData, name, true);
        week << name + QStringLiteral(".DBF");
    }
    for (int schedule = 1; schedule <= 7; ++schedule)
        editRow(QStringLiteral("Kx7GTSCHED.DBF"), QString::number(schedule),
            { { "T_SHIFT01", "021" }, { "T_SHIFT02", "022" } });
    rebuild(week);
    ASSERT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();

    ScriptedReportServices services;
    TR_GTAnaForm form;
    const ReportPages pages = form.report()->prepare();
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("analysis.pdf"));
    ASSERT_TRUE(pages.savePdf(path));
    const QStringList text = pdfPages(path);
    // With a single page there would be no page break to test.
    ASSERT_GT(text.size(), 1);
    // Every page's body ends with a checkpoint; every checkpoint stands under
    // its own shift's line, on its page or, where a shift's checkpoints go on
    // over a page, on the page before.
    int shifts = 0, checkpoints = 0;
    QString shift; // date and shift number of the last shift line
    for (qsizetype p = 0; p < text.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        QString last;
        for (const QString &line : text.at(p).split(u'\n')) {
            const QStringList words = line.simplified().split(u' ');
            // The first word is the date and the third the shift number, in shift lines and
            // checkpoint lines alike. value() gives an empty string for a line with fewer words.
            const QString key = words.value(0) + u' ' + words.value(2);
            if (line.contains(QLatin1String("Patrol"))) {
                last = QStringLiteral("shift");
                shift = key;
                ++shifts;
            } else if (line.contains(QLatin1String("Tag Name"))) {
                last = QStringLiteral("headings");
            } else if (line.contains(QLatin1String("CTRL-B"))) {
                last = QStringLiteral("checkpoint");
                // shift is declared outside the page loop, so a checkpoint carried over to a new
                // page is compared with the shift line of the page before.
                EXPECT_EQ(key, shift) << line.toStdString();
                ++checkpoints;
            }
        }
        if (!last.isEmpty()) // not the legend alone
            EXPECT_EQ(last, QStringLiteral("checkpoint")) << text.at(p).toStdString();
    }
    // Seven days of two shifts make 14 lines, and four checkpoints under each make 56.
    EXPECT_EQ(shifts, 14);
    EXPECT_EQ(checkpoints, 56);

    // Each group heading over its two columns, the row above their headings.
    const QList<PdfWord> words = pdfWords(path);
    const auto headingsOf = [&](const QString &text) {
        QList<PdfWord> found;
        for (const PdfWord &w : words)
            if (w.text == text)
                found << w;
        return found;
    };
    // Time heads a column under Transaction and another under Duress Alarm, in that order, so the
    // last two found belong to the last heading row.
    const QList<PdfWord> times = headingsOf(QStringLiteral("Time"));
    const struct
    {
        const char *group;
        PdfWord left, right;
    } groups[] = {
        { "Schedule", headingsOf(QStringLiteral("Start")).value(0), headingsOf(QStringLiteral("End")).value(0) },
        { "Transaction", times.value(times.size() - 2), headingsOf(QStringLiteral("Status")).value(0) },
        { "Duress", times.value(times.size() - 1), headingsOf(QStringLiteral("Count")).value(0) },
    };
    for (const auto &g : groups) {
        SCOPED_TRACE(g.group);
        // A heading that was not found comes back as an empty word; its position would mean
        // nothing below.
        ASSERT_FALSE(g.left.text.isEmpty());
        bool over = false;
        // One occurrence in the right place is enough. Its centre must lie between the outer edges
        // of the two columns and its bottom at most 8 mm above the left heading's top, with 0.1 mm
        // of overlap allowed: for a top at 100 mm, above 92 and up to 100.1.
        for (const PdfWord &w : headingsOf(QLatin1String(g.group)))
            over = over
                || (w.mm.center().x() > g.left.mm.left() && w.mm.center().x() < g.right.mm.right()
                    && w.mm.bottom() <= g.left.mm.top() + 0.1 && w.mm.bottom() > g.left.mm.top() - 8);
        EXPECT_TRUE(over);
    }
    for (int p = 0; p < pages.count(); ++p)
        EXPECT_EQ(LayoutFaults(pages.page(p), form.report()->printableRect()).join(u'\n').toStdString(), "")
            << "page " << p + 1;
}

// The legend of the count columns stands above the column titles on every
// page of the summary and of the analysis (here 90 shifts of 3 checkpoints,
// many pages of each); the analysis keeps its page breaks.
TEST_F(GTLogFormTest, TheLegendStandsAboveTheColumnTitlesOnEveryPage)
{
    // The rows are written straight into both tables, without a rebuild; the block closes them
    // before the reports read them.
    const QString folder = s.db().SysDataPath();
    {
        DbfTable sum, log;
        sum.open(folder, QStringLiteral("Kx7GTSUM.DBF"), FindTableDef(QStringLiteral("Kx7GTSUM"))->indexes);
        log.open(folder, QStringLiteral("Kx7GTLOG.DBF"), FindTableDef(QStringLiteral("Kx7GTLOG"))->indexes);
        const auto set = [](DbfTable &t, const char *field, const QString &value) {
            t.fieldByName(QLatin1String(field)).setAsString(value);
        };
        for (int row = 0; row < 90; ++row) {
            // Three shifts a day over thirty days: row 0 is shift 021 on the 1st, row 89 is shift
            // 023 on the 30th.
            const QString date = QStringLiteral("2005/09/%1").arg(1 + row / 3, 2, 10, QLatin1Char('0'));
            const QString shift = QStringLiteral("%1").arg(21 + row % 3, 3, 10, QLatin1Char('0'));
            // The summary row and its three log rows carry the same key, which ties the
            // checkpoints to their shift. Row 0 gives 2005/09/011021.
            const QString key = date + u'1' + shift;
            sum.append();
            set(sum, "T_DATE", date);
            set(sum, "T_GTSCNO", QStringLiteral("1"));
            set(sum, "T_GTSHNO", shift);
            set(sum, "T_GTSHDESC", QStringLiteral("Patrol %1").arg(row));
            set(sum, "T_SCCOUNT", QStringLiteral("3"));
            set(sum, "T_FIELD1", key);
            sum.post();
            for (const char *door : { "LOBBY", "STORE", "ROOF" }) {
                log.append();
                set(log, "T_DATE", date);
                set(log, "T_GTSCNO", QStringLiteral("1"));
                set(log, "T_GTSHNO", shift);
                set(log, "T_CTLTAG", QStringLiteral("CTRL-B"));
                set(log, "T_DOORTAG", QLatin1String(door));
                set(log, "T_TIME", QStringLiteral("08:05:00"));
                set(log, "T_STATUS", QStringLiteral("1"));
                set(log, "T_FIELD1", key);
                log.post();
            }
        }
    }
    ScriptedReportServices services;
    QTemporaryDir out;
    DbfTable summary;
    // sumForm is built on this table, so it stays open until the reports are done, whereas anaForm
    // is given none.
    summary.open(
        folder, QStringLiteral("Kx7GTSUM.DBF"), FindTableDef(QStringLiteral("Kx7GTSUM"))->indexes, DbfTable::ReadOnly);
    summary.setIndex(QStringLiteral("I_FIELD1"));
    TR_GTSumForm sumForm(summary);
    TR_GTAnaForm anaForm;
    const QStringList legend = GuardTourLegend();
    for (ListingReport *form : { static_cast<ListingReport *>(&sumForm), static_cast<ListingReport *>(&anaForm) }) {
        SCOPED_TRACE(form->objectName().toStdString());
        const ReportPages pages = form->report()->prepare();
        const QString path = out.filePath(form->objectName() + QStringLiteral(".pdf"));
        ASSERT_TRUE(pages.savePdf(path));
        const QStringList text = pdfPages(path);
        // At least a first, a middle and a last page, so that the check covers more than the
        // report's opening.
        ASSERT_GE(text.size(), 3);
        for (qsizetype p = 0; p < text.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const QString &page = text.at(p);
            // Each search starts where the line before was found, so the legend's lines must also
            // be in their order.
            qsizetype at = 0;
            for (const QString &line : legend) {
                const qsizetype found = page.indexOf(line, at);
                EXPECT_GE(found, 0) << line.toStdString() << "\n" << page.toStdString();
                // A missing line gives -1; max keeps the last good position, so the following
                // lines are still searched from there.
                at = std::max(at, found);
            }
            // Then the titles, then the first row.
            const qsizetype titles = page.indexOf(QStringLiteral("Description"), at);
            EXPECT_GT(titles, at);
            EXPECT_GT(page.indexOf(QStringLiteral("Patrol"), titles), titles);
        }
        EXPECT_EQ(PageBreakFaults(pages).join(u'\n').toStdString(), "");
        for (int p = 0; p < pages.count(); ++p)
            EXPECT_EQ(LayoutFaults(pages.page(p), form->report()->printableRect()).join(u'\n').toStdString(), "")
                << "page " << p + 1;
    }
}

} // namespace
