// The table file check: the start-up pack and index rebuild, structure files,
// structure comparison and rebuild, and the file routines.

#include "DbfTestSupport.h"
#include "FileSizeLimit.h"

#include "dbase/TQKV_FileCheck.h"
#include "dbase/TableFileRoutines.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A door table in small: every kind of field the station's tables have, and
// a name longer than ten characters.
const DbfFieldDefs kDoorFields = {
    DbfFieldDef::text("T_NAME", 12),
    DbfFieldDef::text("T_DESC", 30),
    DbfFieldDef::text("T_BUSNO", 2),
    DbfFieldDef::text("T_ADDR", 2),
    DbfFieldDef::text("T_PIN1", 4),
    DbfFieldDef::text("T_PIN1Tz", 3),
    DbfFieldDef::text("T_CARDPINFPTZ", 3),
    DbfFieldDef::floating("T_LEXP"),
    DbfFieldDef::integer("T_COUNT"),
    DbfFieldDef::word("T_WORD"),
    DbfFieldDef::date("T_DATE"),
    DbfFieldDef::logical("T_FLAG"),
};
// The third value is the unique flag. It shows up in the structure file as [ixUnique] for I_NAME
// and as [] for I_DESC.
const DbfIndexDefs kDoorIndexes = { { "I_NAME", "T_NAME", true }, { "I_DESC", "T_DESC", false } };

// What the structure file must hold for the door table. Text fields are written as type 1 with
// their width, dates as 2, logicals as 4 and the three number kinds as 5, told apart by width and
// decimals (19;6, 11;0 and 5;0). Names are in upper case and cut to ten characters, so
// T_CARDPINFPTZ becomes T_CARDPINF. In an index line the number before the options is the position
// of its field: T_DESC is field 2.
const QStringList kDoorStructure = {
    "[Velden]",
    "1=T_NAME;1;0;12;0",
    "2=T_DESC;1;0;30;0",
    "3=T_BUSNO;1;0;2;0",
    "4=T_ADDR;1;0;2;0",
    "5=T_PIN1;1;0;4;0",
    "6=T_PIN1TZ;1;0;3;0",
    "7=T_CARDPINF;1;0;3;0",
    "8=T_LEXP;5;0;19;6",
    "9=T_COUNT;5;0;11;0",
    "10=T_WORD;5;0;5;0",
    "11=T_DATE;2;0;8;0",
    "12=T_FLAG;4;0;1;0",
    "[Indexen]",
    "I_NAME=T_NAME;1;1;[ixUnique]",
    "I_DESC=T_DESC;1;2;[]",
    "[Versiegegevens]",
    "Portalis=5.0.1",
};

// Joins the checker to the state a test can change or read. The handlers set in SetUp capture the
// fixture itself, so a test that assigns m_indexes changes what the checker is told from then on,
// and message texts end up in m_boxes.
class TQKV_FileCheckTest : public DbfTest
{
public:
    void SetUp() override
    {
        // Must be the directory that dbi() names, since the tests read and edit the structure file
        // there directly.
        m_check.DBIDirectory = path("DBI");
        // Compares just the file name, without case, so the door table is found under a path in
        // another spelling. Other tables get an empty list.
        m_check.TableIndexes = [this](const QString &table) {
            return QFileInfo(table).fileName().compare("Kx7DOOR.DBF", Qt::CaseInsensitive) == 0 ? m_indexes
                                                                                                : DbfIndexDefs();
        };
        m_check.MessageHandler
            = [this](const QString &text, const QString &caption) { m_boxes << caption + u'|' + text; };
    }

    // Four doors, the second deleted.
    void makeDoors()
    {
        // The shorter rows leave their remaining fields blank, which the rebuild test relies on:
        // LIFT has no T_COUNT.
        makeTable("Kx7DOOR.DBF", kDoorFields,
            { { "FRONT", "Front door", "00", "01", "1234", "001", "002", "1.5", "7", "65535", "20240115", "T" },
                { "BACK", "Back door", "00", "02" },
                { "GATE", "Main gate with a long description", "01", "AB", "", "", "", "", "-12" },
                { "LIFT", "Lift", "01", "03" } });
        DbfTable t;
        t.open(folder(), "Kx7DOOR.DBF", kDoorIndexes);
        // findKey looks in the current index, so I_NAME has to be selected before BACK can be
        // found by name.
        t.setIndex("I_NAME");
        ASSERT_TRUE(t.findKey("BACK"));
        t.remove();
    }

