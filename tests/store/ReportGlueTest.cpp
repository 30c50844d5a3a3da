// What the station gives its reports: the report header and tables walked
// as report rows. Its report services are in tests/ui.

#include "dbase/DbfMaintenance.h"
#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"
#include "report/ListingReport.h"
#include "report/Report.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"
#include "report/ReportPages.h"
#include "report/ReportServices.h"
#include "store/Globals.h"
#include "store/ReportHeader.h"
#include "store/TableDataSource.h"
#include "store/Translate.h"

#include "ScriptedMessageService.h"
#include "TempStation.h"

#include <QImage>
#include <gtest/gtest.h>

// Checks what the reports receive from the station: the header items and the rows to print.
// SetReportHeader fills a listing from the globals and the logo file, while TableDataSource
// presents an open table or a query result as rows that a report, or the walk helper, steps
// through. The door table written by the fixture is deliberately out of order and has a deleted
// row, so that file order, index order and skipped rows can be told apart.
void PrintTo(const QString &text, std::ostream *os);

namespace {

class ReportGlueTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The report services and the translator outlive a single test, so both are put back to
        // none here and nothing set by one test reaches the next.
        ReportServices::setCurrent(nullptr);
        SetTranslator({});
    }

    void writeLogo(const QString &name)
    {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // A failed ASSERT returns from this helper only; the calling test would go on without the
        // file.
        ASSERT_TRUE(logo.save(station.folder() + u'/' + name, "BMP"));
    }

    // Doors out of order in the file: B02, A01 (deleted later), C03, A02.
    DbfIndexDefs writeDoors()
    {
        const DbfIndexDefs indexes { { QStringLiteral("I_NAME"), QStringLiteral("T_NAME"), true } };
        DbfMaintenance::createTable(station.path(QStringLiteral("SYSDATA")) + QStringLiteral("/Kx7DOOR.DBF"),
            { DbfFieldDef::text(QStringLiteral("T_NAME"), 12), DbfFieldDef::text(QStringLiteral("T_DESC"), 30) },
            indexes);
        DbfTable doors;
        // The name is spelled in other letter case than the file just created, so opening also has
        // to find it regardless of case.
        doors.open(station.path(QStringLiteral("SYSDATA")), QStringLiteral("kx7door.dbf"), indexes);
        for (const char *name : { "B02", "A01", "C03", "A02" }) {
            doors.append();
            doors.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
            doors.fieldByName(QStringLiteral("T_DESC")).setAsString(QStringLiteral("Door ") + QLatin1String(name));
            doors.post();
        }
        // The index must be chosen before findKey, which looks the key up in it, and remove then
        // deletes the row it landed on.
        doors.setIndex(QStringLiteral("I_NAME"));
        doors.findKey(QStringLiteral("A01"));
        doors.remove();
        return indexes;
    }

    // Runs first, eof and next as a report would, and collects one field, so the result shows both
    // which rows are visible and their order.
    static QStringList walk(ReportDataSource &rows, const QString &field)
    {
        QStringList values;
        for (rows.first(); !rows.eof(); rows.next())
            values << rows.value(field);
        return values;
    }

    TempStation station;
};

TEST_F(ReportGlueTest, HeaderShowsTitleCompanyAndTheLogoWhenChosen)
{
    writeLogo(QStringLiteral("companylogo.bmp")); // copied from Windows in another spelling
    Globals().CompanyName = QStringLiteral("Harbour Works Ltd");

    // Only a capital Y shows the logo; y, N and an empty flag do not. The case without a file must
    // stay last, because it deletes the logo and no later case writes it again.
    const struct
    {
        const char *flag;
        bool logoFile;
        bool logoShown;
    } cases[] = {
        { "Y", true, true }, { "y", true, false }, { "N", true, false }, { "", true, false },
        { "Y", false, false }, // a missing file: no picture, no message
    };
    ScriptedMessageService boxes;
    for (const auto &c : cases) {
        if (!c.logoFile)
            QFile::remove(station.folder() + QStringLiteral("/companylogo.bmp"));
        Globals().CompanyLogoFlag = QLatin1String(c.flag);
        ListingReport listing(QStringLiteral("Door Setting Report"));
        SetReportHeader(listing);
        EXPECT_EQ(listing.ApplTitle()->caption(), QStringLiteral("Portalis Ovren Pro"));
        EXPECT_EQ(listing.CompanyName()->caption(), QStringLiteral("Harbour Works Ltd"));
        EXPECT_EQ(!listing.LogoImage()->picture().isNull(), c.logoShown) << c.flag << c.logoFile;
    }
    EXPECT_TRUE(boxes.boxes().empty());
    // A report without some of the items.
    SetReportHeader(nullptr, nullptr, nullptr);
}

