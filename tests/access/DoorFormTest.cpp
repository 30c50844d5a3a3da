// The door form offscreen on a whole temporary station with a standard, a
// fingerprint and a lift controller: the lock table per controller kind and
// mode, the forced values of a fingerprint controller, the toggles and their
// interlocks, the Add checks, what Save stores, what is shown for bad stored
// values, and a deleted door leaving the access levels.

#include "DoorStation.h"

#include "dbase/DbfRefusal.h"
#include "ui/FormRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TfrmFindRec.h"

#include <QFocusEvent>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

using Row = DoorStation::Row;

// Drives the door form through its own buttons and compares captions, enabled states, message
// boxes and stored rows with what is expected. DoorStation owns the form, the tables and the
// scripted answers: pickController and pickZone say what the pickers return, an empty text meaning
// Cancel, and boxes() answers and records the messages. The Add and Modify buttons work in two
// clicks, the first entering the mode and the second saving, while Close acts as Cancel in
// between. Answers must therefore be set before the click that opens a picker or a question.
class DoorFormTest : public ::testing::Test
{
protected:
    // The two orders of these doors differ, and tests rely on it: by name D-FP comes first, then
    // D-LIFT and D-STD, while by bus, unit and door the order is D-STD (unit 2), D-FP (unit 4),
    // D-LIFT (unit 5).
    DoorFormTest()
    {
        s.addDoor({ { "T_NAME", "D-STD" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
            { "T_DOORNO", "1" } });
        s.addDoor({ { "T_NAME", "D-FP" }, { "T_CTRLTAG", "FP" }, { "T_BUSNO", "0" }, { "T_ADDR", "4" },
            { "T_DOORNO", "0" } });
        s.addDoor({ { "T_NAME", "D-LIFT" }, { "T_CTRLTAG", "LIFT" }, { "T_BUSNO", "0" }, { "T_ADDR", "5" },
            { "T_DOORNO", "1" } });
    }

    // The form keeps its mode in the tag of the Close button, where 0 means that neither Add nor
    // Modify is under way.
    bool browsing() const { return s.form->bbnClose()->property("tag").toInt() == 0; }

    DoorStation s;
};

TEST_F(DoorFormTest, ShowsTheFourPagesAndTheGrid)
{
    TfrmDoor &f = s.open();
    EXPECT_EQ(f.windowTitle(), "Door Setting");
    QStringList pages;
    for (int i = 0; i < f.pageControl()->count(); ++i)
        pages << f.pageControl()->widget(i)->objectName();
    EXPECT_EQ(pages, QStringList({ "tbsSetup", "tbsDetail", "tbsLPIN", "tbsAlarm" }));
    QStringList headers;
    for (int c = 0; c < f.grid()->model()->columnCount(); ++c)
        headers << f.grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({ "Tag Name", "Bus No", "Unit No", "Door No", "Entry L.Code", "Exit L.Code" }));
    // The pointers are dropped, as only the lookup matters here. The spelling is the form's own
    // and not uniform, medLPIN1 beside medLPin2, and the other tests use the same names.
    for (const char *name : { "speDoorNo", "speLcRel", "speDrOpen", "speInCode", "speOutCode", "speDCountMax",
             "speArmDura", "speDisArmDura", "speAPELimit", "cmbEmerMode", "medEmerPIN", "medLPIN1", "medLPin2",
             "medLPin10", "medAPIN1", "medAPIN2", "PasswordEdit", "bbnSecMode", "bbnTAttMode", "bbnUComPIN",
             "bbnPINMode", "bbnCardPINMode", "bbnDCardMode", "bbnDCountMode", "bbnFireAMode", "bbnAlarmMode",
             "bbnDrInterMode", "pnlDrInterTz", "bbnCardPINTz", "bbnExitBTz", "bbnALcRelTz", "bbnDCountTz", "bbnArmTz",
             "bbnOutputTz", "bbnAPIN1Tz", "bbnAPIN2Tz", "bbnLPIN1Tz", "bbnLPIN10Tz", "bbnCardTZ", "bbnPINFPTZ",
             "bbnCardFPTZ", "bbnCardPINFPTZ", "bbnDualFPTZ", "edtCtlTag", "bbnCtlTag", "lblCModel", "pnlBusNo",
             "pnlUnitNo", "edtName", "edtDesc", "bbnSend" })
        s.control(name);
    EXPECT_EQ(s.text("edtName"), "D-FP") << "the first door by name";
    EXPECT_TRUE(f.fingerprintFlag());
}

