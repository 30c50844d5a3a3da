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

// Opens the day file at path for a walk in file order when the engine could
// open it with its indexes (it opens, and has their fields). The indexes
// themselves are not built: they would hold a key for every row of the file,
// where the report holds only the rows it lists. A file the engine refuses
// (damaged, or with fields it cannot tell apart) raises, for its reason to be
// told; one that is gone or held by another program is passed over.
bool openDayFile(DbfTable &table, const QString &path)
{
    const QFileInfo info(path);
    try {
        table.open(info.absolutePath(), info.fileName(), {}, DbfTable::ReadOnly);
        for (const DbfIndexDef &index : TransLogTableDef(QStringLiteral("TR")).indexes)
            if (!table.hasField(index.fieldName))
                return false;
        return true;
    } catch (const DbfError &e) {
        if (e.code() == DbfError::NotDbfFile)
            throw;
        return false;
    }
}

// The listed records of the open day file in IFIELD order (equal keys in file
// order), handed to each one at a time. Only they are held, packed, until the
// file has been read through.
void walkListed(DbfTable &table, const TransLogFilter &filter, const std::function<void(const TransLogRecord &)> &each)
{
    const int keyField = TransLogRecord::fieldNames().indexOf(QStringLiteral("IFIELD"));
    std::vector<TransLogRecord::Packed> rows;
    const TransLogRecord::Fields fields(table);
    // The ranges as the select compares them; rows outside them are never read whole.
    if (const DbfCondition ranges = filter.condition(); !ranges.isEvery())
        table.setFilter(DbfQuery::filterOf(ranges));
    for (table.first(); !table.eof(); table.next()) {
        const TransLogRecord r = fields.read();
        if (filter.passes(r))
            rows.emplace_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(),
        [keyField](const auto &a, const auto &b) { return sortsBefore(a.field(keyField), b.field(keyField)); });
    for (const TransLogRecord::Packed &row : rows)
        each(row.unpack());
}

} // namespace

namespace TransLogReport {

bool opensWithIndexes(const QString &path)
{
    DbfTable table;
    return openDayFile(table, path);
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
    const QFileInfo info(path);
    DbfTable table;
    table.open(info.absolutePath(), info.fileName(), {}, DbfTable::ReadOnly);
    table.fieldByName(QStringLiteral("IFIELD")); // a file without the sort key raises, as the select did
    QList<TransLogRecord> kept;
    walkListed(table, filter, [&kept](const TransLogRecord &r) { kept << r; });
    return kept;
}

int fillWorkTable(
    const QStringList &paths, const TransLogFilter &filter, const QString &workFolder, const FileProgress &progress)
{
    const TableDef def = TransLogTableDef(QStringLiteral("Kx7REPORT"));
    CreateStationTable(def, workFolder, def.name, true);
    DbfTable work;
    // Made anew just now, while no one had it open: the rows go to the file
    // in runs, all of them by the close below.
    work.open(workFolder, def.name + QStringLiteral(".DBF"), def.indexes, DbfTable::Exclusive);
    const TransLogRecord::Fields fields(work);
    int read = 0;
    for (int i = 0; i < paths.size(); ++i) {
        if (progress)
            progress(i, paths.at(i));
        DbfTable day;
        if (!openDayFile(day, paths.at(i)))
            continue;
        ++read;
        walkListed(day, filter, [&](TransLogRecord r) {
            r.SITENM.clear();
            r.IFIELD = r.DATE + r.TIME;
            work.append();
            fields.write(r);
            work.post();
        });
    }
    work.close();
    return read;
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
