// Every report the station prints, each on a few rows whose every field holds
// the longest value it can: each text whole inside its place, at one size
// within its column, none condensed past what a printer's font may differ by,
// none touching its neighbour, a value no smaller than its label, and every
// letter on paper. The listings of the report options dialog, then the
// reports their own forms make (guard tour, card, log and settings reports).

#include "LongestRows.h"
#include "ReportTestSupport.h"
#include "WholeStation.h"

#include "access/TR_DoorIndForm.h"
#include "access/TR_GlobalSettingForm.h"
#include "app/forms/EveryForm.h"
#include "cards/TR_CarParkSetForm.h"
#include "cards/TR_CardDetailForm.h"
#include "cards/TR_CardFPSumForm.h"
#include "cards/TR_CardSumForm.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"
#include "guardtour/TR_GTAnaForm.h"
#include "guardtour/TR_GTLogForm.h"
#include "guardtour/TR_GTSumForm.h"
#include "logs/TR_DisForm.h"
#include "logs/TR_logForm.h"
#include "logs/TTrackingReportForm.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "shell/TR_SoftSetForm.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kRows = 3;

// Text fields whose values keep a shape of their own: the times of a shift;
// in the log and work tables, dates and times, and the guard tour's codes
// as those that print the longest texts (Wednesday, Checked) and the key a
// summary row shares with its checkpoints.
QString shaped(const QString &table, const DbfFieldDef &field, int row)
{
    if (table == QLatin1String("Kx7SHIFT") && field.width == 5)
        return QStringLiteral("23:59");
    const bool setup = std::any_of(SetupTableDefs().cbegin(), SetupTableDefs().cend(),
        [&](const TableDef &def) { return def.name.compare(table, Qt::CaseInsensitive) == 0; });
    if (setup)
        return {};
    const QString name = field.name.toUpper();
    if (name.endsWith(u"DATE") && field.width == 10)
        return QStringLiteral("2026/12/2%1").arg(row);
    if (name.endsWith(u"TIME") && field.width == 8)
        return QStringLiteral("22:24:0%1").arg(row);
    if (name.endsWith(u"TIME") && field.width == 5)
        return QStringLiteral("23:59");
    if (!table.startsWith(QLatin1String("Kx7GT"), Qt::CaseInsensitive))
        return {};
    if (name == u"T_GTSCNO")
        return QStringLiteral("4");
    if (name == u"T_STATUS")
        return QStringLiteral("1");
    if (name == u"T_FIELD1")
        return QStringLiteral("20261220%1").arg(row);
    return {};
}

void fillTable(const TableDef &def, const QString &folder, int rows = kRows, const ShapedValue &shape = shaped)
{
    CreateStationTable(def, folder, def.name, true);
    FillLongestRows(def, folder, rows, shape);
}

class EveryReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEveryForm();
        // Reports look up rows of other tables: each holds such rows too.
        for (const TableDef &def : SetupTableDefs())
            fillTable(def, PortalisDB().SysDataPath());
    }

    // What of each page breaks a layout rule or is not whole on paper, and
    // where a page breaks between a heading line and its first line.
    void expectWhole(ReportForm &form, const QString &name)
    {
        const ReportPages pages = form.report()->prepare();
        ASSERT_FALSE(pages.isEmpty());
        for (int page = 0; page < pages.count(); ++page) {
            SCOPED_TRACE(page + 1);
            EXPECT_EQ(LayoutFaults(pages.page(page), form.report()->printableRect()).join(u'\n').toStdString(), "");
        }
        EXPECT_EQ(PaperFaults(pages, m_out.filePath(name + QStringLiteral(".pdf"))).join(u'\n').toStdString(), "");
        EXPECT_EQ(PageBreakFaults(pages).join(u'\n').toStdString(), "");
    }

    WholeStation m_whole;
    ScriptedReportServices m_services;
    QTemporaryDir m_out;
};

