#pragma once
// "SMS Card User Message Setting": gives one SMS message to one SMS user or
// to a chosen group of SMS users. Each user's card record keeps the message's
// tag (T_SMSDATA), and the text goes to every controller that is not a lift
// controller, one download run and one result window per user. The message
// form's Upload opens it with the message in MessageTag, MessageText and
// MessageLength.
//
// The group list is read through the form's own view of the card user
// table, so no filter or position of the shared card user table is touched.

#include "ui/PromptDialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;
class RadioGroup;
class TSendDataForm;

class TfrmSMSCardSet : public PromptDialog
{
    Q_OBJECT
public:
    static constexpr int IndividualHeight = 154;
    static constexpr int GroupHeight = 580;

    explicit TfrmSMSCardSet(QWidget *owner = nullptr);

    QString MessageTag;
    QString MessageText;
    int MessageLength = 0;

    // The download dialog the uploads run (not owned); the station's one when none is given.
    void setSendDataForm(TSendDataForm *dialog) { m_sendDataForm = dialog; }

    RadioGroup *rdgSelUser() const { return m_rdgSelUser; }
    QLineEdit *edtUser() const { return m_edtUser; }
    QToolButton *spbUser() const { return m_spbUser; }
    QPushButton *bbnSend() const { return m_bbnSend; }
    QPushButton *bbnClose() const { return m_bbnClose; }
    QWidget *pnlGroupSet() const { return m_pnlGroupSet; }
    QListWidget *clbSMSUser() const { return m_clbSMSUser; }
    RadioGroup *rdgSelAll() const { return m_rdgSelAll; }
    // How many times the group list was loaded.
    int groupLoads() const { return m_groupLoads; }

public slots:
    void bbnSendClick();
    void spbUserClick();
    void rdgSelUserClick();
    void rdgSelAllClick();

protected:
    void FormShow() override;

private:
    bool uploadGranted() const;
    bool anyChecked() const;
    void updateSendButton();
    void LoadGroupList();
    // Sends the message for one card: a download run and its result window.
    void SendMessageFor(const QString &cardNo);
    // Writes the message's tag into the card's record when the card exists.
    void AssignTag(const QString &cardNo);

    RadioGroup *m_rdgSelUser;
    QLineEdit *m_edtUser;
    QToolButton *m_spbUser;
    QPushButton *m_bbnSend;
    QPushButton *m_bbnClose;
    QWidget *m_pnlGroupSet;
    QListWidget *m_clbSMSUser;
    RadioGroup *m_rdgSelAll;
    QWidget *m_pnlStatus;
    QProgressBar *m_ggeStatus;
    QLabel *m_lblStatusTop;
    QLabel *m_lblStatusBottom;
    TSendDataForm *m_sendDataForm = nullptr;
    bool m_cardPicked = false;
    bool m_settingChecks = false;
    int m_groupLoads = 0;
};
