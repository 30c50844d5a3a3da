/*
 * Maintains dBase tables against their structure files: creates, compares, rebuilds, reindexes and
 * packs them, or writes the structure file from a table. CheckFile finds the files and runs the
 * requested steps for each in a fixed order; StartCheck calls it with the settings kept in the
 * object. The steps share the structure file format, read and written by the description methods,
 * and report through m_currentBar and m_recordCount, which a step sets before progress comes in. A
 * rebuild leaves the table without its indexes, so CheckFile follows it with CreateIndexes.
 */
#include "dbase/TQKV_FileCheck.h"

#include "dbase/DbfError.h"
#include "dbase/DbfMaintenance.h"
#include "dbase/DbfTable.h"
#include "dbase/TableFileRoutines.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

const QString kFields = QStringLiteral("Velden");
const QString kIndexes = QStringLiteral("Indexen");
const QString kVersion = QStringLiteral("Versiegegevens");

// Type numbers of [Velden] (see the header).
struct TypeNumber
{
    DbfFieldDef::Type type;
    int number;
};
// Searched both ways, by type when writing and by number when reading, so a type and a number may
// each occur once. No entry uses 0, which stands for "not found".
constexpr TypeNumber kTypeNumbers[] = {
    { DbfFieldDef::Character, 1 },
    { DbfFieldDef::Date, 2 },
    { DbfFieldDef::Memo, 3 },
    { DbfFieldDef::Logical, 4 },
    { DbfFieldDef::Numeric, 5 },
    { DbfFieldDef::Float, 6 },
    { DbfFieldDef::Integer, 7 },
    { DbfFieldDef::AutoIncrement, 8 },
    { DbfFieldDef::Double, 9 },
};

// The extension decides, in upper or lower case; the contents of the file are not looked at.
bool isDBase(const QString &path)
{
    return QFileInfo(path).suffix().toUpper() == QLatin1String("DBF");
}

QString nameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

// Called at the start of the steps that handle a table, so that another kind of file is refused
// before anything on disk is touched.
void requireDBase(const QString &path)
{
    if (!isDBase(path))
        throw DbfError(DbfError::NotSupported, path, QStringLiteral("Paradox tables are not supported"));
}

void show(const TQKV_FileCheck::Label &label, const QString &caption)
{
    // The label is a callback that may be empty; calling an empty std::function would throw.
    if (label)
        label(caption);
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// The bar of a step, put back as it was when the step ends, also by an exception.
class BarScope
{
public:
    // The old bar is saved before the new one takes the slot. The slot is held by reference and
    // must outlive the scope.
    BarScope(TQKV_FileCheck::ProgressBar &slot, const TQKV_FileCheck::ProgressBar &bar)
        : m_slot(slot)
        , m_saved(slot)
    {
        m_slot = bar;
    }
    ~BarScope() { m_slot = m_saved; }

private:
    TQKV_FileCheck::ProgressBar &m_slot;
    TQKV_FileCheck::ProgressBar m_saved;
};

} // namespace

TQKV_FileCheck::TQKV_FileCheck() = default;

