#include "setup/TfrmCmdAcc.h"

#include "dbase/DbfError.h"
#include "setup/CmdAccOptions.h"
#include "setup/TfrmSltCmdAcc.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/RowUndo.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/FormParts.h"
#include "ui/SectionWidth.h"
#include "ui/TableGrid.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

SetupFormDescriptor cmdAccDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Command Accessibility Setting");
    d.component = QStringLiteral("CmdAcc");
    d.table = &TPortalisDB::MenuTable;
    d.open = &TPortalisDB::OpenMenuTable;
    d.pack = &TPortalisDB::PackMenuTable;
    return d;
}

const QString kFixedRole = QStringLiteral("SYSADM");
const QLatin1String kNoRight("No Access Right");
const QLatin1String kFullRight("Full Access Right");

struct MenuPage
{
    const char *title;
    const char *list;
    QList<const char *> items;
};

// The seven main menus and their items, in menu order.
const MenuPage kMenuPages[7] = {
    { "System", "clbSystem", { "System Setting", "Software Setting", "Hardware Setting" } },
    { "Data", "clbData", { "Time Setting", "Card User Setting", "Floor Plan Setting" } },
    { "Upload", "clbUpload",
        { "Reload Settings to Controller", "Update Card Settings in Controller", "Door Operations",
            "Retrieve Controller Version" } },
    { "Sub-Module", "clbSubMod",
        { "Time Attendance", "Leave Application", "Guard Tour Setting", "SMS Message Setting",
            "Car Park Collection" } },
    { "Report", "clbReport", { "Transaction Log" } },
    { "Tools", "clbTools", { "Data Files Maintenance", "Load Saved Report" } },
    { "Help", "clbHelp", { "Contents", "About" } },
};

struct CommandDef
{
    int main;
    int sub;
    const char *button;
    const char *label;
};

// The command buttons of the rows that list forms, in the order of their characters.
const CommandDef kCommands[] = {
    { 1, 1, "spbSysSet", "System Setting" },
    { 1, 1, "spbCmdAcc", "Command Accessibility" },
    { 1, 1, "spbSysUser", "Software User" },
    { 1, 1, "spbPwdSet", "Password Setting" },
    { 1, 2, "spbCtrl", "Controller Setting" },
    { 1, 2, "spbEvnRelay", "Event Relay" },
    { 1, 2, "spbSiteSet", "Site Code Setting" },
    { 1, 3, "spbDoor", "Door Setting" },
    { 1, 3, "spbGloDoor", "Global Door" },
    { 1, 3, "spbDrAcc", "Door Accessibility" },
    { 1, 3, "spbDrInter", "Dr. Interlocking Group" },
    { 1, 4, "spbFlrZone", "Floor Zone" },
    { 1, 4, "spbFlrAcc", "Floor Accessibility" },
    { 2, 1, "spbTimeSet", "Time Set" },
    { 2, 1, "spbTimeZone", "Time Zone" },
    { 2, 1, "spbHoliday", "Holiday Set" },
    { 2, 1, "spbWorkShift", "Working Shift" },
    { 2, 2, "spbDept", "Department" },
    { 2, 2, "spbJob", "Job Title" },
    { 2, 2, "spbCardUser", "Card User List" },
    { 2, 2, "spbCardPIN", "Card PIN Setting" },
    { 2, 3, "spbFPlanSet", "Floor Plan Setting" },
    { 4, 2, "spbLType", "Leave Type" },
    { 4, 2, "spbLApply", "Leave Application" },
    { 4, 2, "spbLBulk", "Bulk Clear Leave List" },
    { 4, 2, "spbLBal", "ReCompute L.Balance" },
    { 4, 3, "spbGTTimer", "GT Time Set" },
    { 4, 3, "spbGTRoute", "GT Route Set" },
    { 4, 3, "spbGTShift", "GT Shift Set" },
    { 4, 3, "spbGTSChed", "GT Schedule Set" },
    { 4, 4, "spbSMS", "SMS Message" },
    { 4, 5, "spbCarPark", "Car Park Collection" },
};

