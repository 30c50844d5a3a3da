/*
 * Holds the table work behind browsing, exporting, clearing and posting daily attendance, and the
 * time checks of an authorisation. Group and sort texts are turned into STATUS prefixes and index
 * names, which the caller applies to its own view; the row-walking functions then see just the
 * rows that view lets through. They move the view's cursor and do not put it back. The
 * authorisation functions touch no table and work on hours and minutes alone.
 */
#include "attendance/DailyAttView.h"

#include "attendance/TableSteps.h"
#include "store/TextUtils.h"

#include <QSet>

namespace DailyAtt {

namespace {

const QString kStatus = QStringLiteral("STATUS");

QString text(DbfTable &t, const QString &field)
{
    return t.fieldByName(field).asString();
}

// Takes four digits without a colon, as Hhmm makes them, unlike the "HH:MM" texts of the record:
// 0130 gives 90.
int minutes(const QString &hhmm)
{
    return hhmm.left(2).toInt() * 60 + hhmm.mid(2, 2).toInt();
}

} // namespace

// GroupPrefixes switches on the position in this list, so reordering or inserting an item means
// changing its cases too.
const QStringList &GroupItems()
{
    static const QStringList items = { QStringLiteral("All Transactions"), QStringLiteral("Early In"),
        QStringLiteral("Early Out"), QStringLiteral("Late In"), QStringLiteral("Late Out"), QStringLiteral("Absent") };
    return items;
}

std::optional<QStringList> GroupPrefixes(const QString &item)
{
    switch (GroupItems().indexOf(item)) {
    case 0:
        return QStringList();
    case 1:
        return QStringList { QStringLiteral("1") };
    // Flag 2 decides here, so both values of flag 1 before it are listed.
    case 2:
        return QStringList { QStringLiteral("01"), QStringLiteral("11") };
    case 3:
        return QStringList { QStringLiteral("001"), QStringLiteral("011") };
    case 4:
        return QStringList { QStringLiteral("1001"), QStringLiteral("0011"), QStringLiteral("0001") };
    case 5:
        return QStringList { QStringLiteral("000001") };
    default:
        return std::nullopt;
    }
}

// An empty list lets no row through, although GroupPrefixes uses an empty list for all rows.
// Callers must therefore leave the filter out in that case, as HistoryFilter does. The list is
// captured by value, so the filter can outlive the argument.
DbfTable::Filter StatusFilter(const QStringList &prefixes)
{
    return [prefixes](DbfTable &t) {
        const QString status = text(t, kStatus);
        for (const QString &p : prefixes)
            if (status.startsWith(p))
                return true;
        return false;
    };
}

const QStringList &SortItems()
{
    static const QStringList items = { QStringLiteral("Date + Card No"), QStringLiteral("Card No + Date"),
        QStringLiteral("Staff Code + Date"), QStringLiteral("Staff Name + Date") };
    return items;
}

QString SortIndex(const QString &item)
{
    // Runs parallel to SortItems, position by position; both lists must change together.
    static const QStringList indexes
        = { QStringLiteral("I_DATE"), QStringLiteral("I_CARD"), QStringLiteral("I_STAFF"), QStringLiteral("I_NAME") };
    const int i = SortItems().indexOf(item);
    return i < 0 ? QString() : indexes.at(i);
}

QString PadCard(const QString &card)
{
    return PadString(true, 10, card.trimmed(), QLatin1Char('0'));
}

// The order of the parts has to match the index being searched, because the key is one joined
// text. The index name is compared without regard to case.
QString FindKey(const QString &indexName, const QString &date, const QString &card)
{
    if (indexName.compare(QLatin1String("I_DATE"), Qt::CaseInsensitive) == 0)
        return date + PadCard(card);
    return PadCard(card) + date;
}

void ClearByDate(DbfTable &view, QString from, QString to)
{
    // The label is built from the view's current row when it is asked for, so it names the row
    // being handled at that moment.
    ClearRowsBetween(view, QStringLiteral("DATEIN"), std::move(from), std::move(to), [&] {
        return QStringLiteral("Daily attendance %1 card %2")
            .arg(text(view, QStringLiteral("DATEIN")), text(view, QStringLiteral("CARDNO")));
    });
}

void PostHistory(DbfTable &view, DbfTable &history, const std::function<void(const QString &)> &progress)
{
    for (view.first(); !view.eof() && view.hasRecord(); view.next()) {
        const QString key = text(view, QStringLiteral("IFIELD"));
        // IFIELD is the ten-character date followed by the card, so the progress text is the date,
        // a blank and the first six characters of the card.
        if (progress)
            progress(key.left(10) + QLatin1Char(' ') + key.mid(10, 6));
        PostRowToHistory(view, history, key, QStringLiteral("Daily attendance history %1").arg(key));
    }
}

// Names are compared in upper case, but the field keeps the table's own spelling. A width is
// passed on for character fields only; other types get 0.
QList<ExportField> ExportFields(DbfTable &table, bool detail)
{
    static const QSet<QString> never = { QStringLiteral("REMARKS"), QStringLiteral("STATUS"),
        QStringLiteral("OVERNIGHT"), QStringLiteral("IFIELD"), QStringLiteral("INFIELD"), QStringLiteral("ICFIELD"),
        QStringLiteral("IDFIELD"), QStringLiteral("IAFIELD"), QStringLiteral("ISFIELD") };
    static const QSet<QString> detailOnly
        = { QStringLiteral("STATSTR"), QStringLiteral("LEAVESTR"), QStringLiteral("BSTATSTR"), QStringLiteral("NAME"),
              QStringLiteral("DEPT"), QStringLiteral("JOB"), QStringLiteral("SHIFT") };
    QList<ExportField> fields;
    for (const DbfFieldDef &def : table.fieldDefs()) {
        const QString upper = def.name.toUpper();
        if (never.contains(upper) || (!detail && detailOnly.contains(upper)))
            continue;
        fields.append({ def.name, def.type == DbfFieldDef::Character ? def.width : 0 });
    }
    return fields;
}

QStringList ExportLines(DbfTable &view, ExportText::Format format, bool detail, bool header,
    const QString &startDelimiter, const QString &endDelimiter, const QString &title,
    const std::function<QString(const QString &)> &translate)
{
    const QList<ExportField> fields = ExportFields(view, detail);
    const ExportText shape(format, startDelimiter, endDelimiter);
    QStringList lines;
    // The cursor must be on the first row before hasRecord is asked, or the header would depend on
    // where the view stood. An empty view gives no lines at all, not even a header.
    view.first();
    if (header && view.hasRecord())
        lines = ExportText::headerLines(
            translate(QStringLiteral("Table Name")), title, translate(QStringLiteral("Field Name")), fields);
    for (; !view.eof() && view.hasRecord(); view.next()) {
        QStringList values;
        for (const ExportField &f : fields)
            values << view.fieldByName(f.name).asString();
        lines << shape.line(fields, values, format == ExportText::Format::Csv);
    }
    return lines;
}

DbfTable::Filter HistoryFilter(const HistorySelection &s)
{
    if (s.prefixes.isEmpty() && !s.byMonth && !s.byCard)
        return {};
    const QString month
        = QStringLiteral("%1/%2").arg(s.year, 4, 10, QLatin1Char('0')).arg(s.month, 2, 10, QLatin1Char('0'));
    const QString first = month + QStringLiteral("/01");
    // Dates are compared as text, so day 31 serves as the upper bound of shorter months too:
    // 2024/02/31 lies after 2024/02/29 and before 2024/03/01.
    const QString last = month + QStringLiteral("/31");
    const DbfTable::Filter group = s.prefixes.isEmpty() ? DbfTable::Filter() : StatusFilter(s.prefixes);
    return [s, first, last, group](DbfTable &t) {
        if (s.byMonth) {
            const QString date = text(t, QStringLiteral("DATEIN"));
            if (date < first || date > last)
                return false;
        }
        if (s.byCard && text(t, QStringLiteral("CARDNO")) != s.card.trimmed())
            return false;
        return !group || group(t);
    };
}

QString Hhmm(int hour, int minute)
{
    return QStringLiteral("%1%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

// Zero times count as not entered and are not checked as breaks. With different dates nothing is
// compared, since the clock times alone no longer give the order.
bool AuthTimesValid(const QString &dateIn, const QString &dateOut, const AuthTimes &t, bool shiftCrossesMidnight)
{
    if (dateIn != dateOut)
        return true;
    const QString zero = QStringLiteral("0000");
    const QString in = Hhmm(t.inHour, t.inMin);
    const QString out = Hhmm(t.outHour, t.outMin);
    const QString breakOut = Hhmm(t.breakOutHour, t.breakOutMin);
    const QString breakIn = Hhmm(t.breakInHour, t.breakInMin);
    const bool wraps = in != zero && out != zero && in > out;
    if (wraps && !shiftCrossesMidnight)
        return false;
    // On a night that crosses midnight the times after midnight count as
    // the next day's, so that the order of the whole night can be compared.
    const int start = minutes(in);
    // For a night from 2200 to 0600, start is 1320 and end becomes 360 + 1440 = 1800. A break at
    // 0200 becomes 1560 and is inside, while one at 1200 becomes 2160 and is refused.
    auto onNight = [&](const QString &hhmm) {
        const int m = minutes(hhmm);
        return wraps && m < start ? m + 24 * 60 : m;
    };
    const int end = onNight(out);
    auto inside = [&](const QString &hhmm) {
        if (hhmm == zero)
            return true;
        const int m = onNight(hhmm);
        return m >= start && m <= end;
    };
    if (!inside(breakOut) || !inside(breakIn))
        return false;
    // Compared on the night's scale, because a break from 2330 to 0030 is in order (1410 before
    // 1470) although its texts are not.
    if (breakOut != zero && breakIn != zero && onNight(breakOut) > onNight(breakIn))
        return false;
    return true;
}

// Whole times are compared but only an hour is returned: 18:30 followed by 09:00 gives 18, and
// 08:00 followed by 17:00 keeps 17. Both times need zero padding for the text comparison, which
// Hhmm supplies.
int OrderedHour(int firstHour, int firstMin, int secondHour, int secondMin)
{
    return Hhmm(firstHour, firstMin) > Hhmm(secondHour, secondMin) ? firstHour : secondHour;
}

} // namespace DailyAtt
