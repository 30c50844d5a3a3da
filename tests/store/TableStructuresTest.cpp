// The structure of every station table: each definition against the layout
// typed here by hand, each table as created on disk (and as an independent
// dBase reader sees it), and the rules for making station tables and day files.

#include "store/TableStructures.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A layout as the table lists give it. Fields: "NAME:C10" text of width 10,
// "NAME:I" integer, "NAME:W" word, "NAME:F" float. A repeated group is
// "[range NAME:kind ...]" with range "1-10" ({n} in a name is the number,
// {nn} the number of two digits), "ctl" (the 32 controllers, {bu} is bus and
// unit of two digits each, bus 0 first) or "SUN,MON,..." ({s} is the item).
// Indexes: "TAG=FIELD", "!" after a unique one.
struct Layout
{
    const char *label; // for the test name
    // A function rather than a TableDef, so the definition is looked up or built when a test calls
    // it and not while the static arrays below are being initialised.
    TableDef (*def)();
    // Number of fields after the groups in fields are expanded. It is typed separately so that a
    // slip in a long layout string shows up as an error of this test and not of the definition.
    int fieldCount;
    // Names are written in full as the definition spells them, even beyond ten characters or in
    // mixed case; stored() derives the name found on disk.
    const char *fields;
    // Compared as one string with what describe() makes of the definition's indexes, so tag order,
    // spelling and single spaces all count. An empty string means the table has no indexes.
    const char *indexes;
};

// Shared by the tables keyed on T_NAME: the name must be unique, while descriptions may repeat.
const char *const kNameDescIndexes = "I_NAME=T_NAME! I_DESC=T_DESC";
// The first 14 fields of the TR day file and of the transaction log report.
#define TRANS_FIELDS                                                                                                   \
    "SITENM:C10 DATE:C10 TIME:C8 TRANS_CODE:C3 TRANS_DESC:C30 BUSNO:C2 UNITNO:C2 READERNO:C2 CONTNAME:C12 "            \
    "DRNAME:C12 CARDNO:C10 NAME:C35 DEPT:C12 JOB:C12 "
// Shared by Kx7DTIME and Kx7XTIME, so a change here applies to both. Kx7DTRPT has a similar layout
// but is typed out on its own, with a TATIME field and a single 80-wide IFIELD in place of the six
// key fields.
const char *const kDailyFields
    = "DATEIN:C10 DATEOUT:C10 TIMEIN:C5 TIMEOUT:C5 ATIMEIN:C5 ATIMEOUT:C5 REMARKS:C30 EARLYIN:C5 EARLYOUT:C5 "
      "LATEIN:C5 LATEOUT:C5 STATUS:C15 STATSTR:C40 LEAVESTR:C35 WORKEDH:C5 OTH:C5 LIH:C5 BTIMEOUT:C5 BTIMEIN:C5 "
      "BEARLYOUT:C5 BEARLYIN:C5 BLATEOUT:C5 BLATEIN:C5 BSTATSTR:C40 CARDNO:C10 STAFFNO:C15 NAME:C35 DEPT:C12 "
      "JOB:C12 SHIFT:C12 OVERNIGHT:C1 IFIELD:C20 INFIELD:C45 ICFIELD:C20 IDFIELD:C20 IAFIELD:C20 ISFIELD:C25";
const char *const kDailyIndexes
    = "I_INDEX=IFIELD I_CARD=ICFIELD I_DATE=IDFIELD I_STAFF=ISFIELD I_DETAIL=IAFIELD I_NAME=INFIELD";
// Shared by Kx7MTIME, Kx7ZTIME and Kx7MTRPT, which must keep identical fields.
const char *const kMonthlyFields
    = "CMONTH:C7 CARDNO:C10 NAME:C35 STAFF:C15 DEPT:C12 JOB:C12 SHIFT:C12 EICOUNT:C2 EITIME:C6 EOCOUNT:C2 "
      "EOTIME:C6 LICOUNT:C2 LITIME:C6 LOCOUNT:C2 LOTIME:C6 ICCOUNT:C2 ABCOUNT:C2 LVCOUNT:C2 NWCOUNT:C2 OTCOUNT:C2 "
      "TOTALWH:C6 TOTALOT:C6 TOTALLIH:C6 TOTALMLO:C6 TOTALMLI:C6 IFIELD:C22 ICFIELD:C22 IDFIELD:C27 ISFIELD:C27 "
      "INFIELD:C47";
const char *const kMonthlyIndexes = "I_INDEX=IFIELD I_CARD=ICFIELD I_DATE=IDFIELD I_STAFF=ISFIELD I_NAME=INFIELD";

// An unknown name gives an empty definition instead of a null dereference, so a missing table
// fails its own field comparison and the other tests still run.
TableDef found(const char *name)
{
    const TableDef *def = FindTableDef(name);
    return def ? *def : TableDef();
}

// Fills the first two members of a Layout from one table name: the label by stringizing, and def
// with a lambda. The lambda captures nothing, which is what lets it convert to the plain function
// pointer.
#define FIXED(NAME) #NAME, [] { return found(#NAME); }

