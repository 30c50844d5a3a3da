#pragma once
// Small text, date and time helpers shared by the whole station: the tests and
// padding of the fixed-width texts the controllers and the tables exchange,
// stored "yyyy/mm/dd" dates, the reversible password text of older user
// tables, the names of the daily transaction and tracking files, time texts,
// month names, the order of From/To range texts, the lines of a text file and
// a checked file copy.
//
// Texts hold one character per byte of the station's code page. None of the
// helpers keeps state; the text tests, padding and hexadecimal parsing run on
// the poll threads too.

#include <QString>
#include <QStringList>
#include <stdexcept>

class QDate;
class QWidget;

// A text that should have been a number or a date was not one.
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Text with every OldChar and every NUL character turned into NewChar.
QString ReplaceChar(const QString &Text, QChar OldChar, QChar NewChar);
// Text padded with PadChar in front (Left) or behind up to Width; a longer
// text comes back whole.
QString PadString(bool Left, int Width, const QString &Text, QChar PadChar);
// The first Count characters are digits and the text is not blank.
bool IsDigitString(const QString &Text, int Count);
// As IsDigitString, with '.' counting as a digit.
bool IsNumericString(const QString &Text, int Count);
// Text without its trailing blanks (as a text field of a table reads back).
QString WithoutTrailingBlanks(QStringView Text);
// Not empty and nothing but the digits 0-9.
bool IsAllDigits(const QString &Text);
// The value of an all-digit text, else Default. Throws EConvertError when an
// all-digit text does not fit a 32-bit signed integer.
int StrToIntDefault(const QString &Text, int Default);
// The first two characters as a hexadecimal byte; only 0-9 and upper-case
// A-F count, anything else (or a missing character) is 0.
quint8 HexToByte(const QString &Text);

// The reversible password text: two characters 0x30..0x3F per byte, low
// nibble first.
QString NibbleEncode(const QString &Text);
// The inverse of NibbleEncode; stops at the first byte that decodes to zero.
QString NibbleDecode(const QString &Text);

// A stored "yyyy/mm/dd" date. Each part that is missing or out of range is
// taken from today; a day past February's end in a common year becomes the
// 28th. Throws EConvertError for any other day the month does not have.
QDate ParseYMDDate(const QString &Text);
// A stored date as a form shows it: ParseYMDDate's, or today's for a date it
// cannot read (a day its month does not have), with "<Caption> (<Text>)"
// added to Unreadable, so that the form names the field and goes on.
QDate ShownYMDDate(const QString &Text, const QString &Caption, QStringList &Unreadable);
// The box naming the stored dates a form could not read; none when there are none.
void TellUnreadableDates(const QStringList &Unreadable, QWidget *Owner);
// Text names every part of a "yyyy/mm/dd" date (a year 1900 to 2099, a month
// and a day of two digits each in their ranges): ParseYMDDate takes nothing
// of it from today.
bool IsWholeYMDDate(const QString &Text);
// "TR"/"TK" (any case) and eight digits; whatever follows is not looked at.
bool IsLogFileName(const QString &Name);
// A day file name of today's date (the file that is still being written).
bool IsTodayLogFileName(const QString &Name);
// The locale's short day name of Date is one of the English ones, so it can
// be shown as it is; otherwise callers show the day-of-week number.
bool IsWeekdayName(const QDate &Date);

// hh:mm[:ss...] within 23:59:59; a group that is not digits passes as 0.
bool IsValidTimeText(const QString &Text);
// Mode 0 hh:mm:ss -> seconds, 1 hh:mm -> minutes, 2 seconds -> "hh:mm:ss",
// 3 minutes -> "hh:mm"; any other mode gives "0". Modes 2 and 3 throw
// EConvertError as StrToIntDefault does.
QString ConvertTimeText(quint8 Mode, const QString &Text);
// Mode 0 an English month name (full or three letters, any case) -> "1".."12";
// 1 a number -> the translated full upper-case name; 2 a number -> the
// translated three-letter name. Anything else comes back as it is (mode 0,
// modes above 2) or as the translation of "Unknown month!" (modes 1 and 2).
QString MonthNameConvert(quint8 Mode, const QString &Text);

// From/To range texts: true when the trimmed From is greater than the
// trimmed To in the code page's byte order, the order stored values sort in.
// The range fields of the forms change places then (ui/RangeFields.h).
bool RangeTextsReversed(const QString &From, const QString &To);

// The lines of a text file as a line reader gives them: ended by CR LF, LF or
// CR; an end at the last character makes no empty line after it.
QStringList TextLines(const QString &Text);

// Copies Source to Dest. A missing Source gives false without a message; a
// source that cannot be read or a destination that cannot be written shows
// the error box and gives false. The copy is made beside Dest and takes its
// place only when complete, so a failed copy leaves the old Dest as it was.
bool CopyFileChecked(const QString &Dest, const QString &Source);
