// The card update form offscreen, its download dialog on a scripted sender:
// which controllers and cards each command reaches, in which order, the
// level test and its boxes, the rights, the four openers, the fingerprint
// commands and the synchronisation, and the unattended run.

#include "CardUpdateStation.h"
#include "TextLog.h"
#include "dbase/DbfRefusal.h"

#include "cards/TfrmCardUser.h"
#include "cards/TfrmSltTIDType.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

using Cmd = CardUpdate::Command;

// Presses the command buttons of the card update form and compares the exact lines that reach a
// scripted sender, written as "bus/unit COMMAND:data". A test adds card users, scripts any replies
// and box answers, builds the form with some controllers ticked and then clicks. The whole
// download has run when the click returns, so the sent lines, boxes, counters and tables can be
// checked straight away. Tests that loop over cases clear the sent lines and boxes between them
// but share the same card users.
class CardUpdateFormTest : public ::testing::Test
{
protected:
    std::unique_ptr<TfrmUpdCard> form(const QStringList &ticked) { return s.form(ticked); }

    // "bus/unit COMMAND card" of every command sent: the card is the first
    // ten characters after a type digit's place where the command has one.
    QStringList brief() const
    {
        QStringList out;
        for (const QString &line : s.sender.sent) {
            const QString data = line.section(u':', 1);
            // A command without data, such as "0/2 CA", would end in the joining blank, so the
            // result is trimmed.
            out << (line.section(u':', 0, 0) + u' ' + data.left(10)).trimmed();
        }
        return out;
    }

    // Clears only what the last press left behind. Table rows and scripted replies stay, so a case
    // that needs other replies must set them itself.
    void reset()
    {
        s.sender.sent.clear();
        s.messages().clear();
    }

    CardUpdateStation s;
};

// The fingerprint work table's rows, "T_FIELD T_STATUS", sorted.
QStringList workRows(CardUpdateStation &s)
{
    DbfTable work;
    work.open(s.db().SysDataPath(), QStringLiteral("Kx7FPWORK.DBF"));
    QStringList rows;
    for (work.first(); !work.eof(); work.next())
        rows << work.fieldByName(QStringLiteral("T_FIELD")).asString() + u' '
                + work.fieldByName(QStringLiteral("T_STATUS")).asString();
    // Sorting makes the comparison independent of the order in which the rows were written.
    rows.sort();
    return rows;
}

// A press for all cards begins with CA on each controller, so cards no longer in the table do not
// linger there. The third user names access level 009, which has no record: the card is left out
// and the other two still go.
TEST_F(CardUpdateFormTest, InstallAllCardsClearsEachControllerFirstAndLeavesOutMissingLevels)
{
    s.addUser(QStringLiteral("0000000001"));
    s.addUser(QStringLiteral("0000000002"));
    s.addUser(QStringLiteral("0000000003"), { { "T_ACCESS", "009" } });
    auto f = form({ "CTRL-A", "CTRL-B" });
    f->commandButton(Cmd::InsCard)->click();

    EXPECT_EQ(brief(),
        (QStringList {
            "0/2 CA", "0/2 CB 0000000001", "0/2 CB 0000000002", "0/3 CA", "0/3 CB 0000000001", "0/3 CB 0000000002" }));
    // The 29 characters include the ten of the card number.
    for (const QString &record : s.sent("CB"))
        EXPECT_EQ(record.section(u':', 1).size(), 29) << record.toStdString();
    EXPECT_EQ(s.boxTexts(), (QStringList(2, QStringLiteral("Error :|No record found! (009)"))))
        << "one box per controller";
}

TEST_F(CardUpdateFormTest, RangeSendsOnlyItsCardsAndTheToPickBelowFromIsSwapped)
{
    for (int i = 1; i <= 5; ++i)
        s.addUser(QStringLiteral("000000000%1").arg(i));
    // The first pick, 4, goes to From and the second, 2, to To. The list is then empty, and
    // takeFirst needs an element, so the form may ask only twice.
    QStringList picks { "0000000004", "0000000002" };
    SetCardUserPicker([&picks](QWidget *, const QString &index, int tag, QString &card) {
        EXPECT_EQ(index, QStringLiteral("I_CARDNO"));
        EXPECT_EQ(tag, 0);
        card = picks.takeFirst();
        return true;
    });
    auto f = form({ "CTRL-A" });
    EXPECT_FALSE(f->spbFromCard()->isEnabled());
    // The form starts with all cards ticked, which keeps the range buttons disabled; this click
    // takes the tick away.
    f->chbAllCard()->click();
    ASSERT_TRUE(f->spbFromCard()->isEnabled());
    f->spbFromCard()->click();
    EXPECT_EQ(f->ledToCard()->text(), QStringLiteral("0000000004")) << "From is copied into To";
    f->spbToCard()->click();
    EXPECT_EQ(f->ledFrCard()->text(), QStringLiteral("0000000002"));
    EXPECT_EQ(f->ledToCard()->text(), QStringLiteral("0000000004"));

    f->commandButton(Cmd::InsCard)->click();
    // Cards 1 and 5 lie outside the range 2 to 4. A CA here would wipe them from the controller
    // without sending them again.
    EXPECT_EQ(brief(), (QStringList { "0/2 CB 0000000002", "0/2 CB 0000000003", "0/2 CB 0000000004" }))
        << "no clear for a range";
}

