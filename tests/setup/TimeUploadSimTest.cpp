// End to end: the time set and time zone forms upload through the station's
// own download dialog and communication object to a simulated controller on
// a pseudo-terminal, which keeps what it is sent in its settings memory.
// Also what happens with no ready controller and without the upload right.

#include "DialogTestSupport.h"
#include "SimBus.h"
#include "WaitUntil.h"
#include "WholeStation.h"
#include "ui/TableGrid.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfTable.h"
#include "setup/SetupForms.h"
#include "setup/TfrmTimeSet.h"
#include "setup/TfrmTimeZone.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/TViewResultStringForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kUnit = 3;

class TimeUploadSimTest : public ::testing::Test
{
protected:
    TimeUploadSimTest()
        : m_rights(CurrentUser().item(3, 1))
    {
        TPortalisDB &db = station().portalisDB();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateSiteTable(db.SiteTable, QStringLiteral("Kx7SITE"), true);
        db.CheckTimeSetTable();
        db.CheckTimeZoneTable();
        DbfTable controllers;
        controllers.open(
            db.SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"), FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
        controllers.append();
        for (const auto &[field, value] : { std::pair { "T_NAME", "DOOR-A" }, { "T_BUSNO", "00" }, { "T_ADDR", "03" },
                 { "T_TYPE", "0" }, { "T_DMODE", "2" } })
            controllers.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        controllers.post();
        controllers.close();
        RegisterSetupForms();
        Globals().RequestUpload = true;
        setUploadRights(u'F');
        whole.messages().clear();
    }
    ~TimeUploadSimTest() override { CurrentUser().item(3, 1) = m_rights; }

    Station &station() { return whole.station(); }
    TCommSys &comm() { return station().comm(); }

    static void setUploadRights(QChar right)
    {
        QString rights(50, u'0');
        rights[17] = right; // time sets
        rights[19] = right; // time zones
        CurrentUser().item(3, 1) = rights;
    }

    // Bus 0 on the simulator, its controller loaded and polled.
    void startPolling()
    {
        station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        controller = &bus.addController(kUnit);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        ASSERT_TRUE(waitUntil([&] { return polls() > 0; }));
        ASSERT_TRUE(comm().IsUnitReady(0, kUnit));
    }
    int polls() const
    {
        int count = 0;
        for (const sim::Frame &f : bus.frames())
            count += f.kind == sim::Frame::Command && f.command == "A0";
        return count;
    }

    int questions()
    {
        int count = 0;
        for (const auto &box : whole.messages().boxes())
            count += box.question && box.lines.Line1 == "Update this setting to the controller?";
        return count;
    }

    // The station goes first, while the simulated bus still answers.
    sim::Bus bus;
    WholeStation whole;
    sim::Controller *controller = nullptr;

private:
    QString m_rights;
};

TEST_F(TimeUploadSimTest, ASavedAndADeletedTimeSetReachTheController)
{
    startPolling();
    ModalSafetyNet net;
    QStringList results;
    auto resultWindows = [&] {
        return whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
            results << view.windowTitle();
            view.accept();
        });
    };
    TfrmTimeSet form;
    form.show();
    // Save of a new time set 150, answered Yes.
    whole.messages().answer(mrYes);
    auto saved = resultWindows();
    form.bbnAdd()->click();
    form.medTSNo()->setText(QStringLiteral("150"));
    QTest::keyClicks(form.edtDesc(), QStringLiteral("Office"));
    form.pnlStart(1)->setText(QStringLiteral("08:00"));
    form.pnlEnd(1)->setText(QStringLiteral("12:00"));
    form.pnlStart(2)->setText(QStringLiteral("13:00"));
    form.pnlEnd(2)->setText(QStringLiteral("18:00"));
    form.bbnAdd()->click();
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(results.size(), 1) << "the result window";
    EXPECT_EQ(controller->setting("time set", "250"), "250080012001300180000000000");
    EXPECT_EQ(station().sendDataForm().engine().OperationCode, DownloadOp::SendTimeSet);

    // Delete, answered Yes twice: the cleared record goes out before the row goes.
    ASSERT_TRUE(form.table().findKey(QStringLiteral("150")));
    form.grid()->followTable(); // the row chosen in the grid
    whole.messages().answers({ mrYes, mrYes });
    auto deleted = resultWindows();
    form.bbnDel()->click();
    EXPECT_EQ(results.size(), 2);
    EXPECT_EQ(controller->setting("time set", "250"), "250" + QByteArray(24, '0'));
    EXPECT_FALSE(form.table().findKey(QStringLiteral("150")));
    EXPECT_TRUE(whole.messages().errors().isEmpty()) << whole.messages().errors().join(u'|').toStdString();
}

