// The grid of the setup forms and pickers: its columns are widened to what
// they show when it is first filled, and then left as the operator sets them.

#include "DialogTestSupport.h"

#include "dbase/DbfTable.h"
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
