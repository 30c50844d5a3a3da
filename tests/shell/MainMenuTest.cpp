// The main window's menus and tool bar on a whole station after its start-up:
// the enabling by the operator's rights and by the forms registered, the
// log-out, the tests before a command, the commands whose forms exist, the
// function keys through the event loop and the help viewer.

#include "StartupStation.h"
#include "StationCopies.h"

#include "comm/forms/TSendDataForm.h"
#include "comm/forms/TTCPConnectionForm.h"
#include "shell/HelpViewer.h"
#include "shell/MainMenu.h"
#include "shell/PortalisApplication.h"
#include "shell/TAboutForm.h"
#include "shell/TPassWordEntryForm.h"
#include "store/Globals.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TReindexDBForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <optional>
#include <set>

namespace {

// Every key a command of the tables opens a form through.
QStringList openerKeys()
{
    // Entries without an openerKey are skipped. A key named by both an item and a button comes
    // twice, since the list drops no duplicates.
    QStringList keys;
    for (const mainmenu::MenuItem &item : mainmenu::menuItems())
        if (item.openerKey)
            keys << QLatin1String(item.openerKey);
    for (const mainmenu::ToolButton &button : mainmenu::toolButtons())
        if (button.openerKey)
            keys << QLatin1String(button.openerKey);
    return keys;
}

// Records the keys that reach an object.
struct KeyRecorder : QObject
{
    // In order of arrival, so a test can compare the whole list and catch a missing, extra or
    // misplaced key.
    QList<int> keys;
    // Returning false lets each event go on to the watched object, so recording doesn't change how
    // the key is handled.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }
};

// Pressed in this order during the log-out test and compared there as a whole list with what
// reached the edit.
const QList<int> kFunctionKeys { Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7,
    Qt::Key_F8, Qt::Key_F9 };

// Fixture that puts a stub behind every opener key before the station starts. A stub notes its key
// in opened and returns true, so a test sees which command ran without building the real form.
// Tests that need more from a form register their own opener under its key. Each test calls
// start() first, then triggers actions and buttons.
class MainMenuTest : public ::testing::Test, protected StartupStation
{
protected:
    // With the default the transaction server is off, which is why the expected sets of most tests
    // leave out sbTCPCon.
    explicit MainMenuTest(bool transactionServer = false)
        : StartupStation(transactionServer)
    {
        // The stubs capture this, so none of them may stay registered longer than the fixture
        // lives. The destructor walks the same list to take them out.
        for (const QString &key : openerKeys())
            RegisterOpener(key, [this, key](QWidget *) {
                opened << key;
                return true;
            });
        // Locating a card needs the card user picker besides its opener.
        SetCardUserPicker([](QWidget *, const QString &, int, QString &) { return false; });
    }
    ~MainMenuTest() override
    {
        for (const QString &key : openerKeys())
            UnregisterOpener(key);
        SetCardUserPicker({});
    }

    // Brings the station to a logged-in main window. The options and the login are scripted first,
    // because startUp() needs them while it runs.
    void start()
    {
        scriptOptions({});
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
    }

    MainMenu &menu() { return window().mainMenu(); }