void TQKV_FileCheck::CheckFile(const QString &fileName, bool pack, bool rebuildIndex, bool newIndex, bool rebuildFile,
    bool newFile, bool ctrlStruct, bool makeIni, const QString &programVersion, const QString &programName,
    const ProgressBar &progressBar, const Label &busyLabel)
{
    QStringList files;
    // The name may be a mask, so one call can handle several tables. The list is made before the
    // first step changes files.
    ListFiles(fileName, files, true);
    if (files.isEmpty()) {
        // With no file found, the creating steps are the ones that still make sense; the others
        // have nothing to work on.
        if (!newFile && !newIndex)
            return;
        // Creating needs one definite name, which a mask does not give.
        if (fileName.contains(u'*') || fileName.contains(u'?'))
            throw DbfError(DbfError::CreateFailed, fileName, QStringLiteral("a mask is not a file name"));
        if (newFile) {
            CreateFromStructure(fileName, busyLabel);
            CreateIndexes(fileName, busyLabel);
        }
        if (newIndex)
            CreateIndexes(fileName, busyLabel);
        return;
    }

    // The order matters: the table gets its structure first, then its indexes, then it is packed,
    // and it is described last. An exception from a step also ends the work on the remaining
    // files.
    for (const QString &file : std::as_const(files)) {
        if (newFile) {
            CreateFromStructure(file, busyLabel);
            CreateIndexes(file, busyLabel);
        }
        if (newIndex)
            CreateIndexes(file, busyLabel);
        if (ctrlStruct) {
            // 0 means the fields differ, which calls for a rebuild and new indexes; 1 means just
            // the indexes differ; 2 needs no action.
            switch (ControlStructure(file, busyLabel)) {
            case 0:
                if (RebuildFromStructure(file, progressBar, busyLabel))
                    CreateIndexes(file, busyLabel);
                break;
            case 1:
                CreateIndexes(file, busyLabel);
                break;
            default:
                break;
            }
        }
        // The indexes are made when the rebuild really replaced the table. On false the old table
        // and its index file are still in place.
        if (rebuildFile && RebuildFromStructure(file, progressBar, busyLabel))
            CreateIndexes(file, busyLabel);
        if (rebuildIndex) {
            if (isDBase(file))
                RebuildDBaseIndex(file, progressBar, busyLabel);
            else
                RebuildParadoxIndex(file, progressBar, busyLabel);
        }
        if (pack) {
            if (isDBase(file))
                PackDBaseTable(file, progressBar, busyLabel);
            else
                PackParadoxTable(file, progressBar, busyLabel);
        }
        // Comes last, so that the structure file describes the table as the earlier steps left it.
        if (makeIni)
            MakeStructureFile(file, programVersion, programName, busyLabel);
    }
}

void TQKV_FileCheck::StartCheck()
{
    // Takes the object's public settings as they are now; one of the SetInit functions usually
    // chooses the step beforehand.
    CheckFile(Filename, Pack, RebuildIndex, NewIndex, RebuildFile, NewFile, CtrlStruct, MakeIni, ProgramVersion,
        ProgramName, Progressbar, BusyLabel);
}

// Sets the seven flags together, so that nothing remains of an earlier choice when a SetInit
// function picks its single step.
void TQKV_FileCheck::setAllFlags(
    bool pack, bool rebuildIndex, bool newIndex, bool rebuildFile, bool newFile, bool ctrlStruct, bool makeIni)
{
    Pack = pack;
    RebuildIndex = rebuildIndex;
    NewIndex = newIndex;
    RebuildFile = rebuildFile;
    NewFile = newFile;
    CtrlStruct = ctrlStruct;
    MakeIni = makeIni;
}

// Clears the flags without choosing a step; StartCheck then changes nothing until a flag is set.
void TQKV_FileCheck::SetInit()
{
    setAllFlags(false, false, false, false, false, false, false);
}

void TQKV_FileCheck::SetInitPack()
{
    setAllFlags(true, false, false, false, false, false, false);
}

void TQKV_FileCheck::SetInitRebuildIndex()
{
    setAllFlags(false, true, false, false, false, false, false);
}

void TQKV_FileCheck::SetInitNewIndex()
{
    setAllFlags(false, false, true, false, false, false, false);
}

void TQKV_FileCheck::SetInitRebuildFile()
{
    setAllFlags(false, false, false, true, false, false, false);
}

void TQKV_FileCheck::SetInitNewFile()
{
    setAllFlags(false, false, false, false, true, false, false);
}

void TQKV_FileCheck::SetInitCtrlStruct()
{
    setAllFlags(false, false, false, false, false, true, false);
}

void TQKV_FileCheck::SetInitMakeIni()
{
    setAllFlags(false, false, false, false, false, false, true);
}

