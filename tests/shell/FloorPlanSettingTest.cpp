// The floor-plan setting form driven through its controls on a temporary
// station: maps added, described and deleted (with their pictures), a
// picture cut out of a bitmap in the area chooser, doors inserted from a
// stand-in door picker, points dragged and removed, the rights, Find and the
// report read back from its PDF. Then, on a started main window, the monitor
// after the form has closed.

#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "ShellTestSupport.h"
#include "StartupStation.h"
#include "TempStation.h"

#include "shell/FloorPlanSettingForms.h"
#include "shell/FloorPlanView.h"
#include "shell/MainMenu.h"
#include "shell/MapRecord.h"
#include "shell/ShellForms.h"
#include "shell/TConfigureMapForm.h"
#include "shell/TGetFloorPlanForm.h"
#include "shell/TGetTagTextForm.h"
#include "shell/TSaveMapDataForm.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/OpenerRegistry.h"
#include "ui/ReportPreview.h"
#include "ui/TAnimated.h"
#include "ui/TableGrid.h"
#include "ui/TfrmFindRec.h"
#include "ui/TfrmSelRepOpt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <array>
#include <memory>

namespace {

using Fields = QMap<QString, QString>;

// A bitmap whose every pixel tells where it lies, so that a cut-out area can
// be compared pixel by pixel.
QImage pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // Red and green carry x and y modulo 256 and blue adds 50 for each 256 columns and 100 for
    // each 256 rows: pixel (300, 270) becomes red 44, green 14, blue 50 + 100 = 150. A cut that is
    // off by a single pixel therefore fails the comparison.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 50 + (y / 256) * 100));
    return image;
}