// The order matters: ListsHoldEveryTableOnceInOrder compares these labels one after another with
// SetupTableDefs(), so a new table goes at the same place here as there. The count includes
// expanded groups: Kx7FINGER has T_CARDNO plus 32 controllers of 4 fields, 1 + 128 = 129, and
// Kx7SHIFT has 3 + 9 * 3 + 9 * 3 = 57.
const Layout kSetupLayouts[] = {
    { FIXED(Kx7USER), 36,
        "T_CARDNO:C10 T_STAFFN:C35 T_SDATE:C10 T_EDATE:C10 T_ACTIVE:C1 T_ACCESS:C3 T_FLRACC:C3 T_SMSMODE:C1 "
        "T_SMSDATA:C12 T_DCMATCHNO:C3 T_CARDTYPE:C1 T_GTMODE:C1 T_GTSHIFTNO:C3 T_FPMAST:C1 T_DUALFPMAST:C1 "
        "T_FPUID:C5 T_FPTID:C8 T_PIN:C4 T_STAFFC:C15 T_DEPART:C12 T_TITLE:C12 T_SHIFT:C12 T_OT:C1 T_LEAVE:C6 "
        "T_LFOR:C6 T_LBAL:C6 T_LEXP:F T_USER1:C30 T_USER2:C30 T_VEH:C20 T_STAFFIC:C12 T_STAFFDOB:C10 "
        "T_STAFFAGE:C3 T_STAFFADD:C255 T_STAFFTEL:C35 T_RX7000_FPID:C5",
        "I_CARDNO=T_CARDNO! I_STAFFN=T_STAFFN I_STAFFC=T_STAFFC I_DEPART=T_DEPART I_TITLE=T_TITLE" },
    { FIXED(Kx7FINGER), 129, "T_CARDNO:C10 [ctl F{bu}:C5 T{bu}:C8 E{bu}:C4 R{bu}:C2]", "I_CARDNO=T_CARDNO!" },
    { FIXED(Kx7SHIFT), 57,
        "T_NAME:C12 T_DESC:C30 T_GRACE:C3 [SUN,MON,TUE,WED,THU,FRI,SAT,HL1,HL2 T_{s}S:C5 T_{s}E:C5 T_{s}MINT:C5] "
        "[SUN,MON,TUE,WED,THU,FRI,SAT,HL1,HL2 T_MB{s}S:C5 T_MB{s}E:C5 T_MB{s}DEDT:C5]",
        kNameDescIndexes },
    { FIXED(Kx7DEPART), 2, "T_NAME:C12 T_DESC:C30", kNameDescIndexes },
    { FIXED(Kx7JOB), 2, "T_NAME:C12 T_DESC:C30", kNameDescIndexes },
    { FIXED(Kx7LVTYPE), 3, "T_NAME:C12 T_DESC:C30 T_LTYPE:C1", kNameDescIndexes },
    { FIXED(Kx7MAP), 122, "MAPID:C12 T_DESC:C40 [1-20 DEV{nn}:C12 X{nn}:C5 Y{nn}:C5 T{nn}:C1 U{nn}:C2 P{nn}:C2]",
        "I_MAPID=MAPID! I_DESC=T_DESC" },
    { FIXED(Kx7HOLIDAY1), 2, "T_DATE:C5 T_DESC:C30", "I_DATE=T_DATE! I_DESC=T_DESC" },
    { FIXED(Kx7HOLIDAY2), 2, "T_DATE:C5 T_DESC:C30", "I_DATE=T_DATE! I_DESC=T_DESC" },
    { FIXED(Kx7TIMESET), 8,
        "T_NAME:C3 T_DESC:C30 T_START01:C4 T_END01:C4 T_START02:C4 T_END02:C4 T_START03:C4 T_END03:C4",
        kNameDescIndexes },
    { FIXED(Kx7TIMEZONE), 11,
        "T_NAME:C3 T_DESC:C30 T_SUN:C3 T_MON:C3 T_TUE:C3 T_WED:C3 T_THU:C3 T_FRI:C3 T_SAT:C3 T_HL1:C3 T_HL2:C3",
        kNameDescIndexes },
    { FIXED(Kx7DACC), 36, "T_NAME:C3 T_DESC:C30 T_SDATE:C10 T_EDATE:C10 [ctl C{bu}:C96]", kNameDescIndexes },
    { FIXED(Kx7CTRLER), 15,
        "T_NAME:C12 T_DESC:C30 T_TYPE:C2 T_DMODE:C2 T_CMODE:C1 T_SITE:C12 T_BUSNO:C2 T_ADDR:C2 T_CHEADER:C20 "
        "T_EVNRELAY:C3 T_GPRTZ:C3 T_GSMMODE:C1 T_EPHONE1:C10 T_EPHONE2:C10 T_EPHONE3:C10",
        kNameDescIndexes },
    { FIXED(Kx7DOOR), 66,
        "T_NAME:C12 T_DESC:C30 T_BUSNO:C2 T_ADDR:C2 T_DOORNO:C2 T_CTRLTAG:C12 T_LOCK:C2 T_OPEN:C2 T_INZONE:C2 "
        "T_OUTZONE:C2 T_FIREALM:C1 T_SEC:C1 T_EMER:C1 T_ALRTZ:C3 T_EBTZ:C3 T_COMM:C1 T_PINM:C1 T_DCAM:C1 "
        "T_ILGM:C1 T_INTER:C3 T_CPM:C1 T_CPINTZ:C3 [1-10 T_PIN{n}:C4 T_PIN{n}Tz:C3] T_EPIN:C4 T_MASTER:C6 "
        "T_TIMEATT:C1 T_ALM:C1 T_ARMD:C2 T_DARMD:C2 T_ARMTZ:C3 T_ALOTZ:C3 "
        "T_APIN1:C4 T_APIN1Tz:C3 T_APIN2:C4 T_APIN2Tz:C3 T_APEL:C2 T_COUNTM:C1 T_COUNTTZ:C3 T_MAXCOUNT:C4 "
        "T_CARDTZ:C3 T_PINFPTZ:C3 T_CARDFPTZ:C3 T_CARDPINFPTZ:C3 T_DUALPINFPTZ:C3 T_FIELD:C6 T_FIELD1:C10 "
        "T_PASSWORD:C10",
        "I_NAME=T_NAME! I_DESC=T_DESC I_FIELD=T_FIELD! I_FIELD1=T_FIELD1" },
    // The code texts are T_TRDESC<n>: T_TRCODESC<n> would be stored as T_TRCODESC twenty times.
    { FIXED(Kx7EVNRELAY), 43, "T_NAME:C3 T_DESC:C30 T_DURA:C4 [1-20 T_TRCODE{n}:C2 T_TRDESC{n}:C35]",
        kNameDescIndexes },
    { FIXED(Kx7PARAM), 65,
        "T_COMP:C50 T_COMPLOGO:C1 T_BEEP:C1 T_FLRPLAN:C1 T_ONPRT:C1 T_PHOTO:C1 T_APHDISP:C1 T_PORT:C2 T_BAUD:C6 "
        "T_PORT1:C2 T_BAUD1:C6 T_MODEM:C1 T_LPDATE:C6 T_LPRECNO:C4 T_LO:C1 T_CHKEXPR:C1 T_ANTIPB:C1 T_FACCODE:C4 "
        "T_SITENM:C20 T_GTMODE:C1 T_GTTZ:C3 T_FPMSTCNT:I T_SMSUSRCNT:I T_ATREXFLAG:C1 T_ATREXDATE:C8 "
        "T_ATREXTIME:C5 T_ACDEXFLAG:C1 T_ACDEXDATE:C8 T_ACDEXTIME:C5 T_ACDIMFLAG:C1 T_ACDIMDATE:C8 "
        "T_ACDIMTIME:C5 T_ACDIMPATH:C255 T_USERDEF1:C12 T_USERDEF2:C12 [1-10 T_PIN{n}:C4 T_PIN{n}Tz:C3] "
        "[1-10 T_FPUSER{n}:C10]",
        "" },
    { FIXED(Kx7SYSUSER), 8,
        "T_USERID:C8 T_USERN:C30 T_MENU:C12 T_CHGPIN:C1 T_REMOTE:C1 T_DEPART:C12 T_TITLE:C12 T_PASS:C32",
        "I_USERID=T_USERID! I_USERN=T_USERN" },
    { FIXED(Kx7MENU), 9, "T_NAME:C12 T_DESC:C30 [1-7 T_MENU{n}:C20]", kNameDescIndexes },
    { FIXED(Kx7MENUITEM), 5, "T_NAME:C12 T_MAIN:C1 T_SUB:C1 T_ITEMS:C50 T_FIELD:C10", "I_FIELD=T_FIELD!" },
    { FIXED(Kx7SITE), 9,
        "T_NAME:C12 T_DESC:C35 T_TYPE:C1 T_PHONE:C35 T_DIALMODE:C1 T_PREFIX:C3 T_IPADDR:C15 T_REMOTE:C1 T_PORTNO:W",
        kNameDescIndexes },
    { FIXED(Kx7LEAVE), 14,
        "T_DATE:C10 T_TYPE:C12 T_ISANN:C1 T_PAID:C10 T_FULL:C10 T_REMARK:C40 T_PANELDOC:C40 T_EXP:F T_CARDNO:C10 "
        "T_NAME:C35 T_DEPT:C12 T_JOB:C12 T_INDEX:C20 T_INDEX2:C20",
        "I_Name=T_INDEX! I_Date=T_INDEX2!" },
    { FIXED(Kx7CARPARK), 17,
        "T_SITE:C12 T_BAYSTAT:C20 T_BAYNO:C20 T_CARDNO:C10 T_NAME:C35 T_SDATE:C10 T_EDATE:C10 T_CONAME:C40 "
        "T_CARNO1:C20 T_CARNO2:C20 T_FEE:C10 FEE:F T_AMOUNT:C10 AMOUNT:F T_INVOICE:C20 T_FIELD:C25 T_FIELD2:C25",
        "I_FIELD=T_FIELD! I_FIELD2=T_FIELD2 I_CARDNO=T_CARDNO I_NAME=T_NAME I_SITE=T_SITE I_CONAME=T_CONAME "
        "I_CARNO1=T_CARNO1 I_CARNO2=T_CARNO2" },
    { FIXED(Kx7SMS), 3, "T_NAME:C12 T_DESC:C50 T_TYPE:C1", kNameDescIndexes },
    { FIXED(Kx7DRINTER), 15,
        "T_NAME:C3 T_DESC:C35 T_BUSNO:C2 T_ADDR:C2 T_CTRLTAG:C12 [1-5 T_DOOR{n}:C12 T_DOOR{n}NO:C2]",
        kNameDescIndexes },
    { FIXED(Kx7GTTIMER), 66, "T_NAME:C3 T_DESC:C35 [1-32 T_START{nn}:C4 T_END{nn}:C4]", kNameDescIndexes },
    { FIXED(Kx7GTROUTE), 71,
        "T_NAME:C3 T_DESC:C35 T_CTLTAG:C12 T_BUSNO:C2 T_UNITNO:C2 T_COUNT:I [1-32 T_DRNO{nn}:C2 T_DRNAME{nn}:C12] "
        "T_FIELD:C7",
        "I_NAME=T_NAME! I_DESC=T_DESC I_FIELD=T_FIELD" },
    { FIXED(Kx7GTSHIFT), 5, "T_NAME:C3 T_DESC:C35 T_TSNO:C3 T_RTNO:C3 T_MODE:C1", kNameDescIndexes },
    { FIXED(Kx7GTSCHED), 53, "T_NAME:C1 T_DESC:C35 T_COUNT:I [1-50 T_SHIFT{nn}:C3]", kNameDescIndexes },
    { FIXED(Kx7FZONE), 14, "T_NAME:C3 T_DESC:C30 [1-6 T_START{nn}:C3 T_END{nn}:C3]", kNameDescIndexes },
    { FIXED(Kx7FACC), 36, "T_NAME:C3 T_DESC:C30 T_SDATE:C10 T_EDATE:C10 [ctl C{bu}:C6]", kNameDescIndexes },
};

