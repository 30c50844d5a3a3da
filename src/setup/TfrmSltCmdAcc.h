#pragma once
// "Command Accessibility Sub-Items": the commands of one option group of a
// role, ticked where the role's row grants them. The group is the dialog's
// "tag" property (m * 10 + s), set before it is shown; OK writes the row back
// as "F" for a ticked command and "0" for the rest up to 50.

#include "ui/PromptDialog.h"

class QListWidget;
class QPushButton;
class RadioGroup;

class TfrmSltCmdAcc : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmSltCmdAcc(QWidget *owner = nullptr);

    // The row's 50 characters: given before showing, written by OK.
    QString Items;

    QListWidget *clbCmdList() const { return m_clbCmdList; }
    RadioGroup *rdgOptions() const { return m_rdgOptions; }
    QPushButton *bbnOK() const { return m_bbnOK; }
    QPushButton *bbnCancel() const { return m_bbnCancel; }

protected:
    void FormShow() override;

private:
    void rdgOptionsClick(int index);
    void bbnOKClick();

    QListWidget *m_clbCmdList;
    RadioGroup *m_rdgOptions;
    QPushButton *m_bbnOK;
    QPushButton *m_bbnCancel;
};
