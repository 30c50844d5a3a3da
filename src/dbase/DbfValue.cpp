/*
 * Turns the raw bytes of one record field into text, numbers, dates and logicals and back, and
 * builds the byte keys that indexes sort by. Each conversion first holds the field's width against
 * its type, then switches on the type, since numbers and dates may be stored as text while
 * integers and doubles are binary. Text input goes through parseInteger and parseDouble, and the
 * resulting number is stored by fromInteger or fromDouble, so that range and rounding rules sit in
 * one place. Nothing is kept between calls: field definition, bytes and code page come from the
 * caller, and failures go back as a Status.
 */
#include "dbase/DbfValue.h"

#include "platform/CodePage.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace DbfValue {

namespace {

bool isPad(char c)
{
    return c == ' ' || c == '\0';
}

// The bytes of a field without surrounding blanks (and NULs some writers pad with).
void trimmed(const char *bytes, int width, const char *&begin, const char *&end)
{
    begin = bytes;
    end = bytes + width;
    while (begin < end && isPad(*begin))
        ++begin;
    while (end > begin && isPad(end[-1]))
        --end;
}

// The lowest byte comes first: 01 02 00 00 reads as 513. The cast to quint8 keeps a byte of 80 or
// more from spreading its sign bit over the higher bytes.
qint32 readInt32(const char *bytes)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(bytes[i]);
    return qint32(v);
}

// Shifts an unsigned copy, so that negative values give their two's complement bytes: -2 is stored
// as FE FF FF FF.
void writeInt32(char *bytes, qint32 value)
{
    quint32 v = quint32(value);
    for (int i = 0; i < 4; ++i, v >>= 8)
        bytes[i] = char(v & 0xFF);
}

// Collects the eight bytes as an integer first, low byte first, and then reinterprets its bits;
// this needs no aligned pointer into the record and does not depend on the byte order of the
// machine.
double readDouble(const char *bytes)
{
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | quint8(bytes[i]);
    return std::bit_cast<double>(v);
}

void writeDouble(char *bytes, double value)
{
    quint64 v = std::bit_cast<quint64>(value);
    for (int i = 0; i < 8; ++i, v >>= 8)
        bytes[i] = char(v & 0xFF);
}

// Values of these types are read and written at one width: 4 bytes for
// binary integers, 8 for binary doubles and dates (yyyymmdd), 1 for
// logicals. A field of another width (which an open table never has) holds
// no value of its type, and nothing is read or written past it.
bool suitsWidth(const DbfFieldDef &field)
{
    // The binary and fixed-format types must match exactly because their code touches a fixed
    // number of bytes. The other types use field.width as a length, so it must at least not be
    // negative.
    switch (field.type) {
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement:
        return field.width == 4;
    case DbfFieldDef::Double:
    case DbfFieldDef::Date:
        return field.width == 8;
    case DbfFieldDef::Logical:
        return field.width == 1;
    default:
        return field.width >= 0;
    }
}

// Right-aligns text in a numeric field; false when it does not fit.
bool placeRight(const char *text, int length, char *bytes, int width)
{
    // Tested before the first write, so that a number too long leaves the record as it was. With
    // width 6, "12.5" becomes two blanks and the four characters.
    if (length > width)
        return false;
    std::memset(bytes, ' ', width - length);
    std::memcpy(bytes + width - length, text, length);
    return true;
}

// Visual FoxPro keeps a memo's block number as four binary bytes.
bool isBinaryMemo(const DbfFieldDef &field)
{
    // A memo field of another width holds its block number as text digits and is read like a
    // numeric field.
    return field.type == DbfFieldDef::Memo && field.width == 4;
}

bool isNumberType(DbfFieldDef::Type type)
{
    return type == DbfFieldDef::Numeric || type == DbfFieldDef::Float;
}

