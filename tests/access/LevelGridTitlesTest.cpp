// The door grids of the door and floor access level forms and of the door
// access level list, shown offscreen: every column title fits its column in
// the header's font, and no column is narrower than the form was drawn with.

#include "DoorStation.h"
#include "GridTitles.h"

#include "access/TSelectDoorAccessForm.h"
#include "access/TfrmDrAccSet.h"
#include "access/TfrmFlrAccSet.h"

#include <QTableWidget>

#include <functional>
#include <vector>

namespace {

// Makes the form and gives its level grid.
template<class Form>
std::function<std::unique_ptr<QWidget>(QTableWidget *&)> opener(QTableWidget *(Form::*grid)() const)
{
    // The grid pointer is taken while the form still has its own type, because the caller gets it
    // back only as a QWidget. It stays valid after the return: moving the unique_ptr changes the
    // owner, not the form's place on the heap.
    return [grid](QTableWidget *&out) {
        auto form = std::make_unique<Form>();
        out = (form.get()->*grid)();
        return std::unique_ptr<QWidget>(std::move(form));
    };
}

TEST(LevelGridTitles, EveryTitleFitsItsColumnInTheHeadersFont)
{
    DoorStation s;
    TPortalisDB &db = s.db();
    db.CreateFlrZoneTable(db.FlrZoneTable, QStringLiteral("Kx7FZONE"), true);
    db.CreateFlrAccTable(db.FlrAccTable, QStringLiteral("Kx7FACC"), true);
    CurrentUser().item(3, 1) = QString(50, u'F');
    s.addDoor(
        { { "T_NAME", "D-STD" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" }, { "T_DOORNO", "1" } });
    s.db().CloseDoorTable();

    struct Case
    {
        // One form with its expected titles in column order; each number is the smallest width
        // allowed for that column.
        const char *form;
        std::function<std::unique_ptr<QWidget>(QTableWidget *&)> open;
        std::vector<std::pair<const char *, int>> columns;
    };
    const Case cases[] = {
        { "TfrmDrAccSet", opener(&TfrmDrAccSet::stgDrAccSet),
            { { "Item", 28 }, { "Door Name", 128 }, { "Bus No", 44 }, { "Unit No", 45 }, { "Door No", 49 },
                { "Time Zone", 58 } } },
        { "TfrmFlrAccSet", opener(&TfrmFlrAccSet::stgFlrAccSet),
            { { "Item", 30 }, { "Panel Name", 130 }, { "Bus No", 45 }, { "Unit No", 45 }, { "Panel No", 65 },
                { "Floor Zone", 65 } } },
        { "TSelectDoorAccessForm", opener(&TSelectDoorAccessForm::AccessLevelSettingGrid),
            { { "Item No", 50 }, { "Door Name", 170 }, { "Bus No", 67 }, { "Unit No", 63 }, { "Door No", 61 },
                { "Time Zone", 64 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        QTableWidget *grid = nullptr;
        const std::unique_ptr<QWidget> form = c.open(grid);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The header is measured only after the window is exposed and has been painted once, so
        // that the sizes and font are those of a shown form.
        form->grab();
        const QHeaderView *header = grid->horizontalHeader();
        // A wrong column count stops the test here, since the loop uses the section number as an
        // index into the expected columns.
        ASSERT_EQ(header->count(), int(c.columns.size()));
        for (int section = 0; section < header->count(); ++section) {
            const auto &[title, width] = c.columns[size_t(section)];
            SCOPED_TRACE(title);
            EXPECT_EQ(SectionTitle(header, section), QLatin1String(title));
            // Both lower limits must hold. A Bus No column of 44 passes the drawn width in the
            // first form, yet still fails if its title needs more in the header's font.
            EXPECT_GE(header->sectionSize(section), SectionTitleNeed(header, section));
            EXPECT_GE(header->sectionSize(section), width);
        }
    }
}

} // namespace
