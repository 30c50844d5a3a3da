// The software users offscreen on a temporary station whose tables the data
// module made (the default user "Tarvin" with role SYSADM): the password kept
// as a hash and never shown, the picked role, department and job title, the
// empty table, the password change step by step, the software setting menu
// and the listing printed to PDF.

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "TableFileHeader.h"
#include "TempStation.h"

#include "dbase/DbfMaintenance.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "setup/SetupForms.h"
#include "setup/TChgPassForm.h"
#include "setup/TfrmCmdAcc.h"
#include "setup/TfrmFindSelCmdAcc.h"
#include "setup/TfrmSysSoftMenu.h"
#include "setup/TfrmSysUser.h"
#include "store/Globals.h"
#include "store/PasswordHash.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/ReportPreview.h"
#include "ui/TSltTagDescForm.h"
#include "ui/TableGrid.h"
#include "ui/TfrmFindRec.h"
#include "ui/TfrmSelRepOpt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using Row = QMap<QString, QString>;

// Holds what the user form, the password dialog, the software menu and the listing need: a station
// with its tables, a few rows to pick from, and a current user with full rights. Results are
// judged by fileRow, which reads the user file through a table of its own. The password tests
// derive from this class and only add a known password.
class SysUserFormTest : public ::testing::Test
{
protected:
    SysUserFormTest()
    {
        db().CheckSysUserTable();
        db().CheckMenuTable();
        db().CheckMenuItemTable();
        db().CheckDepartTable();
        db().CheckJobTable();
        db().CloseSysUserTable();
        // With the default "SYSADM" the roles sort as "CLERK", "MGR", "SYSADM", and the tests for
        // the nearest match count on that order. "SAL" is both a department and a job title, while
        // "ACC" and "ENG" each belong to one list only.
        addRows(QStringLiteral("Kx7MENU.DBF"), { "CLERK", "MGR" });
        addRows(QStringLiteral("Kx7DEPART.DBF"), { "ACC", "SAL" });
        addRows(QStringLiteral("Kx7JOB.DBF"), { "ENG", "SAL" });
        boxes.clear();
        RegisterSetupForms();
        // Buttons follow the current user's item rights, so everything is granted here, and a test
        // takes away just the right it is about.
        grantAll();
    }
    // The form is destroyed by hand while the current user still has its rights. The user record
    // is shared by the whole program and outlives the fixture, so it is reset to keep rights and
    // password out of the next test.
    ~SysUserFormTest() override
    {
        form.reset();
        CurrentUser().reset();
    }

    TPortalisDB &db() { return station.station().portalisDB(); }
    QString sysData() { return station.path(QStringLiteral("SYSDATA")); }

    // Serves the role, department and job title tables alike, as it fills only T_NAME and T_DESC,
    // which all three have.
    void addRows(const QString &file, const QStringList &names)
    {
        DbfTable t;
        t.open(sysData(), file);
        for (const QString &name : names) {
            t.append();
            t.fieldByName(QStringLiteral("T_NAME")).setAsString(name);
            t.fieldByName(QStringLiteral("T_DESC")).setAsString(name + QStringLiteral(" desc"));
            t.post();
        }
    }

    static void grantAll()
    {
        // Menus and submenus count from 1, and each item holds one right per character, "F"
        // throughout here.
        for (int m = 1; m <= RightsRecord::ItemMenuCount; ++m)
            for (int s = 1; s <= RightsRecord::SubMenuCount; ++s)
                CurrentUser().item(m, s) = QString(RightsRecord::ItemRightsLength, u'F');
    }

