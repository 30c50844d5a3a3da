/*
 * Rolls the daily attendance records of a month up into one row per card user, and serves the
 * screens that list, export, filter and archive those rows. RebuildMonth makes the work table
 * anew, first with a zeroed row for each user, then adding every daily record to the row of its
 * card. PostHistory and ClearByMonths move and remove finished rows, CopyToReport fills a report
 * table with the rows RowPasses lets through, and the Export functions turn a table into text
 * lines. The remaining functions map the texts offered for choice to indexes, fields and filters.
 */
#include "attendance/MonthlyAtt.h"

#include "attendance/TableSteps.h"
#include "dbase/DbfQuery.h"
#include "store/RefusedWrite.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <stdexcept>

namespace MonthlyAtt {

namespace {

const QString kWork = QStringLiteral("Kx7MTIME");
const QString kReport = QStringLiteral("Kx7MTRPT");

QString text(DbfTable &t, const QString &field)
{
    return t.fieldByName(field).asString();
}

// Reads one part of a stored count or time. A blank, a non-number or a negative value throws
// std::invalid_argument; whole is the complete text and serves only the message.
int number(const QString &digits, const QString &whole)
{
    bool ok = false;
    const int value = digits.trimmed().toInt(&ok);
    if (!ok || value < 0)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(whole).toStdString());
    return value;
}

// Opens a table of the caller's own, apart from the data module's, so moving through it leaves the
// row the data module's table stands on alone. A name without a definition is opened with no
// indexes.
void openOwn(DbfTable &t, TPortalisDB &db, const QString &name, DbfTable::OpenMode mode = DbfTable::Shared)
{
    const TableDef *def = FindTableDef(name);
    t.open(db.SysDataPath(), name + QStringLiteral(".DBF"), def ? def->indexes : DbfIndexDefs(), mode);
}

// The counts and totals in the order the roll-up adds them: field, STATUS
// position (from 1) or the daily time field.
struct Step
{
    // Field of the monthly row that is added to.
    const char *field;
    int position;
    // Null for a count. Each step has either a position or a daily field, and the roll-up tells
    // the two kinds apart by this pointer alone.
    const char *daily;
};
// Positions 1 to 9 each occur once, which is why the roll-up needs nine STATUS characters. A new
// time total also needs a daily field whose text begins "HH:MM".
const Step kSteps[] = { { "EICOUNT", 1, nullptr }, { "EOCOUNT", 2, nullptr }, { "LICOUNT", 3, nullptr },
    { "LOCOUNT", 4, nullptr }, { "EITIME", 0, "EARLYIN" }, { "LITIME", 0, "LATEIN" }, { "EOTIME", 0, "EARLYOUT" },
    { "LOTIME", 0, "LATEOUT" }, { "ICCOUNT", 5, nullptr }, { "ABCOUNT", 6, nullptr }, { "NWCOUNT", 7, nullptr },
    { "OTCOUNT", 8, nullptr }, { "LVCOUNT", 9, nullptr }, { "TOTALWH", 0, "WORKEDH" }, { "TOTALOT", 0, "OTH" },
    { "TOTALLIH", 0, "LIH" }, { "TOTALMLO", 0, "BLATEOUT" }, { "TOTALMLI", 0, "BLATEIN" } };

// Joins the key fields from values already in the row, so it must run after those are set and
// before the post. IDFIELD, such as "2024/05" followed by the card number, is what the roll-up and
// the history posting find a row by.
void setKeys(DbfTable &t)
{
    const auto v = [&](const char *f) { return text(t, QLatin1String(f)); };
    t.fieldByName(QStringLiteral("IFIELD")).setAsString(v("DEPT") + v("CARDNO"));
    t.fieldByName(QStringLiteral("ICFIELD")).setAsString(v("CARDNO") + v("DEPT"));
    t.fieldByName(QStringLiteral("IDFIELD")).setAsString(v("CMONTH") + v("CARDNO"));
    t.fieldByName(QStringLiteral("ISFIELD")).setAsString(v("DEPT") + v("STAFF"));
    t.fieldByName(QStringLiteral("INFIELD")).setAsString(v("DEPT") + v("NAME"));
}

} // namespace

// Any flag from 1 to 9 adds one, whatever digit it is: flag 3 on count "07" gives "08". Other
// characters return the count untouched, without even reading it as a number.
QString AddFlagCount(QChar flag, const QString &count)
{
    if (flag < QLatin1Char('1') || flag > QLatin1Char('9'))
        return count;
    return QStringLiteral("%1").arg(number(count, count) + 1, 2, 10, QLatin1Char('0'));
}

