/*
 * Asks for a password in a modal dialog and reports the answer as a bool. Ask makes the form on
 * the stack, gives it the stored password and runs it; Enter in the edit then compares the two
 * through LoginCheck and ends the dialog either way.
 */
#include "shell/TPassWordEntryForm.h"

#include "shell/LoginCheck.h"
#include "store/MessageService.h"
#include "ui/ApplyLanguage.h"
#include "ui/PasswordEdit.h"

#include <QGroupBox>
#include <QVBoxLayout>

TPassWordEntryForm::TPassWordEntryForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("PassWordEntryForm"));
    setWindowTitle(ProductName());
    auto *group = new QGroupBox(QStringLiteral("Please enter your password"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    m_entry = new PasswordEdit(group, "PasswordEntry", PasswordLength);
    connect(m_entry, &QLineEdit::returnPressed, this, &TPassWordEntryForm::PasswordEntryEnter);
    auto *inner = new QVBoxLayout(group);
    inner->addWidget(m_entry);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    m_entry->setMinimumWidth(220);
    // Comes last, so the size hint already counts both layouts and the edit's minimum width.
    setFixedSize(sizeHint());
}

void TPassWordEntryForm::FormShow()
{
    setWindowTitle(ProductName());
    ApplyLanguage(this);
}

void TPassWordEntryForm::PasswordEntryEnter()
{
    if (LoginCheck::PasswordAgain(m_entry->text(), m_stored)) {
        accept();
        return;
    }
    // The box has this form as its owner, so it comes before reject() ends the dialog.
    ShowMessageBox(
        ProductName(), TMsgBoxRec { QStringLiteral("Error :"), QStringLiteral("Invalid Password!") }, 1, this);
    reject();
}

bool TPassWordEntryForm::Ask(QWidget *owner, const QString &storedPassword)
{
    TPassWordEntryForm form(owner);
    form.setStoredPassword(storedPassword);
    return form.exec() == QDialog::Accepted;
}