struct OptionDef
{
    int group;
    const char *button;
    const char *caption;
    const char *panel;
    int menu; // the main menu whose page holds the button
};

const OptionDef kOptions[] = {
    { 31, "spbReload", "Reload Settings to Controller options", "pnlReload", 3 },
    { 32, "spbUpdCard", "Update Card Settings in Controller options", "pnlUpdCard", 3 },
    { 33, "spbDrOpera", "Door Operation options", "pnlDrOpera", 3 },
    { 41, "spbTAM", "Time Attendance options", "pnlTAM", 4 },
    { 51, "spbRTran", "Transaction Log  options", "pnlRTran", 5 },
    { 52, "spbRTAM", "Time Attendance Report options", "pnlRTAM", 4 },
    { 53, "spbRGTM", "Guard Tour Report options", "pnlRGTM", 4 },
    { 61, "spbDtExport", "Data Files Exporting/Importing", "pnlDtExport", 6 },
    { 62, "spbDtHKeep", "Data Files House Keeping", "pnlDtHKeep", 6 },
};

const OptionDef &optionDef(int group)
{
    for (const OptionDef &def : kOptions)
        if (def.group == group)
            return def;
    return kOptions[0];
}

// The inner pages of a main menu's page: a row of command buttons (sub 0:
// none) and option groups.
struct InnerPage
{
    int menu;
    const char *title;
    const char *name;
    int sub;
    QList<int> groups;
};

const InnerPage kInnerPages[] = {
    { 1, "Software", "tbsSoftware", 1, {} },
    { 1, "Hardware - Controller", "tbsHwCtrl", 2, {} },
    { 1, "Hardware - Door", "tbsHwDoor", 3, {} },
    { 1, "Hardware - Floor", "tbsHwFloor", 4, {} },
    { 2, "Time Setting", "tbsTimeSet", 1, {} },
    { 2, "Card User", "tbsCardUser", 2, {} },
    { 2, "Floor Plan", "tbsFPlan", 3, {} },
    { 4, "Time Attendance", "tbsTAM", 0, { 41, 52 } },
    { 4, "Leave Application", "tbsLeave", 2, {} },
    { 4, "Guard Tour", "tbsGTour", 3, { 53 } },
    { 4, "SMS Message", "tbsSMS", 4, {} },
    { 4, "Car Park", "tbsCarPark", 5, {} },
};

// The option groups shown directly on a main menu's page.
QList<int> pageGroups(int menu)
{
    switch (menu) {
    case 3:
        return { 31, 32, 33 };
    case 5:
        return { 51 };
    case 6:
        return { 61, 62 };
    default:
        return {};
    }
}

const char *innerTabsName(int menu)
{
    switch (menu) {
    case 1:
        return "pgcSystem";
    case 2:
        return "pgcData";
    default:
        return "pgcSubMod";
    }
}

// A tick list as wide as its items, no wider: the room beside it is the
// rights buttons'.
void fitToItems(QListWidget *list)
{
    list->setMinimumWidth(0);
    ShowItemsWhole(list);
    list->setFixedWidth(list->minimumWidth());
}

QString rightText(QChar digit)
{
    return ConvertAccessRight(u'1', QString(digit));
}

QString zeros(int length)
{
    return QString(length, u'0');
}

// A stored string cut or filled with "0" to its length.
QString fitted(QString text, int length)
{
    text = text.left(length);
    return text + zeros(length - int(text.size()));
}

StationTable &itemTable()
{
    TPortalisDB &db = PortalisDB();
    if (!db.MenuItemTable.active())
        db.OpenMenuItemTable();
    // Another reader may have left a filter; rows are reached by key only.
    if (db.MenuItemTable.isFiltered())
        db.MenuItemTable.clearFilter();
    if (db.MenuItemTable.indexName().compare(QStringLiteral("I_FIELD"), Qt::CaseInsensitive) != 0)
        db.MenuItemTable.setIndex(QStringLiteral("I_FIELD"));
    return db.MenuItemTable;
}

} // namespace

