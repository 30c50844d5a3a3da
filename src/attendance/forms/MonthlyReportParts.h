#pragma once
// What the monthly report selection forms share: the department button with
// its "Don't Care", the colour and staff code boxes, the progress panel with
// its gauge, and the print step (colour mode, header, title, preview).

#include <QString>
#include <QStringList>

class MonthlyLayout;
class QCheckBox;
class QComboBox;
class QDialog;
class QFormLayout;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QWidget;
class StationTable;

namespace MonthlyReportParts {

// The trimmed T_NAME of the first department row; empty without one.
QString FirstDepartment();
// The department picker over the departments, on current; the button shows
// the pick on OK.
void PickDepartment(QPushButton *button, QWidget *owner);
// The hidden "Please wait ..." panel (pnlProgress) with its gauge (Gauge1).
QWidget *ProgressPanel(QWidget *owner, QProgressBar *&gauge);
// The "Department" row of form: the button spbDept, off, and its "Don't
// Care" box DepartSelectAll, ticked; both owned by parent.
void AddDepartmentRow(QFormLayout *form, QWidget *parent, QPushButton *&dept, QCheckBox *&all);
// The "Sort By:" row of form: the box cmbSortBy over items.
QComboBox *AddSortRow(QFormLayout *form, QWidget *parent, const QStringList &items);
// The "with Colour Mode" (cbxColor) and "with Staff Code" (chbStaffC) rows.
void AddPrintOptionRows(QFormLayout *form, QWidget *parent, QCheckBox *&colour, QCheckBox *&staff);
// "&Report" (bbtnReport) and "&Close" (bbtnClose, which rejects owner) at the
// right of a row.
QHBoxLayout *ReportButtons(QDialog *owner, QPushButton *&report, QPushButton *&close);
// The data module's monthly report table Kx7MTRPT opened afresh in order index.
StationTable &OpenReportRows(const QString &index);
// Colour mode, header, preview; the layout is freed by the caller.
void Print(MonthlyLayout &layout, bool colourMode, QWidget *owner);

} // namespace MonthlyReportParts