    QString door() const { return path("Kx7DOOR.DBF"); }
    QString dbi() const { return path("DBI/Kx7DOOR.DBI"); }

    // Empty parts are skipped, so blank lines between sections do not count in a comparison. A
    // file that cannot be opened gives an empty list, which then fails the comparison.
    QStringList dbiLines() const
    {
        QFile f(dbi());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }

    // Also works before a structure file exists: the directory is made first, and the file then
    // holds just what the edit writes. The rebuild tests use this to describe a table with only a
    // few fields.
    void editDbi(const std::function<void(IniFile &)> &edit)
    {
        QDir().mkpath(path("DBI"));
        IniFile ini(dbi());
        ini.load();
        edit(ini);
        ASSERT_TRUE(ini.save());
    }

    // Opens the table without indexes and walks its live rows. A deleted row that is still in the
    // file, such as BACK, is not in the result.
    QStringList names(const QString &file)
    {
        DbfTable t;
        t.open(folder(), file);
        return walk(t, "T_NAME");
    }

    // Lists plain files only, so subdirectories such as DBI and TRASH do not appear when the table
    // folder itself is listed.
    QStringList entries(const QString &sub = QString()) const
    {
        return QDir(path(sub)).entryList(QDir::Files, QDir::Name);
    }

    TQKV_FileCheck m_check;
    // The indexes declared for the table, as opposed to those recorded in the structure file.
    // ControlStructure's outcome depends on both.
    DbfIndexDefs m_indexes = kDoorIndexes;
    QStringList m_boxes;
};

TEST_F(TQKV_FileCheckTest, StartUpCheckRebuildsIndexesThenPacks)
{
    makeDoors();
    QStringList labels;
    QList<int> bar;
    // The seven flags stand in the order pack, rebuild index, new index, rebuild file, new file,
    // control structure, make structure file; here the first two are on. The path is in lower case
    // on purpose: the labels must show the name as it is on disk.
    m_check.CheckFile(
        path("kx7door.dbf"), true, true, false, false, false, false, false, {}, {},
        [&](int position) { bar << position; }, [&](const QString &caption) { labels << caption; });

    // The index rebuild comes first, although the pack flag is the first argument.
    EXPECT_EQ(labels, (QStringList { "Rebuilding index of Kx7DOOR.DBF", "Packing Kx7DOOR.DBF" }));
    // Thirds of 100, rounded, as three remaining rows give: 33.3 becomes 33 and 66.7 becomes 67.
    EXPECT_EQ(bar, (QList<int> { 33, 67, 100 }));
    EXPECT_EQ(names("Kx7DOOR.DBF"), (QStringList { "FRONT", "GATE", "LIFT" }));
    DbfTable t;
    t.open(folder(), "Kx7DOOR.DBF");
    EXPECT_EQ(t.recordCount(), 3);
    // Neither step may leave a work file or an index file beside the table.
    EXPECT_EQ(entries(), QStringList { "Kx7DOOR.DBF" });
}

