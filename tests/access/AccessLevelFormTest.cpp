// The door access level form offscreen on a whole temporary station with
// doors on a standard and a lift controller (and one address without a
// controller): the door grid and its double click, what Save writes into the
// 32 columns, the number edit, the date rules with a fixed clock, the fixed
// rows and the Upload button without controllers.

#include "DoorStation.h"

#include "access/TfrmDrAccSet.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/TableStructures.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QTableWidget>

namespace {

using Row = DoorStation::Row;

// Each test gets its own station, s, with three doors and the fixed levels 000 and 001, and makes
// the form through open() once its extra rows are in the file. Clock, expiry setting and user
// rights are program-wide, so they are set before a form exists.
class AccessLevelFormTest : public ::testing::Test
{
protected:
    AccessLevelFormTest()
        : m_clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0)))
    {
        Clock::setCurrent(&m_clock);
        m_expiry = Globals().ExpiryDuration;
        // A level keeps one column per bus and unit, with three characters of zone for each door
        // number. D-STD is door 1 of C0002, at characters 3 to 5, and D-FAR is door 3 of C0102, at
        // characters 9 to 11.
        s.addDoor({ { "T_NAME", "D-STD" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
            { "T_DOORNO", "1" } });
        s.addDoor({ { "T_NAME", "D-LIFT" }, { "T_CTRLTAG", "LIFT" }, { "T_BUSNO", "0" }, { "T_ADDR", "5" },
            { "T_DOORNO", "1" } });
        s.addDoor({ { "T_NAME", "D-FAR" }, { "T_CTRLTAG", "FAR" }, { "T_BUSNO", "1" }, { "T_ADDR", "2" },
            { "T_DOORNO", "3" } });
        TPortalisDB &db = s.db();
        db.TimeZoneTable.append();
        db.TimeZoneTable.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("007"));
        db.TimeZoneTable.post();
        QString rights = CurrentUser().item(3, 1);
        rights[11] = u'F'; // access levels
        CurrentUser().item(3, 1) = rights;
        // The fixed rows the table is made with.
        putLevel({ { "T_NAME", "000" }, { "T_DESC", "No Access" }, { "T_SDATE", "2003/01/01" },
            { "T_EDATE", "2099/12/31" } });
        putLevel({ { "T_NAME", "001" }, { "T_DESC", "Full Access" }, { "T_SDATE", "2003/01/01" },
                     { "T_EDATE", "2099/12/31" } },
            QStringLiteral("001"));
    }
    ~AccessLevelFormTest() override
    {
        // The form goes while its station and the fixed clock still stand, and the clock is taken
        // out before m_clock is destroyed, since setCurrent() was given only its address.
        form.reset();
        Globals().ExpiryDuration = m_expiry;
        Clock::setCurrent(nullptr);
    }

    // Called after a test has written its levels; a further call replaces the earlier form.
    TfrmDrAccSet &open()
    {
        // Rows written through other handles are read afresh.
        s.db().CloseDoorTable();
        s.db().CloseAccessTable();
        form = std::make_unique<TfrmDrAccSet>();
        form->show();
        return *form;
    }
    QTableWidget *doors() const { return form->stgDrAccSet(); }
    // The grid row of a door by name; -1 when it is not listed.
    int doorRow(const QString &name) const
    {
        for (int r = 0; r < doors()->rowCount(); ++r)
            if (doors()->item(r, 1) && doors()->item(r, 1)->text() == name)
                return r;
        return -1;
    }
    // Plays the operator's double click on a door. The handler takes no row, so the door's cell is
    // made current first, and s.pickZone holds the answer the zone list will give.
    void pickZoneFor(const QString &door, const QString &zone)
    {
        const int row = doorRow(door);
        ASSERT_GE(row, 0) << door.toStdString();
        doors()->setCurrentCell(row, 0);
        s.pickZone = zone;
        form->stgDrAccSetDblClick();
    }
    void leaveNumber(const QString &typed)
    {
        form->medName()->setText(typed);
        // setText() alone does not leave the field. The focus event is sent straight to the edit,
        // so its check runs whether or not the offscreen window has the focus; typing 9 this way
        // gives 009.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(form->medName(), &out);
    }
    // A level as the form writes it: every column of 32 zones, then the changes.
    void putLevel(const Row &changes, const QString &zone = QStringLiteral("000"))
    {
        // Two buses of 16 units make the 32 columns, and a three-digit zone repeated 32 times
        // fills each with 96 characters. insert() replaces a value already there, so the caller's
        // changes win over the defaults.
        Row fields;
        for (int bus = 0; bus < 2; ++bus)
            for (int unit = 0; unit < 16; ++unit)
                fields.insert(AccessLevelGrid::columnName(bus, unit), zone.repeated(32));
        for (auto it = changes.begin(); it != changes.end(); ++it)
            fields.insert(it.key(), it.value());
        s.putRow(QStringLiteral("Kx7DACC.DBF"), fields);
    }
    // Reads the level from the file by its number. A level that is not there comes back as an
    // empty Row, which the tests take as proof that nothing was stored.
    Row level(const QString &name) { return s.rows(QStringLiteral("Kx7DACC.DBF")).value(name); }
    // Puts the table on the level, then emits the grid's signal by hand, so the form loads that
    // row as if the operator had moved to it.
    void showLevel(const QString &name)
    {
        ASSERT_TRUE(form->table().findKey(name)) << name.toStdString();
        emit form->grid()->rowMoved();
    }

    DoorStation s;
    std::unique_ptr<TfrmDrAccSet> form;