// The total is "HHH:MM" and the daily time "HH:MM", so the minutes start at position 4 in one and
// 3 in the other. For example "012:45" and "01:30" make 765 + 90 = 855 minutes, stored as
// "014:15".
QString AddTimeTotal(const QString &total, const QString &daily, bool *capped)
{
    const int minutes = number(total.left(3), total) * 60 + number(total.mid(4, 2), total)
        + number(daily.left(2), daily) * 60 + number(daily.mid(3, 2), daily);
    // 999:59 is 59999 minutes, the most three hour digits can hold. The flag is only ever set,
    // never reset, so the caller must start it at false.
    if (minutes >= 1000 * 60) {
        if (capped)
            *capped = true;
        return QStringLiteral("999:59");
    }
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 3, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString MonthText(int year, int month)
{
    return QStringLiteral("%1/%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

void RebuildMonth(TPortalisDB &db, int month, int year, const Progress &progress,
    const std::function<QString(const QString &)> &translate)
{
    // Without a translator the English word is shown.
    const auto tr
        = [&](const char *word) { return translate ? translate(QLatin1String(word)) : QString::fromLatin1(word); };
    const auto show = [&](const QString &line) {
        if (progress)
            progress(line);
    };
    const QString cmonth = MonthText(year, month);
    // What the roll-up reads is opened before Kx7MTIME is made anew: a table
    // it cannot read leaves the last roll-up as it was.
    DbfTable users;
    openOwn(users, db, QStringLiteral("Kx7USER"), DbfTable::ReadOnly);
    DbfTable daily;
    openOwn(daily, db, QStringLiteral("Kx7DTIME"), DbfTable::ReadOnly);
    // The data module's own handle is let go before the table is created again under it.
    db.CloseTimeAttMonthlyTable();
    db.CreateMonthlyTimeAttTable(db.TimeAttMonthlyTable, kWork, true);

    DbfTable work;
    openOwn(work, db, kWork);
    work.setIndex(QStringLiteral("I_DATE"));
    // The roll-up writes the table alone: its lock of writes is taken once
    // for all its rows, not for each (closing the table lets it go).
    work.beginRun();
    {
        int done = 0;
        for (users.first(); !users.eof() && users.hasRecord(); users.next(), ++done) {
            show(tr("Rebuilding") + QStringLiteral(":%1-").arg(done) + cmonth);
            const auto user = [&](const char *field) { return text(users, QLatin1String(field)); };
            // Each user's row is written in its own guarded step, with the month and card to name
            // it by.
            WriteOrLog(work, QStringLiteral("Monthly attendance %1 card %2").arg(cmonth, user("T_CARDNO")), [&] {
                work.append();
                const auto set = [&](const char *field, const QString &value) {
                    work.fieldByName(QLatin1String(field)).setAsString(value);
                };
                set("CMONTH", cmonth);
                set("CARDNO", user("T_CARDNO"));
                set("NAME", user("T_STAFFN"));
                set("STAFF", user("T_STAFFC"));
                set("SHIFT", user("T_SHIFT"));
                set("DEPT", user("T_DEPART"));
                set("JOB", user("T_TITLE"));
                // The counters must start as digits: AddFlagCount and AddTimeTotal throw on a
                // blank field.
                for (const Step &s : kSteps)
                    set(s.field, s.daily ? QStringLiteral("000:00") : QStringLiteral("00"));
                setKeys(work);
                work.post();
            });
        }
    }

    // The loop below relies on date order: it starts at the first record of the month and stops at
    // the first DATEIN of another one. A month without records ends it at once.
    daily.setIndex(QStringLiteral("I_DATE"));
    daily.findNearest(cmonth + QStringLiteral("/01") + QStringLiteral("000000"));
    int done = 0;
    for (; !daily.eof() && daily.hasRecord() && text(daily, QStringLiteral("DATEIN")).left(7) == cmonth;
         daily.next(), ++done) {
        const QString card = text(daily, QStringLiteral("CARDNO"));
        // Matches IDFIELD as setKeys built it. A daily record whose card has no user row adds
        // nothing, though its progress line is still shown.
        if (work.findKey(cmonth + card)) {
            // A STATUS shorter than nine characters counts "0" where it ends.
            const QString status = text(daily, QStringLiteral("STATUS")).leftJustified(9, QLatin1Char('0'));
            // All the steps of one daily record go into a single edit and post.
            WriteOrLog(work, QStringLiteral("Monthly attendance %1 card %2").arg(cmonth, card), [&] {
                work.edit();
                for (const Step &s : kSteps) {
                    DbfField field = work.fieldByName(QLatin1String(s.field));
                    if (!s.daily) {
                        // Positions count from 1, the text from 0: STATUS "010000000" adds one to
                        // EOCOUNT, position 2, and leaves the other counts as they are.
                        field.setAsString(AddFlagCount(status.at(s.position - 1), field.asString()));
                        continue;
                    }
                    bool capped = false;
                    field.setAsString(AddTimeTotal(field.asString(), text(daily, QLatin1String(s.daily)), &capped));
                    // The total is stored capped either way.
                    if (capped)
                        LogLine(QStringLiteral("Monthly attendance %1 card %2: %3 reached 1000 hours, kept as 999:59")
                                    .arg(cmonth, card, QLatin1String(s.field)));
                }
                work.post();
            });
        }
        show(tr("Updating") + QStringLiteral(":%1-").arg(done) + cmonth + QLatin1Char('[') + card + QLatin1Char(']'));
    }
    // An empty line ends the progress display.
    show(QString());
}

// Walks all rows of the work table in its current order and hands each to PostRowToHistory with
// its IDFIELD as the key. The work table is left at its end.
void PostHistory(DbfTable &work, DbfTable &history, const Progress &progress)
{
    for (work.first(); !work.eof() && work.hasRecord(); work.next()) {
        const QString key = text(work, QStringLiteral("IDFIELD"));
        PostRowToHistory(work, history, key, QStringLiteral("Monthly attendance history %1").arg(key));
        // The key is seven characters of month and then the card: "2024/05000123" shows as
        // "2024/05 000123".
        if (progress)
            progress(key.left(7) + QLatin1Char(' ') + key.mid(7, 6));
    }
}

void ClearByMonths(DbfTable &work, QString from, QString to)
{
    // The label is built when it is asked for, from the row the table then stands on, so it names
    // the row being handled and not the first one.
    ClearRowsBetween(work, QStringLiteral("CMONTH"), std::move(from), std::move(to), [&] {
        return QStringLiteral("Monthly attendance %1 card %2")
            .arg(text(work, QStringLiteral("CMONTH")), text(work, QStringLiteral("CARDNO")));
    });
}

// The joined keys only repeat other fields, so exports leave them out. Case does not matter.
bool IsKeyField(const QString &name)
{
    static const QStringList keys = { QStringLiteral("IFIELD"), QStringLiteral("ICFIELD"), QStringLiteral("IDFIELD"),
        QStringLiteral("ISFIELD"), QStringLiteral("INFIELD") };
    return keys.contains(name.toUpper());
}

// The short form drops the name, department, job and shift; the detailed form keeps every field.
bool IsExportedField(bool detail, const QString &name)
{
    static const QStringList detailOnly
        = { QStringLiteral("NAME"), QStringLiteral("DEPT"), QStringLiteral("JOB"), QStringLiteral("SHIFT") };
    return detail || !detailOnly.contains(name.toUpper());
}

// Keeps the order and widths of the table's own definition. Header and data lines both use this
// list, which keeps their columns matched.
QList<ExportField> ExportFields(DbfTable &table, bool detail)
{
    QList<ExportField> fields;
    for (const DbfFieldDef &def : table.fieldDefs())
        if (!IsKeyField(def.name) && IsExportedField(detail, def.name))
            fields.append({ def.name, def.width });
    return fields;
}

QString BuildFieldList(DbfTable &table, bool detail, const QString &fieldName)
{
    // The second header line is the one with the field names; the title parts are left empty
    // because that line alone is used.
    return ExportText::headerLines(QString(), QString(), fieldName, ExportFields(table, detail)).at(1);
}

QStringList ExportLines(DbfTable &table, ExportText::Format format, bool detail, bool header,
    const QString &startDelimiter, const QString &endDelimiter, const QString &title,
    const std::function<QString(const QString &)> &translate)
{
    const QList<ExportField> fields = ExportFields(table, detail);
    const ExportText shape(format, startDelimiter, endDelimiter);
    QStringList lines;
    table.first();
    // An empty table gives no lines at all, not even a header. The translator is called here
    // unchecked, so it must be set whenever a header is wanted.
    if (header && table.hasRecord())
        lines = ExportText::headerLines(
            translate(QStringLiteral("Table Name")), title, translate(QStringLiteral("Field Name")), fields);
    for (; !table.eof() && table.hasRecord(); table.next()) {
        QStringList values;
        for (const ExportField &f : fields)
            values << table.fieldByName(f.name).asString();
        lines << shape.line(fields, values, false);
    }
    return lines;
}

// A row must pass every test that is switched on. Card bounds are included and compared as text,
// so they need the same padding as the stored numbers.
bool RowPasses(DbfTable &row, const RowTests &t)
{
    if (!t.allCards) {
        const QString card = text(row, QStringLiteral("CARDNO"));
        if (card < t.fromCard || card > t.toCard)
            return false;
    }
    if (!t.allDepts) {
        const QString dept = text(row, QStringLiteral("DEPT"));
        // With trimDept blanks around either text are ignored; otherwise the department must match
        // exactly.
        if (t.trimDept ? dept.trimmed() != t.dept.trimmed() : dept != t.dept)
            return false;
    }
    // Only the first four characters of CMONTH count: "2024/05" passes for the year 2024.
    if (!t.allYears
        && text(row, QStringLiteral("CMONTH")).left(4).trimmed()
            != QStringLiteral("%1").arg(t.year, 4, 10, QLatin1Char('0')))
        return false;
    return true;
}

// Makes the report table anew and copies the passing rows into it. The step callback gets the
// number of rows read before the current one, passed or not, while the result counts only the rows
// copied.
int CopyToReport(TPortalisDB &db, DbfTable &source, const RowTests &tests, const std::function<void(int)> &step)
{
    // Closed first, since the table is created again right after.
    db.TimeAttMonthlyReportTable.close();
    db.CreateMonthlyTimeAttTable(db.TimeAttMonthlyReportTable, kReport, true);
    DbfTable report;
    openOwn(report, db, kReport);
    const DbfFieldDefs fields = source.fieldDefs();
    int done = 0;
    int copied = 0;
    for (source.first(); !source.eof() && source.hasRecord(); source.next(), ++done) {
        if (step)
            step(done);
        if (!RowPasses(source, tests))
            continue;
        report.append();
        for (const DbfFieldDef &def : fields)
            if (report.hasField(def.name))
                report.fieldByName(def.name).setAsString(source.fieldByName(def.name).asString());
        report.post();
        ++copied;
    }
    return copied;
}

// The order is tied to the index list in SortIndex: an item moved here must move there too.
const QStringList &SummarySortItems()
{
    static const QStringList items = { QStringLiteral("Department + Card No"), QStringLiteral("Deparment + Staff Code"),
        QStringLiteral("Department + Staff Name"), QStringLiteral("Card No + Department") };
    return items;
}

const QStringList &HistorySortItems()
{
    static const QStringList items
        = { QStringLiteral("Department + Card No"), QStringLiteral("Department + Staff Code"),
              QStringLiteral("Department + Staff Name"), QStringLiteral("Card No + Department") };
    return items;
}

// Finds the index by the item's place in its list. The two lists spell the staff code item
// differently, so both are searched; an unknown item falls back to I_INDEX.
QString SortIndex(const QString &item)
{
    static const QStringList indexes
        = { QStringLiteral("I_INDEX"), QStringLiteral("I_STAFF"), QStringLiteral("I_NAME"), QStringLiteral("I_CARD") };
    int i = SummarySortItems().indexOf(item);
    if (i < 0)
        i = HistorySortItems().indexOf(item);
    return i < 0 ? indexes.first() : indexes.at(i);
}

// AnalysisField pairs these with its fields by position, so both lists must change together.
const QStringList &AnalysisTypes()
{
    static const QStringList items = { QStringLiteral("Early In"), QStringLiteral("Early Out"),
        QStringLiteral("Late In"), QStringLiteral("Late Out"), QStringLiteral("I/Complete"), QStringLiteral("Absent"),
        QStringLiteral("O/Time"), QStringLiteral("On-Leave") };
    return items;
}

// "Late In" is third and gives LICOUNT. An unknown item gives EICOUNT.
QString AnalysisField(const QString &item)
{
    static const QStringList fields = { QStringLiteral("EICOUNT"), QStringLiteral("EOCOUNT"), QStringLiteral("LICOUNT"),
        QStringLiteral("LOCOUNT"), QStringLiteral("ICCOUNT"), QStringLiteral("ABCOUNT"), QStringLiteral("OTCOUNT"),
        QStringLiteral("LVCOUNT") };
    const int i = AnalysisTypes().indexOf(item);
    return i < 0 ? fields.first() : fields.at(i);
}

// The month is always tested, the department only when a single one is chosen.
DbfCondition SpecialCondition(int year, int month, bool allDepts, const QString &dept)
{
    const DbfCondition byMonth = DbfCondition::equal(QStringLiteral("CMONTH"), MonthText(year, month));
    if (allDepts)
        return byMonth;
    return DbfCondition::equal(QStringLiteral("DEPT"), dept) && byMonth;
}

// With neither test on, the filter returned is empty rather than one that passes every row.
DbfTable::Filter HistoryFilter(bool byYear, int year, bool byCard, const QString &card)
{
    if (!byYear && !byCard)
        return {};
    const QString y = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    const QString first = y + QStringLiteral("/01");
    const QString last = y + QStringLiteral("/12");
    // Captured by value, because the filter is used after this call has returned. Months compare
    // as text, so 2024 takes "2024/01" to "2024/12", both included.
    return [=](DbfTable &t) {
        if (byCard && text(t, QStringLiteral("CARDNO")) != card.trimmed())
            return false;
        if (byYear) {
            const QString month = text(t, QStringLiteral("CMONTH"));
            if (month < first || month > last)
                return false;
        }
        return true;
    };
}

} // namespace MonthlyAtt
