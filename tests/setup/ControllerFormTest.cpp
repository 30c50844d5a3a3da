// The controller form offscreen on a whole temporary station: the order of
// the Add checks, the bus 1 / "Local" rule in Modify, the type locks, the bus
// entry without a second bus, what a save writes (and the live fingerprint
// flag it sets at once), the phone entries, the picker with and without its
// restriction, and the listing printed to PDF.

#include "ControllerStation.h"
#include "DialogTestSupport.h"
#include "ReportTestSupport.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfQuery.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "report/ReportPages.h"
#include "setup/TR_ControllerForm.h"
#include "setup/TfrmController.h"
#include "setup/TfrmSltCtrData.h"
#include "store/StationTable.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Walks the table itself and leaves it at its end. A caller that needs a current row has to move
// there again.
QStringList names(DbfTable &table)
{
    QStringList rows;
    for (table.first(); !table.eof(); table.next())
        rows << table.fieldByName(QStringLiteral("T_NAME")).asString();
    return rows;
}

class ControllerFormTest : public ::testing::Test
{
protected:
    // Every test starts with the controller C1 on bus 0, unit 3, with the site "Local", and with a
    // second bus present. Units used by other controllers on bus 0 must differ from 3 unless a
    // clash is wanted.
    ControllerFormTest()
    {
        s.addController({ { "T_NAME", "C1" }, { "T_DESC", "Front" }, { "T_ADDR", "3" } });
        Globals().SecondBusState = 1;
    }

    TfrmController &open()
    {
        form = std::make_unique<TfrmController>();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return *form;
    }

    // Add mode with the entries a test gives; Save is left to the test.
    void enterAdd(const QString &name, int bus, int unit, const QString &site = QStringLiteral("Local"))
    {
        // Add comes first because it resets entries and enables the controls. The name is typed
        // key by key, while the numbers and the site are set directly.
        form->bbnAdd()->click();
        QTest::keyClicks(form->edtName(), name);
        form->speBusNo()->setValue(bus);
        form->speUnitNo()->setValue(unit);
        form->pnlSite()->setText(site);
    }

    // The operator clicks the row of that controller in the grid.
    void select(const QString &name)
    {
        // Moving the table from code is not a click in the grid, so the grid is brought to the row
        // and its signal sent by hand. Without the signal the form would not be told to show the
        // new row.
        ASSERT_TRUE(form->table().findKey(name)) << name.toStdString();
        form->grid()->followTable();
        emit form->grid()->rowMoved();
    }

    // Checks several signs together, since a mode left halfway could reset one and forget another.
    // Visibility counts too, so the form must be shown.
    bool inBrowse() const
    {
        return form->bbnClose()->property("tag").toInt() == 0 && form->bbnAdd()->text() == "&Add"
            && form->bbnMod()->property("tag").toInt() == 0 && form->bbnMod()->isVisible();
    }

    // The form is declared last and so destroyed first, while the station it works on still
    // exists.
    ControllerStation s;
    std::unique_ptr<TfrmController> form;
};

TEST_F(ControllerFormTest, AddRefusesInOrderAndLeavesTheTableAsItWas)
{
    const struct
    {
        const char *name;
        int bus;
        int unit;
        const char *line1;
        const char *line2;
    } cases[] = {
        { "   ", 1, 3, "Error :", "Invalid blank data entry!" },
        { "C1", 1, 3, "Error :", "Bus 1 cannot set to [Local] site Code!" },
        { "C1", 0, 3, "Record already existed!", "Record : (C1)" },
        { "C2", 0, 3, "Record already existed!", "Record : (C2, 0, 3)" },
    };
    TfrmController &f = open();
    // The rows of the file before any try. Each refusal is compared with them, so a record
    // appended and left behind is noticed at once.
    const auto before = s.rows();
    for (const auto &c : cases) {
        s.messages().clear();
        enterAdd(QLatin1String(c.name), c.bus, c.unit);
        f.bbnAdd()->click();
        ASSERT_EQ(s.messages().boxes().size(), 1u) << c.line2;
        EXPECT_EQ(s.messages().boxes().front().lines.Line1, c.line1);
        EXPECT_EQ(s.messages().boxes().front().lines.Line2, c.line2);
        EXPECT_TRUE(inBrowse()) << c.line2;
        EXPECT_EQ(f.edtName()->text(), "C1") << "the first row shown again";
        EXPECT_EQ(s.rows(), before) << c.line2;
    }
}