// Digits of value with `decimals` zero decimals, e.g. "-12.00".
int formatInteger(qint64 value, int decimals, char *out, int size)
{
    // A qint64 takes at most 20 characters with its sign, so the 48 bytes the callers give are
    // enough for the conversion.
    auto r = std::to_chars(out, out + size, value);
    int length = int(r.ptr - out);
    if (decimals > 0 && length + 1 + decimals <= size) {
        out[length++] = '.';
        std::memset(out + length, '0', decimals);
        length += decimals;
    }
    return length;
}

// The digits of value as stored in a numeric field with `decimals` decimals:
// the shortest decimal text that reads back as value (the number as it was
// given, not the digits of its nearest double: -99999999999.99 and not
// -99999999999.990005), rounded half away from zero to `decimals` places
// and padded with zeros to them. Returns the length, or -1 when it does not
// fit in size.
int formatDecimal(double value, int decimals, char *out, int size)
{
    // Example: 9.995 with 2 decimals has the shortest text "9.995". The digits become "0999", the
    // dropped 5 rounds them up to "1000", and the last two are the decimals again: "10.00".
    char shortest[400];
    auto r = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return -1;
    const bool negative = shortest[0] == '-';
    const char *digits = shortest + (negative ? 1 : 0);
    const char *end = r.ptr;
    const char *point = std::find(digits, end, '.');
    // The integer digits followed by exactly `decimals` decimal digits, with
    // one more place in front for a carry.
    std::string number(1, '0');
    // The point is left out, so that a carry can run from the decimals into the integer digits
    // without a special case.
    number.append(digits, point);
    const char *fraction = point < end ? point + 1 : end;
    for (int i = 0; i < decimals; ++i)
        number += fraction + i < end ? fraction[i] : '0';
    // The first dropped digit decides alone. The sign is kept apart, so rounding up the digits
    // moves a negative value away from zero as well: -2.5 without decimals becomes -3.
    if (fraction + decimals < end && fraction[decimals] >= '5') {
        // Nines turn to zeros until a digit can take the carry. The extra zero in front makes sure
        // there is one, as in 99.9 without decimals: "099" becomes "100".
        size_t i = number.size();
        while (i > 0 && number[i - 1] == '9')
            number[--i] = '0';
        if (i > 0)
            ++number[i - 1];
    }
    const size_t integerLength = number.size() - size_t(decimals);
    size_t first = 0;
    // Drops the leading zeros but keeps the last integer digit, so that 0.5 is written "0.5" and
    // not ".5".
    while (first + 1 < integerLength && number[first] == '0')
        ++first;
    std::string text;
    if (negative && number.find_first_not_of('0') != std::string::npos)
        text += '-'; // a value that rounds to zero is written without a sign
    text.append(number, first, integerLength - first);
    if (decimals > 0) {
        text += '.';
        text.append(number, integerLength, std::string::npos);
    }
    if (int(text.size()) > size)
        return -1;
    std::memcpy(out, text.data(), text.size());
    return int(text.size());
}

// Makes a key whose bytes compare like the numbers. A NaN, which has no place in the order, gets
// the key of 0.
void encodeDoubleKey(double value, char *key)
{
    if (value == 0 || std::isnan(value))
        value = 0; // -0 and +0 are one key
    quint64 bits = std::bit_cast<quint64>(value);
    // Negative values have all bits inverted, so that a larger magnitude sorts lower; the others
    // get the top bit set, which puts them after the negatives. 1.0 (3FF0...) becomes BFF0..., and
    // -1.0 (BFF0...) becomes 400F....
    bits = (bits >> 63) ? ~bits : (bits | (quint64(1) << 63));
    // Highest byte first, the reverse of writeDouble, because memcmp decides on the first byte
    // that differs.
    for (int i = 7; i >= 0; --i, bits >>= 8)
        key[i] = char(bits & 0xFF);
}

// Flipping the sign bit moves the negatives below zero in unsigned order: -1 gives 7FFFFFFF, 0
// gives 80000000 and 1 gives 80000001. The bytes again go highest first.
void encodeIntKey(qint32 value, char *key)
{
    quint32 bits = quint32(value) ^ 0x80000000u;
    for (int i = 3; i >= 0; --i, bits >>= 8)
        key[i] = char(bits & 0xFF);
}

