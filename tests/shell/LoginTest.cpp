// The login as the main window runs it (the dialog, then the check against
// the software user table of a new station) and the password asked again
// before a log-out or a shutdown.

#include "ScriptedMessageService.h"
#include "ShellTestSupport.h"
#include "TempStation.h"

#include "shell/LoginCheck.h"
#include "shell/TLoginForm.h"
#include "shell/TPassWordEntryForm.h"
#include "shell/TitleText.h"
#include "store/Globals.h"
#include "store/PasswordHash.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "ui/ApplyLanguage.h"
#include "ui/TDBLabel3D.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// What the operator does in one showing of the login dialog.
struct Typing
{
    // Both texts are entered as key presses, so the length limits of the edits apply to them as
    // they do to an operator.
    QString userId;
    QString password;
    bool ok = true; // OK, else Cancel
};

// Queues the showings, one after the other, each acting on the dialog that
// the code under test shows next.
void scriptLoginDialogs(std::vector<Typing> showings)
{
    // Ends the recursion: after the last showing no further handler is queued.
    if (showings.empty())
        return;
    // The handler owns a copy of the list and takes the first entry off it, which is why the
    // lambda is mutable.
    onNextModal<TLoginForm>([showings](TLoginForm &form) mutable {
        const Typing t = showings.front();
        showings.erase(showings.begin());
        // The rest must be queued before the button is clicked, because the click can make the
        // code under test show the dialog again. With three showings, the first handler queues one
        // for the remaining two, and that one queues the last.
        scriptLoginDialogs(showings);
        QTest::keyClicks(form.UserId(), t.userId);
        QTest::keyClicks(form.Password(), t.password);
        form.findChild<QPushButton *>(t.ok ? "bbnOK" : "bbnCancel")->click();
    });
}

class LoginTest : public ::testing::Test
{
protected:
    LoginTest()
    {
        // A new station's software user "Tarvin" with the installation's initial password.
        db().CheckMenuTable();
        // The tables are checked before the user is added, since addUser opens and writes the user
        // table.
        db().CheckMenuItemTable();
        db().CheckSysUserTable();
        // A second user whose password is stored in the old, NibbleEncode form, for the tests of
        // its acceptance and rewriting.
        addUser(QStringLiteral("OLDFORM"), NibbleEncode(QStringLiteral("Secret7")));
        // Messages from the set-up must not count among those a test expects.
        boxes.clear();
    }

    TPortalisDB &db() { return station.station().portalisDB(); }

    void addUser(const QString &id, const QString &storedPassword)
    {
        StationTable &t = db().SysUserTable;
        // The table may already be open from the checks, so it is opened only if needed.
        if (!t.isOpen())
            db().OpenSysUserTable();
        t.append();
        t.fieldByName(QStringLiteral("T_USERID")).setAsString(id);
        // The role gives the rights that LoginCases expects after a login.
        t.fieldByName(QStringLiteral("T_MENU")).setAsString(QStringLiteral("SYSADM"));
        t.fieldByName(QStringLiteral("T_PASS")).setAsString(storedPassword);
        t.post();
    }

    QString storedPassword(const QString &id)
    {
        StationTable &t = db().SysUserTable;
        // findKey searches by the current index, so the one on the user ID is chosen first. The
        // value comes from the table and not from CurrentUser, and so shows what was really
        // stored.
        t.setIndexName(QStringLiteral("I_USERID"));
        EXPECT_TRUE(t.findKey(id)) << id.toStdString();
        return t.fieldByName(QStringLiteral("T_PASS")).asString();
    }

    // Login as the main window runs it: the dialog, then the check.
    bool login(std::vector<Typing> showings)
    {
        // Queued first, because AskUser does not return until the dialog has been answered.
        scriptLoginDialogs(std::move(showings));
        QString userId;
        QString password;
        // Cancel ends here without a check, so it leaves no error message of its own.
        if (!TLoginForm::AskUser(nullptr, userId, password))
            return false;
        return LoginCheck(db()).Login(userId, password);
    }

    // boxes comes before station, so it is already in place while the station is built and is
    // still there when it is destroyed.
    ScriptedMessageService boxes;
    TempStation station;
    ModalSafetyNet safetyNet;
};

