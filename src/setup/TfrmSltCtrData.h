#pragma once
// "Controller List": the picker of a controller for the door, interlock and
// guard tour forms and the main menu's commands. Beside the grid, read-only,
// the type text of the current controller. With Tag 1 it lists only door
// access controllers of two doors or more; the restriction is on its own
// view of the table, never on the data module's ControllerTable.

#include "ui/TfrmSelData.h"

class TfrmSltCtrData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltCtrData(QWidget *owner = nullptr);

    // Set before the picker is shown: 1 restricts the list, 0 lists every controller.
    void setTag(int tag);
    int tag() const;

    QLineEdit *edtCType() const { return m_edtCType; }

protected:
    void ShowDetail() override;

private:
    QLineEdit *m_edtCType;
};