    // A role with its menu strings (1 to 7) and item strings by (main, sub),
    // and a user of it whose password is the initial one.
    void addRole(const QString &role, const QStringList &menus, const QMap<QPair<int, int>, QString> &items)
    {
        // The role, its item rows and its user are three separate records, and all are posted
        // before a test loads rights or logs in. The function has to stay void, because
        // ASSERT_TRUE returns from it.
        StationTable &roles = db().MenuTable;
        roles.append();
        roles.fieldByName(QStringLiteral("T_NAME")).setAsString(role);
        // QStringList::value gives an empty string past the end, so a short list leaves the
        // remaining menus without rights. For example, { "", "1111" } fills T_MENU2 only.
        for (int n = 1; n <= 7; ++n)
            roles.fieldByName(QStringLiteral("T_MENU%1").arg(n)).setAsString(menus.value(n - 1));
        roles.post();
        StationTable &rows = db().MenuItemTable;
        // The rows are added to the unfiltered table, whatever filter was set on it before.
        rows.setFilter({});
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            rows.append();
            rows.fieldByName(QStringLiteral("T_NAME")).setAsString(role);
            rows.fieldByName(QStringLiteral("T_MAIN")).setAsString(QString::number(it.key().first));
            rows.fieldByName(QStringLiteral("T_SUB")).setAsString(QString::number(it.key().second));
            rows.fieldByName(QStringLiteral("T_ITEMS")).setAsString(it.value());
            // The table's unique key.
            rows.fieldByName(QStringLiteral("T_FIELD"))
                .setAsString(role + QString::number(it.key().first) + QString::number(it.key().second));
            // For role ADDONLY and item (2, 1) the key in T_FIELD is "ADDONLY21".
            rows.post();
        }
        StationTable &users = db().SysUserTable;
        users.setIndexName(QStringLiteral("I_USERID"));
        ASSERT_TRUE(users.findKey(QStringLiteral("Tarvin")));
        // Read before append(), which moves the table from Tarvin's row to the new one. Copying
        // the stored value gives the new user the same password without the test having to know
        // how it is stored.
        const QString password = users.fieldByName(QStringLiteral("T_PASS")).asString();
        users.append();
        users.fieldByName(QStringLiteral("T_USERID")).setAsString(role);
        users.fieldByName(QStringLiteral("T_MENU")).setAsString(role);
        users.fieldByName(QStringLiteral("T_PASS")).setAsString(password);
        users.post();
    }

    // Every item but Quit's, and every button, that is enabled.
    std::set<QString> enabled()
    {
        // Items and buttons share one set, so a name used in both tables would count once. The
        // order of the tables plays no part in the comparison.
        std::set<QString> names;
        for (const mainmenu::MenuItem &item : mainmenu::menuItems())
            if (item.menu != mainmenu::QuitMenu && menu().action(QLatin1String(item.name))->isEnabled())
                names.insert(QLatin1String(item.name));
        for (const mainmenu::ToolButton &button : mainmenu::toolButtons())
            if (menu().button(QLatin1String(button.name))->isEnabled())
                names.insert(QLatin1String(button.name));
        return names;
    }

    // Sends the key to the native window instead of the widget, so it takes the event loop's path
    // and reaches the widget only if nothing on the way uses it. The widget must have the focus,
    // and its window must have been shown, or windowHandle() is null.
    void press(QWidget *widget, int key)
    {
        QTest::keyClick(widget->window()->windowHandle(), Qt::Key(key));
        QCoreApplication::processEvents();
    }

    // Keys of the stub openers that ran, in order. It grows over the whole test, so clear it
    // before a command whose effect is checked.
    QStringList opened;
};

// One string of n times c for each of the seven menu fields: all('0', 20) gives seven strings of
// twenty zeros.
QStringList all(QChar c, int n)
{
    return QStringList(7, QString(n, c));
}

// Gives 6 x 7 = 42 item strings of fifty characters. Menu 7 has no rows here; its rights come from
// the seventh menu string alone, as the "0F" of the HELPONLY role shows.
QMap<QPair<int, int>, QString> allItems(QChar c)
{
    QMap<QPair<int, int>, QString> items;
    for (int m = 1; m <= 6; ++m)
        for (int s = 1; s <= 7; ++s)
            items[{ m, s }] = QString(50, c);
    return items;
}

// Starts from the same tables as enabled(), so a command added to them is expected to be enabled
// until a test lists it as left out. Erasing a name that isn't in the set does nothing.
std::set<QString> everyCommandBut(std::initializer_list<const char *> left)
{
    std::set<QString> names;
    for (const mainmenu::MenuItem &item : mainmenu::menuItems())
        if (item.menu != mainmenu::QuitMenu)
            names.insert(QLatin1String(item.name));
    for (const mainmenu::ToolButton &button : mainmenu::toolButtons())
        names.insert(QLatin1String(button.name));
    for (const char *name : left)
        names.erase(QLatin1String(name));
    return names;
}

