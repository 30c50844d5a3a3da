// The card PIN form: the PIN saved with its blanks as zeros, Cancel, the
// download of the card and its PIN to each ready controller (to a scripted
// sender, and end to end to the simulated controllers), no ready
// controller, and Find.

#include "CardSimStation.h"
#include "ScriptedSender.h"

#include "cards/TfrmChgCdPIN.h"
#include "ui/RadioGroup.h"
#include "ui/TFindCardForm.h"
#include "ui/TViewResultStringForm.h"
#include "ui/TableGrid.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Runs the card PIN form over a station seeded with two card users, one with PIN 1234 and one
// whose PIN was never set. The tests work through the form's own buttons, and storedPin reads the
// record back from the card table, so they check what was saved and not only what is displayed.
// Answers to message boxes and handlers for modal windows are set up before the click that opens
// them. Downloads go to a scripted sender in one test and to the simulated controllers in another.
class CardPinFormTest : public ::testing::Test
{
protected:
    CardPinFormTest()
    {
        s().addCard({ { "T_CARDNO", "0000000055" }, { "T_STAFFC", "EMP55" }, { "T_STAFFN", "Wong Siew" },
            { "T_PIN", "1234" } });
        // The empty PIN is the "never set" case. The card comes last both in order of adding and
        // by number, so last() reaches it.
        s().addCard(
            { { "T_CARDNO", "0000000066" }, { "T_STAFFC", "EMP66" }, { "T_STAFFN", "Ali Hamid" }, { "T_PIN", "" } });
    }

    CardStation &s() { return sim.s; }

    QString storedPin(const char *card)
    {
        return s().readBackCard(QStringLiteral("Kx7USER.DBF"), QLatin1String(card)).value("T_PIN");
    }

    // Constructed before the constructor's body runs, so that body can already add cards through
    // s().
    CardSimStation sim;
};

TEST_F(CardPinFormTest, BlanksAreSavedAsZerosAndCancelKeepsThePin)
{
    TfrmChgCdPIN form;
    form.show();
    EXPECT_EQ(form.windowTitle(), u"Card PIN Setting");
    EXPECT_EQ(form.ledCardNo()->text(), u"0000000055");
    EXPECT_EQ(form.ledStaffC()->text(), u"EMP55");
    EXPECT_EQ(form.ledStaffN()->text(), u"Wong Siew");
    EXPECT_EQ(form.medPINNo()->text(), u"1234");
    EXPECT_EQ(form.medPINNo()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(form.medPINNo()->isEnabled());
    EXPECT_EQ(form.grid()->model()->columnCount(), 1);
    for (QPushButton *hidden : { form.bbnAdd(), form.bbnDel(), form.bbnRep() })
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

    // The same button has two roles: the first click opens the PIN for editing, and the next one
    // saves it.
    form.bbnMod()->click();
    EXPECT_EQ(form.windowTitle(), u"Card PIN Setting - Modify");
    EXPECT_TRUE(form.medPINNo()->isEnabled());
    EXPECT_FALSE(form.bbnFind()->isVisible());
    EXPECT_FALSE(form.bbnSend()->isVisible());
    form.medPINNo()->setText(QStringLiteral("98"));
    // While a change is open, Close drops it and returns to browsing: the 98 is lost and 1234
    // stays in the table.
    form.bbnClose()->click();
    EXPECT_EQ(storedPin("0000000055"), u"1234");
    EXPECT_TRUE(form.bbnFind()->isVisible());
    EXPECT_TRUE(form.bbnSend()->isVisible());
    EXPECT_FALSE(form.bbnAdd()->isVisible());

    form.bbnMod()->click();
    // The two trailing blanks become zeros on saving, so "12  " is stored as 1200.
    form.medPINNo()->setText(QStringLiteral("12  "));
    form.bbnMod()->click();
    EXPECT_EQ(storedPin("0000000055"), u"1200");
    EXPECT_TRUE(s().messages().boxes().empty());
    EXPECT_FALSE(form.bbnAdd()->isVisible());
    // A PIN never set shows as zeros.
    form.grid()->table()->last();
    // The table was moved directly and not by a click in the grid, so the test brings the grid
    // along and emits rowMoved itself before reading the form's fields.
    form.grid()->followTable();
    emit form.grid()->rowMoved();
    EXPECT_EQ(form.ledCardNo()->text(), u"0000000066");
    EXPECT_EQ(form.medPINNo()->text(), u"0000");
}

TEST_F(CardPinFormTest, EachReadyControllerGetsTheCardAndItsPin)
{
    ScriptedSender sender;
    sender.longCards = { { 0, 2 }, { 0, 3 } };
    // Declared before the form that is given its address, so it is destroyed after that form.
    TSendDataForm dialog(&sender, [](int) {});
    TfrmChgCdPIN form;
    form.setSendDataForm(&dialog);
    form.show();
    ModalSafetyNet net;
    int results = 0;
    auto result = whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
        ++results;
        view.accept();
    });
    // Asked whatever RequestUpload says.
    Globals().RequestUpload = false;
    // The answer has to be waiting before the click, since the question comes up during it.
    s().messages().answer(mrYes);
    form.bbnSend()->click();
    EXPECT_EQ(results, 1);
    // Controller name, bus and unit (16 characters) lead each line; the card
    // and its PIN (14) are what each controller is sent.
    EXPECT_EQ(sender.sent, (QStringList { "0/3 CF:00000000551234", "0/2 CF:00000000551234" }));
}

