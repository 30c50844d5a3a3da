#pragma once
// "Working Shift List": the picker through which a form chooses a working
// shift (card users, attendance; other subsystems reach it through the
// opener registry as "TfrmSltWSData"). Beside the grid it shows the current
// shift's times read-only: under "Define Working Hour" the start, end and
// minimum work time of the nine day types and "Out Grace (min)", under
// "Define Meal Break Hour" the meal break's start, end and deduction. Add New
// needs no right: it always opens the working shift form.

#include "ui/TfrmSelData.h"

#include <QMap>

class QLineEdit;

class TfrmSltWSData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltWSData(QWidget *owner = nullptr);

    // The read-only edit that shows a field of the current shift ("T_MONS", "T_GRACE").
    QLineEdit *defineEdit(const QString &fieldName) const { return m_edits.value(fieldName); }

protected:
    void ShowDetail() override;

private:
    QMap<QString, QLineEdit *> m_edits;
};
