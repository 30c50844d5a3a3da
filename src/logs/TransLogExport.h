#pragma once
// The exports of one whole day file from the transaction log preview: a CSV
// or fixed-width text file in the station's export text shape, a dBase table
// and a Paradox table of the fifteen-field export layout.

#include "logs/TransLogRecord.h"
#include "store/ExportText.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace TransLogExport {

// The fifteen text fields of the table exports (SITENM 10 ... IFIELD 27).
const QList<ExportField> &tableLayout();

// The header of the text exports: "Table Name [exportPath]", "Field Name
// [DATE(10),...]" of fields, a single space. The two words are translated.
QStringList headerLines(const QString &exportPath, const QList<ExportField> &fields);

// CSV: with header (and records), the three header lines over the fourteen
// exported fields (widths from fields of the file read) and the line of their
// names in double quotes; then one line per record, each value between the
// start and end delimiters, nothing trimmed. fileFields: the widths of the
// day file read, by name.
QStringList csvLines(const QList<TransLogRecord> &records, const QList<ExportField> &fileFields, bool header,
    const QString &exportPath, const QString &startDelimiter, const QString &endDelimiter);
// TXT: with header (and records), the three header lines over DATE..JOB; then
// per record the values of DATE..JOB, each padded with "*" to its width.
QStringList txtLines(
    const QList<TransLogRecord> &records, const QList<ExportField> &fileFields, bool header, const QString &exportPath);

// The dBase table at path (replaced) with the index I_FIELD (not unique).
// Raises DbfError.
void writeDbase(const QString &path, const QList<TransLogRecord> &records);
// The Paradox table at path (replaced), no index. Raises std::runtime_error.
void writeParadox(const QString &path, const QList<TransLogRecord> &records);

} // namespace TransLogExport
