#include "logs/TransLogReport.h"

#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"
#include "logs/TransLogFilter.h"
#include "store/ExportText.h"
#include "store/TableStructures.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// Byte order with the shorter text blank-padded, as the select orders texts.
bool sortsBefore(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const uchar ca = i < a.size() ? uchar(a[i]) : uchar(' ');
        const uchar cb = i < b.size() ? uchar(b[i]) : uchar(' ');
        if (ca != cb)
            return ca < cb;
    }
    return false;
}

// The listed records of the open day file in IFIELD order (equal keys in
// file order), packed. Only they are held while the file is read through.
// inRanges: the count of rows the query of the file holds, the rows within
// the card and name ranges, before the per-record filter.
std::vector<TransLogRecord::Packed> listedRows(DbfTable &table, const TransLogFilter &filter, int *inRanges = nullptr)
{
    const int keyField = TransLogRecord::fieldNames().indexOf(QStringLiteral("IFIELD"));
    std::vector<TransLogRecord::Packed> rows;
    const TransLogRecord::Fields fields(table);
    // The ranges as the select compares them; rows outside them are never read whole.
    if (const DbfCondition ranges = filter.condition(); !ranges.isEvery())
        table.setFilter(DbfQuery::filterOf(ranges));
    for (table.first(); !table.eof(); table.next()) {
        if (inRanges)
            ++*inRanges;
        const TransLogRecord r = fields.read();
        if (filter.passes(r))
            rows.emplace_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(),
        [keyField](const auto &a, const auto &b) { return sortsBefore(a.field(keyField), b.field(keyField)); });
    return rows;
}

} // namespace

namespace TransLogReport {

const QStringList &readFields()
{
    return TransLogRecord::exportFieldNames();
}

bool hasRecords(const QString &path)
{
    const QFileInfo info(path);
    try {
        DbfTable table;
        table.open(info.absolutePath(), info.fileName(), {}, DbfTable::ReadOnly);
        return table.recordCount() > 0;
    } catch (const DbfError &) {
        return false;
    }
}

QList<TransLogRecord> selectRanges(const QString &path, const TransLogFilter &filter)
{
    // Held open meanwhile, the day file is loaded once: the select's open joins it.
    DbfTable day;
    TransLogRecord::openDayFile(day, path, readFields());
    const QFileInfo info(path);
    DbfQuery query;
    query.select(info.absolutePath(), info.fileName(), filter.condition(), { QStringLiteral("IFIELD") });
    QList<TransLogRecord> records;
    const TransLogRecord::Fields fields(query.table());
    for (query.first(); !query.eof(); query.next())
        records << fields.read();
    return records;
}

QList<TransLogRecord> selectRecords(const QString &path, const TransLogFilter &filter)
{
    DbfTable table;
    TransLogRecord::openDayFile(table, path, readFields());
    QList<TransLogRecord> kept;
    for (const TransLogRecord::Packed &row : listedRows(table, filter))
        kept << row.unpack();
    return kept;
}

Run fillWorkTable(
    const QStringList &paths, const TransLogFilter &filter, const QString &workFolder, const FileProgress &progress)
{
    const TableDef def = TransLogTableDef(QStringLiteral("Kx7REPORT"));
    CreateStationTable(def, workFolder, def.name, true);
    DbfTable work;
    // Made anew just now, while no one had it open: the rows go to the file
    // in runs, all of them by the close below.
    work.open(workFolder, def.name + QStringLiteral(".DBF"), def.indexes, DbfTable::Exclusive);
    const TransLogRecord::Fields fields(work);
    Run run;
    for (int i = 0; i < paths.size(); ++i) {
        if (progress)
            progress(i, paths.at(i));
        // A day file adds its rows once it has been read through, or none.
        std::vector<TransLogRecord::Packed> rows;
        int inRanges = 0;
        try {
            DbfTable day;
            TransLogRecord::openDayFile(day, paths.at(i), readFields());
            rows = listedRows(day, filter, &inRanges);
        } catch (const DbfError &e) {
            run.unread << e;
            continue;
        }
        ++run.read;
        run.lastQueryHasRecords = inRanges > 0;
        for (const TransLogRecord::Packed &row : rows) {
            TransLogRecord r = row.unpack();
            r.SITENM.clear();
            r.IFIELD = r.DATE + r.TIME;
            work.append();
            fields.write(r);
            work.post();
        }
    }
    work.close();
    return run;
}

QStringList csvLines(const QList<TransLogRecord> &records, bool header)
{
    const ExportText shape(ExportText::Format::Csv, QStringLiteral("\""), QStringLiteral("\""));
    QList<ExportField> fields;
    for (const QString &name : TransLogRecord::exportFieldNames())
        fields << ExportField { name, 0 };
    QStringList lines;
    if (header)
        lines << shape.line(fields, TransLogRecord::exportFieldNames(), false) << QString();
    for (const TransLogRecord &r : records)
        lines << shape.line(fields, r.exportValues(), false);
    return lines;
}

} // namespace TransLogReport