TEST_F(CardUpdateFormTest, ACardEqualToTheLastSentIsSkipped)
{
    // Blanks are sent as "0": both rows make the card 0000000007.
    s.addUser(QStringLiteral("         7"));
    // A blank sorts before a digit, so the row padded with blanks comes directly before this one
    // in card order. The comparison has to use the number as sent, since the two stored texts
    // differ.
    s.addUser(QStringLiteral("0000000007"));
    s.addUser(QStringLiteral("0000000008"));
    auto f = form({ "CTRL-A" });
    f->commandButton(Cmd::DelCard)->click();
    EXPECT_EQ(brief(), (QStringList { "0/2 CC 0000000007", "0/2 CC 0000000008" }));
}

TEST_F(CardUpdateFormTest, MissingLevelIsToldBeforeTheGuardTourFilter)
{
    s.addUser(QStringLiteral("0000000001"), { { "T_ACCESS", "009" } }); // no guard tour user
    s.addUser(QStringLiteral("0000000002"), { { "T_GTMODE", "Y" }, { "T_GTSHIFTNO", "004" } });
    s.addUser(QStringLiteral("0000000003"));
    auto f = form({ "CTRL-A", "CTRL-B" });
    // Card 1 would not be sent by this command anyway, yet its missing level is still told, once
    // per controller. Card 3 has a valid level but is no guard tour user, so it drops out without
    // a box.
    f->commandButton(Cmd::InsGTUser)->click();
    EXPECT_EQ(brief(), (QStringList { "0/2 CB 0000000002", "0/3 CB 0000000002" }));
    EXPECT_EQ(s.boxTexts(), (QStringList(2, QStringLiteral("Error :|No record found! (009)"))));
}

TEST_F(CardUpdateFormTest, CommandsGoOnlyToTheControllersTheySuit)
{
    // The three users separate the filters. Cards 1 and 2 have SMS mode on, but only card 1 names
    // a message, so the message box command takes card 1 alone. Card 3 names floor access 007 and
    // is left out of the floor access command.
    s.addUser(QStringLiteral("0000000001"), { { "T_SMSMODE", "Y" }, { "T_SMSDATA", "MSG1" } });
    s.addUser(QStringLiteral("0000000002"), { { "T_SMSMODE", "Y" }, { "T_SMSDATA", "NONE" } });
    s.addUser(QStringLiteral("0000000003"), { { "T_FLRACC", "007" } });
    const struct
    {
        int k;
        QStringList ticked;
        // CTRL-A answers as 0/2, CTRL-B as 0/3 and LIFT-1 as 0/5. Ticking LIFT-1 together with
        // CTRL-A shows that an unsuitable controller is passed over without stopping the other:
        // dual card goes to 0/2 alone and floor access to 0/5 alone.
        QStringList sent; // empty: "Nothing to send.."
    } cases[] = {
        { Cmd::UpdDualCard, { "LIFT-1" }, {} },
        { Cmd::UpdDualCard, { "LIFT-1", "CTRL-A" }, { "0/2 CN 0000000001", "0/2 CN 0000000002", "0/2 CN 0000000003" } },
        { Cmd::InsSMS, { "FP-1", "LIFT-1" }, {} },
        { Cmd::DelSMS, { "FP-2" }, {} },
        { Cmd::ClrSMS, { "LIFT-1" }, {} },
        { Cmd::UpdSMSBox, { "FP-1", "LIFT-1" }, {} },
        { Cmd::InsSMS, { "CTRL-A" }, { "0/2 CL 0000000001", "0/2 CL 0000000002" } },
        { Cmd::ClrSMS, { "CTRL-A", "CTRL-B" }, { "0/2 CJ", "0/3 CJ" } },
        { Cmd::UpdSMSBox, { "CTRL-A" }, { "0/2 CM 0000000001" } },
        { Cmd::UpdCardFAcc, { "CTRL-A" }, {} },
        { Cmd::UpdCardFAcc, { "CTRL-A", "LIFT-1" }, { "0/5 CU 0000000001", "0/5 CU 0000000002" } },
        { Cmd::GetFPUID, { "CTRL-A", "LIFT-1" }, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("k %1 to %2").arg(c.k).arg(c.ticked.join(u',')).toStdString());
        reset();
        auto f = form(c.ticked);
        f->commandButton(c.k)->click();
        EXPECT_EQ(brief(), c.sent);
        if (c.sent.isEmpty())
            EXPECT_EQ(s.boxTexts(), QStringList { "Warning :|Nothing to send.." });
        // After the ten card digits come 11 and the text of the message, not the name MSG1 that
        // the card user row holds.
        if (c.k == Cmd::UpdSMSBox && !c.sent.isEmpty())
            EXPECT_EQ(s.sent("CM").value(0), QStringLiteral("0/2 CM:000000000111Hello there"));
    }
}