TEST_F(LoginTest, LoginCases)
{
    const QString initial = QStringLiteral("Morvek"); // the installation's default initial password
    // A blank user ID, spaces included, is refused inside the dialog step and asked again, with
    // one message for each try; the other refusals come from the check and end the login. User IDs
    // and passwords are both case-sensitive: "tarvin" is not found, and "morvek" is wrong.
    const struct
    {
        const char *name;
        std::vector<Typing> showings;
        bool loggedIn;
        QStringList errors;
    } cases[] = {
        { "blank user ID asks again", { { "", "x" }, { "   ", "" }, { "Tarvin", initial } }, true,
            { "Invalid blank data entry!", "Invalid blank data entry!" } },
        { "cancel", { { "Tarvin", initial, false } }, false, {} },
        { "blank user ID, then cancel", { { "", "" }, { "", "", false } }, false, { "Invalid blank data entry!" } },
        { "unknown user ID", { { "NOBODY", initial } }, false, { "No record found!" } },
        { "user ID in another case", { { "tarvin", initial } }, false, { "No record found!" } },
        { "wrong password", { { "Tarvin", "morvek" } }, false, { "Invalid password!" } },
        { "blank password", { { "Tarvin", "" } }, false, { "Invalid password!" } },
        { "right password", { { "Tarvin", initial } }, true, {} },
        { "old stored form, wrong password", { { "OLDFORM", "Secret" } }, false, { "Invalid password!" } },
        { "old stored form, right password", { { "OLDFORM", "Secret7" } }, true, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Without the reset, a user left from an earlier successful case would hide a failed
        // login.
        CurrentUser().reset();
        EXPECT_EQ(login(c.showings), c.loggedIn);
        EXPECT_EQ(boxes.errors(), c.errors);
        // The last showing is the one that logs in, so its user ID is expected; after a failure
        // the ID must still be empty.
        const QString expectedUser = c.loggedIn ? c.showings.back().userId : QString();
        EXPECT_EQ(CurrentUser().userId, expectedUser);
        // The rights of the user's role come with the login.
        EXPECT_EQ(CurrentUser().menu(1), QString(20, c.loggedIn ? u'F' : u'0'));
    }
}

TEST_F(LoginTest, OldStoredFormIsRewrittenAsAHashAtTheLogin)
{
    // A wrong password must leave the old form untouched, so the rewriting has to wait for a
    // successful check.
    EXPECT_FALSE(login({ { "OLDFORM", "Secret" } }));
    EXPECT_EQ(storedPassword(QStringLiteral("OLDFORM")), NibbleEncode(QStringLiteral("Secret7")));

    EXPECT_TRUE(login({ { "OLDFORM", "Secret7" } }));
    const QString stored = storedPassword(QStringLiteral("OLDFORM"));
    EXPECT_NE(stored, NibbleEncode(QStringLiteral("Secret7")));
    // The new value still has to accept the same password, and needsUpgrade must be false, or the
    // next login would rewrite it again.
    const PasswordCheck check = VerifyPassword(QStringLiteral("Secret7"), stored);
    EXPECT_TRUE(check.ok);
    EXPECT_FALSE(check.needsUpgrade);
    // The record of the logged-in user holds the new form, for the re-entry.
    EXPECT_EQ(CurrentUser().password, stored);

    // The hash is what is checked from then on.
    EXPECT_TRUE(login({ { "OLDFORM", "Secret7" } }));
    // Unchanged after another login: the rewriting happens once.
    EXPECT_EQ(storedPassword(QStringLiteral("OLDFORM")), stored);
    EXPECT_FALSE(login({ { "OLDFORM", "Secret" } }));
    // Two messages, from the first and the last login; the two successful ones in between add
    // none.
    EXPECT_EQ(boxes.errors(), (QStringList { "Invalid password!", "Invalid password!" }));
}

TEST_F(LoginTest, LoginOfAUserWithTheNewFormLeavesTheStoredPassword)
{
    // The counterpart of the old form: a password that needs no upgrade must not be written again.
    const QString before = storedPassword(QStringLiteral("Tarvin"));
    EXPECT_TRUE(login({ { "Tarvin", "Morvek" } }));
    EXPECT_EQ(storedPassword(QStringLiteral("Tarvin")), before);
}

TEST(LoginFormTest, ShowingPreparesTheDialog)
{
    // Created before the form, so that the caption is translated and shows as "<LOGIN>".
    MarkingTranslator translator;
    std::vector<QWidget *> applied;
    // Records which forms are passed to the language step. It captures the local list by
    // reference, so it is taken out again at the end of the test.
    SetLanguageApplier([&](QWidget *form) { applied.push_back(form); });
    TLoginForm form;
    EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
    for (const char *name : { "Image1", "DescriptionName", "GroupBox3", "bbnOK", "bbnCancel" })
        EXPECT_NE(form.findChild<QWidget *>(name), nullptr) << name;
    EXPECT_NE(form.findChild<TDBLabel3D *>("DescriptionName"), nullptr);

    // The second showing of the same form matters most: what was typed in the first must be gone
    // and the focus must be back on the user ID.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        // Emptied before the showing, so that the comparison below demands exactly one call for
        // each show.
        applied.clear();
        form.show();
        EXPECT_EQ(form.windowTitle(), "Portalis - <LOGIN>");
        EXPECT_EQ(form.dblVersion()->text(), TitleText());
        EXPECT_EQ(form.UserId()->text(), "");
        EXPECT_EQ(form.Password()->text(), "");
        // focusWidget is the form's own record of the focus and does not depend on the window
        // being active.
        EXPECT_EQ(form.focusWidget(), form.UserId());
        EXPECT_EQ(applied, std::vector<QWidget *> { &form });
        QTest::keyClicks(form.UserId(), QStringLiteral("Tarvin"));
        QTest::keyClicks(form.Password(), QStringLiteral("pw"));
        form.hide();
    }
    SetLanguageApplier({});
}