void TQKV_FileCheck::RebuildDBaseIndex(const QString &path, const ProgressBar &progressBar, const Label &busyLabel)
{
    show(busyLabel, QStringLiteral("Rebuilding index of ") + nameOf(path));
    BarScope bar(m_currentBar, progressBar);
    // The tags come from TableIndexes and not from the structure file, which is what CreateIndexes
    // uses.
    m_recordCount = DbfMaintenance::regenerateIndexes(folderOf(path), nameOf(path), declaredIndexes(path));
}

void TQKV_FileCheck::RebuildParadoxIndex(const QString &path, const ProgressBar &, const Label &busyLabel)
{
    show(busyLabel, QStringLiteral("Rebuilding index of ") + nameOf(path));
    // CheckFile comes here for files that are not DBF, so this ends the step with a NotSupported
    // error after the label is shown.
    requireDBase(path);
}

void TQKV_FileCheck::PackDBaseTable(const QString &path, const ProgressBar &progressBar, const Label &busyLabel)
{
    show(busyLabel, QStringLiteral("Packing ") + nameOf(path));
    BarScope bar(m_currentBar, progressBar);
    // No total is known until the first callback. Each callback stores the total before reporting,
    // because TableProgressCallback divides by it.
    m_recordCount = 0;
    DbfMaintenance::pack(folderOf(path), nameOf(path), [this](int done, int total) {
        m_recordCount = total;
        TableProgressCallback(done);
    });
}

void TQKV_FileCheck::PackParadoxTable(const QString &path, const ProgressBar &, const Label &busyLabel)
{
    show(busyLabel, QStringLiteral("Packing ") + nameOf(path));
    requireDBase(path);
}

void TQKV_FileCheck::MakeStructureFile(
    const QString &path, const QString &programVersion, const QString &programName, const Label &busyLabel)
{
    requireDBase(path);
    show(busyLabel, QStringLiteral("Creating structure for ") + nameOf(path));
    const QString table = ExistingFileName(path);
    DbfFieldDefs fields;
    {
        // Opened without indexes, so that the fields can be read even when the declared tags do
        // not suit the table. The block ends this table's life before the next open.
        DbfTable t;
        t.open(folderOf(table), nameOf(table), {}, DbfTable::ReadOnly);
        fields = t.fieldDefs();
    }
    // [Indexen] holds the declared tags when the table opens with them.
    DbfIndexDefs indexes = declaredIndexes(table);
    if (!indexes.isEmpty()) {
        try {
            DbfTable t;
            t.open(folderOf(table), nameOf(table), indexes, DbfTable::ReadOnly);
        } catch (const DbfError &error) {
            // Tags that do not fit the table are left out of the structure file. Other errors,
            // such as a file that cannot be read, still stop the step.
            if (error.code() != DbfError::BadIndexDef)
                throw;
            indexes.clear();
        }
    }

    const QString dbi = StructureFileName(table);
    if (!QDir().mkpath(folderOf(dbi)))
        throw DbfError(DbfError::CreateFailed, dbi, QStringLiteral("the folder of the structure file cannot be made"));
    IniFile ini(dbi);
    // The present contents are loaded first, so that sections other than the two rewritten here,
    // such as the version lines of other programs, are kept.
    ini.load();
    for (const QString &section : { kFields, kIndexes }) {
        for (const QString &key : ini.keys(section))
            ini.deleteKey(section, key);
    }
    // A name or version from outside that would add lines of its own (a
    // [Velden] that overrides the real one) fails the whole file.
    const auto write = [&](const QString &section, const QString &key, const QString &value) {
        if (!ini.writeString(section, key, value))
            throw DbfError(DbfError::WriteFailed, dbi, ini.errorString());
    };
    // Fields are numbered from 1, and the index descriptions refer to these numbers.
    for (int i = 0; i < fields.size(); ++i)
        write(kFields, QString::number(i + 1), FieldDescription(fields[i]));
    for (const DbfIndexDef &index : std::as_const(indexes))
        write(kIndexes, index.tagName, IndexDescription(index, fields));
    // The program's name is the key, so a program replaces its own line and leaves those of
    // others.
    if (!programName.isEmpty())
        write(kVersion, programName, programVersion);
    if (!ini.save())
        throw DbfError(DbfError::WriteFailed, dbi, QStringLiteral("the structure file could not be written"));
}

