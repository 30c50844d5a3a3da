// End to end: the card update form's template commands through the station's
// own download dialog and communication object to a simulated fingerprint
// controller that keeps six-digit cards. Such a controller names a card by
// its last six digits; what it answers is filed under the card the line was
// sent for, never under another card that ends in the same six digits.

#include "CardStation.h"
#include "DialogTestSupport.h"
#include "SimBus.h"
#include "WaitUntil.h"

#include "cards/CardUpdate.h"
#include "cards/TfrmSltTIDType.h"
#include "cards/TfrmUpdCard.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "store/TableStructures.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using Cmd = CardUpdate::Command;

constexpr int kUnit = 4;
const QString kCard = QStringLiteral("1000345678"); // the card the commands are for
const QString kNeighbour = QStringLiteral("0000345678"); // the same last six digits

class FingerprintReplySimTest : public ::testing::Test
{
protected:
    FingerprintReplySimTest()
    {
        const QString folder = s.db().SysDataPath();
        CreateStationTable(*FindTableDef(QStringLiteral("Kx7SITE")), folder, QStringLiteral("Kx7SITE"), true);
        DbfTable controllers;
        controllers.open(
            folder, QStringLiteral("Kx7CTRLER.DBF"), FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
        controllers.append();
        // Type 1: a fingerprint controller; card mode 0: six-digit cards.
        for (const auto &[field, value] : { std::pair { "T_NAME", "FP-SHORT" }, { "T_TYPE", "1" }, { "T_DMODE", "1" },
                 { "T_BUSNO", "0" }, { "T_ADDR", "4" }, { "T_CMODE", "0" } })
            controllers.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        controllers.post();
        for (const QString &card : { kNeighbour, kCard }) {
            s.addCard({ { "T_CARDNO", card }, { "T_CARDTYPE", "1" }, { "T_FPTID", "11112222" }, { "T_ACTIVE", "Y" },
                { "T_SDATE", "2024/01/01" }, { "T_EDATE", "2099/12/31" } });
            s.db().SetFingerCells(1, card, QStringLiteral("11112222"));
            s.db().SetFingerCells(2, card, QStringLiteral("0101"));
            s.db().SetFingerCells(3, card, QStringLiteral("00"));
        }
    }

    TCommSys &comm() { return s.station().comm(); }

    void startPolling()
    {
        s.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        unit = &bus.addController(kUnit);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        ASSERT_TRUE(waitUntil([&] { return comm().IsUnitReady(0, kUnit); }));
    }

    // The card's template IDs in the card record and in its cell of the controller.
    QString templates(const QString &card)
    {
        DbfTable users;
        users.open(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
            DbfTable::ReadOnly);
        users.setIndex(QStringLiteral("I_CARDNO"));
        DbfTable fingers;
        fingers.open(s.db().SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
            DbfTable::ReadOnly);
        fingers.setIndex(QStringLiteral("I_CARDNO"));
        if (!users.findKey(card) || !fingers.findKey(card))
            return QStringLiteral("<none>");
        return users.fieldByName(QStringLiteral("T_FPTID")).asString() + u'/'
            + fingers.fieldByName(QStringLiteral("T0004")).asString();
    }

    // The data of the frames of a command the controller received.
    QByteArrayList received(const QByteArray &command)
    {
        QByteArrayList data;
        for (const sim::Frame &frame : bus.frames())
            if (frame.unit == kUnit && frame.command == command)
                data << frame.data;
        return data;
    }

    void press(TfrmUpdCard &form, int k)
    {
        std::unique_ptr<QTimer> watch;
        if (k == Cmd::GetFPTID)
            watch = whenModal<TfrmSltTIDType>([](TfrmSltTIDType &d) {
                d.rdgTIDType()->setItemIndex(0);
                d.bbnOK()->click();
            });
        form.commandButton(k)->click();
    }

    // The simulated bus goes last, after the station.
    sim::Bus bus;
    CardStation s;
    sim::Controller *unit = nullptr;
};

TEST_F(FingerprintReplySimTest, TemplateRepliesOfASixDigitControllerLandOnTheCardSent)
{
    startPolling();
    TfrmUpdCard form;
    form.show();
    form.rdgSelectAll()->setItemIndex(1);
    form.rdgSelectAllClick();
    form.chbAllCard()->click();
    form.ledFrCard()->setText(kCard);
    form.ledToCard()->setText(kCard);

    // The controller echoes the six digits it keeps, then template 0042 of
    // three fingers.
    unit->setReply("CR", sim::Reply { '1', QByteArray("345678") + "0042x031" });
    press(form, Cmd::GetFPTID);
    EXPECT_EQ(received("CR"), QByteArrayList { "1345678" });
    EXPECT_EQ(templates(kCard), u"00422222/00422222");
    EXPECT_EQ(templates(kNeighbour), u"11112222/11112222");

    press(form, Cmd::DelFPTID);
    EXPECT_EQ(received("CT"), QByteArrayList { "01000345678" }) << "the line goes whole";
    EXPECT_EQ(templates(kCard), u"00000000/00000000");
    EXPECT_EQ(templates(kNeighbour), u"11112222/11112222");
    EXPECT_TRUE(s.messages().errors().isEmpty()) << s.messages().errors().join(u'|').toStdString();
}

} // namespace
