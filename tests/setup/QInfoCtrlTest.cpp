// The one-controller setting dialog opened from the live controller list's
// pop-up as the operator opens it: rights, what Save stores (Kx7CTRLER.DBF
// read back), the type rules, Cancel, Report, the list after it closes; and,
// against a simulated controller on a pseudo-terminal, the lines its upload
// sends beside those of the controller form.

#include "ControllerStation.h"
#include "DialogTestSupport.h"
#include "SimBus.h"
#include "WaitUntil.h"
#include "ui/TableGrid.h"

#include "comm/commsys/TCommSys.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "setup/TfrmController.h"
#include "setup/TfrmQInfoCtrl.h"
#include "shell/DoorControllerLists.h"
#include "shell/DoorListCommands.h"
#include "store/StationTable.h"
#include "ui/OpenerRegistry.h"
#include "ui/TViewResultStringForm.h"
#include "ui/TfrmSelRepOpt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <functional>

namespace {

// Works on a fresh station with three stored controllers. Dialogs are modal, so the call that
// opens one returns only after it closes. Checks therefore run in a callback registered beforehand
// with whenModal.
class QInfoCtrlTest : public ::testing::Test
{
protected:
    // The members with default initializers are built before m_controllerRights, so this keeps the
    // right as it stands once the station exists, before the body overwrites it.
    QInfoCtrlTest()
        : m_controllerRights(CurrentUser().item(1, 2))
    {
        CurrentUser().item(1, 2) = QStringLiteral("F");
        Globals().RequestUpload = false;
        s->addController({ { "T_NAME", "CTRL-A" }, { "T_DESC", "first" }, { "T_ADDR", "1" } });
        s->addController({ { "T_NAME", "CTRL-B" }, { "T_DESC", "second" }, { "T_ADDR", "3" } });
        s->addController({ { "T_NAME", "LIFT-C" }, { "T_TYPE", "2" }, { "T_DMODE", "1" }, { "T_ADDR", "5" } });
    }
    ~QInfoCtrlTest() override
    {
        // The commands hold a reference to the lists and go first. The right lives in a shared
        // user object, so it is put back for whatever runs next.
        commands.reset();
        lists.reset();
        CurrentUser().item(1, 2) = m_controllerRights;
    }

    Station &station() { return s->station(); }
    TCommSys &comm() { return station().comm(); }

    void showList()
    {
        // Loads the controller slots from the table before the list is shaped and shown, so the
        // rows have data to show.
        comm().LoadControllers();
        lists = std::make_unique<DoorControllerLists>(station(), &owner);
        commands = std::make_unique<DoorListCommands>(station(), *lists, &owner);
        lists->ShapeControllerList();
        lists->ShowControllerList();
    }
    QTableWidget *grid() { return lists->ControllerListGrid(); }
    int rowOf(const QString &name)
    {
        // Column 1 holds the name. Cells without an item are skipped, and -1 means no row matched.
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (grid()->item(r, 1) && grid()->item(r, 1)->text().trimmed() == name)
                return r;
        return -1;
    }