TEST_F(ReportGlueTest, ATableIsWalkedInIndexOrderWithItsCalculatedFields)
{
    const DbfIndexDefs indexes = writeDoors();
    DbfTable doors;
    doors.open(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7DOOR.DBF"), indexes);
    doors.setCalcFields({ QStringLiteral("C_LABEL") }, [](DbfTable &t) {
        t.fieldByName(QStringLiteral("C_LABEL")).setAsString(t.fieldByName(QStringLiteral("T_NAME")).asString() + u'!');
    });

    // No index is chosen yet, so the rows come as they were appended: B02, C03, A02, with the
    // deleted A01 left out. The calculated field is listed after the stored ones.
    TableDataSource fileOrder(doors);
    EXPECT_EQ(fileOrder.fieldNames(),
        (QStringList { QStringLiteral("T_NAME"), QStringLiteral("T_DESC"), QStringLiteral("C_LABEL") }));
    EXPECT_EQ(walk(fileOrder, QStringLiteral("t_name")),
        (QStringList { QStringLiteral("B02"), QStringLiteral("C03"), QStringLiteral("A02") }));

    // The index gives A02, B02, C03 and the filter drops C03. The calculated field then adds its
    // mark, so the walk yields A02! and B02!.
    doors.setIndex(QStringLiteral("I_NAME"));
    doors.setFilter([](DbfTable &t) { return t.fieldByName(QStringLiteral("T_NAME")).asString() != u"C03"; });
    TableDataSource rows(doors);
    EXPECT_EQ(walk(rows, QStringLiteral("C_LABEL")), (QStringList { QStringLiteral("A02!"), QStringLiteral("B02!") }));
    rows.first();
    EXPECT_EQ(rows.value(QStringLiteral("T_DESC")), QStringLiteral("Door A02"));
    EXPECT_EQ(rows.value(QStringLiteral("NO_FIELD")), QString());
    // Takes the values of the current row, A02 after the first() above, and finds them by field
    // name in any letter case.
    const ReportRecord kept(rows);
    EXPECT_EQ(kept.value(QStringLiteral("c_label")), QStringLiteral("A02!"));

    // The filter is changed on the table after the source was made, and the source must follow it:
    // it reads the table itself, not a list of rows taken earlier. With no row left, the walk ends
    // at once.
    doors.setFilter([](DbfTable &) { return false; });
    EXPECT_TRUE(walk(rows, QStringLiteral("T_NAME")).isEmpty());
}

TEST_F(ReportGlueTest, AListingReportPrintsTheRowsOfASelect)
{
    writeDoors();
    DbfQuery query;
    // A02 itself meets the condition, so three doors remain. They must print as A02, B02, C03,
    // although the file holds them as B02, C03, A02.
    query.select(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7DOOR.DBF"),
        DbfCondition::greaterOrEqual(QStringLiteral("T_NAME"), QStringLiteral("A02")), { QStringLiteral("T_DESC") });
    TableDataSource rows(query);

    ListingReport listing(QStringLiteral("Site Listing"));
    listing.addColumn(QStringLiteral("Door"), QStringLiteral("T_NAME"), 30);
    listing.addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    // The report is handed the address of the source, so rows and the query behind it have to live
    // until prepare has run.
    listing.report()->setDataSet(&rows);
    const ReportPages pages = listing.report()->prepare();
    ASSERT_EQ(pages.count(), 1);
    QStringList printed;
    // The blank after Door matters: it picks the description cells, such as Door A02, and passes
    // over the column heading Door and the plain names.
    for (const ReportDrawOp &op : pages.page(0))
        if (op.kind == ReportDrawOp::Text && op.text.startsWith(QLatin1String("Door ")))
            printed << op.text;
    EXPECT_EQ(
        printed, (QStringList { QStringLiteral("Door A02"), QStringLiteral("Door B02"), QStringLiteral("Door C03") }));
}

} // namespace
