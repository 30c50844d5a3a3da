#pragma once
// The run of the transaction log report and its CSV export over day files,
// apart from the form: which files are read, which records are listed, the
// work table the report prints and the lines of the CSV file.
//
// A day file is read only when the engine opens it with its indexes (a file
// it cannot index is passed over, as a day file without its index file was;
// one the engine refuses as no table it reads, NotDbfFile, is not passed
// over: the report and the export raise, naming the file and the reason);
// its records are those the structured select gives, narrowed by the card and
// name ranges and ordered by IFIELD, that pass the filter chain. The report
// and selectRecords read the file once in file order and hold only the
// records they list (compactly, until the file is sorted), so that a day file
// of a million rows costs memory by the rows listed, not by its size.

#include "logs/TransLogRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TransLogFilter;

namespace TransLogReport {

// True when the engine would open the day file at path with the day file's
// indexes: it opens, and has their fields (the indexes, a key for every row,
// are not built). Raises DbfError NotDbfFile for a file the engine refuses.
bool opensWithIndexes(const QString &path);
// True when the table at path opens and holds a record.
bool hasRecords(const QString &path);
// The records of the day file that meet the ranges, in IFIELD order (every
// record, equal keys included). Raises DbfError.
QList<TransLogRecord> selectRanges(const QString &path, const TransLogFilter &filter);
// selectRanges, then the filter chain. Raises DbfError.
QList<TransLogRecord> selectRecords(const QString &path, const TransLogFilter &filter);

// Called before each file with its path; a file that is not read is still announced.
using FileProgress = std::function<void(int index, const QString &path)>;

// Makes the work table workFolder/Kx7REPORT.DBF anew (the report layout,
// index I_FIELD) and appends every listed record of the files readable with
// their indexes, SITENM blank and IFIELD the sort key DATE + TIME. Returns how
// many files were read. Raises DbfError (NotDbfFile for a file the engine
// refuses: no report of part of the files).
int fillWorkTable(const QStringList &paths, const TransLogFilter &filter, const QString &workFolder,
    const FileProgress &progress = {});

// The CSV file of one day file: with header (the caller asks for it only
// when the day file's select holds records), the fourteen field names and an
// empty line first; then one line per record, every value between double
// quotes (a double quote inside doubled).
QStringList csvLines(const QList<TransLogRecord> &records, bool header);

} // namespace TransLogReport
