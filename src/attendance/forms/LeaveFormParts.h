#pragma once
// Pieces the leave forms share: their buttons (Tag kept in the "tag"
// property), their top bar, the boxes of a leave row and how a leave row is
// shown in them.

#include <QString>

class DbfTable;
class QComboBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace LeaveForms {

QPushButton *makeButton(QWidget *parent, const char *name, const char *text);
int tagOf(const QWidget *widget);
// The button's caption (translated) and Tag.
void setButton(QPushButton *button, const char *text, int tag);
// "yyyy/mm/dd" of a "yyyy/mm/dd" text as "dd/mm/yyyy".
QString dayMonthYear(const QString &date);
// A field of the table's current row as text.
QString fieldText(DbfTable &table, const char *field);

// The raised bar (pnlTopBar) across the top of a leave form, with the row of
// its buttons; a navigator goes into the bar's own layout after them.
QFrame *makeTopBar(QWidget *owner, QHBoxLayout *&bar);
// A sunken panel that shows a value.
QLabel *makePanel(QWidget *parent, const char *name);
// The paid leave box cmbPaidM ("No", "Yes") and the day box cmbDayM ("Half
// Day", "Full Day").
QComboBox *makePaidBox(QWidget *parent);
QComboBox *makeDayBox(QWidget *parent);

// The boxes one leave row is shown in; the texts go to labels, line edits
// or buttons alike.
struct LeaveRowBoxes
{
    QDateEdit *date;
    QWidget *type; // "N/A" translated, any other type as it stands
    QLabel *annual; // "Yes" or "No", translated
    QComboBox *paid;
    QComboBox *day;
    QWidget *remark;
    QWidget *clinic;
    QWidget *fee;
};
// Shows the current row of the leave table in the boxes.
void showLeaveRow(DbfTable &leave, const LeaveRowBoxes &boxes);

} // namespace LeaveForms
