#pragma once
// The printing rules the card user and car park reports share: stored dates
// "yyyy/mm/dd" printed "dd/mm/yyyy", flags "Y" printed as the translated
// "Yes" and anything else as "No", fingerprint template IDs "1234 (5678)",
// template types "(0)" and money "5.00".

#include <QString>

class ReportTextItem;

// "yyyy/mm/dd" to "dd/mm/yyyy"; a blank date stays blank.
QString DayMonthYear(const QString &ymd);
void PrintDayMonthYear(ReportTextItem *field);
// "Y" gives the translated "Yes", anything else "No".
void PrintYesNo(ReportTextItem *field);
// Longer than three characters: the first four, " (", the rest and ")".
QString TemplateIdText(const QString &id);
void PrintTemplateId(ReportTextItem *field);
// "(%s)" of the value.
void PrintInParentheses(ReportTextItem *field);
// Money: empty prints "00.00", a value without "." gets ".00", one digit
// after its last "." gets a "0".
QString MoneyText(const QString &value);
void PrintMoney(ReportTextItem *field);
// A label: translated; one ending in " :" is translated without those two
// characters and gets " :" back (an empty label stays empty).
QString ColonLabelText(const QString &caption);
void PrintColonLabel(ReportTextItem *label);
