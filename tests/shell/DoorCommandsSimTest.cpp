// The door commands of the door list's pop-up and of the door operations
// dialog, and the controller version, on the program's main window after its
// start-up, against simulated controllers on a pseudo-terminal: what each
// controller receives, and what the door rows hold afterwards.

#include "StartupStation.h"

#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfRefusal.h"
#include "shell/DoorControllerLists.h"
#include "shell/DoorListCommands.h"
#include "shell/TfrmDoorOp.h"
#include "store/Globals.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"

#include <QAction>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

struct Sent
{
    int unit;
    QByteArray data;
    bool operator==(const Sent &) const = default;
};

void PrintTo(const Sent &s, std::ostream *os)
{
    *os << s.unit << ':' << s.data.toStdString();
}

class DoorCommandsSimTest : public ::testing::Test, protected StartupStation
{
protected:
    DoorCommandsSimTest()
    {
        addController("01", "LIFT-A", "2"); // a lift controller
        addController("02", "CTRL-B", "0");
        lift = &bus.addController(1);
        other = &bus.addController(2);
        bus.start();
        startUpOnCom1(bus);
        EXPECT_TRUE(window().MonitorRunning());
        station().rights().item(3, 3) = QStringLiteral("FFFFFF");
        station().rights().menu(3) = QStringLiteral("FFFF");
        // Doors in name order, as the list and the door table's name order give them.
        addDoor("A-LIFT0", 1, 0);
        addDoor("B-LIFT2", 1, 2);
        addDoor("C-DOOR3", 2, 3);
        comm().LoadDoorNames();
        window().doorLists().LoadDoorCache();
        window().ShowDoorList();
        EXPECT_TRUE(waitUntil([&] { return polls() > 0; }));
        whole.messages().clear();
        // The start-up had its share of the bound; the test's runs get the whole.
        safetyNet.restart();
    }

    void addController(const QString &unit, const QString &name, const QString &type)
    {
        // The first row makes the table; the type of a lift is not the helper's.
        if (!QFile::exists(db().SysDataPath() + QStringLiteral("/Kx7CTRLER.DBF")))
            addControllerRow(QStringLiteral("0"), unit, name);
        else {
            DbfTable table;
            table.open(db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"),
                FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
            table.append();
            for (const auto &[field, value] : { std::pair { "T_NAME", name }, { "T_BUSNO", QStringLiteral("0") },
                     { "T_ADDR", unit }, { "T_DMODE", QStringLiteral("2") } })
                table.fieldByName(QLatin1String(field)).setAsString(value);
            table.post();
        }
        DbfTable table;
        table.open(db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"));
        for (table.first(); !table.eof(); table.next())
            if (table.fieldByName(QStringLiteral("T_NAME")).asString() == name) {
                table.edit();
                table.fieldByName(QStringLiteral("T_TYPE")).setAsString(type);
                table.post();
            }
    }

    void addDoor(const char *name, int unit, int door)
    {
        StationTable &t = db().DoorTable;
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
        t.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QStringLiteral("0"));
        t.fieldByName(QStringLiteral("T_ADDR")).setAsString(QString::number(unit));
        t.fieldByName(QStringLiteral("T_DOORNO")).setAsString(QString::number(door));
        t.fieldByName(QStringLiteral("T_SEC")).setAsString(QStringLiteral("N"));
        t.fieldByName(QStringLiteral("T_FIREALM")).setAsString(QStringLiteral("N"));
        t.post();
    }

    int polls() const
    {
        int count = 0;
        for (const sim::Frame &f : bus.frames())
            count += f.kind == sim::Frame::Command && f.command == "A0";
        return count;
    }

    // The frames of a command, by unit and data, in the order sent.
    QList<Sent> sent(const QByteArray &command) const
    {
        QList<Sent> frames;
        for (const sim::Frame &f : bus.frames())
            if (f.kind == sim::Frame::Command && f.command == command)
                frames.append({ f.unit, f.data });
        return frames;
    }

    // A field of a door row as the file on disk holds it.
    QString doorField(const char *door, const char *field)
    {
        DbfTable table;
        table.open(db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"));
        for (table.first(); !table.eof(); table.next())
            if (table.fieldByName(QStringLiteral("T_NAME")).asString() == QLatin1String(door))
                return table.fieldByName(QLatin1String(field)).asString();
        return QStringLiteral("?");
    }

    void selectDoor(const char *name)
    {
        QTableWidget *grid = window().doorLists().DoorListGrid();
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1) && grid->item(r, 1)->text() == QLatin1String(name))
                grid->selectRow(r);
    }

