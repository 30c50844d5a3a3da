/*
 * Holds the field layouts and indexes of the station's DBF tables and creates files from them. The
 * constant row lists are a short notation; makeDef and makeDefParts expand their repeated groups
 * into the flat field list of a TableDef. The setup and log lists are built on first use and kept
 * for the run, while the report and day file functions build a definition on each call.
 * FindTableDef goes from a file name to a definition, FieldWidth reads a width from that, and
 * CreateStationTable and CreateDayFile turn a definition into a file.
 */
#include "store/TableStructures.h"

#include "dbase/DbfMaintenance.h"
#include "dbase/TableFileRoutines.h"
#include "platform/FileLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <initializer_list>

namespace {

// One field, or one field of a repeated group, as the layouts list it.
struct Col
{
    // Only Text uses width; for the other kinds def passes just the name and leaves the size to
    // DbfFieldDef.
    enum Kind { Text, Integer, Word, Float };

    // Only the pointer is kept, so the characters must outlive the row; the layouts here use
    // string literals.
    const char *name; // a printf format in a repeated group
    Kind kind = Text;
    int width = 0;

    // The two constructors let a layout write { "T_DESC", 30 } for text and { "T_EXP", Float } for
    // the rest. A Kind also converts to int, but the exact match wins, so Float is never taken as
    // a width.
    Col(const char *n, int w)
        : name(n)
        , width(w)
    { }
    Col(const char *n, Kind k)
        : name(n)
        , kind(k)
    { }

    // The finished name comes in as a parameter because in a repeated group the member name is
    // still a format.
    DbfFieldDef def(const QString &fieldName) const
    {
        switch (kind) {
        case Integer:
            return DbfFieldDef::integer(fieldName);
        case Word:
            return DbfFieldDef::word(fieldName);
        case Float:
            return DbfFieldDef::floating(fieldName);
        case Text:
            break;
        }
        return DbfFieldDef::text(fieldName, width);
    }
};

// A row of a layout: one field, or a group of fields repeated over numbers,
// over the 32 controller addresses, or over a list of names.
struct Row
{
    // The repeat settles what asprintf receives: one int for Numbered, bus and then unit for
    // PerController, one string for PerName. The formats of a group must agree with that, since a
    // mismatch is undefined behaviour. A Once name is used as it stands, without formatting.
    enum Repeat { Once, Numbered, PerController, PerName };

    Repeat repeat = Once;
    QList<Col> cols;
    // Both ends count, and only Numbered reads them.
    int from = 0;
    int to = 0;
    QList<const char *> names;

    // Left implicit so that plain { "T_NAME", 12 } entries and the results of numbered,
    // perController and perName can stand side by side in one Rows list.
    Row(const char *name, int width)
        : cols { Col(name, width) }
    { }
    Row(const char *name, Col::Kind kind)
        : cols { Col(name, kind) }
    { }
    Row(Repeat r, std::initializer_list<Col> c, int f = 0, int t = 0, std::initializer_list<const char *> n = {})
        : repeat(r)
        , cols(c)
        , from(f)
        , to(t)
        , names(n)
    { }

