/*
 * Converts the station's fixed-width texts to numbers, dates, times and month names and back, and
 * copies files with error boxes. The number parsers first demand plain digits, so signs and blanks
 * lead to a default instead of being read. Stored dates pass through ParseYMDDate; ShownYMDDate
 * turns its exception into an entry of the caller's list, and TellUnreadableDates then shows that
 * list in a single box. Work that depends on byte values, the password text and the range order,
 * goes through CodePage first. Nothing is remembered between calls, but the date functions ask
 * Clock for today, so their results can change with the day.
 */
#include "store/TextUtils.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "store/MessageService.h"
#include "store/Translate.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace {

// Narrower than QChar::isDigit, which also accepts the decimal digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Blanks and control characters at both ends go, as the table layer and the
// old station treat them; a no-break space (0xA0) is text.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// With a count of 1 or more, the loop has already proved the text is not blank. The last test
// matters for a count of 0, where the loop checks nothing and an empty or blank text must still
// fail.
bool leadingCharsMatch(const QString &text, int count, bool allowDot)
{
    if (text.size() < count)
        return false;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[i];
        if (!isDigit(c) && !(allowDot && c == u'.'))
            return false;
    }
    return !trimBlanks(text).isEmpty();
}

// 1-based field of two characters, as short as the text allows.
QString field(const QString &text, int position)
{
    return text.mid(position - 1, 2);
}

int hexNibble(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return 0;
}

// An all-digit text within 1..max as its value, else 0; never throws.
int smallNumber(const QString &text, int max)
{
    // toInt alone would accept a sign or surrounding blanks, such as "+5". A digit string too long
    // for an int leaves ok false and also gives 0, which callers read as "no value".
    if (!IsAllDigits(text))
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 1 && value <= max ? value : 0;
}

const char *const kMonthNames[12] = { "JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST",
    "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER" };

} // namespace

QString ReplaceChar(const QString &Text, QChar OldChar, QChar NewChar)
{
    QString out = Text;
    for (QChar &c : out) {
        if (c == OldChar || c.unicode() == 0)
            c = NewChar;
    }
    return out;
}

QString PadString(bool Left, int Width, const QString &Text, QChar PadChar)
{
    // A text already at or over Width is never cut. Otherwise PadString(true, 5, "42", '0') gives
    // "00042".
    if (Text.size() >= Width)
        return Text;
    const QString pad(Width - Text.size(), PadChar);
    return Left ? pad + Text : Text + pad;
}

bool IsDigitString(const QString &Text, int Count)
{
    return leadingCharsMatch(Text, Count, false);
}

bool IsNumericString(const QString &Text, int Count)
{
    return leadingCharsMatch(Text, Count, true);
}

QString WithoutTrailingBlanks(QStringView Text)
{
    qsizetype n = Text.size();
    // Only the space character goes, unlike in trimBlanks, which also drops control characters.
    while (n > 0 && Text[n - 1] == u' ')
        --n;
    return Text.left(n).toString();
}