private:
    FixedClock m_clock;
    int m_expiry = 1;
};

TEST_F(AccessLevelFormTest, DoorGridListsEveryDoorWithTheLevelsZone)
{
    QString column(96, u'0');
    // Door 3 starts at character 3 * 3 = 9, so in C0102 this gives D-FAR zone 005 and leaves the
    // other doors of the column at 000.
    column.replace(9, 3, QStringLiteral("005"));
    putLevel({ { "T_NAME", "002" }, { "T_DESC", "Staff" }, { "T_SDATE", "2026/01/01" }, { "T_EDATE", "2026/12/31" },
        { "C0102", column } });
    TfrmDrAccSet &f = open();
    EXPECT_EQ(f.windowTitle(), "Door Accessibility Setting");
    QStringList headers;
    for (int c = 0; c < doors()->columnCount(); ++c)
        headers << doors()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({ "Item", "Door Name", "Bus No", "Unit No", "Door No", "Time Zone" }));
    EXPECT_EQ(f.medName()->text(), "000") << "the first row";
    ASSERT_EQ(doors()->rowCount(), 3);
    showLevel(QStringLiteral("001"));
    // Level 001 was put with 001 for every door, and the grid shows a zone as a plain number, so
    // 001 reads 1.
    EXPECT_EQ(doors()->item(doorRow(QStringLiteral("D-LIFT")), 5)->text(), "1");
    showLevel(QStringLiteral("002"));
    EXPECT_EQ(f.edtDesc()->text(), "Staff");
    EXPECT_EQ(f.dtpSDate()->date(), QDate(2026, 1, 1));
    EXPECT_EQ(f.dtpEDate()->date(), QDate(2026, 12, 31));
    const int far = doorRow(QStringLiteral("D-FAR"));
    const QStringList expected { "2", "3", "5" };
    QStringList cells;
    for (int c = 1; c < 6; ++c)
        cells << doors()->item(far, c)->text();
    // The cells hold name, bus, unit, door and zone; mid(2) leaves unit 2, door 3 and zone 5 to
    // compare.
    EXPECT_EQ(cells.mid(2), expected);
    EXPECT_EQ(cells.first(), "D-FAR");
    EXPECT_FALSE(f.dtpSDate()->isEnabled()) << "dates are kept in browse mode";

    // Browse mode: a double click does nothing.
    s.pickZone = QStringLiteral("007");
    doors()->setCurrentCell(far, 0);
    f.stgDrAccSetDblClick();
    EXPECT_TRUE(s.zonesOffered.isEmpty());
    EXPECT_TRUE(s.boxes().boxes().empty());
}