TEST_F(TQKV_FileCheckTest, StartUpCheckOfAMissingFileDoesNothing)
{
    QStringList labels;
    m_check.CheckFile(path("Kx7NONE.DBF"), true, true, false, false, false, false, false, {}, {}, {},
        [&](const QString &caption) { labels << caption; });
    EXPECT_TRUE(labels.isEmpty());
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(TQKV_FileCheckTest, StartUpCheckFailuresReachTheCaller)
{
    makeDoors();
    const QByteArray before = fileBytes("Kx7DOOR.DBF");
    {
        // Keeps the table open while the check runs, which must then fail with FileInUse. The
        // block closes it again, so the next check fails for its own reason.
        DbfTable holder;
        holder.open(folder(), "Kx7DOOR.DBF");
        EXPECT_DBF_ERROR(m_check.CheckFile(door(), true, true, false, false, false, false, false), FileInUse);
    }
    // Names a field the table does not have, so the index step fails before the pack is reached.
    m_indexes = { { "I_GONE", "T_GONE", false } };
    int barCalls = 0;
    EXPECT_DBF_ERROR(
        m_check.CheckFile(door(), true, true, false, false, false, false, false, {}, {}, [&](int) { ++barCalls; }),
        BadIndexDef);
    EXPECT_EQ(fileBytes("Kx7DOOR.DBF"), before); // the pack after the failed step did not run
    m_check.TableProgressCallback(1); // the failed step's bar is no longer the current one
    EXPECT_EQ(barCalls, 0);

    // The file has to exist, because a missing one is passed over silently and would not raise
    // NotSupported.
    writeBytes("Kx7DOOR.DB", "a Paradox table");
    EXPECT_DBF_ERROR(
        m_check.CheckFile(path("Kx7DOOR.DB"), true, false, false, false, false, false, false), NotSupported);
}

TEST_F(TQKV_FileCheckTest, StructureFileRoundTrip)
{
    makeDoors();
    m_check.CheckFile(door(), false, false, false, false, false, false, true, "5.0.1", "Portalis");
    EXPECT_EQ(dbiLines(), kDoorStructure);
    // Written again, the sections are replaced, not added to.
    m_check.MakeStructureFile(door(), "5.0.1", "Portalis");
    EXPECT_EQ(dbiLines(), kDoorStructure);

    // Reads the definitions back from the file instead of using kDoorFields, whose long name is
    // cut on disk. The table is closed when the lambda returns, before the file is removed.
    const DbfFieldDefs fields = [&] {
        DbfTable t;
        t.open(folder(), "Kx7DOOR.DBF");
        return t.fieldDefs();
    }();
    // With the table gone, the new one can only come from the structure file.
    QFile::remove(door());
    QStringList labels;
    m_check.CheckFile(door(), false, false, false, false, true, false, false, {}, {}, {},
        [&](const QString &caption) { labels << caption; });
    EXPECT_EQ(labels, (QStringList { "Creating file Kx7DOOR.DBF", "Creating index for Kx7DOOR.DBF" }));

    DbfTable t;
    t.open(folder(), "Kx7DOOR.DBF", kDoorIndexes);
    EXPECT_EQ(t.fieldDefs(), fields);
    EXPECT_EQ(t.recordCount(), 0);
    t.close();
    EXPECT_EQ(m_check.ControlStructure(door()), 2);
}

TEST_F(TQKV_FileCheckTest, AVersionTextWithALineBreakIsRefused)
{
    // The caller's version text cannot add lines (a [Velden] of its own) to
    // the structure file.
    makeDoors();
    m_check.MakeStructureFile(door(), "5.0.1", "Portalis");
    ASSERT_EQ(dbiLines(), kDoorStructure);
    // Caught by hand because the file name in the error is checked as well as its code: it must be
    // the structure file, not the table.
    try {
        m_check.MakeStructureFile(door(), "5.0.1\r\n[Velden]\r\n1=T_X;1;0;1;0", "Portalis");
        ADD_FAILURE() << "written";
    } catch (const DbfError &e) {
        EXPECT_EQ(e.code(), DbfError::WriteFailed);
        EXPECT_EQ(e.fileName(), dbi());
    }
    // The refusal must leave the earlier structure file as it was.
    EXPECT_EQ(dbiLines(), kDoorStructure);
}

TEST_F(TQKV_FileCheckTest, ControlStructureOutcomes)
{
    // The outcomes are 0 when the fields differ, 1 when the fields agree but the indexes do not,
    // and 2 otherwise. A 2 is not proof of equality: it is also the answer when the table or the
    // structure file is missing, or when no index is recorded.
    const struct
    {
        const char *what;
        std::function<void(TQKV_FileCheckTest &)> change;
        int expected;
    } cases[] = {
        { "equal", [](TQKV_FileCheckTest &) {}, 2 },
        { "names compared without case",
            [](TQKV_FileCheckTest &t) {
                t.editDbi([](IniFile &i) { i.writeString("Velden", "1", "t_name;1;0;12;0"); });
            },
            2 },
        { "indexes in another order",
            [](TQKV_FileCheckTest &t) {
                t.editDbi([](IniFile &i) {
                    // Deleting the key first makes the new entry land behind I_DESC; the order of
                    // the entries must not matter.
                    i.deleteKey("Indexen", "I_NAME");
                    i.writeString("Indexen", "I_NAME", "T_NAME;1;1;[ixUnique]");
                });
            },
            2 },
        { "a width differs",
            [](TQKV_FileCheckTest &t) {
                // The table has width 30 here, so 20 is a difference in the fields and gives 0.
                t.editDbi([](IniFile &i) { i.writeString("Velden", "2", "T_DESC;1;0;20;0"); });
            },
            0 },
        { "one field more",
            [](TQKV_FileCheckTest &t) {
                t.editDbi([](IniFile &i) { i.writeString("Velden", "13", "T_NEW;1;0;1;0"); });
            },
            0 },
        { "a declared index less", [](TQKV_FileCheckTest &t) { t.m_indexes.removeLast(); }, 1 },
        { "unique differs",
            [](TQKV_FileCheckTest &t) {
                t.editDbi([](IniFile &i) { i.writeString("Indexen", "I_DESC", "T_DESC;1;2;[ixUnique]"); });
            },
            1 },
        { "no structure file", [](TQKV_FileCheckTest &t) { QFile::remove(t.dbi()); }, 2 },
        { "empty [Indexen], fields differing",
            [](TQKV_FileCheckTest &t) {
                // The same width change gives 0 in the case above. With [Indexen] emptied the
                // answer becomes 2, so the missing index entries outweigh the field difference.
                t.editDbi([](IniFile &i) {
                    i.deleteKey("Indexen", "I_NAME");
                    i.deleteKey("Indexen", "I_DESC");
                    i.writeString("Velden", "2", "T_DESC;1;0;20;0");
                });
            },
            2 },
        { "no table file", [](TQKV_FileCheckTest &t) { QFile::remove(t.door()); }, 2 },
    };
    makeDoors();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases shorten m_indexes, edit the structure file or remove a table file, so the
        // declared indexes, the table and its structure file are all restored before each change.
        m_indexes = kDoorIndexes;
        makeDoors();
        m_check.MakeStructureFile(door(), {}, {});
        c.change(*this);
        EXPECT_EQ(m_check.ControlStructure(door()), c.expected);
    }
}

