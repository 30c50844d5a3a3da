// TEMPORARY stand-in for the table definitions until their implementation
// lands: a few tables with the fields the data module's tests use. Removed
// when the real definitions are merged.

#include "dbase/DbfMaintenance.h"
#include "platform/FileLookup.h"
#include "store/TableStructures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using F = DbfFieldDef;

// The pairs become text fields in the order they are listed, and that order is the order of the
// fields in the file, so moving a pair changes the table's layout.
DbfFieldDefs texts(std::initializer_list<std::pair<const char *, int>> list)
{
    DbfFieldDefs fields;
    for (const auto &[name, width] : list)
        fields.append(F::text(QLatin1String(name), width));
    return fields;
}

// The braces fill TableDef by position, so the arguments must keep the order in which the struct
// declares its members: name, fields, indexes.
TableDef named(const char *name, DbfFieldDefs fields, DbfIndexDefs indexes)
{
    return TableDef { QLatin1String(name), fields, indexes };
}

// One unique tag, I_NAME over T_NAME. It suits only a table that has a T_NAME field, since an
// index must name a field of its own table; tables keyed otherwise spell out their index list.
DbfIndexDefs nameIndex()
{
    return { { QStringLiteral("I_NAME"), QStringLiteral("T_NAME"), true } };
}

// Builds a name, a description and then count pairs of start and end fields, four characters each.
// windows(3) gives 2 + 2 * 3 = 8 fields, windows(32) gives 66.
DbfFieldDefs windows(int count)
{
    DbfFieldDefs fields = texts({ { "T_NAME", 3 }, { "T_DESC", 35 } });
    // Numbering starts at 1 and is padded to two digits, so the first pair is T_START01 and
    // T_END01. With 32 pairs the last is T_START32, nine characters, still within the ten that a
    // stored field name keeps.
    for (int n = 1; n <= count; ++n) {
        fields.append(F::text(QString::asprintf("T_START%02d", n), 4));
        fields.append(F::text(QString::asprintf("T_END%02d", n), 4));
    }
    return fields;
}

