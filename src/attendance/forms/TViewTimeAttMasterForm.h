#pragma once
// "Daily Time Attendance Historical Data": browses the daily history
// Kx7XTIME, narrowed to a month, a card and an attendance group, sorted by
// date or by card, and clears it. It never edits a row. The selection lives
// on a view of the history of its own, so that Post History and the history
// report always see every row.

#include "attendance/forms/AttendanceHistoryForm.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TableGrid;

class TViewTimeAttMasterForm : public AttendanceHistoryForm
{
    Q_OBJECT
public:
    explicit TViewTimeAttMasterForm(QWidget *owner = nullptr);

    TableGrid *dbgDAttMst() const { return m_grid; }
    QComboBox *cmbOrderBy() const { return m_orderBy; }
    QComboBox *cmbGroupBy() const { return m_groupBy; }
    QCheckBox *CardChecked() const { return m_cardChecked; }
    QPushButton *bbnCardNo() const { return m_cardNo; }
    QSpinBox *MM() const { return m_mm; }
    QSpinBox *YY() const { return m_yy; }
    QCheckBox *IgnoreChecked() const { return m_ignoreChecked; }
    QLineEdit *edtShift() const { return m_shift; }
    QLineEdit *edtAttStat() const { return m_attStat; }
    QLineEdit *edtLvStatus() const { return m_lvStatus; }
    QLineEdit *edtStatus() const { return m_status; }
    // The box bound to a field of the current row ("TIMEIN").
    QLineEdit *bound(const QString &field) const { return m_bound.value(field); }

public slots:
    // The selection step.
    void cmbGroupByChange();
    void CardCheckedClick();
    void IgnoreCheckedClick();
    void bbnCardNoClick();
    void MMExit(QSpinBox *box);
    void cmbOrderByChange();
    void bbnClearClick();
    void dscDAttMstDataChange();

protected:
    void rowChanged() override { dscDAttMstDataChange(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_orderBy;
    QComboBox *m_groupBy;
    QCheckBox *m_cardChecked;
    QPushButton *m_cardNo;
    QSpinBox *m_mm;
    QSpinBox *m_yy;
    QCheckBox *m_ignoreChecked;
    QLineEdit *m_shift;
    QLineEdit *m_attStat;
    QLineEdit *m_lvStatus;
    QLineEdit *m_status;
    QHash<QString, QLineEdit *> m_bound;
    bool m_creating = true;
};
