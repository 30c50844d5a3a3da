#pragma once
// The password asked again before a log-out or a shutdown. The opener gives
// it the current user's stored password; Enter in the one edit decides, once:
// the right password closes it with OK, a wrong one is told in an error box
// and closes it with Cancel. Closing it in any other way is Cancel.

#include "ui/PromptDialog.h"

class QLineEdit;

class TPassWordEntryForm : public PromptDialog
{
    Q_OBJECT
public:
    static constexpr int PasswordLength = 16;

    explicit TPassWordEntryForm(QWidget *owner = nullptr);

    // The stored form of the password, as the current user's record holds it.
    void setStoredPassword(const QString &stored) { m_stored = stored; }
    QLineEdit *PasswordEntry() const { return m_entry; }

    // Shows the dialog for the stored password given; true when it closed with OK.
    static bool Ask(QWidget *owner, const QString &storedPassword);

public slots:
    // Enter in PasswordEntry.
    void PasswordEntryEnter();

protected:
    void FormShow() override;

private:
    QLineEdit *m_entry = nullptr;
    QString m_stored;
};