// These labels must follow the order of LogTableDefs(), just as the setup layouts follow
// SetupTableDefs().
const Layout kLogLayouts[] = {
    { FIXED(Kx7LVREPORT), 13,
        "T_Date:C10 T_CARDNO:C10 T_Name:C35 T_Dept:C12 T_Job:C12 T_Type:C12 T_Paid:C10 T_Full:C10 T_Exp:F "
        "T_IsAnn:C1 T_Remark:C35 T_INDEX:C20 T_INDEX2:C20",
        "I_Name=T_INDEX! I_Date=T_INDEX2" },
    { FIXED(Kx7FPWORK), 4, "T_NAME:C5 T_CARDNO:C10 T_STATUS:C1 T_FIELD:C14", "I_FIELD=T_FIELD!" },
    { FIXED(Kx7DTIME), 37, kDailyFields, kDailyIndexes },
    { FIXED(Kx7XTIME), 37, kDailyFields, kDailyIndexes },
    { FIXED(Kx7DTRPT), 33,
        "DATEIN:C10 DATEOUT:C10 TIMEIN:C5 TIMEOUT:C5 ATIMEIN:C5 ATIMEOUT:C5 REMARKS:C30 EARLYIN:C5 EARLYOUT:C5 "
        "LATEIN:C5 LATEOUT:C5 TATIME:C5 STATUS:C15 STATSTR:C40 LEAVESTR:C35 WORKEDH:C5 OTH:C5 LIH:C5 BTIMEOUT:C5 "
        "BTIMEIN:C5 BEARLYOUT:C5 BEARLYIN:C5 BLATEOUT:C5 BLATEIN:C5 BSTATSTR:C40 CARDNO:C10 STAFFNO:C15 NAME:C35 "
        "DEPT:C12 JOB:C12 SHIFT:C12 OVERNIGHT:C1 IFIELD:C80",
        "I_INDEX=IFIELD" },
    { FIXED(Kx7MTIME), 30, kMonthlyFields, kMonthlyIndexes },
    { FIXED(Kx7ZTIME), 30, kMonthlyFields, kMonthlyIndexes },
    { FIXED(Kx7MTRPT), 30, kMonthlyFields, kMonthlyIndexes },
    { FIXED(Kx7WTIME), 8, "TDATE:C10 TTIME:C5 CARDNO:C10 DRNAME:C15 INOUT:C1 ICDT:C25 IDTC:C25 IDC:C20",
        "I_CDT=ICDT I_DTC=IDTC I_DC=IDC" },
    { FIXED(Kx7GTSUM), 10,
        "T_DATE:C10 T_GTSCNO:C1 T_GTSHNO:C3 T_GTSHDESC:C35 T_ABCOUNT:I T_SCCOUNT:I T_ECCOUNT:I T_LCCOUNT:I "
        "T_DACOUNT:I T_FIELD1:C14",
        "I_DATE=T_DATE I_FIELD1=T_FIELD1!" },
    { FIXED(Kx7GTLOG), 22,
        "T_DATE:C10 T_TIME:C8 T_GTSCNO:C1 T_GTSHNO:C3 T_GTTSNO:C3 T_GTSCSTIME:C5 T_GTSCETIME:C5 T_GTRTNO:C3 "
        "T_DOORNO:C2 T_DOORTAG:C12 T_BUSNO:C2 T_UNITNO:C2 T_CTLTAG:C12 T_TRCODE:C3 T_STATUS:C2 T_CARDNO:C10 "
        "T_STAFFN:C35 T_DTIME:C8 T_DCOUNT:I T_FIELD1:C14 T_FIELD2:C18 T_FIELD3:C20",
        "I_DATE=T_DATE I_FIELD1=T_FIELD1 I_FIELD2=T_FIELD2 I_FIELD3=T_FIELD3" },
};