// The cases separate the two rules. "F" in the first place of menu 1 enables one item and no
// button. "1" for item (2, 1) enables the button sbTimeSet but no item, since items want an F. A
// lower-case f and a 0 enable nothing.
TEST_F(MainMenuTest, RightsEnableItemsByFAndButtonsByAnyDigitOnlyWhereAFormIsRegistered)
{
    start();
    const struct
    {
        const char *role;
        QStringList menus;
        QMap<QPair<int, int>, QString> items;
        std::set<QString> expected;
    } cases[] = {
        { "FBLANK", { QStringLiteral("F") }, {}, { "SystemSetting1" } },
        { "LOWER", all(u'f', 20), allItems(u'f'), {} },
        { "ADDONLY", { QString(), QStringLiteral("1111") }, { { { 2, 1 }, QStringLiteral("1") } }, { "sbTimeSet" } },
        { "ZERO", all(u'0', 20), allItems(u'0'), {} },
        // The transaction server is off in this run.
        { "FULL", all(u'F', 20), allItems(u'F'), everyCommandBut({ "sbTCPCon" }) },
    };
    // All cases run on the same window without a new login. An empty expected set, as for LOWER
    // after FBLANK, therefore also proves that the rights of the case before are gone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        addRole(QLatin1String(c.role), c.menus, c.items);
        LoadUserRights(QLatin1String(c.role));
        window().EnableMenusByRights();
        EXPECT_EQ(enabled(), c.expected);
    }

    // A command without a registered form stays disabled with full rights,
    // and comes with its form.
    for (const char *key : { "SystemSetting1", "sbTimeSet", "TfrmSltCtrData", "sbCardDB" })
        UnregisterOpener(QLatin1String(key));
    // Four keys are gone but five commands go off with them. RetrieveControllerVersion1 depends on
    // the picker TfrmSltCtrData, and sbFindCard goes off although its own key is still registered.
    window().EnableMenusByRights();
    EXPECT_EQ(enabled(),
        everyCommandBut(
            { "sbTCPCon", "SystemSetting1", "sbTimeSet", "RetrieveControllerVersion1", "sbCardDB", "sbFindCard" }));
    // The rights stay as they are; a registered opener and another pass of EnableMenusByRights()
    // are enough to bring the button back.
    RegisterOpener(QStringLiteral("sbTimeSet"), [](QWidget *) { return true; });
    window().EnableMenusByRights();
    EXPECT_TRUE(menu().button(QStringLiteral("sbTimeSet"))->isEnabled());

    // The silent second test: a floor plan right of "0" opens nothing, says nothing.
    CurrentUser().item(2, 3) = QStringLiteral("0");
    // The right was changed without enabling the menus anew, so the floor plan action is still
    // enabled and trigger() gets as far as the command's own test. TimeSetting1 is the
    // counter-check: its right is intact, so it must open.
    opened.clear();
    whole.messages().clear();
    menu().action(QStringLiteral("FloorPlanSetting1"))->trigger();
    menu().action(QStringLiteral("TimeSetting1"))->trigger();
    EXPECT_EQ(opened, QStringList({ "TimeSetting1" }));
    EXPECT_TRUE(whole.messages().boxes().empty());
}

