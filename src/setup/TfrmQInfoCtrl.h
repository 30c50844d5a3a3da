#pragma once
// "Controller Setting" for one controller, opened from the live controller
// list on the row of the controller table its opener made current: the
// controller form's pages "S&etup" and "De&tail" (ControllerPages) with
// Close, Modify, Report and Upload only. It shows and modifies that one row
// and never moves the table; name, bus and unit are never writable, and the
// live controller slot is left to the opener's reload after it closes.
//
// Beside the controller form's rules: the entries lock by mode only; the
// door list is set and locked by the type chosen, never by a mode change;
// the site is saved whatever the bus.

#include "setup/ControllerPages.h"
#include "store/HeldRow.h"
#include "ui/PromptDialog.h"

class QFrame;
class QPushButton;

class TfrmQInfoCtrl : public PromptDialog, protected ControllerPages
{
    Q_OBJECT
public:
    explicit TfrmQInfoCtrl(QWidget *owner = nullptr);

    // The translated caption, set when the dialog is shown.
    QString BaseCaption;

    QFrame *pnlControl() const { return m_pnlControl; }
    QPushButton *bbnClose() const { return m_bbnClose; }
    QPushButton *bbnMod() const { return m_bbnMod; }
    QPushButton *bbnRep() const { return m_bbnRep; }
    QPushButton *bbnSend() const { return m_bbnSend; }
    QTabWidget *pgcController() const { return m_pgcController; }

    // The upload of the current row (clearing: the cleared settings).
    void SendControllerSettings(bool clearing);

public slots:
    // Page Setup and the current row shown.
    void FormActivate();
    void bbnModClick();
    void bbnCloseClick();
    void bbnRepClick();
    void bbnSendClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowRecord();
    void SetEditMode(bool editing);
    bool SaveRecord();
    void toBrowse();
    bool hasRow();
    // The controller the opener put ControllerTable on, held on the dialog's
    // own handle from its first use: whatever moves ControllerTable while the
    // dialog is open cannot redirect what it writes or sends.
    StationTable &controllers();
    // Back on the controller held before a write or an upload; false, after
    // "No record found!", when it has gone.
    bool findRowAgain();

    QFrame *m_pnlControl = nullptr;
    QPushButton *m_bbnClose = nullptr;
    QPushButton *m_bbnMod = nullptr;
    QPushButton *m_bbnRep = nullptr;
    QPushButton *m_bbnSend = nullptr;
    QTabWidget *m_pgcController = nullptr;
    QWidget *m_tbsSetup = nullptr;
    HeldRow m_row { QStringLiteral("I_NAME"), QStringLiteral("T_NAME") };
    bool m_holdTried = false;
};