TfrmCmdAcc::TfrmCmdAcc(QWidget *owner)
    : SetupForm(cmdAccDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmCmdAcc"));
    // The seven-page control of the rights carries the form's page control
    // name; the kit's outer one holds it on its Setup page.
    pageControl()->setObjectName(QStringLiteral("pgcSetup"));

    auto *nameLabel = new QLabel(QStringLiteral("Tag Name"), tbsSetup());
    nameLabel->setObjectName(QStringLiteral("lblName"));
    m_ledName = new QLineEdit(tbsSetup());
    m_ledName->setObjectName(QStringLiteral("ledName"));
    m_ledName->setMaxLength(8);
    nameLabel->setBuddy(m_ledName);
    auto *descLabel = new QLabel(QStringLiteral("Description"), tbsSetup());
    descLabel->setObjectName(QStringLiteral("lblDesc"));
    m_ledDesc = new QLineEdit(tbsSetup());
    m_ledDesc->setObjectName(QStringLiteral("ledDesc"));
    m_ledDesc->setMaxLength(30);
    descLabel->setBuddy(m_ledDesc);

    m_pgcCmdAcc = new QTabWidget(tbsSetup());
    m_pgcCmdAcc->setObjectName(QStringLiteral("pgcCmdAcc"));
    for (int menu = 1; menu <= 7; ++menu)
        m_pgcCmdAcc->addTab(buildPage(menu), QLatin1String(kMenuPages[menu - 1].title));

    auto *fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(m_ledName, 0, 1);
    fields->addWidget(descLabel, 1, 0);
    fields->addWidget(m_ledDesc, 1, 1);
    auto *layout = new QVBoxLayout(tbsSetup());
    layout->addLayout(fields);
    layout->addWidget(m_pgcCmdAcc, 1);

    bindKeyEdit(m_ledName, QStringLiteral("T_NAME"));
    bindDetailEdit(m_ledDesc, QStringLiteral("T_DESC"));
    for (int menu = 1; menu <= 7; ++menu) {
        addDetailControl(m_checkLists.at(menu - 1));
        for (QWidget *button : std::as_const(m_pageButtons.at(menu - 1)))
            addDetailControl(button);
    }
    for (auto &menu : m_rows)
        menu.fill(zeros(RightsRecord::ItemRightsLength));
    m_menus.fill(zeros(RightsRecord::MenuRightsLength));
    // The grid lists names of eight characters; the rights pages take the
    // room, and the form grows as far as the screen lets it for them to
    // show whole when it is shown (ShowScrolledPagesWhole).
    setBodyStretch(0, 1);
    resize(790, 620);
}