    DoorListCommands &commands() { return window().doorCommands(); }
    void trigger(const char *item)
    {
        commands().ppmDoorPopup();
        commands().ppmControllerPopup();
        QAction *action = commands().action(QLatin1String(item));
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
    }

    sim::Bus bus;
    sim::Controller *lift = nullptr;
    sim::Controller *other = nullptr;
};

TEST_F(DoorCommandsSimTest, PopupSendsTheDoorsRecordsAndWritesTheModeTakenOnly)
{
    selectDoor("B-LIFT2");
    trigger("SecOn1");
    // A lift's panel door: the security command goes as door 4.
    EXPECT_EQ(sent("60"), (QList<Sent> { { 1, "041" } }));
    EXPECT_EQ(doorField("B-LIFT2", "T_SEC"), QStringLiteral("Y"));
    trigger("PulseDoorOpen1");
    EXPECT_EQ(sent("70"), (QList<Sent> { { 1, "02" } }));
    trigger("FireArmOn2");
    EXPECT_EQ(sent("62"), (QList<Sent> { { 1, "021" } }));
    EXPECT_EQ(doorField("B-LIFT2", "T_FIREALM"), QStringLiteral("Y"));
    EXPECT_EQ(whole.messages().errors(), QStringList());

    // A controller that does not answer: the dialog says so, the row stays.
    sim::Reply silent;
    silent.silent = true;
    lift->setReply("60", silent);
    safetyNet.restart();
    trigger("SecOff1");
    EXPECT_EQ(sent("60").size(), 4); // three tries after the first command
    EXPECT_EQ(sent("60").back(), (Sent { 1, "040" }));
    EXPECT_EQ(whole.messages().errors().size(), 1);
    EXPECT_EQ(doorField("B-LIFT2", "T_SEC"), QStringLiteral("Y"));
}

TEST_F(DoorCommandsSimTest, AModeTheDoorsRowRefusesIsToldWithTheDoorsName)
{
    selectDoor("B-LIFT2");
    {
        const DbfRefusal::Scoped gone(QStringLiteral("Kx7DOOR.DBF"), DbfError::RecordGone);
        trigger("SecOn1");
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    EXPECT_EQ(sent("60"), (QList<Sent> { { 1, "041" } }));
    ASSERT_EQ(whole.messages().boxes().size(), 1u);
    EXPECT_EQ(whole.messages().boxes().back().text(), QStringLiteral("No record found!\nRecord : (B-LIFT2)"));
    EXPECT_EQ(doorField("B-LIFT2", "T_SEC"), QStringLiteral("N"));
    // The window goes on: the next command is sent and written.
    trigger("FireArmOn2");
    EXPECT_EQ(doorField("B-LIFT2", "T_FIREALM"), QStringLiteral("Y"));
    EXPECT_EQ(whole.messages().boxes().size(), 1u);
}

TEST_F(DoorCommandsSimTest, ACommandGoesToTheDoorTheMenuWasOpenedOnWhateverTheListDidMeanwhile)
{
    const struct
    {
        const char *item;
        const char *command;
        Sent sent;
        const char *field;
    } cases[] = {
        { "PulseDoorOpen1", "70", { 2, "03" }, nullptr },
        { "SecOn1", "60", { 2, "031" }, "T_SEC" },
        { "FireArmOn2", "62", { 2, "031" }, "T_FIREALM" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        selectDoor("C-DOOR3");
        commands().ppmDoorPopup();
        QAction *action = commands().action(QLatin1String(c.item));
        ASSERT_TRUE(action && action->isEnabled());
        // A door alarm arrives while the menu is open: the list is shown
        // again and its first row selected.
        window().ShowDoorList();
        ASSERT_EQ(window().doorLists().DoorListGrid()->currentRow(), 0);
        action->trigger();
        ASSERT_FALSE(sent(c.command).isEmpty());
        EXPECT_EQ(sent(c.command).back(), c.sent);
        EXPECT_EQ(sent(c.command).size(), 1);
        if (c.field) {
            EXPECT_EQ(doorField("C-DOOR3", c.field), QStringLiteral("Y"));
            EXPECT_EQ(doorField("A-LIFT0", c.field), QStringLiteral("N"));
        }
    }
    EXPECT_EQ(whole.messages().errors(), QStringList());
}

// The reply text is shown either way: the version alone, or why the query
// failed, after the download dialog's own failure box.
TEST_F(DoorCommandsSimTest, ControllerVersionShowsTheReplyTextWhetherItIsAVersionOrNot)
{
    sim::Reply version;
    version.data = "V5.80";
    sim::Reply invalid; // the echo, but no version
    const struct
    {
        const char *name;
        sim::Reply reply;
        QStringList info;
        QStringList errors;
    } cases[] = {
        { "version", version, { "Controller Version : / V5.80" }, {} },
        { "invalid reply", invalid, {}, { "Unable to send command!", "Invalid reply from Controller!" } },
    };
    window().doorLists().ControllerListGrid()->selectRow(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        lift->setReply("90", c.reply);
        bus.clearFrames();
        whole.messages().clear();
        trigger("RetrieveControllerVersion2");
        EXPECT_EQ(sent("90"), (QList<Sent> { { 1, "" } }));
        EXPECT_EQ(informationBoxes(), c.info);
        EXPECT_EQ(whole.messages().errors(), c.errors);
    }
}

TEST_F(DoorCommandsSimTest, UpdateCardSettingsRefusesAnEmptyCardTable)
{
    RegisterItemOpener(QStringLiteral("TfrmUpdCard"), [](QWidget *, const QString &) {
        ADD_FAILURE() << "opened without a card";
        return true;
    });
    window().doorLists().ControllerListGrid()->selectRow(1);
    trigger("UpdateCardSettings1");
    RegisterItemOpener(QStringLiteral("TfrmUpdCard"), {});
    EXPECT_EQ(whole.messages().errors(), QStringList { "No record found!" });
}

TEST_F(DoorCommandsSimTest, ControllerSettingReloadsTheControllersAfterItsForm)
{
    RegisterItemOpener(QStringLiteral("TfrmQInfoCtrl"), [&](QWidget *, const QString &name) {
        EXPECT_EQ(name, QStringLiteral("CTRL-B"));
        StationTable &t = db().ControllerTable;
        t.setIndexName(QStringLiteral("I_NAME"));
        EXPECT_TRUE(t.findKey(name));
        t.edit();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("CTRL-BB"));
        t.post();
        return true;
    });
    QTableWidget *grid = window().doorLists().ControllerListGrid();
    grid->selectRow(2);
    station().rights().item(1, 2) = QStringLiteral("1");
    trigger("ControllerSetting1");
    RegisterItemOpener(QStringLiteral("TfrmQInfoCtrl"), {});
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("CTRL-BB"));
}