TEST(LoginFormTest, EditsKeepTheirWidthsAndThePasswordShowsAtSigns)
{
    TLoginForm login;
    TPassWordEntryForm again;
    // 21 letters, more than either limit. An edit of width 8 must keep "abcdefgh", and one of
    // width 16 must stop at "p".
    const QString typed = QStringLiteral("abcdefghijklmnopqrstu");
    const struct
    {
        QLineEdit *edit;
        int width;
        bool masked;
    } cases[] = {
        { login.UserId(), 8, false },
        { login.Password(), 16, true },
        { again.PasswordEntry(), 16, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        QTest::keyClicks(c.edit, typed);
        EXPECT_EQ(c.edit->text(), typed.left(c.width));
        // A masked edit shows 16 at signs while its text still holds the real letters, so both are
        // compared.
        EXPECT_EQ(c.edit->displayText(), c.masked ? QString(c.width, u'@') : typed.left(c.width));
    }
}

TEST(LoginFormTest, EnterInTheUserIdGoesToThePasswordAndEnterThereIsOk)
{
    TLoginForm form;
    form.show();
    QTest::keyClicks(form.UserId(), QStringLiteral("Tarvin"));
    // The first Enter must move the focus and not press OK, or the dialog would close without a
    // password.
    QTest::keyClick(form.UserId(), Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.focusWidget(), form.Password());
    QTest::keyClick(form.Password(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    // Hidden alone could also mean cancelled, so the result is checked too.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(LoginPasswordAgainTest, PasswordAgainCases)
{
    ModalSafetyNet safetyNet;
    ScriptedMessageService boxes;
    const QString hashed = HashPassword(QStringLiteral("Morvek"));
    const QString hashedBlank = HashPassword(QString());
    // A blank password can be stored in three ways: an empty string, spaces, or the hash of an
    // empty string. All three accept an empty entry, and the stored spaces accept a different
    // number of spaces. Against a stored blank, a typed "x" is refused, so blank does not mean
    // that anything goes.
    const struct
    {
        const char *name;
        QString stored;
        std::function<void(TPassWordEntryForm &)> act;
        bool ok;
        bool refusedInABox;
    } cases[] = {
        { "right password", hashed, [](auto &f) { QTest::keyClicks(f.PasswordEntry(), "Morvek"); }, true, false },
        { "wrong password", hashed, [](auto &f) { QTest::keyClicks(f.PasswordEntry(), "morvek"); }, false, true },
        { "blank against a password", hashed, [](auto &) {}, false, true },
        { "blank against blank", QString(), [](auto &) {}, true, false },
        { "blanks against blanks", QStringLiteral("   "), [](auto &f) { QTest::keyClicks(f.PasswordEntry(), "  "); },
            true, false },
        { "a password against blank", QString(), [](auto &f) { QTest::keyClicks(f.PasswordEntry(), "x"); }, false,
            true },
        { "blank against the hash of a blank password", hashedBlank, [](auto &) {}, true, false },
        { "old stored form", NibbleEncode(QStringLiteral("Secret7")),
            [](auto &f) { QTest::keyClicks(f.PasswordEntry(), "Secret7"); }, true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Registered before Ask, which blocks until the dialog closes. The handler runs inside
        // that call, so the reference to the case stays valid.
        onNextModal<TPassWordEntryForm>([&c](TPassWordEntryForm &form) {
            EXPECT_EQ(form.windowTitle(), "Portalis");
            c.act(form);
            QTest::keyClick(form.PasswordEntry(), Qt::Key_Return);
            EXPECT_FALSE(form.isVisible()); // one try per dialog
        });
        EXPECT_EQ(TPassWordEntryForm::Ask(nullptr, c.stored), c.ok);
        // The box here says "Invalid Password!" with a capital P, unlike the message of the login.
        EXPECT_EQ(boxes.errors(), c.refusedInABox ? QStringList { "Invalid Password!" } : QStringList());
    }
}

TEST(LoginPasswordAgainTest, ClosingTheDialogIsCancelWithoutABox)
{
    ModalSafetyNet safetyNet;
    ScriptedMessageService boxes;
    const QString hashed = HashPassword(QStringLiteral("Morvek"));
    // The right password is typed in both rounds, so a false result can come only from the way the
    // dialog was closed.
    for (bool byEscape : { false, true }) {
        SCOPED_TRACE(byEscape);
        onNextModal<TPassWordEntryForm>([byEscape](TPassWordEntryForm &form) {
            QTest::keyClicks(form.PasswordEntry(), "Morvek");
            if (byEscape)
                QTest::keyClick(form.PasswordEntry(), Qt::Key_Escape);
            else
                form.close();
        });
        EXPECT_FALSE(TPassWordEntryForm::Ask(nullptr, hashed));
    }
    // Checks boxes of any kind, not just errors, over both rounds together.
    EXPECT_TRUE(boxes.boxes().empty());
}

} // namespace