TEST_F(EveryReport, EveryListingPrintsTheLongestValuesWholeApartFromTheirNeighbours)
{
    const QString sysData = PortalisDB().SysDataPath();
    const QStringList tables = ListingReportTables();
    ASSERT_FALSE(tables.isEmpty());
    for (const QString &name : tables) {
        const TableDef *def = FindTableDef(name);
        ASSERT_NE(def, nullptr) << name.toStdString();
        for (const bool detail : { false, true }) {
            const ListingReportMaker maker = FindListingReport(name, detail);
            SCOPED_TRACE((name + (detail ? QStringLiteral(" detail") : QStringLiteral(" summary"))).toStdString());
            DbfQuery query;
            query.select(sysData, def->name + QStringLiteral(".DBF"), {}, {});
            std::unique_ptr<ReportForm> form(maker.make(query, nullptr));
            ASSERT_TRUE(form);
            if (maker.mainTable)
                if (DbfTable *table = maker.mainTable(form.get()))
                    table->clearFilter();
            expectWhole(*form, name + QString::number(detail));
        }
    }
}

// The table a report form prints from, made in a folder of its own (the
// work tables of several reports share a name) and filled with the longest
// values of its fields.
class LongestTable
{
public:
    // An empty folder: the table filled already in the station's.
    LongestTable(const TableDef &def, const QString &folder)
    {
        const QString at = folder.isEmpty() ? PortalisDB().SysDataPath() : folder;
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            fillTable(def, folder);
        }
        table.open(at, def.name + QStringLiteral(".DBF"), def.indexes, DbfTable::ReadOnly);
        table.first();
    }
    DbfTable table;
};

// The reports their own forms make, each over the rows its form gives it:
// the guard tour log and summary as the rebuild leaves them, the card users
// and car parks the options dialogs select, the work tables of the
// transaction log and distribution reports, the tracking rows and the one
// settings row.
TEST_F(EveryReport, EveryOtherReportPrintsTheLongestValuesWholeApartFromTheirNeighbours)
{
    const QString sysData = PortalisDB().SysDataPath();
    const auto own = [&](const char *name) { return m_out.filePath(QStringLiteral("tables/") + QLatin1String(name)); };
    LongestTable gtSummary(*FindTableDef(QStringLiteral("Kx7GTSUM")), sysData);
    LongestTable gtLog(*FindTableDef(QStringLiteral("Kx7GTLOG")), sysData);
    LongestTable transLog(TransLogTableDef(QStringLiteral("Kx7REPORT")), own("log"));
    LongestTable distribution(CardDistTableDef(), own("distribution"));
    LongestTable params(*FindTableDef(QStringLiteral("Kx7PARAM")), QString());
    const TUserDefRec userDef { true, true, params.table.fieldByName(QStringLiteral("T_USERDEF1")).asString(),
        params.table.fieldByName(QStringLiteral("T_USERDEF2")).asString() };
    QList<TrackingQuery::Row> tracking;
    const TableDef trackDef = TrackLogTableDef(QStringLiteral("TK20261221"));
    for (int row = 1; row <= kRows; ++row) {
        TrackingQuery::Row r;
        for (qsizetype i = 0; i < trackDef.fields.size(); ++i) {
            const DbfFieldDef &field = trackDef.fields.at(i);
            const QString fixed = shaped(trackDef.name, field, row);
            r.insert(field.name.toUpper(), fixed.isEmpty() ? FieldFilling(int(i), field.width) : fixed);
        }
        tracking << r;
    }
    // A door whose names are of the widest capitals, as a tag that fills its field can be.
    {
        DbfTable doors;
        doors.open(sysData, QStringLiteral("Kx7DOOR.DBF"), FindTableDef(QStringLiteral("Kx7DOOR"))->indexes);
        doors.first();
        doors.edit();
        for (const char *field : { "T_NAME", "T_CTRLTAG" })
            doors.fieldByName(QLatin1String(field)).setAsString(QStringLiteral("WAREHOUSEMGT"));
        doors.post();
    }
    // Fingerprint controllers, whose lines the fingerprint summary prints under every card.
    {
        DbfTable controllers;
        controllers.open(sysData, QStringLiteral("Kx7CTRLER.DBF"), FindTableDef(QStringLiteral("Kx7CTRLER"))->indexes);
        int unit = 13;
        for (controllers.first(); !controllers.eof(); controllers.next()) {
            controllers.edit();
            controllers.fieldByName(QStringLiteral("T_TYPE")).setAsString(QStringLiteral("1"));
            controllers.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QStringLiteral("1"));
            controllers.fieldByName(QStringLiteral("T_ADDR")).setAsString(QString::number(unit++));
            controllers.post();
        }
    }
    m_whole.station().comm().LoadControllers();
    DbfQuery cards, carParks, doors;
    doors.select(sysData, QStringLiteral("Kx7DOOR.DBF"), {}, { QStringLiteral("T_NAME") });
    cards.select(sysData, QStringLiteral("Kx7USER.DBF"), {}, { QStringLiteral("T_CARDNO") });
    carParks.select(sysData, QStringLiteral("Kx7CARPARK.DBF"), {}, {});

    const struct
    {
        const char *name;
        std::function<ReportForm *()> make;
    } reports[] = {
        { "TR_GTSumForm", [&] { return new TR_GTSumForm(gtSummary.table); } },
        { "TR_GTLogForm", [&] { return new TR_GTLogForm(gtLog.table); } },
        { "TR_GTAnaForm", [&] { return new TR_GTAnaForm; } },
        { "TR_DoorIndForm", [&] { return new TR_DoorIndForm(doors); } },
        { "TR_CardSumForm", [&] { return new TR_CardSumForm(cards); } },
        { "TR_CardDetailForm", [&] { return new TR_CardDetailForm(cards, userDef); } },
        { "TR_CardFPSumForm", [&] { return new TR_CardFPSumForm; } },
        { "TR_CarParkSetForm", [&] { return new TR_CarParkSetForm(carParks); } },
        { "TR_logForm", [&] { return new TR_logForm(transLog.table); } },
        { "TR_DisForm", [&] { return new TR_DisForm(distribution.table); } },
        { "TR_TrackingForm",
            [&] {
                return new TR_TrackingForm(
                    QStringLiteral("Tracking Report (21/12/2026)"), tracking, TrackingQuery::AnyTransaction);
            } },
        { "TR_GlobalSettingForm", [&] { return new TR_GlobalSettingForm(params.table); } },
        { "TR_SoftSetForm", [&] { return new TR_SoftSetForm(params.table); } },
    };
    for (const auto &r : reports) {
        SCOPED_TRACE(r.name);
        const std::unique_ptr<ReportForm> form(r.make());
        expectWhole(*form, QLatin1String(r.name));
    }
}