void TQKV_FileCheck::CreateFromStructure(const QString &path, const Label &busyLabel)
{
    requireDBase(path);
    show(busyLabel, QStringLiteral("Creating file ") + nameOf(path));
    const QString dbi = StructureFileName(path);
    if (!exists(dbi))
        throw DbfError(DbfError::FileNotFound, dbi, QStringLiteral("there is no structure file for this table"));
    // Read and checked before the table is created, so that a bad description does not cost an
    // existing file.
    const DbfFieldDefs fields = structureFields(dbi);
    if (fields.isEmpty())
        throw DbfError(DbfError::BadFieldDef, dbi, QStringLiteral("[Velden] lists no field"));
    DbfMaintenance::createTable(ExistingFileName(path), fields);
}

// Returns false when there is no table to index. Errors in the descriptions are thrown instead.
bool TQKV_FileCheck::CreateIndexes(const QString &path, const Label &busyLabel)
{
    requireDBase(path);
    show(busyLabel, QStringLiteral("Creating index for ") + nameOf(path));
    const QString table = ExistingFileName(path);
    if (!exists(table))
        return false;
    DbfFieldDefs fields;
    {
        DbfTable t;
        // Exclusive, so that a table in use elsewhere stops the step here, before an index file is
        // removed.
        t.open(folderOf(table), nameOf(table), {}, DbfTable::Exclusive);
        fields = t.fieldDefs();
    }
    const QString dbi = StructureFileName(table);
    IniFile ini(dbi);
    ini.load();
    DbfIndexDefs indexes;
    for (const QString &tag : ini.keys(kIndexes))
        indexes.append(ParseIndexDescription(tag, ini.readString(kIndexes, tag), fields, dbi));
    // The descriptions are parsed and checked in full before the old index file goes, so a mistake
    // in the structure file leaves the present index in place.
    DbfMaintenance::checkIndexDefs(fields, indexes, dbi);

    // A production index of an older program is out of date once we write the table.
    const QString mdx = ExistingFileName(MDXFileName(table));
    if (exists(mdx))
        removeFiles({ mdx });
    DbfMaintenance::regenerateIndexes(folderOf(table), nameOf(table), indexes);
    return true;
}

// Compares the table with its structure file: 0 when the fields differ, 1 when the indexes alone
// differ, 2 when they agree or there is nothing to compare with. It changes no file.
int TQKV_FileCheck::ControlStructure(const QString &path, const Label &busyLabel)
{
    requireDBase(path);
    show(busyLabel, QStringLiteral("Checking structure of ") + nameOf(path));
    const QString table = ExistingFileName(path);
    IniFile ini(StructureFileName(table));
    if (!ini.load())
        return 2;
    const QStringList fieldKeys = ini.keys(kFields);
    const QStringList indexKeys = ini.keys(kIndexes);
    // A structure file that lacks field or index lines is no basis for a judgement, so it counts
    // as "nothing to do" and not as a difference.
    if (fieldKeys.isEmpty() || indexKeys.isEmpty() || !exists(table))
        return 2;

    DbfFieldDefs fields;
    {
        DbfTable t;
        t.open(folderOf(table), nameOf(table), {}, DbfTable::ReadOnly);
        fields = t.fieldDefs();
    }
    // Both sides are put in the form "number=description", so that a field that changed in place
    // or moved to another number shows up as a difference.
    QStringList mine, recorded;
    for (int i = 0; i < fields.size(); ++i)
        mine << QString::number(i + 1) + u'=' + FieldDescription(fields[i]);
    for (const QString &key : fieldKeys)
        recorded << key + u'=' + ini.readString(kFields, key);
    // Fields are judged first: index descriptions contain field numbers, and a rebuild makes the
    // indexes anew anyway.
    if (!SameStringLists(mine, recorded, true, false))
        return 0;

    mine.clear();
    recorded.clear();
    // This side comes from the tags the program declares, so the comparison is between program and
    // structure file; the index file itself is not read.
    for (const DbfIndexDef &index : declaredIndexes(table))
        mine << index.tagName + u'=' + IndexDescription(index, fields);
    for (const QString &key : indexKeys)
        recorded << key + u'=' + ini.readString(kIndexes, key);
    if (!SameStringLists(mine, recorded, false, false))
        return 1;
    return 2;
}