TEST_F(CardUpdateFormTest, EachButtonShowsByItsRight)
{
    // Buttons 1 to 8 each get one sample character. The digits 1 to 9 and upper-case A to F show a
    // button; 0, a lower-case letter, G and a blank hide it.
    const struct
    {
        QChar right;
        bool shown;
    } digits[] = { { u'F', true }, { u'0', false }, { u'a', false }, { u'1', true }, { u'9', true }, { u'A', true },
        { u'G', false }, { u' ', false } };
    QString rights;
    for (const auto &d : digits)
        rights += d.right;
    // Button k reads character k, counted from 1. Eight samples and twelve F reach k 20, and the
    // closing 0 is the character for k 21.
    CurrentUser().item(3, 2) = rights + QString(12, u'F') + u'0'; // k 21 hidden
    auto f = form({});
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(!f->commandButton(k)->isHidden(), digits[k - 1].shown) << "k " << k;
    EXPECT_FALSE(f->commandButton(20)->isHidden());
    EXPECT_TRUE(f->commandButton(21)->isHidden());
    // Twenty characters leave no place for k 21, which must hide the button and not read past the
    // end. Activating the form again applies the new text to a form already built, so k 2, hidden
    // by its 0 before, now shows.
    CurrentUser().item(3, 2) = QString(20, u'F');
    f->FormActivate();
    EXPECT_TRUE(f->commandButton(21)->isHidden()) << "a rights text too short for k";
    EXPECT_FALSE(f->commandButton(2)->isHidden());
}

TEST_F(CardUpdateFormTest, ControllerPopUpOpensTheFormForThatControllerOnly)
{
    // The checks sit inside a callback, so the flag is needed to fail the test when the form never
    // opens and the callback never runs.
    bool seen = false;
    auto watch = whenModal<TfrmUpdCard>([&seen](TfrmUpdCard &f) {
        seen = true;
        ASSERT_EQ(f.clbController()->count(), 1);
        EXPECT_EQ(f.clbController()->item(0)->text(), QStringLiteral("CTRL-B"));
        EXPECT_EQ(f.clbController()->item(0)->checkState(), Qt::Checked);
        EXPECT_FALSE(f.clbController()->isEnabled());
        EXPECT_FALSE(f.rdgSelectAll()->isEnabled());
        EXPECT_TRUE(f.chbAllCard()->isChecked());
        f.reject();
    });
    ASSERT_TRUE(ItemOpenerRegistered(QStringLiteral("TfrmUpdCard")));
    OpenRegisteredFor(QStringLiteral("TfrmUpdCard"), nullptr, QStringLiteral("CTRL-B"));
    EXPECT_TRUE(seen);
}