// Reads exactly eight bytes, so the caller must have checked the length. The digits are tested
// before the sums, and QDate then refuses days the calendar lacks, such as 20230229.
bool isValidDateText(const char *bytes)
{
    for (int i = 0; i < 8; ++i)
        if (bytes[i] < '0' || bytes[i] > '9')
            return false;
    const int y = (bytes[0] - '0') * 1000 + (bytes[1] - '0') * 100 + (bytes[2] - '0') * 10 + (bytes[3] - '0');
    const int m = (bytes[4] - '0') * 10 + (bytes[5] - '0');
    const int d = (bytes[6] - '0') * 10 + (bytes[7] - '0');
    return QDate::isValid(y, m, d);
}

} // namespace

// True means well-formed, not necessarily usable: when overflow is set as well, out holds no
// result. Callers must look at both.
bool parseInteger(const char *begin, const char *end, qint64 &out, bool &overflow)
{
    overflow = false;
    // std::from_chars accepts a minus sign but no plus, so the plus is skipped here.
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end || (*begin == '-' && begin + 1 == end))
        return false;
    auto r = std::from_chars(begin, end, out);
    if (r.ec == std::errc::result_out_of_range) {
        overflow = true;
        // Still a well-formed integer: only digits after the sign.
        for (const char *p = (*begin == '-') ? begin + 1 : begin; p < end; ++p)
            if (*p < '0' || *p > '9')
                return false;
        return true;
    }
    // Text left over after the digits makes it no integer: "12.5" stops at the point and gives
    // false, after which callers may try parseDouble.
    return r.ec == std::errc() && r.ptr == end;
}