TEST_F(MainMenuTest, LogOutLeavesOnlyHelpAndQuitAndTheNextLoginEnablesByTheNewRole)
{
    start();
    EXPECT_EQ(enabled(), everyCommandBut({ "sbTCPCon" }));
    // Added while the first user is still logged in, since the login scripted below needs the user
    // to exist. In "0F" the 0 withholds Contents1 and the F grants About1.
    addRole(QStringLiteral("HELPONLY"),
        { QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("0F") }, {});
    window().show();

    KeyRecorder reached;
    // Set by the login handler. Without it the expectations inside the handler could be skipped
    // unnoticed if the form never came.
    bool checked = false;
    // Both handlers are set before LogOut1Click(), which runs the password form and then the login
    // form before it returns.
    modals.on<TPassWordEntryForm>([](TPassWordEntryForm &form) {
        QTest::keyClicks(form.PasswordEntry(), kInitialPassword);
        QTest::keyClick(form.PasswordEntry(), Qt::Key_Return);
    });
    modals.on<TLoginForm>([&](TLoginForm &form) {
        // Logged out: Help and Quit as they were, everything else off.
        EXPECT_EQ(enabled(), std::set<QString>({ "Contents1", "About1" }));
        // The function keys do nothing: each one reaches the focused edit.
        form.activateWindow();
        form.UserId()->setFocus();
        // The recorder watches the edit only while the function keys are pressed. Left in place,
        // it would also record the typed user id and the list would no longer equal kFunctionKeys.
        form.UserId()->installEventFilter(&reached);
        for (int key : kFunctionKeys)
            press(form.UserId(), key);
        form.UserId()->removeEventFilter(&reached);
        checked = true;
        QTest::keyClicks(form.UserId(), QStringLiteral("HELPONLY"));
        QTest::keyClicks(form.Password(), kInitialPassword);
        form.findChild<QPushButton *>("bbnOK")->click();
    });
    // By the time the call returns, the new user is logged in, so the menus below are those of
    // HELPONLY.
    window().LogOut1Click();
    EXPECT_TRUE(modals.done());
    ASSERT_TRUE(checked);
    EXPECT_EQ(reached.keys, kFunctionKeys);
    EXPECT_EQ(enabled(), std::set<QString>({ "About1" }));
}

