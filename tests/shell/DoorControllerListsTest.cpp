// The door and controller lists on a whole temporary station: the controller
// rows from the communication object's slots, the door list from the door
// table through the door cache, and the colours the rows are drawn in,
// sampled from the rendered grid.

#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "shell/DoorControllerLists.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"

#include <QImage>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Gives a test a station with an open, empty door table. A test writes its input first, doors
// through addDoor or controller slots through EditController, then loads or shapes the list, shows
// it, and reads the grid back as text with row or as colour with drawnText. The grids are filled
// when the Show methods run, so input written later would not appear in them.
class DoorControllerListsTest : public ::testing::Test
{
protected:
    DoorControllerListsTest()
    {
        TPortalisDB &db = whole.station().portalisDB();
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.OpenDoorTable();
        owner.resize(900, 1200);
        lists = new DoorControllerLists(whole.station(), &owner);
    }

    TCommSys &comm() { return whole.station().comm(); }

    // Appends one record: the fields are set as text between append and post. The description is
    // derived from the name, so Door1 gets "Door1 desc", and the numbers are written without
    // padding.
    void addDoor(const QString &name, int bus, int unit, int door)
    {
        StationTable &t = whole.station().portalisDB().DoorTable;
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(name);
        t.fieldByName(QStringLiteral("T_DESC")).setAsString(name + QStringLiteral(" desc"));
        t.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QString::number(bus));
        t.fieldByName(QStringLiteral("T_ADDR")).setAsString(QString::number(unit));
        t.fieldByName(QStringLiteral("T_DOORNO")).setAsString(QString::number(door));
        t.post();
    }

    // A cell without an item becomes an empty string, so the result has one entry per column and
    // can be indexed by column even for a blank row.
    QStringList row(QTableWidget *grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return cells;
    }

    // The text colour of a row as drawn: the first pixel of the cell that is
    // neither the black background nor the teal of the current row.
    QColor drawnText(QTableWidget *grid, int r, int c)
    {
        // The grid is made tall enough for the sampled rows to lie inside the viewport, since
        // visualRect gives viewport coordinates and only that part is grabbed.
        grid->resize(900, 1200);
        // Selection and current cell are dropped so that the row is drawn in its own colours,
        // without a highlight.
        grid->clearSelection();
        grid->setCurrentItem(nullptr);
        const QRect cell = grid->visualRect(grid->model()->index(r, c));
        const QImage image = grid->viewport()->grab(cell).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                // Asking for full red, full green or the exact default colour passes over the
                // blended pixels at the edges of letters. A half-strength lime such as (0, 128, 0)
                // is skipped and the scan goes on to a solid one.
                if (p != DoorListGridDrawCell::Background && p != DoorListGridDrawCell::CurrentRow
                    && (p.red() == 255 || p.green() == 255 || p == DoorListGridDrawCell::DefaultText))
                    return p;
            }
        // An invalid colour means no text was drawn; it equals none of the expected colours, so
        // the comparison fails.
        return {};
    }

    // Declared before owner, so it is destroyed after it: the station still exists while the
    // widgets go away.
    WholeStation whole;
    QWidget owner;
    DoorControllerLists *lists = nullptr;
};