TEST_F(AccessLevelFormTest, ChangedZoneIsWrittenOnlyIntoItsDoorsCharacters)
{
    QString column;
    // The zones run from 000 to 005 and start over, so neighbouring doors differ and a write one
    // place off would show; door 3 gets 003. Both buses hold the same column, so a write to the
    // wrong bus would show too.
    for (int d = 0; d < 32; ++d)
        column += QStringLiteral("%1").arg(d % 6, 3, 10, QLatin1Char('0'));
    putLevel({ { "T_NAME", "002" }, { "T_DESC", "Staff" }, { "T_SDATE", "2026/01/01" }, { "T_EDATE", "2026/12/31" },
        { "C0102", column }, { "C0002", column } });
    TfrmDrAccSet &f = open();
    showLevel(QStringLiteral("002"));
    const Row before = level(QStringLiteral("002"));

    // Modify and Save unchanged: the same columns.
    f.bbnMod()->click();
    EXPECT_TRUE(f.editFlag());
    // The second press of the same button saves and ends the change.
    f.bbnMod()->click();
    EXPECT_EQ(level(QStringLiteral("002")), before);

    showLevel(QStringLiteral("002"));
    f.bbnMod()->click();
    EXPECT_EQ(f.dtpSDate()->isEnabled(), true);
    pickZoneFor(QStringLiteral("D-FAR"), QStringLiteral("007"));
    EXPECT_EQ(s.zonesOffered, QStringList { "003" }) << "the list opens on the door's zone";
    EXPECT_EQ(doors()->item(doorRow(QStringLiteral("D-FAR")), 5)->text(), "7");
    EXPECT_EQ(level(QStringLiteral("002")), before) << "nothing written before Save";
    f.bbnMod()->click();
    const Row after = level(QStringLiteral("002"));
    QString changed = column;
    changed.replace(9, 3, QStringLiteral("007"));
    EXPECT_EQ(after.value("C0102"), changed);
    Row rest = after;
    rest.insert(QStringLiteral("C0102"), column);
    EXPECT_EQ(rest, before) << "every other field as it was";
    EXPECT_TRUE(s.boxes().boxes().empty());
}

