// The role editor offscreen on a temporary station whose role tables the data
// module made with the fixed role SYSADM: what a saved role stores and what a
// user of it is granted, the option groups, a stored digit other than "0" and
// "F", the refusals of SYSADM, roles whose names are prefixes of others or
// hold a quote, browse mode and the listing.

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "setup/CmdAccOptions.h"
#include "setup/SetupForms.h"
#include "setup/TfrmCmdAcc.h"
#include "setup/TfrmSltCmdAcc.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "ui/RadioGroup.h"
#include "ui/ReportPreview.h"
#include "ui/TableGrid.h"
#include "ui/TfrmSelRepOpt.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Fifty "0" characters, the T_ITEMS text of a row that grants nothing. Expected rows are built by
// putting characters in front of its tail, so the length stays 50: "F" + kNone.mid(1) is one "F"
// and 49 zeros.
const QString kNone(50, u'0');

// Tests act through the form's own buttons and then read the files again through separate DbfTable
// objects, so a check sees what was stored and not what the form still holds in memory.
class CmdAccFormTest : public ::testing::Test
{
protected:
    CmdAccFormTest()
    {
        db().CheckMenuTable();
        db().CheckMenuItemTable();
        db().CheckSysUserTable();
        boxes.clear(); // the tables made new
        RegisterSetupForms();
    }

    TPortalisDB &db() { return station.station().portalisDB(); }

    // Each call makes a new form. The new one is built before the old one is destroyed, and a
    // reference or button pointer taken from the old form must not be used afterwards.
    TfrmCmdAcc &open()
    {
        form = std::make_unique<TfrmCmdAcc>();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return *form;
    }

    // Shows the role of that name (the grid is in name order).
    void select(const QString &name)
    {
        // ASSERT_EQ and FAIL leave only this helper, not the test that called it. The test runs on
        // after a miss, so a wrong role shown here can cause further failures below the call.
        TableGrid *grid = form->grid();
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 0).data().toString() == name) {
                grid->selectRow(row);
                ASSERT_EQ(form->ledName()->text(), name);
                return;
            }
        FAIL() << "no role " << name.toStdString();
    }

    // Adds a role through the form; prepare ticks and presses before Save.
    void addRole(const QString &name, const std::function<void(TfrmCmdAcc &)> &prepare = {})
    {
        // The same button does both steps: the first click enters add mode and the second one
        // saves. Whatever prepare does must therefore come between the two, while the rights can
        // be changed.
        form->bbnAdd()->click();
        QTest::keyClicks(form->ledName(), name);
        if (prepare)
            prepare(*form);
        form->bbnAdd()->click();
    }

    // T_FIELD -> T_ITEMS of every row in the file.
    QMap<QString, QString> itemRows()
    {
        // A map keeps one entry per T_FIELD, so a row stored twice looks the same as a row stored
        // once. Tests that must rule out doubles count the records of the file as well.
        DbfTable t;
        t.open(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7MENUITEM.DBF"));
        QMap<QString, QString> rows;
        for (t.first(); !t.eof(); t.next())
            rows.insert(t.fieldByName(QStringLiteral("T_FIELD")).asString(),
                t.fieldByName(QStringLiteral("T_ITEMS")).asString());
        return rows;
    }
    // The rows of one role, found by whole keys built from RoleRows(): the role "AB" with row 1, 2
    // gives "AB12". Searching by prefix instead would also take "AB112", which is row 12 of the
    // role "AB1". A missing row is left out of the result.
    QMap<QString, QString> rowsOf(const QString &name)
    {
        QMap<QString, QString> own;
        const auto all = itemRows();
        for (const RoleRow &r : RoleRows()) {
            const QString key = name + QString::number(r.main) + QString::number(r.sub);
            if (all.contains(key))
                own.insert(key, all.value(key));
        }
        return own;
    }
    // The seven texts T_MENU1 to T_MENU7 of the role, with T_MENU1 at index 0. The name is
    // compared with its case. An empty list means that no such role is in the file, which is how
    // the tests check a deletion.
    QStringList menus(const QString &name)
    {
        DbfTable t;
        t.open(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7MENU.DBF"));
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("T_NAME")).asString() == name) {
                QStringList m;
                for (int n = 1; n <= 7; ++n)
                    m << t.fieldByName(QStringLiteral("T_MENU%1").arg(n)).asString();
                return m;
            }
        return {};
    }

    // Writes through the data module's shared table, which is opened on first use. T_MENU holds
    // the name of the role, the link by which the user gets the role's rights.
    void addUser(const QString &id, const QString &role)
    {
        StationTable &t = db().SysUserTable;
        if (!t.active())
            db().OpenSysUserTable();
        t.append();
        t.fieldByName(QStringLiteral("T_USERID")).setAsString(id);
        t.fieldByName(QStringLiteral("T_MENU")).setAsString(role);
        t.post();
    }

    // Every box shown, "line1 / line2", for failure messages.
    std::string shownBoxes() const
    {
        QStringList all;
        for (const auto &box : boxes.boxes())
            all << box.lines.Line1 + QStringLiteral(" / ") + box.lines.Line2;
        return all.join(u'\n').toStdString();
    }

    // Gives a null pointer when the form has no tool button of that name. The callers use the
    // result unchecked, so renaming a button in the form crashes these tests instead of failing
    // them.
    QToolButton *button(const char *name) { return form->findChild<QToolButton *>(QLatin1String(name)); }

    // Members are destroyed in reverse order: the form goes first, while the message service and
    // the station with its tables still exist. Keep the station first and the form last.
    TempStation station;
    ScriptedMessageService boxes;
    std::unique_ptr<TfrmCmdAcc> form;
};

