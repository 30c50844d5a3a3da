/*
 * Runs a password change as a small state machine over a single edit. The constructor loads the
 * user's stored password; each Enter then goes to PasswordEnter, which acts on m_step and either
 * moves on through showStep or clears the edit and stays. After the last step storeNewPassword
 * looks the row up afresh, writes the hash and closes the dialog. The user table is shared through
 * the data module, so each lookup also changes its index and position.
 */
#include "setup/TChgPassForm.h"

#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/HeldRow.h"
#include "store/MessageService.h"
#include "store/PasswordHash.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/PasswordEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indexed by step - 1, as steps count from 1 to 3. The captions stay in English here and are
// translated when a step is shown.
const char *const kStepCaptions[] = { "Current Password", "New Password", "Verify Password" };

// The user's row, found by its exact ID; false when there is none.
bool findUser(StationTable &users, const QString &userId)
{
    TPortalisDB &db = PortalisDB();
    if (!users.isOpen())
        db.OpenSysUserTable();
    // findKey searches by the current index, so the user ID index must be chosen first. It stays
    // chosen afterwards.
    users.setIndexName(QStringLiteral("I_USERID"));
    users.first();
    // A blank ID is refused before the search. Callers may use the fields of the current row only
    // after true.
    return !userId.trimmed().isEmpty() && users.findKey(userId.trimmed());
}

} // namespace

TChgPassForm::TChgPassForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("ChgPassForm"));
    setWindowTitle(QStringLiteral("Password Setting"));
    m_group = new QGroupBox(QLatin1String(kStepCaptions[0]), this);
    m_group->setObjectName(QStringLiteral("GroupBox1"));
    m_password = new PasswordEdit(m_group, "Password", PasswordLength);
    m_password->setMinimumWidth(220);
    connect(m_password, &QLineEdit::returnPressed, this, &TChgPassForm::PasswordEnter);
    auto *inner = new QVBoxLayout(m_group);
    inner->addWidget(m_password);
    m_cancel = makeCancelButton();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addLayout(buttons);
    // Taken once the layout is filled, since the size hint depends on what the layout holds.
    setFixedSize(sizeHint());

    // Copied once and used for both lookups, so the dialog keeps to the user it was opened for.
    m_userId = CurrentUser().userId;
    try {
        StationTable &users = PortalisDB().SysUserTable;
        // If the lookup throws, m_found stays false: the dialog still opens, but step 1 refuses
        // whatever is typed.
        m_found = findUser(users, m_userId);
        if (m_found)
            m_stored = users.fieldByName(QStringLiteral("T_PASS")).asString();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TChgPassForm::FormShow()
{
    PromptDialog::FormShow();
    // On the first show this is step 1; it also replaces the untranslated title set by the
    // constructor.
    showStep(m_step);
}

void TChgPassForm::showStep(int step)
{
    m_step = step;
    m_group->setTitle(Translate(QLatin1String(kStepCaptions[step - 1])));
    m_password->clear();
    m_password->setFocus();
}

void TChgPassForm::PasswordEnter()
{
    const QString typed = m_password->text();
    switch (m_step) {
    case 1:
        if (!m_found || !VerifyPassword(typed, m_stored).ok) {
            ShowError(QStringLiteral("Invalid password!"), this);
            m_password->clear();
            return;
        }
        showStep(2);
        break;
    case 2:
        // Held in memory only; the table is not written before the repeated entry matches.
        m_newPassword = typed;
        showStep(3);
        break;
    default:
        if (typed != m_newPassword) {
            ShowError(QStringLiteral("Password verification fail!"), this);
            m_password->clear();
            return;
        }
        storeNewPassword();
        break;
    }
}

void TChgPassForm::storeNewPassword()
{
    StationTable &users = PortalisDB().SysUserTable;
    try {
        // Looked up again: the row may have gone, and another user's row
        // must never take the password.
        if (!findUser(users, m_userId)) {
            ShowError(QStringLiteral("No record found!"), this);
            reject();
            return;
        }
        // Hashed before edit(), so the row is in edit state only for the assignment and the post.
        const QString stored = HashPassword(m_newPassword);
        users.edit();
        users.fieldByName(QStringLiteral("T_PASS")).setAsString(stored);
        users.post();
        if (CurrentUser().userId == m_userId)
            CurrentUser().password = stored;
    } catch (const DbfError &error) {
        // A failure after edit() can leave the shared table in edit state; cancel() drops the
        // unfinished change. The open test comes first because the error may have come from
        // opening the table.
        if (users.isOpen() && users.state() != DbfTable::Browse)
            users.cancel();
        TellWriteError(error, m_userId, this);
        // A user another station deleted meanwhile has no password to
        // change; any other failure leaves the new one typed for a second Enter.
        if (error.code() == DbfError::RecordGone)
            reject();
        return;
    }
    ShowInfo(QStringLiteral("Password changed!"), QString(), this);
    accept();
}
