// The door access level pickers and reports on a whole temporary station:
// the detail report filtered by its name range with a door line per door
// (from a work table filled for every level before the filter), the summary
// with every level in order, the detail without doors, the picker with the
// doors of the level under the cursor and the level list's Add New.

#include "DoorStation.h"
#include "ReportTestSupport.h"

#include "access/TSelectDoorAccessForm.h"
#include "access/TfrmSltAccData.h"
#include "dbase/DbfCondition.h"
#include "dbase/DbfQuery.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

#include <QTableWidget>
#include <QTemporaryDir>

namespace {

const QString kLevels = QStringLiteral("Kx7DACC.DBF");

// The file gets four levels: the fixed 000 and 001, and 002 and 003 with dates of their own. No
// door is there until a test calls addDoors(), so the reports can also be made without doors.
class AccessLevelListsTest : public ::testing::Test
{
protected:
    AccessLevelListsTest()
    {
        // The fixed rows the table is made with.
        const QString none(96, u'0');
        const QString full = QStringLiteral("001").repeated(32);
        s.putRow(kLevels,
            { { "T_NAME", "000" }, { "T_DESC", "No Access" }, { "T_SDATE", "2003/01/01" }, { "T_EDATE", "2099/12/31" },
                { "C0002", none }, { "C0102", none } });
        s.putRow(kLevels,
            { { "T_NAME", "001" }, { "T_DESC", "Full Access" }, { "T_SDATE", "2003/01/01" },
                { "T_EDATE", "2099/12/31" }, { "C0002", full }, { "C0102", full } });
        QString column(96, u'0');
        // Characters 9 to 11 belong to door 3, so of the doors added later only D-FAR, on bus 1
        // and unit 2, has zone 005 in level 002.
        column.replace(9, 3, QStringLiteral("005"));
        s.putRow(kLevels,
            { { "T_NAME", "002" }, { "T_DESC", "Night" }, { "T_SDATE", "2026/01/02" }, { "T_EDATE", "2027/03/04" },
                { "C0002", none }, { "C0102", column } });
        s.putRow(kLevels,
            { { "T_NAME", "003" }, { "T_DESC", "Guests" }, { "T_SDATE", "2026/05/06" }, { "T_EDATE", "2026/07/08" } });
        s.db().CloseAccessTable();
    }
    void addDoors()
    {
        // D-FAR goes in first although its bus is higher, so a report that lists D-STD first has
        // sorted the doors.
        s.addDoor({ { "T_NAME", "D-FAR" }, { "T_CTRLTAG", "FAR" }, { "T_BUSNO", "1" }, { "T_ADDR", "2" },
            { "T_DOORNO", "3" } });
        s.addDoor({ { "T_NAME", "D-STD" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
            { "T_DOORNO", "1" } });
        s.db().CloseDoorTable();
    }
    // Makes the listing report registered for the level table, saves it as a PDF and gives back
    // its text. Where the maker has a mainTable, the chosen range becomes a filter on the report's
    // own table and the query stays unselected; otherwise the range goes into the query.
    QString print(bool detail, const DbfCondition &where)
    {
        const ListingReportMaker maker = FindListingReport(kLevels, detail);
        EXPECT_TRUE(maker);
        DbfQuery query;
        if (!maker.mainTable)
            query.select(s.db().SysDataPath(), kLevels, where, { QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
        std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
        // The filter comes after make(), so what the report gathers while it is made still covers
        // every level. An unrestricted condition sets no filter.
        if (maker.mainTable && !where.isEvery())
            maker.mainTable(report.get())->setFilter(DbfQuery::filterOf(where));
        const QString pdf = out.filePath(QStringLiteral("levels.pdf"));
        EXPECT_TRUE(report->report()->prepare().savePdf(pdf));
        // simplified() turns page breaks and runs of blanks into single spaces, so a printed line
        // can be searched for as one string across its columns.
        return pdfPages(pdf).join(u'\f').simplified();
    }

    DoorStation s;
    QTemporaryDir out;
};

TEST_F(AccessLevelListsTest, DetailReportPrintsTheChosenLevelsWithTheirDoors)
{
    addDoors();
    const QString text
        = print(true, DbfCondition::between(QStringLiteral("T_NAME"), QStringLiteral("002"), QStringLiteral("002")));
    EXPECT_TRUE(text.contains(QStringLiteral("Door Accessibility Setting Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("Night 02/01/2026 04/03/2027"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Guests")));
    EXPECT_TRUE(text.contains(QStringLiteral("D-STD STD 00 02 01 000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("D-FAR FAR 01 02 03 005"))) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("D-STD")), text.indexOf(QStringLiteral("D-FAR"))) << "bus, unit, door order";

    // The work table holds the doors of every level, the filter notwithstanding.
    DbfTable report;
    report.open(s.db().SysDataPath(), QStringLiteral("Kx7REPORT.DBF"));
    // A key is the level followed by two digits each of bus, unit and door: 002010203 is level
    // 002, bus 01, unit 02, door 03. Four levels with two doors give eight keys.
    QStringList keys;
    for (report.first(); !report.eof(); report.next())
        keys << report.fieldByName(QStringLiteral("T_FIELD")).asString();
    keys.sort();
    EXPECT_EQ(keys,
        QStringList({ "000000201", "000010203", "001000201", "001010203", "002000201", "002010203", "003000201",
            "003010203" }));
}

TEST_F(AccessLevelListsTest, SummaryListsEveryLevelAndDetailWithoutDoorsOnlyLevels)
{
    const QString summary = print(false, DbfCondition());
    EXPECT_TRUE(summary.contains(QStringLiteral("Door Accessibility Summary Report")));
    const qsizetype none = summary.indexOf(QStringLiteral("000 No Access"));
    const qsizetype full = summary.indexOf(QStringLiteral("001 Full Access"));
    const qsizetype staff = summary.indexOf(QStringLiteral("002 Night 02/01/2026 04/03/2027"));
    const qsizetype guests = summary.indexOf(QStringLiteral("003 Guests"));
    // A missing text has index -1, which breaks the rising order, so this also proves that all
    // four levels are there.
    EXPECT_TRUE(none >= 0 && none < full && full < staff && staff < guests) << summary.toStdString();

    const QString detail = print(true, DbfCondition());
    EXPECT_TRUE(detail.contains(QStringLiteral("Guests"))) << detail.toStdString();
    EXPECT_FALSE(detail.contains(QStringLiteral("STD")));
}

TEST_F(AccessLevelListsTest, DoorPickerFollowsTheLevelAndShowsTheDoorsZone)
{
    addDoors();
    ASSERT_TRUE(OpenerRegistered(QStringLiteral("TSelectDoorAccessForm")));
    StationTable &levels = s.db().AccessTable;
    // The picker takes up the level the shared table stands on, so the table is opened, ordered by
    // name and placed before the picker is made.
    s.db().OpenAccessTable();
    levels.setIndex(QStringLiteral("I_NAME"));
    ASSERT_TRUE(levels.findKey(QStringLiteral("002")));
    TSelectDoorAccessForm picker;
    QTableWidget *doors = picker.AccessLevelSettingGrid();
    ASSERT_EQ(doors->rowCount(), 2);
    const auto zones = [&] {
        QStringList out;
        for (int r = 0; r < doors->rowCount(); ++r)
            out << doors->item(r, 1)->text() + u'=' + doors->item(r, 5)->text();
        return out;
    };
    EXPECT_EQ(zones(), QStringList({ "D-FAR=5", "D-STD=0" }));
    ASSERT_TRUE(levels.findKey(QStringLiteral("001")));
    // The signal stands for the operator's move in the list; after it the zones shown are those of
    // 001, which has 001 for every door.
    emit picker.AccessDBGrid()->rowMoved();
    EXPECT_EQ(zones(), QStringList({ "D-FAR=1", "D-STD=1" }));

    ASSERT_TRUE(levels.findKey(QStringLiteral("002")));
    emit picker.AccessDBGrid()->rowMoved();
    doors->setCurrentCell(0, 0);
    picker.bbnTimeZoneClick();
    // Row 0 is D-FAR; its zone, shown as 5, goes to the zone list with three digits.
    EXPECT_EQ(s.zonesOffered, QStringList { "005" });
}

TEST_F(AccessLevelListsTest, DoorPickerOpensThroughTheRegistryOnTheCallersLevel)
{
    addDoors();
    // The result follows how the picker is closed, not whether the level was found: 777 falls back
    // to 000, and accepting that still gives true.
    const struct
    {
        const char *start;
        const char *shown; // the level the list stands on when it shows
        bool ok;
    } cases[] = {
        { "002", "002", true }, { "003", "003", false },
        { "777", "000", true }, // a level no longer there: the first one
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        bool seen = false;
        // Set up before the opening call, which does not return until the picker is closed; seen
        // then proves that the checks inside ran at all.
        auto watch = whenModal<TSelectDoorAccessForm>([&](TSelectDoorAccessForm &picker) {
            seen = true;
            EXPECT_EQ(picker.windowTitle(), "Door Accessibility List");
            EXPECT_EQ(s.db().AccessTable.fieldByName(QStringLiteral("T_NAME")).asString(), QLatin1String(c.shown));
            EXPECT_EQ(picker.AccessLevelSettingGrid()->rowCount(), 2);
            c.ok ? picker.accept() : picker.reject();
        });
        EXPECT_EQ(OpenRegisteredFor(QStringLiteral("TSelectDoorAccessForm"), nullptr, QLatin1String(c.start)), c.ok);
        EXPECT_TRUE(seen);
    }
}

TEST_F(AccessLevelListsTest, LevelListAddNewFollowsItsRight)
{
    for (const QChar right : { u'F', u'0' }) {
        QString rights(50, u'0');
        // Character 2 of this string decides over Add New: F enables the button, 0 does not.
        rights[2] = right;
        const QString kept = CurrentUser().item(1, 3);
        CurrentUser().item(1, 3) = rights;
        TfrmSltAccData picker;
        picker.show();
        EXPECT_EQ(picker.bbnAdd()->isEnabled(), right == u'F');
        EXPECT_EQ(picker.windowTitle(), "Door Accessibility List");
        EXPECT_EQ(picker.fieldValue(QStringLiteral("EndDate")), "31/12/2099") << "the first row, 000";
        // The user's rights are program-wide, so they go back to what they were before the next
        // pass or test.
        CurrentUser().item(1, 3) = kept;
    }
}

} // namespace