// Builds the whole list that FindTableDef searches by name. Names must differ by more than case,
// because the search ignores case and returns the first match.
QList<TableDef> makeDefs()
{
    QList<TableDef> defs;
    // The order matters: Kx7SYSUSER must stay second, because its index list is replaced below
    // through defs[1]. Putting a name in front of it would give the I_USERID tag to another table
    // and leave Kx7SYSUSER with I_NAME.
    const char *plainNamed[] = { "Kx7MENU", "Kx7SYSUSER", "Kx7TIMEZONE", "Kx7SITE", "Kx7EVNRELAY", "Kx7DRINTER",
        "Kx7DEPART", "Kx7JOB", "Kx7LVTYPE", "Kx7SMS", "Kx7GTROUTE", "Kx7GTSHIFT", "Kx7GTSCHED", "Kx7FACC", "Kx7SHIFT" };
    for (const char *n : plainNamed)
        defs.append(named(n,
            texts({ { "T_NAME", 12 }, { "T_DESC", 50 }, { "T_TYPE", 1 }, { "T_SDATE", 10 }, { "T_EDATE", 10 } }),
            nameIndex()));
    // Kx7SYSUSER and Kx7MENUITEM keys.
    defs[1].indexes = { { QStringLiteral("I_USERID"), QStringLiteral("T_NAME"), true } };
    // No index at all: the empty list is a valid definition, and the table is then read by row.
    defs.append(named("Kx7PARAM", texts({ { "T_COMP", 30 } }), {}));
    defs.append(named("Kx7MENUITEM", texts({ { "T_NAME", 12 }, { "T_FIELD", 12 } }),
        { { QStringLiteral("I_FIELD"), QStringLiteral("T_FIELD"), true } }));
    defs.append(named("Kx7TIMESET", windows(3), nameIndex()));
    defs.append(named("Kx7GTTIMER", windows(32), nameIndex()));
    // Built by hand rather than with windows(), because the start and end fields are three
    // characters wide here, not four, and the description is 30, not 35. Six pairs make 14 fields.
    DbfFieldDefs zones = texts({ { "T_NAME", 3 }, { "T_DESC", 30 } });
    for (int n = 1; n <= 6; ++n) {
        zones.append(F::text(QString::asprintf("T_START%02d", n), 3));
        zones.append(F::text(QString::asprintf("T_END%02d", n), 3));
    }
    defs.append(named("Kx7FZONE", zones, nameIndex()));
    for (const char *n : { "Kx7HOLIDAY1", "Kx7HOLIDAY2" })
        defs.append(named(n, texts({ { "T_DATE", 5 }, { "T_DESC", 30 } }),
            { { QStringLiteral("I_DATE"), QStringLiteral("T_DATE"), true } }));
    defs.append(named("Kx7CTRLER",
        texts({ { "T_NAME", 12 }, { "T_DESC", 30 }, { "T_TYPE", 2 }, { "T_DMODE", 2 }, { "T_BUSNO", 2 },
            { "T_ADDR", 2 } }),
        nameIndex()));
    defs.append(named("Kx7DOOR",
        texts({ { "T_NAME", 12 }, { "T_DESC", 30 }, { "T_BUSNO", 2 }, { "T_ADDR", 2 }, { "T_DOORNO", 2 },
            { "T_FIELD", 6 } }),
        { { QStringLiteral("I_NAME"), QStringLiteral("T_NAME"), true },
            { QStringLiteral("I_FIELD"), QStringLiteral("T_FIELD"), true } }));
    defs.append(named(
        "Kx7DACC", texts({ { "T_NAME", 3 }, { "T_DESC", 30 }, { "T_SDATE", 10 }, { "T_EDATE", 10 } }), nameIndex()));
    defs.append(named(
        "Kx7MAP", texts({ { "T_MAPID", 5 } }), { { QStringLiteral("I_MAPID"), QStringLiteral("T_MAPID"), true } }));
    defs.append(named("Kx7USER", texts({ { "T_CARDNO", 10 }, { "T_STAFFN", 35 }, { "T_FPUID", 5 }, { "T_FPTID", 8 } }),
        { { QStringLiteral("I_CARDNO"), QStringLiteral("T_CARDNO"), true },
            { QStringLiteral("I_STAFFN"), QStringLiteral("T_STAFFN"), false } }));
    DbfFieldDefs cells = texts({ { "T_CARDNO", 10 } });
    for (const char *kind : { "F", "T", "E", "R" })
        (void)kind;
    // Four fields for each pair of b and u, grouped by pair and not by letter: F0000, T0000,
    // E0000, R0000, then F0001 and so on up to R0115. That is 2 * 16 * 4 = 128 fields behind
    // T_CARDNO.
    for (int b = 0; b <= 1; ++b)
        for (int u = 0; u <= 15; ++u) {
            cells.append(F::text(QString::asprintf("F%02d%02d", b, u), 5));
            cells.append(F::text(QString::asprintf("T%02d%02d", b, u), 8));
            cells.append(F::text(QString::asprintf("E%02d%02d", b, u), 4));
            cells.append(F::text(QString::asprintf("R%02d%02d", b, u), 2));
        }
    defs.append(named("Kx7FINGER", cells, { { QStringLiteral("I_CARDNO"), QStringLiteral("T_CARDNO"), true } }));
    // The tag I_Name covers T_INDEX, not T_NAME, so nameIndex() does not fit here.
    defs.append(named("Kx7LEAVE", texts({ { "T_NAME", 12 }, { "T_INDEX", 20 } }),
        { { QStringLiteral("I_Name"), QStringLiteral("T_INDEX"), true } }));
    // DailyTimeAttTableDef copies its layout from the Kx7DTIME entry and does not test whether it
    // was found, so that name has to stay in this list.
    for (const char *n : { "Kx7DTIME", "Kx7MTIME", "Kx7XTIME", "Kx7ZTIME" })
        defs.append(
            named(n, texts({ { "IDFIELD", 27 } }), { { QStringLiteral("I_DATE"), QStringLiteral("IDFIELD"), false } }));
    defs.append(named("Kx7CARPARK", texts({ { "T_FIELD", 25 } }),
        { { QStringLiteral("I_FIELD"), QStringLiteral("T_FIELD"), true } }));
    defs.append(named(
        "Kx7FPWORK", texts({ { "T_FIELD", 14 } }), { { QStringLiteral("I_FIELD"), QStringLiteral("T_FIELD"), true } }));
    defs.append(
        named("Kx7WTIME", texts({ { "ICDT", 25 } }), { { QStringLiteral("I_CDT"), QStringLiteral("ICDT"), false } }));
    return defs;
}

