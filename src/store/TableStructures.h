#pragma once
// The structure of every table the station keeps: the setup tables of SYSDATA
// (Kx7USER, Kx7DOOR, ...), the day files of LOGDATA (TR<yyyymmdd>,
// TK<yyyymmdd>), and the report, history and work tables. One definition per
// table, held as data: its fields in file order and its index tags. Since the
// engine keeps indexes in memory, the definition is also what tells an open
// which tags a table has.
//
// Field names that differ from the names the forms of the old program used
// (a dBase field name keeps ten characters, and a table cannot hold two names
// that agree in their first ten):
// - Kx7EVNRELAY: the text of event code n is "T_TRDESC<n>" (n = 1..20), not
//   "T_TRCODESC<n>", which would be the same stored name twenty times. The
//   codes stay "T_TRCODE<n>".
// - Kx7REPORT, card fingerprint summary layout: the out-reader template
//   identifier and its type are "T_FPTOUT" and "T_FPTOUT_TYPE". The names
//   "T_FPTIDOUT" and "T_FPTIDOUT_TYPE" share their first ten characters, so
//   a lookup of the second would land on the first; with neither stored as
//   "T_FPTIDOUT", a lookup by either old name fails loudly instead. The
//   in-reader pair keeps "T_FPTIDIN" and "T_FPTIDIN_TYPE".
// Other long names (T_RX7000_FPID, T_DUALFPMAST, T_CARDPINFPTZ, ...) are
// stored as their first ten characters and found by their full names.
//
// Every index of a definition names a field of its table.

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
// finds the day file layouts (their definitions are named "TR" and "TK").
// nullptr for a name the station does not know. Kx7REPORT, whose layout each
// report chooses, is not found here: the report asks for its layout by the
// functions below.
const TableDef *FindTableDef(const QString &name);
// The declared width of a field of a station table; 0 when either is unknown.
int FieldWidth(const QString &table, const QString &field);

// The setup tables, in the order of their list (Kx7USER first, Kx7FACC last).
const QList<TableDef> &SetupTableDefs();
// The log, report, history and work tables with one fixed layout: Kx7LVREPORT,
// Kx7FPWORK, Kx7DTIME, Kx7XTIME, Kx7DTRPT, Kx7MTIME, Kx7ZTIME, Kx7MTRPT,
// Kx7WTIME, Kx7GTSUM, Kx7GTLOG.
const QList<TableDef> &LogTableDefs();

// Layouts that depend on an argument; each definition takes the name given.
// TR day file: IFIELD of 27 and a unique I_FIELD. Exactly "Kx7REPORT" (not
// "Kx7Report") gives the transaction log report layout instead: IFIELD of 40,
// I_FIELD not unique.
TableDef TransLogTableDef(const QString &name);
TableDef TrackLogTableDef(const QString &name); // TK day file
// Kx7DTIME/Kx7XTIME layout, or with reportLayout the Kx7DTRPT layout (TATIME
// after LATEOUT, IFIELD of 80, no other key field, I_INDEX alone).
TableDef DailyTimeAttTableDef(const QString &name, bool reportLayout);
// The Kx7REPORT layouts of the door and floor access listings and of the card
// fingerprint summary (named "Kx7REPORT").
TableDef AccessReportTableDef();
TableDef CardFPSummaryTableDef();
// The Kx7REPORT layout of the card user distribution report: one row per day
// and card (I_FIELD1 unique on date + card, I_FIELD2 on date + time + card).
TableDef CardDistTableDef();

// Makes folder/name.DBF from def. withIndexes true (the station's own
// tables): a production index file of that name (.MDX, any spelling) is
// removed first unless the name is "_CTemp", and the table is made with def's
// indexes checked against its fields. withIndexes false (a structure-only
// copy): the name is used as passed and nothing is removed. In both modes
// ".DBF" is added to a name that does not end in it, a name that is an
// absolute path ignores folder, and an existing table of that name in any
// spelling is replaced (its rows are gone). Engine errors (DbfError: the file
// is open, the folder cannot be written) are raised unchanged; a table that
// cannot be replaced stays as it was.
// With keepExisting, a table that is there (another program made it since
// the caller looked) is kept as it is instead; false then.
bool CreateStationTable(
    const TableDef &def, const QString &folder, const QString &name, bool withIndexes, bool keepExisting = false);

// Makes the day file folder/name.DBF from def, only when it is missing (in
// any spelling): an existing day file is never replaced nor compared with
// def. Before making it, an index file name.MDX left without its table is
// removed. folder may end in "/" or "\" or not. Returns true when it made the
// file, false also when another program made it meanwhile (the file that got
// the name first stays). Engine errors are raised unchanged.
bool CreateDayFile(const TableDef &def, const QString &folder, const QString &name);