    // "Controller Setting" of the list's pop-up on the named controller's
    // row; body runs on the dialog while it is shown, which is then closed.
    void openFromList(const QString &name, const std::function<void(TfrmQInfoCtrl &)> &body)
    {
        // The list is built once per test, so a second call reuses it. Controllers a test wants to
        // open must be added before the first call.
        if (!lists)
            showList();
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        // The row is selected and the pop-up handler run before the action is checked, as with a
        // real right click on that row.
        grid()->selectRow(row);
        commands->ppmControllerPopup();
        QAction *item = commands->action(QStringLiteral("ControllerSetting1"));
        ASSERT_TRUE(item->isEnabled());
        if (armNet)
            net = std::make_unique<ModalSafetyNet>();
        bool shown = false;
        // Must be registered before trigger(), which blocks while the dialog is open. The returned
        // timer has to stay in scope until then.
        auto watch = whenModal<TfrmQInfoCtrl>([&](TfrmQInfoCtrl &dialog) {
            shown = true;
            body(dialog);
            dialog.reject();
        });
        item->trigger();
        // If the dialog never appeared, the checks in body would not have run and the test would
        // pass without testing anything.
        EXPECT_TRUE(shown);
    }
    // The lookup matches both object name and widget type, so a control of another class counts as
    // missing and is reported by name.
    template<class T = QWidget> static T *control(QWidget &dialog, const char *name)
    {
        T *found = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void positionOn(const QString &name)
    {
        StationTable &t = s->db().ControllerTable;
        if (!t.active())
            s->db().OpenControllerTables();
        // findKey searches by the current index, so the name index has to be chosen first. A hit
        // leaves the shared table standing on that row.
        t.setIndex(QStringLiteral("I_NAME"));
        ASSERT_TRUE(t.findKey(name)) << name.toStdString();
    }
    QString current() { return s->db().ControllerTable.fieldByName(QStringLiteral("T_NAME")).asString(); }

    // A simulated bus, where a test uses one, goes after the station.
    std::unique_ptr<sim::Bus> bus;
    std::unique_ptr<ControllerStation> s = std::make_unique<ControllerStation>();
    // Declared before the lists and commands that receive its address, so it is destroyed after
    // them.
    QWidget owner;
    std::unique_ptr<DoorControllerLists> lists;
    std::unique_ptr<DoorListCommands> commands;
    // Armed anew for each dialog shown, so that a slow bus does not count.
    std::unique_ptr<ModalSafetyNet> net;
    bool armNet = true; // off where seven downloads on a loaded machine may outlast it

private:
    QString m_controllerRights;
};

TEST_F(QInfoCtrlTest, WithoutTheControllerRightModifyIsOff)
{
    showList();
    // The pop-up item itself needs the right: the dialog is opened as the list would.
    CurrentUser().item(1, 2) = QStringLiteral("0");
    positionOn(QStringLiteral("CTRL-B"));
    net = std::make_unique<ModalSafetyNet>();
    bool shown = false;
    auto watch = whenModal<TfrmQInfoCtrl>([&](TfrmQInfoCtrl &d) {
        shown = true;
        EXPECT_EQ(d.windowTitle(), "Controller Setting");
        EXPECT_FALSE(d.bbnMod()->isEnabled());
        EXPECT_TRUE(d.bbnSend()->isEnabled()) << "item right (3, 1, 6)";
        EXPECT_EQ(control<QLineEdit>(d, "edtName")->text(), "CTRL-B");
        EXPECT_EQ(control<QLineEdit>(d, "edtDesc")->text(), "second");
        // The dialog handles a single controller, so the buttons and grid for adding, deleting,
        // finding or browsing rows must not exist at all, not merely be hidden.
        for (const char *name : { "bbnAdd", "bbnDel", "bbnFind", "dbgController", "dbnController" })
            EXPECT_EQ(d.findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
        d.reject();
    });
    EXPECT_TRUE(OpenRegisteredFor(QStringLiteral("TfrmQInfoCtrl"), &owner, QStringLiteral("CTRL-B")));
    EXPECT_TRUE(shown);
}

TEST_F(QInfoCtrlTest, SaveWritesTheRowItStandsOnAndTheListShowsTheNewType)
{
    openFromList(QStringLiteral("CTRL-B"), [&](TfrmQInfoCtrl &d) {
        // The same button has two roles: the first click starts editing, the next one saves and
        // brings back the "&Modify" caption.
        d.bbnMod()->click();
        EXPECT_EQ(d.windowTitle(), "Controller Setting - Modify");
        EXPECT_EQ(d.bbnClose()->text(), "&Cancel");
        EXPECT_FALSE(d.bbnRep()->isVisible());
        EXPECT_TRUE(control<QLineEdit>(d, "edtName")->isReadOnly());
        EXPECT_FALSE(control<QSpinBox>(d, "speBusNo")->isEnabled());
        EXPECT_FALSE(control<QSpinBox>(d, "speUnitNo")->isEnabled());
        // The padding checks trimming: the edit and the stored T_DESC must both end up as
        // "changed".
        control<QLineEdit>(d, "edtDesc")->setText(QStringLiteral("  changed  "));
        auto *type = control<QComboBox>(d, "cmbCType");
        type->setCurrentIndex(TfrmController::FingerPrint);
        // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so it is
        // emitted by hand to make the type rules run.
        emit type->activated(TfrmController::FingerPrint);
        EXPECT_EQ(control<QComboBox>(d, "cmbDrMode")->currentText(), "1 Door");
        EXPECT_TRUE(control<QComboBox>(d, "cmbDrMode")->isEnabled());
        control<QLineEdit>(d, "medEPhone1")->setText(QStringLiteral("12 45"));
        d.bbnMod()->click();
        EXPECT_EQ(d.bbnMod()->text(), "&Modify");
        // Saving must leave the table on the edited row, not on a neighbour.
        EXPECT_EQ(current(), "CTRL-B");
        EXPECT_EQ(control<QLineEdit>(d, "edtDesc")->text(), "changed");
    });
    const auto rows = s->rows();
    // CTRL-A is read back too, to prove that the save touched only the row the dialog stood on.
    EXPECT_EQ(rows.value("CTRL-A").value("T_DESC"), "first");
    EXPECT_EQ(rows.value("CTRL-A").value("T_TYPE"), "0");
    const auto b = rows.value("CTRL-B");
    EXPECT_EQ(b.value("T_DESC"), "changed");
    EXPECT_EQ(b.value("T_TYPE"), "1");
    EXPECT_EQ(b.value("T_DMODE"), "0");
    EXPECT_EQ(b.value("T_ADDR"), "3");
    // The blank inside the number is stored as a zero: "12 45" becomes "12045".
    EXPECT_EQ(b.value("T_EPHONE1"), "12045");
    EXPECT_TRUE(s->messages().boxes().empty()) << "RequestUpload is off: no question";
    // The pop-up reloaded the slots and the list.
    EXPECT_TRUE(comm().Controller(0, 3).FingerprintModel);
    // Column 9 shows the type text. It is compared with slot (0, 3), CTRL-B's bus and address, and
    // the next line ties that slot to the text for type "1" and door mode "0".
    EXPECT_EQ(grid()->item(rowOf(QStringLiteral("CTRL-B")), 9)->text(), comm().Controller(0, 3).CType);
    EXPECT_EQ(comm().Controller(0, 3).CType, ControllerTypeText(QStringLiteral("1"), QStringLiteral("0")));
}

TEST_F(QInfoCtrlTest, ABusOneControllerIsSavedOnTheLocalSite)
{
    s->addController({ { "T_NAME", "FAR" }, { "T_BUSNO", "1" }, { "T_ADDR", "2" }, { "T_SITE", "REMOTE" } });
    positionOn(QStringLiteral("FAR"));
    net = std::make_unique<ModalSafetyNet>();
    auto watch = whenModal<TfrmQInfoCtrl>([&](TfrmQInfoCtrl &d) {
        d.bbnMod()->click();
        // As the site picker leaves it.
        control<QLabel>(d, "pnlSite")->setText(QStringLiteral("Local"));
        d.bbnMod()->click();
        d.reject();
    });
    OpenRegisteredFor(QStringLiteral("TfrmQInfoCtrl"), &owner, QStringLiteral("FAR"));
    EXPECT_EQ(s->rows().value("FAR").value("T_SITE"), "Local");
    // Only the site moves from REMOTE to Local; the bus number stays 1.
    EXPECT_EQ(s->rows().value("FAR").value("T_BUSNO"), "1");
    EXPECT_TRUE(s->messages().errors().isEmpty()) << s->messages().errors().join(u'|').toStdString();
}

TEST_F(QInfoCtrlTest, CancelShowsTheStoredValuesAndReportStaysOnTheRow)
{
    // Added before the first openFromList, because that call builds the list this row is later
    // looked up in.
    s->addController({ { "T_NAME", "MODE2" }, { "T_ADDR", "7" }, { "T_CMODE", "2" } });
    const auto before = s->rows();
    openFromList(QStringLiteral("CTRL-B"), [&](TfrmQInfoCtrl &d) {
        d.bbnMod()->click();
        control<QLineEdit>(d, "edtDesc")->setText(QStringLiteral("typed"));
        control<QCheckBox>(d, "chbGSM")->setChecked(true);
        // While editing, this button only drops the changes and returns to viewing. The dialog
        // stays open, and its caption goes back from Cancel to Close.
        d.bbnClose()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.bbnClose()->text(), "&Close");
        EXPECT_EQ(d.windowTitle(), "Controller Setting");
        EXPECT_EQ(control<QLineEdit>(d, "edtDesc")->text(), "second");
        EXPECT_FALSE(control<QCheckBox>(d, "chbGSM")->isChecked());
        EXPECT_FALSE(control<QCheckBox>(d, "chbGSM")->isEnabled());

        QString from;
        // A second modal window opens on top of the dialog, so its watcher is set before the
        // Report click. Rejecting it ends the report there, and from stays empty if it never
        // appears.
        auto options = whenModal<TfrmSelRepOpt>([&](TfrmSelRepOpt &dialog) {
            from = dialog.ledFrName()->text();
            dialog.reject();
        });
        d.bbnRep()->click();
        EXPECT_EQ(from, "CTRL-B");
        EXPECT_EQ(current(), "CTRL-B");
    });
    // Compares the full table with the snapshot, so neither the cancelled edit nor the report may
    // have written to any row.
    EXPECT_TRUE(s->rows() == before);

    // A stored mode "2" shows as Normal; the list offers Normal and Advance only.
    openFromList(QStringLiteral("MODE2"), [&](TfrmQInfoCtrl &d) {
        auto *mode = control<QComboBox>(d, "cmbCMode");
        EXPECT_EQ(mode->currentText(), "Normal");
        EXPECT_EQ(mode->count(), 2);
    });
}

// ---------------------------------------------------------------- uploads

constexpr int kUnit = 3; // CTRL-B

// Adds a simulated bus and turns on the upload question that the base fixture switches off. A test
// calls startPolling first, then counts frames from a noted position.
class QInfoCtrlUploadSimTest : public QInfoCtrlTest
{
protected:
    QInfoCtrlUploadSimTest()
    {
        // The bus is a base member declared ahead of the station, so it outlives the station that
        // talks to it, although it is created later.
        bus = std::make_unique<sim::Bus>();
        Globals().RequestUpload = true;
        armNet = false;
    }