// Builds a new table beside the old one, copies the rows and then swaps them, keeping the old
// files under backup names. Returns false, with nothing changed on disk, when there is no
// structure to follow or no field in common; true means the caller must create the indexes.
bool TQKV_FileCheck::RebuildFromStructure(const QString &path, const ProgressBar &progressBar, const Label &busyLabel)
{
    requireDBase(path);
    show(busyLabel, QStringLiteral("Rebuilding ") + nameOf(path));
    BarScope bar(m_currentBar, progressBar);
    const QString table = ExistingFileName(path);
    const QString dbi = StructureFileName(table);
    const DbfFieldDefs fields = exists(dbi) ? structureFields(dbi) : DbfFieldDefs();
    if (fields.isEmpty())
        return false;

    // The table to this rebuild alone, from here until the new table has
    // taken its place: rows another program wrote meanwhile would go with
    // the file that is replaced. A table open elsewhere is not rebuilt.
    DbfTable source;
    try {
        source.open(folderOf(table), nameOf(table), {}, DbfTable::Exclusive);
    } catch (const DbfError &e) {
        if (e.code() != DbfError::FileInUse)
            throw;
        throw DbfError(
            DbfError::FileInUse, table, QStringLiteral("the table is in use; it was not rebuilt (%1)").arg(e.detail()));
    }

    // Fields kept: those of the new structure the table has, by name.
    struct Mapping
    {
        int from;
        int to;
    };
    // Pairs of field positions. If the third old field is first in the new structure, the pair is
    // from 2, to 0. A new field without a pair gets no value in the copying.
    std::vector<Mapping> mapping;
    for (int to = 0; to < fields.size(); ++to) {
        for (int from = 0; from < source.fieldCount(); ++from) {
            if (source.fieldDef(from).name.toUpper() == fields[to].storedName()) {
                mapping.push_back({ from, to });
                break;
            }
        }
    }
    // Without a common field the copy would be as many rows without data, so the table is left
    // alone.
    if (mapping.empty())
        return false;

    const QString backup = BackupFileName(table);
    const QString backupMemo = MemoFileName(backup);
    const QString backupIndex = MDXFileName(backup);
    const QString memo = ExistingFileName(MemoFileName(table));
    const QString index = ExistingFileName(MDXFileName(table));
    const bool hasMemo = exists(memo);
    const bool hasIndex = exists(index);

    QStringList earlier;
    // The earlier backup must go first: link() and QFile::copy both refuse a name that exists.
    for (const QString &file : { backup, backupMemo }) {
        const QString found = ExistingFileName(file);
        if (exists(found))
            earlier << found;
    }
    // The old index backup is removed just when a new one will take its place.
    if (hasIndex && exists(ExistingFileName(backupIndex)))
        earlier << ExistingFileName(backupIndex);
    removeFiles(earlier);

    const QString tableText = QStringLiteral("Cannot replace original.");
    const QString indexText = QStringLiteral("cannot replace original index.");
    const QString memoText = QStringLiteral("cannot replace original file.");
    // The table keeps its name until the new one takes it, so that no open
    // meanwhile finds no table: the backup name is a second link to the same
    // file (a copy where the file system has no links), the one left once
    // the new table has the name.
    if (!keepAsBackup(table, backup, tableText))
        throw DbfError(DbfError::WriteFailed, table, QStringLiteral("the table could not be kept as %1").arg(backup));
    // From here each failure undoes the steps before it in reverse, so that table, memo and index
    // end up under their own names together.
    if (hasMemo && !renameFile(memo, backupMemo, memoText, memo)) {
        QFile::remove(backup);
        throw DbfError(DbfError::WriteFailed, memo, QStringLiteral("the memo file could not be renamed"));
    }
    if (hasIndex && !renameFile(index, backupIndex, indexText, index)) {
        if (hasMemo)
            renameFile(backupMemo, memo, memoText, memo);
        QFile::remove(backup);
        throw DbfError(DbfError::WriteFailed, index, QStringLiteral("the index file could not be renamed"));
    }

    // For CUST.DBF the new table is _CUST.DBF in the same folder, so an unfinished one is not
    // taken for the real table.
    const QString rebuilt = IncludePathDelimiter(folderOf(table)) + u'_' + nameOf(table);
    try {
        // The code page of the old table is passed on, so that the new file is marked with the
        // same one.
        DbfMaintenance::createTable(rebuilt, fields, {}, DbfTable::ReplaceExisting, source.codePage());
        DbfTable target;
        target.open(folderOf(rebuilt), nameOf(rebuilt), {}, DbfTable::Exclusive);
        // Must be set before the loop, as the percentage of each row is worked out from it.
        m_recordCount = source.recordCount();
        int count = 0;
        for (source.first(); !source.eof(); source.next()) {
            target.append();
            for (const Mapping &m : mapping) {
                // A value the new field cannot take leaves it blank; the row is kept.
                try {
                    // Values travel as text, which lets a field change type: "12" in a character
                    // field can become the number 12.
                    target.field(m.to).setAsString(source.field(m.from).asString());
                } catch (const DbfError &) { }
            }
            target.post();
            TableProgressCallback(++count);
        }
        // The last run of rows is written here: a disk that refuses it fails
        // the rebuild like any other write.
        target.close();
        source.replaceFile(rebuilt);
    } catch (...) {
        // The table is as it was; its backup name and the new table go, and
        // the memo and index files get their names back.
        QFile::remove(rebuilt);
        QFile::remove(backup);
        if (hasMemo)
            renameFile(backupMemo, memo, memoText, memo);
        if (hasIndex)
            renameFile(backupIndex, index, indexText, index);
        // Passed on after the clean-up, so CheckFile does not go on to create indexes for a table
        // that was not replaced.
        throw;
    }
    return true;
}