// A report of many groups over several pages: the guard tour analysis of a
// week of two patrols a day, four checkpoints each but the first, of one to
// eight (so that a page's foot meets every part of a patrol), every field
// holding its longest value. No page ends with a shift's line and its
// checkpoint headings without a checkpoint of theirs under them; the week
// of four checkpoints a patrol is whole on paper too.
TEST_F(EveryReport, AReportOfManyGroupsEndsNoPageWithAHeadingLine)
{
    constexpr int kShifts = 14;
    constexpr int kCheckpoints = 4;
    const QString sysData = PortalisDB().SysDataPath();
    for (int first = 1; first <= 8; ++first) {
        SCOPED_TRACE(std::to_string(first) + " checkpoints in the first patrol");
        const auto week = [first](const QString &table, const DbfFieldDef &field, int row) {
            if (field.name.toUpper() == u"T_FIELD1") {
                int shift = row;
                if (table.compare(QLatin1String("Kx7GTLOG"), Qt::CaseInsensitive) == 0)
                    shift = row <= first ? 1 : 2 + (row - first - 1) / kCheckpoints;
                return QStringLiteral("2026122%1").arg(shift, 2, 10, QLatin1Char('0'));
            }
            return shaped(table, field, row);
        };
        fillTable(*FindTableDef(QStringLiteral("Kx7GTSUM")), sysData, kShifts, week);
        fillTable(*FindTableDef(QStringLiteral("Kx7GTLOG")), sysData, first + (kShifts - 1) * kCheckpoints, week);
        TR_GTAnaForm form;
        if (first == kCheckpoints) {
            expectWhole(form, QStringLiteral("TR_GTAnaForm week"));
            continue;
        }
        const ReportPages pages = form.report()->prepare();
        ASSERT_GT(pages.count(), 1);
        EXPECT_EQ(PageBreakFaults(pages).join(u'\n').toStdString(), "");
    }
}

} // namespace