bool parseDouble(const char *begin, const char *end, double &out)
{
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    // from_chars would take "inf", "nan" and hexadecimal forms: only digits,
    // one point, and an exponent are a number here.
    bool digit = false;
    // This loop looks at the characters, not at their order. "1-2" passes it, but from_chars stops
    // at the minus and the comparison with end then refuses it.
    for (const char *p = begin; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return false;
    }
    if (!digit)
        return false;
    auto r = std::from_chars(begin, end, out, std::chars_format::general);
    // A value beyond the range of a double, such as "1e999", is reported as an error by from_chars
    // and so gives false.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

QString toText(const DbfFieldDef &field, const char *bytes, const CodePage::Page &page)
{
    if (!suitsWidth(field))
        return QString();
    // Must come before the switch, whose default branch would take the four binary bytes for text.
    if (isBinaryMemo(field))
        return QString::number(quint32(readInt32(bytes)));
    switch (field.type) {
    // Blanks are cut at the end only; leading ones belong to the text.
    case DbfFieldDef::Character: {
        int n = field.width;
        while (n > 0 && isPad(bytes[n - 1]))
            --n;
        return page.decode(bytes, n);
    }
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement:
        return QString::number(readInt32(bytes));
    case DbfFieldDef::Double:
        // The shortest text that reads back as the same double, so 0.1 shows as "0.1".
        return QString::number(readDouble(bytes), 'g', QLocale::FloatingPointShortest);
    // Numeric, date, logical and text memo fields are shown as they are stored, without their
    // padding.
    default: {
        const char *b, *e;
        trimmed(bytes, field.width, b, e);
        return CodePage::decode(b, e - b);
    }
    }
}

Status toInteger(const DbfFieldDef &field, const char *bytes, qint64 &out)
{
    if (!suitsWidth(field))
        return WrongType;
    if (isBinaryMemo(field)) {
        // Unsigned, so that a block number above 2147483647 does not come out negative.
        out = quint32(readInt32(bytes));
        return Ok;
    }
    switch (field.type) {
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement:
        out = readInt32(bytes);
        return Ok;
    case DbfFieldDef::Double: {
        const double v = readDouble(bytes);
        // The limit lies just below 2^63 (about 9.22e18), so llround below it cannot overflow.
        if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
            return OutOfRange;
        out = std::llround(v);
        return Ok;
    }
    case DbfFieldDef::Character:
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float:
    case DbfFieldDef::Memo: {
        const char *b, *e;
        trimmed(bytes, field.width, b, e);
        // A blank character field goes on to the parsing, which fails on empty text, and so ends
        // as Bad.
        if (b == e && field.type != DbfFieldDef::Character) {
            out = 0;
            return Ok;
        }
        bool overflow = false;
        // Whole numbers are read as integers first, because a double would lose digits beyond
        // 2^53.
        if (parseInteger(b, e, out, overflow))
            return overflow ? OutOfRange : Ok;
        double v = 0;
        // Character text must be a whole number, while numeric fields are rounded: "12.5" is Bad
        // in the first and 13 in the second.
        if (field.type == DbfFieldDef::Character || !parseDouble(b, e, v))
            return Bad;
        if (std::fabs(v) >= 9.2e18)
            return OutOfRange;
        out = std::llround(v);
        return Ok;
    }
    default:
        return WrongType;
    }
}

Status toDouble(const DbfFieldDef &field, const char *bytes, double &out)
{
    if (!suitsWidth(field))
        return WrongType;
    if (isBinaryMemo(field)) {
        out = quint32(readInt32(bytes));
        return Ok;
    }
    switch (field.type) {
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement:
        out = readInt32(bytes);
        return Ok;
    case DbfFieldDef::Double:
        out = readDouble(bytes);
        return Ok;
    case DbfFieldDef::Character:
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float:
    case DbfFieldDef::Memo: {
        const char *b, *e;
        trimmed(bytes, field.width, b, e);
        // The same rule as in toInteger: blank is 0 for numbers and memos but Bad for character
        // fields.
        if (b == e && field.type != DbfFieldDef::Character) {
            out = 0;
            return Ok;
        }
        return parseDouble(b, e, out) ? Ok : Bad;
    }
    default:
        return WrongType;
    }
}

Status toDate(const DbfFieldDef &field, const char *bytes, QDate &out)
{
    if (field.type != DbfFieldDef::Date || !suitsWidth(field))
        return WrongType;
    // Blanks, NULs and zeros in any mix mean "no date". That gives Ok with a null QDate, so
    // callers test the date itself and not just the status.
    bool allZero = true;
    for (int i = 0; i < 8; ++i)
        if (!isPad(bytes[i]) && bytes[i] != '0')
            allZero = false;
    if (allZero) {
        out = QDate();
        return Ok;
    }
    if (!isValidDateText(bytes))
        return BadDate;
    out = QDate::fromString(QLatin1StringView(bytes, 8), QStringLiteral("yyyyMMdd"));
    return Ok;
}

Status toBool(const DbfFieldDef &field, const char *bytes, bool &out)
{
    if (field.type != DbfFieldDef::Logical || !suitsWidth(field))
        return WrongType;
    const char c = bytes[0];
    // Whatever is not one of these four letters reads as false, a blank or '?' included. isBlank
    // tells an unset logical from a false one.
    out = c == 'T' || c == 't' || c == 'Y' || c == 'y';
    return Ok;
}

bool isBlank(const DbfFieldDef &field, const char *bytes)
{
    if (!suitsWidth(field))
        return true;
    // Binary numbers have no bit pattern for "empty": a cleared one is simply 0, so they count as
    // filled.
    switch (field.type) {
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement:
    case DbfFieldDef::Double:
        return false;
    case DbfFieldDef::Logical:
        return isPad(bytes[0]) || bytes[0] == '?';
    default:
        for (int i = 0; i < field.width; ++i)
            if (!isPad(bytes[i]))
                return false;
        return true;
    }
}

Status fromInteger(const DbfFieldDef &field, qint64 value, char *bytes)
{
    if (!suitsWidth(field))
        return WrongType;
    char text[48];
    // AutoIncrement is not among the cases, so a caller cannot write a value into such a field; it
    // gets WrongType.
    switch (field.type) {
    case DbfFieldDef::Character: {
        const int n = formatInteger(value, 0, text, sizeof text);
        if (n > field.width)
            return OutOfRange;
        std::memcpy(bytes, text, n);
        std::memset(bytes + n, ' ', field.width - n);
        return Ok;
    }
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float: {
        // With 2 decimals, 12 becomes "12.00" and is placed at the right end of the field. Going
        // through integer digits keeps large values exact.
        const int n = formatInteger(value, field.decimals, text, sizeof text);
        return placeRight(text, n, bytes, field.width) ? Ok : OutOfRange;
    }
    case DbfFieldDef::Integer:
        if (value < INT32_MIN || value > INT32_MAX)
            return OutOfRange;
        writeInt32(bytes, qint32(value));
        return Ok;
    case DbfFieldDef::Double:
        // Beyond 2^53 the value is rounded to the nearest double.
        writeDouble(bytes, double(value));
        return Ok;
    default:
        return WrongType;
    }
}

Status fromDouble(const DbfFieldDef &field, double value, char *bytes)
{
    if (!suitsWidth(field))
        return WrongType;
    if (!std::isfinite(value))
        return Bad;
    char text[400];
    switch (field.type) {
    case DbfFieldDef::Character: {
        // The shortest form may use an exponent, which keeps very large and very small values
        // within narrow fields.
        auto r = std::to_chars(text, text + sizeof text, value);
        const int n = int(r.ptr - text);
        if (r.ec != std::errc() || n > field.width)
            return OutOfRange;
        std::memcpy(bytes, text, n);
        std::memset(bytes + n, ' ', field.width - n);
        return Ok;
    }
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float: {
        if (std::fabs(value) >= 1e21)
            return OutOfRange; // wider than any dBase numeric field
        const int n = formatDecimal(value, field.decimals, text, sizeof text);
        if (n < 0)
            return OutOfRange;
        return placeRight(text, n, bytes, field.width) ? Ok : OutOfRange;
    }
    case DbfFieldDef::Integer: {
        // Rounded before the range test, so 2147483647.4 still fits and 2147483647.5 does not.
        const double rounded = std::round(value);
        if (rounded < INT32_MIN || rounded > INT32_MAX)
            return OutOfRange;
        writeInt32(bytes, qint32(rounded));
        return Ok;
    }
    case DbfFieldDef::Double:
        writeDouble(bytes, value);
        return Ok;
    default:
        return WrongType;
    }
}

Status fromText(const DbfFieldDef &field, const QString &value, char *bytes, const CodePage::Page &page)
{
    if (!suitsWidth(field))
        return WrongType;
    switch (field.type) {
    case DbfFieldDef::Character:
        page.encodeInto(value, bytes, field.width, ' ');
        return Ok;
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float:
    case DbfFieldDef::Integer:
    case DbfFieldDef::Double: {
        const QByteArray text = value.trimmed().toLatin1();
        // Empty text blanks a text-stored number. Integer and Double have no blank form, so for
        // them it fails both parsers and gives Bad.
        if (text.isEmpty() && isNumberType(field.type)) {
            std::memset(bytes, ' ', field.width);
            return Ok;
        }
        qint64 i = 0;
        bool overflow = false;
        // Integers go first to keep all their digits: 12345678901234567 would change as a double.
        // Fractions, exponents and overflowing integers take the second path.
        if (parseInteger(text.cbegin(), text.cend(), i, overflow) && !overflow)
            return fromInteger(field, i, bytes);
        double d = 0;
        if (!parseDouble(text.cbegin(), text.cend(), d))
            return Bad;
        return fromDouble(field, d, bytes);
    }
    case DbfFieldDef::Date: {
        const QByteArray text = value.trimmed().toLatin1();
        if (text.isEmpty()) {
            std::memset(bytes, ' ', 8);
            return Ok;
        }
        // The length test must come first, as isValidDateText reads eight bytes unconditionally.
        if (text.size() != 8 || !isValidDateText(text.constData()))
            return BadDate;
        std::memcpy(bytes, text.constData(), 8);
        return Ok;
    }
    case DbfFieldDef::Logical: {
        const QString text = value.trimmed();
        // The first character decides, so "yes" and "True" are stored as 'T'. Empty text and '?'
        // store a blank, which isBlank recognises.
        const QChar c = text.isEmpty() ? QChar(u' ') : text.at(0).toUpper();
        if (c == u'T' || c == u'Y')
            bytes[0] = 'T';
        else if (c == u'F' || c == u'N')
            bytes[0] = 'F';
        else if (c == u' ' || c == u'?')
            bytes[0] = ' ';
        else
            return Bad;
        return Ok;
    }
    default:
        return WrongType;
    }
}

Status fromDate(const DbfFieldDef &field, const QDate &value, char *bytes)
{
    if (field.type != DbfFieldDef::Date || !suitsWidth(field))
        return WrongType;
    // An invalid QDate is stored as blanks, which toDate reads back as a null date.
    if (!value.isValid()) {
        std::memset(bytes, ' ', 8);
        return Ok;
    }
    // The eight-character format has room for a four-digit year and no sign.
    if (value.year() < 1 || value.year() > 9999)
        return OutOfRange;
    const QByteArray text = value.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    std::memcpy(bytes, text.constData(), 8);
    return Ok;
}

Status fromBool(const DbfFieldDef &field, bool value, char *bytes)
{
    if (field.type != DbfFieldDef::Logical || !suitsWidth(field))
        return WrongType;
    bytes[0] = value ? 'T' : 'F';
    return Ok;
}

void clear(const DbfFieldDef &field, char *bytes)
{
    // Zero bytes are the value 0 in a binary field, while blanks there would read as some other
    // number. The other types become what isBlank calls blank.
    switch (field.type) {
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement:
    case DbfFieldDef::Double:
        std::memset(bytes, 0, field.width);
        break;
    default:
        std::memset(bytes, ' ', field.width);
    }
}

// The size the caller's key buffer must have for makeKey and keyFromText. Numeric and Float take 8
// whatever their width, because their keys are encoded doubles.
int keyWidth(const DbfFieldDef &field)
{
    switch (field.type) {
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float:
    case DbfFieldDef::Double:
        return 8;
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement:
        return 4;
    default:
        return field.width;
    }
}

void makeKey(const DbfFieldDef &field, const char *bytes, char *key)
{
    if (!suitsWidth(field)) {
        std::memset(key, 0, size_t(keyWidth(field)));
        return;
    }
    switch (field.type) {
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float: {
        double v = 0;
        // Text that is no number sorts as 0, so that a damaged record still gets a key.
        if (toDouble(field, bytes, v) != Ok)
            v = 0;
        encodeDoubleKey(v, key);
        break;
    }
    case DbfFieldDef::Double:
        encodeDoubleKey(readDouble(bytes), key);
        break;
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement:
        encodeIntKey(readInt32(bytes), key);
        break;
    default:
        // NUL padding becomes blanks, so that equal texts padded in different ways have equal
        // keys.
        for (int i = 0; i < field.width; ++i)
            key[i] = bytes[i] == '\0' ? ' ' : bytes[i];
    }
}

// Builds the key to look for. It must agree byte for byte with what makeKey makes of a stored
// value, so both use the same encoders and pad with blanks.
Status keyFromText(const DbfFieldDef &field, const QString &text, char *key, const CodePage::Page &page)
{
    switch (field.type) {
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float:
    case DbfFieldDef::Double:
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement: {
        const QByteArray t = text.trimmed().toLatin1();
        double v = 0;
        // Empty text leaves v at 0, the key a blank number has in makeKey.
        if (!t.isEmpty() && !parseDouble(t.cbegin(), t.cend(), v))
            return Bad;
        if (field.type == DbfFieldDef::Integer || field.type == DbfFieldDef::AutoIncrement) {
            // An integer field cannot hold 1.5, so looking for it is OutOfRange and is not rounded
            // to a neighbouring key.
            if (v != std::round(v) || v < INT32_MIN || v > INT32_MAX)
                return OutOfRange;
            encodeIntKey(qint32(v), key);
        } else {
            encodeDoubleKey(v, key);
        }
        return Ok;
    }
    default:
        page.encodeInto(text, key, field.width, ' ');
        return Ok;
    }
}

} // namespace DbfValue
