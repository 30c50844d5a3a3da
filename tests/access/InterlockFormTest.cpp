// The interlock group form driven through its controls on a temporary
// station with a standard controller LOBBY (bus 1, unit 3), a second one and
// a fingerprint controller: what Add refuses and in which order, the doors
// refused because a group of their controller already holds them, the door
// marks written at Save and Delete, the download lines of a group and the
// listing read back from its PDF.

#include "DialogTestSupport.h"
#include "DoorStation.h"
#include "ReportTestSupport.h"
#include "ScriptedSender.h"

#include "access/TfrmDrInterlockSet.h"
#include "access/TfrmSltDrData.h"
#include "dbase/DbfQuery.h"
#include "dbase/DbfRefusal.h"
#include "kit/SendToControllers.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using Row = DoorStation::Row;

// The station is declared before the form and so outlives it. Tests drive the form through its
// buttons and then read the table files back, so what they compare is what was stored, not what is
// shown.
class InterlockFormTest : public ::testing::Test
{
protected:
    // The controllers are given as name, type, mode, bus and unit. LOBBY's doors have the numbers
    // 0, 1, 2, 5 and 3, so a door's number does not simply follow its place in the list, and one
    // name holds an apostrophe to try the lookups by name with it.
    InterlockFormTest()
    {
        TPortalisDB &db = st.db();
        db.CreateDrInterTable(db.DrInterTable, QStringLiteral("Kx7DRINTER"), true);
        st.addController({ "LOBBY", "0", "2", "1", "3" });
        st.addController({ "OTHER", "0", "2", "0", "6" });
        for (const auto &[name, number] :
            { std::pair { "A", "0" }, { "B", "1" }, { "C", "2" }, { "D", "5" }, { "O'NE", "3" } })
            st.addDoor({ { "T_NAME", name }, { "T_CTRLTAG", "LOBBY" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" },
                { "T_DOORNO", number } });
        st.addDoor({ { "T_NAME", "X" }, { "T_CTRLTAG", "OTHER" }, { "T_BUSNO", "0" }, { "T_ADDR", "6" },
            { "T_DOORNO", "0" } });
        st.boxes().clear();
    }
    ~InterlockFormTest() override { form.reset(); }

    TfrmDrInterlockSet &open()
    {
        form = std::make_unique<TfrmDrInterlockSet>();
        form->show();
        return *form;
    }

    // Closes the station's own table before the row is added to the file, so use it before open().
    // Once a form is up, a row from elsewhere is added with st.putRow directly.
    void putGroup(const Row &fields)
    {
        st.db().DrInterTable.close();
        st.putRow(QStringLiteral("Kx7DRINTER.DBF"), fields);
    }

    // The door picker answered with the named door (blank: Cancel).
    void pickDoor(int slot, const QString &name)
    {
        // The handler is set before the click because the picker is modal. The name is captured by
        // value, since the handler runs later, from within the click.
        onNextModal<TfrmSltDrData>([name](TfrmSltDrData &picker) {
            DbfTable &t = picker.tblSelData();
            // The picker is accepted with its table still on the matching row, so the loop has to
            // stop there. A name that is not in the list ends in Cancel, just like a blank one.
            for (t.first(); !t.eof(); t.next())
                if (picker.fieldValue(QStringLiteral("T_NAME")) == name) {
                    picker.accept();
                    return;
                }
            picker.reject();
        });
        form->bbnDoor(slot)->click();
    }

    // Starts an Add and answers the controller picker; an empty name stands for nothing picked.
    // The form stays in entry, and the next click on bbnAdd is the Save.
    void addOn(const QString &controller)
    {
        form->bbnAdd()->click();
        st.pickController = controller;
        form->bbnCtlTag()->click();
    }

    // Does what choosing a row in the grid does: the table goes to the group, the grid follows,
    // and rowMoved, sent by hand, makes the form load it.
    void showGroup(const QString &name)
    {
        ASSERT_TRUE(form->table().findKey(name)) << name.toStdString();
        form->grid()->followTable();
        emit form->grid()->rowMoved();
    }

    // T_INTER and T_ILGM of a door.
    QString mark(const QString &door)
    {
        // Read from the file, so it also shows changes made through other handles. A free door
        // gives "000/N", a door in group 002 gives "002/Y", and an unknown door name gives just
        // "/".
        const Row row = st.rows(QStringLiteral("Kx7DOOR.DBF")).value(door);
        return row.value(QStringLiteral("T_INTER")) + u'/' + row.value(QStringLiteral("T_ILGM"));
    }

    DoorStation st;
    std::unique_ptr<TfrmDrInterlockSet> form;
};

// Each case is refused with exactly one error, and the table must still hold just the group put
// there at the start.
TEST_F(InterlockFormTest, AddRefusesInOrder)
{
    putGroup({ { "T_NAME", "004" }, { "T_CTRLTAG", "LOBBY" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" } });
    struct Case
    {
        const char *number;
        const char *controller; // "" none picked; "N/A" typed over the picked one
        QString error;
    };
    // Number 11 without a controller gets the blank message although 11 is out of range too, so
    // blanks are checked first. The typed "4" is compared as "004", which is how it meets the
    // existing group.
    const Case cases[] = {
        { "0", "LOBBY", "Invalid data entry!" },
        { "11", "LOBBY", "Invalid data entry!" },
        { "", "LOBBY", "Invalid blank data entry!" },
        { "11", "", "Invalid blank data entry!" },
        { "5", "N/A", "Invalid data entry! (N/A)" },
        { "4", "LOBBY", "Record : (004)" },
    };
    open();
    for (const Case &c : cases) {
        st.boxes().clear();
        // This click must start a new Add, so the refusal in the previous case has to have ended
        // entry. Otherwise it would count as another Save and bring a second error.
        addOn(QLatin1String(c.controller));
        // Typed after the picker has answered, as the pick would overwrite it.
        if (QLatin1String(c.controller) == QLatin1String("N/A"))
            form->edtCtlTag()->setText(QStringLiteral("N/A"));
        form->medName()->setText(QLatin1String(c.number));
        form->bbnAdd()->click();
        EXPECT_EQ(st.boxes().errors(), QStringList { c.error }) << c.number << " " << c.controller;
        EXPECT_EQ(st.rows(QStringLiteral("Kx7DRINTER.DBF")).keys(), QStringList { "004" });
    }
}

// The first half covers leaving the number field, the second a controller that can have no
// interlock group.
TEST_F(InterlockFormTest, NumberOfThreeDigitsResetAndFingerprintControllerTakesNoGroup)
{
    open();
    form->bbnAdd()->click();
    form->medName()->setText(QStringLiteral("123"));
    // Called directly because setText does not move the focus. "123" is too long and is reset to
    // "001" with an error, while "7" is filled up to "007" without one.
    form->medNameExit();
    EXPECT_EQ(form->medName()->text(), "001");
    EXPECT_EQ(st.boxes().errors(), QStringList { "Invalid data entry!" });
    form->medName()->setText(QStringLiteral("7"));
    form->medNameExit();
    EXPECT_EQ(form->medName()->text(), "007");

    st.boxes().clear();
    st.pickController = QStringLiteral("FP");
    form->bbnCtlTag()->click();
    // Picking the fingerprint controller empties the number and locks the entry fields. Save then
    // fails on the blank number, so no group can be stored for it.
    EXPECT_EQ(form->medName()->text().trimmed(), "");
    EXPECT_FALSE(form->medName()->isEnabled());
    EXPECT_FALSE(form->edtDesc()->isEnabled());
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(form->bbnDoor(n)->isEnabled()) << n;
        EXPECT_FALSE(form->spbClear(n)->isEnabled()) << n;
    }
    form->bbnAdd()->click();
    EXPECT_EQ(st.boxes().errors(), QStringList { "Invalid blank data entry!" });
    EXPECT_TRUE(st.rows(QStringLiteral("Kx7DRINTER.DBF")).isEmpty());
}

// Tries doors held by another group of the same controller, by a group of another controller, by
// the entry being made and by the stored version of the group being changed.
TEST_F(InterlockFormTest, DoorsHeldElsewhereAreRefused)
{
    putGroup({ { "T_NAME", "003" }, { "T_CTRLTAG", "LOBBY" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" }, { "T_DOOR1", "B" },
        { "T_DOOR1NO", "1" } });
    // The same names on another controller do not count.
    putGroup({ { "T_NAME", "005" }, { "T_CTRLTAG", "OTHER" }, { "T_BUSNO", "0" }, { "T_ADDR", "6" }, { "T_DOOR1", "A" },
        { "T_DOOR1NO", "0" }, { "T_DOOR2", "O'NE" }, { "T_DOOR2NO", "3" } });
    open();
    addOn(QStringLiteral("LOBBY"));
    ASSERT_EQ(form->edtCtlTag()->text(), "LOBBY");
    struct Case
    {
        int slot;
        const char *door;
        const char *refusal; // "" accepted
    };
    // The cases build on each other. B is held by group 003. A is free for slot 1 and is then
    // refused for slot 3 because this entry has it. O'NE goes the same way in slots 4 and 5,
    // although group 005 of OTHER holds both names.
    for (const Case &c : { Case { 2, "B", "Record : (B)" }, { 1, "A", "" }, { 3, "A", "Record : (A)" },
             { 4, "O'NE", "" }, { 5, "O'NE", "Record : (O'NE)" } }) {
        st.boxes().clear();
        const QString before = form->bbnDoor(c.slot)->text();
        pickDoor(c.slot, QLatin1String(c.door));
        // Tests the first character, so an empty string means that the door is accepted.
        if (*c.refusal) {
            EXPECT_EQ(st.boxes().errors(), QStringList { QLatin1String(c.refusal) }) << c.door;
            EXPECT_EQ(st.boxes().boxes().at(0).lines.Line1, "Record already existed!");
            EXPECT_EQ(form->bbnDoor(c.slot)->text(), before) << c.door;
        } else {
            EXPECT_TRUE(st.boxes().errors().isEmpty()) << c.door;
            EXPECT_EQ(form->bbnDoor(c.slot)->text(), QLatin1String(c.door));
        }
    }
    // The panel beside the slot shows the door's number, 3 for O'NE, and not the slot's.
    EXPECT_EQ(form->pnlDoor(4)->text(), "3");

    // Modify: door A emptied from slot 1 is still held by the stored group.
    form->medName()->setText(QStringLiteral("2"));
    form->bbnAdd()->click();
    showGroup(QStringLiteral("002"));
    form->bbnMod()->click();
    // Empties the slot in the form while the file still has A in group 002. Moving a door to
    // another slot therefore takes a Save in between.
    form->spbClear(1)->click();
    EXPECT_EQ(form->bbnDoor(1)->text(), "");
    st.boxes().clear();
    pickDoor(2, QStringLiteral("A"));
    EXPECT_EQ(st.boxes().errors(), QStringList { "Record : (A)" });
    EXPECT_EQ(form->bbnDoor(2)->text(), "");
}

// Follows the marks on doors A, B and C through save, cancel, change and delete of one group.
TEST_F(InterlockFormTest, SaveAndDeleteMarkTheDoors)
{
    open();
    addOn(QStringLiteral("LOBBY"));
    form->medName()->setText(QStringLiteral("2"));
    pickDoor(1, QStringLiteral("A"));
    pickDoor(2, QStringLiteral("B"));
    // Nothing is written before Save.
    EXPECT_EQ(mark("A"), "000/N");
    form->bbnAdd()->click();
    ASSERT_TRUE(st.boxes().errors().isEmpty()) << st.boxes().errors().join(u'|').toStdString();
    const Row group = st.rows(QStringLiteral("Kx7DRINTER.DBF")).value(QStringLiteral("002"));
    EXPECT_EQ(group.value("T_CTRLTAG"), "LOBBY");
    // Bus "1" and unit "3" put together, taken from the picked controller. The next line joins a
    // door's name and number in the same way.
    EXPECT_EQ(group.value("T_BUSNO") + group.value("T_ADDR"), "13");
    EXPECT_EQ(group.value("T_DOOR2") + group.value("T_DOOR2NO"), "B1");
    EXPECT_EQ(group.value("T_DOOR3") + group.value("T_DOOR3NO"), "");

    // act brings about a change and marks tells what the doors must hold afterwards. Each step
    // starts from the state the previous one left, so their order cannot be changed.
    struct Step
    {
        const char *what;
        std::function<void()> act;
        QMap<QString, QString> marks;
    };
    const Step steps[] = {
        { "saved", [] {}, { { "A", "002/Y" }, { "B", "002/Y" }, { "C", "000/N" } } },
        { "cancelled modify",
            [&] {
                // In entry, bbnClose is Cancel: the cleared slot comes back from the stored group
                // and the marks stay.
                showGroup(QStringLiteral("002"));
                form->bbnMod()->click();
                form->spbClear(1)->click();
                form->bbnClose()->click();
                EXPECT_EQ(form->medName()->text(), "002");
                EXPECT_EQ(form->bbnDoor(1)->text(), "A");
            },
            { { "A", "002/Y" }, { "B", "002/Y" }, { "C", "000/N" } } },
        { "slot 1 A to C, slot 2 emptied",
            [&] {
                showGroup(QStringLiteral("002"));
                form->bbnMod()->click();
                // C is picked straight over A, without clearing the slot first. Save has to free A
                // as well as B and mark C.
                pickDoor(1, QStringLiteral("C"));
                form->spbClear(2)->click();
                form->bbnMod()->click();
            },
            { { "A", "000/N" }, { "B", "000/N" }, { "C", "002/Y" } } },
        { "deleted",
            [&] {
                showGroup(QStringLiteral("002"));
                // The answer is queued before the click, as Delete asks for confirmation while the
                // click is running.
                st.boxes().answer(mrYes);
                form->bbnDel()->click();
                EXPECT_TRUE(st.rows(QStringLiteral("Kx7DRINTER.DBF")).isEmpty());
            },
            { { "A", "000/N" }, { "B", "000/N" }, { "C", "000/N" } } },
    };
    for (const Step &s : steps) {
        s.act();
        for (auto it = s.marks.begin(); it != s.marks.end(); ++it)
            EXPECT_EQ(mark(it.key()), it.value()) << s.what << " " << it.key().toStdString();
    }
    EXPECT_TRUE(st.boxes().errors().isEmpty()) << st.boxes().errors().join(u'|').toStdString();
}

// Between the user's choice and the Save or Delete, a second set of table handles changes the
// files. The form has to decide on what the file holds at that moment, not on what it read
// earlier.
TEST_F(InterlockFormTest, SaveAndDeleteDecideOnTheGroupsAsTheFileHoldsThem)
{
    // Another program, through handles of its own: a group of LOBBY holding
    // one door, its mark on the door.
    const auto otherGroups = [this](const char *group, const char *door, const char *number) {
        st.putRow(QStringLiteral("Kx7DRINTER.DBF"),
            { { "T_NAME", group }, { "T_CTRLTAG", "LOBBY" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" }, { "T_DOOR1", door },
                { "T_DOOR1NO", number } });
        DbfTable doors;
        doors.open(
            st.db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef(QStringLiteral("Kx7DOOR"))->indexes);
        // findKey searches by the current index, so the name index has to be chosen first. That is
        // also why the table is opened with its index definitions.
        doors.setIndex(QStringLiteral("I_NAME"));
        ASSERT_TRUE(doors.findKey(QLatin1String(door)));
        doors.edit();
        doors.fieldByName(QStringLiteral("T_INTER")).setAsString(QLatin1String(group));
        doors.fieldByName(QStringLiteral("T_ILGM")).setAsString(QStringLiteral("Y"));
        doors.post();
    };
    // Gives one "number:doors" entry per group, sorted, with the names of slots 1 to 3 run
    // together: a group 002 holding A reads "002:A".
    const auto groupRows = [this] {
        QStringList rows;
        for (const Row &g : st.rows(QStringLiteral("Kx7DRINTER.DBF")))
            rows << g.value("T_NAME") + u':' + g.value("T_DOOR1") + g.value("T_DOOR2") + g.value("T_DOOR3");
        rows.sort();
        return rows;
    };
    // Checks both the door named in the refusal and its heading, so that some other error about
    // the same door would not pass.
    const auto refusedWith = [this](const char *door) {
        EXPECT_EQ(st.boxes().errors(), QStringList { QStringLiteral("Record : (%1)").arg(QLatin1String(door)) });
        ASSERT_FALSE(st.boxes().boxes().empty());
        EXPECT_EQ(st.boxes().boxes().at(0).lines.Line1, "Record already existed!");
    };

    // Add: C chosen, then put in group 004 before Save.
    open();
    addOn(QStringLiteral("LOBBY"));
    form->medName()->setText(QStringLiteral("2"));
    pickDoor(1, QStringLiteral("C"));
    otherGroups("004", "C", "2");
    // Cleared just before the Save, so that the one error expected belongs to it.
    st.boxes().clear();
    form->bbnAdd()->click();
    refusedWith("C");
    EXPECT_EQ(groupRows(), QStringList { "004:C" }) << "nothing written";
    // The mark still names group 004: the refused Save neither took the door over nor cleared it.
    EXPECT_EQ(mark("C"), "004/Y");

    // Modify: D chosen into group 002, then put in group 005 before Save.
    addOn(QStringLiteral("LOBBY"));
    form->medName()->setText(QStringLiteral("2"));
    pickDoor(1, QStringLiteral("A"));
    form->bbnAdd()->click();
    showGroup(QStringLiteral("002"));
    form->bbnMod()->click();
    // D is free at this point and the picker's own check lets it through. The refusal below
    // therefore comes from the check made at Save.
    pickDoor(2, QStringLiteral("D"));
    otherGroups("005", "D", "5");
    st.boxes().clear();
    form->bbnMod()->click();
    refusedWith("D");
    EXPECT_EQ(groupRows(), QStringList({ "002:A", "004:C", "005:D" })) << "nothing written";
    EXPECT_EQ(mark("A") + ' ' + mark("D"), "002/Y 005/Y");

    // Delete: another program adds B to group 002, which the form shows without it.
    showGroup(QStringLiteral("002"));
    {
        // Both handles live in this block and are closed at its end, before Delete is pressed.
        DbfTable other;
        other.open(st.db().SysDataPath(), QStringLiteral("Kx7DRINTER.DBF"),
            FindTableDef(QStringLiteral("Kx7DRINTER"))->indexes);
        other.setIndex(QStringLiteral("I_NAME"));
        ASSERT_TRUE(other.findKey(QStringLiteral("002")));
        other.edit();
        other.fieldByName(QStringLiteral("T_DOOR3")).setAsString(QStringLiteral("B"));
        other.fieldByName(QStringLiteral("T_DOOR3NO")).setAsString(QStringLiteral("1"));
        other.post();
        DbfTable doors;
        doors.open(
            st.db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef(QStringLiteral("Kx7DOOR"))->indexes);
        doors.setIndex(QStringLiteral("I_NAME"));
        ASSERT_TRUE(doors.findKey(QStringLiteral("B")));
        doors.edit();
        doors.fieldByName(QStringLiteral("T_INTER")).setAsString(QStringLiteral("002"));
        doors.fieldByName(QStringLiteral("T_ILGM")).setAsString(QStringLiteral("Y"));
        doors.post();
    }
    EXPECT_EQ(form->bbnDoor(3)->text(), "") << "the form shows the group without B";
    st.boxes().clear();
    st.boxes().answer(mrYes);
    form->bbnDel()->click();
    EXPECT_EQ(groupRows(), QStringList({ "004:C", "005:D" }));
    // B was never shown in the form, so its mark can only be cleared if Delete takes the doors
    // from the stored row.
    EXPECT_EQ(mark("A") + ' ' + mark("B"), "000/N 000/N") << "every door the stored group held is cleared";
    EXPECT_EQ(mark("C") + ' ' + mark("D"), "004/Y 005/Y");
    EXPECT_TRUE(st.boxes().errors().isEmpty()) << st.boxes().errors().join(u'|').toStdString();
}

// Makes the write of one door fail during Add, Modify and Delete in turn. In each case another
// door is written before B, so that earlier write has to be undone as well, and the group must not
// change.
TEST_F(InterlockFormTest, ADoorThatCannotBeMarkedLeavesGroupAndDoorsAsTheyWere)
{
    // Another user holds door B's row in edit: the engine refuses the form's write of it.
    DbfTable held;
    // Opened without indexes, since hold walks the rows in file order to find the door.
    held.open(st.db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"));
    // hold(true) leaves B's row in edit through this second handle, and the form's write is
    // refused for as long as that lasts. hold(false) cancels the edit and changes nothing in the
    // row.
    const auto hold = [&](bool on) {
        if (!on) {
            held.cancel();
            return;
        }
        for (held.first(); !held.eof(); held.next())
            if (held.fieldByName(QStringLiteral("T_NAME")).asString() == "B") {
                held.edit();
                return;
            }
    };
    const auto groups = [&] {
        QStringList out;
        for (const Row &row : st.rows(QStringLiteral("Kx7DRINTER.DBF")))
            out << row.value("T_NAME") + u':' + row.value("T_DOOR1") + row.value("T_DOOR2");
        return out;
    };
    const auto marks = [&] { return QStringList { mark("A"), mark("B"), mark("C") }; };
    // One error box, "Error :" with the engine's message.
    const auto refused = [&](const char *what) {
        // Clears the boxes at the end, so that the next action starts from none and its own count
        // of one holds.
        ASSERT_EQ(st.boxes().errors().size(), 1) << what;
        EXPECT_TRUE(st.boxes().errors().front().contains(QStringLiteral("edited"))) << what;
        EXPECT_EQ(st.boxes().boxes().back().lines.Line1, "Error :") << what;
        st.boxes().clear();
    };
    open();

    // B can still be picked while its row is held, as picking writes nothing. The refusal comes at
    // Save, where A's mark has to be back at "000/N" afterwards.
    hold(true);
    addOn(QStringLiteral("LOBBY"));
    form->medName()->setText(QStringLiteral("2"));
    pickDoor(1, QStringLiteral("A"));
    pickDoor(2, QStringLiteral("B"));
    form->bbnAdd()->click();
    refused("add");
    EXPECT_EQ(groups(), QStringList());
    EXPECT_EQ(marks(), QStringList({ "000/N", "000/N", "000/N" }));

    // The same entry as before, now with the row free. It succeeds, which shows that the held row
    // alone was the obstacle.
    hold(false);
    addOn(QStringLiteral("LOBBY"));
    form->medName()->setText(QStringLiteral("2"));
    pickDoor(1, QStringLiteral("A"));
    pickDoor(2, QStringLiteral("B"));
    form->bbnAdd()->click();
    ASSERT_TRUE(st.boxes().errors().isEmpty());
    const QStringList saved { "002:AB" };
    const QStringList savedMarks { "002/Y", "002/Y", "000/N" };
    EXPECT_EQ(groups(), saved);
    EXPECT_EQ(marks(), savedMarks);

    // Slot 1 from A to C is written before slot 2 lets B go.
    hold(true);
    showGroup(QStringLiteral("002"));
    form->bbnMod()->click();
    pickDoor(1, QStringLiteral("C"));
    form->spbClear(2)->click();
    form->bbnMod()->click();
    refused("modify");
    EXPECT_EQ(groups(), saved);
    EXPECT_EQ(marks(), savedMarks);

    // Delete lets A go before B.
    showGroup(QStringLiteral("002"));
    st.boxes().answer(mrYes);
    form->bbnDel()->click();
    refused("delete");
    EXPECT_EQ(groups(), saved);
    EXPECT_EQ(marks(), savedMarks);
    // The group must still be in the grid after the failed Delete, since its row is still in the
    // file.
    EXPECT_EQ(form->grid()->model()->rowCount(), 1) << "the grid shows the group again";

    hold(false);
    showGroup(QStringLiteral("002"));
    st.boxes().answer(mrYes);
    form->bbnDel()->click();
    EXPECT_TRUE(st.boxes().errors().isEmpty());
    EXPECT_EQ(groups(), QStringList());
    EXPECT_EQ(marks(), QStringList({ "000/N", "000/N", "000/N" }));
}

// A door row that is gone is treated in two ways: Save cannot mark it and reports it by name,
// while Delete has nothing left to clear and carries on.
TEST_F(InterlockFormTest, ADoorAnotherStationDeletedIsToldByTheDoorsKey)
{
    open();
    addOn(QStringLiteral("LOBBY"));
    form->medName()->setText(QStringLiteral("2"));
    pickDoor(1, QStringLiteral("A"));
    pickDoor(2, QStringLiteral("B"));
    form->bbnAdd()->click();
    ASSERT_TRUE(st.boxes().boxes().empty());
    const auto marks = [&] { return QStringList { mark("A"), mark("B"), mark("C") }; };

    // Slot 1 from A to C: C is the first door written.
    showGroup(QStringLiteral("002"));
    form->bbnMod()->click();
    pickDoor(1, QStringLiteral("C"));
    {
        // Makes a write to the door file fail as if the record were gone, within this block. The
        // count is read before the block ends and shows that the refusal was really met, and just
        // once.
        const DbfRefusal::Scoped gone(QStringLiteral("Kx7DOOR.DBF"), DbfError::RecordGone);
        form->bbnMod()->click();
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    ASSERT_EQ(st.boxes().boxes().size(), 1u);
    EXPECT_EQ(st.boxes().boxes().back().text(), "No record found!\nRecord : (C)");
    // The failed Save leaves the old members marked and C free, and slot 1 of the stored group
    // still has A.
    EXPECT_EQ(marks(), QStringList({ "002/Y", "002/Y", "000/N" }));
    EXPECT_EQ(st.rows(QStringLiteral("Kx7DRINTER.DBF")).value(QStringLiteral("002")).value("T_DOOR1"), "A");

    // Delete: a door gone meanwhile has no mark to clear; the rest goes on.
    st.boxes().clear();
    showGroup(QStringLiteral("002"));
    st.boxes().answer(mrYes);
    {
        const DbfRefusal::Scoped gone(QStringLiteral("Kx7DOOR.DBF"), DbfError::RecordGone);
        form->bbnDel()->click();
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    EXPECT_TRUE(st.boxes().errors().isEmpty()) << st.boxes().errors().join(u'|').toStdString();
    EXPECT_TRUE(st.rows(QStringLiteral("Kx7DRINTER.DBF")).isEmpty());
    // Only B is checked. The refusal was used up on the first door let go, A, whose row is in fact
    // still in the file.
    EXPECT_EQ(mark("B"), "000/N");
}

// The current group is the second of two, so a form that went back to the first row after Cancel
// would show 001 and fail.
TEST_F(InterlockFormTest, CancelOfAddShowsTheCurrentGroupAgain)
{
    putGroup({ { "T_NAME", "001" }, { "T_CTRLTAG", "LOBBY" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" } });
    putGroup({ { "T_NAME", "006" }, { "T_CTRLTAG", "LOBBY" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" }, { "T_DOOR1", "D" },
        { "T_DOOR1NO", "5" } });
    open();
    showGroup(QStringLiteral("006"));
    addOn(QStringLiteral("LOBBY"));
    // Overwrites slot 1 in the entry, so that D reappearing there below shows a real reload from
    // the stored group.
    pickDoor(1, QStringLiteral("A"));
    form->bbnClose()->click();
    EXPECT_EQ(form->medName()->text(), "006");
    EXPECT_EQ(form->bbnDoor(1)->text(), "D");
    EXPECT_EQ(form->pnlDoor(1)->text(), "5");
    EXPECT_EQ(mark("A"), "000/N");
    EXPECT_EQ(st.rows(QStringLiteral("Kx7DRINTER.DBF")).size(), 2);
}

// Builds the download text from a group row alone, with no form. The controller list names OTHER,
// yet the line is addressed to LOBBY, the group's own controller.
TEST_F(InterlockFormTest, LinesOfAGroupForItsOwnControllerOnly)
{
    const SettingRow group { { "T_NAME", "002" }, { "T_CTRLTAG", "LOBBY" }, { "T_BUSNO", "1" }, { "T_ADDR", "3" },
        { "T_DOOR1", "A" }, { "T_DOOR1NO", "0" }, { "T_DOOR3", "D" }, { "T_DOOR3NO", "5" }, { "T_DOOR4NO", "7" } };
    ScriptedSender sender;
    const UploadDescriptor upload = TfrmDrInterlockSet::InterlockUpload();
    EXPECT_EQ(upload.operation, DownloadOp::SendInterlockGroup);
    const QList<SettingRow> controllers { { { "T_NAME", "OTHER" }, { "T_BUSNO", "0" }, { "T_ADDR", "6" } } };
    // The literals join into one line: the name filled to 12 characters, bus "01" and unit "03",
    // the group as "02", then two digits per slot. A door is sent as its number plus one, so 0
    // gives "01" and 5 gives "06", and "00" is left for an empty slot. Slot 4 has a number but no
    // door name, so it counts as empty.
    EXPECT_EQ(BuildUploadLines(upload, group, false, controllers, sender).lines,
        QStringList { "LOBBY       0103"
                      "02"
                      "01"
                      "00"
                      "06"
                      "00"
                      "00" });
    // With the second flag set, the line ends after the group number and names no doors.
    EXPECT_EQ(BuildUploadLines(upload, group, true, controllers, sender).lines,
        QStringList { "LOBBY       0103"
                      "02" });
}

// Either character 13 or 14 of the right item is enough, while the neighbouring 12 is not.
TEST_F(InterlockFormTest, EitherInterlockRightEnablesUpload)
{
    struct Case
    {
        int index; // the character from 1; 0 none
        bool enabled;
    };
    for (const Case &c : { Case { 13, true }, { 14, true }, { 12, false }, { 0, false } }) {
        // Starts from zeros and sets a single character, with the position counted from 1, so each
        // case depends on that one right.
        QString rights(50, u'0');
        if (c.index)
            rights[c.index - 1] = u'7';
        CurrentUser().item(3, 1) = rights;
        // The old form goes first, and the new one is made after the rights have been changed,
        // because it has to read them as it opens.
        form.reset();
        EXPECT_EQ(open().bbnSend()->isEnabled(), c.enabled) << c.index;
    }
}

// Prints the listing without the grid form: a query supplies the rows in order of name, and the
// report registered for the file writes them to a PDF.
TEST_F(InterlockFormTest, ListingPrintsTheFiveDoorBlocks)
{
    // Slots 2 to 4 stay empty between two filled ones, so the printed row must cope with blank
    // blocks.
    putGroup({ { "T_NAME", "002" }, { "T_DESC", "Airlock" }, { "T_CTRLTAG", "LOBBY" }, { "T_BUSNO", "1" },
        { "T_ADDR", "3" }, { "T_DOOR1", "A" }, { "T_DOOR1NO", "0" }, { "T_DOOR5", "D" }, { "T_DOOR5NO", "5" } });
    st.db().DrInterTable.close();
    ScriptedReportServices services;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("groups.pdf"));
    DbfQuery query;
    query.select(st.db().SysDataPath(), QStringLiteral("Kx7DRINTER.DBF"), {}, { QStringLiteral("T_NAME") });
    const ListingReportMaker maker = FindListingReport(QStringLiteral("Kx7DRINTER.DBF"), false);
    // Stops the test if no report is registered under that file name, as the next line calls the
    // maker.
    ASSERT_TRUE(maker);
    std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
    ASSERT_TRUE(report->report()->exportToPdf(path));
    const QString text = pdfPages(path).join(u'\f');
    EXPECT_TRUE(text.contains("Door Interlocking Group Setting Report"));
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral("Door # %1").arg(n))) << n;
    // Number, description, bus 1 and unit 3, then number and name of the door in slot 1 and of the
    // one in slot 5. The blank blocks between them count as white space, so the spacing does not
    // matter.
    static const QRegularExpression row(QStringLiteral("002\\s+Airlock\\s+1\\s+3\\s+0\\s+A\\s+5\\s+D"));
    EXPECT_TRUE(row.match(text).hasMatch()) << text.toStdString();
}

} // namespace
