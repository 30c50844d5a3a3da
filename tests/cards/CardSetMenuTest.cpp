// The card user setting menu: its buttons by the rights digits, the checks
// before the card PIN form, and the forms each button opens (stand-ins
// registered under their keys), with the access group cache reloaded after
// the door access levels.

#include "CardStation.h"

#include "cards/TfrmChgCdPIN.h"
#include "cards/TfrmDtCardSetMenu.h"
#include "store/TPortalisUtil.h"
#include "store/TableStructures.h"
#include "ui/OpenerRegistry.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class CardSetMenuTest : public ::testing::Test
{
protected:
    CardSetMenuTest()
        : m_user(CurrentUser().userId)
        , m_rights21(CurrentUser().item(2, 1))
        , m_rights22(CurrentUser().item(2, 2))
        , m_rights13(CurrentUser().item(1, 3))
        , m_rights43(CurrentUser().item(4, 3))
    {
        TPortalisDB &db = s.db();
        db.CreateSysUserTable(db.SysUserTable, QStringLiteral("Kx7SYSUSER"), true);
        db.CreateAccessTable(db.AccessTable, QStringLiteral("Kx7DACC"), true);
        CurrentUser().userId = QStringLiteral("CLERK");
        for (int main : { 1, 2, 4 })
            for (int sub : { 1, 2, 3 })
                CurrentUser().item(main, sub) = QString(50, u'F');
        for (const char *key : { "TfrmCardUser", "TfrmWorkShift", "TfrmDrAccSet", "TfrmGTShiftSet" })
            RegisterOpener(QLatin1String(key), [this, key](QWidget *) {
                opened << QLatin1String(key);
                if (QLatin1String(key) == u"TfrmDrAccSet")
                    putLevel();
                return true;
            });
    }
    ~CardSetMenuTest() override
    {
        // TfrmCardUser is missing from this list because the registration that follows puts the
        // real card forms back in its place.
        for (const char *key : { "TfrmWorkShift", "TfrmDrAccSet", "TfrmGTShiftSet" })
            UnregisterOpener(QLatin1String(key));
        RegisterCardForms();
        CurrentUser().userId = m_user;
        CurrentUser().item(2, 1) = m_rights21;
        CurrentUser().item(2, 2) = m_rights22;
        CurrentUser().item(1, 3) = m_rights13;
        CurrentUser().item(4, 3) = m_rights43;
    }

    void putUser(const char *chgPin)
    {
        DbfTable t;
        t.open(s.db().SysDataPath(), QStringLiteral("Kx7SYSUSER.DBF"),
            FindTableDef(QStringLiteral("Kx7SYSUSER.DBF"))->indexes);
        t.append();
        t.fieldByName(QStringLiteral("T_USERID")).setAsString(QStringLiteral("CLERK"));
        t.fieldByName(QStringLiteral("T_CHGPIN")).setAsString(QLatin1String(chgPin));
        t.post();
    }

    // What the door access level form would save: level 015 gives door 0
    // of unit 0 time zone 5.
    void putLevel()
    {
        DbfTable t;
        t.open(
            s.db().SysDataPath(), QStringLiteral("Kx7DACC.DBF"), FindTableDef(QStringLiteral("Kx7DACC.DBF"))->indexes);
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("015"));
        // The field holds 96 characters, room for 32 groups of three digits; only the first group,
        // 005, is not zero.
        t.fieldByName(QStringLiteral("C0000")).setAsString(QStringLiteral("005") + QString(93, u'0'));
        t.post();
    }

    QStringList opened;
    CardStation s;

private:
    QString m_user, m_rights21, m_rights22, m_rights13, m_rights43;
};

