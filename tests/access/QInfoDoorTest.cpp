// The one-door setting dialog opened from the live door list's pop-up as the
// operator opens it: rights, the row it stays on, what Save stores (Kx7DOOR.DBF
// read back), its display and toggle rules, Cancel; and, against a simulated
// controller on a pseudo-terminal, the record its upload sends.

#include "DoorStation.h"
#include "SimBus.h"
#include "WaitUntil.h"

#include "access/TfrmQInfoDoor.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "shell/DoorControllerLists.h"
#include "shell/DoorListCommands.h"
#include "store/InstallationSettings.h"
#include "ui/TViewResultStringForm.h"
#include "ui/TfrmSelRepOpt.h"

#include <QTabWidget>
#include <QTableWidget>

#include <functional>

namespace {

// Opens the dialog by way of the door list, not directly. A test first calls addDoors, which
// builds the lists and commands, and then openFromList, which needs both. Checks on the dialog run
// inside the body passed in; checks on the stored file follow after it has closed.
class QInfoDoorTest : public ::testing::Test
{
protected:
    // The rights belong to the global current user, so the old values are kept here before the
    // body changes them, and the destructor puts them back.
    QInfoDoorTest()
        : m_doorRights(CurrentUser().item(1, 3))
        , m_listRights(CurrentUser().item(3, 3))
    {
        CurrentUser().item(1, 3) = QStringLiteral("F");
        CurrentUser().item(3, 3) = QStringLiteral("FFFFFF");
        TPortalisDB &db = s.db();
        // Gives the time zone table a zone 003, the first one picked in the card and PIN test.
        db.TimeZoneTable.append();
        db.TimeZoneTable.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("003"));
        db.TimeZoneTable.post();
    }
    ~QInfoDoorTest() override
    {
        CurrentUser().item(1, 3) = m_doorRights;
        CurrentUser().item(3, 3) = m_listRights;
    }

    void addDoors(std::initializer_list<DoorStation::Row> doors)
    {
        for (const DoorStation::Row &door : doors)
            s.addDoor(door);
        TPortalisDB &db = s.db();
        // A table left open is closed and opened afresh, after the rows have been added and before
        // the lists read the doors.
        if (db.DoorTable.active())
            db.DoorTable.close();
        db.OpenDoorTable();
        // The door cache is loaded before the list is shown, and the commands are built on the
        // lists, so the lists come first.
        lists = std::make_unique<DoorControllerLists>(s.station(), &owner);
        commands = std::make_unique<DoorListCommands>(s.station(), *lists, &owner);
        lists->LoadDoorCache();
        lists->ShowDoorList();
    }

    // "Door Setting" of the door list's pop-up on the named door's row; body
    // runs on the dialog while it is shown, which is then closed.
    void openFromList(const QString &door, const std::function<void(TfrmQInfoDoor &)> &body)
    {
        // Column 1 holds the door name, compared without its padding. The row starts at -1, so a
        // door that is not listed fails the check below instead of selecting some other row.
        QTableWidget *grid = lists->DoorListGrid();
        int row = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1) && grid->item(r, 1)->text().trimmed() == door)
                row = r;
        ASSERT_GE(row, 0) << door.toStdString();
        grid->selectRow(row);
        // The pop-up handler runs before the action is looked at, as it would when an operator
        // opens the menu.
        commands->ppmDoorPopup();
        ASSERT_TRUE(commands->action(QStringLiteral("DoorSetting1"))->isEnabled());
        net = std::make_unique<ModalSafetyNet>();
        bool shown = false;
        // The watcher must exist before the action is triggered, because trigger does not return
        // until the modal dialog is closed. Rejecting the dialog after the body is what lets it
        // return.
        auto watch = whenModal<TfrmQInfoDoor>([&](TfrmQInfoDoor &dialog) {
            shown = true;
            body(dialog);
            dialog.reject();
        });
        commands->action(QStringLiteral("DoorSetting1"))->trigger();
        // Without this check a dialog that never opened would skip the body, and with it every
        // expectation inside, and the test could still pass.
        EXPECT_TRUE(shown);
    }

    static QPushButton *button(QWidget &dialog, const char *name)
    {
        auto *b = dialog.findChild<QPushButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Reads what the operator sees whatever the kind of widget, so tests can name a control
    // without its type. A spin box gives its number as text; a kind not listed gives an empty
    // string.
    static QString text(QWidget &dialog, const char *name)
    {
        QWidget *w = dialog.findChild<QWidget *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        if (auto *b = qobject_cast<QPushButton *>(w))
            return b->text();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        if (auto *sp = qobject_cast<QSpinBox *>(w))
            return QString::number(sp->value());
        return {};
    }
    // The door the shared table stands on now, used to show that the dialog did not move to
    // another record.
    QString current() { return s.db().DoorTable.fieldByName(QStringLiteral("T_NAME")).asString(); }
    // Reads the row back from the DBF file, so it shows what was written and not what a form still
    // holds.
    DoorStation::Row stored(const char *door) { return s.rows(QStringLiteral("Kx7DOOR.DBF")).value(door); }

    // A simulated bus, where a test uses one, goes after the station.
    std::unique_ptr<sim::Bus> bus;
    DoorStation s;
    // Declared ahead of the lists and commands so that it is destroyed after them; the commands in
    // turn go before the lists they refer to.
    QWidget owner;
    std::unique_ptr<DoorControllerLists> lists;
    std::unique_ptr<DoorListCommands> commands;
    // Armed anew for each dialog shown, so that a slow bus does not count.
    std::unique_ptr<ModalSafetyNet> net;

private:
    QString m_doorRights;
    QString m_listRights;
};