void TQKV_FileCheck::TableProgressCallback(int count)
{
    if (!m_currentBar)
        return;
    // 50 rows of 200 give 25. A count or total of zero gives 100, which avoids dividing by zero
    // and shows an empty table as finished.
    const int position = count > 0 && m_recordCount > 0 ? qRound(double(count) * 100.0 / m_recordCount) : 100;
    m_currentBar(position);
}

void TQKV_FileCheck::ShowMessageText(const QString &text, const QString &caption)
{
    // Without a handler the text goes to the log, so a tool without windows can use the class too.
    if (MessageHandler)
        MessageHandler(text, caption);
    else
        qWarning().noquote() << caption << text;
}

QString TQKV_FileCheck::StructureFileName(const QString &tablePath) const
{
    // A folder set for structure files goes first, then the program's folder, then the folder of
    // the table. The table's extension is replaced: CUST.DBF looks for CUST.DBI.
    const QString folder = !DBIDirectory.isEmpty() ? DBIDirectory
        : !ProgramDirectory.isEmpty()              ? ProgramDirectory
                                                   : folderOf(tablePath);
    return ExistingFileName(
        IncludePathDelimiter(folder) + QFileInfo(tablePath).completeBaseName() + QStringLiteral(".DBI"));
}

QString TQKV_FileCheck::FieldDescription(const DbfFieldDef &field)
{
    int number = 0;
    for (const TypeNumber &t : kTypeNumbers) {
        if (t.type == field.type)
            number = t.number;
    }
    // Name, type number, a 0, width and decimals: a character field NAME of 30 wide gives
    // "NAME;1;0;30;0". ControlStructure compares this text, so a change in its form makes tables
    // look different from existing structure files.
    return field.name + u';' + QString::number(number) + QStringLiteral(";0;") + QString::number(field.width) + u';'
        + QString::number(field.decimals);
}