QWidget *TfrmCmdAcc::buildPage(int menu)
{
    const MenuPage &def = kMenuPages[menu - 1];
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tbs") + QLatin1String(def.list).mid(3));
    // The tick list shows its items whole; the page scrolls rather than
    // squeeze it on a small screen.
    QWidget *content = ScrolledContent(page);
    auto *list = new QListWidget(content);
    list->setObjectName(QLatin1String(def.list));
    for (const char *text : def.items) {
        auto *item = new QListWidgetItem(QLatin1String(text), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    fitToItems(list);
    m_checkLists.at(menu - 1) = list;

    auto *layout = new QHBoxLayout(content);
    // The tick list as wide as its items, the buttons beside it as wide as
    // they need.
    layout->addWidget(list, 0);
    QTabWidget *inner = nullptr;
    for (const InnerPage &innerDef : kInnerPages) {
        if (innerDef.menu != menu)
            continue;
        if (!inner) {
            inner = new QTabWidget(content);
            inner->setObjectName(QLatin1String(innerTabsName(menu)));
            // Every tab whole: the page scrolls rather than cut them.
            inner->setUsesScrollButtons(false);
            inner->tabBar()->setElideMode(Qt::ElideNone);
            if (menu == 1)
                m_pgcSystem = inner;
        }
        auto *innerPage = new QWidget;
        innerPage->setObjectName(QLatin1String(innerDef.name));
        auto *innerLayout = new QGridLayout(innerPage);
        innerLayout->setColumnStretch(1, 1);
        inner->addTab(innerPage, QLatin1String(innerDef.title));
        if (innerDef.sub)
            addCommandButtons(innerPage, menu, innerDef.sub);
        for (const int group : innerDef.groups)
            addOptionButton(innerPage, group);
        innerLayout->setRowStretch(innerLayout->rowCount(), 1);
    }
    if (inner)
        layout->addWidget(inner, 1);
    const QList<int> groups = pageGroups(menu);
    if (!groups.isEmpty()) {
        auto *options = new QWidget(content);
        auto *optionsLayout = new QGridLayout(options);
        optionsLayout->setColumnStretch(1, 1);
        for (const int group : groups)
            addOptionButton(options, group);
        optionsLayout->setRowStretch(optionsLayout->rowCount(), 1);
        layout->addWidget(options, 1);
    }
    return page;
}

void TfrmCmdAcc::addCommandButtons(QWidget *page, int main, int sub)
{
    auto *grid = static_cast<QGridLayout *>(page->layout());
    for (const CommandDef &def : kCommands) {
        if (def.main != main || def.sub != sub)
            continue;
        const int row = grid->rowCount();
        auto *label = new QLabel(QLatin1String(def.label), page);
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(def.button).mid(3));
        auto *button = new QToolButton(page);
        button->setObjectName(QLatin1String(def.button));
        // As wide as the longer of the two rights it shows, so that it keeps
        // its width as the operator toggles it.
        int widest = 0;
        for (const QChar right : { u'0', u'F' }) {
            button->setText(rightText(right));
            widest = std::max(widest, button->sizeHint().width());
        }
        button->setMinimumWidth(widest);
        button->setText(kNoRight);
        connect(button, &QToolButton::clicked, this, [this, button] { commandButtonClick(button); });
        grid->addWidget(label, row, 0);
        grid->addWidget(button, row, 1);
        m_commandButtons.append({ main, sub, button });
        m_pageButtons.at(main - 1).append(button);
    }
}

void TfrmCmdAcc::addOptionButton(QWidget *page, int group)
{
    const OptionDef &def = optionDef(group);
    auto *grid = static_cast<QGridLayout *>(page->layout());
    const int row = grid->rowCount();
    auto *button = new QToolButton(page);
    button->setObjectName(QLatin1String(def.button));
    button->setText(QLatin1String(def.caption));
    button->setProperty("tag", group);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(button, &QToolButton::clicked, this, [this, group] { optionButtonClick(group); });
    auto *panel = new QLabel(QStringLiteral("0"), page);
    panel->setObjectName(QLatin1String(def.panel));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(40);
    grid->addWidget(button, row, 1);
    grid->addWidget(panel, row, 2);
    m_optionButtons.append({ group, button, panel });
    m_pageButtons.at(def.menu - 1).append(button);
}

QList<QToolButton *> TfrmCmdAcc::commandButtons(int main, int sub) const
{
    QList<QToolButton *> buttons;
    for (const CommandButton &b : m_commandButtons)
        if (b.main == main && b.sub == sub)
            buttons << b.button;
    return buttons;
}

QToolButton *TfrmCmdAcc::optionButton(int group) const
{
    for (const OptionButton &b : m_optionButtons)
        if (b.group == group)
            return b.button;
    return nullptr;
}

QLabel *TfrmCmdAcc::countPanel(int group) const
{
    for (const OptionButton &b : m_optionButtons)
        if (b.group == group)
            return b.panel;
    return nullptr;
}

QString TfrmCmdAcc::rowKey(const QString &name, int main, int sub)
{
    return name + QString::number(main) + QString::number(sub);
}

// ---------------------------------------------------------------- showing

void TfrmCmdAcc::FormShow()
{
    SetupForm::FormShow();
    // The items and the grid's title as translated.
    for (QListWidget *list : m_checkLists)
        fitToItems(list);
    TableGrid *names = grid();
    const int name = std::max(
        names->fontMetrics().horizontalAdvance(QString(8, u'W')), names->horizontalHeader()->sectionSizeHint(0));
    names->setMaximumWidth(name + names->verticalHeader()->width() + 2 * names->frameWidth()
        + names->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, names));
    m_pgcCmdAcc->setCurrentIndex(0);
    m_pgcSystem->setCurrentIndex(0);
}