TEST_F(DoorControllerListsTest, ControllerSlotsShowStatusSiteConnectionAndMode)
{
    struct Case
    {
        int bus, unit;
        bool configured;
        int fails;
        QString siteType;
        bool longCards;
        QStringList expected; // columns 1, 2, 5, 6, 8, 9, 10
        QColor colour;
    };
    const QColor up = DoorListGridDrawCell::UpText, down = DoorListGridDrawCell::DownText,
                 olive = DoorListGridDrawCell::DefaultText;
    // The first two cases sit on either side of the limit: 19 failures still read Up, 20 read
    // Down. Site type "X" is unknown and shows "-". The last slot has 25 failures but is not
    // configured, so its status is "-" and its colour the default, not that of a controller that
    // is down.
    const QList<Case> cases {
        { 0, 3, true, 19, "M", false, { "C03", "Yes", "Up", "Modem", "On-Line", "TypeA", "Normal" }, up },
        { 1, 2, true, 20, "L", true, { "C18", "Yes", "Down", "Local", "Off-Line", "TypeA", "Advance" }, down },
        { 0, 5, true, 0, "N", false, { "C05", "Yes", "Up", "Network", "On-Line", "TypeA", "Normal" }, up },
        { 0, 6, true, 0, "X", false, { "C06", "Yes", "Up", "-", "On-Line", "TypeA", "Normal" }, up },
        { 0, 7, false, 25, "M", false, { "-", "No", "-", "Modem", "-", "-", "Normal" }, olive },
    };
    for (const Case &k : cases)
        comm().EditController(k.bus, k.unit, [&](TController &slot) {
            slot.Configured = k.configured;
            // The unconfigured slot keeps a leftover name, which proves that the "-" in the grid
            // comes from the Configured flag and not from an empty name.
            slot.Name = k.expected[0] == u"-" ? QStringLiteral("Gone") : k.expected[0];
            slot.FailCount = k.fails;
            slot.SiteType = k.siteType;
            slot.SiteName = QStringLiteral("S1");
            slot.CType = QStringLiteral("TypeA");
            slot.LongCardNumbers = k.longCards;
        });

    lists->ShapeControllerList();
    lists->ShowControllerList();
    QTableWidget *grid = lists->ControllerListGrid();
    ASSERT_EQ(grid->rowCount(), DoorControllerLists::ControllerRows);
    for (const Case &k : cases) {
        // A bus takes 16 rows, one per unit: bus 1, unit 2 is row 18, and its first column reads
        // 19.
        const int r = k.bus * 16 + k.unit;
        SCOPED_TRACE(r);
        const QStringList cells = row(grid, r);
        EXPECT_EQ(cells[0], QString::number(r + 1));
        EXPECT_EQ(cells[3], QString::number(k.bus));
        EXPECT_EQ(cells[4], QString::number(k.unit));
        EXPECT_EQ(cells[7], QStringLiteral("S1"));
        EXPECT_EQ((QStringList { cells[1], cells[2], cells[5], cells[6], cells[8], cells[9], cells[10] }), k.expected);
        EXPECT_EQ(drawnText(grid, r, 1), k.colour);
    }
}

TEST_F(DoorControllerListsTest, TheSecondBusAddsSixteenEmptyRows)
{
    // Set before ShapeControllerList, which sizes the grid; the number of rows depends on this
    // state.
    whole.station().globals().SecondBusState = 1;
    lists->ShapeControllerList();
    lists->ShowControllerList();
    QTableWidget *grid = lists->ControllerListGrid();
    // With the header row, 49 rows.
    EXPECT_EQ(grid->rowCount(), 48);
    EXPECT_EQ(row(grid, 31)[0], QStringLiteral("32"));
    // Row 32 is the first of the added rows, and even its number column is blank.
    EXPECT_EQ(row(grid, 32).join(QString()), QString());
}

TEST_F(DoorControllerListsTest, AnEmptyDoorTableShowsOneEmptyRow)
{
    lists->LoadDoorCache();
    lists->ShowDoorList();
    QTableWidget *grid = lists->DoorListGrid();
    // An empty table gives one blank row, not a grid without rows; code that reads the current row
    // has to allow for it.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(row(grid, 0).join(QString()), QString());
}

TEST_F(DoorControllerListsTest, ADoorInAlarmReadsYesInRedAndOthersNoInLime)
{
    addDoor(QStringLiteral("Door1"), 0, 1, 0);
    addDoor(QStringLiteral("Door2"), 0, 1, 2);
    addDoor(QStringLiteral("Door3"), 3, 1, 2); // outside the door name table
    comm().LoadDoorNames();
    // The flag is addressed by bus, unit and door number, which here is Door2. Door3 has the same
    // unit and door number on bus 3 and must still read No.
    comm().SetDoorAlarmFlag(0, 1, 2, true);

    lists->LoadDoorCache();
    lists->ShowDoorList();
    QTableWidget *grid = lists->DoorListGrid();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(row(grid, 0), (QStringList { "1", "Door1", "Door1 desc", "0", "1", "0", "No" }));
    EXPECT_EQ(row(grid, 1), (QStringList { "2", "Door2", "Door2 desc", "0", "1", "2", "Yes" }));
    EXPECT_EQ(row(grid, 2)[6], QStringLiteral("No"));
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(drawnText(grid, 0, 1), DoorListGridDrawCell::UpText);
    EXPECT_EQ(drawnText(grid, 1, 1), DoorListGridDrawCell::DownText);
}

TEST_F(DoorControllerListsTest, OnlyTheFirst1024DoorsAreListed)
{
    // Six doors more than the limit. The zero-padded names make alphabetical order equal to the
    // order of adding, so D1025 to D1030 are the ones left out.
    for (int i = 1; i <= 1030; ++i)
        addDoor(QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0')), 0, i % 16, i % 32);
    lists->LoadDoorCache();
    lists->ShowDoorList();
    QTableWidget *grid = lists->DoorListGrid();
    ASSERT_EQ(grid->rowCount(), 1024);
    EXPECT_EQ(row(grid, 1023)[1], QStringLiteral("D1024"));
    // The limit holds in the cache too, not just in the grid filled from it.
    EXPECT_EQ(lists->DoorCache().back().name, QStringLiteral("D1024"));
}

} // namespace