// Follows the rights the whole way: from the form to the two files, and from the files through
// LoadUserRights to the current user. Each stage is compared with the same expected text.
TEST_F(CmdAccFormTest, ASavedRoleStoresItsMenusAndTwentyRowsAndGrantsExactlyThat)
{
    struct Case
    {
        const char *name;
        std::function<void(TfrmCmdAcc &)> prepare;
        // Numbered from 1 like T_MENU1 to T_MENU7, while the stored list starts at index 0.
        QList<int> fullMenus; // menu n whose first item is ticked
        QList<RoleRow> fullFirst; // rows whose first character is "F"
    };
    const Case cases[] = {
        { "OPS", {}, {}, {} },
        { "TS",
            [](TfrmCmdAcc &f) {
                // One tick and one press in two separate places: the tick must give T_MENU2 an "F"
                // followed by 19 zeros, and the press must give row 21 an "F" followed by 49
                // zeros. Everything else has to stay zero.
                f.checkList(2)->item(0)->setCheckState(Qt::Checked);
                f.findChild<QToolButton *>(QStringLiteral("spbTimeSet"))->click();
            },
            { 2 }, { { 2, 1 } } },
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        addRole(name, c.prepare);
        EXPECT_TRUE(boxes.boxes().empty()) << shownBoxes();

        const QStringList stored = menus(name);
        ASSERT_EQ(stored.size(), 7);
        for (int n = 1; n <= 7; ++n) {
            QString expected(20, u'0');
            if (c.fullMenus.contains(n))
                expected[0] = u'F';
            EXPECT_EQ(stored.at(n - 1), expected) << "T_MENU" << n;
        }
        const auto own = rowsOf(name);
        EXPECT_EQ(own.size(), 20);
        // Counts by prefix on purpose, unlike rowsOf, so that a row stored under a key outside
        // RoleRows() is noticed too. This works because neither "OPS" nor "TS" begins the name of
        // another role in this test.
        int rowsNamed = 0;
        for (const QString &key : itemRows().keys())
            rowsNamed += key.startsWith(name) ? 1 : 0;
        EXPECT_EQ(rowsNamed, 20) << "no row beside the role's own";

        // The user is stored after the role, and the rights are loaded only then, so CurrentUser()
        // can only have them from the saved tables.
        addUser(name + QStringLiteral("USR"), name);
        LoadUserRights(name + QStringLiteral("USR"));
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(CurrentUser().menu(n), stored.at(n - 1));
        for (const RoleRow &r : RoleRows()) {
            const bool full = std::any_of(c.fullFirst.begin(), c.fullFirst.end(),
                [&](const RoleRow &f) { return f.main == r.main && f.sub == r.sub; });
            const QString expected = full ? QStringLiteral("F") + kNone.mid(1) : kNone;
            const QString key = name + QString::number(r.main) + QString::number(r.sub);
            // value() gives an empty text for a missing key, which differs from fifty zeros. A row
            // that was not written therefore fails here even when it should grant nothing.
            EXPECT_EQ(own.value(key), expected) << key.toStdString();
            EXPECT_EQ(CurrentUser().item(r.main, r.sub), expected) << key.toStdString();
        }
    }
}