void TfrmCmdAcc::ShowRecord()
{
    SetupForm::ShowRecord();
    StationTable &t = table();
    const QString name = t.fieldByName(QStringLiteral("T_NAME")).asString().trimmed();
    for (int n = 1; n <= 7; ++n)
        m_menus.at(n - 1)
            = fitted(t.fieldByName(QStringLiteral("T_MENU%1").arg(n)).asString(), RightsRecord::MenuRightsLength);
    for (auto &menu : m_rows)
        menu.fill(zeros(RightsRecord::ItemRightsLength));
    // By key, never by a filter text made of the name: a name with a quote
    // reads its own rows and no others.
    StationTable &items = itemTable();
    for (const RoleRow &row : RoleRows()) {
        if (!items.findKey(rowKey(name, row.main, row.sub)))
            continue;
        const QString stored = items.fieldByName(QStringLiteral("T_ITEMS")).asString();
        if (!stored.trimmed().isEmpty())
            m_rows.at(row.main - 1).at(row.sub - 1) = fitted(stored, RightsRecord::ItemRightsLength);
    }
    m_shownRows = m_rows;
    showRights();
}

void TfrmCmdAcc::showRights()
{
    for (int n = 1; n <= 7; ++n) {
        QListWidget *list = m_checkLists.at(n - 1);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(m_menus.at(n - 1).at(i) == u'F' ? Qt::Checked : Qt::Unchecked);
    }
    for (const CommandButton &b : std::as_const(m_commandButtons)) {
        const int k = int(commandButtons(b.main, b.sub).indexOf(b.button));
        b.button->setText(rightText(workRow(b.main, b.sub).at(k)));
    }
    for (const OptionButton &b : std::as_const(m_optionButtons))
        b.panel->setText(QString::number(workRow(b.group / 10, b.group % 10).count(u'F')));
}

void TfrmCmdAcc::ClearEntry()
{
    SetupForm::ClearEntry();
    m_menus.fill(zeros(RightsRecord::MenuRightsLength));
    for (auto &menu : m_rows)
        menu.fill(zeros(RightsRecord::ItemRightsLength));
    showRights();
    m_pgcCmdAcc->setCurrentIndex(0);
}

// ---------------------------------------------------------------- editing

void TfrmCmdAcc::commandButtonClick(QToolButton *button)
{
    button->setText(button->text() == rightText(u'0') ? rightText(u'F') : rightText(u'0'));
}

void TfrmCmdAcc::optionButtonClick(int group)
{
    QString &row = m_rows.at(group / 10 - 1).at(group % 10 - 1);
    TfrmSltCmdAcc dialog(this);
    dialog.setProperty("tag", group);
    dialog.Items = row;
    if (dialog.exec() != QDialog::Accepted)
        return;
    row = dialog.Items;
    countPanel(group)->setText(QString::number(row.count(u'F')));
}

bool TfrmCmdAcc::SaveChecks(bool adding)
{
    // A name that differs from the fixed role only in case would be a role
    // that Modify and Delete refuse for ever.
    const QString key = NormalizedKey();
    if (adding && key.toUpper() == kFixedRole) {
        ShowMessageBox(ProductName(), { QStringLiteral("Record already existed!"), recordLine(key) }, 1, this);
        return false;
    }
    return true;
}

