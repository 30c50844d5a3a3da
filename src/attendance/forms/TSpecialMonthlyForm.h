#pragma once
// "Monthly Time Attendance Special Report": the rows of the monthly working
// table of one month (and department) ordered by one chosen count, with the
// chosen row's figures on two pages, printed in one of two layouts. The list
// is a structured select run again on every change of the selection.

#include "dbase/DbfQuery.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TableGrid;

class TSpecialMonthlyForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSpecialMonthlyForm(QWidget *owner = nullptr);
    ~TSpecialMonthlyForm() override;

    TableGrid *DBGrid1() const { return m_grid; }
    QTabWidget *PageControl1() const { return m_pages; }
    QComboBox *cmbAnaType() const { return m_anaType; }
    QPushButton *spbDept() const { return m_dept; }
    QCheckBox *AllDeptBox() const { return m_allDepts; }
    QSpinBox *MM() const { return m_mm; }
    QSpinBox *YY() const { return m_yy; }
    QCheckBox *cbxColor() const { return m_color; }
    QCheckBox *chbStaffC() const { return m_staffC; }
    QPushButton *bbtnReport() const { return m_report; }
    QLineEdit *bound(const QString &field) const { return m_bound.value(field); }
    DbfQuery &Query1() { return m_query; }

public slots:
    void runQuery();
    void AllDeptBoxClick();
    void MMExit(QSpinBox *box);
    void spbDeptClick();
    void bbtnReportClick();
    void rowChanged();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *bind(QWidget *parent, const char *field);

    DbfQuery m_query;
    TableGrid *m_grid;
    QTabWidget *m_pages;
    QComboBox *m_anaType;
    QPushButton *m_dept;
    QCheckBox *m_allDepts;
    QSpinBox *m_mm;
    QSpinBox *m_yy;
    QCheckBox *m_color;
    QCheckBox *m_staffC;
    QPushButton *m_report;
    QHash<QString, QLineEdit *> m_bound;
    bool m_creating = true;
};