TEST_F(MainMenuTest, CommandsOverEmptyTablesSayNoRecordFoundAndOpenNothing)
{
    start();
    for (const char *name : { "ReloadSettingstoController1", "RetrieveControllerVersion1", "DoorOperations1",
             "UpdateCardSettingsinController1" }) {
        SCOPED_TRACE(name);
        // Cleared for each command, so every one of them has to raise its own error, and exactly
        // one.
        whole.messages().clear();
        opened.clear();
        // trigger() on a disabled action does nothing, so the action must be enabled for the
        // missing message to mean anything.
        ASSERT_TRUE(menu().action(QLatin1String(name))->isEnabled());
        menu().action(QLatin1String(name))->trigger();
        EXPECT_EQ(whole.messages().errors(), QStringList({ "No record found!" }));
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(MainMenuTest, FunctionKeysActOnlyWhereTheyShould)
{
    start();
    window().show();
    window().activateWindow();
    // Gives the keys a focused widget to land in: whatever the window doesn't use shows up in
    // reached. The top panel owns the edit.
    auto *edit = new QLineEdit(window().TopPanel());
    edit->show();
    edit->setFocus();
    KeyRecorder reached;
    edit->installEventFilter(&reached);

    // F8 acknowledges the pending alarm.
    comm().LogTransaction(QStringLiteral("Sg"), {}, {}, {}, {}, {}, {}, {});
    ASSERT_TRUE(comm().AlarmPending());
    press(edit, Qt::Key_F8);
    EXPECT_FALSE(comm().AlarmPending());
    // Acknowledging is logged as well: the last code of the day is now "Sl", after the "Sg" that
    // raised the alarm.
    EXPECT_EQ(dayCodes().last(), "Sl");

    // F9 opens the locate command while sbFindCard is enabled, else goes on to the edit.
    opened.clear();
    press(edit, Qt::Key_F9);
    EXPECT_EQ(opened, QStringList({ "sbFindCard" }));
    // A right of zeros only holds no digit that enables a button, so sbFindCard goes off at the
    // next pass.
    CurrentUser().item(2, 2) = QStringLiteral("000");
    window().EnableMenusByRights();
    ASSERT_FALSE(menu().button(QStringLiteral("sbFindCard"))->isEnabled());
    press(edit, Qt::Key_F9);
    EXPECT_EQ(opened, QStringList({ "sbFindCard" }));
    // One F9 over the whole test so far: F8 and the first F9 were used by the window, and only the
    // F9 pressed with the button disabled came through.
    EXPECT_EQ(reached.keys, QList<int>({ Qt::Key_F9 }));

    // F1 starts the help viewer with the station's help file, and no second
    // one while it runs.
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("started"));
    const QString stop = dir.filePath(QStringLiteral("stop"));
    const QString launcher = dir.filePath(QStringLiteral("viewer"));
    {
        // The block closes the file before the viewer is started. Closing flushes the script, and
        // Linux can refuse to execute a file that is still open for writing.
        QFile script(launcher);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nwhile [ ! -e '%2' ]; do sleep 0.01; done\n")
                         .arg(log, stop)
                         .toUtf8());
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    menu().helpViewer().setLauncher(launcher);
    QFile(station().filePath(QStringLiteral("PXHelp_ov.chm"))).open(QIODevice::WriteOnly);
    // One entry per start of the viewer. A log that doesn't exist yet counts as no start.
    const auto started = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    };
    press(edit, Qt::Key_F1);
    ASSERT_TRUE(waitUntil([&] { return started().size() == 1; }));
    EXPECT_EQ(started()[0], station().filePath(QStringLiteral("PXHelp_ov.chm")));
    // Both ways into the help are tried while the first viewer runs. The starts are counted after
    // it has ended, and must still be one.
    press(edit, Qt::Key_F1);
    menu().action(QStringLiteral("Contents1"))->trigger();
    EXPECT_TRUE(menu().helpViewer().running());
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return !menu().helpViewer().running(); }));
    EXPECT_EQ(started().size(), 1);
    // With the stop file still there, the next viewer would end as soon as it had logged its
    // start.
    QFile::remove(stop);
    press(edit, Qt::Key_F1);
    ASSERT_TRUE(waitUntil([&] { return started().size() == 2; }));
    // The viewer must be gone before the temporary directory is. If the directory went first, the
    // stop file would go with it and the script would loop on.
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return !menu().helpViewer().running(); }));
}

TEST_F(MainMenuTest, HelpThatCannotBeShownTellsWhichFileAndWhy)
{
    start();
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("started"));
    const QString launcher = dir.filePath(QStringLiteral("viewer"));
    {
        // A desktop with no program for the file, as xdg-open answers then.
        QFile script(launcher);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Logs the start like the viewer of the test above, but then gives its reason on the error
        // output and ends with exit code 3.
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n"
                                    "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n")
                         .arg(log)
                         .toUtf8());
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    menu().helpViewer().setLauncher(launcher);
    const QString help = station().filePath(QStringLiteral("PXHelp_ov.chm"));

    // No help file: nothing is started, the box names the file.
    whole.messages().clear();
    // The box is expected as soon as trigger() returns, because a missing file is noticed before
    // any process is started. The absent log proves that none was.
    menu().action(QStringLiteral("Contents1"))->trigger();
    ASSERT_EQ(whole.messages().boxes().size(), 1u);
    EXPECT_EQ(whole.messages().boxes()[0].kind, 1);
    EXPECT_EQ(whole.messages().boxes()[0].lines.Line1, QStringLiteral("The help file does not exist."));
    EXPECT_EQ(whole.messages().boxes()[0].lines.Line2, help);
    EXPECT_FALSE(QFile::exists(log));

    // The file is there but the viewer gives up: its reason is shown with the file.
    QFile(help).open(QIODevice::WriteOnly);
    whole.messages().clear();
    // click() does nothing on a disabled button, so the test enables it itself and doesn't depend
    // on the rights.
    menu().button(QStringLiteral("sbContent"))->setEnabled(true);
    menu().button(QStringLiteral("sbContent"))->click();
    // Here the failure comes from a separate process, so the box appears only some time after the
    // click and has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return !whole.messages().boxes().empty(); }));
    ASSERT_EQ(whole.messages().boxes().size(), 1u);
    const auto &box = whole.messages().boxes()[0];
    EXPECT_EQ(box.kind, 1);
    EXPECT_EQ(box.lines.Line1, QStringLiteral("The help viewer could not open the help file."));
    EXPECT_TRUE(box.lines.Line2.startsWith(help)) << box.lines.Line2.toStdString();
    EXPECT_TRUE(box.lines.Line2.contains(QStringLiteral("no method available"))) << box.lines.Line2.toStdString();
    EXPECT_TRUE(QFile::exists(log));
}