    // Every field of the user's row, read from the file; empty when there is none.
    Row fileRow(const QString &userId)
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7SYSUSER.DBF"));
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("T_USERID")).asString() == userId) {
                Row row;
                // These seven fields are what the tests look at. value() gives an empty string for
                // a name not listed, so a test that needs another field has to add it here first.
                for (const char *f : { "T_USERN", "T_MENU", "T_DEPART", "T_TITLE", "T_CHGPIN", "T_REMOTE", "T_PASS" })
                    row.insert(QLatin1String(f), t.fieldByName(QLatin1String(f)).asString());
                return row;
            }
        return {};
    }
    // Stores the text exactly as given, without hashing it, so a test can plant a hash as well as
    // the older reversible form. The current user's copy in memory is not touched; tests that need
    // it call LoadUserRights afterwards.
    void setStoredPassword(const QString &userId, const QString &stored)
    {
        // The data module lets go of the user table before a second table object writes to the
        // same file.
        db().CloseSysUserTable();
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7SYSUSER.DBF"));
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("T_USERID")).asString() == userId) {
                t.edit();
                t.fieldByName(QStringLiteral("T_PASS")).setAsString(stored);
                t.post();
            }
    }

    TfrmSysUser &open()
    {
        form = std::make_unique<TfrmSysUser>();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return *form;
    }
    void select(const QString &userId)
    {
        TableGrid *grid = form->grid();
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 0).data().toString() == userId) {
                grid->selectRow(row);
                return;
            }
        // Does not stop the test: the steps that follow then work on whatever row was current
        // before.
        ADD_FAILURE() << "no user " << userId.toStdString();
    }
    // Needs an open form. The fields are typed with key clicks, so the limits of the edits apply
    // as they would for a user, and the second click on Add saves. The user name becomes the ID
    // followed by " name", which the search by name uses.
    void addUser(const QString &id, const QString &password)
    {
        form->bbnAdd()->click();
        QTest::keyClicks(form->edtUserID(), id);
        QTest::keyClicks(form->edtUserName(), id + QStringLiteral(" name"));
        QTest::keyClicks(form->edtPasswd(), password);
        form->bbnAdd()->click();
    }

    // Destroyed from the last to the first, so a form never outlives the message service or the
    // station.
    TempStation station;
    ScriptedMessageService boxes;
    std::unique_ptr<TfrmSysUser> form;
};

TEST_F(SysUserFormTest, PasswordIsStoredAsAHashAndNeverShown)
{
    TfrmSysUser &f = open();
    EXPECT_TRUE(f.edtPasswd()->text().isEmpty()) << "the default user's password is not shown";

    addUser(QStringLiteral("ANN"), QStringLiteral("abc"));
    ASSERT_TRUE(boxes.boxes().empty());
    const QString stored = fileRow(QStringLiteral("ANN")).value(QStringLiteral("T_PASS"));
    EXPECT_EQ(stored.size(), 32);
    EXPECT_TRUE(VerifyPassword(QStringLiteral("abc"), stored).ok);
    EXPECT_FALSE(stored.contains(QStringLiteral("abc")));
    // NibbleEncode gives the older reversible form of a password; the stored text must not contain
    // that either.
    EXPECT_FALSE(stored.contains(NibbleEncode(QStringLiteral("abc"))));

    select(QStringLiteral("ANN"));
    EXPECT_EQ(f.edtUserID()->text(), "ANN");
    EXPECT_TRUE(f.edtPasswd()->text().isEmpty());
    // In modify mode the edit stays empty although a password is stored. Saving it empty means
    // "keep the old one", so the form never has to show or hash the stored text again.
    f.bbnMod()->click();
    EXPECT_TRUE(f.edtPasswd()->text().isEmpty());
    EXPECT_FALSE(f.edtPasswd()->isReadOnly());
    EXPECT_TRUE(f.edtUserName()->hasFocus());
    f.bbnMod()->click();
    // Compared as text and not with VerifyPassword, since a new hash of the same password would
    // pass that too.
    EXPECT_EQ(fileRow(QStringLiteral("ANN")).value(QStringLiteral("T_PASS")), stored) << "unchanged, byte for byte";

    // A typed password replaces it; Add after viewing the user shows an empty edit.
    select(QStringLiteral("ANN"));
    f.bbnMod()->click();
    QTest::keyClicks(f.edtPasswd(), QStringLiteral("new"));
    f.bbnMod()->click();
    EXPECT_TRUE(VerifyPassword(QStringLiteral("new"), fileRow(QStringLiteral("ANN"))[QStringLiteral("T_PASS")]).ok);
    select(QStringLiteral("ANN"));
    f.bbnAdd()->click();
    EXPECT_TRUE(f.edtPasswd()->text().isEmpty());
    EXPECT_TRUE(f.edtUserID()->hasFocus());
    // Leaves the add mode started above; otherwise the first click on Add in addUser would try to
    // save.
    f.bbnClose()->click();

    // 16 characters are kept whole, the 17th is not typed; an empty one is the hash of nothing.
    addUser(QStringLiteral("LONG"), QStringLiteral("0123456789abcdefX"));
    // If the "X" had been taken as the 17th character, the first 16 alone would not verify.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("0123456789abcdef"), fileRow(QStringLiteral("LONG"))["T_PASS"]).ok);
    addUser(QStringLiteral("EMPTY"), QString());
    // An empty password is treated differently for a new user than for a changed one: here it is
    // hashed and stored like any other and does not mean "unchanged".
    const QString empty = fileRow(QStringLiteral("EMPTY")).value(QStringLiteral("T_PASS"));
    EXPECT_EQ(empty.size(), 32);
    EXPECT_TRUE(VerifyPassword(QString(), empty).ok);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SysUserFormTest, SaveWritesTheUserWithoutFurtherChecks)
{
    TfrmSysUser &f = open();
    f.bbnAdd()->click();
    QTest::keyClicks(f.edtUserID(), QStringLiteral("  BOB  "));
    QTest::keyClicks(f.edtUserName(), QStringLiteral("Bob Tan"));
    f.chbRemote()->click();
    f.bbnAdd()->click();
    EXPECT_TRUE(boxes.boxes().empty());
    // The lookup compares the whole ID, so finding the row under "BOB" shows that the leading
    // blanks were not stored.
    const Row bob = fileRow(QStringLiteral("BOB"));
    EXPECT_EQ(bob.value("T_USERN"), "Bob Tan");
    EXPECT_EQ(bob.value("T_MENU"), "") << "no role needed";
    EXPECT_EQ(bob.value("T_CHGPIN"), "N");
    EXPECT_EQ(bob.value("T_REMOTE"), "Y");

    // An existing ID is refused with its record line.
    f.bbnAdd()->click();
    QTest::keyClicks(f.edtUserID(), QStringLiteral("BOB"));
    f.bbnAdd()->click();
    // No message came up before this point, so the one box counted is the refusal.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes().front().lines.Line1, "Record already existed!");
    EXPECT_EQ(boxes.boxes().front().lines.Line2, "Record : (BOB)");
}