TEST_F(CardSetMenuTest, ButtonsFollowTheirRightsDigits)
{
    // The third character of the rights text rules the card user button and the fourth the card
    // PIN button. The digits 1, A and F enable a button, while 0 and a lower-case a do not.
    const struct
    {
        QChar cardUser;
        QChar cardPin;
        bool userOn;
        bool pinOn;
    } cases[] = { { u'F', u'0', true, false }, { u'1', u'A', true, true }, { u'a', u'F', false, true } };
    for (const auto &c : cases) {
        QString rights(50, u'F');
        rights[2] = c.cardUser;
        rights[3] = c.cardPin;
        CurrentUser().item(2, 2) = rights;
        TfrmDtCardSetMenu menu;
        menu.show();
        EXPECT_EQ(menu.windowTitle(), u"Card User Setting Menu Options");
        EXPECT_EQ(menu.button(QStringLiteral("spbCardSet"))->isEnabled(), c.userOn) << c.cardUser.toLatin1();
        EXPECT_EQ(menu.button(QStringLiteral("spbCardPIN"))->isEnabled(), c.pinOn) << c.cardPin.toLatin1();
    }
    // The third character is cleared in two other rights texts, one for the guard tour button and
    // one for the door access button. The work shift button stays enabled, so one zero does not
    // spread to its neighbours.
    CurrentUser().item(4, 3)[2] = u'0';
    CurrentUser().item(1, 3)[2] = u'0';
    TfrmDtCardSetMenu menu;
    menu.show();
    EXPECT_FALSE(menu.button(QStringLiteral("spbGTShift"))->isEnabled());
    EXPECT_FALSE(menu.button(QStringLiteral("spbDrAcc"))->isEnabled());
    EXPECT_TRUE(menu.button(QStringLiteral("spbWorkShift"))->isEnabled());
}

TEST_F(CardSetMenuTest, CardPinNeedsTheUsersOwnPermissionAndACard)
{
    // No row for the user: nothing at all.
    EXPECT_FALSE(TfrmDtCardSetMenu::spbCardPINClick(nullptr));
    EXPECT_TRUE(s.messages().boxes().empty());

    // With a row that says N the refusal is told in a box, unlike the silent refusal for a missing
    // row.
    putUser("N");
    EXPECT_FALSE(TfrmDtCardSetMenu::spbCardPINClick(nullptr));
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes()[0].lines.Line1, u"Warning :");
    EXPECT_EQ(s.messages().boxes()[0].lines.Line2, u"Command Accessibility violation!");
}

TEST_F(CardSetMenuTest, AnEmptyCardTableStopsCardPinButNotCardUser)
{
    putUser("Y");
    TfrmDtCardSetMenu menu;
    menu.show();
    menu.button(QStringLiteral("spbCardPIN"))->click();
    EXPECT_TRUE(s.messages().errors().contains(QStringLiteral("No record found!")));
    menu.button(QStringLiteral("spbCardSet"))->click();
    EXPECT_EQ(opened, QStringList { "TfrmCardUser" });

    // With a card the PIN form opens.
    s.addCard({ { "T_CARDNO", "0000000001" } });
    // The PIN form is the real one and blocks its caller, so the watcher that closes it must be
    // set before the call and kept in a variable until the call returns.
    auto pin = whenModal<TfrmChgCdPIN>([](TfrmChgCdPIN &form) { form.reject(); });
    ModalSafetyNet net;
    EXPECT_TRUE(TfrmDtCardSetMenu::spbCardPINClick(&menu));
}

TEST_F(CardSetMenuTest, EachButtonOpensItsFormAndDoorAccessReloadsTheGroups)
{
    TfrmDtCardSetMenu menu;
    menu.show();
    // The level is read once before the presses, so the cache already holds 0 for it. The 5 found
    // afterwards can only come from a reload that followed the door access form.
    EXPECT_EQ(s.station().portalisUtil().accessLevel(15)[0][0], 0);
    for (const char *button : { "spbWorkShift", "spbDrAcc", "spbGTShift" })
        menu.button(QLatin1String(button))->click();
    EXPECT_EQ(opened, (QStringList { "TfrmWorkShift", "TfrmDrAccSet", "TfrmGTShiftSet" }));
    EXPECT_EQ(s.station().portalisUtil().accessLevel(15)[0][0], 5);
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("CardUserSetting1")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TfrmCardImport")));
}

} // namespace