// Layouts chosen by name or argument.
const Layout kOtherLayouts[] = {
    { "TRDayFile", [] { return found("tr20261217.dbf"); }, 15, TRANS_FIELDS "IFIELD:C27", "I_FIELD=IFIELD!" },
    { "TransLogReport", [] { return TransLogTableDef("Kx7REPORT"); }, 15, TRANS_FIELDS "IFIELD:C40", "I_FIELD=IFIELD" },
    { "TransLogUnderOtherSpelling", [] { return TransLogTableDef("Kx7Report"); }, 15, TRANS_FIELDS "IFIELD:C27",
        "I_FIELD=IFIELD!" },
    { "TKDayFile", [] { return found("TK20261217"); }, 40,
        "CARDNO:C10 NAME:C35 DEPT:C12 JOB:C12 "
        "[FV,LV,FA,LA,FI,LO {s}DATE:C10 {s}TIME:C8 {s}TRCODE:C3 {s}TRDESC:C30 {s}DOOR:C12 {s}CONT:C12]",
        "I_CARDNO=CARDNO!" },
    { "AccessReport", AccessReportTableDef, 8,
        "T_NAME:C3 T_BUSNO:C2 T_UNITNO:C2 T_DOORNO:C2 T_CTRLTAG:C12 T_DRNAME:C12 T_TZNAME:C3 T_FIELD:C9",
        "I_NAME=T_NAME I_FIELD=T_FIELD!" },
    // The out-reader pair is T_FPTOUT/T_FPTOUT_TYPE: T_FPTIDOUT and T_FPTIDOUT_TYPE share their stored name.
    { "CardFPSummary", CardFPSummaryTableDef, 13,
        "T_CARDNO:C10 T_BUSNO:C2 T_UNITNO:C2 T_CTRLTAG:C12 T_CTRDESC:C40 T_FPUID:C5 T_FPTIDIN:C4 "
        "T_FPTIDIN_TYPE:C1 T_FPTOUT:C4 T_FPTOUT_TYPE:C1 T_FPTID_ICNT:I T_FPTID_OCNT:I T_FIELD:C14",
        "I_FIELD=T_FIELD! I_CARDNO=T_CARDNO" },
};

