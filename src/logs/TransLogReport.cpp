#include "logs/TransLogReport.h"

#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"
#include "logs/TransLogFilter.h"
#include "store/ExportText.h"
#include "store/TableStructures.h"

#include <QFileInfo>

namespace TransLogReport {

bool opensWithIndexes(const QString &path)
{
    const QFileInfo info(path);
    try {
        DbfTable table;
        table.open(
            info.absolutePath(), info.fileName(), TransLogTableDef(QStringLiteral("TR")).indexes, DbfTable::ReadOnly);
        table.close();
        return true;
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
    QList<TransLogRecord> kept;
    for (const TransLogRecord &r : selectRanges(path, filter))
        if (filter.passes(r))
            kept << r;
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
        if (!opensWithIndexes(paths.at(i)))
            continue;
        ++read;
        for (TransLogRecord r : selectRecords(paths.at(i), filter)) {
            r.SITENM.clear();
            r.IFIELD = r.DATE + r.TIME;
            work.append();
            fields.write(r);
            work.post();
        }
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