TEST_F(CardUpdateFormTest, CardFormUploadOpensTheFormLockedToItsCard)
{
    s.addUser(QStringLiteral("0000000002"));
    bool seen = false;
    auto watch = whenModal<TfrmUpdCard>([&seen](TfrmUpdCard &f) {
        seen = true;
        EXPECT_FALSE(f.chbAllCard()->isChecked());
        EXPECT_FALSE(f.chbAllCard()->isEnabled());
        EXPECT_EQ(f.ledFrCard()->text(), QStringLiteral("0000000002"));
        EXPECT_EQ(f.ledToCard()->text(), QStringLiteral("0000000002"));
        EXPECT_FALSE(f.spbFromCard()->isEnabled());
        EXPECT_FALSE(f.spbToCard()->isEnabled());
        EXPECT_GT(f.clbController()->count(), 1) << "every controller listed";
        f.reject();
    });
    TfrmCardUser cardForm;
    cardForm.show();
    ASSERT_TRUE(cardForm.bbnSend()->isEnabled());
    // The answer is queued before the click, because the question is asked while the click is
    // still running.
    s.messages().answer(mrYes); // "Update this setting to the controller?"
    cardForm.bbnSend()->click();
    EXPECT_TRUE(seen);

    // Locked to the card, a command reaches that card alone.
    s.addUser(QStringLiteral("0000000001"));
    // Cards 1 and 3 lie on either side of the locked card, so a range that is one too wide at
    // either end would show up as an extra line.
    s.addUser(QStringLiteral("0000000003"));
    auto f = form({ "CTRL-A" });
    f->SetSingleCard(QStringLiteral("0000000002"));
    f->commandButton(Cmd::UpdCardPIN)->click();
    EXPECT_EQ(s.sent(), QStringList { "0/2 CF:00000000021234" });
}

