#pragma once
// "Monthly Time Attendance Historical Data": browses the monthly history
// Kx7ZTIME, narrowed to a year and a card, sorted by month or department,
// and clears it. It never edits a row. The selection lives on a view of the
// history of its own, so that Post History and the history report always
// see every row.

#include "attendance/forms/AttendanceHistoryForm.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TableGrid;

class TViewTimeAttMonthlyMasterForm : public AttendanceHistoryForm
{
    Q_OBJECT
public:
    explicit TViewTimeAttMonthlyMasterForm(QWidget *owner = nullptr);

    TableGrid *DBGrid1() const { return m_grid; }
    QComboBox *cmbOrderBy() const { return m_orderBy; }
    QCheckBox *CardChecked() const { return m_cardChecked; }
    QPushButton *bbnCardNo() const { return m_cardNo; }
    QCheckBox *IgnoreChecked() const { return m_ignoreChecked; }
    QSpinBox *YY() const { return m_yy; }
    QLineEdit *bound(const QString &field) const { return m_bound.value(field); }

public slots:
    void YYChange();
    void CardCheckedClick();
    void IgnoreCheckedClick();
    void bbnCardNoClick();
    void YYExit();
    void cmbOrderByChange();
    void bbnClearClick();
    void rowChanged() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_orderBy;
    QCheckBox *m_cardChecked;
    QPushButton *m_cardNo;
    QCheckBox *m_ignoreChecked;
    QSpinBox *m_yy;
    QHash<QString, QLineEdit *> m_bound;
    bool m_creating = true;
};