DbfFieldDef TQKV_FileCheck::ParseFieldDescription(const QString &value, const QString &dbiPath)
{
    const QStringList parts = value.split(u';');
    bool okType = false, okSize = false, okDecimals = false;
    DbfFieldDef field;
    // Five parts are needed; the third is not read, and parts after the fifth are ignored. With
    // fewer, the flags stay false and the test below refuses the line.
    if (parts.size() >= 5) {
        field.name = parts[0].trimmed();
        const int number = parts[1].trimmed().toInt(&okType);
        field.width = parts[3].trimmed().toInt(&okSize);
        field.decimals = parts[4].trimmed().toInt(&okDecimals);
        // From here okType tells whether the number is in the table. Text that is no number was
        // read as 0, which has no entry, so it is refused as well.
        okType = false;
        for (const TypeNumber &t : kTypeNumbers) {
            if (t.number == number) {
                field.type = t.type;
                okType = true;
            }
        }
    }
    if (field.name.isEmpty() || !okType || !okSize || !okDecimals)
        throw DbfError(DbfError::BadFieldDef, dbiPath,
            QStringLiteral("[%1]: \"%2\" is not a field description").arg(kFields, value));
    return field;
}

// A unique index on the second field, NAME, gives "NAME;1;2;[ixUnique]". A field that is not in
// the list gets number 0, which ParseIndexDescription refuses.
QString TQKV_FileCheck::IndexDescription(const DbfIndexDef &index, const DbfFieldDefs &fields)
{
    int number = 0;
    QString expression = index.fieldName.toUpper();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].matches(index.fieldName)) {
            number = i + 1;
            expression = fields[i].name.toUpper();
            break;
        }
    }
    return expression + QStringLiteral(";1;") + QString::number(number) + QStringLiteral(";[")
        + (index.unique ? QStringLiteral("ixUnique") : QString()) + u']';
}