// Presses, moves and releases the left button as the operator drags, in the
// widget's own coordinates at each step (the widget moves under the mouse).
void press(QWidget *w, QPoint at)
{
    // Qt takes first the button that caused the event, then the buttons held after it: left and
    // left for a press. sendEvent runs the handler before it returns, so a test may check the
    // widget on the next line.
    QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void moveTo(QWidget *w, QPoint at)
{
    // No button causes a move, but the left one is given as held, which is what makes the move a
    // drag.
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void release(QWidget *w, QPoint at)
{
    // The left button causes the release and is no longer among those held.
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// "Browse .." in the area chooser, the open dialog answered with file.
void browse(TGetFloorPlanForm &chooser, const QString &file)
{
    // The answer is set up before the click, because the click runs the open dialog and comes back
    // only when it has closed.
    onNextModal<QFileDialog>([file](QFileDialog &dialog) {
        dialog.selectFile(file);
        // QFileDialog's own accept is protected, so it is invoked by name through the meta object,
        // where QDialog declares it as a slot.
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    chooser.bbnGetFile()->click();
}

// Makes a handler that fills in both fields of the tag dialog and closes it with OK, or with
// Cancel when ok is false. It can be queued in a ModalScript, given to onNextModal, or called at
// once on a dialog that a test has already inspected.
std::function<void(TGetTagTextForm &)> typeTag(const QString &id, const QString &description, bool ok = true)
{
    // Captured by value, since the handler runs later, when the caller's temporary strings are
    // gone.
    return [=](TGetTagTextForm &dialog) {
        dialog.TagName()->setText(id);
        dialog.Description()->setText(description);
        dialog.findChild<QPushButton *>(ok ? "bbnOK" : "bbnCancel")->click();
    };
}

// A temporary station with fresh map and door tables, every floor plan right and a scripted door
// picker. The form is made by open() and not by the constructor, so that a test can first put in
// place the rows, pictures and rights that the form is to open on.
class FloorPlanSettingTest : public ::testing::Test
{
protected:
    FloorPlanSettingTest()
    {
        RegisterFloorPlanSettingForms();
        db().CreateMapTable(db().MapTable, QStringLiteral("Kx7MAP"), true);
        db().CreateDoorTable(db().DoorTable, QStringLiteral("Kx7DOOR"), true);
        db().OpenMapTable();
        db().OpenDoorTable();
        // The first character of this item is a hexadecimal digit of rights: 1 add, 2 modify, 4
        // delete, 8 report. F is 1 + 2 + 4 + 8, all four; the rights test writes other digits here
        // before it opens the form.
        CurrentUser().item(2, 3) = QStringLiteral("F");
        // The door picker leaves the door table on the door named in pick.
        RegisterOpener(QStringLiteral("TfrmSltDrData"), [this](QWidget *) {
            // Counted whatever the answer is, so that a test can tell a refusal made before the
            // picker from one made after it.
            ++pickerShown;
            StationTable &doors = db().DoorTable;
            // findKey searches by the current index, so the name index has to be chosen first.
            doors.setIndex(QStringLiteral("I_NAME"));
            // True leaves the door table on the picked row, where the form takes the door from. An
            // empty pick plays the operator's Cancel and returns false.
            return !pick.isEmpty() && doors.findKey(pick);
        });
    }
    ~FloorPlanSettingTest() override
    {
        // The form goes first, while the picker, the message service and the station it works with
        // are all still there.
        form.reset();
        // The opener captures this fixture but is kept outside it; left registered, it could be
        // called after the fixture is destroyed.
        UnregisterOpener(QStringLiteral("TfrmSltDrData"));
    }

    TPortalisDB &db() { return station.station().portalisDB(); }
    QString path(const QString &relative) const { return station.path(relative); }

    void addDoors(const QStringList &names)
    {
        StationTable &t = db().DoorTable;
        for (const QString &name : names) {
            t.append();
            t.fieldByName(QStringLiteral("T_NAME")).setAsString(name);
            t.post();
        }
    }

    // Writes a row straight into the table, past the form's checks, so a test can store what the
    // form itself would not, such as the coordinate "x". The extra fields are set last and use the
    // table's own names: DEV01, X01, Y01, T01, U01 and P01 for slot 1.
    void addMap(const QString &id, const QString &description, const Fields &fields = {})
    {
        StationTable &t = db().MapTable;
        t.append();
        t.fieldByName(QStringLiteral("MAPID")).setAsString(id);
        t.fieldByName(QStringLiteral("T_DESC")).setAsString(description);
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    // Every field of a map's row as stored.
    Fields mapRow(const QString &id)
    {
        // This is the station's own map table and not a copy, so the lookup changes its current
        // index and its current row. An ID that is not found gives an empty map, which the tests
        // use to show that no such row exists.
        StationTable &t = db().MapTable;
        t.setIndex(QStringLiteral("I_MAPID"));
        if (!t.findKey(id))
            return {};
        Fields row;
        // Takes the stored text of each field, not the values the form reads from it, so that two
        // snapshots can be compared for any change in the row.
        for (int i = 0; i < t.fieldCount(); ++i)
            row[t.fieldDef(i).name] = t.field(i).asString();
        return row;
    }

    // Puts a map's picture where the form looks for it: in FLOORPLAN, named by the map ID. Call it
    // before the form loads that map, or the map shows no picture and no points.
    void picture(const QString &mapId, const QImage &image)
    {
        // The format is named because Qt cannot tell it from the suffix CDM. A failed ASSERT
        // leaves this helper only, not the test that called it.
        ASSERT_TRUE(image.save(path(QStringLiteral("FLOORPLAN/") + mapId + QStringLiteral(".CDM")), "BMP"));
    }

    TConfigureMapForm &open()
    {
        // The new form is built before the assignment destroys the old one, so for a moment both
        // exist. A test that wants the old one gone first calls form.reset(). Either way,
        // references from an earlier open() are dead afterwards.
        form = std::make_unique<TConfigureMapForm>(station.station());
        form->show();
        // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. The
        // wait matters to the drag test that sends its mouse events to the native window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return *form;
    }

    // Moves the form to a map through its navigator.
    void goTo(const QString &id)
    {
        // Starts at the first row and steps forward until the wanted ID is shown, so it works from
        // whatever row the form stands on. The limit of 100 steps ends the loop when the ID is not
        // there, and the last check then fails.
        auto *first = form->dbnMap()->findChild<QToolButton *>(QStringLiteral("nbFirst"));
        auto *next = form->dbnMap()->findChild<QToolButton *>(QStringLiteral("nbNext"));
        first->click();
        for (int i = 0; i < 100 && form->CurrentRecord().id != id; ++i)
            next->click();
        ASSERT_EQ(form->CurrentRecord().id, id);
    }

    // The texts of the question boxes alone, in the order they were asked since the last
    // boxes.clear(); error boxes are compared separately through boxes.errors().
    QStringList questions() const
    {
        QStringList asked;
        for (const auto &box : boxes.boxes())
            if (box.question)
                asked << box.text();
        return asked;
    }

    // Members are destroyed in the reverse of this order, so the station, declared first, outlives
    // the message service, the safety net and the form.
    TempStation station;
    ScriptedMessageService boxes;
    ModalSafetyNet net;
    std::unique_ptr<TConfigureMapForm> form;
    // The door the scripted picker answers with; empty means Cancel. It keeps its value between
    // clicks, so set it before each insert that needs another door.
    QString pick;
    int pickerShown = 0;
};

TEST_F(FloorPlanSettingTest, AddModifyAndDeleteKeepMapsAndTheirPicturesInsideTheFloorPlanFolder)
{
    TConfigureMapForm &f = open();
    EXPECT_EQ(f.windowTitle(), "Floor Plan Setting");

    {
        ModalScript script;
        // The dialog is inspected first and then filled in by calling the handler that typeTag
        // returns.
        script.on<TGetTagTextForm>([](TGetTagTextForm &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Floor Plan Setting - Add");
            EXPECT_EQ(dialog.TagName()->maxLength(), 12);
            EXPECT_EQ(dialog.Description()->maxLength(), 40);
            typeTag(QStringLiteral("LOBBY"), QStringLiteral("Main lobby"))(dialog);
        });
        f.bbnAdd()->click();
        EXPECT_TRUE(script.done());
    }
    {
        // Refused IDs bring the dialog back until Cancel.
        ModalScript script;
        // A single click on Add runs all five dialogs: three spaces, a path, an inner blank and an
        // ID already in the table are each refused, and ZONE-2 is accepted. done() is true only if
        // each queued handler was used, so a refusal that closed the dialog for good would show
        // up.
        script.on<TGetTagTextForm>(typeTag(QStringLiteral("   "), QStringLiteral("blank")))
            .on<TGetTagTextForm>(typeTag(QStringLiteral("../x"), QStringLiteral("outside")))
            .on<TGetTagTextForm>(typeTag(QStringLiteral("A B"), QStringLiteral("blank inside")))
            .on<TGetTagTextForm>(typeTag(QStringLiteral("LOBBY"), QStringLiteral("again")))
            .on<TGetTagTextForm>(typeTag(QStringLiteral("ZONE-2"), QStringLiteral("Second zone")));
        f.bbnAdd()->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(boxes.errors(),
        QStringList({ "Invalid blank data entry!", "Invalid data entry!", "Invalid data entry!",
            "Record already existed! (LOBBY)" }));
    // LOBBY and ZONE-2; the four refused entries left no row behind.
    EXPECT_EQ(db().MapTable.recordCount(), 2);
    EXPECT_EQ(mapRow(QStringLiteral("ZONE-2")).value(QStringLiteral("T_DESC")), "Second zone");
    // Taken as part of a path, FLOORPLAN/../x.CDM would lie in the station folder itself, so that
    // is where to look for a stray file.
    EXPECT_FALSE(QFileInfo::exists(station.folder() + QStringLiteral("/x.CDM")));
    EXPECT_TRUE(QDir(path(QStringLiteral("FLOORPLAN"))).entryList(QDir::Files).isEmpty());

    // Modify: the ID stays, the description changes.
    boxes.clear();
    goTo(QStringLiteral("LOBBY"));
    {
        ModalScript script;
        script.on<TGetTagTextForm>([](TGetTagTextForm &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Floor Plan Setting - Modify");
            EXPECT_FALSE(dialog.TagName()->isEnabled());
            EXPECT_EQ(dialog.TagName()->text(), "LOBBY");
            EXPECT_EQ(dialog.Description()->text(), "Main lobby");
            // setText writes into a disabled field too, so OTHER does reach the dialog's ID field.
            // The check below that no row OTHER exists shows that Modify keeps the row's own ID
            // and does not merely lock the field.
            typeTag(QStringLiteral("OTHER"), QStringLiteral("Ground floor lobby"))(dialog);
        });
        f.bbnMod()->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(mapRow(QStringLiteral("LOBBY")).value(QStringLiteral("T_DESC")), "Ground floor lobby");
    EXPECT_TRUE(mapRow(QStringLiteral("OTHER")).isEmpty());

    // Delete: the row (packed) and its picture go; the other map's picture stays.
    picture(QStringLiteral("LOBBY"), pattern({ 40, 30 }));
    picture(QStringLiteral("ZONE-2"), pattern({ 40, 30 }));
    goTo(QStringLiteral("LOBBY"));
    // An answer has to be queued before the click that asks the question. After No both rows are
    // still counted; the second click asks again and is answered Yes.
    boxes.answer(mrNo);
    f.bbnDel()->click();
    EXPECT_EQ(db().MapTable.recordCount(), 2);
    boxes.answer(mrYes);
    f.bbnDel()->click();
    // The same text twice, as both clicks concern LOBBY and the boxes have not been cleared in
    // between.
    EXPECT_EQ(questions(),
        QStringList(
            { "Confirm to delete this record?\nRecord :(LOBBY)", "Confirm to delete this record?\nRecord :(LOBBY)" }));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("FLOORPLAN/LOBBY.CDM"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("FLOORPLAN/ZONE-2.CDM"))));
    EXPECT_EQ(f.CurrentRecord().id, "ZONE-2");

    // The file is read by another DBF library, straight from disk, so the check does not lean on
    // the station's own table code. It needs python3 with dbfread installed. The deleted list
    // holds rows that are only marked as deleted; a count of 0 shows that the table was packed.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, dbfread\n"
                           "t = dbfread.DBF(sys.argv[1])\n"
                           "print(len(list(t.deleted)), ','.join(r['MAPID'] for r in t))\n"),
            path(QStringLiteral("SYSDATA/Kx7MAP.DBF")) });
    // The result is also false when the program could not be started, so this covers a missing
    // interpreter as well as one that hangs for a minute.
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLatin1(python.readAllStandardOutput()).trimmed(), "0 ZONE-2");
}

// A description the table cannot hold is refused naming the field; the map
// keeps the one it had, and an add writes no row.
TEST_F(FloorPlanSettingTest, ADescriptionOutsideTheCodePageIsRefusedAndTheOldOneKept)
{
    addMap(QStringLiteral("LOBBY"), QStringLiteral("Lobby"));
    TConfigureMapForm &f = open();
    {
        ModalScript script;
        script.on<TGetTagTextForm>(typeTag(QStringLiteral("HALL"), QStringLiteral("Зал")));
        f.bbnAdd()->click();
        EXPECT_TRUE(script.done());
    }
    goTo(QStringLiteral("LOBBY"));
    {
        ModalScript script;
        script.on<TGetTagTextForm>(typeTag(QStringLiteral("LOBBY"), QStringLiteral("Вестибюль")));
        f.bbnMod()->click();
        EXPECT_TRUE(script.done());
    }
    // ASSERT on the count first: with an empty list the loop below would check nothing and still
    // pass.
    ASSERT_EQ(boxes.errors().size(), 2);
    for (const QString &error : boxes.errors())
        EXPECT_TRUE(error.contains(QStringLiteral("T_DESC"))) << error.toStdString();
    // The count would be 2 if the refused add of HALL had left a row with its ID and no
    // description.
    EXPECT_EQ(db().MapTable.recordCount(), 1);
    EXPECT_EQ(mapRow(QStringLiteral("LOBBY")).value(QStringLiteral("T_DESC")), "Lobby");
}

TEST_F(FloorPlanSettingTest, LoadFloorPlanKeepsTheFramedAreaOfALargeBitmapAndASmallOneWhole)
{
    addMap(QStringLiteral("LOBBY"), QStringLiteral("Lobby"));
    QTemporaryDir source;
    // Larger than the 782 x 424 frame both ways, leaving it 1000 - 782 = 218 pixels to move across
    // and 600 - 424 = 176 down. The small picture is narrower and lower than the frame.
    const QImage large = pattern({ 1000, 600 });
    const QImage small = pattern({ 400, 300 });
    ASSERT_TRUE(large.save(source.filePath(QStringLiteral("large.bmp")), "BMP"));
    ASSERT_TRUE(small.save(source.filePath(QStringLiteral("SMALL.BMP")), "BMP"));
    const QString saved = path(QStringLiteral("FLOORPLAN/LOBBY.CDM"));

    TConfigureMapForm &f = open();

    // 1000 x 600 with the frame moved to (100, 50).
    onNextModal<TGetFloorPlanForm>([&](TGetFloorPlanForm &chooser) {
        EXPECT_EQ(chooser.windowTitle(), "Floor Plan Setting - Load Floor Plan");
        EXPECT_TRUE(chooser.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(chooser.SizePanel()->text(), "W[000]:H[000]");
        browse(chooser, source.filePath(QStringLiteral("large.bmp")));
        EXPECT_EQ(chooser.SizePanel()->text(), "W[1000]:H[600]");
        QWidget *frame = chooser.MapBorder();
        EXPECT_EQ(frame->geometry(), QRect(0, 0, 782, 424));
        // Taken at (10, 10) and moved to (110, 60), the frame travels (100, 50). It has then moved
        // along under the mouse, so the same mouse position is again (10, 10) in the frame's own
        // coordinates, and the release there adds no further movement.
        press(frame, { 10, 10 });
        moveTo(frame, { 110, 60 });
        release(frame, { 10, 10 });
        QRect area;
        EXPECT_TRUE(chooser.GetSelectedArea(area));
        EXPECT_EQ(area, QRect(100, 50, 782, 424));
        chooser.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    boxes.answer(mrYes);
    f.GetMapButton()->click();
    // One question only: the map had no plan yet, so there was nothing to clear. The later load
    // over an existing plan asks about that first.
    EXPECT_EQ(questions(), QStringList({ "Confirm to save this record?\nRecord :(LOBBY)" }));
    QImage stored(saved, "BMP");
    ASSERT_EQ(stored.size(), QSize(782, 424));
    // QImage compares formats as well as pixels, and the format of a bitmap read back is up to the
    // reader, so it is converted to that of pattern() before comparing.
    EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), large.copy(100, 50, 782, 424));
    EXPECT_EQ(f.picture().size(), QSize(782, 424));
    EXPECT_EQ(f.MapPanel()->size(), QSize(782, 424));

    // A frame dragged past the picture's edges stops at them.
    boxes.clear();
    onNextModal<TGetFloorPlanForm>([&](TGetFloorPlanForm &chooser) {
        // The map's picture comes along to be reframed.
        EXPECT_EQ(chooser.SizePanel()->text(), "W[782]:H[424]");
        browse(chooser, source.filePath(QStringLiteral("large.bmp")));
        QWidget *frame = chooser.MapBorder();
        press(frame, { 10, 10 });
        // A move of (890, 490), far more than the room there is: the frame stops at 218 and 176,
        // where its right and bottom edges meet the picture's.
        moveTo(frame, { 900, 500 });
        EXPECT_EQ(frame->pos(), QPoint(218, 176));
        moveTo(frame, { -400, -300 });
        EXPECT_EQ(frame->pos(), QPoint(0, 0));
        release(frame, { 0, 0 });
        chooser.findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click();
    });
    f.GetMapButton()->click();
    EXPECT_TRUE(boxes.boxes().empty()) << "Cancel asks nothing";
    EXPECT_EQ(QImage(saved, "BMP").convertToFormat(QImage::Format_RGB32), large.copy(100, 50, 782, 424));

    // 400 x 300 stays whole, once the current plan may be cleared, also
    // browsed after the frame was moved far on a larger bitmap: the frame is
    // brought onto it, never left framing the black beyond it.
    boxes.answers({ mrYes, mrYes });
    // Two answers, used in the order of the questions: first clearing the current plan, then
    // saving the new one.
    onNextModal<TGetFloorPlanForm>([&](TGetFloorPlanForm &chooser) {
        browse(chooser, source.filePath(QStringLiteral("large.bmp")));
        QWidget *frame = chooser.MapBorder();
        press(frame, { 10, 10 });
        moveTo(frame, { 900, 500 });
        release(frame, { 10, 10 });
        EXPECT_EQ(frame->pos(), QPoint(218, 176));
        browse(chooser, source.filePath(QStringLiteral("SMALL.BMP")));
        // The 400 x 300 picture leaves the frame no room to move, so the place (218, 176) kept
        // from the large bitmap is given up.
        EXPECT_EQ(frame->pos(), QPoint(0, 0));
        QRect area;
        EXPECT_TRUE(chooser.GetSelectedArea(area));
        // The area is the part of the frame that lies on the picture, so it is 400 x 300 and not
        // 782 x 424.
        EXPECT_EQ(area, QRect(0, 0, 400, 300));
        chooser.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    f.GetMapButton()->click();
    EXPECT_EQ(questions(),
        QStringList({ "Confirm to clear current floor plan?", "Confirm to save this record?\nRecord :(LOBBY)" }));
    EXPECT_EQ(QImage(saved, "BMP").convertToFormat(QImage::Format_RGB32), small);

    // No to clearing keeps the plan as it was.
    boxes.clear();
    boxes.answer(mrNo);
    onNextModal<TGetFloorPlanForm>([&](TGetFloorPlanForm &chooser) {
        browse(chooser, source.filePath(QStringLiteral("large.bmp")));
        chooser.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    f.GetMapButton()->click();
    EXPECT_EQ(questions(), QStringList({ "Confirm to clear current floor plan?" }));
    // False after the refused load, although the map's file still holds the small bitmap, as the
    // next check shows.
    EXPECT_FALSE(f.PictureLoaded());
    EXPECT_EQ(QImage(saved, "BMP").convertToFormat(QImage::Format_RGB32), small);

    // A map without a picture, and no bitmap chosen: no area.
    boxes.clear();
    // Added behind the open form's back; the navigator still reaches it, as it steps through the
    // same table.
    addMap(QStringLiteral("ANNEX"), QStringLiteral("Annex"));
    goTo(QStringLiteral("ANNEX"));
    EXPECT_TRUE(f.picture().isNull());
    onNextModal<TGetFloorPlanForm>([&](TGetFloorPlanForm &chooser) {
        QRect area;
        // With no bitmap there is nothing to cut, and the result says so; OK then ends in an error
        // message and no file is written.
        EXPECT_FALSE(chooser.GetSelectedArea(area));
        chooser.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    f.GetMapButton()->click();
    EXPECT_EQ(boxes.errors(), QStringList({ "No floor plan defined!" }));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("FLOORPLAN/ANNEX.CDM"))));
}

// A point placed on a larger picture than the map has now is brought onto
// the picture, its box just inside, where it can be seen, dragged and removed.
TEST_F(FloorPlanSettingTest, APointBeyondASmallerPictureIsBroughtOntoItToBeDraggedAndRemoved)
{
    addMap(QStringLiteral("LOBBY"), QStringLiteral("Lobby"),
        { { "DEV01", "D01" }, { "X01", "700" }, { "Y01", "40" }, { "T01", "1" }, { "DEV02", "D02" }, { "X02", "900" },
            { "Y02", "500" }, { "T02", "1" } });
    picture(QStringLiteral("LOBBY"), pattern({ 400, 300 }));
    addDoors({ QStringLiteral("D01"), QStringLiteral("D02") });
    TConfigureMapForm &f = open();
    const QRect onPicture(QPoint(0, 0), f.picture().size());
    QLabel *first = f.PointImage(1);
    QLabel *second = f.PointImage(2);
    ASSERT_FALSE(first->isHidden());
    // A point's picture is 24 pixels square, so the furthest left edge on a 400 wide picture is
    // 400 - 24 = 376, and the lowest top edge is 300 - 24 = 276. The stored 700 becomes 376 while
    // the 40, which fits, is kept; the stored (900, 500) becomes (376, 276).
    EXPECT_EQ(first->pos(), QPoint(376, 40));
    EXPECT_EQ(second->pos(), QPoint(376, 276));
    EXPECT_TRUE(onPicture.contains(first->geometry()));
    EXPECT_TRUE(f.MapPanel()->rect().contains(second->geometry()));

    // Dragged back by the mouse, and its place saved.
    press(first, { 5, 5 });
    moveTo(first, { 5 - 100, 5 + 60 });
    release(first, { 5, 5 });
    EXPECT_EQ(first->pos(), QPoint(276, 100));
    // The drag counts from where the point is shown, not from the stored 700: 376 - 100 = 276 and
    // 40 + 60 = 100.
    EXPECT_EQ(mapRow(QStringLiteral("LOBBY"))[QStringLiteral("X01")], "276");
    EXPECT_EQ(mapRow(QStringLiteral("LOBBY"))[QStringLiteral("Y01")], "100");

    // Removed, and the door inserted again.
    press(second, { 1, 1 });
    // A press and release without a move selects the point, which Remove needs.
    release(second, { 1, 1 });
    EXPECT_EQ(f.SelectedPoint(), 2);
    boxes.answer(mrYes);
    f.DeleteDeviceButton()->click();
    EXPECT_TRUE(mapRow(QStringLiteral("LOBBY"))[QStringLiteral("DEV02")].isEmpty());
    pick = QStringLiteral("D02");
    f.AddDoorButton()->click();
    // The door is back in slot 2: slot 1 is taken, and the slot just emptied is the first free
    // one.
    EXPECT_EQ(mapRow(QStringLiteral("LOBBY"))[QStringLiteral("DEV02")], "D02");
    EXPECT_EQ(boxes.errors(), QStringList());
    // The removal does ask for confirmation, so boxes are allowed here as long as each one is a
    // question.
    for (const auto &box : boxes.boxes())
        EXPECT_TRUE(box.question) << box.text().toStdString();
}

TEST_F(FloorPlanSettingTest, InsertDoorPlacesPointsAlongTheTopAndKeepsThemOnThePicture)
{
    addMap(QStringLiteral("LOBBY"), QStringLiteral("Lobby"));
    // Fills slots 1 to 15 so that the next insert takes slot 16, the first whose place, 50 x 16 =
    // 800, lies beyond a picture 782 wide.
    Fields fifteen;
    for (int n = 1; n <= 15; ++n)
        fifteen[mappoints::slotField("DEV", n)] = QStringLiteral("E%1").arg(n);
    addMap(QStringLiteral("WIDE"), QStringLiteral("Wide hall"), fifteen);
    picture(QStringLiteral("WIDE"), pattern({ 782, 424 }));
    TConfigureMapForm &f = open();
    EXPECT_TRUE(f.AddDoorButton()->isEnabled());

    // No doors at all.
    f.AddDoorButton()->click();
    EXPECT_EQ(boxes.errors(), QStringList({ "No record found!" }));
    // An empty door table is noticed before the picker is opened.
    EXPECT_EQ(pickerShown, 0);

    // One door more than a map has slots, D01 to D21. doors counts from 0, so slot n gets doors[n
    // - 1].
    QStringList doors;
    for (int n = 1; n <= 21; ++n)
        doors << QStringLiteral("D%1").arg(n, 2, 10, QLatin1Char('0'));
    addDoors(doors);
    boxes.clear();

    // A map without a picture: (50 x slot, 20), kind 1.
    for (int n = 1; n <= 20; ++n) {
        pick = doors[n - 1];
        f.AddDoorButton()->click();
    }
    // The form opened on LOBBY, which comes before WIDE in ID order, so the twenty inserts went
    // there.
    const Fields lobby = mapRow(QStringLiteral("LOBBY"));
    // Slot 20 goes to 50 x 20 = 1000: without a picture there is no edge to hold the point back.
    const struct
    {
        int slot;
        const char *x;
    } placed[] = { { 1, "50" }, { 2, "100" }, { 3, "150" }, { 20, "1000" } };
    for (const auto &p : placed) {
        SCOPED_TRACE(p.slot);
        EXPECT_EQ(lobby[mappoints::slotField("DEV", p.slot)], doors[p.slot - 1]);
        EXPECT_EQ(lobby[mappoints::slotField("X", p.slot)], p.x);
        EXPECT_EQ(lobby[mappoints::slotField("Y", p.slot)], "20");
        EXPECT_EQ(lobby[mappoints::slotField("T", p.slot)], "1");
    }
    EXPECT_TRUE(f.PointImage(1)->isHidden()) << "no picture, no points drawn";
    EXPECT_TRUE(boxes.boxes().empty());

    // The 21st.
    pick = doors[20];
    f.AddDoorButton()->click();
    EXPECT_EQ(boxes.errors(), QStringList({ "Map point limit exceeded (20)" }));
    // Still 20: the limit is checked before the picker is shown, so the operator does not choose a
    // door in vain.
    EXPECT_EQ(pickerShown, 20);

    // A 782-wide picture: slot 16 lands at its right edge; the same door twice is refused.
    boxes.clear();
    goTo(QStringLiteral("WIDE"));
    pick = doors[15];
    f.AddDoorButton()->click();
    pick = doors[15];
    f.AddDoorButton()->click();
    // Two clicks and one box: the first insert went through silently, the second was refused
    // because D16 is already on this map. ASSERT guards the access to the first box below.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text(), "Record already existed!\nRecord : (D16)");
    const Fields wide = mapRow(QStringLiteral("WIDE"));
    EXPECT_EQ(wide[QStringLiteral("DEV16")], "D16");
    // Slot 16 would be at 800; it is brought back to 782 - 24 = 758, so that the whole point lies
    // on the picture.
    EXPECT_EQ(wide[QStringLiteral("X16")], "758");
    EXPECT_EQ(wide[QStringLiteral("Y16")], "20");
    EXPECT_TRUE(wide[QStringLiteral("DEV17")].isEmpty());
    EXPECT_EQ(f.SelectedPoint(), 16);
    EXPECT_FALSE(f.PointImage(16)->isHidden());
    EXPECT_EQ(f.PointImage(16)->pos(), QPoint(758, 20));

    // Cancel in the picker inserts nothing.
    pick.clear();
    f.AddDoorButton()->click();
    EXPECT_TRUE(mapRow(QStringLiteral("WIDE"))[QStringLiteral("DEV17")].isEmpty());
}

TEST_F(FloorPlanSettingTest, ADraggedPointStaysOnThePictureAndItsReleaseWritesOnlyItsSlot)
{
    addMap(QStringLiteral("LOBBY"), QStringLiteral("Lobby and stairs"),
        { { "DEV01", "D01" }, { "X01", "10" }, { "Y01", "10" }, { "T01", "1" }, { "U01", "AB" }, { "P01", "CD" },
            { "DEV02", "D02" }, { "X02", "100" }, { "Y02", "50" }, { "T02", "1" }, { "U02", "EF" }, { "P02", "GH" },
            { "DEV03", "D03" }, { "X03", "x" }, { "Y03", "" }, { "T03", "" } });
    picture(QStringLiteral("LOBBY"), pattern({ 300, 200 }));
    // Taken before the form opens, so the comparison at the end also catches anything that opening
    // the form might write.
    const Fields before = mapRow(QStringLiteral("LOBBY"));
    TConfigureMapForm &f = open();

    // A coordinate that is no number reads as 10, a kind as 1.
    EXPECT_EQ(f.CurrentRecord().doors[2].x, 10);
    // doors counts from 0: index 2 is slot 3, whose X is "x" and whose Y and T are empty.
    EXPECT_EQ(f.CurrentRecord().doors[2].y, 10);
    EXPECT_EQ(f.CurrentRecord().doors[2].t, 1);
    QLabel *point = f.PointImage(2);
    ASSERT_FALSE(point->isHidden());
    EXPECT_EQ(point->pos(), QPoint(100, 50));
    EXPECT_EQ(f.PointLabel(2)->text(), " D02 ");
    // A move over the bare picture shows the mouse position and drags nothing.
    moveTo(f.MapImage(), { 123, 45 });
    EXPECT_EQ(f.XYPanel()->text(), "(x,y)=(123,45)");

    press(f.PointImage(1), { 2, 2 });
    release(f.PointImage(1), { 2, 2 });
    EXPECT_EQ(f.PointLabel(1)->palette().color(QPalette::Window), QColor(255, 0, 0));

    press(point, { 5, 5 });
    EXPECT_EQ(f.SelectedPoint(), 2);
    EXPECT_EQ(f.PointLabel(2)->palette().color(QPalette::Window), QColor(255, 0, 0));
    // Selecting point 2 turns the name of point 1 from red back to blue, so a single name is
    // marked at a time.
    EXPECT_EQ(f.PointLabel(1)->palette().color(QPalette::Window), QColor(0, 0, 255));
    // From (5, 5) to (45, 35) is a move of (40, 30), which takes the point from (100, 50) to (140,
    // 80).
    moveTo(point, { 45, 35 });
    EXPECT_EQ(point->pos(), QPoint(140, 80));
    // Past the right edge: the point stays, and the move starts again from the mouse.
    moveTo(point, { 5 + 200, 5 });
    // 140 + 200 = 340 is past the limit of 300 - 24 = 276, and the move is refused as a whole. The
    // area chooser's frame behaves otherwise: it slides on as far as the edge.
    EXPECT_EQ(point->pos(), QPoint(140, 80));
    // Up to the edges: its box just inside.
    moveTo(point, { 5 + 200 + 136, 5 + 96 });
    // The point did not follow the last move, so the mouse is now at (205, 5) in its coordinates.
    // Going on to (341, 101) adds (136, 96) to (140, 80), which gives exactly (276, 176), the last
    // place that fits.
    EXPECT_EQ(point->pos(), QPoint(276, 176));
    // The name lies directly under the 24 pixel high picture of the point and moves with it.
    EXPECT_EQ(f.PointLabel(2)->pos().y(), 176 + 24);
    // Released beyond the bottom: the point stays where it last fitted.
    release(point, { 5, 5 + 40 });
    EXPECT_EQ(point->pos(), QPoint(276, 176));

    // The whole row is compared, not just slot 2. Slot 3 must still hold "x" and its empty fields,
    // although the form reads them as 10, 10 and 1: writing the entire record back on release
    // would replace them.
    Fields expected = before;
    expected[QStringLiteral("X02")] = QStringLiteral("276");
    expected[QStringLiteral("Y02")] = QStringLiteral("176");
    // The first point's release rewrote its slot as it was; the third slot was never touched.
    EXPECT_EQ(mapRow(QStringLiteral("LOBBY")), expected);
    EXPECT_TRUE(boxes.boxes().empty());
}

// The operator's drag through the window system: the press, the moves and the
// release reach the form's window as the mouse makes them, so they go to the
// widget that took the press only while it keeps the mouse.
TEST_F(FloorPlanSettingTest, APointDraggedByItsPictureOrItsNameFollowsTheMouseAndItsSlotIsSavedOnRelease)
{
    // One map for each way of dragging, so that the second round also starts from (100, 50) and
    // from an unsaved slot.
    for (const char *id : { "HALL", "LOBBY" }) {
        addMap(QLatin1String(id), QStringLiteral("Doors"),
            { { "DEV02", "D02" }, { "X02", "100" }, { "Y02", "50" }, { "T02", "1" }, { "U02", "EF" } });
        picture(QLatin1String(id), pattern({ 300, 200 }));
    }
    TConfigureMapForm &f = open();
    for (const bool byName : { false, true }) {
        SCOPED_TRACE(byName ? "by its name" : "by its picture");
        const QString id = QLatin1String(byName ? "LOBBY" : "HALL");
        goTo(id);
        QLabel *point = f.PointImage(2);
        ASSERT_EQ(point->pos(), QPoint(100, 50));
        QWidget *grip = byName ? static_cast<QWidget *>(f.PointLabel(2)) : point;
        // The events go to the native window, and Qt itself picks the widget that receives them.
        // The helpers above send straight to a widget and so cannot show whether the pressed one
        // keeps the mouse.
        QWindow *window = f.windowHandle();
        // The start is in the form's coordinates, which stay fixed while the point moves. Both
        // moves therefore count from here: (40, 30) leads to (140, 80), and (90, 70) to (190,
        // 120), not to a sum of the two.
        const QPoint start = grip->mapTo(&f, grip->rect().center());

        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        EXPECT_EQ(f.SelectedPoint(), 2);
        EXPECT_EQ(f.PointLabel(2)->palette().color(QPalette::Window), QColor(255, 0, 0));
        QTest::mouseMove(window, start + QPoint(40, 30));
        EXPECT_EQ(point->pos(), QPoint(140, 80));
        QTest::mouseMove(window, start + QPoint(90, 70));
        EXPECT_EQ(point->pos(), QPoint(190, 120));
        EXPECT_EQ(f.PointLabel(2)->pos().y(), 120 + 24);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(90, 70));
        EXPECT_EQ(point->pos(), QPoint(190, 120));
        EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
        // A later move with no button held leaves the point where it was saved.
        QTest::mouseMove(window, start);
        EXPECT_EQ(point->pos(), QPoint(190, 120));

        const Fields row = mapRow(id);
        EXPECT_EQ(row[QStringLiteral("DEV02")], "D02");
        EXPECT_EQ(row[QStringLiteral("X02")], "190");
        EXPECT_EQ(row[QStringLiteral("Y02")], "120");
        EXPECT_EQ(row[QStringLiteral("T02")], "1");
        EXPECT_EQ(row[QStringLiteral("U02")], "EF");
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(FloorPlanSettingTest, RemoveDoorNeedsASelectedPointAndEmptiesItsSlot)
{
    // Slot 2 is used and slot 1 is empty, so the numbers below are slot numbers and not places in
    // a list of used points.
    addMap(QStringLiteral("LOBBY"), QStringLiteral("Lobby"),
        { { "DEV02", "D02" }, { "X02", "100" }, { "Y02", "50" }, { "T02", "1" }, { "U02", "EF" } });
    picture(QStringLiteral("LOBBY"), pattern({ 300, 200 }));
    TConfigureMapForm &f = open();

    f.DeleteDeviceButton()->click();
    EXPECT_EQ(boxes.errors(), QStringList({ "No point has been selected!" }));

    boxes.clear();
    press(f.PointImage(2), { 1, 1 });
    release(f.PointImage(2), { 1, 1 });
    boxes.answer(mrNo);
    f.DeleteDeviceButton()->click();
    // No changes nothing and leaves the point selected, so the next click asks about D02 again
    // without a new press.
    EXPECT_EQ(mapRow(QStringLiteral("LOBBY"))[QStringLiteral("DEV02")], "D02");
    boxes.answer(mrYes);
    f.DeleteDeviceButton()->click();
    EXPECT_EQ(questions(),
        QStringList({ "Confirm to remove this point from the floor plan?\nD02",
            "Confirm to remove this point from the floor plan?\nD02" }));
    const Fields row = mapRow(QStringLiteral("LOBBY"));
    EXPECT_TRUE(row[QStringLiteral("DEV02")].isEmpty());
    // Removing a door empties DEV and sets X, Y and T to 0 but leaves U as it was. Whether a slot
    // is in use shows in DEV, not in the other fields.
    EXPECT_EQ(row[QStringLiteral("X02")], "0");
    EXPECT_EQ(row[QStringLiteral("Y02")], "0");
    EXPECT_EQ(row[QStringLiteral("T02")], "0");
    EXPECT_EQ(row[QStringLiteral("U02")], "EF");
    // 0 means that no point is selected; slots count from 1.
    EXPECT_EQ(f.SelectedPoint(), 0);
    EXPECT_TRUE(f.PointImage(2)->isHidden());
}

TEST_F(FloorPlanSettingTest, TheFloorPlanRightsBitsEnableTheButtons)
{
    // Add or modify alone is enough to change a plan, so 1 and 2 each enable Load, Save, Remove
    // and Insert too; 4 and 8 enable nothing but their own button. Insert also needs a registered
    // door picker, as the last two cases show.
    const struct
    {
        const char *right;
        bool picker;
        std::array<bool, 8> enabled; // Add, Modify, Delete, Report, Load, Save, Remove, Insert
    } cases[] = {
        { "0", true, { false, false, false, false, false, false, false, false } },
        { "1", true, { true, false, false, false, true, true, true, true } },
        { "2", true, { false, true, false, false, true, true, true, true } },
        { "4", true, { false, false, true, false, false, false, false, false } },
        { "8", true, { false, false, false, true, false, false, false, false } },
        { "F", true, { true, true, true, true, true, true, true, true } },
        { "F", false, { true, true, true, true, true, true, true, false } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.right) + (c.picker ? "" : " without the door picker"));
        // The digit is set before open(), which makes a new form for each case; three zeros fill
        // up the item.
        CurrentUser().item(2, 3) = QLatin1String(c.right) + QStringLiteral("000");
        // The picker is not registered again in the loop, so the case without it has to stay the
        // last.
        if (!c.picker)
            UnregisterOpener(QStringLiteral("TfrmSltDrData"));
        TConfigureMapForm &f = open();
        const std::array<bool, 8> enabled { f.bbnAdd()->isEnabled(), f.bbnMod()->isEnabled(), f.bbnDel()->isEnabled(),
            f.bbnRep()->isEnabled(), f.GetMapButton()->isEnabled(), f.SaveButton()->isEnabled(),
            f.DeleteDeviceButton()->isEnabled(), f.AddDoorButton()->isEnabled() };
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_TRUE(f.bbnClose()->isEnabled());
        EXPECT_TRUE(f.bbnFind()->isEnabled());
    }
}

TEST_F(FloorPlanSettingTest, FindGoesToTheNearestMapAndTheReportListsTheMapsInIdOrder)
{
    ScriptedReportServices services;
    QTemporaryDir out;
    services.saveAnswer = out.filePath(QStringLiteral("maps.pdf"));
    TConfigureMapForm &f = open();

    // An empty table.
    f.bbnRep()->click();
    f.bbnFind()->click();
    EXPECT_EQ(boxes.errors(), QStringList({ "No record found!", "No record found!" }));

    boxes.clear();
    // Added out of ID order, so that the order seen later comes from the index and not from the
    // order of entry.
    addMap(QStringLiteral("ZULU"), QStringLiteral("Zulu wing"));
    addMap(QStringLiteral("ALPHA"), QStringLiteral("Alpha wing"));
    addMap(QStringLiteral("MIKE"), QStringLiteral("Mike wing"));
    // The old form is closed so that the next one opens on the filled table. f is a dangling
    // reference from here on, hence the new name g.
    form.reset();
    TConfigureMapForm &g = open();
    EXPECT_EQ(g.CurrentRecord().id, "ALPHA");

    onNextModal<TfrmFindRec>([](TfrmFindRec &find) {
        EXPECT_EQ(find.windowTitle(), "Floor Plan Setting - Find");
        find.edtName()->setText(QStringLiteral("BRAVO"));
        find.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    g.bbnFind()->click();
    EXPECT_EQ(boxes.errors(), QStringList({ "No record found!" }));
    // BRAVO would stand between ALPHA and MIKE. The search reports that it was not found, yet
    // moves on to the next ID after it.
    EXPECT_EQ(g.CurrentRecord().id, "MIKE");
    EXPECT_EQ(db().MapTable.indexName(), "I_MAPID");

    boxes.clear();
    onNextModal<TfrmFindRec>([](TfrmFindRec &find) {
        // The second choice searches by description instead of by ID.
        find.rdgSelect()->setItemIndex(1);
        find.rdgSelectClick();
        find.edtDesc()->setText(QStringLiteral("Zulu wing"));
        find.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    g.bbnFind()->click();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(g.CurrentRecord().id, "ZULU");

    onNextModal<TfrmSelRepOpt>([&](TfrmSelRepOpt &options) {
        EXPECT_EQ(options.windowTitle(), "Floor Plan Setting - Report");
        // The options start out from the map the form stands on.
        EXPECT_EQ(options.ledFrName()->text(), "ZULU");
        EXPECT_EQ(options.ledFrDesc()->text(), "Zulu wing");
        EXPECT_EQ(options.NameFieldName, "MAPID");
        EXPECT_EQ(options.DescFieldName, "T_DESC");
        EXPECT_EQ(options.NameColumnTitle, "Map ID");
        // Without this the report would be made from the ZULU range offered above, not from all
        // three maps.
        options.chbSelAllName()->setChecked(true);
        // Queued inside the options handler, since the preview opens only when OK is clicked
        // below. Queued any earlier, it would meet the options dialog as the next modal one.
        onNextModal<ReportPreview>([](ReportPreview &preview) {
            EXPECT_EQ(preview.windowTitle(), "Floor Plan Setting Report");
            preview.findChild<QToolButton *>(QStringLiteral("tbnSave"))->click();
            preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
        });
        options.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    g.bbnRep()->click();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(g.CurrentRecord().id, "ALPHA") << "back on the first row";

    const QStringList pages = pdfPages(services.saveAnswer);
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages.first();
    EXPECT_TRUE(page.contains(QStringLiteral("Floor Plan Setting Report")));
    static const QRegularExpression titles(QStringLiteral("No\\.\\s+Tag Name\\s+Description"));
    EXPECT_TRUE(titles.match(page).hasMatch());
    // A printed row is a number, an ID without blanks and the rest of the line as the description,
    // so ID and description are told apart by the first gap after the ID.
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(\\S+)\\s+(.+?)\\s*$"));
    QStringList printed;
    for (const QString &line : page.split(u'\n')) {
        const auto m = row.match(line);
        // Lines with the page number are left out, as one that begins with a digit could pass for
        // a row.
        if (m.hasMatch() && !line.contains(QStringLiteral("Page #")))
            printed << m.captured(1) + u' ' + m.captured(2) + u'/' + m.captured(3);
    }
    EXPECT_EQ(printed, (QStringList { "1 ALPHA/Alpha wing", "2 MIKE/Mike wing", "3 ZULU/Zulu wing" }));
}

// ---------------------------------------------------------------- the main window

class FloorPlanSettingWindowTest : public ::testing::Test, protected StartupStation
{
protected:
    FloorPlanSettingWindowTest() { RegisterShellForms(); }
    ~FloorPlanSettingWindowTest() override
    {
        // The openers are kept outside the fixture and the picker's captures it, so they are taken
        // out before the next test.
        UnregisterOpener(QStringLiteral("TfrmSltDrData"));
        UnregisterOpener(QStringLiteral("FloorPlanSetting1"));
        UnregisterOpener(QStringLiteral("DoorOperations1"));
        UnregisterOpener(QStringLiteral("SystemSetting1"));
        // An item opener is taken out by registering an empty one in its place.
        RegisterItemOpener(QStringLiteral("TfrmDoorOp"), {});
    }
};

// Starts a whole station with no maps, adds a map and a door through the menu and the form, and
// then looks at the monitor in the main window, which must have picked up both without a restart.
TEST_F(FloorPlanSettingWindowTest, AfterTheFormClosesTheMonitorListsTheNewMapWithItsPoints)
{
    db().CreateDoorTable(db().DoorTable, QStringLiteral("Kx7DOOR"), true);
    db().CreateMapTable(db().MapTable, QStringLiteral("Kx7MAP"), true);
    {
        // In a block of its own, so that this table object is gone before startUp() runs the
        // station on the same file.
        DbfTable doors;
        doors.open(
            db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef(QStringLiteral("Kx7DOOR.DBF"))->indexes);
        doors.append();
        doors.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("MainDoor"));
        doors.post();
    }
    RegisterOpener(QStringLiteral("TfrmSltDrData"), [this](QWidget *) {
        db().DoorTable.setIndex(QStringLiteral("I_NAME"));
        return db().DoorTable.findKey(QStringLiteral("MainDoor"));
    });
    // The options and login answers are queued before startUp(), which is what brings up those
    // dialogs.
    scriptOptions({ 0, QString() });
    scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
    startUp();
    ASSERT_TRUE(window().MonitorRunning());
    FloorPlanView &plan = window().floorPlan();
    EXPECT_EQ(plan.MapID()->count(), 0);

    // The picture is saved under the ID that the form adds later, so the new map has a plan at
    // once and its point can be drawn.
    QImage lobby(320, 200, QImage::Format_RGB32);
    lobby.fill(Qt::darkGreen);
    ASSERT_TRUE(lobby.save(station().filePath(QStringLiteral("FLOORPLAN/LOBBY.CDM")), "BMP"));
    bool shown = false;
    // Runs when the menu opens the form. The tag dialog's handler is queued before the click on
    // Add, and Close at the end lets the menu action finish.
    modals.on<TConfigureMapForm>([&](TConfigureMapForm &form) {
        shown = true;
        onNextModal<TGetTagTextForm>(typeTag(QStringLiteral("LOBBY"), QStringLiteral("Main lobby")));
        form.bbnAdd()->click();
        form.AddDoorButton()->click();
        form.bbnClose()->click();
    });
    window().mainMenu().action(QStringLiteral("FloorPlanSetting1"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return modals.done(); }));
    EXPECT_TRUE(shown);
    // The point writer lives on beside the main window.
    EXPECT_NE(window().findChild<TSaveMapDataForm *>(), nullptr);

    EXPECT_EQ(plan.MapID()->count(), 1);
    EXPECT_EQ(plan.MapID()->currentText(), "LOBBY");
    ASSERT_FALSE(plan.DoorIcon(1)->isHidden());
    // The first slot's place along the top, 50 x 1 and 20, as the form stored it; the 320 x 200
    // picture has room for it.
    EXPECT_EQ(plan.DoorIcon(1)->pos(), QPoint(50, 20));
    EXPECT_EQ(plan.DoorLabel(1)->text(), " MainDoor ");
}

} // namespace
