#pragma once
// The monthly report selection forms (the monthly detail report, the monthly
// history report) are one shape: a "Detail" group with the form's own rows
// beside the department, sort and print option rows, the "Card Selection"
// group, "&Report" and "&Close" at the right and the hidden progress panel.
// Report copies the rows the selection lets through from the form's monthly
// table into Kx7MTRPT, the gauge following, and prints them.

#include "attendance/MonthlyAtt.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

class MonthlyReportForm : public QDialog
{
    Q_OBJECT
public:
    QPushButton *spbDept() const { return m_dept; }
    QCheckBox *DepartSelectAll() const { return m_allDepts; }
    QComboBox *cmbSortBy() const { return m_sortBy; }
    QCheckBox *cbxColor() const { return m_color; }
    QCheckBox *chbStaffC() const { return m_staffC; }
    QCheckBox *CardNoSelectAll() const { return m_allCards; }
    QWidget *pnlProgress() const { return m_panel; }
    QProgressBar *Gauge1() const { return m_gauge; }
    QPushButton *bbtnReport() const { return m_report; }

public slots:
    void DepartSelectAllClick();
    void spbDeptClick();
    virtual void bbtnReportClick() = 0;

protected:
    MonthlyReportForm(QWidget *owner, const QString &name, const QString &title);

    // The rows of the "Detail" group in the order they show: the form's own
    // through detailRows(), addDepartmentRow() and addOptionRows().
    QGroupBox *detail() const { return m_detail; }
    QFormLayout *detailRows() const { return m_detailRows; }
    void addDepartmentRow();
    // "Sort By:" over sortItems, then the colour and staff code boxes.
    void addOptionRows(const QStringList &sortItems);
    // The card selection (its buttons named fromName and toName), the
    // buttons and the progress panel under the "Detail" group.
    void finish(const char *fromName, const char *toName);

    void showEvent(QShowEvent *event) override;
    // What the form sets itself each time it is shown, before the shared rows.
    virtual void showing() { }

    // The card and department tests of the selection.
    MonthlyAtt::RowTests selectionTests() const;
    // The rows of the station's table file that pass tests copied into
    // Kx7MTRPT in date order, the progress panel shown with its gauge; false,
    // told and the panel hidden, when a table error (the work table another
    // station's preview holds) keeps the report from being made.
    bool copyToReport(const QString &tableName, const MonthlyAtt::RowTests &tests);

    QPushButton *m_dept = nullptr;
    QCheckBox *m_allDepts = nullptr;
    QComboBox *m_sortBy = nullptr;
    QCheckBox *m_color = nullptr;
    QCheckBox *m_staffC = nullptr;
    QPushButton *m_from = nullptr;
    QPushButton *m_to = nullptr;
    QCheckBox *m_allCards = nullptr;
    QWidget *m_panel = nullptr;
    QProgressBar *m_gauge = nullptr;
    QPushButton *m_report = nullptr;
    QPushButton *m_close = nullptr;

private:
    QVBoxLayout *m_layout;
    QGroupBox *m_detail;
    QFormLayout *m_detailRows;
};