TEST_F(CardUpdateFormTest, FingerprintCommandLines)
{
    s.addUser(QStringLiteral("0000000011"), { { "T_CARDTYPE", "1" }, { "T_RX7000_FPID", "00042" } });
    s.addUser(QStringLiteral("0000000012")); // card only
    s.addUser(QStringLiteral("0000000013"), { { "T_CARDTYPE", "1" } });
    // Card 11: in template 0107 (2 fingers), out 0300 (11), both of type 0;
    // card 13: its in-reader template is of type 1.
    s.db().SetFingerCells(1, QStringLiteral("0000000011"), QStringLiteral("01070300"));
    // Each cell text holds the in-reader half first and the out-reader half second: 0211 is 2
    // fingers in and 11 out. In the type cells, 10 for card 13 means type 1 in and type 0 out.
    s.db().SetFingerCells(2, QStringLiteral("0000000011"), QStringLiteral("0211"));
    s.db().SetFingerCells(3, QStringLiteral("0000000011"), QStringLiteral("00"));
    s.db().SetFingerCells(3, QStringLiteral("0000000013"), QStringLiteral("10"));
    const struct
    {
        int k;
        // Otherwise the item to choose in the side dialog: 0 for the in reader, 1 for the out
        // reader.
        int side; // -1: no side asked
        QStringList sent;
    } cases[] = {
        { Cmd::SetFPUID, -1, { "1/2 CQ:0000000001100042", "1/2 CQ:0000000001300000" } },
        { Cmd::SetFPTID, 0, { "1/2 CQ:10200000000110107" } },
        { Cmd::SetFPTID, 1, { "1/2 CQ:21100000000110300", "1/2 CQ:20000000000130000" } },
        { Cmd::DelFPTID, -1, { "1/2 CT:00000000011", "1/2 CT:00000000013" } },
        { Cmd::GetFPUID, -1, { "1/2 CR:00000000011", "1/2 CR:00000000013" } },
        { Cmd::GetFPTID, 0, { "1/2 CR:10000000011", "1/2 CR:10000000013" } },
        { Cmd::GetFPTID, 1, { "1/2 CR:40000000011", "1/2 CR:40000000013" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("k %1 side %2").arg(c.k).arg(c.side).toStdString());
        reset();
        auto f = form({ "FP-1" });
        std::unique_ptr<QTimer> watch;
        // Only the template commands ask for a side. The watcher must be running before the click,
        // since the dialog blocks it.
        if (c.side >= 0)
            watch = whenModal<TfrmSltTIDType>([side = c.side](TfrmSltTIDType &d) {
                d.rdgTIDType()->setItemIndex(side);
                d.bbnOK()->click();
            });
        f->commandButton(c.k)->click();
        EXPECT_EQ(s.sent(), c.sent);
        // Deleting sends its two lines in a single run; the other commands start a run for each
        // line.
        EXPECT_EQ(f->update().Runs, c.k == Cmd::DelFPTID ? 1 : c.sent.size()) << "one run per card";
    }

    // Cancel in the side dialog sends nothing.
    reset();
    auto f = form({ "FP-1" });
    auto watch = whenModal<TfrmSltTIDType>([](TfrmSltTIDType &d) { d.bbnCancel()->click(); });
    f->commandButton(Cmd::GetFPTID)->click();
    EXPECT_TRUE(s.sent().isEmpty());
    EXPECT_TRUE(s.boxTexts().isEmpty());
}

// The user ID a controller reports is what it takes back: four digits stay four.
TEST_F(CardUpdateFormTest, FingerprintUserIdIsRestoredAsItWasReadBack)
{
    s.addUser(QStringLiteral("0000000011"), { { "T_CARDTYPE", "1" } });
    s.sender.tails = { { "00000000011", "00000000110012" } }; // the card echoed, then the ID
    auto f = form({ "FP-1" });
    f->commandButton(Cmd::GetFPUID)->click();
    // The second press reads what the first stored. The reply 0000000011 0012 leaves the ID 0012,
    // and the new line ends in those four digits without being padded to five.
    f->commandButton(Cmd::SetFPUID)->click();
    EXPECT_EQ(s.sent(), (QStringList { "1/2 CR:00000000011", "1/2 CQ:000000000110012" }));
}

// A reply is stored only when it echoes the card and carries an ID of
// digits; any other keeps what the card held, and the press names the
// controller whose reply it could not take.
TEST_F(CardUpdateFormTest, FingerprintIdsAreTakenOnlyFromAReplyForTheCard)
{
    const QString card = QStringLiteral("0000000011");
    s.addUser(card, { { "T_CARDTYPE", "1" } });
    // Opens the table file afresh and read-only on each call, so it sees what was really written
    // and not a value held by the form. A missing card gives a text that no case expects.
    const auto held = [&](const char *field) {
        DbfTable users;
        users.open(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
            DbfTable::ReadOnly);
        users.setIndex(QStringLiteral("I_CARDNO"));
        return users.findKey(card) ? users.fieldByName(QLatin1String(field)).asString() : QStringLiteral("<none>");
    };
    const QString invalid = QStringLiteral("Error :|Invalid reply from FP-1");
    const struct
    {
        const char *what;
        int k;
        QByteArray line;
        QByteArray tail; // after the status: the card echoed, then the ID
        const char *field;
        const char *stored;
    } cases[] = {
        { "user ID", Cmd::GetFPUID, "00000000011", "00000000110012", "T_RX7000_FPID", "0012" },
        { "nothing", Cmd::GetFPUID, "00000000011", "", "T_RX7000_FPID", "00007" },
        { "the card alone", Cmd::GetFPUID, "00000000011", "0000000011", "T_RX7000_FPID", "00007" },
        { "letters", Cmd::GetFPUID, "00000000011", "0000000011ABCD", "T_RX7000_FPID", "00007" },
        { "another card's", Cmd::GetFPUID, "00000000011", "00000000990042", "T_RX7000_FPID", "00007" },
        { "template ID", Cmd::GetFPTID, "10000000011", "000000001100420000", "T_FPTID", "00422222" },
        { "template ID of another card", Cmd::GetFPTID, "10000000011", "000000009900420000", "T_FPTID", "11112222" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // Every case starts from the same held values, user ID 00007 and template halves 1111 and
        // 2222, so a value stored by an earlier case cannot pass for this one's.
        s.db().SetCardRx7000FpId(card, QStringLiteral("00007"));
        s.db().SetCardFingerprintId(1, { 1, 2, card, QStringLiteral("1111"), QStringLiteral("0") });
        s.db().SetCardFingerprintId(2, { 1, 2, card, QStringLiteral("2222"), QStringLiteral("0") });
        s.sender.tails = { { c.line, c.tail } };
        auto f = form({ "FP-1" });
        std::unique_ptr<QTimer> watch;
        if (c.k == Cmd::GetFPTID)
            watch = whenModal<TfrmSltTIDType>([](TfrmSltTIDType &d) { d.bbnOK()->click(); });
        f->commandButton(c.k)->click();
        EXPECT_EQ(held(c.field), QLatin1String(c.stored));
        // An ID counts as taken when the held value has moved from its starting point. The same
        // condition must then agree with the success flag and with the absence of the error box,
        // so a refused reply cannot pass as a good download.
        const bool taken = held(c.field) != u"00007" && held(c.field) != u"11112222";
        EXPECT_EQ(f->update().AllSucceeded, taken);
        EXPECT_EQ(s.boxTexts().contains(invalid), !taken) << s.boxTexts().join(u' ').toStdString();
    }
}

// Synchronize FP DB reads each ID up to the controller's last one, never
// past the highest fingerprint user ID; a count that is no such number
// sends nothing more and names the controller.
TEST_F(CardUpdateFormTest, SynchronizationReadsNoIdPastTheHighest)
{
    s.addUser(QStringLiteral("0000000011"), { { "T_CARDTYPE", "1" } });
    // The count is the controller's answer to CR:3. A count of 0 is valid and simply leaves
    // nothing to read; 60000 is all digits but too high, and 12A and an empty answer are no
    // numbers.
    const struct
    {
        QByteArray count;
        int reads;
    } cases[]
        = { { "3", 3 }, { "0", 0 }, { "123456", 0 }, { "60000", 0 }, { "123456789", 0 }, { "12A", 0 }, { "", 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count.toStdString());
        reset();
        // Request 20001 asks for user ID 0001, and its reply is that ID followed by the card. All
        // three replies name card 11, a fingerprint user, so a good count gives no reason to
        // delete.
        s.sender.tails = { { "3", c.count }, { "20001", "00010000000011" }, { "20002", "00020000000011" },
            { "20003", "00030000000011" } };
        s.messages().answer(mrYes);
        auto f = form({ "FP-1" });
        f->commandButton(Cmd::SynFPDB)->click();
        QStringList reads = s.sent("CR");
        // The question for the count is a CR line too, so it is taken out before the reads are
        // counted.
        reads.removeAll(QStringLiteral("1/2 CR:3"));
        EXPECT_EQ(reads.size(), c.reads);
        const bool number = c.count == "3" || c.count == "0";
        EXPECT_EQ(s.boxTexts().contains(QStringLiteral("Error :|Invalid reply from FP-1")), !number)
            << s.boxTexts().join(u' ').toStdString();
        // A count that cannot be used must not lead to deletions either, as it says nothing about
        // which users the controller holds.
        EXPECT_TRUE(s.sent("CT").isEmpty() && s.sent("CC").isEmpty());
    }
}

TEST_F(CardUpdateFormTest, TemplateIdPressThatFailsShowsTheSupportBox)
{
    s.addUser(QStringLiteral("0000000011"), { { "T_CARDTYPE", "1" } });
    // Without the fingerprint cell table the command fails while it prepares its lines, so nothing
    // has been sent when the box appears.
    ASSERT_TRUE(QFile::remove(s.db().SysDataPath() + QStringLiteral("/Kx7FINGER.DBF")));
    auto f = form({ "FP-1" });
    auto watch = whenModal<TfrmSltTIDType>([](TfrmSltTIDType &d) { d.bbnOK()->click(); });
    f->commandButton(Cmd::SetFPTID)->click();
    EXPECT_TRUE(s.sent().isEmpty());
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    const auto &box = s.messages().boxes().front();
    EXPECT_TRUE(box.lines.Line1.startsWith(QStringLiteral("Error : "))) << box.lines.Line1.toStdString();
    // "Error : " is itself eight characters long, so a longer line proves that some message text
    // was added.
    EXPECT_GT(box.lines.Line1.size(), 8) << "the exception's message follows";
    EXPECT_EQ(box.lines.Line2, QStringLiteral("Report to System Support!"));
}

TEST_F(CardUpdateFormTest, TenFingerprintCardsOnTwoControllersAreTwentyOneLineRuns)
{
    for (int i = 0; i < 10; ++i)
        s.addUser(QStringLiteral("00000001%1").arg(i, 2, 10, QLatin1Char('0')), { { "T_CARDTYPE", "1" } });
    s.addUser(QStringLiteral("0000000200"));
    auto f = form({ "FP-1", "FP-2", "CTRL-A" });
    f->commandButton(Cmd::GetFPUID)->click();
    // Ten fingerprint cards on two fingerprint controllers make the 20 runs. Card 0000000200 is a
    // card-only user and CTRL-A no fingerprint controller, so neither adds a run, and only two
    // controllers count as handled.
    EXPECT_EQ(f->update().Runs, 20);
    EXPECT_EQ(s.sent("CR").size(), 20);
    EXPECT_EQ(f->update().Handled, 2);
}

TEST_F(CardUpdateFormTest, SynchronizationDeletesWhatNoFingerprintCardUserHolds)
{
    s.addUser(QStringLiteral("0000000011"), { { "T_CARDTYPE", "1" } });
    s.addUser(QStringLiteral("0000000012")); // card only
    // The controller reports three users: card 11, a fingerprint user who stays; card 12, in the
    // table but card only; and card 99, not in the table at all. The last two both have to go.
    s.sender.tails
        = { { "3", "3" }, { "20001", "00010000000011" }, { "20002", "00020000000012" }, { "20003", "00030000000099" } };
    s.messages().answer(mrYes);
    auto f = form({ "FP-1" });
    f->commandButton(Cmd::SynFPDB)->click();
    // All users are read before the first deletion. The CT lines for both cards come next, and the
    // CC lines follow, carrying the bare card number without the leading 0.
    EXPECT_EQ(s.sent(),
        (QStringList { "1/2 CR:3", "1/2 CR:20001", "1/2 CR:20002", "1/2 CR:20003", "1/2 CT:00000000012",
            "1/2 CT:00000000099", "1/2 CC:0000000012", "1/2 CC:0000000099" }));
    ASSERT_EQ(s.boxTexts().size(), 1);
    EXPECT_EQ(
        s.boxTexts().at(0), QStringLiteral("Confirm to synchronize Finger Print User-Template records?|Continue?"));

    // The work table keeps each reply as it came, with Y for a user to keep and N for one that was
    // deleted.
    EXPECT_EQ(workRows(s), (QStringList { "00010000000011 Y", "00020000000012 N", "00030000000099 N" }));
}

TEST_F(CardUpdateFormTest, AWorkRowAnotherProgramDeletedMeanwhileIsPassedOver)
{
    s.addUser(QStringLiteral("0000000011"), { { "T_CARDTYPE", "1" } });
    s.addUser(QStringLiteral("0000000013"), { { "T_CARDTYPE", "1" } });
    s.sender.tails = { { "3", "2" }, { "20001", "00010000000011" }, { "20002", "00020000000013" } };
    s.messages().answer(mrYes);
    auto f = form({ "FP-1" });
    {
        // The first card user's row is the first the synchronization marks.
        const DbfRefusal::Scoped gone(QStringLiteral("Kx7FPWORK.DBF"), DbfError::RecordGone);
        f->commandButton(Cmd::SynFPDB)->click();
        // Exactly one write was refused, so the test did reach the case it is about. The refusal
        // ends with this block, before the work table is opened again below.
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    EXPECT_EQ(s.sent(), (QStringList { "1/2 CR:3", "1/2 CR:20001", "1/2 CR:20002" }));
    EXPECT_EQ(s.boxTexts().size(), 1) << s.boxTexts().join(u' ').toStdString();
    EXPECT_TRUE(f->update().AllSucceeded);
    EXPECT_TRUE(ReadTextLog(s.station()).contains(QStringLiteral("Fingerprint work row 0000000011 not written")));
    // Row 11 still says N because its mark could not be written, yet no CT or CC was sent for that
    // card. A failed mark must not be read as a user whom nobody holds, or a valid fingerprint
    // would be deleted.
    EXPECT_EQ(workRows(s), (QStringList { "00010000000011 N", "00020000000013 Y" }));
}

TEST_F(CardUpdateFormTest, SynchronizationAnsweredNoEverywhereSendsNothing)
{
    s.addUser(QStringLiteral("0000000011"), { { "T_CARDTYPE", "1" } });
    // Each controller asks its own question, so two answers are needed. The third box is the one
    // that says nothing was left to send, and not even the count was asked for.
    s.messages().answers({ mrNo, mrNo });
    auto f = form({ "FP-1", "FP-2" });
    f->commandButton(Cmd::SynFPDB)->click();
    EXPECT_TRUE(s.sent().isEmpty());
    ASSERT_EQ(s.boxTexts().size(), 3);
    EXPECT_EQ(s.boxTexts().at(2), QStringLiteral("Warning :|Nothing to send.."));
}

TEST_F(CardUpdateFormTest, ShortCardControllerKeepsTheFingerprintUserItReportsBySixDigits)
{
    s.addUser(QStringLiteral("1234567890"), { { "T_CARDTYPE", "1" } });
    // FP-2 keeps six-digit cards: its reply puts the card after eight characters.
    s.sender.tails = { { "3", "1" }, { "20001", "00010000567890" } };
    s.messages().answer(mrYes);
    auto f = form({ "FP-2" });
    f->commandButton(Cmd::SynFPDB)->click();
    EXPECT_EQ(s.sent(), (QStringList { "1/3 CR:3", "1/3 CR:20001" })) << "nothing deleted";
}

TEST_F(CardUpdateFormTest, RangeSynchronizationAsksForTheRangesUserIds)
{
    s.addUser(QStringLiteral("0000000011"), { { "T_CARDTYPE", "1" } });
    s.addUser(QStringLiteral("0000000012"), { { "T_CARDTYPE", "1" } });
    s.addUser(QStringLiteral("0000000013"), { { "T_CARDTYPE", "1" } });
    // Cell 0 holds the fingerprint user ID. Cards 11 and 12 have the IDs 7 and 9, so the range
    // asks for 7, 8 and 9 and never for the controller's count. ID 8 turns out to belong to card
    // 55, which is no card user, and is deleted. Card 13 with ID 30 lies outside the range and is
    // not read.
    s.db().SetFingerCells(0, QStringLiteral("0000000011"), QStringLiteral("00007"));
    s.db().SetFingerCells(0, QStringLiteral("0000000012"), QStringLiteral("00009"));
    s.db().SetFingerCells(0, QStringLiteral("0000000013"), QStringLiteral("00030"));
    s.sender.tails = { { "20007", "00070000000011" }, { "20008", "00080000000055" }, { "20009", "00090000000012" } };
    s.messages().answer(mrYes);
    auto f = form({ "FP-1" });
    f->SetSingleCard(QStringLiteral("0000000011"));
    // The range is locked to one card first and then widened through the text field, which needs
    // no card picker.
    f->ledToCard()->setText(QStringLiteral("0000000012"));
    f->commandButton(Cmd::SynFPDB)->click();
    EXPECT_EQ(s.sent(),
        (QStringList { "1/2 CR:20007", "1/2 CR:20008", "1/2 CR:20009", "1/2 CT:00000000055", "1/2 CC:0000000055" }));
}

// The scheduled card expiry, controllers in the list's name order: every controller, every card, no rights, no box
// waited for; the form closes itself and tells how the downloads went.
TEST_F(CardUpdateFormTest, AutomaticRunUpdatesEveryCardStatusAndClosesItself)
{
    s.addUser(QStringLiteral("0000000001"));
    s.addUser(QStringLiteral("0000000002"), { { "T_ACCESS", "009" } });
    // Every right is 0, which would hide the buttons from a user. The automatic run must send all
    // the same.
    CurrentUser().item(3, 2) = QString(21, u'0');
    const struct
    {
        const char *what;
        bool silentController;
        bool noCards;
        bool succeeded;
    } cases[] = {
        { "all answer", false, false, true },
        { "one controller silent", true, false, false },
        { "no card to send", false, true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        s.sender.notReady.clear();
        if (c.silentController)
            s.sender.notReady.insert({ 0, 3 });
        if (c.noCards) {
            ASSERT_TRUE(s.db().UserTable.findKey(QStringLiteral("0000000001")));
            s.db().UserTable.remove();
        }
        TfrmUpdCard f(nullptr, &s.dialog);
        // The flag must be set before exec, because the run starts and the form closes without any
        // press.
        f.AutoUpdate = true;
        f.chbAllCard()->setChecked(true);
        EXPECT_EQ(f.exec(), QDialog::Accepted);
        EXPECT_EQ(f.AllSucceeded(), c.succeeded);
        EXPECT_TRUE(s.boxTexts().isEmpty()) << s.boxTexts().join(u'/').toStdString();
        QStringList expected;
        // The six-digit line reads 000001 0000: the short card number and then the first four
        // characters of the data that follows it, since ten characters are always cut off.
        if (!c.noCards) // FP-2 (1/3) keeps six-digit cards
            expected = QStringList { "0/2 CG 0000000001", "0/3 CG 0000000001", "1/2 CG 0000000001", "1/3 CG 0000010000",
                "0/5 CG 0000000001" };
        if (c.silentController)
            expected.removeAll(QStringLiteral("0/3 CG 0000000001"));
        EXPECT_EQ(brief(), expected);
    }
    // What would be boxes in an attended run, the missing level and the silent controller, has to
    // be found in the log instead.
    const QString log = s.textLog();
    EXPECT_TRUE(log.contains(QStringLiteral("No record found! (009)")));
    EXPECT_TRUE(log.contains(QStringLiteral("Unable to send command!")));
}

TEST_F(CardUpdateFormTest, AutomaticOpenerTellsTheOutcome)
{
    s.addUser(QStringLiteral("0000000001"));
    ASSERT_TRUE(OpenerRegistered(QStringLiteral("TfrmUpdCard.AutoUpdate")));
    // The station's own controllers are not polled: nothing goes through.
    EXPECT_FALSE(OpenRegistered(QStringLiteral("TfrmUpdCard.AutoUpdate"), nullptr));
    EXPECT_TRUE(s.boxTexts().isEmpty()) << s.boxTexts().join(u'/').toStdString();
    EXPECT_TRUE(ItemOpenerRegistered(QStringLiteral("TfrmUpdCard.Card")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TfrmUpdCard")));
}

} // namespace