QString TfrmCmdAcc::rowToWrite(int main, int sub) const
{
    if (IsOptionGroup(main * 10 + sub))
        return workRow(main, sub);
    QString row = zeros(RightsRecord::ItemRightsLength);
    const QList<QToolButton *> buttons = commandButtons(main, sub);
    for (int k = 0; k < buttons.size(); ++k)
        row[k] = ConvertAccessRight(u'0', buttons.at(k)->text()).at(0);
    return row;
}

void TfrmCmdAcc::WriteRecord(StationTable &t, bool adding)
{
    // The role row first, then its 20 rows; a table error on any of them
    // puts back what this save wrote, so that no role is left without its
    // rows, nor its rows half changed.
    RowUndo undo;
    const QString index = descriptor().keyIndex;
    if (!adding)
        undo.changing(t, index, t.fieldByName(QStringLiteral("T_NAME")).asString());
    SetupForm::WriteRecord(t, adding);
    for (int n = 1; n <= 7; ++n) {
        QString menu = zeros(RightsRecord::MenuRightsLength);
        const QListWidget *list = m_checkLists.at(n - 1);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                menu[i] = u'F';
        t.fieldByName(QStringLiteral("T_MENU%1").arg(n)).setAsString(menu);
    }
    const QString name = t.fieldByName(QStringLiteral("T_NAME")).asString().trimmed();
    // The role row keeps what another station changed that the operator left.
    if (!adding)
        KeepOthersChanges(t);
    t.post();
    if (adding)
        undo.added(t, index, t.fieldByName(QStringLiteral("T_NAME")).asString());
    try {
        StationTable &items = itemTable();
        for (const RoleRow &row : RoleRows()) {
            const QString key = rowKey(name, row.main, row.sub);
            const bool appending = !items.findKey(key);
            const QString rights = rowToWrite(row.main, row.sub);
            if (!adding && !appending && rights == m_shownRows.at(row.main - 1).at(row.sub - 1))
                continue;
            if (!appending)
                undo.changing(items, QStringLiteral("I_FIELD"), key);
            // A row refused is not written, nor left to be posted by the next move.
            const std::optional<DbfError> refused = TryWrite(items, [&] {
                if (appending) {
                    items.append();
                    items.fieldByName(QStringLiteral("T_FIELD")).setAsString(key);
                } else {
                    items.edit();
                }
                items.fieldByName(QStringLiteral("T_NAME")).setAsString(name);
                items.fieldByName(QStringLiteral("T_MAIN")).setAsString(QString::number(row.main));
                items.fieldByName(QStringLiteral("T_SUB")).setAsString(QString::number(row.sub));
                items.fieldByName(QStringLiteral("T_ITEMS")).setAsString(rights);
                items.post();
            });
            if (refused) {
                if (!appending)
                    undo.forgetLast();
                throw *refused;
            }
            if (appending)
                undo.added(items, QStringLiteral("I_FIELD"), key);
        }
    } catch (const DbfError &) {
        undo.undo();
        throw;
    }
    // The form pattern posts the role row after this: it is written already,
    // so that post finds nothing to change.
    t.edit();
}

bool TfrmCmdAcc::IsFixedRow() const
{
    return currentKey().trimmed().toUpper() == kFixedRole;
}

void TfrmCmdAcc::AfterDelete(const QString &key)
{
    // Each of the role's rows by its key: a role whose name starts with this
    // one keeps every row. A table error part way brings back the rows
    // already deleted before it is passed on.
    const QString name = key.trimmed();
    RowUndo undo;
    try {
        StationTable &items = itemTable();
        for (const RoleRow &row : RoleRows())
            if (items.findKey(rowKey(name, row.main, row.sub))) {
                // A row another station deleted meanwhile is gone already:
                // nothing to delete, nor to put back.
                const std::optional<DbfError> refused = RefusalOf([&] { undo.remove(items); });
                if (refused && refused->code() != DbfError::RecordGone)
                    throw *refused;
            }
    } catch (const DbfError &) {
        undo.undo();
        throw;
    }
}
