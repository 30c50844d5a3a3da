/*
 * Builds a window of command buttons from a table of tabs and hands each press, with the entries
 * of the controller list, to ReloadSettings. Layout comes from kPages, while caption, tag and
 * command number come from ReloadCommands(); the two are joined by button name. The command number
 * k then links everything: it is stored on the button, gives its place in m_buttons and picks its
 * character in the operator's rights. The two openers at the end set the mode through Tag before
 * exec(), because FormShow reads it to decide whether to fill the list.
 */
#include "comm/forms/TfrmTransmitParam.h"

#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "comm/reload/ReloadCommands.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/TPortalisDB.h"
#include "ui/TickList.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Buttons are placed by fixed coordinates, not by a layout. The right column ends at x = 8 + 208 +
// 200 = 416, within the 441 pixels that the 616 wide window leaves beside the 175 wide list.
constexpr int ButtonWidth = 200;
constexpr int ButtonHeight = 42;

struct TabPage
{
    ReloadTab tab;
    const char *name;
    const char *caption;
    // Buttons top to bottom of the left and the right column; nullptr leaves a gap.
    std::initializer_list<const char *> left;
    std::initializer_list<const char *> right;
};

// Each name must match the button field of a command in ReloadCommands() whose tab is the same as
// the page's. Every command also needs its place here: a number without a button would leave a
// null entry in m_buttons, and FormActivate calls setVisible on each entry.
const TabPage kPages[] = {
    { ReloadTab::Controller, "tbsController", "Controller",
        { "spbClrMem", "spbClrAPB", "spbClrLO", nullptr, "spbReload" },
        { "spbSetDate", "spbSetLCD", "spbUpdGSM", "spbEPhone", "spbSetFlrZone", "spbTotReload" } },
    { ReloadTab::DoorSet, "tbsDoor", "Door Set", { "spbDrGlobal", "spbDrAcc", "spbClrInterlock", "spbSetAllSecOff" },
        { "spbDrIndiv", "spbSetFlrAcc", "spbSetInterlock", "spbSetAllSecOn" } },
    { ReloadTab::TimeSet, "tbsTimeSet", "Time Set", { "spbClrTimer", "spbClrTimeZone", "spbSetHol1" },
        { "spbSetTimer", "spbSetTimeZone", "spbSetHol2" } },
    { ReloadTab::CardUser, "tbsCardUser", "Card User", { "spbClrCardUser", "spbClrSMS", "spbClrAllFP" },
        { "spbInsCardUser", "spbInsSMSUser", "spbInsSMS", "spbSynAllFP" } },
    { ReloadTab::GuardTour, "tbsGuardTour", "Guard Tour",
        { "spbClrGTTimer", "spbClrGTRoute", "spbClrGTShift", "spbClrGTSchedule", "spbClrGTUser" },
        { "spbSetGTTimer", "spbSetGTRoute", "spbSetGTShift", "spbSetGTSchedule" } },
    { ReloadTab::AuxIO, "tbsAuxIO", "Auxillary IO", { "spbSetGPRelayOff", "spbSetGPRelayTZ" },
        { "spbSetGPRelayOn", "spbSetEvnRelay" } },
};

} // namespace

