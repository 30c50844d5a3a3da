#pragma once
// The data table export: the 29 data types an operator may write out whole,
// each with its table file and the create routine that makes its dBase
// copy, and the writers of the three formats. Every field is exported in
// table order; the software users' password column is written empty (the
// stored hashes are of no use outside the station).

#include "store/ExportText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DbfTable;
class StationTable;
class TPortalisDB;

struct ExportDataType
{
    QString caption; // "Card User"
    QString fileName; // "Kx7USER.DBF"
    // Makes an empty copy of the table's structure, without indexes, at a full path.
    std::function<void(TPortalisDB &db, StationTable &table, const QString &path)> create;
};

// The data types in the order of the "Data Type" box.
const QList<ExportDataType> &ExportDataTypes();

// The fields of the table in order: text fields with their width, others 0.
QList<ExportField> ExportFieldsOf(const DbfTable &table);

// The lines of a CSV or TXT export of every row of the table from its
// first: the header (when header is on and the table has a row), then one
// line per row. The line built so far is trimmed each time an item is added.
QStringList ExportTableLines(DbfTable &table, ExportText::Format format, const QString &title, bool header,
    const QString &startDelimiter, const QString &endDelimiter);

// Replaces any file at path by a copy of the table made with the data type's
// create routine (no index) holding every row, each field copied by name as
// text. Raises DbfError: FileInUse, the file left as it is, while the
// station or another program holds a table at path.
void ExportTableCopy(TPortalisDB &db, const ExportDataType &type, DbfTable &table, const QString &path);
