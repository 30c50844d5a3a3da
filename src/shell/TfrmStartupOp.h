#pragma once
// The start-up options dialog: the serial port and speed of bus 0, whether
// the table files are checked and reindexed before they open, and whether
// they are copied to BACKUP at shutdown. Shown once, at the main window's
// first activation; Cancel ends the program there.

#include "ui/PromptDialog.h"

class QCheckBox;
class QComboBox;
class RadioGroup;

class TfrmStartupOp : public PromptDialog
{
    Q_OBJECT
public:
    // What the operator chose with OK.
    struct Choice
    {
        int commPort = 0; // 0: no serial bus 0
        int commBaud = 9600;
        bool validate = false;
        bool reindex = false;
        bool backup = false;
    };

    explicit TfrmStartupOp(QWidget *owner = nullptr);

    RadioGroup *rdgComm0() const { return m_comm0; }
    QComboBox *cmbBaud() const { return m_baud; }
    QCheckBox *chbBFCheck() const { return m_bfCheck; }
    QCheckBox *chbReindex() const { return m_reindex; }
    QCheckBox *chbBackup() const { return m_backup; }

    // Valid once the dialog closed with OK.
    Choice choice() const;

    // Shows the dialog with commPort chosen; true with OK.
    static bool Ask(QWidget *owner, int commPort, Choice &choice);

public slots:
    // OK: a speed that is not a number is refused and the dialog stays.
    void accept() override;

protected:
    void FormShow() override;

private:
    RadioGroup *m_comm0 = nullptr;
    QComboBox *m_baud = nullptr;
    QCheckBox *m_bfCheck = nullptr;
    QCheckBox *m_reindex = nullptr;
    QCheckBox *m_backup = nullptr;
};