// Reduces a path or file name to the bare table name: "data/Kx7User.DBF" gives "Kx7User". The case
// of the name is kept, so callers compare without regard to case. Any other extension stays part
// of the name.
QString baseName(const QString &name)
{
    QString n = QFileInfo(name).fileName();
    if (n.endsWith(QStringLiteral(".DBF"), Qt::CaseInsensitive))
        n.chop(4);
    return n;
}

} // namespace

// Built on the first call and kept until the program ends, so the pointers that FindTableDef hands
// out into this list stay valid.
const QList<TableDef> &SetupTableDefs()
{
    static const QList<TableDef> defs = makeDefs();
    return defs;
}

const QList<TableDef> &LogTableDefs()
{
    static const QList<TableDef> defs;
    return defs;
}

TableDef TransLogTableDef(const QString &name)
{
    // One flag decides both the width and the uniqueness: "TR20261217" gives 27 and a unique tag,
    // "Kx7REPORT" gives 40 and a tag that takes duplicates.
    const bool report = name == QStringLiteral("Kx7REPORT");
    return TableDef { name, texts({ { "DATE", 10 }, { "CARDNO", 10 }, { "IFIELD", report ? 40 : 27 } }),
        { { QStringLiteral("I_FIELD"), QStringLiteral("IFIELD"), !report } } };
}

TableDef TrackLogTableDef(const QString &name)
{
    return TableDef { name, texts({ { "CARDNO", 10 } }),
        { { QStringLiteral("I_CARDNO"), QStringLiteral("CARDNO"), true } } };
}

TableDef DailyTimeAttTableDef(const QString &name, bool reportLayout)
{
    // A copy, so the new name and the changed index list do not reach the shared definition that
    // other callers hold.
    TableDef def = *FindTableDef(QStringLiteral("Kx7DTIME"));
    def.name = name;
    if (reportLayout)
        def.indexes = {};
    return def;
}

// The fixed tables are tried first, then the day files by prefix and length. The result belongs to
// static data, so callers must not delete it.
const TableDef *FindTableDef(const QString &name)
{
    const QString base = baseName(name);
    for (const TableDef &def : SetupTableDefs())
        if (def.name.compare(base, Qt::CaseInsensitive) == 0)
            return &def;
    static const TableDef tr = TransLogTableDef(QStringLiteral("TR"));
    static const TableDef tk = TrackLogTableDef(QStringLiteral("TK"));
    // Ten characters are the prefix and eight more, as in "TR20261217". The length test keeps a
    // bare "TR" or a longer name from matching; the eight characters themselves are not tested for
    // digits.
    if (base.startsWith(QStringLiteral("TR"), Qt::CaseInsensitive) && base.size() == 10)
        return &tr;
    if (base.startsWith(QStringLiteral("TK"), Qt::CaseInsensitive) && base.size() == 10)
        return &tk;
    return nullptr;
}

void CreateStationTable(const TableDef &def, const QString &folder, const QString &name, bool withIndexes)
{
    if (withIndexes) {
        // The extension is added here, so name comes without it: "Kx7USER" becomes
        // folder/Kx7USER.DBF. The branch without indexes passes name on as it stands.
        const QString path = QDir(folder).filePath(name + QStringLiteral(".DBF"));
        DbfMaintenance::createTable(path, def.fields, def.indexes);
    } else {
        DbfMaintenance::createTable(QDir(folder).filePath(name), def.fields);
    }
}
