#pragma once
// The structure of every table the station keeps: the setup tables of SYSDATA
// (Kx7USER, Kx7DOOR, ...), the day files of LOGDATA (TR<yyyymmdd>,
// TK<yyyymmdd>), and the report, history and work tables. One definition per
// table, held as data: its fields in file order and its index tags. Since the
// engine keeps indexes in memory, the definition is also what tells an open
// which tags a table has.

#include "dbase/DbfFieldDef.h"

#include <QList>
#include <QString>

struct TableDef
{
    QString name; // "Kx7USER", the file name without ".DBF"
    DbfFieldDefs fields;
    DbfIndexDefs indexes;
};

// The definition of a station table by name: "Kx7USER", "Kx7User.DBF" and
// "kx7user" find the same one; a day file name ("TR20261217", "TK20261217.DBF")
// finds the day file layouts. nullptr for a name the station does not know.
// Kx7REPORT, whose layout each report chooses, is not found here: the report
// asks for its layout by the functions below.
const TableDef *FindTableDef(const QString &name);

// The setup tables, in the order of their list.
const QList<TableDef> &SetupTableDefs();
// The log, report, history and work tables with one fixed layout.
const QList<TableDef> &LogTableDefs();

// Layouts that depend on an argument.
TableDef TransLogTableDef(const QString &name);             // TR day file; Kx7REPORT gives the report layout
TableDef TrackLogTableDef(const QString &name);             // TK day file
TableDef DailyTimeAttTableDef(const QString &name, bool reportLayout);

// Makes folder/name.DBF from def. withIndexes true (the station's own
// tables): any file of that name and its .MDX are removed first (unless the
// name is "_CTemp"), and the table is made with def's indexes. withIndexes
// false (a structure-only copy): the name is used as passed (it may already
// end in ".DBF") and no index is defined. Engine errors are raised unchanged.
void CreateStationTable(const TableDef &def, const QString &folder, const QString &name, bool withIndexes);
