// The door picker offscreen on a whole temporary station: the restriction to
// one controller's doors on the picker's own view (the data module's table
// never filtered), Add New opening the door form preset to that controller
// and the door names reloaded, the openers leaving DoorTable on the door
// picked; then the summary and detail door reports read back from PDF.

#include "DoorStation.h"
#include "ReportTestSupport.h"

#include "access/TR_DoorIndForm.h"
#include "access/TfrmSltDrData.h"
#include "dbase/DbfQuery.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "report/ReportPages.h"
#include "ui/FormRegistry.h"
#include "ui/ReportPreview.h"
#include "ui/TfrmSelRepOpt.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

using Row = DoorStation::Row;

// Relative to the station's SysDataPath. The same name selects the table for a query and looks up
// the listing report made for it.
const QString kDoorFile = QStringLiteral("Kx7DOOR.DBF");

// Each test gets its own station holding the same five doors. CurrentUser is shared state that
// outlives a test, so the one right changed here is saved on construction and put back on
// destruction.
class DoorPickerTest : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, and m_rights is declared last, so the copy is
    // taken after the station has been built and before the body overwrites the string.
    DoorPickerTest()
        : m_rights(CurrentUser().item(1, 3))
    {
        // A full string of fifty '0' characters, so that with the next line position 0 is the only
        // right granted.
        QString rights(50, u'0');
        rights[0] = u'F'; // the door picker's Add New
        CurrentUser().item(1, 3) = rights;
        // STD (bus 0, unit 2) has doors 0, 1 and 3; a door of the lift
        // controller and one on bus 1 with the same unit stay out of its list.
        for (const auto &[name, ctrl, bus, unit, door] : { std::tuple { "STD-D0", "STD", "0", "2", "0" },
                 { "STD-D1", "STD", "0", "2", "1" }, { "STD-D3", "STD", "0", "2", "3" },
                 { "LIFT-D0", "LIFT", "0", "5", "0" }, { "FAR-D0", "FAR", "1", "2", "0" } })
            s.addDoor({ { "T_NAME", name }, { "T_CTRLTAG", ctrl }, { "T_BUSNO", bus }, { "T_ADDR", unit },
                { "T_DOORNO", door } });
        // Must follow the addDoor calls. With the names of all five doors loaded at the start, a
        // later look-up that differs shows that the door form's round trip caused a reload.
        s.station().comm().LoadDoorNames();
    }
    ~DoorPickerTest() override { CurrentUser().item(1, 3) = m_rights; }

    // Reads what the user would see: column 0 of the view's own model, in view order. Names are
    // trimmed so that padding does not affect the comparisons.
    static QStringList listed(TfrmSelData &picker)
    {
        QStringList names;
        QAbstractItemModel *m = picker.dbgSelData()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            names << m->index(r, 0).data().toString().trimmed();
        return names;
    }

    // Counts by walking the shared DoorTable itself, opening it if needed, so a filter left on it
    // would lower the count. The walk ends at eof and loses the current record, so check the
    // table's position before calling this.
    int doorTableRows()
    {
        StationTable &t = s.db().DoorTable;
        if (!t.active())
            s.db().OpenDoorTable();
        int rows = 0;
        for (t.first(); !t.eof(); t.next())
            ++rows;
        return rows;
    }

    // Declared first, so it is built before the other members and destroyed after them. The
    // fixture's destructor body, which restores the right, runs while it still exists.
    DoorStation s;
    ModalSafetyNet net;

private:
    QString m_rights;
};