TEST_F(TQKV_FileCheckTest, RebuildKeepsTheSharedFieldsAndTheBackup)
{
    makeDoors();
    // Takes the name the new backup needs: Old plus the first five characters of Kx7DOOR. The
    // rebuild has to move it to TRASH first.
    makeTable("OldKx7DO.DBF", { DbfFieldDef::text("T_X", 1) }); // an earlier backup
    const QByteArray before = fileBytes("Kx7DOOR.DBF");
    editDbi([](IniFile &i) {
        // Five fields, each testing one conversion: T_NAME stays as it is, T_DESC shrinks from 30
        // to 10, T_NEW has no source, T_ADDR turns from text into a number and T_COUNT from a
        // number into text. The table's other fields are dropped.
        i.writeString("Velden", "1", "T_NAME;1;0;12;0");
        i.writeString("Velden", "2", "T_DESC;1;0;10;0");
        i.writeString("Velden", "3", "T_NEW;1;0;5;0");
        i.writeString("Velden", "4", "T_ADDR;5;0;5;0");
        i.writeString("Velden", "5", "T_COUNT;1;0;3;0");
    });

    ASSERT_TRUE(m_check.RebuildFromStructure(door()));

    DbfTable t;
    t.open(folder(), "Kx7DOOR.DBF");
    ASSERT_EQ(t.fieldCount(), 5);
    QStringList rows;
    // Rows are compared as text. "01" in T_ADDR comes back as 1, the long description ends after
    // "Main gate", and the deleted BACK is not carried over.
    for (t.first(); !t.eof(); t.next()) {
        QStringList row;
        for (int i = 0; i < 5; ++i)
            row << t.field(i).asString();
        rows << row.join(u'|');
    }
    // "AB" is no number: that one value stays blank, its row is kept.
    EXPECT_EQ(rows, (QStringList { "FRONT|Front door||1|7", "GATE|Main gate|||-12", "LIFT|Lift||3|" }));
    // The backup is the old table byte for byte, including its deleted row.
    EXPECT_EQ(fileBytes("OldKx7DO.DBF"), before);
    EXPECT_EQ(entries("TRASH"), QStringList { "OldKx7DO.DBF" });
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(TQKV_FileCheckTest, FailedRebuildPutsTheTableBack)
{
    makeDoors();
    // A memo file belongs to its table, so a failed rebuild has to put both back.
    writeBytes("Kx7DOOR.DBT", "memo blocks");
    const QByteArray before = fileBytes("Kx7DOOR.DBF");
    editDbi([](IniFile &i) { i.writeString("Velden", "1", "T_NAME;1;0;20;0"); });

    // Throws from the progress callback, so the rebuild is broken off while it is already under
    // way. The exception must reach the caller after the files are restored.
    const auto stop = [](int) { throw std::runtime_error("power cut"); };
    EXPECT_THROW(m_check.RebuildFromStructure(door(), stop), std::runtime_error);
    EXPECT_EQ(fileBytes("Kx7DOOR.DBF"), before);
    EXPECT_EQ(fileBytes("Kx7DOOR.DBT"), "memo blocks");
    // No backup and no half-made table may be left under another name.
    EXPECT_EQ(entries(), (QStringList { "Kx7DOOR.DBF", "Kx7DOOR.DBT" }));

    // A structure with no field of the table's rebuilds nothing.
    editDbi([](IniFile &i) {
        for (const QString &key : i.keys("Velden"))
            i.deleteKey("Velden", key);
        i.writeString("Velden", "1", "T_OTHER;1;0;5;0");
    });
    // Reported as false, not raised, and the table stays untouched.
    EXPECT_FALSE(m_check.RebuildFromStructure(door()));
    EXPECT_EQ(fileBytes("Kx7DOOR.DBF"), before);
}

// The new table's rows go to the file when it is closed: a full disk then
// is a failed rebuild like any other, never an empty table with the rows
// only in the backup.
TEST_F(TQKV_FileCheckTest, ARebuildThatCannotWriteItsRowsRaisesAndPutsTheTableBack)
{
    makeDoors();
    const QByteArray before = fileBytes("Kx7DOOR.DBF");
    editDbi([](IniFile &i) { i.writeString("Velden", "1", "T_NAME;1;0;20;0"); });
    // A dBase header is 32 bytes, then 32 for each field and one end byte: 65 here.
    const qint64 newHeader = 32 + 32 + 1; // the one field of the structure

    std::optional<DbfError::Code> code;
    {
        // The limit is 66 bytes. A row takes 21, a delete mark and 20 characters, so the first
        // would end at byte 86. The block ends the limit before the files are checked.
        FileSizeLimit full(newHeader + 1); // the new table is made, no row fits
        code = dbfErrorOf([&] { m_check.RebuildFromStructure(door()); });
    }
    EXPECT_EQ(code, DbfError::WriteFailed);
    EXPECT_EQ(fileBytes("Kx7DOOR.DBF"), before);
    EXPECT_EQ(entries(), QStringList { "Kx7DOOR.DBF" });
    EXPECT_EQ(names("Kx7DOOR.DBF"), (QStringList { "FRONT", "GATE", "LIFT" }));
}

TEST_F(TQKV_FileCheckTest, NewIndexChecksTheRecordedIndexes)
{
    makeDoors();
    m_check.MakeStructureFile(door(), {}, {});
    // A production index left from before must be out of the way once the indexes are created; it
    // goes to TRASH.
    writeBytes("Kx7DOOR.MDX", "stale production index");

    EXPECT_TRUE(m_check.CreateIndexes(door()));
    EXPECT_FALSE(QFileInfo::exists(path("Kx7DOOR.MDX")));
    EXPECT_EQ(entries("TRASH"), QStringList { "Kx7DOOR.MDX" });
    EXPECT_FALSE(m_check.CreateIndexes(path("Kx7NONE.DBF")));

    const struct
    {
        // Refused are descending and case-insensitive order, a key of two fields, a field number
        // beyond the twelve fields, an expression with a function, and a value with parts missing.
        const char *value;
    } refused[] = { { "T_DESC;1;2;[ixDescending]" }, { "T_DESC;1;2;[ixCaseInsensitive]" }, { "T_DESC;2;2+1;[]" },
        { "T_DESC;1;99;[]" }, { "UPPER(T_DESC);1;0;[ixExpression]" }, { "T_DESC" } };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.value);
        // Only I_DESC is changed and I_NAME stays valid, so the error comes from the value under
        // test.
        editDbi([&](IniFile &i) { i.writeString("Indexen", "I_DESC", c.value); });
        EXPECT_DBF_ERROR(m_check.CreateIndexes(door()), BadIndexDef);
    }
    // An expression that is just a field name is accepted, even with 0 as its field number.
    editDbi([](IniFile &i) { i.writeString("Indexen", "I_DESC", "T_DESC;1;0;[ixExpression]"); });
    EXPECT_TRUE(m_check.CreateIndexes(door()));
}

