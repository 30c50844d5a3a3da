#pragma once
// The daily report selection forms. TTimeAttendanceForm ("Daily Time
// Attendance Detail Report") is the family's base: card range, department,
// working shift, sort, colour and staff code boxes, date range and either
// the ten "Transaction Type" boxes, one "Analysis Type" or no status test.
// Its members differ in their source table, their file test, their copied
// fields and their layouts (DailyReport and DailyLayouts):
// - TTimeAttendanceAnalysisForm: one analysis type and TATIME;
// - TTimeAttendanceMasterForm: the daily history, no file test;
// - TTimeAttendanceLunchForm: the meal-break report, no status test;
// - TfrmTimeAttSpec: the daily special report, no status test.
// Each report reads through handles of its own, so a viewer's selection
// never narrows it.

#include "attendance/DailyReport.h"

#include <QDialog>

#include <array>
#include <memory>

class DailyLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

class TTimeAttendanceForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTimeAttendanceForm(QWidget *owner = nullptr);

    QPushButton *bbnStartCard() const { return m_from; }
    QPushButton *bbnEndCard() const { return m_to; }
    QCheckBox *CardNoSelectAll() const { return m_allCards; }
    QPushButton *spbDept() const { return m_dept; }
    QCheckBox *DepartSelectAll() const { return m_allDepts; }
    QPushButton *spbWShift() const { return m_shift; }
    QCheckBox *ShiftSelectAll() const { return m_allShifts; }
    QComboBox *cmbSortBy() const { return m_sortBy; }
    QCheckBox *chbStaffC() const { return m_staffC; }
    QCheckBox *cbxColor() const { return m_color; }
    QDateEdit *FromDate() const { return m_fromDate; }
    QDateEdit *ToDate() const { return m_toDate; }
    // The ten "Transaction Type" boxes (nullptr in the members without them).
    QCheckBox *typeBox(int index) const { return m_types[index]; }
    QComboBox *cmbAnaType() const { return m_anaType; }
    QPushButton *reportButton() const { return m_report; }

    // The selection the controls hold now.
    DailyReport::Selection selection() const;

public slots:
    void DepartSelectAllClick();
    void ShiftSelectAllClick();
    void spbDeptClick();
    void spbWShiftClick();
    void bbtnReportClick();

protected:
    enum class Member { Detail, Analysis, History, MealBreak, Special };
    TTimeAttendanceForm(Member member, QWidget *owner);
    void showEvent(QShowEvent *event) override;

private:
    void build();
    std::unique_ptr<DailyLayout> makeLayout() const;

    Member m_member;
    QPushButton *m_from;
    QPushButton *m_to;
    QCheckBox *m_allCards;
    QPushButton *m_dept;
    QCheckBox *m_allDepts;
    QPushButton *m_shift;
    QCheckBox *m_allShifts;
    QComboBox *m_sortBy;
    QCheckBox *m_staffC;
    QCheckBox *m_color;
    QDateEdit *m_fromDate;
    QDateEdit *m_toDate;
    std::array<QCheckBox *, 10> m_types {};
    QComboBox *m_anaType = nullptr;
    QPushButton *m_report;
};

class TTimeAttendanceAnalysisForm : public TTimeAttendanceForm
{
    Q_OBJECT
public:
    explicit TTimeAttendanceAnalysisForm(QWidget *owner = nullptr);
};

class TTimeAttendanceMasterForm : public TTimeAttendanceForm
{
    Q_OBJECT
public:
    explicit TTimeAttendanceMasterForm(QWidget *owner = nullptr);
};

class TTimeAttendanceLunchForm : public TTimeAttendanceForm
{
    Q_OBJECT
public:
    explicit TTimeAttendanceLunchForm(QWidget *owner = nullptr);
};

class TfrmTimeAttSpec : public TTimeAttendanceForm
{
    Q_OBJECT
public:
    explicit TfrmTimeAttSpec(QWidget *owner = nullptr);
};
