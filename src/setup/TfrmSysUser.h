#pragma once
// "Software User Setting": the people who run the station. A user's role,
// department and job title are only picked from their lists; the edits that
// show them never take typing. The password is stored as a one-way hash and
// never shown: the password edit is empty in every mode; saving a modified
// user with it empty keeps the stored password, a new user saved with it
// empty gets the hash of the empty password. Any user may be deleted, the
// logged-in and the default one included. Not downloaded to the controllers.

#include "kit/SetupForm.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

class TfrmSysUser : public SetupForm
{
    Q_OBJECT
public:
    // The longest password the station's password edits take.
    static constexpr int PasswordLength = 16;

    explicit TfrmSysUser(QWidget *owner = nullptr);

    QLineEdit *edtUserID() const { return m_edtUserID; }
    QLineEdit *edtUserName() const { return m_edtUserName; }
    QLineEdit *edtCmdAcc() const { return m_edtCmdAcc; }
    QLineEdit *edtDept() const { return m_edtDept; }
    QLineEdit *edtJob() const { return m_edtJob; }
    QLineEdit *edtPasswd() const { return m_edtPasswd; }
    QCheckBox *chbPIN() const { return m_chbPIN; }
    QCheckBox *chbRemote() const { return m_chbRemote; }
    QToolButton *btnCmdAcc() const { return m_btnCmdAcc; }
    QToolButton *btnDepart() const { return m_btnDepart; }
    QToolButton *btnJob() const { return m_btnJob; }

public slots:
    void btnCmdAccClick();
    void btnDepartClick();
    void btnJobClick();

protected:
    void ShowRecord() override;
    void ClearEntry() override;
    void WriteRecord(StationTable &table, bool adding) override;

private:
    QLineEdit *m_edtUserID;
    QLineEdit *m_edtUserName;
    QLineEdit *m_edtCmdAcc;
    QLineEdit *m_edtDept;
    QLineEdit *m_edtJob;
    QLineEdit *m_edtPasswd;
    QCheckBox *m_chbPIN;
    QCheckBox *m_chbRemote;
    QToolButton *m_btnCmdAcc;
    QToolButton *m_btnDepart;
    QToolButton *m_btnJob;
};