TEST_F(ControllerFormTest, ModifyOnBus1WithTheLocalSiteIsRefusedOnEntryAndOnSave)
{
    // A0 sorts before B0 and C1, so the form opens on it. It is stored in the forbidden state
    // already, which B0 is not, and so the two show the refusal on entry and on save.
    s.addController({ { "T_NAME", "A0" }, { "T_BUSNO", "1" }, { "T_ADDR", "4" }, { "T_SITE", "Local" } });
    s.addController({ { "T_NAME", "B0" }, { "T_BUSNO", "1" }, { "T_ADDR", "5" }, { "T_SITE", "REMOTE" } });
    TfrmController &f = open();
    ASSERT_EQ(f.edtName()->text(), "A0");
    f.bbnMod()->click();
    EXPECT_EQ(s.messages().errors(), QStringList { "Bus 1 cannot set to [Local] site Code!" });
    EXPECT_TRUE(inBrowse()) << "modify mode is not entered";

    select(QStringLiteral("B0"));
    // A double click in the grid is the second way into modify mode. B0 is let in because its
    // stored site is not "Local".
    f.dbgDblClick();
    s.messages().clear();
    ASSERT_EQ(f.bbnMod()->property("tag").toInt(), 1);
    f.edtDesc()->setText(QStringLiteral("typed"));
    f.pnlSite()->setText(QStringLiteral("Local"));
    f.bbnMod()->click();
    EXPECT_EQ(s.messages().errors(), QStringList { "Bus 1 cannot set to [Local] site Code!" });
    // Unlike the refused entry above, a refused save keeps the mode and everything typed, so the
    // operator can correct the site and save again.
    EXPECT_EQ(f.bbnMod()->property("tag").toInt(), 1) << "still in modify mode";
    EXPECT_EQ(f.bbnMod()->text(), "&Save");
    EXPECT_EQ(f.edtDesc()->text(), "typed");
    EXPECT_EQ(f.pnlSite()->text(), "Local");
    EXPECT_EQ(s.rows().value("B0").value("T_SITE"), "REMOTE");

    // Put right, the save goes through.
    f.pnlSite()->setText(QStringLiteral("REMOTE"));
    // A successful save goes on to ask about the upload. The answer must be queued before the
    // click.
    s.messages().answer(mrNo);
    f.bbnMod()->click();
    EXPECT_TRUE(inBrowse());
    EXPECT_EQ(s.rows().value("B0").value("T_DESC"), "typed");
}

