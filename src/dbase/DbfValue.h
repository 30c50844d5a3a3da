#pragma once
// Conversions between the bytes of one field of a record and the values the
// engine hands out, and the sort keys of index tags. Internal to the engine:
// DbfTable turns a status other than Ok into a DbfError naming file and field.

#include "dbase/DbfFieldDef.h"
#include "platform/CodePage.h"

#include <QDate>
#include <QString>

namespace DbfValue {

enum Status { Ok, Bad, BadDate, OutOfRange, WrongType };

// Reading. Blank numeric fields read 0; blank text is Bad as a number. Text
// is in the table's code page (page), the station's unless given.
QString toText(const DbfFieldDef &field, const char *bytes, const CodePage::Page &page = CodePage::Page::station());
Status toInteger(const DbfFieldDef &field, const char *bytes, qint64 &out);
Status toDouble(const DbfFieldDef &field, const char *bytes, double &out);
Status toDate(const DbfFieldDef &field, const char *bytes, QDate &out);
Status toBool(const DbfFieldDef &field, const char *bytes, bool &out);
bool isBlank(const DbfFieldDef &field, const char *bytes);

// Writing into a record; on a status other than Ok the bytes are unchanged.
Status fromText(const DbfFieldDef &field, const QString &value, char *bytes,
    const CodePage::Page &page = CodePage::Page::station());
Status fromInteger(const DbfFieldDef &field, qint64 value, char *bytes);
Status fromDouble(const DbfFieldDef &field, double value, char *bytes);
Status fromDate(const DbfFieldDef &field, const QDate &value, char *bytes);
Status fromBool(const DbfFieldDef &field, bool value, char *bytes);
void clear(const DbfFieldDef &field, char *bytes);

// Index keys: fixed-width byte strings whose memcmp order is the tag's order.
// Text, dates and logicals are their bytes blank-padded; numbers are encoded
// so that byte order is numeric order (a blank number sorts as 0).
int keyWidth(const DbfFieldDef &field);
void makeKey(const DbfFieldDef &field, const char *bytes, char *key);
Status keyFromText(
    const DbfFieldDef &field, const QString &text, char *key, const CodePage::Page &page = CodePage::Page::station());

// Strict parsing of a decimal text (optional sign, digits, point, exponent);
// independent of the process locale.
bool parseInteger(const char *begin, const char *end, qint64 &out, bool &overflow);
bool parseDouble(const char *begin, const char *end, double &out);

} // namespace DbfValue