TEST_F(SysUserFormTest, RoleDepartmentAndJobComeOnlyFromTheirLists)
{
    TfrmSysUser &f = open();
    ModalSafetyNet net;
    select(QStringLiteral("Tarvin"));
    f.bbnMod()->click();
    // The edits stay read-only even in modify mode, so a value can get in only through the list
    // buttons.
    for (QLineEdit *edit : { f.edtCmdAcc(), f.edtDept(), f.edtJob() }) {
        const QString before = edit->text();
        QTest::keyClicks(edit, QStringLiteral("typed"));
        EXPECT_EQ(edit->text(), before) << edit->objectName().toStdString();
        EXPECT_TRUE(edit->isReadOnly());
    }

    struct Case
    {
        const char *name;
        QToolButton *button;
        QLineEdit *edit;
        const char *current; // the edit's text when the list opens
        const char *openedOn;
    };
    // The role and department lists open on the nearest name at or after the edit's text: "D" lies
    // between "CLERK" and "MGR" and lands on "MGR", and "O" lands on "SAL". The job title list
    // takes an exact match only. For "F" the nearest would be "SAL", but it opens on its first
    // row, "ENG".
    const Case cases[] = {
        { "role, nearest", f.btnCmdAcc(), f.edtCmdAcc(), "D", "MGR" },
        { "role, exact", f.btnCmdAcc(), f.edtCmdAcc(), "CLERK", "CLERK" },
        { "role, blank", f.btnCmdAcc(), f.edtCmdAcc(), "", "CLERK" },
        { "department, nearest", f.btnDepart(), f.edtDept(), "O", "SAL" },
        { "job title, exact", f.btnJob(), f.edtJob(), "SAL", "SAL" },
        { "job title, no exact match: the first", f.btnJob(), f.edtJob(), "F", "ENG" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // setText works on a read-only edit, so any starting text can be tried, even one that is
        // in no list.
        c.edit->setText(QLatin1String(c.current));
        QString openedOn;
        // The handler must be in place before the button is clicked, because the click does not
        // return until the list is closed.
        onNextModal<TfrmSelData>([&](TfrmSelData &list) {
            openedOn = list.fieldValue(QStringLiteral("T_NAME"));
            list.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
        });
        c.button->click();
        EXPECT_EQ(openedOn, QLatin1String(c.openedOn));
        EXPECT_EQ(c.edit->text(), QLatin1String(c.openedOn)) << "OK copies the row picked";
    }

    // The role list's search moves to the nearest role, a blank search to the first.
    onNextModal<TfrmFindSelCmdAcc>([](TfrmFindSelCmdAcc &list) {
        EXPECT_EQ(list.windowTitle(), "Command Accessibility List");
        EXPECT_EQ(list.edtAccLvl()->maxLength(), 8);
        EXPECT_TRUE(list.bbnAdd()->isEnabled());
        QTest::keyClicks(list.edtAccLvl(), QStringLiteral("S"));
        EXPECT_EQ(list.fieldValue(QStringLiteral("T_NAME")), "SYSADM");
        list.edtAccLvl()->clear();
        EXPECT_EQ(list.fieldValue(QStringLiteral("T_NAME")), "CLERK");
        list.findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click();
    });
    f.btnCmdAcc()->click();
    EXPECT_EQ(f.edtCmdAcc()->text(), "CLERK") << "Cancel leaves the edit";
    f.bbnMod()->click();
    // What is saved are the last picks of the loop: "CLERK" from the blank role case, "SAL" for
    // the department and "ENG" from the last job title case.
    const Row tarvin = fileRow(QStringLiteral("Tarvin"));
    EXPECT_EQ(tarvin.value("T_MENU"), "CLERK");
    EXPECT_EQ(tarvin.value("T_DEPART"), "SAL");
    EXPECT_EQ(tarvin.value("T_TITLE"), "ENG");

    // Add New of the role list follows item right (1, 1, 2).
    CurrentUser().item(1, 1) = QStringLiteral("F0") + QString(48, u'F');
    // The list is made after the right was changed and is never shown, so the button state must
    // already be settled when the form is built.
    TfrmFindSelCmdAcc list;
    EXPECT_FALSE(list.bbnAdd()->isEnabled());
}

TEST_F(SysUserFormTest, EmptyTableDeleteIsSilentAndFindStillOpens)
{
    ModalSafetyNet net;
    TfrmSysUser &f = open();
    // Any user may be deleted, the default one included.
    boxes.answer(mrYes);
    // The click asks once, with the record line naming the user, and the queued answer confirms
    // it.
    f.bbnDel()->click();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes().front().lines.Line2, "Record : (Tarvin)");
    EXPECT_TRUE(fileRow(QStringLiteral("Tarvin")).isEmpty());
    // rowsInFile also counts rows that are deleted but not yet packed, so zero means the row is
    // physically gone.
    EXPECT_EQ(rowsInFile(station.path(QStringLiteral("SYSDATA/Kx7SYSUSER.DBF"))), 0u) << "packed";

    boxes.clear();
    // With no row left there is nothing to confirm, and the click ends without a question or an
    // error.
    f.bbnDel()->click();
    EXPECT_TRUE(boxes.boxes().empty());

    bool opened = false;
    onNextModal<TfrmFindRec>([&](TfrmFindRec &find) {
        opened = true;
        EXPECT_EQ(find.rdgSelect()->items(), (QStringList { "User ID", "User Name" }));
        EXPECT_EQ(find.rdgSelect()->itemIndex(), 0);
        QTest::keyClicks(find.edtName(), QStringLiteral("X"));
        find.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    f.bbnFind()->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(boxes.errors(), QStringList { "No record found!" });
    // A search that finds nothing must leave the table on the user ID index as well.
    EXPECT_EQ(db().SysUserTable.indexName(), "I_USERID");
}

TEST_F(SysUserFormTest, FindByUserNameGoesBackToTheUserIdIndex)
{
    ModalSafetyNet net;
    TfrmSysUser &f = open();
    addUser(QStringLiteral("ZOE"), QStringLiteral("z"));
    onNextModal<TfrmFindRec>([](TfrmFindRec &find) {
        // Setting the index in code is not a click, so the click handler is called by hand before
        // the name is typed into the second edit.
        find.rdgSelect()->setItemIndex(1);
        find.rdgSelectClick();
        QTest::keyClicks(find.edtDesc(), QStringLiteral("ZOE name"));
        find.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    f.bbnFind()->click();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(f.edtUserID()->text(), "ZOE");
    // Searching by name needs another order than the ID. The table is shared, so it has to be back
    // on the user ID index once the dialog is done.
    EXPECT_EQ(db().SysUserTable.indexName(), "I_USERID");
}

// ---------------------------------------------------------------- password change

class ChgPassFormTest : public SysUserFormTest
{
protected:
    // The base constructor has already made the tables. The password is written before
    // LoadUserRights, so that the current user's copy in memory is the same hash as the one in the
    // file.
    ChgPassFormTest()
    {
        setStoredPassword(QStringLiteral("Tarvin"), HashPassword(QStringLiteral("old")));
        LoadUserRights(QStringLiteral("Tarvin"));
    }
    QString storedPassword() { return fileRow(QStringLiteral("Tarvin")).value(QStringLiteral("T_PASS")); }
};

TEST_F(ChgPassFormTest, TheThreeStepsConfirmedWithEnter)
{
    // One entry confirmed with Enter and the state it must lead to. Steps 1, 2 and 3 ask for the
    // current, the new and the repeated password; 0 stands for done and is the last step of each
    // case.
    struct Step
    {
        const char *typed;
        int step; // afterwards
        const char *error; // nullptr: none
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
        const char *stored; // nullptr: unchanged
    };
    // In the first case "OLD" shows that upper and lower case count, and "y" after "x" fails the
    // verification. That failure stays in step 3 and keeps the new password, so typing "x" once
    // more completes the change. The second case shows that an empty new password is accepted.
    const Case cases[] = {
        { "wrong current three times, then right, a differing verification, then right",
            { { "bad", 1, "Invalid password!" }, { "", 1, "Invalid password!" }, { "OLD", 1, "Invalid password!" },
                { "old", 2, nullptr }, { "x", 3, nullptr }, { "y", 3, "Password verification fail!" },
                { "x", 0, nullptr } },
            "x" },
        { "an empty new password verified empty", { { "old", 2, nullptr }, { "", 3, nullptr }, { "", 0, nullptr } },
            "" },
        { "16 characters",
            { { "old", 2, nullptr }, { "0123456789abcdef", 3, nullptr }, { "0123456789abcdef", 0, nullptr } },
            "0123456789abcdef" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has changed the password, so each one starts again from "old", both in
        // the file and in memory.
        setStoredPassword(QStringLiteral("Tarvin"), HashPassword(QStringLiteral("old")));
        LoadUserRights(QStringLiteral("Tarvin"));
        boxes.clear();
        TChgPassForm dialog;
        dialog.show();
        EXPECT_EQ(dialog.GroupBox()->title(), "Current Password");
        for (const Step &s : c.steps) {
            SCOPED_TRACE(s.typed);
            // Cleared for every entry, so the errors compared below come from this step alone.
            boxes.clear();
            QTest::keyClicks(dialog.Password(), QLatin1String(s.typed));
            QTest::keyClick(dialog.Password(), Qt::Key_Return);
            if (s.step == 0) {
                ASSERT_EQ(boxes.boxes().size(), 1u);
                EXPECT_EQ(boxes.boxes().front().lines.Line1, "Password changed!");
                EXPECT_EQ(boxes.boxes().front().kind, 2);
                EXPECT_FALSE(dialog.isVisible());
                // The dialog has closed and the new hash is written, so the checks below, which
                // expect an open dialog and the old password, no longer apply.
                break;
            }
            EXPECT_EQ(boxes.errors(), s.error ? QStringList { QLatin1String(s.error) } : QStringList());
            EXPECT_EQ(dialog.step(), s.step);
            EXPECT_TRUE(dialog.Password()->text().isEmpty());
            EXPECT_EQ(dialog.GroupBox()->title(),
                s.step == 1       ? "Current Password"
                    : s.step == 2 ? "New Password"
                                  : "Verify Password");
            // The file must not change before the repeated password has matched, so leaving the
            // dialog early keeps the old password valid.
            EXPECT_TRUE(VerifyPassword(QStringLiteral("old"), storedPassword()).ok) << "nothing written yet";
        }
        const QString stored = storedPassword();
        EXPECT_EQ(stored.size(), 32);
        EXPECT_TRUE(VerifyPassword(QLatin1String(c.stored), stored).ok);
        // The copy in memory has to follow the file; otherwise the program would go on asking for
        // the old password until the next login.
        EXPECT_EQ(CurrentUser().password, stored) << "the re-entry asks for the new password";
    }
}

TEST_F(ChgPassFormTest, AnOldReversiblePasswordIsAcceptedAndReplacedByAHash)
{
    setStoredPassword(QStringLiteral("Tarvin"), NibbleEncode(QStringLiteral("old")));
    TChgPassForm dialog;
    dialog.show();
    // The current password, the new one and its repetition, each confirmed with Enter.
    for (const char *typed : { "old", "new", "new" }) {
        QTest::keyClicks(dialog.Password(), QLatin1String(typed));
        QTest::keyClick(dialog.Password(), Qt::Key_Return);
    }
    EXPECT_TRUE(boxes.errors().isEmpty());
    const QString stored = storedPassword();
    EXPECT_TRUE(VerifyPassword(QStringLiteral("new"), stored).ok);
    // needsUpgrade tells the two stored forms apart: the text written by the change no longer
    // counts as the old one.
    EXPECT_FALSE(VerifyPassword(QStringLiteral("new"), stored).needsUpgrade);
}

TEST_F(ChgPassFormTest, AUserDeletedMeanwhileIsReportedAndNoRowIsWritten)
{
    TfrmSysUser &f = open();
    // Once "Tarvin" is gone, this is the only row left, and so the one a write to the wrong record
    // would hit. Its hash is kept for comparison.
    addUser(QStringLiteral("OTHER"), QStringLiteral("o"));
    const QString other = fileRow(QStringLiteral("OTHER")).value(QStringLiteral("T_PASS"));
    TChgPassForm dialog;
    dialog.show();
    // Stops before the repetition: the dialog now waits in its third step while the form deletes
    // the user underneath it.
    for (const char *typed : { "old", "new" }) {
        QTest::keyClicks(dialog.Password(), QLatin1String(typed));
        QTest::keyClick(dialog.Password(), Qt::Key_Return);
    }
    select(QStringLiteral("Tarvin"));
    boxes.answer(mrYes);
    f.bbnDel()->click();
    ASSERT_TRUE(fileRow(QStringLiteral("Tarvin")).isEmpty());

    boxes.clear();
    QTest::keyClicks(dialog.Password(), QStringLiteral("new"));
    QTest::keyClick(dialog.Password(), Qt::Key_Return);
    EXPECT_EQ(boxes.errors(), QStringList { "No record found!" });
    EXPECT_EQ(fileRow(QStringLiteral("OTHER")).value(QStringLiteral("T_PASS")), other);
    // The failed change must not add the user again either.
    EXPECT_EQ(rowsInFile(station.path(QStringLiteral("SYSDATA/Kx7SYSUSER.DBF"))), 1u);
}

TEST_F(ChgPassFormTest, AUserAnotherProgramRefusesIsToldWithItsKeyAndAHeldTableKeepsTheEntry)
{
    setStoredPassword(QStringLiteral("Tarvin"), HashPassword(QStringLiteral("old")));
    // Types each text and confirms it with Enter, so a list of three goes through the whole dialog
    // and a list of two stops before the repetition.
    const auto enter = [](TChgPassForm &dialog, std::initializer_list<const char *> typed) {
        for (const char *t : typed) {
            QTest::keyClicks(dialog.Password(), QLatin1String(t));
            QTest::keyClick(dialog.Password(), Qt::Key_Return);
        }
    };
    {
        // Another program holds the table: its own text, the new password stays for a second Enter.
        TChgPassForm dialog;
        dialog.show();
        enter(dialog, { "old", "new" });
        boxes.clear();
        {
            // While this object lives, work on the user table is refused as if the file were in
            // use. Its block covers only the last Enter, so the steps before it and the second
            // attempt after it run normally.
            const DbfRefusal::Scoped held(QStringLiteral("Kx7SYSUSER.DBF"), DbfError::FileInUse);
            enter(dialog, { "new" });
            EXPECT_EQ(DbfRefusal::fired(), 1);
        }
        ASSERT_EQ(boxes.errors().size(), 1);
        EXPECT_TRUE(boxes.errors().front().contains("another program holds the table"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(VerifyPassword(QStringLiteral("old"), storedPassword()).ok);
        // Enter alone, with nothing typed again: it can succeed only if the dialog kept both its
        // step and the text in the edit.
        QTest::keyClick(dialog.Password(), Qt::Key_Return);
        EXPECT_TRUE(VerifyPassword(QStringLiteral("new"), storedPassword()).ok);
    }
    // Another station deleted the user meanwhile: "No record found!" with the user's key.
    TChgPassForm dialog;
    dialog.show();
    // The first part has changed the password, so "new" is now the current one.
    enter(dialog, { "new", "newer" });
    boxes.clear();
    {
        const DbfRefusal::Scoped gone(QStringLiteral("Kx7SYSUSER.DBF"), DbfError::RecordGone);
        enter(dialog, { "newer" });
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes().front().text(), "No record found!\nRecord : (Tarvin)");
    // A held table may be free again in a moment, so there the dialog stays open. A user who is
    // gone cannot be retried, so here it closes.
    EXPECT_FALSE(dialog.isVisible());
    // "newer" was refused, so the stored password is still the one from the first part.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("new"), storedPassword()).ok);
}

// ---------------------------------------------------------------- software setting menu

TEST_F(SysUserFormTest, MenuButtonsFollowTheirItemRights)
{
    // Only "0", "1" and "F" are met as plain digits here; a lower-case "a" and a blank count as no
    // right, so the button is disabled for them as for "0".
    const QList<std::pair<QChar, bool>> digits
        = { { u'0', false }, { u'1', true }, { u'F', true }, { u'a', false }, { u' ', false } };
    const char *buttons[] = { "spbCmdAcc", "spbSysUser", "spbPwdSet" };
    for (int b = 0; b < 3; ++b)
        for (const auto &[digit, enabled] : digits) {
            SCOPED_TRACE(std::string(buttons[b]) + " '" + QString(digit).toStdString() + "'");
            QString row(50, u'F');
            // The three buttons read neighbouring characters of the same item: for the second
            // button and "0" the row begins "FF0F".
            row[b + 1] = digit; // characters 2, 3 and 4
            CurrentUser().item(1, 1) = row;
            TfrmSysSoftMenu menu;
            menu.show();
            // The other two buttons keep their "F" and must stay enabled, which would catch a
            // button that reads its neighbour's character.
            for (int other = 0; other < 3; ++other)
                EXPECT_EQ(menu.button(QLatin1String(buttons[other]))->isEnabled(), other == b ? enabled : true);
        }
}

TEST_F(SysUserFormTest, MenuPacksTheUserTableAfterThePasswordDialog)
{
    ModalSafetyNet net;
    {
        open();
        addUser(QStringLiteral("GONE"), QString());
        select(QStringLiteral("GONE"));
        // A deleted row left unpacked, as a crash before the pack would leave it.
        db().SysUserTable.remove();
        form.reset();
    }
    db().CloseSysUserTable();
    // Two rows, "Tarvin" and the deleted "GONE": the count includes the deleted one, so the later
    // drop to one can come only from packing.
    ASSERT_EQ(rowsInFile(station.path(QStringLiteral("SYSDATA/Kx7SYSUSER.DBF"))), 2u);

    LoadUserRights(QStringLiteral("Tarvin"));
    // Granted again after the load, so the menu button does not depend on the rights stored for
    // the role of "Tarvin".
    grantAll();
    onNextModal<QDialog>([](QDialog &menu) {
        EXPECT_EQ(menu.windowTitle(), "Software Setting Menu Options");
        // Registered from inside the menu's handler, just before the click that opens the password
        // dialog. That click returns once the dialog is cancelled, and only then is the menu
        // itself closed.
        onNextModal<TChgPassForm>([](TChgPassForm &dialog) { dialog.bbnCancel()->click(); });
        menu.findChild<QToolButton *>(QStringLiteral("spbPwdSet"))->click();
        menu.reject();
    });
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("Software1")));
    OpenRegistered(QStringLiteral("Software1"), nullptr);
    // The password dialog was cancelled, so the table is packed whether or not a password was
    // changed.
    EXPECT_EQ(rowsInFile(station.path(QStringLiteral("SYSDATA/Kx7SYSUSER.DBF"))), 1u);
}

// ---------------------------------------------------------------- listing

TEST_F(SysUserFormTest, ReportPrintsYesOrNoAndNoPassword)
{
    ModalSafetyNet net;
    ScriptedReportServices services;
    QTemporaryDir out;
    // The file name handed back when the preview asks where to save; the same path is read again
    // below.
    services.saveAnswer = out.filePath(QStringLiteral("users.pdf"));
    TfrmSysUser &f = open();
    f.bbnAdd()->click();
    QTest::keyClicks(f.edtUserID(), QStringLiteral("ANN"));
    QTest::keyClicks(f.edtUserName(), QStringLiteral("Ann Lee"));
    QTest::keyClicks(f.edtPasswd(), QStringLiteral("abc"));
    // Only the PIN box is ticked, so the two last columns differ for this user and cannot be
    // swapped unnoticed.
    f.chbPIN()->click();
    f.bbnAdd()->click();
    const QString stored = fileRow(QStringLiteral("ANN")).value(QStringLiteral("T_PASS"));
    select(QStringLiteral("ANN"));

    onNextModal<TfrmSelRepOpt>([&](TfrmSelRepOpt &options) {
        // The options start from the row selected in the form, so "ANN" is offered before the
        // range is typed over.
        EXPECT_EQ(options.ledFrName()->text(), "ANN");
        EXPECT_EQ(options.ledFrDesc()->text(), "Ann Lee");
        EXPECT_EQ(options.NameColumnTitle, "User ID");
        EXPECT_EQ(options.DescColumnTitle, "User Name");
        // The range from "A" to "Z" takes in both "ANN" and "Tarvin", which gives the report its
        // two lines.
        options.ledFrName()->setText(QStringLiteral("A"));
        options.ledToName()->setText(QStringLiteral("Z"));
        // The preview opens while OK of the options is still being handled, so its handler has to
        // be waiting before that click.
        onNextModal<ReportPreview>([](ReportPreview &preview) {
            preview.findChild<QToolButton *>(QStringLiteral("tbnSave"))->click();
            preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
        });
        options.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    f.bbnRep()->click();
    EXPECT_TRUE(boxes.boxes().empty());

    const QString page = pdfPages(services.saveAnswer).join(u'\n');
    EXPECT_TRUE(page.contains(QStringLiteral("Software User Setting Report")));
    static const QRegularExpression titles(
        QStringLiteral("No\\.\\s+User ID\\s+User Name\\s+Command Accessibility\\s+Department\\s+Job Title\\s+PIN "
                       "Change\\s+Remote Access"));
    EXPECT_TRUE(titles.match(page).hasMatch()) << page.toStdString();
    // "ANN" has no role, department or job title. Blank columns print nothing, so "Yes" follows
    // the name with only white space between, which \s+ spans.
    static const QRegularExpression ann(QStringLiteral("1\\s+ANN\\s+Ann Lee\\s+Yes\\s+No"));
    static const QRegularExpression tarvin(QStringLiteral("2\\s+Tarvin\\s+Tarvin System User\\s+SYSADM\\s+No\\s+Yes"));
    EXPECT_TRUE(ann.match(page).hasMatch()) << page.toStdString();
    EXPECT_TRUE(tarvin.match(page).hasMatch()) << page.toStdString();
    // Ten characters from inside the hash are enough to find it, even if a narrow column had cut
    // off the rest.
    EXPECT_FALSE(page.contains(stored.mid(3, 10)));
    EXPECT_FALSE(page.contains(QStringLiteral("$1$")));
    EXPECT_FALSE(page.contains(QStringLiteral("abc")));
}

} // namespace
