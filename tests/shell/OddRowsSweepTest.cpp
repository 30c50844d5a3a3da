// Every list, picker and map of a started station fed tables that hold a row
// with a blank key, a key twice and rows out of their order, and maps whose
// pictures are of another size than the one their points were placed on:
// every other row is shown, and works as its list makes it work (its command
// opens it, a picker picks it, a map shows its picture with its points on
// it). A blank row may be shown or passed over; a key held twice is shown at
// least once.

#include "StartupStation.h"

#include "access/TfrmSltDrData.h"
#include "comm/remote/TRemoteModule.h"
#include "setup/TfrmSltCtrData.h"
#include "setup/TfrmSltEvnData.h"
#include "shell/DoorControllerLists.h"
#include "shell/DoorListCommands.h"
#include "shell/FloorPlanView.h"
#include "shell/TConfigureMapForm.h"
#include "store/Globals.h"
#include "ui/OpenerRegistry.h"
#include "ui/TAnimated.h"
#include "ui/TableGrid.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QTableWidget>

#include <functional>

namespace {

// Out of key order, a blank key, and the first key again.
const QStringList kDoors { "D03", "", "D01", "D03", "D02" };
// The rows take their addresses from their position, so the two CTRL-B rows stand at addresses 1
// and 4 and differ in more than their place in the table.
const QStringList kControllers { "CTRL-B", "", "CTRL-A", "CTRL-B", "CTRL-C" };
const QStringList kRelays { "007", "", "003", "007", "005" };
const QStringList kMaps { "M3", "", "M1", "M3", "M2" };

// A map's picture and its points, placed when the map had a picture of another size.
struct MapPicture
{
    QString id;
    QSize size;
    // Positions are pixels of the older picture, so they may lie outside size.
    QList<QPoint> points; // slots 1, 2, ... holding D01, D02, ...
};
// M1 and M2 have their points inside the picture. M3 is 400 by 300, so its slot 1 at x 700 and
// slot 2 at y 900 fall outside it, and slot 3 at 100, 100 falls inside. The blank key has no entry
// here.
const QList<MapPicture> kPictures {
    { "M1", { 1000, 600 }, { { 900, 500 }, { 40, 40 } } },
    { "M2", { 200, 150 }, { { 20, 20 } } },
    { "M3", { 400, 300 }, { { 700, 40 }, { 380, 900 }, { 100, 100 } } },
};

void send(QWidget *w, QEvent::Type type, QPoint at)
{
    // Qt tells the button that caused an event apart from the buttons held after it. A move is
    // caused by no button, and a release leaves none held, so each of the two values has its own
    // exception.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent() delivers at once, so a caller can check the effect on the next line without
    // running the event loop.
    QApplication::sendEvent(w, &e);
}

// The names a list shows, blanks left out, each once, sorted.
QStringList named(QStringList shown)
{
    // Trimming comes first, so that a padded name equals its plain one and a name of spaces counts
    // as blank in the two steps below. kDoors, for example, comes out as D01, D02, D03.
    for (QString &name : shown)
        name = name.trimmed();
    shown.removeAll(QString());
    shown.removeDuplicates();
    shown.sort();
    return shown;
}

// The constructor writes the odd tables and pictures, starts the station on them and replaces the
// two setting forms with openers that note what they were asked to open. The test then only reads
// lists and works them.
class OddRowsSweepTest : public ::testing::Test, protected StartupStation
{
protected:
    OddRowsSweepTest()
        : StartupStation(true)
    {
        // The tables are filled before startUp(), so the lists are built from the odd rows during
        // the start and not by a later refresh.
        db().CreateDoorTable(db().DoorTable, QStringLiteral("Kx7DOOR"), true);
        db().CreateMapTable(db().MapTable, QStringLiteral("Kx7MAP"), true);
        db().CreateControllerTable(db().ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db().CheckEventRelayTable();
        // The door number is the row's index, so the two D03 rows are doors 0 and 3 of the same
        // controller.
        for (int i = 0; i < kDoors.size(); ++i)
            addRow("Kx7DOOR.DBF",
                { { "T_NAME", kDoors[i] }, { "T_CTRLTAG", "CTRL-A" }, { "T_BUSNO", "0" }, { "T_ADDR", "1" },
                    { "T_DOORNO", QString::number(i) } });
        for (int i = 0; i < kControllers.size(); ++i)
            addRow("Kx7CTRLER.DBF",
                { { "T_NAME", kControllers[i] }, { "T_BUSNO", "0" }, { "T_ADDR", QString::number(i + 1) },
                    { "T_TYPE", "0" }, { "T_DMODE", "2" } });
        for (const QString &relay : kRelays)
            addRow("Kx7EVNRELAY.DBF", { { "T_NAME", relay }, { "T_DESC", "Relay " + relay } });
        // A map key held twice gets the same points in both of its rows. The blank key matches no
        // picture, so its row carries a description and no points.
        for (const QString &id : kMaps) {
            Row row { { "MAPID", id }, { "T_DESC", "Map " + id } };
            for (const MapPicture &p : kPictures)
                if (p.id == id)
                    for (int n = 1; n <= p.points.size(); ++n) {
                        // Slot numbers are padded to two digits in the field name and in the door
                        // name alike: slot 1 writes DEV01 with D01, and its place goes to X01 and
                        // Y01.
                        row[QString::asprintf("DEV%02d", n)] = QStringLiteral("D%1").arg(n, 2, 10, QLatin1Char('0'));
                        row[QString::asprintf("X%02d", n)] = QString::number(p.points[n - 1].x());
                        row[QString::asprintf("Y%02d", n)] = QString::number(p.points[n - 1].y());
                        row[QString::asprintf("T%02d", n)] = QStringLiteral("1");
                    }
            addRow("Kx7MAP.DBF", row);
        }
        for (const MapPicture &p : kPictures) {
            QImage image(p.size, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            // The format is named because Qt would otherwise choose it from the file's suffix, and
            // CDM is no suffix it knows.
            EXPECT_TRUE(image.save(whole.path(QStringLiteral("FLOORPLAN/") + p.id + QStringLiteral(".CDM")), "BMP"));
        }
        for (const char *form : { "TfrmQInfoDoor", "TfrmQInfoCtrl" })
            RegisterItemOpener(QLatin1String(form), [this, form](QWidget *, const QString &item) {
                opened << QLatin1String(form) + u':' + item;
                return true;
            });

        scriptOptions({});
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        EXPECT_TRUE(window().MonitorRunning());
        // An F grants a right. The enabled checks on the two setting actions below depend on the
        // rights given here.
        station().rights().item(3, 3) = QStringLiteral("FFFFFF");
        station().rights().item(1, 2) = QStringLiteral("F");
        station().rights().item(2, 3) = QStringLiteral("F");
        // Messages of the start are dropped, so the error check at the end of the test covers the
        // sweep alone.
        whole.messages().clear();
    }
    ~OddRowsSweepTest() override
    {
        // The openers captured this fixture, so empty ones take their place before it goes.
        for (const char *form : { "TfrmQInfoDoor", "TfrmQInfoCtrl" })
            RegisterItemOpener(QLatin1String(form), {});
    }

    // The child is looked up by its object name and dereferenced at once, so the window must
    // already hold it, which means after startUp().
    DoorListCommands &commands() { return *window().findChild<DoorListCommands *>(QStringLiteral("DoorListCommands")); }

    static QStringList column(QAbstractItemModel *model, int c)
    {
        QStringList cells;
        // Cells are read through the model, so one helper serves the table widgets and the table
        // views. A cell without data reads as an empty text.
        for (int r = 0; r < model->rowCount(); ++r)
            cells << model->index(r, c).data().toString();
        return cells;
    }

    // A picker's rows, and each named one picked in turn.
    template<class Picker> QStringList pickEach()
    {
        Picker picker(&window());
        picker.show();
        // The names are read before anything is picked, and each is then picked by its row number.
        // A key held twice is therefore picked in both of its rows.
        const QStringList rows = column(picker.dbgSelData()->model(), 0);
        for (int r = 0; r < rows.size(); ++r) {
            if (rows[r].trimmed().isEmpty())
                continue;
            picker.dbgSelData()->selectRow(r);
            EXPECT_EQ(picker.fieldValue(QStringLiteral("T_NAME")).trimmed(), rows[r].trimmed()) << "row " << r;
        }
        return rows;
    }

    // Entries read form:item, such as TfrmQInfoDoor:D01.
    QStringList opened;
};

// Each case returns the names its list shows and checks on the way that each named row works. The
// loop at the end compares the names, so a row that is lost and a row that does not work fail
// separately.
TEST_F(OddRowsSweepTest, EveryListPickerAndMapShowsEveryOtherRowAndWorks)
{
    struct Case
    {
        const char *what;
        QStringList expected;
        // The rows shown, each worked as its list makes it work.
        std::function<QStringList()> showAndWork;
    };
    const QList<Case> cases {
        { "the live door list", named(kDoors),
            [this] {
                QTableWidget *grid = window().doorLists().DoorListGrid();
                const QStringList rows = column(grid->model(), 1);
                for (int r = 0; r < rows.size(); ++r) {
                    if (rows[r].trimmed().isEmpty())
                        continue;
                    // Cleared for each row, so the comparison below also fails when the command
                    // opens twice or opens the row before.
                    opened.clear();
                    grid->selectRow(r);
                    // The popup handler runs after the row is selected, because the action's state
                    // is read for that row.
                    commands().ppmDoorPopup();
                    QAction *setting = commands().action(QStringLiteral("DoorSetting1"));
                    EXPECT_TRUE(setting->isEnabled()) << rows[r].toStdString();
                    setting->trigger();
                    EXPECT_EQ(opened, QStringList { "TfrmQInfoDoor:" + rows[r] });
                }
                return rows;
            } },
        { "the remote terminals' door list", named(kDoors),
            [this] {
                TRemoteModule *remote = station().remoteModule();
                QStringList rows;
                // Without a remote module the empty list fails the comparison with the expected
                // names, and nothing is dereferenced.
                if (!remote)
                    return rows;
                // The last four characters of row 1 are read as a count, and the loop stops one
                // short of it: 0006 reads rows 1 to 5. The name is the 12 characters from position
                // 2, with its padding left for named() to trim.
                const int count = remote->DoorListRow(1).right(4).toInt();
                for (int n = 1; n < count; ++n)
                    rows << remote->DoorListRow(n).mid(2, 12);
                return rows;
            } },
        { "the controller list", named(kControllers),
            [this] {
                QTableWidget *grid = window().doorLists().ControllerListGrid();
                QStringList rows = column(grid->model(), 1);
                // Rows that show a dash name no controller, so they are taken out of the names
                // returned.
                rows.removeAll(QStringLiteral("-"));
                // This loop goes over the grid and not over rows, whose positions have shifted
                // wherever a dash was removed.
                for (int r = 0; r < grid->rowCount(); ++r) {
                    const QString name = grid->item(r, 1) ? grid->item(r, 1)->text() : QString();
                    if (name.trimmed().isEmpty() || name == u"-")
                        continue;
                    opened.clear();
                    grid->selectRow(r);
                    commands().ppmControllerPopup();
                    QAction *setting = commands().action(QStringLiteral("ControllerSetting1"));
                    EXPECT_TRUE(setting->isEnabled()) << name.toStdString();
                    setting->trigger();
                    EXPECT_EQ(opened, QStringList { "TfrmQInfoCtrl:" + name });
                }
                return rows;
            } },
        { "the door picker", named(kDoors), [this] { return pickEach<TfrmSltDrData>(); } },
        { "the controller picker", named(kControllers), [this] { return pickEach<TfrmSltCtrData>(); } },
        { "the event relay picker", named(kRelays + QStringList { "000" }),
            [this] { return pickEach<TfrmSltEvnData>(); } },
        { "the monitor's floor plan", named(kMaps),
            [this] {
                FloorPlanView &plan = window().floorPlan();
                QStringList rows;
                for (int i = 0; i < plan.MapID()->count(); ++i)
                    rows << plan.MapID()->itemText(i);
                for (const MapPicture &p : kPictures) {
                    SCOPED_TRACE(p.id.toStdString());
                    plan.MapID()->setCurrentText(p.id);
                    // The handler is called directly after the choice, so the picture and icons
                    // below are those of this map.
                    plan.MapIDChange();
                    EXPECT_FALSE(plan.MapImage()->isHidden());
                    // The label must hold the picture at its own size, since a scaled one would
                    // put the points in other places.
                    EXPECT_EQ(plan.MapImage()->pixmap().size(), p.size);
                    // The points the picture holds are drawn where they were placed.
                    for (int n = 1; n <= p.points.size(); ++n) {
                        // Only a point whose 16 by 16 square fits on the picture is compared. M1's
                        // point at 900, 500 reaches 915, 515 and is checked, while M3 has just
                        // slot 3 checked.
                        if (QRect(QPoint(), p.size).contains(QRect(p.points[n - 1], QSize(16, 16))))
                            EXPECT_EQ(plan.DoorIcon(n)->pos(), p.points[n - 1]) << n;
                    }
                }
                return rows;
            } },
        { "the floor-plan setting", named(kMaps),
            [this] {
                TConfigureMapForm form(station(), &window());
                form.show();
                const QStringList rows = column(form.dbgMap()->model(), 0);
                for (int r = 0; r < rows.size(); ++r) {
                    const QString id = rows[r].trimmed();
                    if (id.isEmpty())
                        continue;
                    SCOPED_TRACE(id.toStdString());
                    form.dbgMap()->selectRow(r);
                    EXPECT_EQ(form.CurrentRecord().id, id);
                    for (const MapPicture &p : kPictures) {
                        if (p.id != id)
                            continue;
                        EXPECT_EQ(form.picture().size(), p.size);
                        const QRect picture(QPoint(), p.size);
                        // Every point on the picture, where it is seen, selected and dragged.
                        for (int n = 1; n <= p.points.size(); ++n) {
                            QLabel *point = form.PointImage(n);
                            EXPECT_FALSE(point->isHidden()) << n;
                            // Both corners of a 24 by 24 square must be on the picture. Unlike the
                            // floor plan case this takes in each point, so M3's slots 1 and 2,
                            // stored outside the picture, must be shown inside it.
                            EXPECT_TRUE(picture.contains(point->geometry().topLeft() + QPoint(23, 23))
                                && picture.contains(point->geometry().topLeft()))
                                << n << " at " << point->x() << "," << point->y();
                            // The press alone must select the point. The release after the check
                            // ends it, so the next point does not start in the middle of a drag.
                            send(point, QEvent::MouseButtonPress, { 1, 1 });
                            EXPECT_EQ(form.SelectedPoint(), n);
                            send(point, QEvent::MouseButtonRelease, { 1, 1 });
                        }
                    }
                }
                return rows;
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // named() drops blanks and repeats from what was shown, which is what lets a list show or
        // pass over the blank row and show a repeated key once or twice.
        EXPECT_EQ(named(c.showAndWork()), c.expected);
    }
    EXPECT_EQ(whole.messages().errors(), QStringList());
}

} // namespace
