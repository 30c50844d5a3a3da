// End to end: the access level form uploads a level, and the cleared record
// of a deleted one, through the station's own download dialog and
// communication object to two simulated controllers on a pseudo-terminal, a
// standard and a lift controller, which keep the levels they are sent.

#include "DoorStation.h"
#include "SimBus.h"
#include "WaitUntil.h"

#include "access/TfrmDrAccSet.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "ui/TViewResultStringForm.h"

namespace {

constexpr int kStandard = 2; // "STD"
constexpr int kLift = 5; // "LIFT"
constexpr int kFingerprint = 4; // "FP"

class AccessLevelUploadSimTest : public ::testing::Test
{
protected:
    AccessLevelUploadSimTest()
    {
        Globals().RequestUpload = true;
        QString rights = CurrentUser().item(3, 1);
        rights[11] = u'F'; // access levels
        CurrentUser().item(3, 1) = rights;
    }
    ~AccessLevelUploadSimTest() override
    {
        form.reset();
        Globals().RequestUpload = false;
    }

    TCommSys &comm() { return s.station().comm(); }

    void startPolling()
    {
        s.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        standard = &bus.addController(kStandard);
        lift = &bus.addController(kLift);
        // The fingerprint controller answers too, so that no line waits out its time-outs.
        bus.addController(kFingerprint);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        ASSERT_TRUE(waitUntil([&] { return comm().IsUnitReady(0, kStandard) && comm().IsUnitReady(0, kLift); }));
    }

    sim::Bus bus;
    DoorStation s;
    std::unique_ptr<TfrmDrAccSet> form;
    sim::Controller *standard = nullptr;
    sim::Controller *lift = nullptr;
};

TEST_F(AccessLevelUploadSimTest, AnUploadedLevelIsKeptAndADeletedOneCleared)
{
    QString standardColumn;
    for (int d = 0; d < 32; ++d)
        standardColumn += QStringLiteral("%1").arg(d % 8, 3, 10, QLatin1Char('0'));
    const QString liftColumn = QStringLiteral("004006") + QString(90, u'0');
    s.putRow(QStringLiteral("Kx7DACC.DBF"),
        { { "T_NAME", "015" }, { "T_DESC", "Night" }, { "T_SDATE", "2024/03/01" }, { "T_EDATE", "2025/02/28" },
            { "C0002", standardColumn }, { "C0005", liftColumn } });
    startPolling();
    ModalSafetyNet net;
    int results = 0;
    // Each watch answers one result window.
    auto resultWindows = [&] {
        return whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
            ++results;
            view.accept();
        });
    };
    auto uploaded = resultWindows();

    s.db().CloseAccessTable();
    form = std::make_unique<TfrmDrAccSet>();
    form->show();
    ASSERT_TRUE(form->table().findKey(QStringLiteral("015")));
    emit form->grid()->rowMoved();
    ASSERT_TRUE(form->bbnSend()->isEnabled());
    s.boxes().answer(mrYes);
    form->bbnSend()->click();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(s.station().sendDataForm().engine().OperationCode, DownloadOp::SendAccessLevel);
    EXPECT_EQ(standard->setting("access level", "015"),
        QByteArray("015") + "01032024" + "28022025" + standardColumn.toLatin1());
    EXPECT_EQ(lift->setting("access level", "015"),
        QByteArray("015") + "01032024" + "28022025" + "004000000000" + "006000000000");
    EXPECT_TRUE(standard->recordFaults().isEmpty()) << standard->recordFaults().join('|').toStdString();
    EXPECT_TRUE(lift->recordFaults().isEmpty()) << lift->recordFaults().join('|').toStdString();

    // Delete with Yes to both questions: the cleared record goes out before the row goes.
    ASSERT_TRUE(form->table().findKey(QStringLiteral("015")));
    emit form->grid()->rowMoved();
    s.boxes().answers({ mrYes, mrYes });
    auto deleted = resultWindows();
    form->bbnDel()->click();
    EXPECT_EQ(results, 2);
    const QByteArray cleared = QByteArray("015") + QByteArray(16, '0');
    EXPECT_EQ(standard->setting("access level", "015"), cleared + QByteArray(96, '0'));
    EXPECT_EQ(lift->setting("access level", "015"), cleared + QByteArray(24, '0'));
    EXPECT_FALSE(s.rows(QStringLiteral("Kx7DACC.DBF")).contains(QStringLiteral("015")));
    EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
}

} // namespace