TEST_F(MainMenuTest, TheLogoOpensOneAboutBoxAtATime)
{
    start();
    window().show();
    int boxes = 0;
    // Runs while the first box is open and clicks the logo again. The visible about boxes are then
    // counted, and a second one would make the count 2. Rejecting the box lets the outer click
    // return.
    modals.on<TAboutForm>([&](TAboutForm &box) {
        QTest::mouseClick(menu().imgCompLogo(), Qt::LeftButton);
        for (QWidget *w : QApplication::topLevelWidgets())
            boxes += qobject_cast<TAboutForm *>(w) && w->isVisible();
        box.reject();
    });
    QTest::mouseClick(menu().imgCompLogo(), Qt::LeftButton);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(boxes, 1);
}

TEST_F(MainMenuTest, ReindexRunsTheReindexFormAndReopensTheCardDisplay)
{
    start();
    bool shown = false;
    modals.on<TReindexDBForm>([&](TReindexDBForm &) { shown = true; });
    whole.messages().clear();
    // The answer is queued before the click, because the question is asked and answered inside it.
    whole.messages().answer(mrYes);
    menu().button(QStringLiteral("sbReindex"))->click();
    EXPECT_TRUE(shown);
    ASSERT_FALSE(whole.messages().boxes().empty());
    EXPECT_EQ(whole.messages().boxes()[0].text(), "Reindex Database Now?");
    EXPECT_TRUE(db().CardDispTable.isOpen());
}

// Adds a simulated controller, so that commands and poll threads have something to talk to. The
// controller row, the running bus and the port setting are all made in the constructor, because
// start() reads them when the station comes up.
class MainMenuPollTest : public MainMenuTest
{
protected:
    MainMenuPollTest()
    {
        addControllerRow("0", "01", "CTRL-A");
        unit = &bus.addController(1);
        bus.start();
        usePort(1, bus);
        ini().writeInteger(QStringLiteral("Main"), QStringLiteral("CommPort"), 1);
    }
    // Counts the A0 commands the bus has recorded so far. Tests compare two readings: an equal
    // count means that polling stood still, a higher one that it goes on.
    int polls() const
    {
        int count = 0;
        for (const sim::Frame &f : bus.frames())
            count += f.kind == sim::Frame::Command && f.command == "A0";
        return count;
    }
    sim::Bus bus;
    // Points to the controller held by bus; the fixture doesn't own it.
    sim::Controller *unit = nullptr;
};

