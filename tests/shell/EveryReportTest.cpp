// Every listing report the station prints, each on a few rows whose every
// field holds the longest value it can: each text whole inside its place, at
// one size within its column, none condensed past what a printer's font may
// differ by, none touching its neighbour, and every letter on paper.

#include "LongestRows.h"
#include "ReportTestSupport.h"
#include "WholeStation.h"

#include "app/forms/EveryForm.h"
#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kRows = 3;

// Text fields whose values keep a shape of their own: the times of a shift.
QString shaped(const QString &table, const DbfFieldDef &field, int)
{
    if (table == QLatin1String("Kx7SHIFT") && field.width == 5)
        return QStringLiteral("23:59");
    return {};
}

class EveryReport : public ::testing::Test
{
protected:
    void SetUp() override { RegisterEveryForm(); }

    WholeStation m_whole;
    ScriptedReportServices m_services;
    QTemporaryDir m_out;
};

TEST_F(EveryReport, EveryListingPrintsTheLongestValuesWholeApartFromTheirNeighbours)
{
    const QString sysData = PortalisDB().SysDataPath();
    const QStringList tables = ListingReportTables();
    ASSERT_FALSE(tables.isEmpty());
    // Reports look up rows of other tables: each holds such rows too.
    for (const TableDef &def : SetupTableDefs()) {
        CreateStationTable(def, sysData, def.name, true);
        FillLongestRows(def, sysData, kRows, shaped);
    }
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
            const ReportPages pages = form->report()->prepare();
            ASSERT_FALSE(pages.isEmpty());
            EXPECT_EQ(LayoutFaults(pages.page(0), form->report()->printableRect()).join(u'\n').toStdString(), "");
            EXPECT_EQ(PaperFaults(pages, m_out.filePath(name + QString::number(detail) + QStringLiteral(".pdf")))
                          .join(u'\n')
                          .toStdString(),
                "");
        }
    }
}

} // namespace