// Works through the nine option groups in one add mode and saves once at the end. Until then the
// choices are seen only in the form's working rows and count panels.
TEST_F(CmdAccFormTest, OptionGroupsWriteTickedOptionsAndCancelWritesNothing)
{
    struct Group
    {
        // Main and sub number of the row in one value, taken apart below: 31 becomes row 3, 1 and
        // is saved under the name followed by "31".
        int code;
        int size;
        const char *button;
        const char *page;
    };
    const Group groups[] = { { 31, 44, "spbReload", "tbsUpload" }, { 32, 21, "spbUpdCard", "tbsUpload" },
        { 33, 6, "spbDrOpera", "tbsUpload" }, { 41, 5, "spbTAM", "tbsTAM" }, { 51, 4, "spbRTran", "tbsReport" },
        { 52, 8, "spbRTAM", "tbsTAM" }, { 53, 4, "spbRGTM", "tbsGTour" }, { 61, 3, "spbDtExport", "tbsTools" },
        { 62, 3, "spbDtHKeep", "tbsTools" } };
    ModalSafetyNet net;
    TfrmCmdAcc &f = open();
    f.bbnAdd()->click();
    QTest::keyClicks(f.ledName(), QStringLiteral("OPT"));
    for (const Group &g : groups) {
        SCOPED_TRACE(g.code);
        const int m = g.code / 10, s = g.code % 10;
        EXPECT_EQ(OptionNames(g.code).size(), g.size);
        ASSERT_EQ(f.optionButton(g.code), button(g.button));
        QWidget *page = f.findChild<QWidget *>(QLatin1String(g.page));
        ASSERT_NE(page, nullptr);
        // Searches from the page downwards, so the button must sit on that very page and not
        // merely somewhere in the form.
        EXPECT_NE(page->findChild<QToolButton *>(QLatin1String(g.button)), nullptr);

        // Ticked, then Cancel: nothing changes.
        onNextModal<TfrmSltCmdAcc>([&](TfrmSltCmdAcc &d) {
            EXPECT_EQ(d.clbCmdList()->count(), g.size);
            d.rdgOptions()->findChild<QRadioButton *>(QStringLiteral("rdgOptions_1"))->click();
            d.bbnCancel()->click();
        });
        button(g.button)->click();
        EXPECT_EQ(f.workRow(m, s), kNone);
        EXPECT_EQ(f.countPanel(g.code)->text(), "0");

        // Select All, OK.
        onNextModal<TfrmSltCmdAcc>([&](TfrmSltCmdAcc &d) {
            d.rdgOptions()->findChild<QRadioButton *>(QStringLiteral("rdgOptions_1"))->click();
            d.bbnOK()->click();
        });
        button(g.button)->click();
        EXPECT_EQ(f.countPanel(g.code)->text(), QString::number(g.size));
        // The row is always 50 characters, whatever the length of the list: group 33 with its 6
        // options gives six "F" and 44 zeros. Positions past the end of the list stay "0".
        EXPECT_EQ(f.workRow(m, s), QString(g.size, u'F') + QString(50 - g.size, u'0'));
    }
    // A list is ticked from its row and shows its own names.
    onNextModal<TfrmSltCmdAcc>([&](TfrmSltCmdAcc &d) {
        // Index 43 is the last of the 44 options, so the whole list was ticked from the row, not
        // only its beginning.
        EXPECT_EQ(d.clbCmdList()->item(43)->checkState(), Qt::Checked);
        EXPECT_EQ(d.clbCmdList()->item(0)->text(), "Clear Memory");
        EXPECT_EQ(d.clbCmdList()->item(43)->text(), "Floor Accessibility");
        d.bbnCancel()->click();
    });
    button("spbReload")->click();
    // Clear All, then one item ticked by hand.
    onNextModal<TfrmSltCmdAcc>([&](TfrmSltCmdAcc &d) {
        // The loop left all six options of group 33 ticked, so they are cleared first. Ticking
        // index 1 alone then gives "0F" and 48 zeros, and a count of 1.
        d.rdgOptions()->findChild<QRadioButton *>(QStringLiteral("rdgOptions_0"))->click();
        d.clbCmdList()->item(1)->setCheckState(Qt::Checked);
        d.bbnOK()->click();
    });
    button("spbDrOpera")->click();
    EXPECT_EQ(f.countPanel(33)->text(), "1");
    // Leaves add mode by saving, which is the first time these rows reach the file.
    f.bbnAdd()->click();
    EXPECT_TRUE(boxes.boxes().empty()) << shownBoxes();
    const auto rows = rowsOf(QStringLiteral("OPT"));
    EXPECT_EQ(rows.value("OPT31"), QString(44, u'F') + QString(6, u'0'));
    EXPECT_EQ(rows.value("OPT33"), QStringLiteral("0F") + QString(48, u'0'));
    EXPECT_EQ(rows.value("OPT62"), QStringLiteral("FFF") + QString(47, u'0'));
}