// The fields a layout string describes, each as "NAME:C10", "NAME:I", "NAME:W" or "NAME:F".
QStringList expandFields(const char *layout)
{
    // Works token by token: a plain token is copied, while one starting with "[" opens a group
    // that runs to the token ending in "]". Groups cannot be nested, and the range must be
    // separated from its first field by a space.
    QStringList out;
    const QStringList tokens = QString::fromLatin1(layout).split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].startsWith(u'[')) {
            out << tokens[i];
            continue;
        }
        const QString range = tokens[i].mid(1);
        QStringList group;
        // Advances the same index as the outer loop and stops on the token with the closing
        // bracket, so the outer ++i continues just after the group.
        while (++i < tokens.size()) {
            QString t = tokens[i];
            // The bracket is attached to the last field, as in "T{nn}:C4]", and has to come off
            // before the token can serve as a template.
            const bool last = t.endsWith(u']');
            if (last)
                t.chop(1);
            group << t;
            if (last)
                break;
        }
        // Each item of the range is a set of replacements of the placeholders.
        QList<QList<std::pair<QString, QString>>> items;
        // Only a range of two numbers matches. "ctl" is tested first, and whatever else remains is
        // taken as a comma-separated list of names.
        const QRegularExpressionMatch numbers = QRegularExpression("^(\\d+)-(\\d+)$").match(range);
        if (range == "ctl") {
            // Two buses of 16 units give the 32 controllers. Bus 1, unit 5 becomes "0105", so
            // "F{bu}:C5" expands to "F0105:C5"; the bus is the outer loop because the table lists
            // all units of bus 0 first.
            for (int bus = 0; bus < 2; ++bus)
                for (int unit = 0; unit < 16; ++unit)
                    items.append(
                        { { "{bu}", QString("%1%2").arg(bus, 2, 10, QChar('0')).arg(unit, 2, 10, QChar('0')) } });
        } else if (numbers.hasMatch()) {
            // Both ends are included, so "1-10" gives ten items. Each number supplies both forms,
            // 3 as "03" for {nn} and "3" for {n}; the braces keep the two placeholders from
            // matching inside each other.
            for (int n = numbers.captured(1).toInt(); n <= numbers.captured(2).toInt(); ++n)
                items.append({ { "{nn}", QString("%1").arg(n, 2, 10, QChar('0')) }, { "{n}", QString::number(n) } });
        } else {
            // The names are inserted as typed: "SUN" turns "T_{s}S:C5" into "T_SUNS:C5".
            for (const QString &name : range.split(u','))
                items.append({ { "{s}", name } });
        }
        // Items are the outer loop, so all fields of one item stay together: T_PIN1, T_PIN1Tz,
        // T_PIN2, T_PIN2Tz and not all pins first. The inner loop copies each field, which leaves
        // the template intact for the next item.
        for (const auto &item : items)
            for (QString field : group) {
                for (const auto &[placeholder, value] : item)
                    field.replace(placeholder, value);
                out << field;
            }
    }
    return out;
}

// The reverse of the layout notation: turns a field definition into the text expandFields()
// yields, so that both sides can be compared as strings.
QString describe(const DbfFieldDef &f)
{
    if (f.type == DbfFieldDef::Character)
        return QString("%1:C%2").arg(f.name).arg(f.width);
    // Integer, word and float are all numeric fields on disk and are told apart only by width and
    // decimals: 11.0 is "I", 5.0 is "W" and 19.6 is "F".
    if (f.type == DbfFieldDef::Numeric && f.width == 11 && f.decimals == 0)
        return f.name + ":I";
    if (f.type == DbfFieldDef::Numeric && f.width == 5 && f.decimals == 0)
        return f.name + ":W";
    if (f.type == DbfFieldDef::Numeric && f.width == 19 && f.decimals == 6)
        return f.name + ":F";
    // Any other type or size is spelled out with its width and decimals. No typed layout uses that
    // form, so such a field shows up as a readable mismatch.
    return QString("%1:%2%3.%4").arg(f.name).arg(QChar(f.type)).arg(f.width).arg(f.decimals);
}

QStringList describe(const DbfFieldDefs &fields)
{
    QStringList out;
    for (const DbfFieldDef &f : fields)
        out << describe(f);
    return out;
}

// Gives the notation of Layout::indexes, for example "I_NAME=T_NAME! I_DESC=T_DESC". A definition
// without indexes gives an empty string, as Kx7PARAM expects.
std::string describe(const DbfIndexDefs &indexes)
{
    QStringList out;
    for (const DbfIndexDef &i : indexes)
        out << i.tagName + "=" + i.fieldName + (i.unique ? "!" : "");
    return out.join(u' ').toStdString();
}

// A field as it is stored: the name cut to ten characters, in upper case.
QString stored(const QString &field)
{
    // Only the part before the colon is cut and put in upper case; the kind is kept.
    // "T_RX7000_FPID:C5" becomes "T_RX7000_F:C5", and "T_PIN1Tz:C3" becomes "T_PIN1TZ:C3".
    const qsizetype colon = field.lastIndexOf(u':');
    return field.left(colon).left(10).toUpper() + field.mid(colon);
}

void expectSameFields(const QStringList &actual, const QStringList &expected)
{
    // Stops this helper before the loop could index past the shorter list. The assertion returns
    // only from here, so the calling test goes on with its other checks.
    ASSERT_EQ(actual.size(), expected.size()) << actual.join(u' ').toStdString();
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "field " << i + 1;
}

