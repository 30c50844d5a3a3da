/*
 * Fills the report table Kx7DTRPT with the daily attendance rows a report selects. Build walks the
 * source, lets RecordPasses decide on each row, copies the fields of the report kind and writes
 * the sort key into IFIELD, so that the order is carried by the rows themselves. An analysis
 * report also gets, in TATIME, the one time its analysis type is about. The choice lists for
 * sorting and analysis are kept here beside the code that interprets them.
 */
#include "attendance/DailyReport.h"

#include "platform/FileLookup.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QFileInfo>

namespace DailyReport {

namespace {

QString text(DbfTable &t, const char *field)
{
    return t.fieldByName(QLatin1String(field)).asString();
}

} // namespace

// Conditions are tested one after another and the first that fails drops the row. Date and card
// bounds are inclusive text comparisons and are not swapped, so a reversed range selects nothing.
bool RecordPasses(DbfTable &row, const Selection &s)
{
    const QString date = text(row, "DATEIN");
    if (date < s.from || date > s.to)
        return false;
    if (!s.allCards) {
        const QString card = text(row, "CARDNO");
        if (card < s.fromCard || card > s.toCard)
            return false;
    }
    if (!s.allDepts && text(row, "DEPT").trimmed() != s.dept.trimmed())
        return false;
    if (!s.allShifts && text(row, "SHIFT").trimmed() != s.shift.trimmed())
        return false;
    // A negative position skips the STATUS test, a positive one asks for that single flag, and 0
    // turns to the types array below.
    if (s.position < 0)
        return true;
    const QString status = text(row, "STATUS");
    // Positions count from 1. A STATUS shorter than the position counts as not set, which also
    // keeps at() within the text.
    const auto set
        = [&](int position) { return position <= status.size() && status.at(position - 1) == QLatin1Char('1'); };
    if (s.position > 0)
        return set(s.position);
    // Entry 0 of types stands for all rows; entries 1 to 9 match the STATUS positions of the same
    // number, and one chosen flag that is set is enough.
    if (s.types[0])
        return true;
    for (int n = 1; n <= 9; ++n)
        if (s.types[n] && set(n))
            return true;
    return false;
}

const QStringList &SortItems()
{
    static const QStringList items = { QStringLiteral("Card No"), QStringLiteral("Department"),
        QStringLiteral("Staff Code"), QStringLiteral("Staff Name") };
    return items;
}

// Card and date end every key, so rows of the same department, staff code or name stay grouped by
// card and then by date. An unknown sort item falls to the default and sorts like "Card No".
QString SortKey(DbfTable &row, const QString &sortItem)
{
    const QString tail = text(row, "CARDNO") + text(row, "DATEIN");
    switch (SortItems().indexOf(sortItem)) {
    case 1:
        return text(row, "DEPT") + tail;
    case 2:
        return text(row, "STAFFNO") + tail;
    case 3:
        return text(row, "NAME") + tail;
    default:
        return tail;
    }
}

// Every name listed must exist in both the source and the report table, since Build looks it up in
// each. IFIELD and TATIME are left out because Build fills them itself.
QStringList CopiedFields(Kind kind)
{
    switch (kind) {
    case Kind::Detail:
    case Kind::Analysis:
        return { "DATEIN", "DATEOUT", "TIMEIN", "TIMEOUT", "ATIMEIN", "ATIMEOUT", "CARDNO", "STAFFNO", "NAME", "DEPT",
            "JOB", "STATSTR", "LEAVESTR", "WORKEDH", "OTH", "REMARKS", "SHIFT", "STATUS" };
    case Kind::MealBreak:
        return { "DATEIN", "DATEOUT", "TIMEIN", "TIMEOUT", "ATIMEIN", "ATIMEOUT", "STATUS", "WORKEDH", "OTH", "LIH",
            "BTIMEOUT", "BTIMEIN", "BLATEOUT", "BLATEIN", "BSTATSTR", "CARDNO", "STAFFNO", "NAME", "DEPT", "JOB",
            "SHIFT" };
    case Kind::Special:
        return { "DATEIN", "DATEOUT", "TIMEIN", "TIMEOUT", "ATIMEIN", "ATIMEOUT", "EARLYIN", "EARLYOUT", "LATEIN",
            "LATEOUT", "STATUS", "STATSTR", "WORKEDH", "OTH", "LIH", "BTIMEOUT", "BTIMEIN", "BLATEOUT", "BLATEIN",
            "CARDNO", "NAME", "STAFFNO", "DEPT", "JOB", "SHIFT" };
    }
    return {};
}

// The numbers are STATUS positions, not list positions: "OverTime" is the seventh entry but stands
// for flag 8. An empty field name marks a type that has no time of its own to show.
const QList<AnalysisType> &AnalysisTypes()
{
    static const QList<AnalysisType> types = {
        { "Early In", 1, "EARLYIN", "Early In", "E.By" },
        { "Early Out", 2, "EARLYOUT", "Early Out", "E.By" },
        { "Late In", 3, "LATEIN", "Late In", "L.By" },
        { "Late Out", 4, "LATEOUT", "Late Out", "L.By" },
        { "In-Complete", 5, "", "In-Complete Swipe", "" },
        { "Absent", 6, "", "Absent", "" },
        { "OverTime", 8, "", "OverTime", "" },
        { "On-Leave", 9, "", "On-Leave", "" },
    };
    return types;
}

// The reference stays valid because the list is static. A text that matches no item gives the
// first entry, "Early In".
const AnalysisType &AnalysisTypeOf(const QString &item)
{
    for (const AnalysisType &t : AnalysisTypes())
        if (t.item == item)
            return t;
    return AnalysisTypes().first();
}

int Build(TPortalisDB &db, DbfTable &source, const Selection &selection, const QString &sortItem, Kind kind,
    const AnalysisType *analysis)
{
    // The shared handle on the report table is closed before the table is created, and the rows
    // are then written through a separate local handle.
    db.TimeAttReportTable.close();
    db.CreateDailyTimeAttTable(true, db.TimeAttReportTable, QStringLiteral("Kx7DTRPT"), true);
    DbfTable report;
    const TableDef *def = FindTableDef(QStringLiteral("Kx7DTRPT"));
    // Without a definition for the table it is opened with an empty index list.
    report.open(db.SysDataPath(), QStringLiteral("Kx7DTRPT.DBF"), def ? def->indexes : DbfIndexDefs());
    const QStringList fields = CopiedFields(kind);
    int rows = 0;
    // Walks the source in its current index and filter, so a filter set by the caller narrows the
    // report further. The cursor is left at the end.
    for (source.first(); !source.eof() && source.hasRecord(); source.next()) {
        if (!RecordPasses(source, selection))
            continue;
        report.append();
        for (const QString &f : fields)
            report.fieldByName(f).setAsString(source.fieldByName(f).asString());
        report.fieldByName(QStringLiteral("IFIELD")).setAsString(SortKey(source, sortItem));
        // For "Late In" this copies LATEIN; for "Absent", which has no time field, it stores
        // 00:00.
        if (kind == Kind::Analysis && analysis)
            report.fieldByName(QStringLiteral("TATIME"))
                .setAsString(analysis->timeField.isEmpty() ? QStringLiteral("00:00")
                                                           : source.fieldByName(analysis->timeField).asString());
        report.post();
        ++rows;
    }
    return rows;
}

// The path comes from FileLookup, and a directory of that name does not count as the file.
bool DailyFileExists(TPortalisDB &db)
{
    const QString path = FileLookup::resolve(db.SysDataPath(), QStringLiteral("Kx7DTIME.DBF"));
    return QFileInfo(path).isFile();
}

} // namespace DailyReport