// The first press turns the stored "3" into "0" and the second turns that into "F". With no press
// at all, Modify and Save must write the "3" back unchanged.
TEST_F(CmdAccFormTest, AStoredDigitIsShownByItsTextAndKeptUntilPressed)
{
    struct Case
    {
        int presses;
        const char *caption;
        QChar stored;
    };
    const Case cases[]
        = { { 0, "ADD+MODIFY", u'3' }, { 1, "No Access Right", u'0' }, { 2, "Full Access Right", u'F' } };
    open();
    addRole(QStringLiteral("R3"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.presses);
        StationTable &items = db().MenuItemTable;
        // The table is shared with the form, which can have left a filter or another index on it.
        // Either one could keep findKey from reaching the key "R311", which is the role "R3" with
        // row 11.
        items.clearFilter();
        items.setIndex(QStringLiteral("I_FIELD"));
        ASSERT_TRUE(items.findKey(QStringLiteral("R311")));
        items.edit();
        // Set again in every pass, because the save of the pass before has replaced the digit, for
        // example with "0" after one press.
        items.fieldByName(QStringLiteral("T_ITEMS")).setAsString(QStringLiteral("3") + kNone.mid(1));
        items.post();

        // The new form reads the row after the change, so its button starts from the digit just
        // stored.
        open();
        select(QStringLiteral("R3"));
        EXPECT_EQ(button("spbSysSet")->text(), "ADD+MODIFY");
        form->bbnMod()->click();
        for (int i = 0; i < c.presses; ++i)
            button("spbSysSet")->click();
        EXPECT_EQ(button("spbSysSet")->text(), QLatin1String(c.caption));
        form->bbnMod()->click();
        EXPECT_TRUE(boxes.boxes().empty()) << shownBoxes();
        EXPECT_EQ(rowsOf(QStringLiteral("R3")).value("R311"), QString(c.stored) + kNone.mid(1));
    }
}

TEST_F(CmdAccFormTest, TheFixedRoleInAnyCaseIsRefused)
{
    // Roles a former editor let in under the fixed name in other cases.
    db().OpenMenuTable();
    // Only role records are appended here, without any item rows. The form is opened afterwards so
    // that its grid lists them.
    StationTable &roles = db().MenuTable;
    for (const char *name : { "Sysadm", "sysadm" }) {
        roles.append();
        roles.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
        roles.post();
    }
    open();
    const auto before = itemRows();
    for (const char *name : { "SYSADM", "Sysadm", "sysadm" }) {
        SCOPED_TRACE(name);
        const QString record = QStringLiteral("Record : (%1)").arg(QLatin1String(name));
        select(QLatin1String(name));
        boxes.clear();
        // Both clicks must end in one refusal box each. No question is answered here, so a Delete
        // that asked first would also show up in the count of boxes.
        form->bbnMod()->click();
        form->bbnDel()->click();
        ASSERT_EQ(boxes.boxes().size(), 2u);
        EXPECT_EQ(boxes.boxes().at(0).lines.Line1, "Can not modify the default setting!");
        EXPECT_EQ(boxes.boxes().at(0).lines.Line2, record);
        EXPECT_EQ(boxes.boxes().at(1).lines.Line1, "Can not delete the default setting!");
        EXPECT_EQ(boxes.boxes().at(1).lines.Line2, record);
        EXPECT_EQ(form->bbnMod()->text(), "&Modify") << "modify mode not entered";
    }
    // The name is compared without its outer blanks and without regard to case, but the message
    // repeats it in the case typed: " SysAdm " is reported as "SysAdm".
    for (const char *typed : { "sysadm", " SysAdm " }) {
        SCOPED_TRACE(typed);
        boxes.clear();
        addRole(QLatin1String(typed));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes().front().lines.Line1, "Record already existed!");
        EXPECT_EQ(boxes.boxes().front().lines.Line2,
            QStringLiteral("Record : (%1)").arg(QString::fromLatin1(typed).trimmed()));
    }
    // Compares the item rows of all roles at once, so a refusal that had already written or
    // removed a row is found whichever role the row belongs to.
    EXPECT_EQ(itemRows(), before);
    EXPECT_EQ(menus(QStringLiteral("SYSADM")), QStringList(7, QString(20, u'F')));
}