// Controller kind x control x mode: enabled or not.
TEST_F(DoorFormTest, LockTableByControllerKindAndMode)
{
    enum Mode { Browse, Add, Modify };
    struct Control
    {
        const char *name;
        bool standard, fingerprint, lift;
    };
    // Each row tells for which kinds of controller the control may be edited once Add or Modify is
    // on; in Browse all of them are locked. bbnDrInterMode is false throughout, so it stays locked
    // in every mode.
    const Control controls[] = {
        { "speLcRel", true, true, true },
        { "bbnSecMode", true, true, true },
        { "speInCode", true, true, false },
        { "speOutCode", true, true, false },
        { "cmbEmerMode", true, false, true },
        { "medEmerPIN", true, false, true },
        { "bbnPINMode", true, true, true },
        { "bbnExitBTz", true, true, true },
        { "bbnALcRelTz", true, true, true },
        { "bbnUComPIN", true, false, true },
        { "bbnDCardMode", true, false, false },
        { "bbnDCountTz", true, false, false },
        { "speDCountMax", true, false, false },
        { "bbnCardTZ", false, true, false },
        { "bbnDualFPTZ", false, true, false },
        { "medLPIN1", true, true, false },
        { "bbnLPIN2Tz", true, true, false },
        { "medLPin3", false, true, false },
        { "bbnLPIN10Tz", false, true, false },
        { "bbnFireAMode", true, true, false },
        { "bbnAlarmMode", true, false, false },
        { "medAPIN2", true, false, false },
        { "speAPELimit", true, false, false },
        { "bbnDrInterMode", false, false, false },
    };
    struct Kind
    {
        const char *controller;
        const char *door;
        int highestDoor;
    };
    // The order has to match the choice by k further down: 0 standard, 1 fingerprint, 2 lift. The
    // highest door is an index counted from 0, so 3 means four doors and 0 a single one.
    const Kind kinds[] = { { "STD", "D-STD", 3 }, { "FP", "D-FP", 0 }, { "LIFT", "D-LIFT", 1 } };
    TfrmDoor &f = s.open();
    for (int k = 0; k < 3; ++k) {
        for (Mode mode : { Browse, Add, Modify }) {
            SCOPED_TRACE(std::string(kinds[k].controller) + " mode " + std::to_string(int(mode)));
            // Add starts from a door of another kind: the choice sets the flags.
            s.showDoor(QLatin1String(kinds[mode == Add ? (k + 1) % 3 : k].door));
            if (mode == Add)
                s.addOn(QLatin1String(kinds[k].controller));
            else if (mode == Modify)
                f.bbnMod()->click();
            for (const Control &c : controls) {
                const bool editable = k == 0 ? c.standard : k == 1 ? c.fingerprint : c.lift;
                EXPECT_EQ(s.control(c.name)->isEnabled(), mode != Browse && editable) << c.name;
            }
            // The controller can be chosen only while a door is being added; Modify leaves a door
            // with the controller it has.
            EXPECT_EQ(s.control("bbnCtlTag")->isEnabled(), mode == Add);
            // The door number is part of the door's address and is fixed after Add. With a single
            // door there is nothing to choose, so the fingerprint controller locks it even in Add.
            EXPECT_EQ(f.speDoorNo()->isEnabled(), mode == Add && kinds[k].highestDoor > 0);
            if (mode == Add) {
                EXPECT_EQ(f.speDoorNo()->maximum(), kinds[k].highestDoor);
            }
            // The name is fixed once the door is stored, whereas the description can still be
            // changed in Modify.
            EXPECT_EQ(f.edtName()->isReadOnly(), mode != Add);
            EXPECT_EQ(f.edtDesc()->isReadOnly(), mode == Browse);
            if (mode != Browse)
                f.bbnClose()->click(); // Cancel
            // Each round starts from Browse. If Cancel failed to get there, the next click on Add
            // or Modify would save instead of entering the mode, so the test stops here.
            ASSERT_TRUE(browsing());
        }
    }
}

TEST_F(DoorFormTest, ALiftControllerChosenInAddModeLocksAtOnce)
{
    TfrmDoor &f = s.open();
    s.showDoor(QStringLiteral("D-STD"));
    f.bbnAdd()->click();
    // No controller has been chosen yet, so the locks still follow the door that was on show.
    EXPECT_TRUE(s.control("speInCode")->isEnabled()) << "the standard door shown before Add";
    s.pickController = QStringLiteral("LIFT");
    s.click("bbnCtlTag");
    EXPECT_TRUE(f.liftFlag());
    EXPECT_FALSE(s.control("speInCode")->isEnabled());
    EXPECT_FALSE(s.control("medLPIN1")->isEnabled());
    EXPECT_TRUE(s.control("cmbEmerMode")->isEnabled());
    // One choice fills in the tag, the model and the unit number together, and the locks change
    // without a further click.
    EXPECT_EQ(s.text("edtCtlTag"), "LIFT");
    EXPECT_EQ(s.text("lblCModel"), "Tarvin LF 2-Door");
    EXPECT_EQ(s.text("pnlUnitNo"), "5");
    // Cancel in the picker changes nothing.
    s.pickController.clear();
    s.click("bbnCtlTag");
    EXPECT_EQ(s.text("edtCtlTag"), "LIFT");
}

TEST_F(DoorFormTest, AFingerprintControllerForcesItsValues)
{
    TfrmDoor &f = s.open();
    s.showDoor(QStringLiteral("D-STD"));
    f.bbnAdd()->click();
    s.control<QComboBox>("cmbEmerMode")->setCurrentIndex(2);
    s.control<QLineEdit>("medEmerPIN")->setText(QStringLiteral("1234"));
    s.control<QSpinBox>("speDCountMax")->setValue(25);
    // All six zones get the same value first, so the forced ones can be told from those left
    // alone: four fall back to 000 and two keep 005.
    for (const char *zone : { "bbnExitBTz", "bbnPINFPTZ", "bbnCardPINFPTZ", "bbnDualFPTZ", "bbnCardTZ", "bbnCardFPTZ" })
        s.control<QPushButton>(zone)->setText(QStringLiteral("005"));
    s.pickController = QStringLiteral("FP");
    s.click("bbnCtlTag");
    // The values are replaced as soon as the controller is picked, before anything is saved. The
    // mode set to entry 2, the PIN 1234 and the limit 25 are all lost.
    EXPECT_TRUE(f.fingerprintFlag());
    EXPECT_EQ(s.text("cmbEmerMode"), "Lock Release");
    EXPECT_EQ(s.text("medEmerPIN"), "0000");
    EXPECT_EQ(s.text("speDCountMax"), "0");
    for (const char *zone : { "bbnExitBTz", "bbnPINFPTZ", "bbnCardPINFPTZ", "bbnDualFPTZ" })
        EXPECT_EQ(s.text(zone), "000") << zone;
    EXPECT_EQ(s.text("bbnCardTZ"), "005");
    EXPECT_EQ(s.text("bbnCardFPTZ"), "005");
    // A highest door index of 0 keeps door 0.
    EXPECT_FALSE(f.speDoorNo()->isEnabled());
    EXPECT_EQ(f.speDoorNo()->value(), 0);
    EXPECT_EQ(f.speDoorNo()->maximum(), 0);
}

