#pragma once
// "Password Setting": the logged-in user changes their own password in three
// steps through one masked edit, each confirmed with Enter: the current
// password (checked against the stored form, an old reversible one
// included), the new one (empty allowed), and the new one again. A wrong
// current password keeps step 1; a verification that differs keeps step 3
// with the new password standing. The new password is stored as a hash in
// the user's row, found again by its user ID when it is written: a row that
// has gone meanwhile is reported and no row is written. The current user's
// record takes the new stored form at once, so that the password asked
// again before log-out is the new one.

#include "ui/PromptDialog.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class TChgPassForm : public PromptDialog
{
    Q_OBJECT
public:
    static constexpr int PasswordLength = 16;

    explicit TChgPassForm(QWidget *owner = nullptr);

    QLineEdit *Password() const { return m_password; }
    QGroupBox *GroupBox() const { return m_group; }
    QPushButton *bbnCancel() const { return m_cancel; }
    int step() const { return m_step; }

public slots:
    // Enter in the password edit.
    void PasswordEnter();

protected:
    void FormShow() override;

private:
    void showStep(int step);
    void storeNewPassword();

    QGroupBox *m_group;
    QLineEdit *m_password;
    QPushButton *m_cancel;
    int m_step = 1;
    QString m_userId;
    bool m_found = false;
    QString m_stored; // the stored form of the current password
    QString m_newPassword;
};