    // Appends to the end of fields, so the order of a layout is the order of the fields in the
    // definition. Moving a row or a column of a group changes the structure of tables created
    // afterwards.
    void appendTo(DbfFieldDefs &fields) const
    {
        switch (repeat) {
        case Once:
            fields << cols.first().def(QLatin1String(cols.first().name));
            break;
        // The number is the outer loop, which keeps the fields of one number together: numbers 1
        // to 2 over T_APIN%d and T_APIN%dTz give T_APIN1, T_APIN1Tz, T_APIN2, T_APIN2Tz. A range
        // with to below from adds nothing.
        case Numbered:
            for (int n = from; n <= to; ++n)
                for (const Col &c : cols)
                    fields << c.def(QString::asprintf(c.name, n));
            break;
        // The group of a controller sits at bus * 16 + unit, counted from 0: bus 1, unit 3 is
        // group 19, and C%02.2d%02.2d names its field C0103.
        case PerController: // bus 0 then bus 1, unit 0 to 15 within a bus
            for (int bus = 0; bus < 2; ++bus)
                for (int unit = 0; unit < 16; ++unit)
                    for (const Col &c : cols)
                        fields << c.def(QString::asprintf(c.name, bus, unit));
            break;
        // The name goes wherever %s stands, so SUN in T_%sMINT gives T_SUNMINT.
        case PerName:
            for (const char *n : names)
                for (const Col &c : cols)
                    fields << c.def(QString::asprintf(c.name, n));
            break;
        }
    }
};

// The range comes first so that a layout reads naturally. In the map table numbered(1, 20, ...)
// over six columns adds 120 fields.
Row numbered(int from, int to, std::initializer_list<Col> cols)
{
    return Row(Row::Numbered, cols, from, to);
}

Row perController(std::initializer_list<Col> cols)
{
    return Row(Row::PerController, cols);
}

Row perName(std::initializer_list<const char *> names, std::initializer_list<Col> cols)
{
    return Row(Row::PerName, cols, 0, 0, names);
}

// Short names for the layouts below. They keep the type Col::Kind, which is what selects the
// constructor for fields that are not plain text.
constexpr Col::Kind Integer = Col::Integer;
constexpr Col::Kind Word = Col::Word;
constexpr Col::Kind Float = Col::Float;

using Rows = QList<Row>;

// Joins the parts in the order given, so layouts with a common run of fields can share it. The
// indexes refer to fields by name and nothing here checks them against the layout, so a field that
// is renamed must be renamed in its index definition too.
TableDef makeDefParts(const QString &name, std::initializer_list<Rows> parts, const DbfIndexDefs &indexes)
{
    TableDef def { name, {}, indexes };
    for (const Rows &rows : parts)
        for (const Row &row : rows)
            row.appendTo(def.fields);
    return def;
}

TableDef makeDef(const QString &name, const Rows &rows, const DbfIndexDefs &indexes)
{
    return makeDefParts(name, { rows }, indexes);
}

// The pair of indexes most setup tables have.
const DbfIndexDefs kNameDesc = { { "I_NAME", "T_NAME", true }, { "I_DESC", "T_DESC" } };

// ---------------------------------------------------------------- setup tables

const Rows kNameDescRows = { { "T_NAME", 12 }, { "T_DESC", 30 } };

// Shared by both holiday tables. Five characters of T_DATE cannot hold a day and month together
// with a four-digit year.
const Rows kHolidayRows = { { "T_DATE", 5 }, { "T_DESC", 30 } };

// T_CARDNO is ten wide here and also in the finger, leave and car park layouts. A card number
// copied from one to another fits whole only while these widths agree, so they should change
// together.
const Rows kUserRows = {
    { "T_CARDNO", 10 },
    { "T_STAFFN", 35 },
    { "T_SDATE", 10 },
    { "T_EDATE", 10 },
    { "T_ACTIVE", 1 },
    { "T_ACCESS", 3 },
    { "T_FLRACC", 3 },
    { "T_SMSMODE", 1 },
    { "T_SMSDATA", 12 },
    { "T_DCMATCHNO", 3 },
    { "T_CARDTYPE", 1 },
    { "T_GTMODE", 1 },
    { "T_GTSHIFTNO", 3 },
    { "T_FPMAST", 1 },
    { "T_DUALFPMAST", 1 },
    { "T_FPUID", 5 },
    { "T_FPTID", 8 },
    { "T_PIN", 4 },
    { "T_STAFFC", 15 },
    { "T_DEPART", 12 },
    { "T_TITLE", 12 },
    { "T_SHIFT", 12 },
    { "T_OT", 1 },
    { "T_LEAVE", 6 },
    { "T_LFOR", 6 },
    { "T_LBAL", 6 },
    { "T_LEXP", Float },
    { "T_USER1", 30 },
    { "T_USER2", 30 },
    { "T_VEH", 20 },
    { "T_STAFFIC", 12 },
    { "T_STAFFDOB", 10 },
    { "T_STAFFAGE", 3 },
    { "T_STAFFADD", 255 },
    { "T_STAFFTEL", 35 },
    { "T_RX7000_FPID", 5 },
};

// Four fields for each of 32 controllers, 128 after the card number. Those of bus 1, unit 3 are
// F0103, T0103, E0103 and R0103, next to each other.
const Rows kFingerRows = {
    { "T_CARDNO", 10 },
    perController({ { "F%02.2d%02.2d", 5 }, { "T%02.2d%02.2d", 8 }, { "E%02.2d%02.2d", 4 }, { "R%02.2d%02.2d", 2 } }),
};

// Both groups of kShiftRows run over this list, so its order is the order of the days in the file.
// An initializer_list does not own its elements; as a constant at namespace scope its array lasts
// for the whole run.
const std::initializer_list<const char *> kDayTypes = { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", "HL1", "HL2" };

// Two groups of three fields over nine day types give 54 fields after the first three. T_MBSUNDEDT
// is one character longer than the ten a dBASE field name holds, but the day lies within those
// ten, so the nine names stay distinct when cut.
const Rows kShiftRows = {
    { "T_NAME", 12 },
    { "T_DESC", 30 },
    { "T_GRACE", 3 },
    perName(kDayTypes, { { "T_%sS", 5 }, { "T_%sE", 5 }, { "T_%sMINT", 5 } }),
    perName(kDayTypes, { { "T_MB%sS", 5 }, { "T_MB%sE", 5 }, { "T_MB%sDEDT", 5 } }),
};

const Rows kLeaveTypeRows = { { "T_NAME", 12 }, { "T_DESC", 30 }, { "T_LTYPE", 1 } };

const Rows kMapRows = {
    { "MAPID", 12 },
    { "T_DESC", 40 },
    numbered(1, 20,
        { { "DEV%02.2d", 12 }, { "X%02.2d", 5 }, { "Y%02.2d", 5 }, { "T%02.2d", 1 }, { "U%02.2d", 2 },
            { "P%02.2d", 2 } }),
};

// Three start and end pairs of four characters, T_START01 and T_END01 up to T_START03 and T_END03.
const Rows kTimeSetRows = {
    { "T_NAME", 3 },
    { "T_DESC", 30 },
    numbered(1, 3, { { "T_START%02.2d", 4 }, { "T_END%02.2d", 4 } }),
};

// The nine day fields follow the order of kDayTypes and are three wide, the same width as T_NAME
// in kTimeSetRows.
const Rows kTimeZoneRows = {
    { "T_NAME", 3 },
    { "T_DESC", 30 },
    { "T_SUN", 3 },
    { "T_MON", 3 },
    { "T_TUE", 3 },
    { "T_WED", 3 },
    { "T_THU", 3 },
    { "T_FRI", 3 },
    { "T_SAT", 3 },
    { "T_HL1", 3 },
    { "T_HL2", 3 },
};

// Door access levels: 32 time zones of three digits per controller.
const Rows kAccessRows = {
    { "T_NAME", 3 },
    { "T_DESC", 30 },
    { "T_SDATE", 10 },
    { "T_EDATE", 10 },
    perController({ { "C%02.2d%02.2d", 96 } }),
};

const Rows kControllerRows = {
    { "T_NAME", 12 },
    { "T_DESC", 30 },
    { "T_TYPE", 2 },
    { "T_DMODE", 2 },
    { "T_CMODE", 1 },
    { "T_SITE", 12 },
    { "T_BUSNO", 2 },
    { "T_ADDR", 2 },
    { "T_CHEADER", 20 },
    { "T_EVNRELAY", 3 },
    { "T_GPRTZ", 3 },
    { "T_GSMMODE", 1 },
    numbered(1, 3, { { "T_EPHONE%d", 10 } }),
};

// T_FIELD has an index of its own in makeSetupDefs beside the one on T_NAME. Its six characters
// equal the widths of T_BUSNO, T_ADDR and T_DOORNO together, 2 + 2 + 2. The groups expand in
// place, so T_PIN1 and T_PIN1Tz to T_PIN10 and T_PIN10Tz stand between T_CPINTZ and T_EPIN.
const Rows kDoorRows = {
    { "T_NAME", 12 },
    { "T_DESC", 30 },
    { "T_BUSNO", 2 },
    { "T_ADDR", 2 },
    { "T_DOORNO", 2 },
    { "T_CTRLTAG", 12 },
    { "T_LOCK", 2 },
    { "T_OPEN", 2 },
    { "T_INZONE", 2 },
    { "T_OUTZONE", 2 },
    { "T_FIREALM", 1 },
    { "T_SEC", 1 },
    { "T_EMER", 1 },
    { "T_ALRTZ", 3 },
    { "T_EBTZ", 3 },
    { "T_COMM", 1 },
    { "T_PINM", 1 },
    { "T_DCAM", 1 },
    { "T_ILGM", 1 },
    { "T_INTER", 3 },
    { "T_CPM", 1 },
    { "T_CPINTZ", 3 },
    numbered(1, 10, { { "T_PIN%d", 4 }, { "T_PIN%dTz", 3 } }),
    { "T_EPIN", 4 },
    { "T_MASTER", 6 },
    { "T_TIMEATT", 1 },
    { "T_ALM", 1 },
    { "T_ARMD", 2 },
    { "T_DARMD", 2 },
    { "T_ARMTZ", 3 },
    { "T_ALOTZ", 3 },
    numbered(1, 2, { { "T_APIN%d", 4 }, { "T_APIN%dTz", 3 } }),
    { "T_APEL", 2 },
    { "T_COUNTM", 1 },
    { "T_COUNTTZ", 3 },
    { "T_MAXCOUNT", 4 },
    { "T_CARDTZ", 3 },
    { "T_PINFPTZ", 3 },
    { "T_CARDFPTZ", 3 },
    { "T_CARDPINFPTZ", 3 },
    { "T_DUALPINFPTZ", 3 },
    { "T_FIELD", 6 },
    { "T_FIELD1", 10 },
    { "T_PASSWORD", 10 },
};

// The code texts are "T_TRDESC<n>": "T_TRCODESC<n>" keeps only "T_TRCODESC"
// in the file, the same name for all twenty.
const Rows kEventRelayRows = {
    { "T_NAME", 3 },
    { "T_DESC", 30 },
    { "T_DURA", 4 },
    numbered(1, 20, { { "T_TRCODE%d", 2 }, { "T_TRDESC%d", 35 } }),
};

// This table gets no index in makeSetupDefs, so it has no key to seek by. Its ten T_PIN%d and
// T_PIN%dTz pairs have the same names and widths as those in kDoorRows.
const Rows kParamRows = {
    { "T_COMP", 50 },
    { "T_COMPLOGO", 1 },
    { "T_BEEP", 1 },
    { "T_FLRPLAN", 1 },
    { "T_ONPRT", 1 },
    { "T_PHOTO", 1 },
    { "T_APHDISP", 1 },
    { "T_PORT", 2 },
    { "T_BAUD", 6 },
    { "T_PORT1", 2 },
    { "T_BAUD1", 6 },
    { "T_MODEM", 1 },
    { "T_LPDATE", 6 },
    { "T_LPRECNO", 4 },
    { "T_LO", 1 },
    { "T_CHKEXPR", 1 },
    { "T_ANTIPB", 1 },
    { "T_FACCODE", 4 },
    { "T_SITENM", 20 },
    { "T_GTMODE", 1 },
    { "T_GTTZ", 3 },
    { "T_FPMSTCNT", Integer },
    { "T_SMSUSRCNT", Integer },
    { "T_ATREXFLAG", 1 },
    { "T_ATREXDATE", 8 },
    { "T_ATREXTIME", 5 },
    { "T_ACDEXFLAG", 1 },
    { "T_ACDEXDATE", 8 },
    { "T_ACDEXTIME", 5 },
    { "T_ACDIMFLAG", 1 },
    { "T_ACDIMDATE", 8 },
    { "T_ACDIMTIME", 5 },
    { "T_ACDIMPATH", 255 },
    numbered(1, 2, { { "T_USERDEF%d", 12 } }),
    numbered(1, 10, { { "T_PIN%d", 4 }, { "T_PIN%dTz", 3 } }),
    numbered(1, 10, { { "T_FPUSER%d", 10 } }),
};

const Rows kSysUserRows = {
    { "T_USERID", 8 },
    { "T_USERN", 30 },
    { "T_MENU", 12 },
    { "T_CHGPIN", 1 },
    { "T_REMOTE", 1 },
    { "T_DEPART", 12 },
    { "T_TITLE", 12 },
    { "T_PASS", 32 },
};

const Rows kMenuRows = {
    { "T_NAME", 12 },
    { "T_DESC", 30 },
    numbered(1, 7, { { "T_MENU%d", 20 } }),
};

const Rows kMenuItemRows = {
    { "T_NAME", 12 },
    { "T_MAIN", 1 },
    { "T_SUB", 1 },
    { "T_ITEMS", 50 },
    { "T_FIELD", 10 },
};

const Rows kSiteRows = {
    { "T_NAME", 12 },
    { "T_DESC", 35 },
    { "T_TYPE", 1 },
    { "T_PHONE", 35 },
    { "T_DIALMODE", 1 },
    { "T_PREFIX", 3 },
    { "T_IPADDR", 15 },
    { "T_REMOTE", 1 },
    { "T_PORTNO", Word },
};

// The indexes I_Name and I_Date run over T_INDEX and T_INDEX2, not over T_NAME and T_DATE. Rows
// therefore sort by what is written into those two key fields, and changing a name or date alone
// does not move a row.
const Rows kLeaveRows = {
    { "T_DATE", 10 },
    { "T_TYPE", 12 },
    { "T_ISANN", 1 },
    { "T_PAID", 10 },
    { "T_FULL", 10 },
    { "T_REMARK", 40 },
    { "T_PANELDOC", 40 },
    { "T_EXP", Float },
    { "T_CARDNO", 10 },
    { "T_NAME", 35 },
    { "T_DEPT", 12 },
    { "T_JOB", 12 },
    { "T_INDEX", 20 },
    { "T_INDEX2", 20 },
};

// T_FEE and T_AMOUNT are text fields, FEE and AMOUNT separate numeric ones. Nothing in the layout
// ties them, so code that writes one of a pair must write the other for them to agree.
const Rows kCarParkRows = {
    { "T_SITE", 12 },
    { "T_BAYSTAT", 20 },
    { "T_BAYNO", 20 },
    { "T_CARDNO", 10 },
    { "T_NAME", 35 },
    { "T_SDATE", 10 },
    { "T_EDATE", 10 },
    { "T_CONAME", 40 },
    numbered(1, 2, { { "T_CARNO%d", 20 } }),
    { "T_FEE", 10 },
    { "FEE", Float },
    { "T_AMOUNT", 10 },
    { "AMOUNT", Float },
    { "T_INVOICE", 20 },
    { "T_FIELD", 25 },
    { "T_FIELD2", 25 },
};

const Rows kSmsRows = { { "T_NAME", 12 }, { "T_DESC", 50 }, { "T_TYPE", 1 } };

const Rows kDrInterRows = {
    { "T_NAME", 3 },
    { "T_DESC", 35 },
    { "T_BUSNO", 2 },
    { "T_ADDR", 2 },
    { "T_CTRLTAG", 12 },
    numbered(1, 5, { { "T_DOOR%d", 12 }, { "T_DOOR%dNO", 2 } }),
};

const Rows kGTTimerRows = {
    { "T_NAME", 3 },
    { "T_DESC", 35 },
    numbered(1, 32, { { "T_START%02.2d", 4 }, { "T_END%02.2d", 4 } }),
};

// The controller fields are T_CTLTAG and T_UNITNO here but T_CTRLTAG and T_ADDR in kDoorRows;
// lookups by name must use the spelling of the table at hand.
const Rows kGTRouteRows = {
    { "T_NAME", 3 },
    { "T_DESC", 35 },
    { "T_CTLTAG", 12 },
    { "T_BUSNO", 2 },
    { "T_UNITNO", 2 },
    { "T_COUNT", Integer },
    numbered(1, 32, { { "T_DRNO%02.2d", 2 }, { "T_DRNAME%02.2d", 12 } }),
    { "T_FIELD", 7 },
};

const Rows kGTShiftRows = {
    { "T_NAME", 3 },
    { "T_DESC", 35 },
    { "T_TSNO", 3 },
    { "T_RTNO", 3 },
    { "T_MODE", 1 },
};

// T_NAME is a single character here, against three in the other GT setup tables. The fifty T_SHIFT
// fields are three wide, like T_NAME in kGTShiftRows.
const Rows kGTSchedRows = {
    { "T_NAME", 1 },
    { "T_DESC", 35 },
    { "T_COUNT", Integer },
    numbered(1, 50, { { "T_SHIFT%02.2d", 3 } }),
};

// Start and end are three characters wide here, against four in kTimeSetRows, although the field
// names are the same.
const Rows kFlrZoneRows = {
    { "T_NAME", 3 },
    { "T_DESC", 30 },
    numbered(1, 6, { { "T_START%02.2d", 3 }, { "T_END%02.2d", 3 } }),
};

// Floor access levels: two floor zones of three digits per lift controller.
const Rows kFlrAccRows = {
    { "T_NAME", 3 },
    { "T_DESC", 30 },
    { "T_SDATE", 10 },
    { "T_EDATE", 10 },
    perController({ { "C%02.2d%02.2d", 6 } }),
};

// Ties each layout to its table name and indexes. Some tables share a layout, such as Kx7DEPART
// and Kx7JOB, so an edit to the shared rows changes them all. The names carry no extension because
// FindTableDef strips it before comparing.
QList<TableDef> makeSetupDefs()
{
    return {
        makeDef("Kx7USER", kUserRows,
            { { "I_CARDNO", "T_CARDNO", true }, { "I_STAFFN", "T_STAFFN" }, { "I_STAFFC", "T_STAFFC" },
                { "I_DEPART", "T_DEPART" }, { "I_TITLE", "T_TITLE" } }),
        makeDef("Kx7FINGER", kFingerRows, { { "I_CARDNO", "T_CARDNO", true } }),
        makeDef("Kx7SHIFT", kShiftRows, kNameDesc),
        makeDef("Kx7DEPART", kNameDescRows, kNameDesc),
        makeDef("Kx7JOB", kNameDescRows, kNameDesc),
        makeDef("Kx7LVTYPE", kLeaveTypeRows, kNameDesc),
        makeDef("Kx7MAP", kMapRows, { { "I_MAPID", "MAPID", true }, { "I_DESC", "T_DESC" } }),
        makeDef("Kx7HOLIDAY1", kHolidayRows, { { "I_DATE", "T_DATE", true }, { "I_DESC", "T_DESC" } }),
        makeDef("Kx7HOLIDAY2", kHolidayRows, { { "I_DATE", "T_DATE", true }, { "I_DESC", "T_DESC" } }),
        makeDef("Kx7TIMESET", kTimeSetRows, kNameDesc),
        makeDef("Kx7TIMEZONE", kTimeZoneRows, kNameDesc),
        makeDef("Kx7DACC", kAccessRows, kNameDesc),
        makeDef("Kx7CTRLER", kControllerRows, kNameDesc),
        makeDef("Kx7DOOR", kDoorRows,
            { { "I_NAME", "T_NAME", true }, { "I_DESC", "T_DESC" }, { "I_FIELD", "T_FIELD", true },
                { "I_FIELD1", "T_FIELD1" } }),
        makeDef("Kx7EVNRELAY", kEventRelayRows, kNameDesc),
        makeDef("Kx7PARAM", kParamRows, {}),
        makeDef("Kx7SYSUSER", kSysUserRows, { { "I_USERID", "T_USERID", true }, { "I_USERN", "T_USERN" } }),
        makeDef("Kx7MENU", kMenuRows, kNameDesc),
        makeDef("Kx7MENUITEM", kMenuItemRows, { { "I_FIELD", "T_FIELD", true } }),
        makeDef("Kx7SITE", kSiteRows, kNameDesc),
        makeDef("Kx7LEAVE", kLeaveRows, { { "I_Name", "T_INDEX", true }, { "I_Date", "T_INDEX2", true } }),
        makeDef("Kx7CARPARK", kCarParkRows,
            { { "I_FIELD", "T_FIELD", true }, { "I_FIELD2", "T_FIELD2" }, { "I_CARDNO", "T_CARDNO" },
                { "I_NAME", "T_NAME" }, { "I_SITE", "T_SITE" }, { "I_CONAME", "T_CONAME" }, { "I_CARNO1", "T_CARNO1" },
                { "I_CARNO2", "T_CARNO2" } }),
        makeDef("Kx7SMS", kSmsRows, kNameDesc),
        makeDef("Kx7DRINTER", kDrInterRows, kNameDesc),
        makeDef("Kx7GTTIMER", kGTTimerRows, kNameDesc),
        makeDef("Kx7GTROUTE", kGTRouteRows,
            { { "I_NAME", "T_NAME", true }, { "I_DESC", "T_DESC" }, { "I_FIELD", "T_FIELD" } }),
        makeDef("Kx7GTSHIFT", kGTShiftRows, kNameDesc),
        makeDef("Kx7GTSCHED", kGTSchedRows, kNameDesc),
        makeDef("Kx7FZONE", kFlrZoneRows, kNameDesc),
        makeDef("Kx7FACC", kFlrAccRows, kNameDesc),
    };
}

// ------------------------------------------------- log, report and work tables

// The first 14 fields of a TR day file and of the transaction log report.
const Rows kTransRows = {
    { "SITENM", 10 },
    { "DATE", 10 },
    { "TIME", 8 },
    { "TRANS_CODE", 3 },
    { "TRANS_DESC", 30 },
    { "BUSNO", 2 },
    { "UNITNO", 2 },
    { "READERNO", 2 },
    { "CONTNAME", 12 },
    { "DRNAME", 12 },
    { "CARDNO", 10 },
    { "NAME", 35 },
    { "DEPT", 12 },
    { "JOB", 12 },
};

// First valid, last valid, first and last of any kind, first valid in, last valid out.
const Rows kTrackRows = {
    { "CARDNO", 10 },
    { "NAME", 35 },
    { "DEPT", 12 },
    { "JOB", 12 },
    perName({ "FV", "LV", "FA", "LA", "FI", "LO" },
        { { "%sDATE", 10 }, { "%sTIME", 8 }, { "%sTRCODE", 3 }, { "%sTRDESC", 30 }, { "%sDOOR", 12 },
            { "%sCONT", 12 } }),
};

const Rows kAccessReportRows = {
    { "T_NAME", 3 },
    { "T_BUSNO", 2 },
    { "T_UNITNO", 2 },
    { "T_DOORNO", 2 },
    { "T_CTRLTAG", 12 },
    { "T_DRNAME", 12 },
    { "T_TZNAME", 3 },
    { "T_FIELD", 9 },
};

// The out-reader pair is not "T_FPTIDOUT"/"T_FPTIDOUT_TYPE": both would be
// stored as "T_FPTIDOUT".
const Rows kCardFPSummaryRows = {
    { "T_CARDNO", 10 },
    { "T_BUSNO", 2 },
    { "T_UNITNO", 2 },
    { "T_CTRLTAG", 12 },
    { "T_CTRDESC", 40 },
    { "T_FPUID", 5 },
    { "T_FPTIDIN", 4 },
    { "T_FPTIDIN_TYPE", 1 },
    { "T_FPTOUT", 4 },
    { "T_FPTOUT_TYPE", 1 },
    { "T_FPTID_ICNT", Integer },
    { "T_FPTID_OCNT", Integer },
    { "T_FIELD", 14 },
};

const Rows kLeaveReportRows = {
    { "T_Date", 10 },
    { "T_CARDNO", 10 },
    { "T_Name", 35 },
    { "T_Dept", 12 },
    { "T_Job", 12 },
    { "T_Type", 12 },
    { "T_Paid", 10 },
    { "T_Full", 10 },
    { "T_Exp", Float },
    { "T_IsAnn", 1 },
    { "T_Remark", 35 },
    { "T_INDEX", 20 },
    { "T_INDEX2", 20 },
};

const Rows kFPWorkRows = { { "T_NAME", 5 }, { "T_CARDNO", 10 }, { "T_STATUS", 1 }, { "T_FIELD", 14 } };

// Daily attendance: the report layout puts TATIME between the two halves.
const Rows kDailyHeadRows = {
    { "DATEIN", 10 },
    { "DATEOUT", 10 },
    { "TIMEIN", 5 },
    { "TIMEOUT", 5 },
    { "ATIMEIN", 5 },
    { "ATIMEOUT", 5 },
    { "REMARKS", 30 },
    { "EARLYIN", 5 },
    { "EARLYOUT", 5 },
    { "LATEIN", 5 },
    { "LATEOUT", 5 },
};

// Kept apart from the head so that DailyTimeAttTableDef can put a field between them without
// repeating either list.
const Rows kDailyTailRows = {
    { "STATUS", 15 },
    { "STATSTR", 40 },
    { "LEAVESTR", 35 },
    { "WORKEDH", 5 },
    { "OTH", 5 },
    { "LIH", 5 },
    { "BTIMEOUT", 5 },
    { "BTIMEIN", 5 },
    { "BEARLYOUT", 5 },
    { "BEARLYIN", 5 },
    { "BLATEOUT", 5 },
    { "BLATEIN", 5 },
    { "BSTATSTR", 40 },
    { "CARDNO", 10 },
    { "STAFFNO", 15 },
    { "NAME", 35 },
    { "DEPT", 12 },
    { "JOB", 12 },
    { "SHIFT", 12 },
    { "OVERNIGHT", 1 },
};

// Sort keys of the working layout, one for each index in kDailyIndexes. INFIELD, at 45, has room
// for the 35 of NAME and ten more; ISFIELD, at 25, for the 15 of STAFFNO and ten more. The report
// layout has a single IFIELD of 80 instead.
const Rows kDailyKeyRows = {
    { "IFIELD", 20 },
    { "INFIELD", 45 },
    { "ICFIELD", 20 },
    { "IDFIELD", 20 },
    { "IAFIELD", 20 },
    { "ISFIELD", 25 },
};

const DbfIndexDefs kDailyIndexes = {
    { "I_INDEX", "IFIELD" },
    { "I_CARD", "ICFIELD" },
    { "I_DATE", "IDFIELD" },
    { "I_STAFF", "ISFIELD" },
    { "I_DETAIL", "IAFIELD" },
    { "I_NAME", "INFIELD" },
};

// Three tables share this layout: Kx7MTIME, Kx7ZTIME and Kx7MTRPT. The last five fields are the
// sort keys that kMonthlyIndexes names, each wider than its daily namesake; there is no IAFIELD
// here.
const Rows kMonthlyRows = {
    { "CMONTH", 7 },
    { "CARDNO", 10 },
    { "NAME", 35 },
    { "STAFF", 15 },
    { "DEPT", 12 },
    { "JOB", 12 },
    { "SHIFT", 12 },
    { "EICOUNT", 2 },
    { "EITIME", 6 },
    { "EOCOUNT", 2 },
    { "EOTIME", 6 },
    { "LICOUNT", 2 },
    { "LITIME", 6 },
    { "LOCOUNT", 2 },
    { "LOTIME", 6 },
    { "ICCOUNT", 2 },
    { "ABCOUNT", 2 },
    { "LVCOUNT", 2 },
    { "NWCOUNT", 2 },
    { "OTCOUNT", 2 },
    { "TOTALWH", 6 },
    { "TOTALOT", 6 },
    { "TOTALLIH", 6 },
    { "TOTALMLO", 6 },
    { "TOTALMLI", 6 },
    { "IFIELD", 22 },
    { "ICFIELD", 22 },
    { "IDFIELD", 27 },
    { "ISFIELD", 27 },
    { "INFIELD", 47 },
};

const DbfIndexDefs kMonthlyIndexes = {
    { "I_INDEX", "IFIELD" },
    { "I_CARD", "ICFIELD" },
    { "I_DATE", "IDFIELD" },
    { "I_STAFF", "ISFIELD" },
    { "I_NAME", "INFIELD" },
};

// ICDT and IDTC are 25 wide, as much as TDATE, TTIME and CARDNO together (10 + 5 + 10). IDC, at
// 20, matches the date and the card number without the time.
const Rows kSwipeRows = {
    { "TDATE", 10 },
    { "TTIME", 5 },
    { "CARDNO", 10 },
    { "DRNAME", 15 },
    { "INOUT", 1 },
    { "ICDT", 25 },
    { "IDTC", 25 },
    { "IDC", 20 },
};

// The counters are integers, so they can be added up without converting text. T_FIELD1 has 14
// characters, the sum of T_DATE, T_GTSCNO and T_GTSHNO (10 + 1 + 3).
const Rows kGTSumRows = {
    { "T_DATE", 10 },
    { "T_GTSCNO", 1 },
    { "T_GTSHNO", 3 },
    { "T_GTSHDESC", 35 },
    { "T_ABCOUNT", Integer },
    { "T_SCCOUNT", Integer },
    { "T_ECCOUNT", Integer },
    { "T_LCCOUNT", Integer },
    { "T_DACOUNT", Integer },
    { "T_FIELD1", 14 },
};

const Rows kGTLogRows = {
    { "T_DATE", 10 },
    { "T_TIME", 8 },
    { "T_GTSCNO", 1 },
    { "T_GTSHNO", 3 },
    { "T_GTTSNO", 3 },
    { "T_GTSCSTIME", 5 },
    { "T_GTSCETIME", 5 },
    { "T_GTRTNO", 3 },
    { "T_DOORNO", 2 },
    { "T_DOORTAG", 12 },
    { "T_BUSNO", 2 },
    { "T_UNITNO", 2 },
    { "T_CTLTAG", 12 },
    { "T_TRCODE", 3 },
    { "T_STATUS", 2 },
    { "T_CARDNO", 10 },
    { "T_STAFFN", 35 },
    { "T_DTIME", 8 },
    { "T_DCOUNT", Integer },
    { "T_FIELD1", 14 },
    { "T_FIELD2", 18 },
    { "T_FIELD3", 20 },
};

// The daily tables come from DailyTimeAttTableDef, so this list and direct callers of it get the
// same layout. Day files are absent because FindTableDef recognises them by pattern, and Kx7REPORT
// is absent because several functions give that one name different layouts.
QList<TableDef> makeLogDefs()
{
    return {
        makeDef("Kx7LVREPORT", kLeaveReportRows, { { "I_Name", "T_INDEX", true }, { "I_Date", "T_INDEX2" } }),
        makeDef("Kx7FPWORK", kFPWorkRows, { { "I_FIELD", "T_FIELD", true } }),
        DailyTimeAttTableDef("Kx7DTIME", false),
        DailyTimeAttTableDef("Kx7XTIME", false),
        DailyTimeAttTableDef("Kx7DTRPT", true),
        makeDef("Kx7MTIME", kMonthlyRows, kMonthlyIndexes),
        makeDef("Kx7ZTIME", kMonthlyRows, kMonthlyIndexes),
        makeDef("Kx7MTRPT", kMonthlyRows, kMonthlyIndexes),
        makeDef("Kx7WTIME", kSwipeRows, { { "I_CDT", "ICDT" }, { "I_DTC", "IDTC" }, { "I_DC", "IDC" } }),
        makeDef("Kx7GTSUM", kGTSumRows, { { "I_DATE", "T_DATE" }, { "I_FIELD1", "T_FIELD1", true } }),
        makeDef("Kx7GTLOG", kGTLogRows,
            { { "I_DATE", "T_DATE" }, { "I_FIELD1", "T_FIELD1" }, { "I_FIELD2", "T_FIELD2" },
                { "I_FIELD3", "T_FIELD3" } }),
    };
}

const QString kDbfExtension = QStringLiteral(".DBF");

// The test ignores case, so door.dbf stays as it is while DOOR becomes DOOR.DBF.
QString withDbfExtension(const QString &name)
{
    return name.endsWith(kDbfExtension, Qt::CaseInsensitive) ? name : name + kDbfExtension;
}

// folder + name, whether folder ends in a separator or not.
QString joinPath(const QString &folder, const QString &name)
{
    QString base = folder;
    // Repeated separators go as well, but the last character stays, so the root "/" is not reduced
    // to an empty folder.
    while (base.size() > 1 && (base.endsWith(u'/') || base.endsWith(u'\\')))
        base.chop(1);
    // Without a folder the name stays relative to the working directory.
    if (base.isEmpty())
        return name;
    // The root already ends in its separator; a second one would give //DOOR.DBF.
    return base == QLatin1String("/") ? base + name : base + u'/' + name;
}

// Removes the index file of the table at path when there is one, in any
// spelling; one that cannot be removed is passed over.
void removeIndexFile(const QString &tablePath)
{
    const QString mdx = ExistingFileName(MDXFileName(tablePath));
    if (QFileInfo(mdx).isFile())
        QFile::remove(mdx);
}

} // namespace

// The list is built on the first call and never changes, so references and pointers into it stay
// valid for the run. It reads the layout constants of this file, so a static object of another
// file must not call it while being initialised: the layouts might still be empty then.
const QList<TableDef> &SetupTableDefs()
{
    static const QList<TableDef> defs = makeSetupDefs();
    return defs;
}

const QList<TableDef> &LogTableDefs()
{
    static const QList<TableDef> defs = makeLogDefs();
    return defs;
}

TableDef TransLogTableDef(const QString &name)
{
    // Only the exact spelling makes the report layout.
    const bool report = name == QLatin1String("Kx7REPORT");
    // The key field follows the fourteen shared ones and is 40 wide for the report, 27 for any
    // other name. The last flag of its index depends on the same test.
    const Rows key = { { "IFIELD", report ? 40 : 27 } };
    return makeDefParts(name, { kTransRows, key }, { { "I_FIELD", "IFIELD", !report } });
}

// The name only labels the definition; the layout is the same for each. Six groups of six fields
// after the first four make 40, from FVDATE to LOCONT.
TableDef TrackLogTableDef(const QString &name)
{
    return makeDef(name, kTrackRows, { { "I_CARDNO", "CARDNO", true } });
}

// The report layout has 33 fields (11 + 1 + 20 + 1), the working layout 37 (11 + 20 + 6). TATIME
// moves STATUS and everything after it one place, so code that copies rows from one to the other
// must go by field name, not by position.
TableDef DailyTimeAttTableDef(const QString &name, bool reportLayout)
{
    if (reportLayout)
        return makeDefParts(name,
            { kDailyHeadRows, Rows { { "TATIME", 5 } }, kDailyTailRows, Rows { { "IFIELD", 80 } } },
            { { "I_INDEX", "IFIELD" } });
    return makeDefParts(name, { kDailyHeadRows, kDailyTailRows, kDailyKeyRows }, kDailyIndexes);
}

// The functions for card distribution and the card summary use the same table name, as does
// TransLogTableDef for its report layout. The name of the file therefore does not tell which
// layout it has.
TableDef AccessReportTableDef()
{
    return makeDef("Kx7REPORT", kAccessReportRows, { { "I_NAME", "T_NAME" }, { "I_FIELD", "T_FIELD", true } });
}

TableDef CardDistTableDef()
{
    // The rows are built once, but each call returns a new TableDef that the caller may change
    // freely.
    static const Rows rows = { { "DATE", 10 }, { "TIME", 8 }, { "CONTNAME", 12 }, { "DRNAME", 12 }, { "CARDNO", 10 },
        { "NAME", 35 }, { "DEPT", 12 }, { "JOB", 12 }, { "STATUS", 1 }, { "IFIELD1", 20 }, { "IFIELD2", 30 } };
    return makeDef("Kx7REPORT", rows, { { "I_FIELD1", "IFIELD1", true }, { "I_FIELD2", "IFIELD2" } });
}

TableDef CardFPSummaryTableDef()
{
    return makeDef("Kx7REPORT", kCardFPSummaryRows, { { "I_FIELD", "T_FIELD", true }, { "I_CARDNO", "T_CARDNO" } });
}

// Accepts a bare name or a path, with or without the extension and in any case. The result points
// into a static definition, so the caller must not delete it.
const TableDef *FindTableDef(const QString &name)
{
    // The later of the two separators counts, so mixed paths work. With neither, both searches
    // give -1 and mid starts at 0, which keeps the whole name.
    QString base = name.mid(qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    if (base.endsWith(kDbfExtension, Qt::CaseInsensitive))
        base.chop(kDbfExtension.size());

    // Exactly eight digits must follow the prefix. They are not checked as a date, and a name with
    // seven falls through to the lists below.
    static const QRegularExpression dayFile(
        QStringLiteral("^(TR|TK)[0-9]{8}$"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = dayFile.match(base); m.hasMatch()) {
        // One definition serves all day files of a kind, and its name is just TR or TK. Whoever
        // creates a file from it has to supply the full name.
        static const TableDef trans = TransLogTableDef(QStringLiteral("TR"));
        static const TableDef track = TrackLogTableDef(QStringLiteral("TK"));
        return m.captured(1).compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0 ? &trans : &track;
    }
    for (const QList<TableDef> *defs : { &SetupTableDefs(), &LogTableDefs() })
        for (const TableDef &def : *defs)
            if (def.name.compare(base, Qt::CaseInsensitive) == 0)
                return &def;
    // Kx7REPORT ends here too, as it is in neither list.
    return nullptr;
}

// The file is called after name, not def.name, so one definition can make a table under another
// name. An absolute name overrides folder. With withIndexes false the table is made without
// indexes and an index file already there is left alone.
bool CreateStationTable(
    const TableDef &def, const QString &folder, const QString &name, bool withIndexes, bool keepExisting)
{
    const QString fileName = withDbfExtension(name);
    const QString path = QDir::isAbsolutePath(fileName) ? fileName : joinPath(folder, fileName);
    // The comparison is exact and sees the name as passed, before the extension is added:
    // _CTemp.DBF would not count as the exception.
    const bool dropIndexFile = withIndexes && name != QLatin1String("_CTemp");
    if (keepExisting) {
        // Only where no file has the name yet: another station starting on
        // the same folder may have made the table, and put rows in it.
        const bool made = DbfMaintenance::createTable(
            path, def.fields, withIndexes ? def.indexes : DbfIndexDefs(), DbfTable::KeepExisting);
        if (made && dropIndexFile)
            removeIndexFile(path);
        return made;
    }
    if (dropIndexFile)
        removeIndexFile(path);
    // The engine replaces an existing table (in any spelling) only once the
    // new one is written whole, and refuses while someone has it open.
    return DbfMaintenance::createTable(path, def.fields, withIndexes ? def.indexes : DbfIndexDefs());
}

// False also comes back when the table is already there in any spelling, so a caller that gets
// false may still find a usable day file.
bool CreateDayFile(const TableDef &def, const QString &folder, const QString &name)
{
    const QString path = joinPath(folder, withDbfExtension(name));
    if (QFileInfo(ExistingFileName(path)).exists())
        return false;
    // Comes after the test above, so the index file of a table found there is kept. One with no
    // table beside it would describe rows that the new, empty file does not have.
    removeIndexFile(path);
    // Another program may make the same day file at the same swipe: the file
    // that gets the name first stays, with the rows appended to it.
    return DbfMaintenance::createTable(path, def.fields, def.indexes, DbfTable::KeepExisting);
}

// Gives 0 for an unknown table or field, Kx7REPORT included, so 0 must not be taken as a real
// width. T_NAME of Kx7DOOR.DBF gives 12, and IFIELD of a TR day file gives 27.
int FieldWidth(const QString &table, const QString &field)
{
    if (const TableDef *def = FindTableDef(table))
        for (const DbfFieldDef &f : def->fields)
            if (f.matches(field))
                return f.width;
    return 0;
}