    void startPolling(int unit)
    {
        // The simulated device name must be stored under COM1 before OpenBusPort, and the
        // controller must be on the bus before polling begins.
        station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus->deviceName());
        controller = &bus->addController(unit);
        bus->start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        // Polling runs in the background, so this waits until an "A0" poll has reached the bus
        // before asking whether the unit is ready.
        ASSERT_TRUE(waitUntil([&] {
            for (const sim::Frame &f : bus->frames())
                if (f.kind == sim::Frame::Command && f.command == "A0")
                    return true;
            return false;
        }));
        ASSERT_TRUE(comm().IsUnitReady(0, unit));
    }
    // The download commands the simulated controller took since frame from (polls left out).
    QList<QByteArray> downloads(qsizetype from) const
    {
        QList<QByteArray> out;
        // Works on one copy of the frames, so the loop is unaffected by polls that arrive
        // meanwhile.
        const QList<sim::Frame> all = bus->frames();
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].kind == sim::Frame::Command && all[i].command != "A0")
                out << all[i].command + all[i].data;
        // Command and data are joined, so comparing two lists checks the payloads and their order
        // as well as the commands.
        return out;
    }
    // The caller must keep the returned timer alive during the upload. Accepting the result window
    // lets the blocked click go on, and results counts the windows.
    std::unique_ptr<QTimer> resultWindows()
    {
        return whenModal<TViewResultStringForm>([this](TViewResultStringForm &view) {
            ++results;
            view.accept();
        });
    }

    // Null until startPolling sets it to the controller the bus created.
    sim::Controller *controller = nullptr;
    int results = 0;
};

