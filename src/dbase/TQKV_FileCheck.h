#pragma once
// TQKV_FileCheck: maintenance of the station's table files, owned by the data
// module as QKV_FileCheck1. At start-up the data module calls CheckFile once
// per table file with RebuildIndex and Pack on, which regenerates the file's
// indexes and then removes its deleted rows (DbfMaintenance.h).
//
// The component can also keep a structure file of a table (".DBI", below),
// make a table and check its indexes from one, compare a table with one and
// rebuild a table whose fields differ from it; the station leaves those off.
//
// CheckFile(mask, ...) lists the files that match the mask (wildcards * and
// ? allowed; ListFiles) and runs on each, in this order, the steps whose flag
// is set: new file (make the table from the .DBI, then its indexes), new index,
// control structure (0: fields differ - rebuild the file, then the indexes
// when the rebuild ran; 1: only the indexes differ - the indexes; 2: nothing),
// rebuild file (then the indexes when it ran), rebuild index, pack, make
// structure file. A mask that matches nothing is, for new file and new index
// only, taken as the one file to make; otherwise a missing file is passed over
// without a word. A file whose extension is not ".DBF" would be a Paradox
// table: the station never makes one, and any step on it raises NotDbfFile
// ("Paradox tables are not supported"). Failures raise DbfError and stop the
// rest of the call.
//
// Indexes
//   Index tags are not stored in the table file (DbfTable.h): a table's
//   indexes are the definitions its users declare when they open it.
//   TableIndexes gives them per table file (the data module knows them from
//   its catalogue; without it a table has no indexes). Accordingly:
//   - rebuild index opens the table exclusively with those definitions, which
//     builds every tag afresh (FileInUse while anyone else holds the file);
//   - make structure file writes them as [Indexen] when the table opens with
//     them (an empty [Indexen] otherwise);
//   - new index checks the [Indexen] definitions by opening the table
//     exclusively with them (BadIndexDef for one the engine cannot build:
//     descending, case-insensitive, expression or multi-field tags); nothing
//     is written, and a production index file (.MDX) left by an older program
//     is removed, being stale;
//   - control structure compares [Indexen] with TableIndexes.
//
// Rebuild file: the table file, its memo (.DBT) and its .MDX take their
// backup names (BackupFileName: Kx7DOOR.DBF -> OldKx7DO.DBF; an earlier backup
// is removed first), a new table is made from [Velden] and the rows of the
// table are copied into it by field name (a value the new field cannot take
// stays blank; the row is kept). The rebuild has the table to itself
// throughout (an exclusive open: FileInUse, "the table is in use; it was not
// rebuilt", before anything changes while anyone else holds it), and the
// table keeps its name until the new table, written beside it under "_" and
// its name, takes its place; so no program meanwhile writes into a file that
// goes, nor finds no table. On any failure the table is as it was, the memo
// and index files get their names back and the new table goes; a rename that
// fails shows an error box "Error" / "Error renaming <file> !!!" through
// MessageHandler. The backup stays after a rebuild that went through.
//
// Structure file: "<table name>.DBI" in DBIDirectory (made when missing), or
// else in ProgramDirectory (the station folder), or else beside the table. An
// INI file (IniFile.h) with the sections
//   [Velden]          "1", "2", ... in field order = name;type;subtype;size;decimals
//                     with these type numbers (subtype always 0):
//                       1 C text       2 D date        3 M memo
//                       4 L logical    5 N numeric     6 F float
//                       7 I binary integer  8 + autoincrement  9 O binary double
//                     so the station's kinds read: text 1;0;width;0, integer
//                     5;0;11;0, word 5;0;5;0, float 5;0;19;6.
//   [Indexen]         tag = key expression;1;field number;[options], the
//                     expression being the field's name, the options
//                     "ixUnique" or none: I_NAME=T_NAME;1;1;[ixUnique]
//   [Versiegegevens]  ProgramName = ProgramVersion, when a program name is given.
//
// Progress: Progressbar receives 0..100 while a table is packed or rebuilt;
// BusyLabel receives a caption naming each step and file ("Packing
// Kx7USER.DBF"). Both are optional; whoever shows them keeps the screen alive.
// Files replaced by a rebuild go to TrashDirectory (or a "TRASH" folder beside
// them) when DeleteToRecycleBin, else they are deleted.
//
// Main thread only: the current progress bar and record count are single values.

#include "dbase/DbfFieldDef.h"

#include <QString>
#include <QStringList>

#include <functional>