TEST_F(ControllerFormTest, EachTypeLocksItsControlsWhileEditing)
{
    const struct
    {
        int type;
        bool editing;
        bool doorList;
        bool relay;
        bool timeZone;
        bool gsm;
        // The door count stored is the same in all cases and shows as "16 Doors". A text here
        // means that the type puts its own count in place of the stored one, even while browsing.
        const char *doors; // nullptr: the door count stays as it was
    } cases[] = {
        { TfrmController::DoorAccess, false, false, false, false, false, nullptr },
        { TfrmController::FingerPrint, false, false, false, false, false, "1 Door" },
        { TfrmController::LiftAccess, false, false, false, false, false, "2 Doors" },
        { TfrmController::DoorAccess, true, true, true, true, true, nullptr },
        { TfrmController::FingerPrint, true, false, true, true, false, "1 Door" },
        { TfrmController::LiftAccess, true, false, false, false, false, "2 Doors" },
    };
    int n = 0;
    for (const auto &c : cases) {
        const QByteArray name = "T" + QByteArray::number(n);
        // The units run from 4 to 9, clear of unit 3 of C1. The counter moves on only here, after
        // the name has been made from it, so T0 gets unit 4.
        const QByteArray unit = QByteArray::number(4 + n++);
        s.addController({ { "T_NAME", name.constData() }, { "T_ADDR", unit.constData() }, { "T_DMODE", "5" },
            { "T_TYPE", QByteArray::number(c.type).constData() }, { "T_GSMMODE", "Y" } });
    }
    TfrmController &f = open();
    n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("T%1").arg(n++);
        select(name);
        if (c.editing)
            f.dbgDblClick();
        const std::string what = name.toStdString() + (c.editing ? " editing" : " browse");
        ASSERT_EQ(f.edtName()->text(), name);
        EXPECT_EQ(f.cmbCType()->currentIndex(), c.type) << what;
        EXPECT_EQ(f.cmbDrMode()->isEnabled(), c.doorList) << what;
        EXPECT_EQ(f.bbnEvnRelay()->isEnabled(), c.relay) << what;
        EXPECT_EQ(f.bbnGPRTZ()->isEnabled(), c.timeZone) << what;
        EXPECT_EQ(f.chbGSM()->isEnabled(), c.gsm) << what;
        // Every row is stored with GSM ticked, so the group follows the type lock alone and must
        // match the tick box.
        EXPECT_EQ(f.grbGSM()->isEnabled(), c.gsm) << what << ": GSM is ticked";
        EXPECT_EQ(f.cmbDrMode()->currentText(), c.doors ? QLatin1String(c.doors) : QLatin1String("16 Doors")) << what;
        // The mode has to be left before the next row is selected.
        if (c.editing)
            f.bbnClose()->click(); // Cancel
    }
    // Choosing a type while editing applies its locks at once.
    f.bbnAdd()->click();
    f.cmbCType()->setCurrentIndex(TfrmController::LiftAccess);
    // The handler is called directly, so the test does not depend on whether setting the index
    // from code would trigger it.
    f.cmbCTypeChange();
    EXPECT_EQ(f.cmbDrMode()->currentText(), "2 Doors");
    EXPECT_FALSE(f.bbnGPRTZ()->isEnabled());
    f.cmbCType()->setCurrentIndex(TfrmController::DoorAccess);
    f.cmbCTypeChange();
    EXPECT_TRUE(f.cmbDrMode()->isEnabled());
    EXPECT_TRUE(f.bbnGPRTZ()->isEnabled());
}

TEST_F(ControllerFormTest, AnyOfTheThreeUploadRightsEnablesUpload)
{
    // Characters 6, 38 and 39 of item rights (3, 1).
    for (const auto &[index, enabled] :
        { std::pair { -1, false }, { 5, true }, { 37, true }, { 38, true }, { 6, false } }) {
        QString rights(50, u'0');
        if (index >= 0)
            rights[index] = u'1';
        // The rights are set before the form of this pass is made, since a form already open need
        // not notice the change.
        CurrentUser().item(3, 1) = rights;
        TfrmController &f = open();
        EXPECT_EQ(f.bbnSend()->isEnabled(), enabled) << index;
        // Save asks the upload question only where Upload is enabled.
        s.messages().clear();
        if (enabled)
            s.messages().answer(mrNo);
        enterAdd(QStringLiteral("R%1").arg(index + 1), 0, 10);
        f.bbnAdd()->click();
        EXPECT_EQ(s.messages().boxes().size(), enabled ? 1u : 0u) << index;
        ASSERT_TRUE(f.table().findKey(QStringLiteral("R%1").arg(index + 1)));
        // Every pass uses bus 0 and unit 10. Without removing the row, the next pass would be
        // refused as a duplicate address before the upload question is reached.
        f.table().remove();
    }
}

