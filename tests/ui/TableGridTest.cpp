// The grid of the setup forms and pickers: its columns are widened to what
// they show when it is first filled, and then left as the operator sets them.

#include "DialogTestSupport.h"

#include "dbase/DbfTable.h"
#include "store/Translate.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QHeaderView>
#include <gtest/gtest.h>

TEST(TableGrid, ColumnsAreWidenedWhenFirstFilledAndThenKeptAsTheOperatorLeftThem)
{
    TagTableFixture fixture { { { "D01", "Sales" } } };
    DbfTable table;
    table.open(fixture.folder(), QLatin1String(TagTableFixture::FileName));
    TableGrid grid;
    grid.gridModel()->setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") } });
    grid.setTable(&table);
    grid.reload();
    QHeaderView *header = grid.horizontalHeader();
    const int shown = header->sectionSize(1);
    EXPECT_GE(shown, static_cast<const QAbstractItemView &>(grid).sizeHintForColumn(1));

    const int narrowed = header->minimumSectionSize() + 2;
    ASSERT_LT(narrowed, shown);
    header->resizeSection(1, narrowed);
    fixture.append(QStringLiteral("D02"), QStringLiteral("A much longer description than before"));
    grid.reload();
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(header->sectionSize(1), narrowed) << "a reload widened the column the operator narrowed";

    // Another table is a new listing, widened again.
    grid.setTable(&table);
    grid.reload();
    EXPECT_GE(header->sectionSize(1), static_cast<const QAbstractItemView &>(grid).sizeHintForColumn(1));
}

// Every column title shows in the station's language, as the grid's columns
// were given (in English), also when they are given again and the grid is
// filled again.
TEST(TableGrid, ColumnTitlesShowTranslatedAlsoWhenGivenAgainAndFilledAgain)
{
    SetTranslator([](const QString &t) { return t == u"Tag Name" ? QStringLiteral("\u6807\u7B7E\u540D\u79F0") : t; });
    TagTableFixture fixture { { { "D01", "Sales" } } };
    DbfTable table;
    table.open(fixture.folder(), QLatin1String(TagTableFixture::FileName));
    TableGrid grid;
    const QList<TableGridModel::Column> columns { { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") } };
    const auto titles = [&grid] {
        QStringList shown;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            shown << grid.model()->headerData(c, Qt::Horizontal).toString();
        return shown;
    };
    const QStringList translated { QStringLiteral("\u6807\u7B7E\u540D\u79F0"), QStringLiteral("Description") };
    for (int round = 0; round < 2; ++round) {
        grid.gridModel()->setColumns(columns);
        grid.setTable(&table);
        grid.reload();
        EXPECT_EQ(titles(), translated);
        grid.reload();
        EXPECT_EQ(titles(), translated);
    }
    // The titles as given stay English for whoever reads the columns.
    EXPECT_EQ(grid.gridModel()->columns().first().title, QStringLiteral("Tag Name"));
    SetTranslator({});
    EXPECT_EQ(titles().first(), QStringLiteral("Tag Name"));
}