class TQKV_FileCheck
{
public:
    using ProgressBar = std::function<void(int position)>; // 0..100
    using Label = std::function<void(const QString &caption)>;
    using IndexDefsOf = std::function<DbfIndexDefs(const QString &tablePath)>;
    using ErrorBox = std::function<void(const QString &text, const QString &caption)>;

    TQKV_FileCheck();

    // What StartCheck does.
    QString Filename;
    bool Pack = false;
    bool RebuildIndex = false;
    bool NewIndex = false;
    bool RebuildFile = false;
    bool NewFile = false;
    bool CtrlStruct = false;
    bool MakeIni = false;
    QString ProgramVersion;
    QString ProgramName;
    ProgressBar Progressbar;
    Label BusyLabel;
    QString DBIDirectory;
    bool DeleteToRecycleBin = true;

    // The station folder: where structure files go when DBIDirectory is empty.
    QString ProgramDirectory;
    // Where DeleteToRecycleBin moves files; empty: a "TRASH" folder beside each file.
    QString TrashDirectory;
    // The index tags a table's users declare (see Indexes above).
    IndexDefsOf TableIndexes;
    // Shows an error box (text, caption); the data module connects its message service.
    ErrorBox MessageHandler;

    void CheckFile(const QString &fileName, bool pack, bool rebuildIndex, bool newIndex, bool rebuildFile, bool newFile,
        bool ctrlStruct, bool makeIni, const QString &programVersion = QString(),
        const QString &programName = QString(), const ProgressBar &progressBar = {}, const Label &busyLabel = {});
    // CheckFile with the properties above.
    void StartCheck();
    // All seven step flags off; the SetInit... variants then set the one they name.
    void SetInit();
    void SetInitPack();
    void SetInitRebuildIndex();
    void SetInitNewIndex();
    void SetInitRebuildFile();
    void SetInitNewFile();
    void SetInitCtrlStruct();
    void SetInitMakeIni();

    // The steps, on one table file (a full path).
    void RebuildDBaseIndex(const QString &path, const ProgressBar &progressBar, const Label &busyLabel);
    void RebuildParadoxIndex(const QString &path, const ProgressBar &progressBar, const Label &busyLabel);
    void PackDBaseTable(const QString &path, const ProgressBar &progressBar, const Label &busyLabel);
    void PackParadoxTable(const QString &path, const ProgressBar &progressBar, const Label &busyLabel);
    void MakeStructureFile(
        const QString &path, const QString &programVersion, const QString &programName, const Label &busyLabel = {});
    // Makes the table anew from [Velden], replacing an existing file.
    void CreateFromStructure(const QString &path, const Label &busyLabel = {});
    // Returns whether the table file existed (nothing is done when it did not).
    bool CreateIndexes(const QString &path, const Label &busyLabel = {});
    // 0 fields differ, 1 only the indexes differ, 2 equal (or no .DBI, an
    // empty [Velden] or [Indexen], or no table file).
    int ControlStructure(const QString &path, const Label &busyLabel = {});
    // Rebuilds the table to [Velden], keeping the values of the fields it
    // shares with it (by name); returns whether it ran (at least one shared field).
    bool RebuildFromStructure(const QString &path, const ProgressBar &progressBar = {}, const Label &busyLabel = {});

    // The bar of the step in progress gets count / record count * 100 (to the
    // nearest whole number) when count and record count are above 0, else 100.
    void TableProgressCallback(int count);
    void ShowMessageText(const QString &text, const QString &caption);

    QString StructureFileName(const QString &tablePath) const;

    // Lines of the structure file.
    static QString FieldDescription(const DbfFieldDef &field);
    static DbfFieldDef ParseFieldDescription(const QString &value, const QString &dbiPath);
    static QString IndexDescription(const DbfIndexDef &index, const DbfFieldDefs &fields);
    static DbfIndexDef ParseIndexDescription(
        const QString &tag, const QString &value, const DbfFieldDefs &fields, const QString &dbiPath);

private:
    void setAllFlags(
        bool pack, bool rebuildIndex, bool newIndex, bool rebuildFile, bool newFile, bool ctrlStruct, bool makeIni);
    DbfIndexDefs declaredIndexes(const QString &path) const;
    DbfFieldDefs structureFields(const QString &dbiPath) const;
    void removeFiles(const QStringList &files);
    // The table's file under its backup name too (the box of a failed
    // rename when it cannot be).
    bool keepAsBackup(const QString &table, const QString &backup, const QString &what);
    bool renameFile(const QString &from, const QString &to, const QString &what, const QString &shownName);

    ProgressBar m_currentBar;
    int m_recordCount = 0;
};