// The names are chosen so that keys begin alike: row 12 of "AB1" is stored as "AB112", which
// begins with "AB" and even with "AB11", the key of a row of "AB".
TEST_F(CmdAccFormTest, RolesReachOnlyTheirOwnRowsByKey)
{
    open();
    addRole(QStringLiteral("AB"));
    addRole(QStringLiteral("AB1"), [](TfrmCmdAcc &f) { f.findChild<QToolButton *>("spbCtrl")->click(); });
    addRole(QStringLiteral("O'NEIL"), [](TfrmCmdAcc &f) { f.findChild<QToolButton *>("spbDoor")->click(); });
    ASSERT_TRUE(boxes.boxes().empty()) << shownBoxes();

    // The quoted role shows its own rows and saves them again.
    select(QStringLiteral("O'NEIL"));
    EXPECT_EQ(button("spbDoor")->text(), "Full Access Right");
    EXPECT_EQ(button("spbCtrl")->text(), "No Access Right");
    form->bbnMod()->click();
    // The global door button is the second character of row 13. The first one is still "F" from
    // when the role was added, so the row must end as "FF" and 48 zeros.
    button("spbGloDoor")->click();
    form->bbnMod()->click();
    EXPECT_EQ(rowsOf(QStringLiteral("O'NEIL")).value("O'NEIL13"), QStringLiteral("FF") + kNone.mid(2));

    auto expected = itemRows();
    // Takes the twenty rows of "AB" out of the expected map. remove() returns the number of
    // entries removed, so the check for 1 also proves that each row existed before the delete.
    for (const RoleRow &r : RoleRows())
        ASSERT_EQ(expected.remove(QStringLiteral("AB%1%2").arg(r.main).arg(r.sub)), 1);

    select(QStringLiteral("AB"));
    // The answer has to be queued before the click, because the question is asked and answered
    // during it.
    boxes.answer(mrYes);
    form->bbnDel()->click();
    EXPECT_EQ(itemRows(), expected) << "every row of AB1, O'NEIL and SYSADM stays";
    EXPECT_TRUE(menus(QStringLiteral("AB")).isEmpty());
    EXPECT_EQ(rowsOf(QStringLiteral("AB1")).value("AB112"), QStringLiteral("F") + kNone.mid(1));

    // A new role of the deleted name starts from rows of its own.
    addRole(QStringLiteral("AB"));
    // Had rows of the deleted role stayed behind, the new role could have taken over their rights.
    // Hence both the count and the fifty zeros in every row are checked.
    EXPECT_EQ(rowsOf(QStringLiteral("AB")).size(), 20);
    for (const QString &items : rowsOf(QStringLiteral("AB")))
        EXPECT_EQ(items, kNone);
}

TEST_F(CmdAccFormTest, RightsCanBeChangedOnlyWhileEditing)
{
    TfrmCmdAcc &f = open();
    EXPECT_EQ(f.pgcCmdAcc()->currentIndex(), 0);
    QList<QWidget *> controls;
    for (int n = 1; n <= 7; ++n)
        controls << f.checkList(n);
    // Only names that begin with "spb" are collected, so other tool buttons of the form are left
    // out of the count and of the checks.
    for (QToolButton *b : f.findChildren<QToolButton *>())
        if (b->objectName().startsWith(QStringLiteral("spb")))
            controls << b;
    // Seven menu lists, 32 command buttons and 9 option group buttons. Changing the number of
    // buttons in the form means changing this sum, and the tables of the tests that name them.
    EXPECT_EQ(controls.size(), 7 + 32 + 9);
    const auto expectEnabled = [&](bool enabled) {
        for (QWidget *w : controls)
            EXPECT_EQ(w->isEnabled(), enabled) << w->objectName().toStdString();
    };
    expectEnabled(false);
    f.bbnAdd()->click();
    expectEnabled(true);
    // In add mode this button cancels the entry and the form stays open, so its controls can still
    // be checked.
    f.bbnClose()->click();
    expectEnabled(false);
    select(QStringLiteral("SYSADM"));
    EXPECT_EQ(button("spbCarPark")->text(), "Full Access Right");
    // The panel counts the whole stored row and not the options of the list: group 31 has 44
    // options, yet fifty "F" characters give 50.
    EXPECT_EQ(f.countPanel(31)->text(), "50") << "SYSADM's row is 50 \"F\"";
}

TEST_F(CmdAccFormTest, TheCommandButtonsFollowTheirCharacters)
{
    // The eleven rows that are edited by command buttons. The order of the names is the order of
    // the characters in the row, so moving a name here means a different right in stored roles.
    const std::pair<RoleRow, QStringList> rows[] = {
        { { 1, 1 }, { "spbSysSet", "spbCmdAcc", "spbSysUser", "spbPwdSet" } },
        { { 1, 2 }, { "spbCtrl", "spbEvnRelay", "spbSiteSet" } },
        { { 1, 3 }, { "spbDoor", "spbGloDoor", "spbDrAcc", "spbDrInter" } },
        { { 1, 4 }, { "spbFlrZone", "spbFlrAcc" } },
        { { 2, 1 }, { "spbTimeSet", "spbTimeZone", "spbHoliday", "spbWorkShift" } },
        { { 2, 2 }, { "spbDept", "spbJob", "spbCardUser", "spbCardPIN" } },
        { { 2, 3 }, { "spbFPlanSet" } },
        { { 4, 2 }, { "spbLType", "spbLApply", "spbLBulk", "spbLBal" } },
        { { 4, 3 }, { "spbGTTimer", "spbGTRoute", "spbGTShift", "spbGTSChed" } },
        { { 4, 4 }, { "spbSMS" } },
        { { 4, 5 }, { "spbCarPark" } },
    };
    open();
    for (const auto &[row, names] : rows) {
        SCOPED_TRACE(row.main * 10 + row.sub);
        QStringList actual;
        for (QToolButton *b : form->commandButtons(row.main, row.sub))
            actual << b->objectName();
        // Compares the lists with their order, because a button's place in the list is its place
        // in the row.
        EXPECT_EQ(actual, names);
        // The last button alone pressed writes the last character.
        addRole(QStringLiteral("K%1%2").arg(row.main).arg(row.sub),
            [&](TfrmCmdAcc &f) { f.commandButtons(row.main, row.sub).last()->click(); });
        EXPECT_TRUE(boxes.boxes().empty()) << shownBoxes();
        QString expected = kNone;
        // Row 11 has four buttons, so pressing the last one must give "000F" and 46 zeros. That
        // proves the offset as well as the row.
        expected[names.size() - 1] = u'F';
        const QString name = QStringLiteral("K%1%2").arg(row.main).arg(row.sub);
        // Each role is named after its row, and mid(1) drops the "K": the role "K11" has its row
        // 11 under the key "K1111".
        EXPECT_EQ(rowsOf(name).value(name + name.mid(1)), expected);
    }
}