TEST_F(ControllerFormTest, WithoutASecondBusNewControllersGetBus0)
{
    Globals().SecondBusState = 0;
    TfrmController &f = open();
    f.bbnAdd()->click();
    EXPECT_FALSE(f.speBusNo()->isEnabled());
    EXPECT_TRUE(f.speUnitNo()->isEnabled());
    EXPECT_EQ(f.speBusNo()->value(), 0);
    QTest::keyClicks(f.edtName(), QStringLiteral("C5"));
    // Only the unit is entered; the bus entry is locked and its 0 must still reach the file.
    f.speUnitNo()->setValue(5);
    s.messages().answer(mrNo);
    f.bbnAdd()->click();
    EXPECT_EQ(s.rows().value("C5").value("T_BUSNO"), "0");
    EXPECT_EQ(s.rows().value("C5").value("T_ADDR"), "5");

    // Modify never moves a controller.
    select(QStringLiteral("C5"));
    f.dbgDblClick();
    EXPECT_FALSE(f.speBusNo()->isEnabled());
    EXPECT_FALSE(f.speUnitNo()->isEnabled());
    f.bbnClose()->click();

    Globals().SecondBusState = 1;
    // The same form is used again, so the state of the second bus is looked up when Add is pressed
    // and not only when the form is made.
    f.bbnAdd()->click();
    EXPECT_TRUE(f.speBusNo()->isEnabled());
}

TEST_F(ControllerFormTest, SaveWritesEveryFieldAndMarksTheLiveFingerprintSlotAtOnce)
{
    TfrmController &f = open();
    f.cmbDrMode()->setCurrentIndex(3);
    // The blanks around the name and, below, around the header must be gone in the file: "  FP-7 "
    // is stored as "FP-7".
    enterAdd(QStringLiteral("  FP-7 "), 1, 7, QStringLiteral("REMOTE"));
    EXPECT_EQ(f.cmbDrMode()->currentText(), "8 Doors") << "the door count keeps its last value";
    EXPECT_EQ(f.edtCHeader()->text(), "TARVIN CONTROLS");
    EXPECT_EQ(f.edtEvnRelay()->text(), "000");
    EXPECT_EQ(f.medEPhone(2)->text(), "0000000000");
    QTest::keyClicks(f.edtDesc(), QStringLiteral("Lab"));
    f.edtCHeader()->setText(QStringLiteral("  HELLO  "));
    f.edtEvnRelay()->setText(QStringLiteral("004"));
    f.edtGPRTZ()->setText(QStringLiteral("002"));
    f.cmbCMode()->setCurrentIndex(1);
    f.chbGSM()->setChecked(true);
    // The blank inside the number is stored as a zero and not dropped: "12 34" becomes "12034", so
    // the later digits keep their places.
    f.medEPhone(1)->setText(QStringLiteral("12 34"));
    f.cmbCType()->setCurrentIndex(TfrmController::FingerPrint);
    // Choosing this type replaces the "8 Doors" shown so far by "1 Door", which is why T_DMODE is
    // expected as "0" and not "3".
    f.cmbCTypeChange();
    // The flag must be off before the save, or the check after it would prove nothing.
    ASSERT_FALSE(s.station().comm().Controller(1, 7).FingerprintModel);
    s.messages().answer(mrNo);
    f.bbnAdd()->click();

    EXPECT_TRUE(s.station().comm().Controller(1, 7).FingerprintModel) << "before any controller load";
    const QMap<QString, QString> row = s.rows().value("FP-7");
    const QMap<QString, QString> expected { { "T_NAME", "FP-7" }, { "T_DESC", "Lab" }, { "T_TYPE", "1" },
        { "T_DMODE", "0" }, { "T_CMODE", "1" }, { "T_SITE", "REMOTE" }, { "T_BUSNO", "1" }, { "T_ADDR", "7" },
        { "T_CHEADER", "HELLO" }, { "T_EVNRELAY", "004" }, { "T_GPRTZ", "002" }, { "T_GSMMODE", "Y" },
        { "T_EPHONE1", "12034" }, { "T_EPHONE2", "0000000000" }, { "T_EPHONE3", "0000000000" } };
    // Compares the whole row as one map, so a field missing, added or wrong fails the test.
    EXPECT_EQ(row, expected);

    // Changed to door access, the slot loses the flag on Save.
    select(QStringLiteral("FP-7"));
    f.dbgDblClick();
    f.cmbCType()->setCurrentIndex(TfrmController::DoorAccess);
    f.cmbCTypeChange();
    s.messages().answer(mrNo);
    // Saving must clear the live flag just as it set it; a flag that is only ever set would leave
    // the slot with its former type.
    f.bbnMod()->click();
    EXPECT_FALSE(s.station().comm().Controller(1, 7).FingerprintModel);
    EXPECT_EQ(s.rows().value("FP-7").value("T_TYPE"), "0");
}

