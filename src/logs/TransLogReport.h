#pragma once
// The run of the transaction log report and its CSV export over day files,
// apart from the form: which files are read, which records are listed, the
// work table the report prints and the lines of the CSV file.
//
// A day file is read when the engine opens it and it has every field the
// report and its export read (DATE to IFIELD). A file that is not read is
// told, with its name and reason, and every other file is reported: one
// file left damaged by a crash, or written by another program without a
// field (TRANS_CODE stored as TRANSCODE), takes nothing from the others and
// never reads as blank values. A file's records are those the structured
// select gives, narrowed by the card and name ranges and ordered by IFIELD,
// that pass the filter chain. The report and selectRecords read the file
// once in file order and hold only the records they list (compactly, until
// the file is sorted), so that a day file of a million rows costs memory by
// the rows listed, not by its size.

#include "dbase/DbfError.h"
#include "logs/TransLogRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TransLogFilter;

namespace TransLogReport {

// The fields of a day file the report and its export read: DATE to IFIELD.
const QStringList &readFields();
// True when the table at path opens and holds a record.
bool hasRecords(const QString &path);
// The records of the day file that meet the ranges, in IFIELD order (every
// record, equal keys included). Raises DbfError: the engine's, or
// BadFieldName naming the read fields the file lacks.
QList<TransLogRecord> selectRanges(const QString &path, const TransLogFilter &filter);
// selectRanges, then the filter chain. Raises DbfError as selectRanges.
QList<TransLogRecord> selectRecords(const QString &path, const TransLogFilter &filter);

// Called before each file with its path; a file that is not read is still announced.
using FileProgress = std::function<void(int index, const QString &path)>;

// What a run made of its day files.
struct Run
{
    int read = 0; // the files whose records are in the work table
    // Whether the query of the last file read (its rows within the card and
    // name ranges) holds a record: what the export goes by afterwards.
    bool lastQueryHasRecords = false;
    QList<DbfError> unread; // each file not read, with the reason, in list order
};

// Makes the work table workFolder/Kx7REPORT.DBF anew (the report layout,
// index I_FIELD) and appends every listed record of the files it can read
// (selectRecords), SITENM blank and IFIELD the sort key DATE + TIME. A file
// it cannot read adds nothing and is given back in Run::unread. Raises
// DbfError when the work table cannot be made or written.
Run fillWorkTable(const QStringList &paths, const TransLogFilter &filter, const QString &workFolder,
    const FileProgress &progress = {});

// The CSV file of one day file: with header (the caller asks for it only
// when the day file's select holds records), the fourteen field names and an
// empty line first; then one line per record, every value between double
// quotes (a double quote inside doubled).
QStringList csvLines(const QList<TransLogRecord> &records, bool header);

} // namespace TransLogReport