// Opens the table without index definitions, so the count does not depend on an index file. The
// table must be closed again on return, because a table still open makes CreateStationTable()
// throw FileInUse.
int rowCount(const QString &folder, const QString &fileName)
{
    DbfTable t;
    t.open(folder, fileName);
    return t.recordCount();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sorted by name, so whole folders can be compared with a literal list. The names keep their
// spelling on disk, which is how the tests see the case a table was created with; subfolders are
// left out.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Layout.
// Without it a failing parameter would be printed as the raw bytes of the struct.
void PrintTo(const Layout &layout, std::ostream *os)
{
    *os << layout.label;
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within a suite, so every label has to be a plain identifier.
std::string layoutName(const ::testing::TestParamInfo<Layout> &info)
{
    return info.param.label;
}

} // namespace

// Runs both tests below for every Layout. The first compares the definition in memory, the second
// the table it produces on disk.
class TableLayoutTest : public ::testing::TestWithParam<Layout>
{ };

TEST_P(TableLayoutTest, DefinitionHasTheFieldsAndIndexesOfItsTable)
{
    const Layout &layout = GetParam();
    const QStringList expected = expandFields(layout.fields);
    // Checks the typed layout against its own count first. If this fails the mistake is in this
    // file, and comparing the definition would only mislead.
    ASSERT_EQ(expected.size(), layout.fieldCount) << "the layout typed in this test";
    const TableDef def = layout.def();
    // Compares the full names with their case, before any cutting to ten characters; the test of
    // the created table covers the stored form.
    expectSameFields(describe(def.fields), expected);
    EXPECT_EQ(describe(def.indexes), layout.indexes);
}

TEST_P(TableLayoutTest, CreatedTableHasItsFieldsAndOpensWithItsIndexes)
{
    const Layout &layout = GetParam();
    const TableDef def = layout.def();
    // Declared before the table, so that on leaving the test the table is destroyed first and the
    // folder is removed afterwards.
    QTemporaryDir dir;
    CreateStationTable(def, dir.path(), "TABLE", true);

    DbfTable t;
    // Opened with the index definitions, which setIndex() below needs in order to find the tags.
    t.open(dir.path(), "TABLE.DBF", def.indexes);
    QStringList expected;
    for (const QString &f : expandFields(layout.fields))
        expected << stored(f);
    expectSameFields(describe(t.fieldDefs()), expected);
    // Every name of the definition, long ones included, finds its own field.
    for (int i = 0; i < def.fields.size(); ++i)
        EXPECT_EQ(t.fieldByName(def.fields[i].name).def(), t.fieldDef(i)) << def.fields[i].name.toStdString();
    // Selects each tag in turn, since opening the table alone does not show that every index can
    // be used.
    for (const DbfIndexDef &index : def.indexes)
        EXPECT_NO_THROW(t.setIndex(index.tagName)) << index.tagName.toStdString();
}

// The first argument becomes the prefix of the test name, as in
// Setup/TableLayoutTest.DefinitionHasTheFieldsAndIndexesOfItsTable/Kx7USER, and must differ
// between the three instantiations.
INSTANTIATE_TEST_SUITE_P(Setup, TableLayoutTest, ::testing::ValuesIn(kSetupLayouts), layoutName);
INSTANTIATE_TEST_SUITE_P(Log, TableLayoutTest, ::testing::ValuesIn(kLogLayouts), layoutName);
INSTANTIATE_TEST_SUITE_P(ByName, TableLayoutTest, ::testing::ValuesIn(kOtherLayouts), layoutName);

// Joins the names of each list into one string, so a missing, extra, repeated or misplaced table
// fails the same comparison and the message shows both lists whole. The layouts in kOtherLayouts
// belong to neither list.
TEST(TableStructures, ListsHoldEveryTableOnceInOrder)
{
    QStringList expected;
    for (const Layout &l : kSetupLayouts)
        expected << l.label;
    QStringList names;
    for (const TableDef &def : SetupTableDefs())
        names << def.name;
    EXPECT_EQ(names.join(u' ').toStdString(), expected.join(u' ').toStdString());

    expected.clear();
    for (const Layout &l : kLogLayouts)
        expected << l.label;
    names.clear();
    for (const TableDef &def : LogTableDefs())
        names << def.name;
    EXPECT_EQ(names.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

TEST(TableStructures, FindsTablesByNameInAnySpelling)
{
    // The folder, with either separator, the extension and the case do not matter. A day file
    // needs TR or TK followed by exactly eight digits: "TR2026121" has seven, and "TR2026121x" has
    // the length but ends in a letter. Kx7REPORT is not found by name because its layout comes
    // from TransLogTableDef().
    const struct
    {
        const char *asked;
        const char *found; // nullptr: none
    } cases[] = {
        { "Kx7USER", "Kx7USER" },
        { "kx7user", "Kx7USER" },
        { "Kx7User.DBF", "Kx7USER" },
        { "/station/SYSDATA/Kx7LvReport.dbf", "Kx7LVREPORT" },
        { "Kx7DTRpt", "Kx7DTRPT" },
        { "TR20261217", "TR" },
        { "LOGDATA\\Tk20261217.DBF", "TK" },
        { "Kx7REPORT", nullptr },
        { "TR2026121", nullptr },
        { "TR2026121x", nullptr },
        { "TX20261217", nullptr },
        { "_CTemp", nullptr },
        { "", nullptr },
    };
    for (const auto &c : cases) {
        const TableDef *def = FindTableDef(c.asked);
        // Both sides turn a null into "none", so an unexpected hit or miss is reported by name
        // instead of dereferencing a null pointer.
        EXPECT_EQ(def ? def->name.toStdString() : "none", c.found ? c.found : "none") << c.asked;
    }
}

// An independent dBase reader sees every table with the same fields, and the
// widest texts whole.
TEST(TableStructures, IndependentReaderSeesTheSameFields)
{
    QTemporaryDir dir;
    // Holds pointers into the static arrays. The order of this list ties everything together: the
    // tables are passed to the reader in it, and output line i is checked against layouts[i].
    QList<const Layout *> layouts;
    for (const Layout &l : kSetupLayouts)
        layouts << &l;
    for (const Layout &l : kLogLayouts)
        layouts << &l;
    for (const Layout &l : kOtherLayouts)
        layouts << &l;

    // Fills a C255 field to its last byte. In UTF-8 the final letter would take two bytes, 256 in
    // all, so a wrong encoding could not pass unnoticed.
    const QString address = QString(254, u'a') + "\u00e9"; // 255 bytes in Windows-1252
    // The label doubles as the file name in one shared folder, so labels must be unique across all
    // three arrays.
    for (const Layout *l : layouts) {
        CreateStationTable(l->def(), dir.path(), l->label, true);
        // Wrapped in QByteArray to compare the text; two const char pointers would be compared by
        // address. These two tables have a 255-wide field and get one record, while the rest stay
        // empty.
        if (QByteArray(l->label) == "Kx7USER" || QByteArray(l->label) == "Kx7PARAM") {
            DbfTable t;
            t.open(dir.path(), QString(l->label) + ".DBF");
            t.append();
            t.fieldByName(QByteArray(l->label) == "Kx7USER" ? "T_STAFFADD" : "T_ACDIMPATH").setAsString(address);
            t.post();
        }
    }

    // The reader's script run once per table in one interpreter: one line of JSON each.
    QStringList arguments = { "-c",
        "import runpy, sys\n"
        "script = sys.argv[1]\n"
        "for table in sys.argv[2:]:\n"
        "    sys.argv = [script, table]\n"
        "    runpy.run_path(script, run_name='__main__')\n",
        QStringLiteral(PORTALIS_SOURCE_DIR "/tests/dbase/dbf_read.py") };
    // With "-c" the interpreter sets sys.argv[0] to "-c", so the reader script is argv[1] and
    // these tables start at argv[2].
    for (const Layout *l : layouts)
        arguments << dir.filePath(QString(l->label) + ".DBF");
    QProcess python;
    python.start("/usr/bin/python3", arguments);
    // False on a timeout of 60 seconds and also when the interpreter could not be started.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Trimming drops the final newline, which would otherwise split off an empty extra line and
    // upset the count checked next.
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), layouts.size());

    for (qsizetype i = 0; i < layouts.size(); ++i) {
        const Layout *l = layouts[i];
        SCOPED_TRACE(l->label);
        // A line that is not valid JSON gives an empty object, which then fails the encoding check
        // rather than crashing.
        const QJsonObject read = QJsonDocument::fromJson(lines[i]).object();
        EXPECT_EQ(read["encoding"].toString().toStdString(), "cp1252");

        QStringList seen;
        for (const QJsonValue &f : read["fields"].toArray()) {
            const QJsonArray a = f.toArray();
            // The reader gives each field as an array of name, type letter, width and decimals;
            // T_LEXP comes out as "T_LEXP:N19.6".
            seen << QString("%1:%2%3.%4").arg(a[0].toString(), a[1].toString()).arg(a[2].toInt()).arg(a[3].toInt());
        }
        QStringList expected;
        for (const QString &f : expandFields(l->fields)) {
            const QString s = stored(f);
            const QString name = s.left(s.lastIndexOf(u':'));
            const QString kind = s.mid(s.lastIndexOf(u':') + 1);
            // Translates the layout kinds into the reader's terms. Text fields have no decimals,
            // so "C10" is expected as "C10.0".
            const QString file = kind == "I" ? "N11.0" : kind == "W" ? "N5.0" : kind == "F" ? "N19.6" : kind + ".0";
            expected << name + ":" + file;
        }
        expectSameFields(seen, expected);

        const QJsonArray records = read["records"].toArray();
        if (QByteArray(l->label) == "Kx7USER" || QByteArray(l->label) == "Kx7PARAM") {
            ASSERT_EQ(records.size(), 1);
            // Looks for the whole 255-character value anywhere in the row, so a truncated or
            // wrongly decoded text does not match.
            EXPECT_TRUE(records[0].toArray().contains(QJsonValue(address)));
        } else {
            EXPECT_TRUE(records.isEmpty());
        }
    }
}

// Each test gets a new fixture object and with it an empty folder of its own, which lets the tests
// compare complete folder listings.
class StationTableTest : public ::testing::Test
{
protected:
    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Appends a record with a single field set, enough to tell a kept table from one made afresh.
    // The table is closed on return, so the caller can have it replaced straight away.
    void addRow(const QString &fileName, const QString &field, const QString &value)
    {
        DbfTable t;
        t.open(folder(), fileName);
        t.append();
        t.fieldByName(field).setAsString(value);
        t.post();
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(StationTableTest, WithIndexesReplacesTheTableInAnySpellingAndRemovesItsIndexFile)
{
    const TableDef &def = *FindTableDef("Kx7DEPART");
    CreateStationTable(def, folder(), "Kx7Depart", true);
    addRow("Kx7Depart.DBF", "T_NAME", "N/A");
    // Spelled in lower case, unlike the table, to show that the index file is also matched without
    // regard to case.
    writeFile(path("kx7depart.mdx"), "old index");

    CreateStationTable(def, folder(), "Kx7DEPART", true);

    // Only the new spelling is left, so the old table was removed and not just joined by a second
    // one. Creating a table with indexes writes no index file by itself.
    EXPECT_EQ(filesIn(folder()), QStringList { "Kx7DEPART.DBF" });
    EXPECT_EQ(rowCount(folder(), "Kx7DEPART.DBF"), 0);
}

TEST_F(StationTableTest, CTempKeepsItsIndexFileButIsMadeAfresh)
{
    const TableDef &def = *FindTableDef("Kx7PARAM");
    CreateStationTable(def, folder(), "_CTemp", true);
    addRow("_CTemp.DBF", "T_COMP", "Acme");
    writeFile(path("_CTemp.MDX"), "index");

    CreateStationTable(def, folder(), "_CTemp", true);

    // The extra parentheses keep the preprocessor from splitting the braced list into macro
    // arguments at its comma.
    EXPECT_EQ(filesIn(folder()), (QStringList { "_CTemp.DBF", "_CTemp.MDX" }));
    EXPECT_EQ(rowCount(folder(), "_CTemp.DBF"), 0);
}

TEST_F(StationTableTest, StructureOnlyCopyTakesTheNameAsPassedAndRemovesNothing)
{
    ASSERT_TRUE(QDir(folder()).mkdir("EXPORT"));
    const QString exportFolder = path("EXPORT");
    for (const TableDef &def : SetupTableDefs()) {
        SCOPED_TRACE(def.name.toStdString());
        const QString copy = exportFolder + "/" + def.name + "Copy.DBF";
        writeFile(exportFolder + "/" + def.name + "Copy.MDX", "someone else's index");
        // A full path: the folder argument does not apply.
        CreateStationTable(def, path("nowhere"), copy, false);

        DbfTable t;
        t.open(exportFolder, def.name + "Copy.DBF");
        EXPECT_EQ(t.fieldDefs().size(), def.fields.size());
        // Here the definition is reduced to its stored form, because the table read back has only
        // the cut upper-case names.
        for (int i = 0; i < def.fields.size(); ++i)
            EXPECT_EQ(describe(t.fieldDef(i)).toStdString(), stored(describe(def.fields[i])).toStdString());
        // With false as the last argument an index file beside the new table is left alone, unlike
        // in the replacing mode.
        EXPECT_TRUE(QFile::exists(exportFolder + "/" + def.name + "Copy.MDX"));
    }
    // A name without extension gets ".DBF".
    CreateStationTable(*FindTableDef("Kx7JOB"), exportFolder, "Jobs", false);
    EXPECT_TRUE(QFile::exists(exportFolder + "/Jobs.DBF"));
}

TEST_F(StationTableTest, AnOpenTableIsNotReplaced)
{
    const TableDef &def = *FindTableDef("Kx7JOB");
    CreateStationTable(def, folder(), "Kx7JOB", true);
    addRow("Kx7JOB.DBF", "T_NAME", "Clerk");
    {
        // The inner block keeps this table open during the attempt and closes it before the rows
        // are counted.
        DbfTable open;
        open.open(folder(), "Kx7JOB.DBF");
        // Stays empty if nothing is thrown, so a replacement that wrongly succeeds fails the
        // comparison below. Any other type of exception is not caught and fails the test as well.
        std::optional<DbfError::Code> code;
        try {
            CreateStationTable(def, folder(), "Kx7JOB", true);
        } catch (const DbfError &e) {
            code = e.code();
        }
        EXPECT_EQ(code, DbfError::FileInUse);
    }
    // The row is still there, so the refusal came before the old table was touched.
    EXPECT_EQ(rowCount(folder(), "Kx7JOB.DBF"), 1);
}

TEST_F(StationTableTest, DayFileIsMadeOnlyWhenMissing)
{
    const TableDef trans = TransLogTableDef("TR20261217");
    EXPECT_TRUE(CreateDayFile(trans, folder(), "TR20261217"));
    // The key runs date, time and codes together without separators: 10 + 8 + 8 = 26 characters,
    // which fits the 27-wide IFIELD.
    addRow("TR20261217.DBF", "IFIELD", "2026/12/1710:00:00Aa000101");
    writeFile(path("TR20261217.MDX"), "index of the existing table");

    // False means the file was already there. The row and the index file checked below prove that
    // it was not rewritten.
    EXPECT_FALSE(CreateDayFile(trans, folder(), "TR20261217"));
    EXPECT_FALSE(CreateDayFile(trans, folder(), "tr20261217")); // the same file
    EXPECT_EQ(rowCount(folder(), "TR20261217.DBF"), 1);
    EXPECT_TRUE(QFile::exists(path("TR20261217.MDX")));

    // Tracking file with a stray index file left without its table.
    writeFile(path("Tk20261217.mdx"), "stray");
    EXPECT_TRUE(CreateDayFile(TrackLogTableDef("TK20261217"), folder(), "TK20261217"));
    // The stray index file is gone although its case differed from the table's, while the one
    // belonging to the existing TR table remains.
    EXPECT_EQ(filesIn(folder()), (QStringList { "TK20261217.DBF", "TR20261217.DBF", "TR20261217.MDX" }));
    EXPECT_EQ(rowCount(folder(), "TK20261217.DBF"), 0);
}

TEST_F(StationTableTest, DayFileFolderWithOrWithoutTrailingSeparator)
{
    const QStringList endings = { "", "/", "\\" };
    for (const QString &ending : endings) {
        SCOPED_TRACE(ending.toStdString());
        // A separate folder for each ending, LOGDATA0 to LOGDATA2, so that every first call really
        // has to create the file.
        const QString sub = path("LOGDATA" + QString::number(endings.indexOf(ending)));
        ASSERT_TRUE(QDir().mkpath(sub));
        EXPECT_TRUE(CreateDayFile(TrackLogTableDef("TK20261217"), sub + ending, "TK20261217"));
        EXPECT_EQ(filesIn(sub), QStringList { "TK20261217.DBF" });
        // Tries every ending against the file made with one of them. A separator doubled or taken
        // as part of the file name would miss the existing file and return true.
        for (const QString &other : endings)
            EXPECT_FALSE(CreateDayFile(TrackLogTableDef("TK20261217"), sub + other, "TK20261217"));
    }
}

TEST_F(StationTableTest, OnlyTheExactReportNameGetsTheReportLayout)
{
    const struct
    {
        const char *name;
        int keyWidth;
        bool unique;
    } cases[] = { { "Kx7REPORT", 40, false }, { "Kx7Report", 27, true }, { "KX7REPORT", 27, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because CreateDayFile() treats names differing only in case
        // as the same file and would return false for the second spelling.
        QTemporaryDir dir;
        const TableDef def = TransLogTableDef(c.name);
        ASSERT_TRUE(CreateDayFile(def, dir.path() + "/", c.name));
        DbfTable t;
        t.open(dir.path(), QString(c.name) + ".DBF");
        EXPECT_EQ(t.fieldByName("IFIELD").def().width, c.keyWidth);
        // Must hold before the first index is read on the next line.
        ASSERT_EQ(def.indexes.size(), 1);
        EXPECT_EQ(def.indexes[0].unique, c.unique);
    }
}