TfrmTransmitParam::TfrmTransmitParam(TSendDataForm &sendData, QWidget *owner)
    : PromptDialog(owner)
    , m_sendData(&sendData)
{
    setObjectName(QStringLiteral("frmTransmitParam"));
    setWindowTitle(QStringLiteral("Reload Settings to Controller"));
    setFixedSize(616, 330);
    setFont(QFont(QStringLiteral("MS Sans Serif")));

    SendDataEngine &engine = m_sendData->engine();
    // The callback gives ReloadSettings a way to run the download dialog modally without knowing
    // the form. It captures this, which holds because the form owns m_settings.
    m_settings = std::make_unique<ReloadSettings>(
        PortalisDB(), engine, [this] { m_sendData->exec(); }, ReloadSettings::Wait(), this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pnlSelection = new TickList(
        QStringLiteral("Controller List"), QStringLiteral("Panel3"), QStringLiteral("clbController"), this);
    m_pnlSelection->setObjectName(QStringLiteral("pnlSelection"));
    m_pnlSelection->setFixedWidth(175);
    m_pnlSelection->list()->setToolTip(QStringLiteral("Select Controller"));
    layout->addWidget(m_pnlSelection);

    m_pgcControl = new QTabWidget(this);
    m_pgcControl->setObjectName(QStringLiteral("pgcControl"));
    QFont bold = m_pgcControl->tabBar()->font();
    bold.setBold(true);
    m_pgcControl->tabBar()->setFont(bold);
    layout->addWidget(m_pgcControl, 1);

    const std::span<const ReloadCommand> commands = ReloadCommands();
    // Sized by the number of commands up front, since the buttons are created in tab order but
    // stored by command number.
    m_buttons.resize(int(commands.size()));
    for (const TabPage &page : kPages) {
        auto *sheet = new QWidget(m_pgcControl);
        sheet->setObjectName(QLatin1String(page.name));
        m_pgcControl->addTab(sheet, QLatin1String(page.caption));
        int column = 0;
        for (const auto &names : { page.left, page.right }) {
            int row = 0;
            for (const char *name : names) {
                // The row advances before the gap test, so a nullptr still uses up a place. On the
                // Controller tab the gap is row 3, which puts spbReload in row 4 at y = 8 + 4 * 46
                // = 192.
                const int y = 8 + row++ * (ButtonHeight + 4);
                if (!name)
                    continue;
                const auto command = std::find_if(commands.begin(), commands.end(),
                    [name](const ReloadCommand &c) { return qstrcmp(c.button, name) == 0; });
                Q_ASSERT(command != commands.end() && command->tab == page.tab);
                auto *button = new QToolButton(sheet);
                button->setObjectName(QLatin1String(name));
                button->setText(QString::fromLatin1(command->caption));
                button->setAutoRaise(true);
                button->setGeometry(8 + column * (ButtonWidth + 8), y, ButtonWidth, ButtonHeight);
                button->setProperty("Tag", command->tag);
                button->setProperty("k", command->k);
                // The button itself is captured, so one handler serves all commands and reads the
                // number back from the property "k".
                connect(button, &QToolButton::clicked, this, [this, button] { CommandClick(button); });
                // Command numbers start at 1 and list positions at 0, so command 44 sits at
                // position 43.
                m_buttons[command->k - 1] = button;
            }
            ++column;
        }
    }
    // The Controller tab comes first.
    m_pgcControl->setCurrentIndex(0);
}

// Closes the table that FormShow opened. It belongs to the shared database object and would
// otherwise stay open after the form is gone.
TfrmTransmitParam::~TfrmTransmitParam()
{
    PortalisDB().FindControllerTable.close();
}

QFrame *TfrmTransmitParam::pnlSelection() const
{
    return m_pnlSelection;
}

QLabel *TfrmTransmitParam::Panel3() const
{
    return m_pnlSelection->heading();
}

QListWidget *TfrmTransmitParam::clbController() const
{
    return m_pnlSelection->list();
}

RadioGroup *TfrmTransmitParam::rdgSelectAll() const
{
    return m_pnlSelection->selectAll();
}

// Searches the tab sheets too, by the object names given in kPages; the result is null when no
// button has that name.
QToolButton *TfrmTransmitParam::button(const char *name) const
{
    return findChild<QToolButton *>(QLatin1String(name));
}

void TfrmTransmitParam::FillControllerList()
{
    m_pnlSelection->setNames(PortalisDB().ControllerNames());
}

// Must be called before the form is shown: with Tag at 1, FormShow leaves the list alone instead
// of replacing it with all controllers.
void TfrmTransmitParam::SetSingleController(const QString &name)
{
    Tag = 1;
    m_pnlSelection->setSingle(name);
}

// Opening the table and filling the list share one try block, so a failure in either is reported
// and the remaining steps still run. The flags are cleared at each showing, and the final call
// sets the buttons by the current rights.
void TfrmTransmitParam::FormShow()
{
    try {
        PortalisDB().OpenFindControllerTable();
        if (Tag == 0)
            FillControllerList();
    } catch (const std::exception &e) {
        // The form stays usable with what it could list; the operator learns why.
        ShowError(QString::fromLocal8Bit(e.what()), this);
    }
    m_settings->ClearFlags();
    PromptDialog::FormShow();
    FormActivate();
}

bool TfrmTransmitParam::event(QEvent *event)
{
    // Again after every box and download dialog that covered the form.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return PromptDialog::event(event);
}

// The rights item is a string with one character per command, command k at position k - 1. A
// string that is too short denies the rest: with 10 characters, commands 11 and up are hidden.
void TfrmTransmitParam::FormActivate()
{
    const QString rights = CurrentUser().item(3, 1);
    for (int k = 1; k <= m_buttons.size(); ++k) {
        const bool granted = k <= rights.size() && RightGranted(rights.at(k - 1));
        // Clearing the guard tour users is never offered here.
        m_buttons[k - 1]->setVisible(granted && k != ReloadCommandNo::ClrGTUser);
    }
}

void TfrmTransmitParam::rdgSelectAllClick()
{
    m_pnlSelection->applySelectAll();
}

// A button without the property "k" gives 0, which the range check turns away along with numbers
// beyond the list.
void TfrmTransmitParam::CommandClick(QToolButton *button)
{
    const int k = button->property("k").toInt();
    if (k < 1 || k > m_buttons.size())
        return;
    m_settings->RunCommand(k, m_pnlSelection->items<ReloadSettings::Item>());
}

// ---------------------------------------------------------------- openers

void ReloadSettingsToController(TSendDataForm &sendData, QWidget *owner)
{
    // Opens the controller tables only if they are not yet active, then moves the shared table to
    // its first record; being at the end straight after that means it is empty.
    TPortalisDB &db = PortalisDB();
    if (!db.ControllerTable.active())
        db.OpenControllerTables();
    db.ControllerTable.first();
    if (db.ControllerTable.eof()) {
        ShowError(QStringLiteral("No record found!"), owner);
        return;
    }
    TfrmTransmitParam form(sendData, owner);
    form.Tag = 0;
    form.exec();
}

// The name is trimmed before the test, so " - " counts as "-". The result says only that the form
// was shown, not that the operator ran a command.
bool ReloadControllerSettings(const QString &controllerName, TSendDataForm &sendData, QWidget *owner)
{
    const QString name = controllerName.trimmed();
    if (name.isEmpty() || name == QLatin1String("-"))
        return false;
    TfrmTransmitParam form(sendData, owner);
    form.SetSingleController(name);
    form.exec();
    return true;
}
