#pragma once
// The login dialog: the operator's user ID and password, asked at start-up
// and after every log-out. It has no system menu: it closes with OK or
// Cancel (or Esc). Enter in the user ID goes on to the password; Enter in
// the password is OK.

#include "ui/PromptDialog.h"

class QGroupBox;
class QLineEdit;
class TDBLabel3D;

class TLoginForm : public PromptDialog
{
    Q_OBJECT
public:
    // The width of a user ID in the software user table.
    static constexpr int UserIdLength = 8;
    static constexpr int PasswordLength = 16;

    explicit TLoginForm(QWidget *owner = nullptr);

    QLineEdit *UserId() const { return m_userId; }
    QLineEdit *Password() const { return m_password; }
    TDBLabel3D *dblVersion() const { return m_version; }

    // Shows the dialog until it is closed with OK and a user ID (true, with
    // the user ID and the password as typed) or in any other way (false).
    // OK with a blank user ID says so in an error box and asks again.
    static bool AskUser(QWidget *owner, QString &userId, QString &password);

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_userId = nullptr;
    QLineEdit *m_password = nullptr;
    TDBLabel3D *m_version = nullptr;
};
