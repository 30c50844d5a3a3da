// End to end: an individual SMS upload goes through the station's own
// download dialog and communication object to a simulated controller on a
// pseudo-terminal, which keeps it as an SMS message record.

#include "SimBus.h"
#include "SmsStation.h"
#include "WaitUntil.h"

#include "cards/TfrmSMSCardSet.h"
#include "comm/commsys/TCommSys.h"
#include "ui/TViewResultStringForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The order matters: the port setting, site, controller and card rows exist before the
// communication object opens the port and loads its controllers, and the unit must be ready before
// the form sends.
TEST(SmsUploadSimTest, IndividualUploadReachesTheController)
{
    // The simulated bus goes last, after the station.
    sim::Bus bus;
    SmsStation s;
    s.db().CreateSiteTable(s.db().SiteTable, QStringLiteral("Kx7SITE"), true);
    s.addController("DOOR-A", "0", 0, 3);
    s.addCard(CardStation::Row { { "T_CARDNO", "0000000123" }, { "T_STAFFN", "Di" }, { "T_SMSMODE", "Y" } });
    TCommSys &comm = s.station().comm();
    // COM1 is pointed at the simulated bus's pseudo-terminal before the port is opened.
    s.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
    // Unit 3 matches the DOOR-A row on bus 0, and the reference is kept to read what the unit
    // stored.
    sim::Controller &unit = bus.addController(3);
    bus.start();
    comm.OpenBusPort(true, 0, 1, 9600);
    comm.SetBusCount(1);
    comm.LoadControllers();
    comm.PollingEnabled = true;
    comm.PollingStarted = true;
    comm.WakePollThreads();
    // Polling runs on other threads, so readiness is waited for.
    ASSERT_TRUE(waitUntil([&] { return comm.IsUnitReady(0, 3); }));

    ModalSafetyNet net;
    QString result;
    // Set up before the click that brings up the modal result view; accepting it lets the click
    // return. If no view appears, result stays empty and the DOOR-A check fails.
    auto watch = whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
        result = view.ResultMemo()->toPlainText();
        view.accept();
    });
    // Stands in for the user's choice of a card, and names the one added above.
    SetCardUserPicker([](QWidget *, const QString &, int, QString &card) {
        card = QStringLiteral("0000000123");
        return true;
    });
    TfrmSMSCardSet form;
    form.MessageTag = QStringLiteral("GREET");
    form.MessageText = QStringLiteral("Hello");
    form.MessageLength = 5;
    form.show();
    form.spbUser()->click();
    form.bbnSend()->click();

    EXPECT_TRUE(s.messages().errors().isEmpty()) << s.messages().errors().join(u'|').toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("DOOR-A"))) << result.toStdString();
    const auto records = unit.settings("sms message");
    ASSERT_EQ(records.size(), 1);
    // The record ends in the length as two digits, then the text: 5 and Hello give 05Hello.
    EXPECT_TRUE(records.first().endsWith("05Hello")) << records.first().toStdString();
    EXPECT_TRUE(unit.recordFaults().isEmpty()) << unit.recordFaults().join('|').toStdString();
    EXPECT_EQ(s.readBack("Kx7USER.DBF", "T_CARDNO", QStringLiteral("0000000123"), "T_SMSDATA"), u"GREET");
}

} // namespace
