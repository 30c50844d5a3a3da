// End to end: the card update form sends through the station's own download
// dialog and communication object to simulated controllers on a
// pseudo-terminal, one keeping ten-digit cards and one six-digit cards, which
// keep the cards they are sent.

#include "CardStation.h"
#include "SimBus.h"
#include "WaitUntil.h"

#include "cards/TfrmUpdCard.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "store/TableStructures.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace {

using Cmd = CardUpdate::Command;

// Runs the form's commands against two controllers simulated on one bus and judges them by the
// cards those controllers end up holding. The constructor writes the tables the station reads:
// door level 005, two controller rows and five cards. startPolling then joins the station to the
// bus and has to run before the first press, since it sets unitA and unitB, which press and cards
// dereference. Unit 2 (T_CMODE 1) keeps whole card numbers and unit 3 (T_CMODE 0) the last six
// digits, so card 1000000004 is 000004 there.
class CardUpdateSimTest : public ::testing::Test
{
protected:
    CardUpdateSimTest()
    {
        const QString folder = s.db().SysDataPath();
        for (const char *table : { "Kx7DACC", "Kx7SITE" })
            CreateStationTable(*FindTableDef(QLatin1String(table)), folder, QLatin1String(table), true);
        addRow(QStringLiteral("Kx7DACC.DBF"), { { "T_NAME", "005" } });
        addRow(QStringLiteral("Kx7CTRLER.DBF"),
            { { "T_NAME", "CTRL-A" }, { "T_TYPE", "0" }, { "T_DMODE", "3" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
                { "T_CMODE", "1" } });
        addRow(QStringLiteral("Kx7CTRLER.DBF"),
            { { "T_NAME", "CTRL-B" }, { "T_TYPE", "0" }, { "T_DMODE", "3" }, { "T_BUSNO", "0" }, { "T_ADDR", "3" },
                { "T_CMODE", "0" } });
        // Card 3 gets level 009, for which no door level row was added, so installing all five
        // leaves 1, 2, 4 and 5 on each controller.
        for (int i = 1; i <= 5; ++i)
            s.addCard({ { "T_CARDNO", QStringLiteral("100000000%1").arg(i) }, { "T_ACCESS", i == 3 ? "009" : "005" },
                { "T_ACTIVE", "Y" }, { "T_SDATE", "2024/01/01" }, { "T_EDATE", "2099/12/31" },
                { "T_PIN", QStringLiteral("123%1").arg(i) }, { "T_FPUID", "00000" }, { "T_DCMATCHNO", "000" } });
    }

    void addRow(const QString &file, const CardStation::Row &fields)
    {
        DbfTable t;
        t.open(s.db().SysDataPath(), file, FindTableDef(file)->indexes);
        t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    TCommSys &comm() { return s.station().comm(); }

    // The device name and the running bus come first, because opening the port and loading the
    // controllers build on them. The wait at the end keeps a command from being sent before both
    // units answer.
    void startPolling()
    {
        s.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        unitA = &bus.addController(2);
        unitB = &bus.addController(3);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        ASSERT_TRUE(waitUntil([&] { return comm().IsUnitReady(0, 2) && comm().IsUnitReady(0, 3); }));
    }

    // Both fault lists are looked at after each press, so a fault shows up at the command that
    // caused it.
    void press(TfrmUpdCard &form, int k)
    {
        form.commandButton(k)->click();
        EXPECT_TRUE(unitA->recordFaults().isEmpty()) << unitA->recordFaults().join('|').toStdString();
        EXPECT_TRUE(unitB->recordFaults().isEmpty()) << unitB->recordFaults().join('|').toStdString();
    }

    static QByteArrayList cards(const sim::Controller *unit) { return unit->cards().keys(); }

    // The simulated bus goes last, after the station.
    sim::Bus bus;
    CardStation s;
    sim::Controller *unitA = nullptr;
    sim::Controller *unitB = nullptr;
};

TEST_F(CardUpdateSimTest, InstallDeleteAndPinReachTheControllers)
{
    startPolling();
    TfrmUpdCard form;
    form.show();
    form.rdgSelectAll()->setItemIndex(1);
    // The handler is called directly, so the choice takes effect whether or not setItemIndex
    // raises a click.
    form.rdgSelectAllClick();

    press(form, Cmd::InsCard);
    // Card 3 is refused once for each controller, hence the same message twice.
    EXPECT_EQ(s.messages().errors(), (QStringList(2, QStringLiteral("No record found! (009)"))));
    EXPECT_EQ(cards(unitA), (QByteArrayList { "1000000001", "1000000002", "1000000004", "1000000005" }));
    EXPECT_EQ(cards(unitB), (QByteArrayList { "000001", "000002", "000004", "000005" }));
    EXPECT_EQ(unitA->cards().value("1000000001").size(), 19) << "the install record after the card";

    // Delete Card for the range 2..4: those go, the others stay.
    form.chbAllCard()->click();
    form.ledFrCard()->setText(QStringLiteral("1000000002"));
    form.ledToCard()->setText(QStringLiteral("1000000004"));
    press(form, Cmd::DelCard);
    // Card 3 lies in the range as well but was not installed, so only 2 and 4 disappear.
    EXPECT_EQ(cards(unitA), (QByteArrayList { "1000000001", "1000000005" }));
    EXPECT_EQ(cards(unitB), (QByteArrayList { "000001", "000005" }));

    // Update Card PIN of card 5 after its PIN changed.
    ASSERT_TRUE(s.db().UserTable.findKey(QStringLiteral("1000000005")));
    s.db().UserTable.edit();
    s.db().UserTable.fieldByName(QStringLiteral("T_PIN")).setAsString(QStringLiteral("9876"));
    s.db().UserTable.post();
    form.ledFrCard()->setText(QStringLiteral("1000000005"));
    form.ledToCard()->setText(QStringLiteral("1000000005"));
    press(form, Cmd::UpdCardPIN);
    // The simulated unit now holds just the four PIN characters for card 5, while card 1 keeps its
    // 19 bytes.
    EXPECT_EQ(unitA->cards().value("1000000005"), QByteArray("9876"));
    EXPECT_EQ(unitB->cards().value("000005"), QByteArray("9876"));
    EXPECT_EQ(unitA->cards().value("1000000001").size(), 19) << "card 1 untouched";
}

} // namespace