TEST_F(ControllerFormTest, APhoneEntryKeepsDigitsOnly)
{
    TfrmController &f = open();
    f.bbnAdd()->click();
    f.chbGSM()->setChecked(true);
    QLineEdit *phone = f.medEPhone(3);
    // The phone entries take keys only while GSM is ticked, and a disabled entry would ignore the
    // typing below.
    ASSERT_TRUE(phone->isEnabled());
    phone->clear();
    QTest::keyClicks(phone, QStringLiteral("12"));
    EXPECT_TRUE(s.messages().boxes().empty());
    // Backspace must pass the digit check, since it arrives as a key press like any other.
    QTest::keyClick(phone, Qt::Key_Backspace);
    EXPECT_EQ(phone->text(), "1");
    // The "3" is still accepted and makes "13"; the "x" then empties the entry and raises the one
    // error.
    QTest::keyClicks(phone, QStringLiteral("3x"));
    EXPECT_EQ(s.messages().errors(), QStringList { "Invalid data entry!" });
    EXPECT_EQ(phone->text(), "") << "emptied, and the key kept out";
    QTest::keyClicks(phone, QStringLiteral("65"));
    pasteBothWays(phone, QStringLiteral("+65 12-34"));
    EXPECT_EQ(phone->text(), "65") << "a pasted text with a non-digit is refused";
    // Two pastes of the same text are added after the "65", one for each way, which gives
    // "6512341234".
    pasteBothWays(phone, QStringLiteral("1234"));
    EXPECT_EQ(phone->text(), "6512341234");
    f.chbGSM()->setChecked(false);
    EXPECT_FALSE(f.grbGSM()->isEnabled());
}