TEST_F(MainMenuPollTest, ControllerVersionFromThePickedControllerAndWhyNotWhenItFails)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return polls() > 0; }));
    sim::Reply version;
    version.data = "V5.80";
    sim::Reply silent;
    silent.silent = true;
    // The picker leaves the controller table on the row picked.
    RegisterOpener(QStringLiteral("TfrmSltCtrData"), [&](QWidget *) {
        // Stands for the operator's choice: the first row is the controller added by the fixture's
        // constructor.
        db().ControllerTable.first();
        return true;
    });
    const struct
    {
        const char *name;
        std::optional<sim::Reply> reply; // none: as the simulator answers on its own
        QStringList info;
        QStringList errors;
    } cases[] = {
        { "the simulator", std::nullopt, { "Controller Version : / SIM 1.00" }, {} },
        { "answers", version, { "Controller Version : / V5.80" }, {} },
        { "silent", silent, {}, { "Unable to send command!", "No response from Controller!" } },
    };
    // A reply set for command 90 stays until another replaces it, so the case that relies on the
    // simulator's own answer has to come first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            unit->setReply("90", *c.reply);
        // Three tries, each waiting for its reply in full.
        safetyNet.restart();
        whole.messages().clear();
        menu().action(QStringLiteral("RetrieveControllerVersion1"))->trigger();
        EXPECT_EQ(informationBoxes(), c.info);
        EXPECT_EQ(whole.messages().errors(), c.errors);
    }
}

TEST_F(MainMenuPollTest, BackupHoldsThePollThreadsAndReopensTheTablesHoweverItEnds)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return polls() > 0; }));
    bool throwing = false;
    // Polls seen while the form was open. It is -1 until the opener has run, which keeps "never
    // opened" apart from "opened, no polls", which is 0.
    int during = -1;
    // Runs in the middle of the backup command, the only moment when the pause and the closed
    // tables can be observed.
    RegisterOpener(QStringLiteral("TSaveForm"), [&](QWidget *) -> bool {
        EXPECT_TRUE(comm().pollPause().paused());
        EXPECT_FALSE(db().ControllerTable.isOpen());
        EXPECT_FALSE(db().CardDispTable.isOpen());
        const int before = polls();
        QCoreApplication::processEvents();
        during = polls() - before;
        if (throwing)
            throw std::runtime_error("restore failed");
        return true;
    });
    // Only the change matters, so the count is taken before the loop and must be the same after
    // each pass.
    const int lastResort = PortalisApplication::LastResortReports();
    for (const bool t : { false, true }) {
        SCOPED_TRACE(t ? "the form throws" : "the form closes");
        throwing = t;
        whole.messages().clear();
        whole.messages().answer(mrYes);
        menu().button(QStringLiteral("sbSave"))->click();
        // The command meets what the form threw itself: the box, and nothing through the window system.
        EXPECT_EQ(whole.messages().boxes().size(), t ? 2u : 1u);
        if (t)
            EXPECT_EQ(whole.messages().boxes().back().lines.Line1, "Error : restore failed");
        EXPECT_EQ(PortalisApplication::LastResortReports(), lastResort);
        EXPECT_EQ(during, 0);
        EXPECT_TRUE(db().ControllerTable.isOpen());
        EXPECT_TRUE(db().CardDispTable.isOpen());
        EXPECT_FALSE(comm().pollPause().paused());
        // The pause flag alone doesn't prove that the threads run again, so the test waits for a
        // poll that comes after this reading.
        const int after = polls();
        EXPECT_TRUE(waitUntil([&] { return polls() > after; }));
    }
    // No: nothing closes.
    whole.messages().answer(mrNo);
    // Back to the mark for "not run": with the answer No the opener must leave it untouched.
    during = -1;
    menu().button(QStringLiteral("sbSave"))->click();
    EXPECT_EQ(during, -1);
}