TEST_F(QInfoCtrlUploadSimTest, SaveAndYesSendTheSameLinesAsTheControllerForm)
{
    startPolling(kUnit);
    showList();
    // Taken after polling has started, so only frames from the dialog onwards are examined.
    const qsizetype start = bus->frames().size();
    openFromList(QStringLiteral("CTRL-B"), [&](TfrmQInfoCtrl &d) {
        d.bbnMod()->click();
        control<QLineEdit>(d, "edtCHeader")->setText(QStringLiteral("FRONT GATE"));
        // The answer to the upload question is queued before the click that raises it, since that
        // click does not return until the upload is over.
        s->messages().answer(mrYes);
        auto watch = resultWindows();
        d.bbnMod()->click();
    });
    EXPECT_EQ(results, 1);
    EXPECT_EQ(station().sendDataForm().engine().OperationCode, DownloadOp::SendControllerSettings);
    const QList<QByteArray> fromDialog = downloads(start);
    EXPECT_EQ(fromDialog.size(), 7);
    // Shows that the header typed in the dialog reached the controller, beyond the right number of
    // lines having been sent.
    EXPECT_EQ(controller->setting("lcd header"), "FRONT GATE");

    // The controller form on the same row sends the same lines.
    {
        TfrmController form;
        form.show();
        s->db().ControllerTable.setIndex(QStringLiteral("I_NAME"));
        ASSERT_TRUE(form.table().findKey(QStringLiteral("CTRL-B")));
        form.grid()->followTable(); // the row chosen in the grid
        s->messages().answer(mrYes);
        auto watch = resultWindows();
        // Noted after the form is up, so the comparison covers only what its Send button puts on
        // the bus. Both uploads read the row the dialog saved, which is why the lines can be
        // equal.
        const qsizetype formStart = bus->frames().size();
        form.bbnSend()->click();
        EXPECT_EQ(downloads(formStart), fromDialog);
    }
    // The count runs on through both uploads: one result window from the dialog and one from the
    // form.
    EXPECT_EQ(results, 2);
    EXPECT_TRUE(s->messages().errors().isEmpty()) << s->messages().errors().join(u'|').toStdString();
}

} // namespace