TEST_F(DoorCommandsSimTest, DoorOperationsSendOneRunPerTickedDoorToItsController)
{
    // Whatever moves the door table's row while a download runs (the
    // dialog's own activation does) must not send a mode to another door.
    QObject::connect(&station().sendDataForm(), &QDialog::finished, [this] { db().DoorTable.first(); });
    TfrmDoorOp form(station(), &window());
    form.show();
    ASSERT_EQ(form.clbDoor()->count(), 3);
    form.rdgSelectAll()->setItemIndex(1);
    form.rdgSelectAllClick();

    // Every command applies the lift rule here.
    form.spbSecOn()->click();
    EXPECT_EQ(sent("60"), (QList<Sent> { { 1, "001" }, { 1, "041" }, { 2, "031" } }));
    form.spbFireAOn()->click();
    EXPECT_EQ(sent("62"), (QList<Sent> { { 1, "001" }, { 1, "041" }, { 2, "031" } }));
    form.spbPulseDoor()->click();
    EXPECT_EQ(sent("70"), (QList<Sent> { { 1, "00" }, { 1, "04" }, { 2, "03" } }));
    EXPECT_EQ(form.DoorsDone(), 3);
    for (const char *door : { "A-LIFT0", "B-LIFT2", "C-DOOR3" }) {
        EXPECT_EQ(doorField(door, "T_SEC"), QStringLiteral("Y")) << door;
        EXPECT_EQ(doorField(door, "T_FIREALM"), QStringLiteral("Y")) << door;
    }

    // The one door that does not answer keeps its mode; the others go on.
    sim::Reply silent;
    silent.silent = true;
    other->setReply("60", silent);
    safetyNet.restart();
    form.spbSecOff()->click();
    EXPECT_EQ(form.DoorsDone(), 3);
    EXPECT_EQ(whole.messages().errors().size(), 1);
    EXPECT_EQ(doorField("A-LIFT0", "T_SEC"), QStringLiteral("N"));
    EXPECT_EQ(doorField("B-LIFT2", "T_SEC"), QStringLiteral("N"));
    EXPECT_EQ(doorField("C-DOOR3", "T_SEC"), QStringLiteral("Y"));
}

} // namespace