TEST_F(DoorFormTest, TogglesAndInterlocks)
{
    // One row of the table: captions put on the buttons directly, one action by the user, and the
    // captions expected afterwards. Setting a caption does not press the button, so the starting
    // state triggers no interlock.
    struct Step
    {
        const char *what;
        QMap<QString, QString> before; // captions set first
        std::function<void(DoorStation &)> act;
        QMap<QString, QString> after;
    };
    // The returned function keeps only the pointer to the name, which is sound because the names
    // are string literals that last for the whole run.
    const auto press = [](const char *name) { return [name](DoorStation &s) { s.click(name); }; };
    // The zone has to be in place before the click, since the click opens the picker. An empty
    // zone is Cancel and leaves the caption as it was.
    const auto pick = [](const char *button, const char *zone) {
        return [button, zone](DoorStation &s) {
            s.pickZone = QLatin1String(zone);
            s.click(button);
        };
    };
    // All steps run in one Add session and captions carry over. The last two set none of their own
    // and need the step before them: with 001 chosen each time, Security goes On to Off, Off to On
    // and On to Off. Elsewhere a partner changes only where listed: turning Security On clears
    // zone 001 but not 005, and turning the common PIN off leaves PIN Mode alone. After the card +
    // PIN picker the zone shown decides, so Cancel on 005 switches Dual-Card off and Cancel on 000
    // does not.
    const Step steps[] = {
        { "Security On with auto-lock release 001", { { "bbnSecMode", "Off" }, { "bbnALcRelTz", "001" } },
            press("bbnSecMode"), { { "bbnSecMode", "On" }, { "bbnALcRelTz", "000" } } },
        { "Security On with auto-lock release 005", { { "bbnSecMode", "Off" }, { "bbnALcRelTz", "005" } },
            press("bbnSecMode"), { { "bbnSecMode", "On" }, { "bbnALcRelTz", "005" } } },
        { "Security Off leaves the zone", { { "bbnSecMode", "On" }, { "bbnALcRelTz", "001" } }, press("bbnSecMode"),
            { { "bbnSecMode", "Off" }, { "bbnALcRelTz", "001" } } },
        { "PIN Mode On", { { "bbnPINMode", "Off" }, { "bbnUComPIN", "Yes" } }, press("bbnPINMode"),
            { { "bbnPINMode", "On" }, { "bbnUComPIN", "No" } } },
        { "Use Common PIN Yes", { { "bbnPINMode", "On" }, { "bbnUComPIN", "No" } }, press("bbnUComPIN"),
            { { "bbnPINMode", "Off" }, { "bbnUComPIN", "Yes" } } },
        { "Use Common PIN No", { { "bbnPINMode", "On" }, { "bbnUComPIN", "Yes" } }, press("bbnUComPIN"),
            { { "bbnPINMode", "On" }, { "bbnUComPIN", "No" } } },
        { "Card + PIN On", { { "bbnCardPINMode", "Off" }, { "bbnDCardMode", "On" } }, press("bbnCardPINMode"),
            { { "bbnCardPINMode", "On" }, { "bbnDCardMode", "Off" } } },
        { "Dual-Card On", { { "bbnCardPINMode", "On" }, { "bbnDCardMode", "Off" }, { "bbnCardPINTz", "005" } },
            press("bbnDCardMode"),
            { { "bbnCardPINMode", "Off" }, { "bbnDCardMode", "On" }, { "bbnCardPINTz", "000" } } },
        { "a caption that is neither counts as on", { { "bbnAlarmMode", "?" } }, press("bbnAlarmMode"),
            { { "bbnAlarmMode", "Off" } } },
        { "Attendance", { { "bbnTAttMode", "Yes" } }, press("bbnTAttMode"), { { "bbnTAttMode", "No" } } },
        { "card + PIN zone picked", { { "bbnDCardMode", "On" }, { "bbnCardPINTz", "000" } },
            pick("bbnCardPINTz", "005"), { { "bbnCardPINTz", "005" }, { "bbnDCardMode", "Off" } } },
        { "card + PIN zone cancelled on 005", { { "bbnDCardMode", "On" }, { "bbnCardPINTz", "005" } },
            pick("bbnCardPINTz", ""), { { "bbnCardPINTz", "005" }, { "bbnDCardMode", "Off" } } },
        { "card + PIN zone cancelled on 000", { { "bbnDCardMode", "On" }, { "bbnCardPINTz", "000" } },
            pick("bbnCardPINTz", ""), { { "bbnCardPINTz", "000" }, { "bbnDCardMode", "On" } } },
        { "auto-lock release 005 picked", { { "bbnSecMode", "Off" }, { "bbnALcRelTz", "000" } },
            pick("bbnALcRelTz", "005"), { { "bbnALcRelTz", "005" }, { "bbnSecMode", "On" } } },
        { "auto-lock release 001 picked: Security flips Off", { { "bbnSecMode", "On" }, { "bbnALcRelTz", "000" } },
            pick("bbnALcRelTz", "001"), { { "bbnALcRelTz", "001" }, { "bbnSecMode", "Off" } } },
        { "and again: Security flips On", {}, pick("bbnALcRelTz", "001"),
            { { "bbnALcRelTz", "001" }, { "bbnSecMode", "On" } } },
        { "cancelled on 001 flips too", {}, pick("bbnALcRelTz", ""),
            { { "bbnALcRelTz", "001" }, { "bbnSecMode", "Off" } } },
    };
    s.open();
    s.addOn(QStringLiteral("STD"));
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // Buttons not named here keep whatever the steps before left on them.
        for (auto it = step.before.begin(); it != step.before.end(); ++it)
            s.control<QPushButton>(it.key().toLatin1().constData())->setText(it.value());
        step.act(s);
        for (auto it = step.after.begin(); it != step.after.end(); ++it)
            EXPECT_EQ(s.text(it.key().toLatin1().constData()), it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(s.zonesOffered.contains(QStringLiteral("001"))) << "the picker opens on the zone shown";
    // None of the interlocks tells the user about the partner it changed.
    EXPECT_TRUE(s.boxes().boxes().empty());
}

TEST_F(DoorFormTest, BlankCounterLimitIsRefused)
{
    s.open();
    s.addOn(QStringLiteral("STD"));
    auto *limit = s.control<QSpinBox>("speDCountMax");
    // Starting from 12 makes the result telling: a spin box left to itself would by default go
    // back to its previous value when the text is blank, while the form reports the entry and sets
    // 0.
    limit->setValue(12);
    limit->findChild<QLineEdit *>()->clear();
    QFocusEvent out(QEvent::FocusOut);
    // sendEvent delivers the event before it returns, so the message and the new value can be
    // checked at once, and the test does not depend on the offscreen window having the focus.
    QApplication::sendEvent(limit, &out);
    EXPECT_EQ(s.boxes().errors(), QStringList { "Invalid data entry!" });
    EXPECT_EQ(limit->value(), 0);
    EXPECT_EQ(limit->text(), "0");
    // The others change by their arrows only.
    EXPECT_TRUE(s.control<QSpinBox>("speLcRel")->findChild<QLineEdit *>()->isReadOnly());
    EXPECT_FALSE(limit->findChild<QLineEdit *>()->isReadOnly());
}

TEST_F(DoorFormTest, AddChecksInOrder)
{
    // Takes door 3 of unit 2, so that a new name with that door number collides by address alone.
    s.addDoor(
        { { "T_NAME", "OTHER" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" }, { "T_DOORNO", "3" } });
    struct Case
    {
        const char *what;
        const char *name;
        const char *controller; // empty: none chosen
        int door;
        QStringList box; // first and second line
    };
    // Each case has one thing wrong. The message for a taken name shows the trimmed name, D-STD
    // for a typed blank and D-STD, whereas a taken door is reported with name, bus, unit and door:
    // D-NEW, 0, 2, 3.
    const Case cases[] = {
        { "blank name", "   ", "STD", 0, { "Error :", "Invalid blank data entry!" } },
        { "name taken, typed with a blank", " D-STD", "STD", 0, { "Record already existed!", "Record : (D-STD)" } },
        { "door taken", "D-NEW", "STD", 3, { "Record already existed!", "Record : (D-NEW, 0, 2, 3)" } },
        { "no controller chosen", "D-NEW", "", 0, { "Error :", "Invalid data entry!" } },
    };
    TfrmDoor &f = s.open();
    const auto before = s.rows(QStringLiteral("Kx7DOOR.DBF"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.boxes().clear();
        // Enters Add mode; the second click below tries to save.
        f.bbnAdd()->click();
        // The picker is left unopened for the case without a controller, so the new door still has
        // none when it is saved.
        if (*c.controller) {
            s.pickController = QLatin1String(c.controller);
            s.click("bbnCtlTag");
        }
        f.edtName()->setText(QLatin1String(c.name));
        f.speDoorNo()->setValue(c.door);
        f.bbnAdd()->click();
        ASSERT_EQ(s.boxes().boxes().size(), 1u);
        EXPECT_EQ(QStringList({ s.boxes().boxes()[0].lines.Line1, s.boxes().boxes()[0].lines.Line2 }), c.box);
        EXPECT_EQ(s.rows(QStringLiteral("Kx7DOOR.DBF")), before) << "nothing written";
        // A refused Add also ends the mode, which is why each case can start with a fresh click on
        // Add.
        EXPECT_TRUE(browsing());
    }
}

TEST_F(DoorFormTest, NameTakenAfterFindWithTheGridInDoorOrder)
{
    TfrmDoor &f = s.open();
    ModalSafetyNet net;
    // The answer has to be set up first, because the click on Find does not return until the
    // dialog is closed.
    onNextModal<TfrmFindRec>([](TfrmFindRec &find) {
        QTest::keyClicks(find.edtName(), QStringLiteral("D-LIFT"));
        find.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    f.bbnFind()->click();
    EXPECT_EQ(f.edtName()->text(), "D-LIFT") << "the row found stays current";
    // The search goes by name, yet the table stays on the index by address. The check for a taken
    // name below has to work with that index in force.
    EXPECT_EQ(f.table().indexName(), "I_FIELD");
    QStringList order;
    for (int r = 0; r < f.grid()->model()->rowCount(); ++r)
        order << f.grid()->model()->index(r, 0).data().toString();
    EXPECT_EQ(order, QStringList({ "D-STD", "D-FP", "D-LIFT" })) << "bus, unit and door order";

    s.addOn(QStringLiteral("STD"));
    f.edtName()->setText(QStringLiteral("D-LIFT"));
    // Door 2 of the standard controller is free, so the name is the only reason to refuse.
    f.speDoorNo()->setValue(2);
    f.bbnAdd()->click();
    ASSERT_EQ(s.boxes().boxes().size(), 1u);
    EXPECT_EQ(s.boxes().boxes()[0].text(), "Record already existed!\nRecord : (D-LIFT)");
    EXPECT_EQ(s.rows(QStringLiteral("Kx7DOOR.DBF")).size(), 3);
}

TEST_F(DoorFormTest, SaveStoresTheFormats)
{
    // The master PIN is no control of the form: it comes from the station's settings and is copied
    // into the T_MASTER of the door being saved.
    s.station().settings().writeString(
        QStringLiteral("Installation"), QStringLiteral("DoorMasterPIN"), QStringLiteral("123456"));
    TfrmDoor &f = s.open();
    s.addOn(QStringLiteral("STD"));
    // The blanks around the name are dropped before it is stored, so the row is found under NEW-1.
    f.edtName()->setText(QStringLiteral("  NEW-1 "));
    f.edtDesc()->setText(QStringLiteral("Back door"));
    f.speDoorNo()->setValue(3);
    s.control<QSpinBox>("speInCode")->setValue(7);
    s.control<QSpinBox>("speOutCode")->setValue(12);
    s.control<QSpinBox>("speLcRel")->setValue(5);
    s.control<QSpinBox>("speDCountMax")->setValue(42);
    s.control<QComboBox>("cmbEmerMode")->setCurrentIndex(2);
    // A PIN typed too short is filled up with zeros on the right, 12 becoming 1200. A short PIN
    // read from the table is filled on the left instead, as the test of bad stored values shows.
    s.control<QLineEdit>("medEmerPIN")->setText(QStringLiteral("12"));
    // A password of blanks is stored as the default that a new door shows, and the empty zone
    // caption below as 000.
    s.control<QLineEdit>("PasswordEdit")->setText(QStringLiteral("  "));
    s.control<QPushButton>("bbnCardPINTz")->setText(QString());
    s.click("bbnAlarmMode");
    f.bbnAdd()->click();
    EXPECT_TRUE(s.boxes().boxes().empty()) << s.boxes().errors().join(u'|').toStdString();
    Row row = s.rows(QStringLiteral("Kx7DOOR.DBF")).value(QStringLiteral("NEW-1"));
    // The two keys are built from fixed-width parts: T_FIELD is bus 00, unit 02 and door 03, and
    // T_FIELD1 adds the entry code 07 and the exit code 12. T_OPEN and the other fields not set
    // above show the defaults of a new door.
    const Row expected { { "T_NAME", "NEW-1" }, { "T_DESC", "Back door" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" },
        { "T_ADDR", "2" }, { "T_DOORNO", "3" }, { "T_FIELD", "000203" }, { "T_FIELD1", "0002030712" },
        { "T_LOCK", "5" }, { "T_OPEN", "15" }, { "T_INZONE", "07" }, { "T_OUTZONE", "12" }, { "T_EMER", "2" },
        { "T_EPIN", "1200" }, { "T_MASTER", "123456" }, { "T_PASSWORD", "7146082959" }, { "T_SEC", "Y" },
        { "T_TIMEATT", "Y" }, { "T_COMM", "N" }, { "T_ALM", "Y" }, { "T_CPINTZ", "000" }, { "T_EBTZ", "001" },
        { "T_MAXCOUNT", "0042" }, { "T_INTER", "000" }, { "T_PIN1", "0000" }, { "T_PIN10TZ", "000" } };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(row.value(it.key()), it.value()) << it.key().toStdString();

    // Modify: T_FIELD stays, T_FIELD1 and T_MASTER are written again.
    DbfTable t;
    t.open(s.db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef(QStringLiteral("Kx7DOOR"))->indexes);
    t.setIndex(QStringLiteral("I_NAME"));
    ASSERT_TRUE(t.findKey(QStringLiteral("NEW-1")));
    t.edit();
    // Puts a different master PIN into the row behind the form's back, so that finding 123456
    // again proves that Modify wrote it.
    t.fieldByName(QStringLiteral("T_MASTER")).setAsString(QStringLiteral("999"));
    t.post();
    t.close();
    s.showDoor(QStringLiteral("NEW-1"));
    f.bbnMod()->click();
    s.control<QSpinBox>("speOutCode")->setValue(9);
    f.bbnMod()->click();
    row = s.rows(QStringLiteral("Kx7DOOR.DBF")).value(QStringLiteral("NEW-1"));
    EXPECT_EQ(row.value("T_FIELD"), "000203");
    // Only the last two digits differ from the first save, since just the exit code went from 12
    // to 09.
    EXPECT_EQ(row.value("T_FIELD1"), "0002030709");
    EXPECT_EQ(row.value("T_MASTER"), "123456");
}

TEST_F(DoorFormTest, AFingerprintDoorStoresNoEmergencyMode)
{
    DbfTable t;
    t.open(s.db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef(QStringLiteral("Kx7DOOR"))->indexes);
    t.setIndex(QStringLiteral("I_NAME"));
    ASSERT_TRUE(t.findKey(QStringLiteral("D-FP")));
    t.edit();
    // The values go in through the table because the form locks both controls for this kind of
    // controller.
    t.fieldByName(QStringLiteral("T_EMER")).setAsString(QStringLiteral("2"));
    t.fieldByName(QStringLiteral("T_EPIN")).setAsString(QStringLiteral("4321"));
    t.post();
    t.close();
    TfrmDoor &f = s.open();
    s.showDoor(QStringLiteral("D-FP"));
    // Two clicks with no change between them: saving alone is enough to replace the stored mode
    // and PIN.
    f.bbnMod()->click();
    f.bbnMod()->click();
    Row row = s.rows(QStringLiteral("Kx7DOOR.DBF")).value(QStringLiteral("D-FP"));
    EXPECT_EQ(row.value("T_EMER"), "0");
    EXPECT_EQ(row.value("T_EPIN"), "0000");
    // A new door on the fingerprint controller likewise.
    s.addOn(QStringLiteral("FP"));
    f.edtName()->setText(QStringLiteral("FP-2"));
    // Door 0 of FP is taken by D-FP; the check of the address refuses it first.
    f.bbnAdd()->click();
    EXPECT_EQ(s.boxes().boxes().back().lines.Line2, "Record : (FP-2, 0, 4, 0)");
}

TEST_F(DoorFormTest, DisplayDefaultsForBadStoredValues)
{
    // The name sorts before the other doors, so the form opens on this row without a search.
    s.addDoor({ { "T_NAME", "A-BAD" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
        { "T_DOORNO", "2" }, { "T_EMER", "7" }, { "T_OPEN", "" }, { "T_LOCK", "x" }, { "T_PASSWORD", "12ab" },
        { "T_EBTZ", "x" }, { "T_CPINTZ", "" }, { "T_ARMTZ", "7" }, { "T_EPIN", "" }, { "T_PIN3", "12" },
        { "T_SEC", "y" }, { "T_TIMEATT", "Y" }, { "T_INTER", "12" } });
    s.open();
    EXPECT_EQ(s.text("edtName"), "A-BAD");
    // Defaults differ by field: an unreadable exit button zone shows 001 but an empty card + PIN
    // zone 000, and an empty open time shows 10 although a new door gets 15. Short numbers are
    // padded, 7 to 007 and 12 to 0012, except in pnlDrInterTz, which shows 12 as stored. Only a
    // capital Y counts as yes, so y shows Off.
    const QMap<QString, QString> shown { { "cmbEmerMode", "Lock Release" }, { "speDrOpen", "10" }, { "speLcRel", "10" },
        { "PasswordEdit", "7146082959" }, { "bbnExitBTz", "001" }, { "bbnCardPINTz", "000" }, { "bbnArmTz", "007" },
        { "medEmerPIN", "0000" }, { "medLPin3", "0012" }, { "bbnSecMode", "Off" }, { "bbnTAttMode", "Yes" },
        { "pnlDrInterTz", "12" }, { "lblCModel", "Tarvin 4-Door" } };
    for (auto it = shown.begin(); it != shown.end(); ++it)
        EXPECT_EQ(s.text(it.key().toLatin1().constData()), it.value()) << it.key().toStdString();
}

// A door whose controller has gone (none at its bus and unit, or an address
// no controller can have) shows "N/A" as its controller's type.
TEST_F(DoorFormTest, ADoorWhoseControllerIsGoneShowsNoType)
{
    const struct
    {
        const char *name, *bus, *unit, *type;
    } doors[]
        = { { "A-GONE", "1", "9", "N/A" }, { "B-FAR", "7", "40", "N/A" }, { "C-STD", "0", "2", "Tarvin 4-Door" } };
    for (const auto &d : doors)
        s.addDoor({ { "T_NAME", d.name }, { "T_CTRLTAG", "OLD" }, { "T_BUSNO", d.bus }, { "T_ADDR", d.unit },
            { "T_DOORNO", "1" } });
    s.open();
    for (const auto &d : doors) {
        SCOPED_TRACE(d.name);
        s.showDoor(QLatin1String(d.name));
        EXPECT_EQ(s.text("lblCModel"), d.type);
    }
}

TEST_F(DoorFormTest, ANewDoorShowsTheNewColumn)
{
    TfrmDoor &f = s.open();
    f.bbnAdd()->click();
    // The form was showing D-FP, a fingerprint door on unit 4, before Add. Unit 0, N/A and the
    // values below show that nothing is carried over from it.
    const QMap<QString, QString> shown { { "edtCtlTag", "N/A" }, { "lblCModel", "N/A" }, { "pnlBusNo", "0" },
        { "pnlUnitNo", "0" }, { "speDoorNo", "0" }, { "speLcRel", "10" }, { "speDrOpen", "15" },
        { "cmbEmerMode", "Lock Release" }, { "medEmerPIN", "0000" }, { "PasswordEdit", "7146082959" },
        { "bbnSecMode", "On" }, { "bbnTAttMode", "Yes" }, { "bbnUComPIN", "No" }, { "bbnPINMode", "Off" },
        { "bbnExitBTz", "001" }, { "bbnALcRelTz", "000" }, { "bbnLPIN10Tz", "000" }, { "pnlDrInterTz", "000" },
        { "medAPIN2", "0000" }, { "speAPELimit", "0" } };
    for (auto it = shown.begin(); it != shown.end(); ++it)
        EXPECT_EQ(s.text(it.key().toLatin1().constData()), it.value()) << it.key().toStdString();
    // Without a controller the limit is the widest one, door 31; choosing a controller narrows it,
    // to 3 for the standard one.
    EXPECT_EQ(f.speDoorNo()->maximum(), 31);
    EXPECT_EQ(f.pageControl()->currentWidget()->objectName(), "tbsSetup");
}

TEST_F(DoorFormTest, PresetModeKeepsTheOpenersController)
{
    // A controller with no door yet.
    s.addController({ "NEWC", "0", "1", "0", "7" });
    ModalSafetyNet net;
    bool shown = false;
    // The callback gets the dialog before it is shown, which is the moment to preset the
    // controller. The call returns only after the dialog has been closed, so the locals captured
    // by reference are still alive when the timer fires.
    ASSERT_TRUE(OpenSetupForm(QStringLiteral("Kx7DOOR.DBF"), nullptr, [&](QDialog &dialog) {
        // A cast to a reference throws if another form was opened, so the test cannot go on with
        // the wrong dialog.
        auto &form = dynamic_cast<TfrmDoor &>(dialog);
        form.PresetController(QStringLiteral("NEWC"), QStringLiteral("Tarvin 2-Door"), 0, 7);
        // A delay of 0 queues the steps until the dialog's own event loop runs; done directly here
        // they would come before the form is on screen.
        QTimer::singleShot(0, &form, [&] {
            shown = true;
            EXPECT_TRUE(form.presetMode());
            form.bbnAdd()->click();
            // This button is normally free in Add mode. In preset mode it stays locked, so the new
            // door cannot be moved to another controller.
            EXPECT_FALSE(form.findChild<QWidget *>(QStringLiteral("bbnCtlTag"))->isEnabled());
            EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("edtCtlTag"))->text(), "NEWC");
            EXPECT_TRUE(form.speDoorNo()->isEnabled());
            EXPECT_EQ(form.speDoorNo()->maximum(), 1);
            form.edtName()->setText(QStringLiteral("NEWC-D1"));
            form.speDoorNo()->setValue(1);
            form.bbnAdd()->click();
            // Saving has brought the form back to Browse, so this click closes the dialog and lets
            // OpenSetupForm return.
            form.bbnClose()->click();
        });
    }));
    // Without this check the test could pass over the steps in the timer if they were never run.
    EXPECT_TRUE(shown);
    const Row row = s.rows(QStringLiteral("Kx7DOOR.DBF")).value(QStringLiteral("NEWC-D1"));
    EXPECT_EQ(row.value("T_CTRLTAG"), "NEWC");
    EXPECT_EQ(row.value("T_ADDR"), "7");
    EXPECT_EQ(row.value("T_FIELD"), "000701");
    EXPECT_EQ(s.station().comm().DoorName(0, 7, 1).Name, "NEWC-D1") << "door names reloaded after close";
}

TEST_F(DoorFormTest, DeletedDoorLeavesEveryAccessLevel)
{
    QString full;
    // The zones run from 101 to 132, so no door starts with 000 and a cleared one stands out.
    for (int n = 1; n <= 32; ++n)
        full += QStringLiteral("%1").arg(n + 100, 3, 10, QLatin1Char('0'));
    // Only C0103 belongs to bus 1, unit 3. C0102 is another unit and C0003 another bus, and both
    // must come through unchanged.
    s.putRow(QStringLiteral("Kx7DACC.DBF"),
        { { "T_NAME", "002" }, { "C0103", full }, { "C0102", full }, { "C0003", full } });
    s.putRow(QStringLiteral("Kx7DACC.DBF"), { { "T_NAME", "003" }, { "C0103", full } });
    // 15 characters cover doors 0 to 4. Door 5 is not in this column, and the delete must not
    // lengthen it.
    s.putRow(QStringLiteral("Kx7DACC.DBF"), { { "T_NAME", "004" }, { "C0103", full.left(15) } });
    s.addDoor(
        { { "T_NAME", "B1U3D5" }, { "T_CTRLTAG", "FAR" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" }, { "T_DOORNO", "5" } });
    const auto before = s.rows(QStringLiteral("Kx7DACC.DBF"));

    TfrmDoor &f = s.open();
    s.showDoor(QStringLiteral("B1U3D5"));
    s.boxes().answer(mrYes);
    f.bbnDel()->click();
    ASSERT_EQ(s.boxes().boxes().size(), 1u);
    EXPECT_EQ(s.boxes().boxes()[0].text(), "Confirm to delete this record?\nRecord : (B1U3D5)");
    EXPECT_FALSE(s.rows(QStringLiteral("Kx7DOOR.DBF")).contains(QStringLiteral("B1U3D5")));

    QMap<QString, Row> expected = before;
    QString cleared = full;
    // Door 5 starts at character 5 * 3 = 15, where 106 gives way to 000.
    cleared.replace(15, 3, QStringLiteral("000"));
    expected[QStringLiteral("002")][QStringLiteral("C0103")] = cleared;
    expected[QStringLiteral("003")][QStringLiteral("C0103")] = cleared;
    // Comparing whole tables also shows that no other level, column or field was touched.
    EXPECT_EQ(s.rows(QStringLiteral("Kx7DACC.DBF")), expected);
    EXPECT_EQ(f.edtName()->text(), "D-FP") << "the first row";

    // Any answer but Yes keeps the door.
    s.boxes().clear();
    // The answer of the first delete has been used up, so the second question needs its own.
    s.boxes().answer(mrNo);
    f.bbnDel()->click();
    EXPECT_TRUE(s.rows(QStringLiteral("Kx7DOOR.DBF")).contains(QStringLiteral("D-FP")));
}

TEST_F(DoorFormTest, ALevelThatCannotBeWrittenKeepsTheDoorAndEveryLevel)
{
    QString full;
    for (int n = 1; n <= 32; ++n)
        full += QStringLiteral("%1").arg(n + 100, 3, 10, QLatin1Char('0'));
    // Level 002 is cleared before 003 is refused, so the test covers a delete that stops halfway
    // and has to undo its own work.
    for (const char *level : { "002", "003" })
        s.putRow(QStringLiteral("Kx7DACC.DBF"), { { "T_NAME", level }, { "C0103", full } });
    s.addDoor(
        { { "T_NAME", "B1U3D5" }, { "T_CTRLTAG", "FAR" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" }, { "T_DOORNO", "5" } });
    const auto levels = s.rows(QStringLiteral("Kx7DACC.DBF"));
    const auto doors = s.rows(QStringLiteral("Kx7DOOR.DBF"));
    // Another user holds level 003 in edit: the engine refuses the form's write of it.
    DbfTable held;
    // A second table object on the same file plays the other user. It is declared in the test's
    // own scope so that the edit lasts beyond the delete and the checks.
    held.open(s.db().SysDataPath(), QStringLiteral("Kx7DACC.DBF"));
    for (held.first(); !held.eof(); held.next())
        if (held.fieldByName(QStringLiteral("T_NAME")).asString() == "003") {
            held.edit();
            break;
        }

    TfrmDoor &f = s.open();
    s.showDoor(QStringLiteral("B1U3D5"));
    s.boxes().answer(mrYes);
    f.bbnDel()->click();
    ASSERT_EQ(s.boxes().errors().size(), 1);
    EXPECT_TRUE(s.boxes().errors().front().contains(QStringLiteral("edited")))
        << s.boxes().errors().front().toStdString();
    // The contents are compared with those read before the delete, so a level left half changed
    // would show as well as a missing one.
    EXPECT_EQ(s.rows(QStringLiteral("Kx7DACC.DBF")), levels) << "level 002 cleared, then put back";
    EXPECT_EQ(s.rows(QStringLiteral("Kx7DOOR.DBF")), doors) << "the door is back";
}

// An access level another program deleted meanwhile has no door to clear:
// Delete passes over it, clears the door from the other levels and deletes
// the door, saying nothing of the engine's refusal.
TEST_F(DoorFormTest, ALevelAnotherProgramDeletedIsPassedOverAndTheDoorDeleted)
{
    QString full;
    for (int n = 1; n <= 32; ++n)
        full += QStringLiteral("%1").arg(n + 100, 3, 10, QLatin1Char('0'));
    QString cleared = full;
    cleared.replace(15, 3, QStringLiteral("000"));
    for (const char *level : { "002", "003" })
        s.putRow(QStringLiteral("Kx7DACC.DBF"), { { "T_NAME", level }, { "C0103", full } });
    TfrmDoor &f = s.open();
    // The refusal hits the first write to the levels in one round and the second in the other, so
    // the level passed over comes once before and once after the one that is cleared.
    for (const int gone : { 1, 2 }) {
        SCOPED_TRACE(gone);
        // The previous round deleted this door, so it is added again, and FormActivate lets the
        // open form take in the new row.
        s.addDoor({ { "T_NAME", "B1U3D5" }, { "T_CTRLTAG", "FAR" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" },
            { "T_DOORNO", "5" } });
        f.FormActivate();
        s.showDoor(QStringLiteral("B1U3D5"));
        s.boxes().clear();
        s.boxes().answer(mrYes);
        {
            // The refusal is limited to this block, so that writing the levels back at the end of
            // the round is not refused as well. The count is read before the block ends and proves
            // that the refusal did happen.
            const DbfRefusal::Scoped refused(QStringLiteral("Kx7DACC.DBF"), DbfError::RecordGone, gone);
            f.bbnDel()->click();
            EXPECT_EQ(DbfRefusal::fired(), 1);
        }
        // The one box is the question about deleting; an error message would make it two.
        ASSERT_EQ(s.boxes().boxes().size(), 1u) << s.boxes().boxes().back().text().toStdString();
        EXPECT_TRUE(s.boxes().boxes()[0].question);
        EXPECT_FALSE(s.rows(QStringLiteral("Kx7DOOR.DBF")).contains(QStringLiteral("B1U3D5")));
        // The level refused stays as the switch leaves it (the levels in name
        // order); the other is cleared.
        const auto levels = s.rows(QStringLiteral("Kx7DACC.DBF"));
        EXPECT_EQ(levels.value(QStringLiteral("002")).value("C0103"), gone == 1 ? full : cleared);
        EXPECT_EQ(levels.value(QStringLiteral("003")).value("C0103"), gone == 1 ? cleared : full);
        DbfTable t;
        t.open(s.db().SysDataPath(), QStringLiteral("Kx7DACC.DBF"));
        // Gives both levels their full column again, since the next round expects to start from
        // uncleared doors.
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.fieldByName(QStringLiteral("C0103")).setAsString(full);
            t.post();
        }
    }
}

TEST_F(DoorFormTest, UploadDoesNothingWithoutControllersOrDoors)
{
    // Makes the controller table anew and empty while the doors stay, so only the controllers are
    // lacking.
    s.db().CreateControllerTable(s.db().ControllerTable, QStringLiteral("Kx7CTRLER"), true);
    {
        TfrmDoor &f = s.open();
        // The button depends on the user's right and not on there being anything to send; the
        // click finds no rows and ends without a message.
        EXPECT_TRUE(f.bbnSend()->isEnabled());
        f.bbnSend()->click();
        EXPECT_TRUE(s.boxes().boxes().empty()) << "no controller row";
    }
    // The first form goes before the door table is closed and created again.
    s.form.reset();
    // With a controller back in place, the empty door table is the only reason left for doing
    // nothing.
    s.addController({ "STD", "0", "2", "0", "2" });
    s.db().CloseDoorTable();
    s.db().CreateDoorTable(s.db().DoorTable, QStringLiteral("Kx7DOOR"), true);
    TfrmDoor &f = s.open();
    f.bbnSend()->click();
    EXPECT_TRUE(s.boxes().boxes().empty()) << "no door row";
    // Without the right the button is disabled.
    s.setUploadRight(u'0');
    // A second form is made after the right was taken away, so its button is set up under the new
    // right.
    TfrmDoor other;
    other.show();
    EXPECT_FALSE(other.bbnSend()->isEnabled());
}

} // namespace
