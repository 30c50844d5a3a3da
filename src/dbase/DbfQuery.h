#pragma once
// DbfQuery: the structured select of the station. Where the old program ran
// SQL over a table file ("SELECT * FROM <table> WHERE ... ORDER BY ...") for
// its listing reports and the card tab, the station asks for the rows of one
// table that meet a DbfCondition, in the order of a list of fields, and walks
// the result like a table. No statement text is ever built or parsed.
//
//     DbfQuery q;
//     q.select(sysData, "Kx7DOOR.DBF", DbfCondition::between("T_NAME", from, to), {"T_NAME", "T_DESC"});
//     for (q.first(); !q.eof(); q.next())
//         line(q.fieldByName("T_NAME").asString());
//
// Order: ascending by the first field of the list, rows equal in it by the
// second, and so on; rows equal in every listed field, and all rows when the
// list is empty, keep their file order. Fields compare as DbfCondition.h says
// (text blank-padded byte order, numbers by value, dates).
//
// The result is a snapshot of the rows as they were when select() ran, kept
// in a work table of its own (a temporary .DBF file, removed by close() and
// by the destructor). It has the source's fields, names, kinds and widths, and
// reads exactly like a DbfTable opened read-only: fieldByName(...).asString(),
// asInteger(), asDate()..., filters and calculated fields; recNo() is the
// row's place in the result, from 1; writes raise ReadOnly. table() hands it
// to code written for tables (a report walking its rows).
// In the work table a number reads back the same value in its field's own
// format (an N 19.6 field written "12.5" by another program reads "12.500000");
// fields this engine reads but does not write are held as their nearest
// writable kind (memo block numbers as text of width 10, binary integers as
// N 11.0, binary doubles as floats); a value a field cannot hold (a numeric
// field of the source holding a text that is not a number) reads blank.
//
// select() raises DbfError naming the source file: FileNotFound, NotDbfFile,
// BadFieldName (a condition or order field the table does not have),
// BadNumber / BadDate (a condition value that is not a number / not
// yyyymmdd for a numeric / date field), CreateFailed / WriteFailed (the work
// table could not be written).

#include "dbase/DbfCondition.h"
#include "dbase/DbfTable.h"

#include <QString>
#include <QStringList>

class DbfQuery : private DbfTable
{
public:
    DbfQuery();
    ~DbfQuery();

    // Runs the select on folder/fileName (the name matched without regard to
    // case) and stands on the first row of the result; an earlier result is
    // dropped first.
    void select(const QString &folder, const QString &fileName, const DbfCondition &where = DbfCondition(),
        const QStringList &orderBy = {});
    // Drops the result; a closed query may be closed again.
    void close();
    // The source's path as found on disk; empty when closed.
    const QString &sourcePath() const { return m_sourcePath; }

    // A filter for DbfTable::setFilter that lets through the rows meeting
    // where, compared exactly as select() compares them. A report that prints
    // from a table of its own narrows it with the condition a select would
    // use. A field or value the filtered table cannot take raises as select()
    // does, when the filter first looks at a row.
    static ::DbfTable::Filter filterOf(const DbfCondition &where);

    // The result as a table (read-only).
    DbfTable &table() { return *this; }

    using DbfTable::bof;
    using DbfTable::clearFilter;
    using DbfTable::eof;
    using DbfTable::field;
    using DbfTable::fieldByName;
    using DbfTable::fieldCount;
    using DbfTable::fieldDef;
    using DbfTable::fieldDefs;
    using DbfTable::first;
    using DbfTable::hasField;
    using DbfTable::hasRecord;
    using DbfTable::isFiltered;
    using DbfTable::isOpen;
    using DbfTable::last;
    using DbfTable::next;
    using DbfTable::prior;
    using DbfTable::recNo;
    using DbfTable::recordCount;
    using DbfTable::setCalcFields;
    using DbfTable::setFilter;

private:
    void removeWorkFile();

    QString m_sourcePath;
    QString m_workPath;
};
