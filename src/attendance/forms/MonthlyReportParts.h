#pragma once
// What the monthly report selection forms share: the department button with
// its "Don't Care", the colour and staff code boxes, the progress panel with
// its gauge, and the print step (colour mode, header, title, preview).

#include <QString>

class MonthlyLayout;
class QCheckBox;
class QDialog;
class QProgressBar;
class QPushButton;
class QWidget;

namespace MonthlyReportParts {

// The trimmed T_NAME of the first department row; empty without one.
QString FirstDepartment();
// The department picker over the departments, on current; the button shows
// the pick on OK.
void PickDepartment(QPushButton *button, QWidget *owner);
// The hidden "Please wait ..." panel (pnlProgress) with its gauge (Gauge1).
QWidget *ProgressPanel(QWidget *owner, QProgressBar *&gauge);
// Colour mode, header, preview; the layout is freed by the caller.
void Print(MonthlyLayout &layout, bool colourMode, QWidget *owner);

} // namespace MonthlyReportParts