TEST_F(QInfoDoorTest, WithoutTheDoorSettingRightItOnlyShows)
{
    addDoors({ { { "T_NAME", "FRONT" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
        { "T_DOORNO", "1" }, { "T_DESC", "Front door" } } });
    // The right is taken away only here, after the fixture granted it. Modify is then disabled
    // while Upload stays enabled, so the two do not hang on the same right.
    CurrentUser().item(1, 3) = QStringLiteral("0");
    openFromList(QStringLiteral("FRONT"), [&](TfrmQInfoDoor &d) {
        EXPECT_EQ(d.windowTitle(), "Door Setting");
        EXPECT_FALSE(d.bbnMod()->isEnabled());
        EXPECT_TRUE(d.bbnSend()->isEnabled());
        EXPECT_EQ(d.edtDesc()->text(), "Front door");
        EXPECT_TRUE(d.edtDesc()->isReadOnly());
        for (const char *name : { "bbnAdd", "bbnDel", "bbnFind", "dbgDoor", "dbnDoor" })
            EXPECT_EQ(d.findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
        EXPECT_EQ(text(d, "lblDrInterTz"), "Door Interlocking Group No.");
        EXPECT_EQ(d.pgcDoor()->count(), 4);
    });
}

TEST_F(QInfoDoorTest, SaveStaysOnTheDoorAndWritesTheSameRowAgain)
{
    // BBB is the second row on purpose: a save that fell back to the first record would show AAA
    // as the current door.
    addDoors({ { { "T_NAME", "AAA" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
                   { "T_DOORNO", "0" }, { "T_DESC", "first" } },
        { { "T_NAME", "BBB" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" }, { "T_DOORNO", "1" },
            { "T_DESC", "second" }, { "T_INTER", " 7" }, { "T_PASSWORD", "12345" } } });
    const DoorStation::Row before = stored("BBB");
    openFromList(QStringLiteral("BBB"), [&](TfrmQInfoDoor &d) {
        EXPECT_FALSE(d.findChild<QSpinBox *>(QStringLiteral("speDoorNo"))->isEnabled());
        // The same button enters modify mode on the first click and saves on the second, which is
        // why the clicks in these tests come in pairs.
        d.bbnMod()->click();
        EXPECT_EQ(d.windowTitle(), "Door Setting - Modify");
        EXPECT_EQ(d.bbnClose()->text(), "&Cancel");
        EXPECT_FALSE(d.bbnRep()->isVisible());
        EXPECT_FALSE(d.findChild<QPushButton *>(QStringLiteral("bbnCtlTag"))->isEnabled());
        EXPECT_FALSE(d.findChild<QSpinBox *>(QStringLiteral("speDoorNo"))->isEnabled());
        EXPECT_TRUE(d.findChild<QLineEdit *>(QStringLiteral("edtName"))->isReadOnly());
        d.edtDesc()->setText(QStringLiteral("changed once"));
        d.bbnMod()->click();
        EXPECT_EQ(d.bbnMod()->text(), "&Modify");
        EXPECT_EQ(current(), "BBB");
        EXPECT_EQ(d.edtDesc()->text(), "changed once");

        // A second round on the same open dialog shows that saving again rewrites the row: the
        // file must still hold two doors afterwards.
        d.bbnMod()->click();
        d.edtDesc()->setText(QStringLiteral("changed twice"));
        // An emptied password is not stored as blank; the row read back holds the default door
        // password in place of 12345.
        d.findChild<QLineEdit *>(QStringLiteral("PasswordEdit"))->clear();
        d.bbnMod()->click();
        EXPECT_EQ(current(), "BBB");
    });
    const auto rows = s.rows(QStringLiteral("Kx7DOOR.DBF"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value("AAA").value("T_DESC"), "first");
    const DoorStation::Row after = rows.value("BBB");
    EXPECT_EQ(after.value("T_DESC"), "changed twice");
    EXPECT_EQ(after.value("T_PASSWORD"), DefaultDoorPassword());
    EXPECT_EQ(after.value("T_MASTER"), DoorMasterPIN());
    EXPECT_EQ(after.value("T_INTER"), " 7") << "the interlock form's group, kept as the file holds it";
    for (const char *kept : { "T_NAME", "T_FIELD", "T_CTRLTAG", "T_BUSNO", "T_ADDR", "T_DOORNO" })
        EXPECT_EQ(after.value(kept), before.value(kept)) << kept;
    EXPECT_TRUE(s.boxes().boxes().empty()) << "RequestUpload is off: no question";
}

TEST_F(QInfoDoorTest, AFingerprintDoorShowsAndStoresNoEmergencyMode)
{
    // The row is given mode 2 and PIN 4321, values the dialog must not show for this kind of
    // controller.
    addDoors({ { { "T_NAME", "FPDOOR" }, { "T_CTRLTAG", "FP" }, { "T_BUSNO", "0" }, { "T_ADDR", "4" },
        { "T_DOORNO", "0" }, { "T_EMER", "2" }, { "T_EPIN", "4321" } } });
    openFromList(QStringLiteral("FPDOOR"), [&](TfrmQInfoDoor &d) {
        EXPECT_TRUE(d.fingerprintFlag());
        EXPECT_EQ(text(d, "cmbEmerMode"), "Lock Release");
        EXPECT_EQ(text(d, "medEmerPIN"), "0000");
        // Modify and Save with nothing typed. The save still writes the shown values, so 2 and
        // 4321 in the file become 0 and 0000.
        d.bbnMod()->click();
        d.bbnMod()->click();
    });
    EXPECT_EQ(stored("FPDOOR").value("T_EMER"), "0");
    EXPECT_EQ(stored("FPDOOR").value("T_EPIN"), "0000");
}

TEST_F(QInfoDoorTest, TheCardPinZoneAndUseCommonPinSetTheModes)
{
    addDoors({ { { "T_NAME", "FRONT" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
        { "T_DOORNO", "1" }, { "T_DCAM", "Y" }, { "T_PINM", "Y" } } });
    openFromList(QStringLiteral("FRONT"), [&](TfrmQInfoDoor &d) {
        d.bbnMod()->click();
        const struct
        {
            const char *zone;
            const char *cardPin;
            const char *dualCard;
        } picks[] = { { "003", "On", "Off" }, { "000", "Off", "Off" }, { "005", "On", "Off" } };
        // The door starts with dual card on. Picking 003 turns card and PIN on and dual card off;
        // 000 turns card and PIN off but does not bring dual card back; 005 turns card and PIN on
        // again, so the next step has something to switch off.
        for (const auto &p : picks) {
            SCOPED_TRACE(p.zone);
            // The zone to be picked is set before the click that asks for it.
            s.pickZone = QLatin1String(p.zone);
            button(d, "bbnCardPINTz")->click();
            EXPECT_EQ(text(d, "bbnCardPINTz"), p.zone);
            EXPECT_EQ(text(d, "bbnCardPINMode"), p.cardPin);
            EXPECT_EQ(text(d, "bbnDCardMode"), p.dualCard);
        }
        // Use Common PIN turned Yes: every PIN mode off and the card + PIN zone none.
        EXPECT_EQ(text(d, "bbnPINMode"), "On");
        button(d, "bbnUComPIN")->click();
        EXPECT_EQ(text(d, "bbnUComPIN"), "Yes");
        EXPECT_EQ(text(d, "bbnPINMode"), "Off");
        EXPECT_EQ(text(d, "bbnCardPINMode"), "Off");
        EXPECT_EQ(text(d, "bbnCardPINTz"), "000");
        d.bbnMod()->click();
    });
    const DoorStation::Row row = stored("FRONT");
    EXPECT_EQ(row.value("T_COMM"), "Y");
    EXPECT_EQ(row.value("T_PINM"), "N");
    EXPECT_EQ(row.value("T_CPM"), "N");
    EXPECT_EQ(row.value("T_CPINTZ"), "000");
}

TEST_F(QInfoDoorTest, CancelShowsTheStoredDoorAndWritesNothing)
{
    addDoors({ { { "T_NAME", "FRONT" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
        { "T_DOORNO", "1" }, { "T_DESC", "Front door" }, { "T_SEC", "Y" } } });
    const DoorStation::Row before = stored("FRONT");
    openFromList(QStringLiteral("FRONT"), [&](TfrmQInfoDoor &d) {
        // Fire Alarm Mode is pressed only in modify mode.
        EXPECT_FALSE(button(d, "bbnFireAMode")->isEnabled());
        d.bbnMod()->click();
        EXPECT_TRUE(button(d, "bbnFireAMode")->isEnabled());
        d.edtDesc()->setText(QStringLiteral("typed"));
        // The stored T_SEC is Y, so one press turns the mode from On to Off. Cancel must bring it
        // back to On together with the old description.
        button(d, "bbnSecMode")->click();
        EXPECT_EQ(text(d, "bbnSecMode"), "Off");
        d.bbnClose()->click();
        EXPECT_TRUE(d.isVisible()) << "Cancel leaves the dialog open";
        EXPECT_EQ(d.bbnClose()->text(), "&Close");
        EXPECT_EQ(d.windowTitle(), "Door Setting");
        EXPECT_EQ(d.edtDesc()->text(), "Front door");
        EXPECT_EQ(text(d, "bbnSecMode"), "On");
        EXPECT_TRUE(d.edtDesc()->isReadOnly());
    });
    // The whole row is compared, so a change to a field the test does not name would fail too.
    EXPECT_TRUE(stored("FRONT") == before);
}

TEST_F(QInfoDoorTest, ReportStaysOnTheDoor)
{
    addDoors({ { { "T_NAME", "AAA" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
                   { "T_DOORNO", "0" } },
        { { "T_NAME", "BBB" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" }, { "T_DOORNO", "1" } } });
    openFromList(QStringLiteral("BBB"), [&](TfrmQInfoDoor &d) {
        QString from;
        // The tag starts at -1 and the name empty, so options that never opened cannot be taken
        // for the expected 1 and BBB.
        int tag = -1;
        auto options = whenModal<TfrmSelRepOpt>([&](TfrmSelRepOpt &dialog) {
            from = dialog.ledFrName()->text();
            tag = dialog.property("tag").toInt();
            dialog.reject();
        });
        d.bbnRep()->click();
        EXPECT_EQ(from, "BBB");
        EXPECT_EQ(tag, 1) << "List By offered";
        EXPECT_EQ(current(), "BBB");
        EXPECT_EQ(text(d, "edtName"), "BBB");
    });
}

// ---------------------------------------------------------------- uploads

constexpr int kUnit = 2; // the standard controller "STD"

class QInfoDoorUploadSimTest : public QInfoDoorTest
{
protected:
    // The bus is made here, after the station, but its pointer is declared ahead of the station in
    // the base class and so is destroyed after it.
    QInfoDoorUploadSimTest()
    {
        bus = std::make_unique<sim::Bus>();
        Globals().RequestUpload = true;
    }
    ~QInfoDoorUploadSimTest() override { Globals().RequestUpload = false; }

    // Called after addDoors in the test. The port name is written before the port is opened, and
    // the controllers are loaded before the polling threads are woken.
    void startPolling()
    {
        TCommSys &comm = s.station().comm();
        s.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus->deviceName());
        controller = &bus->addController(kUnit);
        bus->start();
        comm.OpenBusPort(true, 0, 1, 9600);
        comm.SetBusCount(1);
        comm.LoadControllers();
        comm.PollingEnabled = true;
        comm.PollingStarted = true;
        comm.WakePollThreads();
        // Waits until an A0 command has gone out on the bus, and only then checks that the unit
        // counts as ready.
        ASSERT_TRUE(waitUntil([&] {
            for (const sim::Frame &f : bus->frames())
                if (f.kind == sim::Frame::Command && f.command == "A0")
                    return true;
            return false;
        }));
        ASSERT_TRUE(comm.IsUnitReady(0, kUnit));
    }

    sim::Controller *controller = nullptr;
};

TEST_F(QInfoDoorUploadSimTest, TheStandardRecordCarriesTheAutoLockReleaseZone)
{
    addDoors({ { { "T_NAME", "FRONT" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
        { "T_DOORNO", "0" }, { "T_ALRTZ", "005" } } });
    startPolling();
    int results = 0;
    auto resultWindows = [&] {
        return whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
            ++results;
            view.accept();
        });
    };
    openFromList(QStringLiteral("FRONT"), [&](TfrmQInfoDoor &d) {
        // Save with Yes to the upload question.
        s.boxes().answer(mrYes);
        auto watch = resultWindows();
        d.bbnMod()->click();
        d.bbnMod()->click();
    });
    EXPECT_EQ(results, 1);
    EXPECT_EQ(s.station().sendDataForm().engine().OperationCode, DownloadOp::SendDoor);
    // Door number 0 is held by the controller under key 01, one higher than the number in the
    // table.
    QByteArray door = controller->setting("door", "01");
    // The length is settled first, since the zone is then read by position: three characters from
    // offset 21, which hold the 005 stored in T_ALRTZ.
    ASSERT_EQ(door.size(), 88) << door.toStdString();
    EXPECT_EQ(door.mid(21, 3), "005");
    EXPECT_TRUE(controller->recordFaults().isEmpty()) << controller->recordFaults().join('|').toStdString();

    // The door form sends the same door with "000" there.
    net = std::make_unique<ModalSafetyNet>();
    TfrmDoor &form = s.open();
    s.showDoor(QStringLiteral("FRONT"));
    s.boxes().answer(mrYes);
    {
        auto watch = resultWindows();
        form.bbnSend()->click();
    }
    EXPECT_EQ(results, 2);
    door = controller->setting("door", "01");
    EXPECT_EQ(door.mid(21, 3), "000");
    // The door form is closed before the dialog is opened on the same door again.
    s.form.reset();

    // The Upload button of the dialog asks whatever RequestUpload says.
    Globals().RequestUpload = false;
    openFromList(QStringLiteral("FRONT"), [&](TfrmQInfoDoor &d) {
        s.boxes().answer(mrYes);
        auto watch = resultWindows();
        d.bbnSend()->click();
    });
    EXPECT_EQ(results, 3);
    // The door form's upload left 000 here, so finding 005 again proves that the dialog's own
    // upload reached the controller.
    EXPECT_EQ(controller->setting("door", "01").mid(21, 3), "005");
    EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
}

TEST_F(QInfoDoorUploadSimTest, AControllerThatIsNotReadyGetsNothing)
{
    // Unit 9 has no controller slot: it is never ready.
    addDoors({ { { "T_NAME", "SIDE" }, { "T_CTRLTAG", "GONE" }, { "T_BUSNO", "0" }, { "T_ADDR", "9" },
        { "T_DOORNO", "1" } } });
    // The Yes answers the upload question, so the refusal comes from the controller not being
    // ready and not from the operator declining.
    openFromList(QStringLiteral("SIDE"), [&](TfrmQInfoDoor &d) {
        s.boxes().answer(mrYes);
        d.bbnSend()->click();
    });
    EXPECT_EQ(s.boxes().errors(), QStringList { "No active controller!" });
    EXPECT_EQ(s.station().sendDataForm().engine().Tag, 0) << "the download dialog never ran";
}

} // namespace