DbfIndexDef TQKV_FileCheck::ParseIndexDescription(
    const QString &tag, const QString &value, const DbfFieldDefs &fields, const QString &dbiPath)
{
    // Makes the error and returns it; the throw stays at the place of use, so the compiler sees
    // that the path ends there.
    const auto bad = [&](const QString &why) {
        return DbfError(DbfError::BadIndexDef, dbiPath, QStringLiteral("[%1] %2: %3").arg(kIndexes, tag, why));
    };
    // The last ";[" is taken, because an expression in front may contain the same characters.
    const qsizetype bracket = value.lastIndexOf(QStringLiteral(";["));
    if (bracket < 0 || !value.endsWith(u']'))
        throw bad(QStringLiteral("\"%1\" is not an index description").arg(value));
    QStringList head = value.left(bracket).split(u';');
    if (head.size() < 3)
        throw bad(QStringLiteral("\"%1\" is not an index description").arg(value));
    // Taken from the end, so that semicolons within the expression do not shift the parts:
    // "A;B;1;2" gives field 2 and expression "A;B".
    const QString keyFields = head.takeLast().trimmed();
    head.removeLast(); // the count of key fields; the list itself says it
    const QString expression = head.join(u';').trimmed();

    DbfIndexDef index;
    index.tagName = tag;
    bool isExpression = false;
    // Cuts out what stands between the brackets: the 3 is the two characters of ";[" and the
    // closing bracket.
    const QString options = value.mid(bracket + 2, value.size() - bracket - 3);
    // Options that would change the order or meaning of the index are refused, since ignoring them
    // would quietly give another index than described.
    for (const QString &option : options.split(u',', Qt::SkipEmptyParts)) {
        const QString o = option.trimmed().toUpper();
        if (o == QLatin1String("IXUNIQUE"))
            index.unique = true;
        else if (o == QLatin1String("IXEXPRESSION"))
            isExpression = true;
        else if (o == QLatin1String("IXPRIMARY") || o == QLatin1String("IXDESCENDING")
            || o == QLatin1String("IXCASEINSENSITIVE"))
            throw bad(QStringLiteral("option %1 is not supported").arg(option.trimmed()));
        else if (!o.isEmpty())
            throw bad(QStringLiteral("unknown option %1").arg(option.trimmed()));
    }

    int field = -1;
    if (isExpression) {
        // An expression that is one field's name is that field's index.
        for (int i = 0; i < fields.size() && field < 0; ++i) {
            if (fields[i].matches(expression))
                field = i;
        }
        if (field < 0)
            throw bad(QStringLiteral("expression indexes (%1) are not supported").arg(expression));
    } else {
        // Several key fields are written as "1+3". They get an error of their own, before the
        // conversion below would call them a bad number.
        if (keyFields.contains(u'+'))
            throw bad(QStringLiteral("indexes on more than one field are not supported"));
        bool ok = false;
        const int number = keyFields.toInt(&ok);
        if (!ok || number < 1 || number > fields.size())
            throw bad(QStringLiteral("the table has no field number %1").arg(keyFields));
        // The number decides which field is meant; the name in front is not compared with it.
        field = number - 1;
    }
    index.fieldName = fields[field].name;
    return index;
}

DbfIndexDefs TQKV_FileCheck::declaredIndexes(const QString &path) const
{
    // TableIndexes is a callback set by the program. Without it no tags are declared, which
    // callers treat as an empty list.
    return TableIndexes ? TableIndexes(path) : DbfIndexDefs();
}

DbfFieldDefs TQKV_FileCheck::structureFields(const QString &dbiPath) const
{
    IniFile ini(dbiPath);
    ini.load();
    DbfFieldDefs fields;
    for (const QString &key : ini.keys(kFields))
        fields.append(ParseFieldDescription(ini.readString(kFields, key), dbiPath));
    return fields;
}

void TQKV_FileCheck::removeFiles(const QStringList &files)
{
    // Goes by the object's settings for the recycle bin and trash folder, so removed backups and
    // index files may still be recoverable.
    if (!files.isEmpty())
        ShellDeleteFiles(files, DeleteToRecycleBin, false, TrashDirectory);
}

bool TQKV_FileCheck::keepAsBackup(const QString &table, const QString &backup, const QString &what)
{
    // A hard link costs no copying and leaves the table reachable under both names. The copy is
    // tried when linking fails, for instance on a file system without links.
    if (::link(QFile::encodeName(table).constData(), QFile::encodeName(backup).constData()) == 0
        || QFile::copy(table, backup))
        return true;
    ShowMessageText(
        QStringLiteral("Error renaming ") + table + QStringLiteral(" !!!\n") + what, QStringLiteral("Error"));
    return false;
}

// shownName is the name the user knows. When a rename is being undone, from is the backup name,
// and the message should still speak of the original file.
bool TQKV_FileCheck::renameFile(const QString &from, const QString &to, const QString &what, const QString &shownName)
{
    // rename() replaces a file in the way, in one step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    ShowMessageText(
        QStringLiteral("Error renaming ") + shownName + QStringLiteral(" !!!\n") + what, QStringLiteral("Error"));
    return false;
}
