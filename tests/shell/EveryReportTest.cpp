// Every listing report the station prints, each on a few rows whose every
// field holds the longest value it can: each text whole inside its place, at
// one size within its column, none condensed past what a printer's font may
// differ by, none touching its neighbour, and every letter on paper.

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
QString shaped(const QString &table, const DbfFieldDef &field)
{
    if (table == QLatin1String("Kx7SHIFT") && field.width == 5)
        return QStringLiteral("23:59");
    return {};
}

// The longest value of a field, told apart by row in its last character so
// that unique keys hold.
void fillLongest(DbfTable &table, const QString &tableName, const DbfFieldDef &field, int index, int row)
{
    auto value = table.fieldByName(field.name);
    switch (field.type) {
    case DbfFieldDef::Character: {
        if (const QString fixed = shaped(tableName, field); !fixed.isEmpty()) {
            value.setAsString(fixed);
            break;
        }
        QString text = FieldFilling(index, field.width);
        if (!text.isEmpty())
            text[text.size() - 1] = QChar(u'0' + row);
        value.setAsString(text);
        break;
    }
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float: {
        const int digits = field.decimals > 0 ? field.width - field.decimals - 1 : field.width;
        value.setAsString(QString(std::max(1, std::min(digits - 1, 9)), u'8') + QChar(u'0' + row));
        break;
    }
    case DbfFieldDef::Date:
        value.setAsDate(QDate(2026, 12, 20 + row));
        break;
    case DbfFieldDef::Logical:
        value.setAsBoolean(true);
        break;
    default:
        break;
    }
}

void fillTable(const TableDef &def, const QString &folder)
{
    DbfTable table;
    table.open(folder, def.name + QStringLiteral(".DBF"), def.indexes);
    for (int row = 1; row <= kRows; ++row) {
        table.append();
        for (qsizetype i = 0; i < def.fields.size(); ++i)
            fillLongest(table, def.name, def.fields.at(i), int(i), row);
        table.post();
    }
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
        fillTable(def, sysData);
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