TEST_F(CardPinFormTest, EndToEndTheSimulatedControllersTakeTheNewPin)
{
    ASSERT_TRUE(sim.startPolling());
    // Both controllers start out with the card, so the 4070 checked at the end has to replace
    // something already there.
    for (int unit : { CardSimStation::kFirst, CardSimStation::kSecond })
        ASSERT_TRUE(sim.putCard(unit, QStringLiteral("0000000055"), "00101012024311220241234"));
    Globals().RequestUpload = true;
    ModalSafetyNet net;
    int results = 0;
    auto result = whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
        ++results;
        view.accept();
    });
    TfrmChgCdPIN form;
    form.show();
    form.bbnMod()->click();
    // Blanks are filled where they stand, not only at the end: "4 7 " becomes 4070.
    form.medPINNo()->setText(QStringLiteral("4 7 "));
    s().messages().answer(mrYes);
    // With RequestUpload set, saving leads on to the download after the Yes, with no click on
    // Send.
    form.bbnMod()->click();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(storedPin("0000000055"), u"4070");
    for (sim::Controller *controller : { sim.first, sim.second })
        EXPECT_EQ(controller->cards().value(sim.listKey(controller->unit(), QStringLiteral("0000000055"))), "4070")
            << controller->unit();
    EXPECT_TRUE(s().messages().errors().isEmpty()) << s().messages().errors().join(u'|').toStdString();
}

TEST_F(CardPinFormTest, NoReadyControllerSaysSoAndThePinStaysSaved)
{
    // Polling is not started in this test, so the download finds no ready controller.
    Globals().RequestUpload = true;
    TfrmChgCdPIN form;
    form.show();
    form.bbnMod()->click();
    form.medPINNo()->setText(QStringLiteral("5555"));
    s().messages().answer(mrYes);
    form.bbnMod()->click();
    EXPECT_TRUE(s().messages().errors().contains(QStringLiteral("No active controller!")));
    // The PIN is saved even though the download could not take place.
    EXPECT_EQ(storedPin("0000000055"), u"5555");
}

TEST_F(CardPinFormTest, FindByCardStaffCodeAndName)
{
    // The cases share one form, so their order matters: EMP60 matches nobody, and the form must
    // still show 0000000066, which the name search before it found.
    const struct
    {
        int choice;
        const char *typed;
        const char *card;
        bool found;
    } cases[] = {
        { 0, "66", "0000000066", true },
        { 1, "EMP55", "0000000055", true },
        { 2, "Ali Hamid", "0000000066", true },
        { 1, "EMP60", "0000000066", false },
    };
    TfrmChgCdPIN form;
    form.show();
    for (const auto &c : cases) {
        // Drops the messages of the case before, so a "No record found!" can only belong to this
        // one.
        s().messages().clear();
        auto find = whenModal<TFindCardForm>([&c](TFindCardForm &dialog) {
            dialog.CardDetailBox()->setItemIndex(c.choice);
            // The index was set from code, so the click handler is called by hand before the edit
            // of that choice is filled in.
            dialog.CardDetailBoxClick();
            QLineEdit *edit = c.choice == 0 ? dialog.CardNo() : c.choice == 1 ? dialog.StaffCode() : dialog.Name();
            edit->setText(QLatin1String(c.typed));
            dialog.accept();
        });
        form.bbnFind()->click();
        EXPECT_EQ(form.ledCardNo()->text(), QLatin1String(c.card)) << c.typed;
        EXPECT_EQ(s().messages().errors().contains(QStringLiteral("No record found!")), !c.found) << c.typed;
    }
}

} // namespace