// The tool button's restore puts back the time sets and the holidays the
// issue's operator restored: once the form closes, the caches the time zone
// form, its picker and the attendance rebuild read, and every other copy the
// station keeps, equal the restored tables.
TEST_F(MainMenuTest, ARestoreFromTheToolButtonLeavesEveryCopyEqualToItsTable)
{
    start();
    // The two copies the start-up leaves to the setup menus, loaded as they load them.
    station().portalisUtil().LoadSystemParams();
    station().portalisUtil().AccessGroupCache(1);
    // The copies must match their tables before the restore, or a difference found afterwards
    // would prove nothing about it.
    ASSERT_EQ(StaleStationCopies(station()).join(u'\n').toStdString(), "");
    const QString sysData = db().SysDataPath();
    const QString backup = station().filePath(QStringLiteral("BACKUP"));
    const struct
    {
        const char *file;
        const char *field;
        const char *value;
    } rows[] = { { "Kx7TIMESET.DBF", "T_NAME", "8" }, { "Kx7HOLIDAY1.DBF", "T_DATE", "10/01" } };
    // Each backup file is the current table plus one row, so a copy that wasn't reloaded after the
    // restore differs from its table by that row.
    for (const auto &r : rows) {
        const QString file = QLatin1String(r.file);
        ASSERT_TRUE(QFile::copy(QDir(sysData).filePath(file), QDir(backup).filePath(file)));
        DbfTable t;
        t.open(backup, file);
        t.append();
        t.fieldByName(QLatin1String(r.field)).setAsString(QLatin1String(r.value));
        if (file == u"Kx7TIMESET.DBF")
            t.fieldByName(QStringLiteral("T_START01")).setAsString(QStringLiteral("0615"));
        t.post();
    }
    // The form's copy, as the restore makes it: the new file renamed over the table.
    RegisterOpener(QStringLiteral("TSaveForm"), [&](QWidget *) {
        for (const auto &r : rows) {
            const QString file = QLatin1String(r.file);
            // The temporary file lies in the directory of the table, because rename() can't move a
            // file to another file system.
            const QString temporary = QDir(sysData).filePath(QStringLiteral(".~") + file);
            EXPECT_TRUE(QFile::copy(QDir(backup).filePath(file), temporary));
            // std::rename replaces an existing file, which QFile::rename refuses to do. A handle
            // opened earlier still reads the replaced file, so the new rows are seen only after
            // the table is opened again.
            EXPECT_EQ(std::rename(QFile::encodeName(temporary).constData(),
                          QFile::encodeName(QDir(sysData).filePath(file)).constData()),
                0);
        }
        return true;
    });
    whole.messages().clear();
    whole.messages().answer(mrYes);
    menu().button(QStringLiteral("sbSave"))->click();
    EXPECT_TRUE(whole.messages().errors().isEmpty()) << whole.messages().errors().join(u'|').toStdString();
    EXPECT_EQ(StaleStationCopies(station()).join(u'\n').toStdString(), "");
    QString text;
    // Besides matching its table, the cache must hold the restored row itself: the start 0615 of
    // time set 8 reads as "06:15 - ".
    station().portalisUtil().TimeSetCache(2, 8, text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("06:15 - "))) << text.toStdString();
    // The slot the restored date lands in isn't fixed, so all of them are searched, from 1 to
    // HolidaySlots.
    bool holiday = false;
    for (int slot = 1; slot <= TPortalisUtil::HolidaySlots; ++slot)
        holiday = holiday || station().portalisUtil().Holiday1Date(slot) == u"10/01";
    EXPECT_TRUE(holiday);
}

// The same fixture with the transaction server switched on, the one condition that kept sbTCPCon
// disabled in the full-rights case.
class MainMenuServerTest : public MainMenuTest
{
protected:
    MainMenuServerTest()
        : MainMenuTest(true)
    { }
};

TEST_F(MainMenuServerTest, TheServerButtonShowsTheRunsServerWindow)
{
    start();
    QToolButton *button = menu().button(QStringLiteral("sbTCPCon"));
    ASSERT_TRUE(button->isEnabled());
    // Kept to compare addresses: the button has to show the window the station already runs its
    // server in, not a second one of the same type.
    TTCPConnectionForm *shownForm = nullptr;
    modals.on<TTCPConnectionForm>([&](TTCPConnectionForm &form) {
        shownForm = &form;
        form.reject();
    });
    button->click();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(shownForm, &station().transactionServer());
    // Log-out leaves it alone.
    window().DisableMenus();
    EXPECT_TRUE(button->isEnabled());
}

} // namespace