// STD on bus 0, unit 2 gives three doors. FAR has the same unit number on bus 1 and gives only its
// own. Unit 9 on bus 1 matches nothing and gives an empty list, not the full one. A controller or
// type text that is empty or only blanks lifts the restriction, even though bus and unit are still
// set.
TEST_F(DoorPickerTest, TheRestrictionNeedsBothTextsAndKeepsToBusAndUnit)
{
    // In order of name, not the order of the fixture's addDoor calls, which start with the STD
    // doors.
    const QStringList every { "FAR-D0", "LIFT-D0", "STD-D0", "STD-D1", "STD-D3" };
    struct Case
    {
        const char *controller;
        const char *type;
        int bus;
        int unit;
        QStringList expected;
    } cases[] = {
        { "STD", "Tarvin 4-Door", 0, 2, { "STD-D0", "STD-D1", "STD-D3" } },
        { "FAR", "Tarvin 1-Door", 1, 2, { "FAR-D0" } },
        { "NONE", "Tarvin 1-Door", 1, 9, {} },
        { "", "", 0, 2, every },
        { "STD", "  ", 0, 2, every },
        { "  ", "Tarvin 4-Door", 0, 2, every },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.controller) + "/" + c.type);
        TfrmSltDrData picker;
        // The four presets are set between construction and show(), and the list is read only
        // after that.
        picker.PresetCtlTag = QLatin1String(c.controller);
        picker.PresetCModel = QLatin1String(c.type);
        picker.PresetBusNo = c.bus;
        picker.PresetUnitNo = c.unit;
        picker.show();
        EXPECT_EQ(picker.windowTitle(), "Door List");
        EXPECT_EQ(picker.dbgSelData()->objectName(), "dbgDoor");
        EXPECT_EQ(picker.searchEdit()->objectName(), "edtSKey");
        EXPECT_EQ(listed(picker), c.expected);
        // Only the picker's view is restricted.
        EXPECT_EQ(doorTableRows(), 5);
    }
    // The column titles are there without show(). Their order also matters to listed(), which
    // takes column 0 to be the door's name.
    TfrmSltDrData picker;
    QStringList titles;
    for (int c = 0; c < picker.dbgSelData()->model()->columnCount(); ++c)
        titles << picker.dbgSelData()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList { "Tag Name", "Description", "Controller", "Bus No", "Unit No", "Door No" }));
}

// Runs the whole round trip: the restricted picker, the door form on top of it, a door saved
// there, and back to a list that holds the new door and still only this controller's doors.
TEST_F(DoorPickerTest, AddNewOpensTheDoorFormPresetToTheController)
{
    struct Case
    {
        const char *controller;
        int unit;
        int door;
        const char *name;
    } cases[] = {
        { "STD", 2, 2, "STD-D2" }, { "NEWC", 7, 1, "NEWC-D1" }, // a controller with no door yet
    };
    // NEWC gets a controller record but no door, so its picker starts empty and the door added
    // through the form is the first one listed.
    s.addController({ "NEWC", "0", "1", "0", "7" });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfrmSltDrData picker;
        picker.PresetCtlTag = QLatin1String(c.controller);
        picker.PresetCModel = QStringLiteral("Preset Type");
        picker.PresetBusNo = 0;
        picker.PresetUnitNo = c.unit;
        picker.show();
        ASSERT_TRUE(picker.bbnAdd()->isVisible());
        ASSERT_TRUE(picker.bbnAdd()->isEnabled());
        bool shown = false;
        // The handler must be registered before the click below, because the click returns only
        // when the form has closed. The shown flag proves that the handler ran; without it, a form
        // that never opened would skip these checks silently.
        onNextModal<TfrmDoor>([&](TfrmDoor &form) {
            shown = true;
            EXPECT_FALSE(picker.tblSelData().isOpen()) << "the picker let go of the door file";
            EXPECT_TRUE(form.presetMode());
            // The first click on Add starts a new door, with controller and type filled in from
            // the picker's presets. The second click, after name and door number are set, saves
            // it.
            form.bbnAdd()->click();
            // With a preset, the button for choosing a controller is disabled, so the new door
            // stays with the picker's controller.
            EXPECT_FALSE(form.findChild<QWidget *>(QStringLiteral("bbnCtlTag"))->isEnabled());
            EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("edtCtlTag"))->text(), c.controller);
            EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lblCModel"))->text(), "Preset Type");
            form.edtName()->setText(QLatin1String(c.name));
            form.speDoorNo()->setValue(c.door);
            form.bbnAdd()->click();
            form.bbnClose()->click();
        });
        picker.bbnAdd()->click();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(listed(picker).contains(QLatin1String(c.name))) << listed(picker).join(u' ').toStdString();
        for (const QString &door : listed(picker))
            EXPECT_TRUE(door.startsWith(QLatin1String(c.controller))) << door.toStdString();
        // Looked up by bus, unit and door: (0, 2, 2) must give STD-D2 and (0, 7, 1) NEWC-D1. The
        // test does not call LoadDoorNames itself after the form closes, so the new name shows the
        // reload came from Add New.
        EXPECT_EQ(s.station().comm().DoorName(0, c.unit, c.door).Name.trimmed(), c.name);
    }
}