TEST_F(TimeUploadSimTest, ASavedAndADeletedTimeZoneReachTheController)
{
    startPolling();
    ModalSafetyNet net;
    auto resultWindows
        = [] { return whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); }); };
    TfrmTimeZone form;
    form.show();
    whole.messages().answer(mrYes);
    auto saved = resultWindows();
    form.bbnAdd()->click();
    form.medTZNo()->setText(QStringLiteral("201"));
    // The days as the time set list would have set them.
    form.dayButton(1)->setText(QStringLiteral("010"));
    form.dayButton(6)->setText(QStringLiteral("001"));
    form.bbnAdd()->click();
    EXPECT_EQ(controller->setting("time zone", "301"), "301000010000000000000001000000");

    // The fixed zone 001 by the Upload button: every day "001".
    ASSERT_TRUE(form.table().findKey(QStringLiteral("001")));
    form.grid()->followTable(); // the row chosen in the grid
    whole.messages().answer(mrYes);
    auto uploaded = resultWindows();
    form.bbnSend()->click();
    EXPECT_EQ(controller->setting("time zone", "001"), "001" + QByteArray("001").repeated(9));

    ASSERT_TRUE(form.table().findKey(QStringLiteral("201")));
    form.grid()->followTable(); // the row chosen in the grid
    whole.messages().answers({ mrYes, mrYes });
    auto deleted = resultWindows();
    form.bbnDel()->click();
    EXPECT_EQ(controller->setting("time zone", "301"), "301" + QByteArray(27, '0'));
    EXPECT_FALSE(form.table().findKey(QStringLiteral("201")));
    EXPECT_TRUE(whole.messages().errors().isEmpty()) << whole.messages().errors().join(u'|').toStdString();
    EXPECT_EQ(station().sendDataForm().engine().OperationCode, DownloadOp::SendTimeZone);
}

TEST_F(TimeUploadSimTest, NoReadyControllerOrNoRightSendsNothing)
{
    ModalSafetyNet net;
    // Nothing polled, nothing loaded: no controller is ready.
    {
        TfrmTimeSet form;
        form.show();
        whole.messages().answer(mrYes);
        form.bbnAdd()->click();
        form.medTSNo()->setText(QStringLiteral("150"));
        form.bbnAdd()->click();
        EXPECT_EQ(questions(), 1);
        EXPECT_EQ(whole.messages().errors(), QStringList { "No active controller!" });
        EXPECT_FALSE(station().sendDataForm().isVisible());
        EXPECT_EQ(station().sendDataForm().engine().Tag, 0) << "the download dialog never ran";
    }
    // Without the upload right: Upload disabled, Save asks nothing.
    whole.messages().clear();
    setUploadRights(u'0');
    TfrmTimeSet form;
    form.show();
    EXPECT_FALSE(form.bbnSend()->isEnabled());
    form.bbnAdd()->click();
    form.medTSNo()->setText(QStringLiteral("151"));
    form.bbnAdd()->click();
    EXPECT_TRUE(whole.messages().boxes().empty());
    EXPECT_TRUE(form.table().findKey(QStringLiteral("151")));
}

} // namespace
