// End to end: the time set and route forms send through the station's own
// download dialog and communication object to simulated controllers on a
// pseudo-terminal, which keep what they are sent: the time set reaches every
// door controller, a route only its own, and deleting one route leaves the
// other in place.

#include "GuardTourStation.h"
#include "SimBus.h"
#include "WaitUntil.h"

#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfTable.h"
#include "guardtour/TfrmGTRouteSet.h"
#include "guardtour/TfrmGTSchedSet.h"
#include "guardtour/TfrmGTShiftSet.h"
#include "guardtour/TfrmGTTimeSet.h"
#include "ui/TViewResultStringForm.h"
#include "ui/TableGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

class GuardTourUploadSimTest : public ::testing::Test
{
protected:
    GuardTourUploadSimTest() { Globals().RequestUpload = true; }
    ~GuardTourUploadSimTest() override { Globals().RequestUpload = false; }

    TCommSys &comm() { return s.station().comm(); }

    void startPolling()
    {
        s.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        unitA = &bus.addController(2);
        unitB = &bus.addController(3);
        // The fingerprint and lift controllers of the table answer too: a
        // silent unit would hold every line of the bus through its time-outs.
        bus.addController(4);
        bus.addController(5);
        bus.start();
        // Only bus 0 runs here: the fixture's controller on bus 1 goes, or
        // its lines would wait for a bus nobody polls.
        DbfTable controllers;
        controllers.open(s.db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"));
        for (controllers.first(); !controllers.eof();) {
            if (controllers.fieldByName(QStringLiteral("T_BUSNO")).asString().trimmed() == u"1")
                controllers.remove();
            else
                controllers.next();
        }
        controllers.close();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        ASSERT_TRUE(waitUntil([&] { return comm().IsUnitReady(0, 2) && comm().IsUnitReady(0, 3); }));
    }

    // The simulated bus goes last, after the station.
    sim::Bus bus;
    GuardTourStation s;
    sim::Controller *unitA = nullptr;
    sim::Controller *unitB = nullptr;
};

TEST_F(GuardTourUploadSimTest, TimeSetsAndRoutesReachTheirControllers)
{
    startPolling();
    ModalSafetyNet net;
    // Each upload ends in the result window.
    const auto resultWindow
        = [] { return whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); }); };
    auto results = resultWindow();

    {
        TfrmGTTimeSet form;
        form.show();
        form.bbnAdd()->click();
        form.medName()->setText(QStringLiteral("004"));
        form.edtDesc()->setText(QStringLiteral("Day"));
        s.boxes().answer(mrYes);
        form.bbnAdd()->click(); // Save, then Yes to the upload question
        EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
        for (sim::Controller *c : { unitA, unitB }) {
            EXPECT_EQ(c->setting("gt time set", "0041").size(), 132);
            EXPECT_EQ(c->setting("gt time set", "0042").size(), 132);
            EXPECT_TRUE(c->recordFaults().isEmpty()) << c->recordFaults().join('|').toStdString();
        }
    }

    TfrmGTRouteSet form;
    form.show();
    for (const char *tag : { "005", "006" }) {
        form.bbnAdd()->click();
        s.pickController = QStringLiteral("CTRL-B");
        form.bbnCtlTag()->click();
        form.medName()->setText(QLatin1String(tag));
        form.findChild<QToolButton *>(QStringLiteral("spbIncAll"))->click();
        s.boxes().answer(mrYes);
        results = resultWindow();
        form.bbnAdd()->click();
    }
    EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
    EXPECT_EQ(unitB->setting("gt route", "005"), "005010632" + QByteArray(58, '0'));
    EXPECT_FALSE(unitB->setting("gt route", "006").isEmpty());
    EXPECT_TRUE(unitA->setting("gt route", "005").isEmpty()) << "only the route's own controller";

    ASSERT_TRUE(form.table().findKey(QStringLiteral("005")));
    emit form.grid()->rowMoved();
    s.boxes().answers({ mrYes, mrYes });
    results = resultWindow();
    form.bbnDel()->click();
    EXPECT_EQ(s.station().sendDataForm().engine().OperationCode, DownloadOp::DeleteGTRoute);
    EXPECT_TRUE(unitB->setting("gt route", "005").isEmpty()) << "the controller forgot route 005";
    EXPECT_FALSE(unitB->setting("gt route", "006").isEmpty()) << "route 006 stays";
    EXPECT_TRUE(unitB->recordFaults().isEmpty()) << unitB->recordFaults().join('|').toStdString();
}

TEST_F(GuardTourUploadSimTest, ShiftsAndSchedulesReachEveryDoorController)
{
    startPolling();
    s.db().CheckGTSchedTable();
    ModalSafetyNet net;
    const auto resultWindow
        = [] { return whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); }); };
    {
        TfrmGTShiftSet form;
        form.show();
        for (const char *tag : { "007", "010" }) {
            form.bbnAdd()->click();
            form.medName()->setText(QLatin1String(tag));
            form.cmbMode()->setCurrentIndex(1);
            s.boxes().answer(mrYes);
            auto results = resultWindow();
            form.bbnAdd()->click(); // Save, then Yes to the upload question
        }
        EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
        for (sim::Controller *c : { unitA, unitB })
            EXPECT_EQ(c->setting("gt shift", "007"), "0071000000");
        ASSERT_TRUE(form.table().findKey(QStringLiteral("010")));
        emit form.grid()->rowMoved();
        s.boxes().answers({ mrYes, mrYes });
        auto results = resultWindow();
        form.bbnDel()->click();
        EXPECT_TRUE(unitB->setting("gt shift", "010").isEmpty()) << "the controller forgot shift 010";
        EXPECT_FALSE(unitB->setting("gt shift", "007").isEmpty());
    }
    TfrmGTSchedSet form;
    form.show();
    ASSERT_TRUE(form.table().findKey(QStringLiteral("2")));
    emit form.grid()->rowMoved();
    form.bbnMod()->click();
    form.findChild<QToolButton *>(QStringLiteral("spbIncAll"))->click();
    s.boxes().answer(mrYes);
    auto results = resultWindow();
    form.bbnMod()->click(); // Save, then Yes
    EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
    for (sim::Controller *c : { unitA, unitB }) {
        EXPECT_EQ(c->setting("gt schedule", "2"), "201007" + QByteArray(147, '0'));
        EXPECT_TRUE(c->recordFaults().isEmpty()) << c->recordFaults().join('|').toStdString();
    }
}

} // namespace
