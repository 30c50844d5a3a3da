#pragma once
// Maintenance of whole table files: making a table from its definitions, an
// empty copy of a table's structure, removing deleted rows for good (pack),
// emptying a table and regenerating its indexes. The data module packs every
// table at start-up and shutdown through these; the table export makes its
// structure-only copies with copyStructure().
//
// Indexes
//   A table's index tags are not stored in the file (DbfTable.h): they are
//   the definitions its users declare when they open it, built at every open
//   that no other handle shares. Hence:
//   - createTable() checks the index definitions against the fields (every
//     tag names a field of the table, no tag name twice, BadIndexDef
//     otherwise) and writes the fields; the caller keeps the definitions and
//     declares them when it opens the table.
//   - regenerateIndexes() opens the table exclusively with the definitions,
//     which builds every tag afresh from the rows: it proves that the table
//     opens with them.
//
// Pack and empty
//   Both need the table to themselves: they open it exclusively and raise
//   FileInUse while any other handle of this process or any other program
//   holds the file (close your own handles first). The new table is written
//   beside the old one, under a temporary name in the same folder, flushed to
//   disk and only then renamed over the old file, while the exclusive open
//   still holds it (DbfTable::replaceFile). A crash, a power cut, a full
//   disk (WriteFailed) or an exception thrown by the progress callback at any
//   point leaves the old table as it was; the worst left behind is a stray
//   temporary file. Rows are copied byte for byte in file order, so every
//   field kind survives unchanged (memo references too; the .DBT is left as
//   it is) and each index keeps its order at the next open.
//
//     DbfMaintenance::pack(sysData, "Kx7USER.DBF", [&](int done, int total) { bar(done, total); });
//
// Failures raise DbfError naming the table file: FileNotFound, NotDbfFile,
// FileInUse, ReadFailed, WriteFailed, CreateFailed, BadFieldDef, BadIndexDef.

#include "dbase/DbfFieldDef.h"
#include "dbase/DbfTable.h"

#include <QString>

#include <functional>

namespace DbfMaintenance {

// Called after each row written with the rows done so far and the rows to
// write. An exception it throws abandons the operation; the table stays as it was.
using Progress = std::function<void(int done, int total)>;

// Writes a new empty table at path from fields (DbfTable::create: replacing
// a file of that name that no one has open, or keeping any file of that
// name), its text in codePage; the index definitions are checked first. True
// when it wrote one.
bool createTable(const QString &path, const DbfFieldDefs &fields, const DbfIndexDefs &indexes = {},
    DbfTable::CreateMode mode = DbfTable::ReplaceExisting, const CodePage::Page &codePage = CodePage::Page::station());

// Raises BadIndexDef (with fileName) when an index names no field of fields,
// has no tag name, or repeats a tag name (compared without regard to case).
void checkIndexDefs(const DbfFieldDefs &fields, const DbfIndexDefs &indexes, const QString &fileName);

// Writes an empty table at destinationPath with the fields of folder/fileName
// (same names, kinds, widths and order, and the code page of its text). The
// source stays open meanwhile, so
// a destination that is the source itself is refused with FileInUse.
void copyStructure(const QString &folder, const QString &fileName, const QString &destinationPath);

// Removes the deleted rows of folder/fileName for good (and records a power
// cut left zero-filled, which are no rows either).
void pack(const QString &folder, const QString &fileName, const Progress &progress = {});

// Removes every row of folder/fileName.
void empty(const QString &folder, const QString &fileName);

// Opens folder/fileName exclusively with indexes and closes it again. Returns
// the table's row count.
int regenerateIndexes(const QString &folder, const QString &fileName, const DbfIndexDefs &indexes);

} // namespace DbfMaintenance