TEST_F(TQKV_FileCheckTest, SetInitLeavesExactlyTheNamedFlag)
{
    using Flags = std::array<bool, 7>; // pack, rebuild index, new index, rebuild file, new file, ctrl struct, make ini
    const struct
    {
        void (TQKV_FileCheck::*set)();
        Flags flags;
    } cases[] = {
        { &TQKV_FileCheck::SetInit, { 0, 0, 0, 0, 0, 0, 0 } },
        { &TQKV_FileCheck::SetInitPack, { 1, 0, 0, 0, 0, 0, 0 } },
        { &TQKV_FileCheck::SetInitRebuildIndex, { 0, 1, 0, 0, 0, 0, 0 } },
        { &TQKV_FileCheck::SetInitNewIndex, { 0, 0, 1, 0, 0, 0, 0 } },
        { &TQKV_FileCheck::SetInitRebuildFile, { 0, 0, 0, 1, 0, 0, 0 } },
        { &TQKV_FileCheck::SetInitNewFile, { 0, 0, 0, 0, 1, 0, 0 } },
        { &TQKV_FileCheck::SetInitCtrlStruct, { 0, 0, 0, 0, 0, 1, 0 } },
        { &TQKV_FileCheck::SetInitMakeIni, { 0, 0, 0, 0, 0, 0, 1 } },
    };
    for (const auto &c : cases) {
        TQKV_FileCheck fc;
        // All flags start as true, so a method that only set its own flag and did not clear the
        // others would fail.
        fc.Pack = fc.RebuildIndex = fc.NewIndex = fc.RebuildFile = fc.NewFile = fc.CtrlStruct = fc.MakeIni = true;
        (fc.*c.set)();
        EXPECT_EQ(
            (Flags { fc.Pack, fc.RebuildIndex, fc.NewIndex, fc.RebuildFile, fc.NewFile, fc.CtrlStruct, fc.MakeIni }),
            c.flags);
    }
    EXPECT_TRUE(TQKV_FileCheck().DeleteToRecycleBin);
}

