/*
 * Edits the software users on top of SetupForm, which is told through a descriptor which table,
 * indexes and titles to use. The constructor builds the page and registers its controls,
 * ShowRecord and ClearEntry fill or empty them, and WriteRecord puts them back into the table's
 * fields. Role, department and job title are chosen through pickers and cannot be typed. The
 * password goes one way only: it is hashed on writing and not shown again.
 */
#include "setup/TfrmSysUser.h"

#include "setup/TfrmFindSelCmdAcc.h"
#include "store/PasswordHash.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/PasswordEdit.h"
#include "ui/TSltTagDescForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Table, open and pack are given as pointers to members of TPortalisDB, so the base class can work
// on this table without naming it.
SetupFormDescriptor sysUserDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Software User Setting");
    d.component = QStringLiteral("SysUser");
    d.table = &TPortalisDB::SysUserTable;
    d.open = &TPortalisDB::OpenSysUserTable;
    d.pack = &TPortalisDB::PackSysUserTable;
    d.keyIndex = QStringLiteral("I_USERID");
    d.descIndex = QStringLiteral("I_USERN");
    d.gridColumns = { { QStringLiteral("T_USERID"), QStringLiteral("User ID") } };
    d.nameTitle = QStringLiteral("User ID");
    d.descTitle = QStringLiteral("User Name");
    d.quietDeleteWhenEmpty = true;
    d.findWhenEmpty = true;
    d.findChoices = { QStringLiteral("User ID"), QStringLiteral("User Name") };
    return d;
}

// The limit also holds for text set by the program: a picked name of 15 characters put into an
// edit of 12 is cut to its first 12, and that is what gets written.
QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QToolButton *makePickButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    return button;
}

// Compared on reading and written on saving, so both directions use the same mark for a ticked
// box.
const QString kYes = QStringLiteral("Y");

} // namespace

TfrmSysUser::TfrmSysUser(QWidget *owner)
    : SetupForm(sysUserDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmSysUser"));
    QWidget *page = tbsSetup();
    m_edtUserID = makeEdit(page, "edtUserID", 8);
    m_edtUserName = makeEdit(page, "edtUserName", 30);
    m_edtCmdAcc = makeEdit(page, "edtCmdAcc", 12);
    m_edtDept = makeEdit(page, "edtDept", 12);
    m_edtJob = makeEdit(page, "edtJob", 12);
    // These three change only through their "..." buttons, so they take neither typing nor focus.
    // Their contents therefore come from a record or from a picker.
    for (QLineEdit *picked : { m_edtCmdAcc, m_edtDept, m_edtJob }) {
        picked->setReadOnly(true);
        picked->setFocusPolicy(Qt::NoFocus);
    }
    m_btnCmdAcc = makePickButton(page, "btnCmdAcc");
    m_btnDepart = makePickButton(page, "btnDepart");
    m_btnJob = makePickButton(page, "btnJob");
    m_edtPasswd = new PasswordEdit(page, "edtPasswd", PasswordLength);
    m_chbPIN = new QCheckBox(QStringLiteral("Allow Card PIN Changing"), page);
    m_chbPIN->setObjectName(QStringLiteral("chbPIN"));
    m_chbRemote = new QCheckBox(QStringLiteral("Allow Remote Accessibility"), page);
    m_chbRemote->setObjectName(QStringLiteral("chbRemote"));

    auto *grid = new QGridLayout(page);
    // One entry per line of the page, in display order; a null button leaves the third column
    // empty.
    const struct
    {
        const char *label;
        QLineEdit *edit;
        QToolButton *button;
    } rows[] = {
        { "User ID", m_edtUserID, nullptr },
        { "User Name", m_edtUserName, nullptr },
        { "Command Accessibility", m_edtCmdAcc, m_btnCmdAcc },
        { "Department", m_edtDept, m_btnDepart },
        { "Job Title", m_edtJob, m_btnJob },
        { "Login Password", m_edtPasswd, nullptr },
    };
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(QLatin1String(r.label), page);
        label->setBuddy(r.edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.edit, row, 1);
        if (r.button)
            grid->addWidget(r.button, row, 2);
        ++row;
    }
    // The six lines above took rows 0 to 5, so the check boxes go to rows 6 and 7, and the stretch
    // falls on row 8, which keeps the lines together at the top.
    grid->addWidget(m_chbPIN, row++, 1, 1, 2);
    grid->addWidget(m_chbRemote, row++, 1, 1, 2);
    grid->setRowStretch(row, 1);

    // The user ID is bound as the key and is not among the detail controls below. The three picked
    // edits are not listed there either: their buttons stand for them.
    bindKeyEdit(m_edtUserID, QStringLiteral("T_USERID"));
    // The name first: modify mode puts the focus on it.
    for (QWidget *control : std::initializer_list<QWidget *> {
             m_edtUserName, m_edtPasswd, m_btnCmdAcc, m_btnDepart, m_btnJob, m_chbPIN, m_chbRemote })
        addDetailControl(control);

    connect(m_btnCmdAcc, &QToolButton::clicked, this, &TfrmSysUser::btnCmdAccClick);
    connect(m_btnDepart, &QToolButton::clicked, this, &TfrmSysUser::btnDepartClick);
    connect(m_btnJob, &QToolButton::clicked, this, &TfrmSysUser::btnJobClick);
}

