#pragma once
// "Controller Setting" for one controller, opened from the live controller
// list on the controller of the name it gives (ExecFor): the
// controller form's pages "S&etup" and "De&tail" (ControllerPages) in a
// one-row dialog (OneRowDialog: Close, Modify, Report and Upload only). It
// shows and modifies that one row and never moves the table; name, bus and
// unit are never writable, and the live controller slot is left to the
// opener's reload after it closes.
//
// Beside the controller form's rules: the entries lock by mode only; the
// door list is set and locked by the type chosen, never by a mode change;
// the site is saved whatever the bus.

#include "kit/OneRowDialog.h"
#include "setup/ControllerPages.h"

class TfrmQInfoCtrl : public OneRowDialog, protected ControllerPages
{
    Q_OBJECT
public:
    explicit TfrmQInfoCtrl(QWidget *owner = nullptr);

    QTabWidget *pgcController() const { return m_pgcController; }

    // The upload of the current row (clearing: the cleared settings).
    void SendControllerSettings(bool clearing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void ShowRow() override;
    void SetEditMode(bool editing) override;
    void WriteRow(StationTable &t) override;
    void Upload() override;

private:
    QTabWidget *m_pgcController = nullptr;
};
