#pragma once
// Pieces the leave forms share: their buttons (Tag kept in the "tag"
// property) and the texts of the leave row flags.

#include <QString>

class QPushButton;
class QWidget;

namespace LeaveForms {

QPushButton *makeButton(QWidget *parent, const char *name, const char *text);
int tagOf(const QWidget *widget);
// The button's caption (translated) and Tag.
void setButton(QPushButton *button, const char *text, int tag);
// "yyyy/mm/dd" of a "yyyy/mm/dd" text as "dd/mm/yyyy".
QString dayMonthYear(const QString &date);

} // namespace LeaveForms