// The save has to merge. The form read the level before another handle changed it, so writing its
// columns back whole would restore D-STD's zone 005 and the old description. Only the operator's
// own three characters may be laid over what the file holds by then.
TEST_F(AccessLevelFormTest, SaveWritesOnlyWhatTheOperatorChangedIntoTheLevelAsTheFileHoldsIt)
{
    // D-TWO is a second door of D-STD's controller: its zone is in the same column.
    s.addDoor(
        { { "T_NAME", "D-TWO" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" }, { "T_DOORNO", "0" } });
    // The cases differ in whether the operator's door shares a column with the other program's
    // change. D-TWO does, as door 0 of C0002, so two changes meet in one field; D-FAR lies apart
    // in C0102.
    const struct Case
    {
        const char *door; // the door the operator changes to time zone 7
        int column; // 0: C0002, 1: C0102
        int piece;
    } cases[] = { { "D-FAR", 1, 3 }, { "D-TWO", 0, 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.door);
        // The first pass leaves a form and a level 002 behind, so each pass removes both and
        // starts from the same row.
        form.reset();
        s.db().CloseAccessTable();
        {
            DbfTable t;
            t.open(
                s.db().SysDataPath(), QStringLiteral("Kx7DACC.DBF"), FindTableDef(QStringLiteral("Kx7DACC"))->indexes);
            t.setIndex(QStringLiteral("I_NAME"));
            if (t.findKey(QStringLiteral("002")))
                t.remove();
        }
        QString standard = QString(96, u'0');
        // Characters 0 to 2 are D-TWO's zone 003, and 3 to 5 are D-STD's zone 005.
        standard.replace(0, 3, QStringLiteral("003")).replace(3, 3, QStringLiteral("005"));
        QString far = QString(96, u'0');
        far.replace(9, 3, QStringLiteral("004"));
        putLevel({ { "T_NAME", "002" }, { "T_DESC", "Staff" }, { "T_SDATE", "2026/01/01" }, { "T_EDATE", "2026/12/31" },
            { "C0002", standard }, { "C0102", far } });
        TfrmDrAccSet &f = open();
        showLevel(QStringLiteral("002"));
        // The change begins before the other handle writes, so the values the form holds are out
        // of date by the time it saves.
        f.bbnMod()->click();
        // Meanwhile another program deletes D-STD, whose clean-up clears its
        // zone in every level, and changes the description.
        {
            DbfTable other;
            other.open(
                s.db().SysDataPath(), QStringLiteral("Kx7DACC.DBF"), FindTableDef(QStringLiteral("Kx7DACC"))->indexes);
            other.setIndex(QStringLiteral("I_NAME"));
            ASSERT_TRUE(other.findKey(QStringLiteral("002")));
            other.edit();
            QString cleared = other.fieldByName(QStringLiteral("C0002")).asString();
            cleared.replace(3, 3, QStringLiteral("000"));
            other.fieldByName(QStringLiteral("C0002")).setAsString(cleared);
            other.fieldByName(QStringLiteral("T_DESC")).setAsString(QStringLiteral("Staff and visitors"));
            other.post();
        }
        pickZoneFor(QLatin1String(c.door), QStringLiteral("007"));
        f.bbnMod()->click();
        EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
        const Row after = level(QStringLiteral("002"));
        // For D-TWO, the start of C0002 goes from 003005 to 003000 by the clean-up and to 007000
        // by the save. For D-FAR it stays 003000, and C0102 gets 007 at character 9.
        QString expectStandard = standard;
        expectStandard.replace(3, 3, QStringLiteral("000"));
        QString expectFar = far;
        (c.column == 0 ? expectStandard : expectFar).replace(3 * c.piece, 3, QStringLiteral("007"));
        EXPECT_EQ(after.value("C0002"), expectStandard) << "D-STD's zone stays cleared";
        EXPECT_EQ(after.value("C0102"), expectFar);
        EXPECT_EQ(after.value("T_DESC"), "Staff and visitors") << "another program's description stays";
        EXPECT_EQ(after.value("T_SDATE") + after.value("T_EDATE"), "2026/01/012026/12/31");
    }
}

TEST_F(AccessLevelFormTest, NewLevelHasEveryDoorInZoneZeroAndTheOfferedDates)
{
    TfrmDrAccSet &f = open();
    struct Case
    {
        int expiry;
        QDate end;
    };
    // The fixed clock stands at 2026/12/17: a duration of 1 offers an end one year on, and 0
    // offers the same day.
    for (const Case &c : { Case { 1, QDate(2027, 12, 17) }, Case { 0, QDate(2026, 12, 17) } }) {
        Globals().ExpiryDuration = quint8(c.expiry);
        f.bbnAdd()->click();
        EXPECT_EQ(f.medName()->text(), "002");
        EXPECT_EQ(f.dtpSDate()->date(), QDate(2026, 12, 17));
        EXPECT_EQ(f.dtpEDate()->date(), c.end) << c.expiry;
        for (int r = 0; r < doors()->rowCount(); ++r)
            EXPECT_EQ(doors()->item(r, 5)->text(), "0");
        // In add mode this button gives up the new level and leaves the form open, so the next
        // pass is offered 002 again.
        f.bbnClose()->click();
    }

    Globals().ExpiryDuration = 1;
    f.bbnAdd()->click();
    leaveNumber(QStringLiteral("9"));
    EXPECT_EQ(f.medName()->text(), "009");
    // Exactly 30 characters, the limit itself, so it must be stored whole.
    f.edtDesc()->setText(QStringLiteral("A description just thirty long"));
    f.bbnAdd()->click();
    const Row added = level(QStringLiteral("009"));
    ASSERT_FALSE(added.isEmpty());
    EXPECT_EQ(added.value("T_DESC"), "A description just thirty long");
    EXPECT_EQ(added.value("T_SDATE"), "2026/12/17");
    EXPECT_EQ(added.value("T_EDATE"), "2027/12/17");
    // All 32 columns are written in full, also for units that have no door.
    for (int bus = 0; bus < 2; ++bus)
        for (int unit = 0; unit < 16; ++unit)
            EXPECT_EQ(added.value(AccessLevelGrid::columnName(bus, unit)), QString(96, u'0'));
    EXPECT_TRUE(s.boxes().boxes().empty());

    // A description longer than the table keeps is refused with the field
    // named, never stored cut.
    f.bbnAdd()->click();
    leaveNumber(QStringLiteral("10"));
    f.edtDesc()->setText(QStringLiteral("A description longer than thirty characters"));
    f.bbnAdd()->click();
    EXPECT_TRUE(level(QStringLiteral("010")).isEmpty());
    ASSERT_EQ(s.boxes().errors().size(), 1);
    EXPECT_TRUE(s.boxes().errors()[0].contains(QStringLiteral("T_DESC"))) << s.boxes().errors()[0].toStdString();
}

// A level whose stored date has a day its month does not have is shown with
// that field named, and the form goes on to the next level.
TEST_F(AccessLevelFormTest, AStoredDateThatCannotBeReadIsNamedAndTheFormGoesOn)
{
    // November has 30 days, so the end date is no real day, while the start date is good and must
    // still be shown.
    putLevel({ { "T_NAME", "002" }, { "T_DESC", "Staff" }, { "T_SDATE", "2026/01/01" }, { "T_EDATE", "2026/11/31" } });
    TfrmDrAccSet &f = open();
    s.boxes().clear();
    showLevel(QStringLiteral("002"));
    const QStringList errors = s.boxes().errors();
    ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(errors[0].contains(u"End Date") && errors[0].contains(u"2026/11/31")) << errors[0].toStdString();
    EXPECT_EQ(f.dtpSDate()->date(), QDate(2026, 1, 1));
    s.boxes().clear();
    showLevel(QStringLiteral("001"));
    EXPECT_TRUE(s.boxes().errors().isEmpty());
    EXPECT_EQ(f.dtpEDate()->date(), QDate(2099, 12, 31));
}

TEST_F(AccessLevelFormTest, DateRules)
{
    TfrmDrAccSet &f = open();
    f.bbnAdd()->click();
    // The start moved: the end follows it.
    f.dtpSDate()->setDate(QDate(2028, 5, 1));
    EXPECT_EQ(f.dtpEDate()->date(), QDate(2028, 5, 1));
    f.dtpEDate()->setDate(QDate(2029, 1, 1));
    EXPECT_EQ(f.dtpSDate()->date(), QDate(2028, 5, 1));
    // The end moved before the start: the two change places.
    f.dtpEDate()->setDate(QDate(2027, 3, 3));
    // The start was 2028/05/01 and the end became 2027/03/03; exchanged, neither date is lost and
    // the range still runs forwards.
    EXPECT_EQ(f.dtpSDate()->date(), QDate(2027, 3, 3));
    EXPECT_EQ(f.dtpEDate()->date(), QDate(2028, 5, 1));
    EXPECT_EQ(f.dtpSDate()->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(f.dtpEDate()->maximumDate(), QDate(2099, 12, 31));
}

TEST_F(AccessLevelFormTest, NumberEditAndFixedRows)
{
    TfrmDrAccSet &f = open();
    f.bbnAdd()->click();
    // A refused number is not kept: the edit goes back to the 002 it was offered.
    leaveNumber(QStringLiteral("300"));
    EXPECT_EQ(s.boxes().errors(), QStringList { "Invalid data entry!" });
    EXPECT_EQ(f.medName()->text(), "002");

    // "001" typed in add mode: no door zone may change.
    s.boxes().clear();
    leaveNumber(QStringLiteral("1"));
    pickZoneFor(QStringLiteral("D-STD"), QStringLiteral("007"));
    // The refusal comes before the zone list opens, so there is one box and no zone was offered.
    ASSERT_EQ(s.boxes().boxes().size(), 1u);
    EXPECT_EQ(s.boxes().boxes()[0].text(), "Can not modify the default setting!\nRecord : (001)");
    EXPECT_TRUE(s.zonesOffered.isEmpty());
    // ... and Save refuses it.
    s.boxes().clear();
    f.bbnAdd()->click();
    EXPECT_EQ(s.boxes().errors(), QStringList { "Invalid data entry!" });
    EXPECT_EQ(s.rows(QStringLiteral("Kx7DACC.DBF")).keys(), QStringList({ "000", "001" }));

    s.boxes().clear();
    showLevel(QStringLiteral("001"));
    f.bbnMod()->click();
    f.bbnDel()->click();
    ASSERT_EQ(s.boxes().boxes().size(), 2u);
    EXPECT_EQ(s.boxes().boxes()[0].text(), "Can not modify the default setting!\nRecord : (001)");
    EXPECT_EQ(s.boxes().boxes()[1].text(), "Can not delete the default setting!\nRecord : (001)");
}

TEST_F(AccessLevelFormTest, DoubleClickWithoutDoorsAndUploadWithoutControllers)
{
    s.db().CreateDoorTable(s.db().DoorTable, QStringLiteral("Kx7DOOR"), true);
    s.db().CloseDoorTable();
    TfrmDrAccSet &f = open();
    f.bbnAdd()->click();
    // The grid keeps one row when there is no door, so the double click still has a row to land on
    // and must answer that there is no record.
    EXPECT_EQ(doors()->rowCount(), 1);
    f.stgDrAccSetDblClick();
    EXPECT_EQ(s.boxes().errors(), QStringList { "No record found!" });
    f.bbnClose()->click();

    // No controller at all: Upload asks nothing.
    s.boxes().clear();
    s.db().CreateControllerTable(s.db().ControllerTable, QStringLiteral("Kx7CTRLER"), true);
    ASSERT_NE(f.bbnSend(), nullptr);
    // A disabled button would ignore the click and raise no box either, so its state is checked
    // first.
    ASSERT_TRUE(f.bbnSend()->isEnabled());
    f.bbnSend()->click();
    EXPECT_TRUE(s.boxes().boxes().empty());
}

} // namespace