// With no presets the form is not in preset mode and lists all five doors. Deleting one there must
// show in the door file, the picker's list and the loaded door names.
TEST_F(DoorPickerTest, AddNewWithoutARestrictionOpensTheFormAsTheMenuDoesAndItsDeletePacks)
{
    TfrmSltDrData picker;
    picker.show();
    bool shown = false;
    onNextModal<TfrmDoor>([&](TfrmDoor &form) {
        shown = true;
        EXPECT_FALSE(form.presetMode());
        EXPECT_EQ(form.grid()->model()->rowCount(), 5);
        // FAR-D0 is found on the table directly, not by a click in the grid. The rowMoved signal
        // is therefore sent by hand, so that the form follows to that record before Delete is
        // pressed.
        ASSERT_TRUE(form.table().findKey(QStringLiteral("FAR-D0")));
        emit form.grid()->rowMoved();
        // The answer has to be queued before the click, since the delete question is asked while
        // the click is being handled.
        s.boxes().answer(mrYes);
        form.bbnDel()->click();
        form.bbnClose()->click();
    });
    picker.bbnAdd()->click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(s.rows(kDoorFile).contains(QStringLiteral("FAR-D0")));
    EXPECT_EQ(listed(picker), (QStringList { "LIFT-D0", "STD-D0", "STD-D1", "STD-D3" }));
    EXPECT_EQ(s.boxes().boxes().size(), 1u) << "the delete question only";
    EXPECT_FALSE(s.station().comm().DoorName(1, 2, 0).Configured) << "door names reloaded after close";
}

// Only the first character of the right varies here. '0' disables Add New while '1' and 'F' enable
// it, and the check is case-sensitive, as 'f' leaves it disabled.
TEST_F(DoorPickerTest, AddNewFollowsTheDoorRight)
{
    for (const auto &[right, enabled] :
        { std::pair { u'0', false }, { u'1', true }, { u'F', true }, { u'f', false } }) {
        // Set before the picker is constructed, because the button is checked without the picker
        // ever being shown.
        CurrentUser().item(1, 3)[0] = right;
        TfrmSltDrData picker;
        EXPECT_EQ(picker.bbnAdd()->isEnabled(), enabled) << char(right);
    }
}