TEST_F(ControllerFormTest, ThePickerWithTag1ListsDoorAccessOfTwoDoorsOrMore)
{
    // Each row fails in its own way: D1 has the right type but one door, F1 and L1 have two doors
    // but another type. D8 passes both conditions, as does C1.
    s.addController({ { "T_NAME", "D1" }, { "T_ADDR", "4" }, { "T_DMODE", "0" } });
    s.addController({ { "T_NAME", "F1" }, { "T_ADDR", "5" }, { "T_TYPE", "1" }, { "T_DMODE", "1" } });
    s.addController({ { "T_NAME", "L1" }, { "T_ADDR", "6" }, { "T_TYPE", "2" }, { "T_DMODE", "1" } });
    s.addController({ { "T_NAME", "D8" }, { "T_ADDR", "7" }, { "T_DMODE", "3" } });
    s.db().OpenControllerTables();
    StationTable &shared = s.db().ControllerTable;
    ModalSafetyNet net;
    QStringList listed;
    int sharedRows = 0;
    onNextModal<TfrmSltCtrData>([&](TfrmSltCtrData &picker) {
        listed = names(picker.tblSelData());
        // Counted while the restricted picker is open, because only then could its restriction
        // have reached the shared table. The walk leaves that table at its end.
        for (shared.first(); !shared.eof(); shared.next())
            ++sharedRows;
        picker.edtName()->setText(QStringLiteral("D8"));
        EXPECT_EQ(picker.edtCType()->text(), ControllerTypeText(QStringLiteral("0"), QStringLiteral("3")));
        EXPECT_FALSE(picker.edtCType()->isEnabled());
        picker.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    // True when the picker is closed with OK, false when it is rejected, as further down.
    ASSERT_TRUE(OpenRegistered(QStringLiteral("TfrmSltCtrData/Tag1"), nullptr));
    EXPECT_EQ(listed, QStringList({ "C1", "D8" }));
    EXPECT_EQ(sharedRows, 5) << "the data module's table is never restricted";
    // The count above had moved the shared table to its end, so OK itself must have brought it to
    // the chosen row.
    EXPECT_EQ(shared.fieldByName(QStringLiteral("T_NAME")).asString(), "D8");
    EXPECT_EQ(shared.fieldByName(QStringLiteral("CTYPE")).asString(),
        ControllerTypeText(QStringLiteral("0"), QStringLiteral("3")));

    // The plain key lists every controller and opens on the row the table stands on.
    onNextModal<TfrmSltCtrData>([&](TfrmSltCtrData &picker) {
        EXPECT_EQ(picker.fieldValue(QStringLiteral("T_NAME")), "D8");
        listed = names(picker.tblSelData());
        EXPECT_EQ(picker.windowTitle(), "Controller List");
        picker.reject();
    });
    EXPECT_FALSE(OpenRegistered(QStringLiteral("TfrmSltCtrData"), nullptr));
    EXPECT_EQ(listed, QStringList({ "C1", "D1", "D8", "F1", "L1" }));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TfrmController")));
    EXPECT_TRUE(ItemOpenerRegistered(QStringLiteral("TfrmSltCtrData")));
}

TEST_F(ControllerFormTest, TheReportPrintsTypeModeRelaysAndGsm)
{
    s.addController(
        { { "T_NAME", "GSM1" }, { "T_DESC", "Yard" }, { "T_TYPE", "1" }, { "T_CMODE", "1" }, { "T_ADDR", "8" },
            { "T_EVNRELAY", "004" }, { "T_GPRTZ", "002" }, { "T_GSMMODE", "Y" }, { "T_EPHONE1", "5550001111" } });
    // Stands in for the report services. The translation entered here lets the test see that a
    // caption is looked up without its colon, which is then added back.
    ScriptedReportServices services;
    services.translations.insert(QStringLiteral("GSM Mode"), QStringLiteral("Modo GSM"));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("controllers.pdf"));
    DbfQuery query;
    query.select(s.db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"), {},
        { QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    const ListingReportMaker maker = FindListingReport(QStringLiteral("Kx7CTRLER.DBF"), false);
    ASSERT_TRUE(maker);
    // The maker hands over a plain pointer without a parent, so the test takes ownership here.
    std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
    ASSERT_TRUE(report->report()->prepare().savePdf(pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // Runs of white space become single blanks, so a whole row of columns can be searched as one
    // text.
    const QString page = pages.first().simplified();
    EXPECT_TRUE(page.contains(QStringLiteral("Controller Setting Report")));
    // The numbers in the row are type 1, bus 0 and unit 8. For C1 below they are 0, 0 and 3, with
    // "Normal" in place of "Advance" for the other mode.
    EXPECT_TRUE(page.contains(QStringLiteral("GSM1 Yard 1 0 8 Local Advance TARVIN CONTROLS"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("C1 Front 0 0 3 Local Normal"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Event Relay : 004"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("General Purpose Relay : 002")));
    EXPECT_TRUE(page.contains(QStringLiteral("Modo GSM : Yes"))) << "translated without its \" :\"";
    EXPECT_TRUE(page.contains(QStringLiteral("Modo GSM : No")));
    EXPECT_TRUE(page.contains(QStringLiteral("Phone Set #1 : 5550001111")));
}

} // namespace
