/*
 * Builds the menu bar, the tool bar and the logo from the mainmenu tables, switches their items by
 * the user's rights, and carries out the chosen commands. A click hands a copied Command to run(),
 * which checks the right and the table it needs before it calls the handler. Commands that open a
 * form go through openForm, which closes the tables the form must not find open, puts them back,
 * and then has refresh() renew what the form may have changed. Actions and buttons are found by
 * object name, so the names in the tables must stay the same as those used in the code.
 */
#include "shell/MainMenu.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TSendDataForm.h"
#include "comm/forms/TTCPConnectionForm.h"
#include "comm/forms/TfrmTransmitParam.h"
#include "kit/StationSuspend.h"
#include "shell/DoorControllerLists.h"
#include "shell/DoorListCommands.h"
#include "shell/FloorPlanView.h"
#include "shell/HelpViewer.h"
#include "shell/KeyHandler.h"
#include "shell/PortalisApplication.h"
#include "shell/TAboutForm.h"
#include "shell/TPortalisProMainForm.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "ui/OpenerRegistry.h"
#include "ui/StationIcons.h"
#include "ui/TReindexDBForm.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using namespace mainmenu;

namespace {

bool allDigits(const QString &text)
{
    // all_of is true for an empty range, so empty text has to be refused separately.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

MainMenu::MainMenu(TPortalisProMainForm &window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("MainMenu"));
    // Comes first because it fills m_buttons, where the findCardEnabled hook below looks up its
    // button and uses it without a null test.
    build();
    m_help = new HelpViewer(this);
    connect(m_help, &HelpViewer::failed, this, &MainMenu::helpFailed);
    KeyHandler::Hooks keys;
    // The hooks read the state when they are called, so a login or a change of rights after
    // construction counts without setting them again.
    keys.loggedIn = [this] { return !m_window.station().rights().userId.isEmpty(); };
    keys.help = [this] { ShowHelp(); };
    keys.acknowledge = [this] { m_window.sbAcknowClick(); };
    keys.findCardEnabled = [this] { return m_buttons.value(QStringLiteral("sbFindCard"))->isEnabled(); };
    keys.findCard = [this] { sbFindCardClick(); };
    m_keys = new KeyHandler(std::move(keys), this);
}

MainMenu::~MainMenu() = default;

void MainMenu::build()
{
    QMenuBar *bar = m_window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const auto tops = topMenus();
    for (const MenuItem &item : menuItems()) {
        // Menus are numbered from 1, so menu 1 is tops[0].
        const TopMenu &top = tops[size_t(item.menu - 1)];
        // A reference into the map: the first item of a menu finds a null entry and fills it
        // through the reference, and later items of that menu find it made.
        QMenu *&menu = m_menus[QLatin1String(top.name)];
        if (!menu) {
            menu = bar->addMenu(QLatin1String(top.caption));
            menu->setObjectName(QLatin1String(top.name));
        }
        QAction *action = menu->addAction(QLatin1String(item.caption));
        action->setObjectName(QLatin1String(item.name));
        m_actions.insert(action->objectName(), action);
        // The command is captured by value, since the click comes long after this loop has ended.
        const Command command { item.handler, item.openerKey, item.emptyTest, item.recheck, item.steps };
        connect(action, &QAction::triggered, this,
            [this, command] { PortalisApplication::RunCommand([&] { run(command); }); });
    }

    m_toolBar = m_window.addToolBar(QStringLiteral("Tool Bar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    for (const ToolButton &spec : toolButtons()) {
        auto *button = new QToolButton(m_toolBar);
        button->setObjectName(QLatin1String(spec.name));
        button->setToolTip(QLatin1String(spec.hint));
        button->setFixedSize(spec.width, ButtonHeight);
        button->setAutoRaise(true);
        button->setIcon(StationIcon(button->objectName()));
        if (spec.caption) {
            // The help button is wider and has its caption beside the picture.
            button->setText(QLatin1String(spec.caption));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setIconSize(QSize(ButtonHeight / 2, ButtonHeight / 2));
        } else {
            button->setIconSize(QSize(ButtonHeight - 13, ButtonHeight - 13));
        }
        m_toolBar->addWidget(button);
        m_buttons.insert(button->objectName(), button);
        // A tool button has no empty-table test, unlike a menu item, which may carry one.
        const Command command { spec.handler, spec.openerKey, EmptyTest::None, {}, spec.steps };
        connect(button, &QToolButton::clicked, this,
            [this, command] { PortalisApplication::RunCommand([&] { run(command); }); });
    }

    // The company logo on the top panel's left.
    m_logo = new QLabel(m_window.TopPanel());
    m_logo->setObjectName(QStringLiteral("imgCompLogo"));
    const QPixmap logo(m_window.station().filePath(QStringLiteral("CompanyLogo.BMP")));
    // A missing or unreadable picture gives a null pixmap; the label then stays without one.
    if (!logo.isNull())
        m_logo->setPixmap(logo.scaledToHeight(ButtonHeight, Qt::SmoothTransformation));
    if (auto *top = qobject_cast<QHBoxLayout *>(m_window.TopPanel()->layout()))
        top->insertWidget(0, m_logo);
    // QLabel has no clicked signal, so its mouse events are watched in eventFilter.
    m_logo->installEventFilter(this);
}

bool MainMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, as only a mouse event may be read as QMouseEvent.
    // Returning true keeps the release from the label; everything else takes the usual way.
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ShowAbout();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---- Rights.

bool MainMenu::available(const char *openerKey) const
{
    // A command without an opener key needs no registered form and counts as available.
    return !openerKey || OpenerRegistered(QLatin1String(openerKey));
}

QChar MainMenu::menuRight(int menu, int index) const
{
    const QString &rights = m_window.station().rights().menu(menu);
    // Positions count from 1: with rights "F0F", index 3 reads the last F, while index 0 or 4 lies
    // outside and gives '0', so a short rights string grants nothing beyond its end.
    return index >= 1 && index <= rights.size() ? rights.at(index - 1) : QChar(u'0');
}

QChar MainMenu::itemRight(const ItemRightRef &ref) const
{
    // Both menu numbers are checked before item() is called with them; a reference out of range
    // reads as '0', no right.
    if (ref.main < 1 || ref.main > RightsRecord::ItemMenuCount || ref.sub < 1 || ref.sub > RightsRecord::SubMenuCount)
        return u'0';
    const QString &rights = m_window.station().rights().item(ref.main, ref.sub);
    return ref.index >= 1 && ref.index <= rights.size() ? rights.at(ref.index - 1) : QChar(u'0');
}

void MainMenu::DisableMenus()
{
    // Menus numbered from HelpMenu upwards are left as they are.
    for (const MenuItem &item : menuItems())
        if (item.menu < HelpMenu)
            m_actions.value(QLatin1String(item.name))->setEnabled(false);
    // A button behind the TransactionServer gate does not depend on the user's rights, so it keeps
    // its state here.
    for (const ToolButton &spec : toolButtons())
        if (spec.gate != ButtonGate::TransactionServer)
            m_buttons.value(QLatin1String(spec.name))->setEnabled(false);
}

void MainMenu::EnableMenusByRights()
{
    for (const MenuItem &item : menuItems()) {
        // The skipped items keep the state they have; the rights do not decide about them.
        if (item.menu == QuitMenu || item.index > MaxMenuItems)
            continue;
        // A menu item needs exactly 'F' in its place, where item rights go through RightGranted,
        // and its form must be registered as well.
        m_actions.value(QLatin1String(item.name))
            ->setEnabled(menuRight(item.menu, item.index) == u'F' && available(item.openerKey));
    }
    // Takes the state of sbCardDB for the buttons that follow it. It is still false for a button
    // listed earlier, so sbCardDB must come before its followers in toolButtons().
    bool cardUser = false;
    for (const ToolButton &spec : toolButtons()) {
        QToolButton *button = m_buttons.value(QLatin1String(spec.name));
        const bool formThere = available(spec.openerKey);
        switch (spec.gate) {
        case ButtonGate::MenuRight:
            button->setEnabled(menuRight(spec.right.main, spec.right.index) == u'F' && formThere);
            break;
        case ButtonGate::ItemRight:
            button->setEnabled(RightGranted(itemRight(spec.right)) && formThere);
            if (QLatin1String(spec.name) == QLatin1String("sbCardDB"))
                cardUser = button->isEnabled();
            break;
        case ButtonGate::FollowsCardUser:
            button->setEnabled(cardUser && formThere);
            break;
        case ButtonGate::TransactionServer:
            // The button is only ever switched off here; with the server enabled its state is not
            // touched.
            if (!m_window.station().globals().TransactionServerEnabled)
                button->setEnabled(false);
            break;
        }
    }
}

// ---- Commands.

void MainMenu::run(const Command &command)
{
    // The right is looked up again at the click, apart from the enabled state; a recheck whose
    // main is 0 asks for none. This comes before the table test, so a user without the right sees
    // no message about empty tables.
    if (command.recheck.main && !RightGranted(itemRight(command.recheck)))
        return;
    if (tableEmpty(command.emptyTest))
        return;
    Station &station = m_window.station();
    switch (command.handler) {
    case Handler::Opener:
        openForm(command);
        break;
    case Handler::ReloadSettings:
        ReloadSettingsToController(station.sendDataForm(), &m_window);
        break;
    case Handler::ControllerVersion:
        retrieveControllerVersion();
        break;
    case Handler::Help:
        ShowHelp();
        break;
    case Handler::About:
        ShowAbout();
        break;
    case Handler::LogOut:
        m_window.LogOut1Click();
        break;
    case Handler::ShutDown:
        m_window.ShutDown1Click();
        break;
    case Handler::TransactionServer:
        // The run's own window: shown again on every click, never freed here.
        station.transactionServer().exec();
        break;
    case Handler::BackupRestore:
        backupRestore();
        break;
    case Handler::Reindex:
        reindex();
        break;
    }
}

// Opens the table if need be and goes to its first record; being at the end straight away means
// there is none. The error box is shown here, so the caller has only to stop. A table that has
// records is left open on the first one.
bool MainMenu::tableEmpty(EmptyTest test)
{
    TPortalisDB &db = m_window.station().portalisDB();
    StationTable *table = nullptr;
    switch (test) {
    case EmptyTest::None:
        return false;
    case EmptyTest::Controllers:
        if (!db.ControllerTable.isOpen())
            db.OpenControllerTables();
        table = &db.ControllerTable;
        break;
    case EmptyTest::CardUsers:
        if (!db.UserTable.isOpen())
            db.OpenUserTable();
        table = &db.UserTable;
        break;
    case EmptyTest::Doors:
        if (!db.DoorTable.isOpen())
            db.OpenDoorTable();
        table = &db.DoorTable;
        break;
    }
    table->first();
    if (!table->eof())
        return false;
    ShowError(QStringLiteral("No record found!"), &m_window);
    return true;
}

void MainMenu::openForm(const Command &command)
{
    if (!available(command.openerKey))
        return;
    TPortalisDB &db = m_window.station().portalisDB();
    {
        if (command.steps & KeepCardDisplay)
            db.CardDispTable.close();
        if (command.steps & KeepCommonSettings) {
            db.CloseCommonSettingTables();
            db.CloseTimeAttTables();
            db.OpenTimeAttTables();
        }
        // The tables are back however the form ends.
        const auto restore = qScopeGuard([&] {
            // Tested with the same bits as the closing above, so only what was closed for the form
            // is opened again.
            if (command.steps & KeepCommonSettings)
                db.OpenCommonSettingTables();
            if (command.steps & KeepCardDisplay)
                reopenCardDisplay();
        });
        OpenRegistered(QLatin1String(command.openerKey), &m_window);
    }
    // The inner block has ended, so the guard has already reopened the tables when the refresh
    // steps run. If the form ends by an exception, the guard still runs but this refresh does not.
    refresh(command.steps);
}

// Each bit of steps asks for one piece of work, and the order is fixed here whatever the caller
// combines: the door cache is loaded before the door list is shown, and the map cache and map
// choice come before the floor plan.
void MainMenu::refresh(unsigned steps)
{
    Station &station = m_window.station();
    if (steps & ReloadAfterSystemSetting)
        m_window.ReloadAfterSystemSetting();
    if (steps & ControllerList)
        m_window.doorLists().ShowControllerList();
    if (steps & DoorCache)
        m_window.doorLists().LoadDoorCache();
    if (steps & DoorList)
        m_window.ShowDoorList();
    if (steps & MapCache)
        m_window.floorPlan().LoadMapCache();
    if (steps & MapChoice)
        m_window.floorPlan().FillMapChoice();
    if (steps & FloorPlan)
        m_window.ShowFloorPlan();
    if (steps & CardDisplayReopened) {
        // Closing first matters: reopenCardDisplay leaves an open table as it is, so without this
        // it would not be opened anew.
        station.portalisDB().CardDispTable.close();
        reopenCardDisplay();
        m_window.ArrangeCardTab();
    }
    if (steps & CardTabWhenShown) {
        // The card tab is arranged only when its page is the current one and the monitor runs;
        // currentWidget() is null when there are no pages.
        const QWidget *page = m_window.OnlinePages()->currentWidget();
        if (page && page->objectName() == QLatin1String("OnlineCardPage") && m_window.MonitorRunning())
            m_window.ArrangeCardTab();
    }
    if (steps & SystemParams)
        station.portalisUtil().LoadSystemParams();
    if (steps & DoorNames)
        station.comm().LoadDoorNames();
    if (steps & TimeSetCache)
        station.portalisUtil().TimeSetCache(1);
    if (steps & TimeZoneCache)
        station.portalisUtil().TimeZoneCache(1);
}

void MainMenu::reopenCardDisplay()
{
    StationTable &view = m_window.station().portalisDB().CardDispTable;
    if (!view.isOpen())
        view.open();
    // Done even when the table was open already, so a caller can rely on the tab being arranged.
    m_window.ArrangeCardTab();
}

void MainMenu::ShowHelp()
{
    // A failure does not come back as a result but through the failed signal, which the
    // constructor connected to helpFailed.
    m_help->Show(m_window.station().filePath(QLatin1String(HelpViewer::FileName)));
}

void MainMenu::helpFailed(const QString &filePath, const QString &reason, const QString &detail)
{
    // Line 1 is the translatable reason; line 2 names the file and what the
    // viewer said, which no translation table holds.
    const QString file = QDir::toNativeSeparators(filePath);
    ShowMessageBox(
        ProductName(), { reason, detail.isEmpty() ? file : file + QStringLiteral("\r\n") + detail }, 1, &m_window);
}

void MainMenu::ShowAbout()
{
    // exec() runs its own event loop, so a further request can arrive while the box is up; it ends
    // here instead of opening a second box.
    if (m_about)
        return;
    TAboutForm about(&m_window);
    m_about = &about;
    about.exec();
}

void MainMenu::sbFindCardClick()
{
    OpenRegistered(QStringLiteral("sbFindCard"), &m_window);
}

void MainMenu::setTextSwitch(std::function<void()> textSwitch)
{
    // Replaces this one hook inside the key handler and leaves those set by the constructor alone.
    m_keys->hooks().textSwitch = std::move(textSwitch);
}

void MainMenu::retrieveControllerVersion()
{
    // The form only picks a controller. The choice is then read from the current row of
    // ControllerTable, so nothing may move that row in between.
    if (!OpenRegistered(QStringLiteral("TfrmSltCtrData"), &m_window))
        return;
    Station &station = m_window.station();
    StationTable &controllers = station.portalisDB().ControllerTable;
    const QString bus = controllers.fieldByName(QStringLiteral("T_BUSNO")).asString();
    const QString unit = controllers.fieldByName(QStringLiteral("T_ADDR")).asString();
    // Blank or non-numeric fields stop here, as toInt() would turn them into 0 and address a
    // controller nobody chose.
    if (!allDigits(bus) || !allDigits(unit))
        return;
    DoorListCommands::RetrieveControllerVersion(station, bus.toInt(), unit.toInt(), &m_window);
}

void MainMenu::backupRestore()
{
    // When this returns false the steps below are left out, and neither the card display nor the
    // photo button changes.
    if (!RunWithStationSuspended(
            m_window.station(), &m_window, [this] { OpenRegistered(QStringLiteral("TSaveForm"), &m_window); }))
        return;
    reopenCardDisplay();
    TPortalisDB &db = m_window.station().portalisDB();
    // The photo button shows only if the first parameter record holds exactly "Y"; a closed or
    // empty table hides it.
    bool photo = false;
    if (db.ParamTable.isOpen()) {
        db.ParamTable.first();
        photo = !db.ParamTable.eof() && db.ParamTable.fieldByName(QStringLiteral("T_PHOTO")).asString() == u"Y";
    }
    m_window.OnlinePhotoButton()->setVisible(photo);
    refresh(AfterRestore);
}

void MainMenu::reindex()
{
    // Any answer but yes leaves before a table is closed.
    if (AskYesNo(ProductName(), { QStringLiteral("Reindex Database Now?"), QString() }, 3, &m_window) != mrYes)
        return;
    TPortalisDB &db = m_window.station().portalisDB();
    db.CardDispTable.close();
    // Declared before the form, so it runs after the form is destroyed, and the card display comes
    // back however exec() ends.
    const auto reopen = qScopeGuard([&] { reopenCardDisplay(); });
    TReindexDBForm form(db, &m_window);
    form.exec();
}