void TfrmSysUser::ShowRecord()
{
    StationTable &t = table();
    m_edtUserID->setText(t.fieldByName(QStringLiteral("T_USERID")).asString());
    m_edtUserName->setText(t.fieldByName(QStringLiteral("T_USERN")).asString());
    m_edtCmdAcc->setText(t.fieldByName(QStringLiteral("T_MENU")).asString());
    m_edtDept->setText(t.fieldByName(QStringLiteral("T_DEPART")).asString());
    m_edtJob->setText(t.fieldByName(QStringLiteral("T_TITLE")).asString());
    // Only an exact "Y" ticks a box. A blank field shows as unticked and is written as "N" at the
    // next save.
    m_chbPIN->setChecked(t.fieldByName(QStringLiteral("T_CHGPIN")).asString() == kYes);
    m_chbRemote->setChecked(t.fieldByName(QStringLiteral("T_REMOTE")).asString() == kYes);
    // The stored form is a hash: there is nothing to show.
    m_edtPasswd->clear();
}

void TfrmSysUser::ClearEntry()
{
    // The user ID is missing from the list below: it is the key edit bound to SetupForm, whose own
    // clearing runs first.
    SetupForm::ClearEntry();
    for (QLineEdit *edit : { m_edtUserName, m_edtCmdAcc, m_edtDept, m_edtJob, m_edtPasswd })
        edit->clear();
    m_chbPIN->setChecked(false);
    m_chbRemote->setChecked(false);
}

void TfrmSysUser::WriteRecord(StationTable &t, bool adding)
{
    // Only the user name is trimmed. The picked texts go in as the pickers gave them, and T_USERID
    // is not set here, being the bound key.
    t.fieldByName(QStringLiteral("T_USERN")).setAsString(m_edtUserName->text().trimmed());
    t.fieldByName(QStringLiteral("T_MENU")).setAsString(m_edtCmdAcc->text());
    t.fieldByName(QStringLiteral("T_DEPART")).setAsString(m_edtDept->text());
    t.fieldByName(QStringLiteral("T_TITLE")).setAsString(m_edtJob->text());
    t.fieldByName(QStringLiteral("T_CHGPIN")).setAsString(m_chbPIN->isChecked() ? kYes : QStringLiteral("N"));
    t.fieldByName(QStringLiteral("T_REMOTE")).setAsString(m_chbRemote->isChecked() ? kYes : QStringLiteral("N"));
    // Blanks are part of a password: the edit is taken as typed.
    const QString typed = m_edtPasswd->text();
    // ShowRecord leaves the password edit empty, so when modifying an empty edit means "unchanged"
    // and the stored hash stays. When adding there is no earlier hash to keep, and one is written
    // in any case.
    if (adding || !typed.isEmpty())
        t.fieldByName(QStringLiteral("T_PASS")).setAsString(HashPassword(typed));
}

void TfrmSysUser::btnCmdAccClick()
{
    // The present role is passed as the start value. When the picker returns nothing the edit
    // keeps its text; the same holds for the two pickers below.
    if (const auto role = TfrmFindSelCmdAcc::Pick(m_edtCmdAcc->text(), this))
        m_edtCmdAcc->setText(*role);
}

void TfrmSysUser::btnDepartClick()
{
    // Both this list and the job titles come from the one form, told apart by the List value. The
    // choice reaches the table only when WriteRecord runs.
    if (const auto name = TSltTagDescForm::Pick(TSltTagDescForm::List::Departments, m_edtDept->text(), this))
        m_edtDept->setText(*name);
}

void TfrmSysUser::btnJobClick()
{
    if (const auto name = TSltTagDescForm::Pick(TSltTagDescForm::List::JobTitles, m_edtJob->text(), this))
        m_edtJob->setText(*name);
}