TEST_F(CmdAccFormTest, ReportPrintsTheRolesToPdf)
{
    ModalSafetyNet net;
    ScriptedReportServices services;
    QTemporaryDir out;
    services.saveAnswer = out.filePath(QStringLiteral("roles.pdf"));
    open();
    addRole(QStringLiteral("OPS"));
    onNextModal<TfrmSelRepOpt>([&](TfrmSelRepOpt &options) {
        EXPECT_EQ(options.windowTitle(), "Command Accessibility Setting - Report");
        // The range runs from the first to the last role by name, and both ends are expected in
        // the listing. They are numbered in that order: OPS as 1, SYSADM as 2.
        options.ledFrName()->setText(QStringLiteral("OPS"));
        options.ledToName()->setText(QStringLiteral("SYSADM"));
        // Set only inside the first handler, just before OK, so that it is the preview this
        // handler meets and not the options dialog already open.
        onNextModal<ReportPreview>([](ReportPreview &preview) {
            preview.findChild<QToolButton *>(QStringLiteral("tbnSave"))->click();
            preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
        });
        options.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    form->bbnRep()->click();
    EXPECT_TRUE(boxes.boxes().empty()) << shownBoxes();
    const QStringList pages = pdfPages(services.saveAnswer);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Command Accessibility Setting Report")));
    // Any run of white space is accepted between the columns, since text taken from a PDF does not
    // keep fixed gaps.
    static const QRegularExpression titles(QStringLiteral("No\\.\\s+Tag Name\\s+Description"));
    EXPECT_TRUE(titles.match(pages.first()).hasMatch());
    static const QRegularExpression ops(QStringLiteral("1\\s+OPS"));
    static const QRegularExpression sysadm(QStringLiteral("2\\s+SYSADM\\s+System Administrator Access"));
    EXPECT_TRUE(ops.match(pages.first()).hasMatch()) << pages.first().toStdString();
    EXPECT_TRUE(sysadm.match(pages.first()).hasMatch()) << pages.first().toStdString();
}

} // namespace

namespace {

// Another user holds one row of a table in edit: the engine refuses it to
// this form, as it refuses any write that fails.
class HeldRow
{
public:
    // Puts the matching row into edit and never posts it. The row stays held through this object's
    // own table until release() or the end of the object, so it must live as long as the refusal
    // is wanted.
    HeldRow(const QString &folder, const QString &file, const QString &field, const QString &value)
    {
        m_table.open(folder, file);
        for (m_table.first(); !m_table.eof(); m_table.next())
            if (m_table.fieldByName(field).asString() == value) {
                m_table.edit();
                return;
            }
        // A constructor cannot use the fatal assertions of GoogleTest, since they return from the
        // function. The test goes on without a held row.
        ADD_FAILURE() << "no row " << value.toStdString();
    }
    void release() { m_table.cancel(); }

private:
    DbfTable m_table;
};

TEST_F(CmdAccFormTest, ADeleteGoesOnPastARowAnotherStationDeletedMeanwhile)
{
    open();
    addRole(QStringLiteral("OPS"));
    ASSERT_EQ(rowsOf(QStringLiteral("OPS")).size(), 20);
    select(QStringLiteral("OPS"));
    boxes.answer(mrYes);
    {
        // The refusal applies only within this block and must be met exactly once. The count is
        // read before the block ends.
        const DbfRefusal::Scoped gone(QStringLiteral("Kx7MENUITEM.DBF"), DbfError::RecordGone);
        form->bbnDel()->click();
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    EXPECT_EQ(boxes.boxes().size(), 1u) << shownBoxes(); // the question
    EXPECT_TRUE(menus(QStringLiteral("OPS")).isEmpty());
    // The row the switch refused stays in the file; a row really gone is not there.
    EXPECT_EQ(rowsOf(QStringLiteral("OPS")).size(), 1);
}

// Another program holds the role rows' table: the row refused is neither
// left to be posted by the next move nor written back by the undo, so Save
// and Delete leave the roles exactly as they were, and the same Save or
// Delete goes through once the table is free.
TEST_F(CmdAccFormTest, ARowTableAnotherProgramHoldsLeavesTheRolesAsTheyWere)
{
    // Counts the records because itemRows() would hide a row that the undo had written a second
    // time under the same key.
    const auto itemCount = [this] {
        DbfTable t;
        t.open(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7MENUITEM.DBF"));
        return t.recordCount();
    };
    open();
    addRole(QStringLiteral("OPS"));
    const auto rowsBefore = itemRows();
    const int countBefore = itemCount();
    // Two places for the refusal, an early and a later one, so that the undo is tried with
    // different amounts of work already done.
    for (const int nth : { 1, 7 }) {
        SCOPED_TRACE(nth);
        boxes.clear();
        {
            const DbfRefusal::Scoped held(QStringLiteral("Kx7MENUITEM.DBF"), DbfError::FileInUse, nth);
            addRole(QStringLiteral("NEW"));
            EXPECT_EQ(DbfRefusal::fired(), 1);
        }
        // One error is enough for the whole save; the remaining rows must not add boxes of their
        // own.
        ASSERT_EQ(boxes.errors().size(), 1) << shownBoxes();
        EXPECT_TRUE(boxes.errors().front().contains(QStringLiteral("another program holds"))) << shownBoxes();
        // Runs the form's activation before the files are read, so the checks below also cover
        // anything that step would still write.
        form->FormActivate();
        EXPECT_TRUE(menus(QStringLiteral("NEW")).isEmpty());
        EXPECT_EQ(itemRows(), rowsBefore);
        EXPECT_EQ(itemCount(), countBefore);

        boxes.clear();
        select(QStringLiteral("OPS"));
        boxes.answer(mrYes);
        {
            const DbfRefusal::Scoped held(QStringLiteral("Kx7MENUITEM.DBF"), DbfError::FileInUse, nth);
            form->bbnDel()->click();
            EXPECT_EQ(DbfRefusal::fired(), 1);
        }
        // Looks at the errors only, because the confirmation question is among the boxes as well.
        ASSERT_EQ(boxes.errors().size(), 1) << shownBoxes();
        form->FormActivate();
        EXPECT_FALSE(menus(QStringLiteral("OPS")).isEmpty());
        EXPECT_EQ(itemRows(), rowsBefore);
        EXPECT_EQ(itemCount(), countBefore) << "every row once, none twice";
    }
    // No refusal is active any more. The same form, not reopened, must now add and delete the same
    // roles, so the failed tries left nothing behind in it.
    boxes.clear();
    addRole(QStringLiteral("NEW"));
    EXPECT_TRUE(boxes.boxes().empty()) << shownBoxes();
    EXPECT_EQ(rowsOf(QStringLiteral("NEW")).size(), 20);
    select(QStringLiteral("OPS"));
    boxes.answer(mrYes);
    form->bbnDel()->click();
    EXPECT_TRUE(menus(QStringLiteral("OPS")).isEmpty());
    EXPECT_TRUE(rowsOf(QStringLiteral("OPS")).isEmpty());
}

TEST_F(CmdAccFormTest, ARowThatCannotBeWrittenLeavesTheRoleAsItWas)
{
    open();
    addRole(QStringLiteral("OPS"), [](TfrmCmdAcc &f) { f.findChild<QToolButton *>("spbCtrl")->click(); });
    ASSERT_TRUE(boxes.boxes().empty()) << shownBoxes();
    // Taken before the row is held and used after both the failed Modify and the failed Delete,
    // since each must end in this same state.
    const auto rowsBefore = itemRows();
    const QStringList menusBefore = menus(QStringLiteral("OPS"));

    // Modify: the rows before the held one were written first (row 12
    // changes before row 21, which is held).
    HeldRow held(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7MENUITEM.DBF"), QStringLiteral("T_FIELD"),
        QStringLiteral("OPS21"));
    select(QStringLiteral("OPS"));
    form->bbnMod()->click();
    // Changes the role's own record too, so the undo has to cover both files and not the item rows
    // alone.
    form->checkList(2)->item(0)->setCheckState(Qt::Checked);
    button("spbCtrl")->click();
    button("spbTimeSet")->click();
    form->bbnMod()->click();
    ASSERT_EQ(boxes.boxes().size(), 1u) << shownBoxes();
    EXPECT_EQ(boxes.boxes().front().lines.Line1, "Error :");
    EXPECT_TRUE(boxes.boxes().front().lines.Line2.contains(QStringLiteral("edited"))) << shownBoxes();
    EXPECT_EQ(itemRows(), rowsBefore);
    EXPECT_EQ(menus(QStringLiteral("OPS")), menusBefore);
    EXPECT_EQ(form->bbnClose()->property("tag").toInt(), 0) << "back in browse mode";

    // Delete: the rows already deleted come back, and so does the role; the
    // held row, never deleted, is not written a second time.
    const auto liveRows = [this] {
        DbfTable t;
        t.open(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7MENUITEM.DBF"));
        int live = 0;
        for (t.first(); !t.eof(); t.next())
            ++live;
        return live;
    };
    const int countBefore = liveRows();
    boxes.clear();
    select(QStringLiteral("OPS"));
    boxes.answer(mrYes);
    form->bbnDel()->click();
    ASSERT_EQ(boxes.errors().size(), 1) << shownBoxes();
    EXPECT_TRUE(boxes.errors().front().contains(QStringLiteral("edited"))) << shownBoxes();
    // The keys and texts are compared first and the number of rows afterwards, because a second
    // copy of the held row would not show in the map.
    EXPECT_EQ(itemRows(), rowsBefore);
    EXPECT_EQ(liveRows(), countBefore) << "every row once";
    EXPECT_EQ(menus(QStringLiteral("OPS")), menusBefore);

    // Once the row is free the same Modify goes through.
    held.release();
    boxes.clear();
    select(QStringLiteral("OPS"));
    form->bbnMod()->click();
    // Row 21 was put back to zeros, so one press is enough to reach "F". A leftover of the failed
    // Modify would end at another value.
    button("spbTimeSet")->click();
    form->bbnMod()->click();
    EXPECT_TRUE(boxes.boxes().empty()) << shownBoxes();
    EXPECT_EQ(rowsOf(QStringLiteral("OPS")).value("OPS21"), QStringLiteral("F") + kNone.mid(1));
}

// The save must write what the operator changed and not the whole role as it was when editing
// began. Otherwise the grant and the description made in between would be lost.
TEST_F(CmdAccFormTest, ASaveKeepsWhatAnotherStationChangedThatTheOperatorLeft)
{
    open();
    addRole(QStringLiteral("OPS"));
    ASSERT_TRUE(boxes.boxes().empty()) << shownBoxes();
    select(QStringLiteral("OPS"));
    // Edit mode is entered before the other station writes, so the form holds row 31 as zeros and
    // the role without its new description.
    form->bbnMod()->click();

    // Meanwhile another station grants row 31 and describes the role.
    const QString granted = QStringLiteral("F") + kNone.mid(1);
    {
        // A table object of its own stands for the other station: its posts reach the file without
        // passing through the form's tables.
        DbfTable other;
        other.open(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7MENUITEM.DBF"));
        for (other.first(); !other.eof(); other.next())
            if (other.fieldByName(QStringLiteral("T_FIELD")).asString() == QLatin1String("OPS31")) {
                other.edit();
                other.fieldByName(QStringLiteral("T_ITEMS")).setAsString(granted);
                other.post();
            }
        DbfTable roles;
        roles.open(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7MENU.DBF"));
        for (roles.first(); !roles.eof(); roles.next())
            if (roles.fieldByName(QStringLiteral("T_NAME")).asString() == QLatin1String("OPS")) {
                roles.edit();
                roles.fieldByName(QStringLiteral("T_DESC")).setAsString(QStringLiteral("Night operators"));
                roles.post();
            }
    }

    // The operator grants the time sets (row 21) only.
    button("spbTimeSet")->click();
    form->bbnMod()->click();
    EXPECT_TRUE(boxes.boxes().empty()) << shownBoxes();
    const auto rows = rowsOf(QStringLiteral("OPS"));
    // Both rows end with the same text but by different hands: row 21 from the press in the form,
    // row 31 from the other station.
    EXPECT_EQ(rows.value("OPS21"), granted);
    EXPECT_EQ(rows.value("OPS31"), granted) << "another station's row kept";
    EXPECT_EQ(rows.size(), 20);
    DbfTable roles;
    roles.open(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7MENU.DBF"));
    // Without this flag the test would pass if the role had vanished, because the check inside the
    // loop would then never run.
    bool found = false;
    for (roles.first(); !roles.eof(); roles.next())
        if (roles.fieldByName(QStringLiteral("T_NAME")).asString() == QLatin1String("OPS")) {
            found = true;
            EXPECT_EQ(roles.fieldByName(QStringLiteral("T_DESC")).asString(), "Night operators");
        }
    EXPECT_TRUE(found);
}

} // namespace