// Each case opens the picker through the form registry, presses OK and then looks at the shared
// DoorTable: it must be open, stand on the picked door and still show all five rows.
TEST_F(DoorPickerTest, TheOpenersLeaveDoorTableOnThePickedDoorUnfiltered)
{
    struct Case
    {
        const char *key;
        // Its meaning depends on the key. With the plain key it is the door to start on, so
        // LIFT-D0 is picked without typing anything. With "/Controller" it is the controller to
        // restrict to, and an empty string there gives every door. Empty and nullptr are therefore
        // different cases.
        const char *item; // nullptr: the plain opener
        const char *typed;
        QStringList expected;
        const char *picked;
    } cases[] = {
        { "TfrmSltDrData", nullptr, "STD-D1", { "FAR-D0", "LIFT-D0", "STD-D0", "STD-D1", "STD-D3" }, "STD-D1" },
        { "TfrmSltDrData", "LIFT-D0", "", { "FAR-D0", "LIFT-D0", "STD-D0", "STD-D1", "STD-D3" }, "LIFT-D0" },
        { "TfrmSltDrData/Controller", "STD", "STD-D3", { "STD-D0", "STD-D1", "STD-D3" }, "STD-D3" },
        { "TfrmSltDrData/Controller", "", "FAR", { "FAR-D0", "LIFT-D0", "STD-D0", "STD-D1", "STD-D3" }, "FAR-D0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.item ? c.item : "-"));
        QStringList shown;
        // The list is captured before anything is typed, so the expected names are those the
        // picker opened with.
        onNextModal<TfrmSltDrData>([&](TfrmSltDrData &picker) {
            shown = listed(picker);
            if (*c.typed)
                picker.searchEdit()->setText(QLatin1String(c.typed));
            picker.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
        });
        const bool ok = c.item ? OpenRegisteredFor(QLatin1String(c.key), nullptr, QLatin1String(c.item))
                               : OpenRegistered(QLatin1String(c.key), nullptr);
        EXPECT_TRUE(ok);
        EXPECT_EQ(shown, c.expected);
        StationTable &t = s.db().DoorTable;
        ASSERT_TRUE(t.active());
        // Checked before doorTableRows(), which moves the table off this record.
        EXPECT_EQ(t.fieldByName(QStringLiteral("T_NAME")).asString().trimmed(), c.picked);
        EXPECT_EQ(doorTableRows(), 5);
    }

    // Cancel picks nothing; a controller the controller file does not hold shows nothing.
    onNextModal<TfrmSltDrData>(
        [](TfrmSltDrData &picker) { picker.findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click(); });
    EXPECT_FALSE(OpenRegistered(QStringLiteral("TfrmSltDrData"), nullptr));
    // No handler is registered for this call, as no picker is expected to appear for an unknown
    // controller.
    EXPECT_FALSE(OpenRegisteredFor(QStringLiteral("TfrmSltDrData/Controller"), nullptr, QStringLiteral("NOSUCH")));

    // To look at only: the controller's doors, no OK, Cancel reads Close.
    QStringList looked;
    bool listOnly = false;
    onNextModal<TfrmSltDrData>([&](TfrmSltDrData &list) {
        looked = listed(list);
        auto *close = list.findChild<QPushButton *>(QStringLiteral("bbnCancel"));
        listOnly = list.findChild<QPushButton *>(QStringLiteral("bbnOK"))->isHidden() && close->text() == "&Close";
        close->click();
    });
    // True although the list was left through the Cancel button: here the result does not depend
    // on a pick, unlike the plain opener above, which returns false on Cancel.
    EXPECT_TRUE(OpenRegisteredFor(QStringLiteral("TfrmSltDrData/List"), nullptr, QStringLiteral("STD")));
    EXPECT_EQ(looked, (QStringList { "STD-D0", "STD-D1", "STD-D3" }));
    EXPECT_TRUE(listOnly);

    // After the picker, the door form from the menu lists every door.
    int rows = -1;
    // Starting rows at -1 tells a form that never opened from one with an empty grid.
    onNextModal<TfrmDoor>([&](TfrmDoor &form) {
        rows = form.grid()->model()->rowCount();
        form.bbnClose()->click();
    });
    OpenRegistered(QStringLiteral("TfrmDoor"), nullptr);
    EXPECT_EQ(rows, 5);
}

// ------------------------------------------------------------------ reports

class DoorReportTest : public ::testing::Test
{
protected:
    // FRONT carries distinct values so that each can be recognised in its column, and BACK has the
    // opposite security and attendance flags. The master PIN and password are long, unusual digit
    // strings, so finding either in the output can only mean it was printed. FRONT is added first,
    // yet the reports put BACK first.
    DoorReportTest()
    {
        s.addDoor({ { "T_NAME", "FRONT" }, { "T_DESC", "Front entrance" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" },
            { "T_ADDR", "2" }, { "T_DOORNO", "1" }, { "T_LOCK", "7" }, { "T_OPEN", "25" }, { "T_SEC", "Y" },
            { "T_TIMEATT", "N" }, { "T_INZONE", "12" }, { "T_OUTZONE", "34" }, { "T_EMER", "5" },
            { "T_MASTER", "913577" }, { "T_PASSWORD", "8642097531" }, { "T_COMM", "Y" }, { "T_PIN7", "4711" },
            { "T_PIN7TZ", "077" } });
        s.addDoor({ { "T_NAME", "BACK" }, { "T_DESC", "Back door" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" },
            { "T_ADDR", "2" }, { "T_DOORNO", "2" }, { "T_SEC", "N" }, { "T_TIMEATT", "Y" }, { "T_EMER", "2" },
            { "T_MASTER", "913577" }, { "T_PASSWORD", "8642097531" } });
    }

    // The report of "List By" printed to PDF; its text, one line per printed
    // line with runs of blanks as " | ".
    QStringList printed(bool detail)
    {
        // Declared before the report, which is made from a reference to it, so that it is
        // destroyed after the report.
        DbfQuery query;
        query.select(s.db().SysDataPath(), kDoorFile, {}, { QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
        const ListingReportMaker maker = FindListingReport(kDoorFile, detail);
        // EXPECT and an early return are used because the ASSERT macros return without a value and
        // do not compile in a function that returns a list.
        EXPECT_TRUE(maker);
        if (!maker)
            return {};
        std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
        const QString pdf = m_out.filePath(detail ? QStringLiteral("detail.pdf") : QStringLiteral("summary.pdf"));
        EXPECT_TRUE(report->report()->prepare().savePdf(pdf));
        // Compatibility normalisation turns ligatures and no-break spaces from the PDF back into
        // plain letters and blanks, so that literal searches match. The text is kept in m_text for
        // checks that need the original spacing.
        m_text = pdfPages(pdf).join(u'\n').normalized(QString::NormalizationForm_KC);
        QStringList lines;
        // Only runs of two or more blanks separate cells, so a single blank inside a value
        // survives: "2   FRONT   Front entrance" becomes "2 | FRONT | Front entrance".
        for (const QString &line : m_text.split(u'\n'))
            if (!line.trimmed().isEmpty())
                lines
                    << line.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}"))).join(QStringLiteral(" | "));
        return lines;
    }

    DoorStation s;
    ScriptedReportServices services;
    // Empty until printed() has run, so the checks that something is absent from it mean nothing
    // before that call.
    QString m_text;

    QTemporaryDir m_out;
};

// Flags print as words: FRONT's T_SEC "Y" and T_TIMEATT "N" become "Yes" and "No", followed by its
// zones 12 and 34. BACK is given no lock or open time and no zones, and its line must show 10, 15,
// 00 and 00.
TEST_F(DoorReportTest, TheSummaryPrintsOneLinePerDoorWithYesNo)
{
    const QStringList lines = printed(false);
    EXPECT_TRUE(m_text.contains(QStringLiteral("Door Setting Summary Report")));
    const QString all = lines.join(u'\n');
    // Titles sit close together: only their order is checked.
    static const QRegularExpression groups(
        QStringLiteral("Time Set\\s+Security\\s+Attendance\\s+Anti-Passback\\s*\\n\\s*No\\.\\s+Door Name\\s+"
                       "Description\\s+Controller\\s+Bus No\\s+Unit No\\s+Door No\\s+L\\.Rel\\s+D\\.Open\\s+Mode\\s+"
                       "Recording\\s+Entry\\s+Exit"));
    EXPECT_TRUE(groups.match(m_text).hasMatch()) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("1 | BACK | Back door | STD | 0 | 2 | 2 | 10 | 15 | No | Yes | 00 | 00")))
        << all.toStdString();
    EXPECT_TRUE(
        lines.contains(QStringLiteral("2 | FRONT | Front entrance | STD | 0 | 2 | 1 | 7 | 25 | Yes | No | 12 | 34")))
        << all.toStdString();
    EXPECT_FALSE(m_text.contains(QStringLiteral("913577")));
    EXPECT_FALSE(m_text.contains(QStringLiteral("8642097531")));
}

TEST_F(DoorReportTest, TheSummarysColumnTitlesAndHeadingsArePrintedWholeInsideTheirBoxes)
{
    DbfQuery query;
    query.select(s.db().SysDataPath(), kDoorFile, {}, { QStringLiteral("T_NAME") });
    std::unique_ptr<ReportForm> report(FindListingReport(kDoorFile, false).make(query, nullptr));
    const ReportPages pages = report->report()->prepare();
    const QString pdf = m_out.filePath(QStringLiteral("summary.pdf"));
    ASSERT_TRUE(pages.savePdf(pdf));
    const QStringList titles { "Door Setting Summary Report", "No.", "Door Name", "Description", "Controller", "Bus No",
        "Unit No", "Door No", "L.Rel", "D.Open", "Mode", "Recording", "Entry", "Exit", "Time Set", "Security",
        "Attendance", "Anti-Passback" };
    // Compares the prepared page with the words read back from its PDF. The faults are joined and
    // compared with an empty string so that a failure prints which texts were cut.
    EXPECT_EQ(CutTexts(pages.page(0), pdfWords(pdf), titles).join(u'\n').toStdString(), "");
}

TEST_F(DoorReportTest, TheDetailPrintsABlockPerDoorWithoutMasterPinOrPassword)
{
    // Has to be inserted before printing. Finding "PIN commun" in the output then shows that the
    // label goes through translation.
    services.translations.insert(QStringLiteral("Use Common PIN"), QStringLiteral("PIN commun"));
    const QStringList lines = printed(true);
    const QString all = lines.join(u'\n');
    EXPECT_TRUE(m_text.contains(QStringLiteral("Door Setting Report")));
    EXPECT_FALSE(all.contains(QStringLiteral("No. |"))) << "no column titles";
    EXPECT_TRUE(lines.contains(QStringLiteral("Tag Name : | FRONT | Description : | Front entrance")))
        << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Controller : | STD | Bus No : | 0 | Unit No : | 2 | Door No : | 1")));
    // The detail form words the same flag differently from the summary: T_SEC "Y" is "On" here,
    // while attendance recording stays "Yes" or "No".
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Security Mode : | On | Fire Alarm Mode : | Off | Dual-Card Access : | Off | Attendance "
                       "Recording : | No")))
        << all.toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Security Mode : | Off | Fire Alarm Mode : | Off | Dual-Card Access : | Off | Attendance "
                       "Recording : | Yes")));
    // This is FRONT, whose stored mode 5 has no name of its own; the next check is BACK, whose
    // mode 2 is E-PIN.
    EXPECT_TRUE(lines.contains(QStringLiteral("Emergency Mode : | N/A | Emergency PIN : | 0000"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Emergency Mode : | E-PIN | Emergency PIN : | 0000")));
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "PIN commun : | Yes | PIN Mode : | Off | Card + PIN Mode : | Off | Card + PIN Time Zone : | 000")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Local PIN #7 : | 4711 | Local PIN #7 Time Zone : | 077 | Local PIN #8 :")))
        << all.toStdString();
    // Two of each, one per door. The count compares whole lines, so a heading must also stand
    // alone on its line.
    for (const char *heading : { "Anti-Passback Setting", "PIN Mode Setting", "Interlocking Setting",
             "Local PIN Setting", "Counter Setting", "Alarm Setting", "Finger Print Setting" })
        EXPECT_EQ(lines.count(QLatin1String(heading)), 2) << heading;
    EXPECT_FALSE(m_text.contains(QStringLiteral("913577")));
    EXPECT_FALSE(m_text.contains(QStringLiteral("8642097531")));
}

// A door whose every text is as long as its field holds: each label and
// value of the block whole inside its place, at one size, none condensed,
// none touching the next.
TEST_F(DoorReportTest, TheDetailPrintsTheLongestValuesWholeApartFromTheirNeighbours)
{
    // Name and controller are twelve characters each and the description is filled to thirty, so
    // all three press against the edges of their places.
    s.addDoor({ { "T_NAME", "MAIN ENTRANC" }, { "T_DESC", FieldFilling(1, 30) }, { "T_CTRLTAG", "WAREHOUSEMGT" },
        { "T_DUALPINFPTZ", "000" }, { "T_CARDPINFPTZ", "000" } });
    DbfQuery query;
    query.select(s.db().SysDataPath(), kDoorFile, {}, { QStringLiteral("T_NAME") });
    std::unique_ptr<ReportForm> report(FindListingReport(kDoorFile, true).make(query, nullptr));
    const ReportPages pages = report->report()->prepare();
    ASSERT_FALSE(pages.isEmpty());
    // Checks the prepared layout first, then the PDF written from it, since text that fits in the
    // layout could still come out differently on paper.
    EXPECT_EQ(LayoutFaults(pages.page(0), report->report()->printableRect()).join(u'\n').toStdString(), "");
    EXPECT_EQ(PaperFaults(pages, m_out.filePath(QStringLiteral("detail.pdf"))).join(u'\n').toStdString(), "");
}

// Goes the user's way, from the form's report button through the options to the preview and its
// Save. "Yes" or "On" for FRONT's security tells which of the two forms was really printed.
TEST_F(DoorReportTest, TheDoorFormsReportOffersListByAndPrintsTheChosenForm)
{
    ModalSafetyNet net;
    QTemporaryDir out;
    for (const auto &[choice, title, security] :
        { std::tuple { 0, "Door Setting Summary Report", "Yes" }, { 1, "Door Setting Report", "On" } }) {
        SCOPED_TRACE(title);
        // Must be set before the report button is clicked, as it names the file that the preview's
        // Save writes and that is read back below.
        services.saveAnswer = out.filePath(QStringLiteral("door%1.pdf").arg(choice));
        TfrmDoor &f = s.open();
        s.showDoor(QStringLiteral("FRONT"));
        // The init-capture makes a copy, because a structured binding cannot be captured by name
        // in a lambda before C++20.
        onNextModal<TfrmSelRepOpt>([choice = choice](TfrmSelRepOpt &options) {
            EXPECT_TRUE(options.grbListBy()->isVisible());
            options.cmbListBy()->setCurrentIndex(choice);
            // Registered inside the options handler and before its OK is clicked, so that the
            // preview is the next modal to appear.
            onNextModal<ReportPreview>([](ReportPreview &preview) {
                preview.findChild<QToolButton *>(QStringLiteral("tbnSave"))->click();
                preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
            });
            options.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
        });
        f.bbnRep()->click();
        const QString text = pdfPages(services.saveAnswer).join(u'\n');
        EXPECT_TRUE(text.contains(QLatin1String(title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("FRONT")));
        EXPECT_FALSE(text.contains(QStringLiteral("BACK"))) << "the range is the current door";
        EXPECT_TRUE(text.contains(QLatin1String(security))) << text.toStdString();
        // Drops the form so that the second choice starts from a newly opened one.
        s.form.reset();
    }
}

TEST(DoorReportDecode, EmergencyModes)
{
    // Codes without a name, such as "5", and an empty field both read "N/A". "12" reads like "1",
    // so a longer value is not treated as unknown.
    for (const auto &[stored, text] : { std::pair { "0", "Lock Release" }, { "1", "Facility Code" }, { "2", "E-PIN" },
             { "3", "E-Key" }, { "5", "N/A" }, { "", "N/A" }, { "12", "Facility Code" } })
        EXPECT_EQ(TR_DoorIndForm::EmergencyModeText(QLatin1String(stored)), text) << stored;
}

} // namespace