TEST(TableFileRoutinesTest, Names)
{
    // A backup name keeps at most five characters of the table name, so ABCDEFGH gives OldABCDE.
    // The memo extension follows that of the table, whatever its case: DBF gives DBT and db gives
    // MB. A dot in a directory name is not taken for the extension.
    const struct
    {
        QString got;
        QString expected;
    } cases[] = {
        { BackupFileName("/st/SYSDATA/ABCDEFGH.DBF"), "/st/SYSDATA/OldABCDE.DBF" },
        { BackupFileName("/st/SYSDATA/AB.DBF"), "/st/SYSDATA/OldAB..DBF" },
        { BackupFileName("Kx7USER.DBF"), "OldKx7US.DBF" },
        { BackupFileName("/st/NOEXT"), "/st/OldNOEXT" },
        { MemoFileName("/st/Kx7USER.DBF"), "/st/Kx7USER.DBT" },
        { MemoFileName("/st/Kx7USER.db"), "/st/Kx7USER.MB" },
        { DBTFileName("/st/a.b/Kx7USER.dbf"), "/st/a.b/Kx7USER.DBT" },
        { MDXFileName("/st/Kx7USER.DBF"), "/st/Kx7USER.MDX" },
        { MDXFileName(BackupFileName("/st/Kx7USER.DBF")), "/st/OldKx7US.MDX" },
        { IncludePathDelimiter("/st/SYSDATA"), "/st/SYSDATA/" },
        { IncludePathDelimiter("/st/SYSDATA/"), "/st/SYSDATA/" },
        { IncludePathDelimiter("C:\\STATION\\"), "C:\\STATION\\" },
        { IncludePathDelimiter("/"), "/" },
        { IncludePathDelimiter(""), "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(TableFileRoutinesTest, Lists)
{
    QStringList parts { "x" };
    // Parts are added to what the list already holds, hence the "x". The flag decides whether
    // empty parts are kept, including the one after the last separator.
    SplitString("A;;B;", u';', false, parts);
    EXPECT_EQ(parts, (QStringList { "x", "A", "B" }));
    parts.clear();
    SplitString("A;;B;", u';', true, parts);
    EXPECT_EQ(parts, (QStringList { "A", "", "B", "" }));

    const struct
    {
        // Both lists need the same number of items. With ordered set they are compared position by
        // position; otherwise each item of the first is looked up in the second.
        QStringList a, b;
        bool ordered, caseSensitive, expected;
    } cases[] = {
        { { "a", "b" }, { "b", "a" }, false, true, true },
        { { "a", "b" }, { "b", "a" }, true, true, false },
        { { "a", "b" }, { "A", "B" }, true, false, true },
        { { "a", "b" }, { "A", "B" }, true, true, false },
        { { "a", "b" }, { "a", "b", "c" }, false, true, false },
        { { "a", "a" }, { "a", "b" }, false, true, true }, // only the first list's items are looked for
        { {}, {}, true, true, true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SameStringLists(c.a, c.b, c.ordered, c.caseSensitive), c.expected) << c.a.join(',').toStdString();
    EXPECT_TRUE(ListContainsText("kx7user", { "Kx7USER" }, false));
    EXPECT_FALSE(ListContainsText("kx7user", { "Kx7USER" }, true));
}

TEST_F(TQKV_FileCheckTest, ListAndDeleteFiles)
{
    // A directory whose name fits the mask. It must not be listed as a file, and deleting it needs
    // the last flag of ShellDeleteFiles.
    QDir(folder()).mkpath("SysData/SUB.DBF");
    for (const char *name : { "Kx7USER.DBF", "kx7door.dbf", ".hidden.DBF", "README.TXT" })
        writeBytes(QStringLiteral("SysData/") + QLatin1String(name), "x");

    QStringList list { "first" };
    // The directory is found although its case differs. The last argument chooses between bare
    // names and full paths. The order ignores case, so kx7door comes before Kx7USER, and the
    // hidden file is left out.
    ListFiles(path("SYSDATA/*.DBF"), list, false);
    EXPECT_EQ(list, (QStringList { "first", "kx7door.dbf", "Kx7USER.DBF" }));
    list.clear();
    ListFiles(path("sysdata/KX7USER.DBF"), list, true);
    EXPECT_EQ(list, QStringList { path("SysData/Kx7USER.DBF") });
    list.clear();
    ListFiles(path("NODIR/*.DBF"), list, true);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(ExistingFileName(path("SYSDATA/KX7DOOR.DBF")), path("SysData/kx7door.dbf"));
    // For a file that does not exist, the directory gets its spelling from disk and the file name
    // stays as given.
    EXPECT_EQ(ExistingFileName(path("sysdata/Kx7NEW.DBF")), path("SysData/Kx7NEW.DBF"));

    QDir(folder()).mkpath("SysData/TRASH");
    // The name is already taken in TRASH, so the file deleted next becomes "Kx7USER (2).DBF" and
    // the earlier one is kept.
    writeBytes("SysData/TRASH/Kx7USER.DBF", "earlier");
    EXPECT_TRUE(ShellDeleteFiles({ path("SysData/KX7USER.DBF") }, true, false));
    EXPECT_EQ(entries("SysData/TRASH"), (QStringList { "Kx7USER (2).DBF", "Kx7USER.DBF" }));
    // A directory passed in replaces the TRASH beside the file, and is made when it does not
    // exist.
    EXPECT_TRUE(ShellDeleteFiles({ path("SysData/README.TXT") }, true, false, path("Bin")));
    EXPECT_EQ(entries("Bin"), QStringList { "README.TXT" });
    // False means that not everything was deleted, not that nothing was: the first file is gone,
    // while the directory stays because directories were not allowed.
    EXPECT_FALSE(
        ShellDeleteFiles({ path("SysData/kx7door.dbf"), path("SysData/SUB.DBF"), path("SysData/NONE") }, false, false));
    EXPECT_TRUE(QFileInfo(path("SysData/SUB.DBF")).isDir());
    EXPECT_FALSE(QFileInfo::exists(path("SysData/kx7door.dbf")));
    EXPECT_TRUE(ShellDeleteFiles({ path("SysData/SUB.DBF") }, false, true));
    EXPECT_FALSE(QFileInfo::exists(path("SysData/SUB.DBF")));
}

} // namespace