bool IsAllDigits(const QString &Text)
{
    if (Text.isEmpty())
        return false;
    for (QChar c : Text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// A sign is not a digit, so "-5" gives Default, as does an empty text. "2147483647" is the largest
// value returned; "2147483648" throws rather than falling back to Default.
int StrToIntDefault(const QString &Text, int Default)
{
    if (!IsAllDigits(Text))
        return Default;
    bool ok = false;
    const int value = Text.toInt(&ok);
    if (!ok)
        throw EConvertError("'" + Text.toStdString() + "' is not a valid integer value");
    return value;
}

// The first character is the high half even when it stands alone: "1F" gives 31, but "5" gives
// 0x50, which is 80.
quint8 HexToByte(const QString &Text)
{
    const int high = Text.size() > 0 ? hexNibble(Text[0]) : 0;
    const int low = Text.size() > 1 ? hexNibble(Text[1]) : 0;
    return quint8(high << 4 | low);
}

// Works on code page bytes, not on QChars. "A" is byte 0x41: the low nibble 1 becomes '1', the
// high nibble 4 becomes '4', so the result is "14".
QString NibbleEncode(const QString &Text)
{
    const QByteArray bytes = CodePage::encode(Text);
    QString out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(QChar(char16_t((b & 0x0F) + 0x30)));
        out.append(QChar(char16_t(((b >> 4) & 0x0F) + 0x30)));
    }
    return out;
}

QString NibbleDecode(const QString &Text)
{
    const QByteArray chars = CodePage::encode(Text);
    QByteArray bytes;
    bytes.reserve(chars.size() / 2 + 1);
    for (qsizetype i = 0; i < chars.size(); i += 2) {
        // Only the low four bits of a character count. "14" gives 1 | 4 << 4 = 0x41, "A" again; an
        // odd last character leaves the high nibble 0.
        int b = chars[i] & 0x0F;
        if (i + 1 < chars.size())
            b |= (chars[i + 1] & 0x0F) << 4;
        if (b == 0)
            break;
        bytes.append(char(b));
    }
    return CodePage::decode(bytes);
}

// Starts from today and overwrites each part that can be read. A text shorter than ten characters
// therefore gives today unchanged. The characters between the parts are not looked at.
QDate ParseYMDDate(const QString &Text)
{
    const QDate today = Clock::current().today();
    int year = today.year();
    int month = today.month();
    int day = today.day();
    if (Text.size() >= 10) {
        if (const int d = smallNumber(Text.mid(8, 2), 31))
            day = d;
        if (const int m = smallNumber(Text.mid(5, 2), 12))
            month = m;
        const QString y = Text.left(4);
        if (IsAllDigits(y) && y.toInt() >= 1900 && y.toInt() <= 2099)
            year = y.toInt();
    }
    // Runs after all three parts are settled, since the day may come from today: on 30 January
    // 2025, "2025/02/xx" first gives day 30, then 28. A leap year is not adjusted, so "2024/02/30"
    // goes on to the exception, as does "2023/04/31".
    if (!QDate::isLeapYear(year) && month == 2 && day > 28)
        day = 28;
    const QDate date(year, month, day);
    if (!date.isValid())
        throw EConvertError(QStringLiteral("Invalid date %1/%2/%3").arg(year).arg(month).arg(day).toStdString());
    return date;
}

QDate ShownYMDDate(const QString &Text, const QString &Caption, QStringList &Unreadable)
{
    try {
        return ParseYMDDate(Text);
    } catch (const EConvertError &) {
        // The entry is appended and the list is not cleared, so a form can pass one list through
        // all its date fields and report them together.
        Unreadable << Translate(Caption) + QStringLiteral(" (") + Text.trimmed() + u')';
        return Clock::current().today();
    }
}

void TellUnreadableDates(const QStringList &Unreadable, QWidget *Owner)
{
    if (Unreadable.isEmpty())
        return;
    ShowError(Translate(QStringLiteral("A stored date cannot be read, today is shown:")) + u' '
            + Unreadable.join(QStringLiteral(", ")),
        Owner);
}

// Applies the same ranges as ParseYMDDate, and the two must change together. It does not check
// that the month has that day: "2023/04/31" passes here, yet ParseYMDDate throws for it.
bool IsWholeYMDDate(const QString &Text)
{
    if (Text.size() < 10)
        return false;
    const QString y = Text.left(4);
    return IsAllDigits(y) && y.toInt() >= 1900 && y.toInt() <= 2099 && smallNumber(Text.mid(5, 2), 12)
        && smallNumber(Text.mid(8, 2), 31);
}

bool IsLogFileName(const QString &Name)
{
    if (Name.size() < 10)
        return false;
    const QString prefix = Name.left(2).toUpper();
    return (prefix == u"TR" || prefix == u"TK") && IsAllDigits(Name.mid(2, 8));
}

bool IsTodayLogFileName(const QString &Name)
{
    // Guarantees at least ten characters with eight digits behind the prefix, so the comparison
    // below sees a full date.
    if (!IsLogFileName(Name))
        return false;
    return Name.mid(2, 8) == Clock::current().today().toString(QStringLiteral("yyyyMMdd"));
}

bool IsWeekdayName(const QDate &Date)
{
    static const QStringList english = { QStringLiteral("SUN"), QStringLiteral("MON"), QStringLiteral("TUE"),
        QStringLiteral("WED"), QStringLiteral("THU"), QStringLiteral("FRI"), QStringLiteral("SAT") };
    // An invalid date has no day of the week to look up. For a valid one the match must be exact
    // after upper-casing, so a locale's "Mon." with a dot does not count.
    if (!Date.isValid())
        return false;
    return english.contains(QLocale().dayName(Date.dayOfWeek(), QLocale::ShortFormat).toUpper());
}

bool IsValidTimeText(const QString &Text)
{
    if (Text.size() < 2)
        return false;
    // Groups start at 0, 3, 6 and so on, but are counted as half the length. "12:34:56" gives
    // four; the fourth starts past the end, is empty, reads as 0 and passes.
    const int groups = int(Text.size() / 2);
    for (int k = 0; k < groups; ++k) {
        const QString group = Text.mid(3 * k, 2);
        const int value = IsAllDigits(group) ? group.toInt() : 0;
        if (k == 0 && value >= 24)
            return false;
        if (k >= 1 && k <= 3 && value >= 60)
            return false;
    }
    return true;
}

QString ConvertTimeText(quint8 Mode, const QString &Text)
{
    switch (Mode) {
    case 0: {
        // "01:02:03" gives 3600 + 120 + 3 = 3723, and mode 2 turns 3723 back into "01:02:03". The
        // length tests let shorter texts through, with the absent parts counting as 0.
        int seconds = StrToIntDefault(field(Text, 1), 0) * 3600;
        if (Text.size() >= 5)
            seconds += StrToIntDefault(field(Text, 4), 0) * 60;
        if (Text.size() >= 8)
            seconds += StrToIntDefault(field(Text, 7), 0);
        return QString::number(seconds);
    }
    case 1: {
        int minutes = StrToIntDefault(field(Text, 1), 0) * 60;
        if (Text.size() >= 5)
            minutes += StrToIntDefault(field(Text, 4), 0);
        return QString::number(minutes);
    }
    case 2: {
        const int seconds = StrToIntDefault(Text, 0);
        // The hours are not wrapped at 24 and grow past two digits when needed: 360000 gives
        // "100:00:00".
        return QString::asprintf("%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    }
    case 3: {
        const int minutes = StrToIntDefault(Text, 0);
        return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
    }
    default:
        return QStringLiteral("0");
    }
}

QString MonthNameConvert(quint8 Mode, const QString &Text)
{
    switch (Mode) {
    case 0: {
        const QString name = Text.toUpper();
        for (int i = 0; i < 12; ++i) {
            const QLatin1StringView full(kMonthNames[i]);
            // Only the full name or exactly its first three letters match: "mar" gives "3", while
            // "Marc" comes back unchanged.
            if (name == full || name == full.left(3))
                return QString::number(i + 1);
        }
        return Text;
    }
    case 1:
    case 2: {
        const int month = smallNumber(Text, 12);
        if (month == 0)
            return Translate(QStringLiteral("Unknown month!"));
        const QString full = QString::fromLatin1(kMonthNames[month - 1]);
        return Translate(Mode == 1 ? full : full.left(3));
    }
    default:
        return Text;
    }
}

// Equal texts are not reversed. Numbers compare as texts, so From "9" and To "10" count as
// reversed unless both are padded to the same width.
bool RangeTextsReversed(const QString &From, const QString &To)
{
    // Byte order of the code page, as the stored values sort.
    return CodePage::encode(trimBlanks(From)) > CodePage::encode(trimBlanks(To));
}

QStringList TextLines(const QString &Text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = Text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = Text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << Text.mid(start, i - start);
        // Skips the LF of a CR LF pair, which would otherwise end a second, empty line. Two LFs in
        // a row do give an empty line: "a\n\nb" has three lines.
        if (c == u'\r' && i + 1 < size && Text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines << Text.mid(start);
    return lines;
}

bool CopyFileChecked(const QString &Dest, const QString &Source)
{
    if (!QFile::exists(Source))
        return false;

    const QString unableToRead = Translate(QStringLiteral("Unable to read")) + u' ' + Source;
    const QString unableToWrite = Translate(QStringLiteral("Unable to write")) + u' ' + Dest;

    QFile source(Source);
    if (!source.open(QIODevice::ReadOnly)) {
        ShowError(unableToRead);
        return false;
    }
    // The copy goes to a temporary file beside Dest and replaces it only when
    // complete: a failed copy must not cost the old Dest. Unbuffered, because
    // the QSaveFile of Qt 6.4 commits even when its final flush failed; this
    // way every failed write shows where it happens.
    QSaveFile dest(Dest);
    if (!dest.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        ShowError(unableToWrite);
        return false;
    }

    char buffer[4097];
    for (;;) {
        const qint64 read = source.read(buffer, sizeof buffer);
        // A negative result is a read error and 0 is the end of the file. They must be told apart,
        // or a source that fails halfway would be committed as a complete copy.
        if (read < 0) {
            dest.cancelWriting();
            ShowError(unableToRead);
            return false;
        }
        if (read == 0)
            break;
        // A short write counts as a failure too, since the rest of the block would be lost.
        if (dest.write(buffer, read) != read) {
            dest.cancelWriting();
            ShowError(unableToWrite);
            return false;
        }
    }
    // Dest is replaced only here. An empty Source reaches this point without a write and leaves an
    // empty Dest.
    if (!dest.commit()) {
        ShowError(unableToWrite);
        return false;
    }
    return true;
}
