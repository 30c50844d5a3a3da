/*
 * Picks leave rows by the operator's criteria, copies them into a work table and formats amounts
 * for the leave slip. FillLeaveReport has LeaveReportCondition join the criteria into one
 * condition, runs it as a query on the leave file and appends the rows found. The money functions
 * stand apart from this: SlipMoneyOfNumber shortens a stored number and leaves the decimals to
 * SlipMoney.
 */
#include "attendance/LeaveReport.h"

#include "dbase/DbfCondition.h"
#include "dbase/DbfQuery.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"

namespace {

QString yn(bool value)
{
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

DbfCondition LeaveReportCondition(const LeaveReportCriteria &c)
{
    // The dates always apply; each criterion that is set narrows them further, and one left unset
    // adds no test.
    DbfCondition where = DbfCondition::between(QStringLiteral("T_DATE"), c.startDate, c.endDate);
    if (c.cards)
        where = where && DbfCondition::between(QStringLiteral("T_CARDNO"), c.cards->first, c.cards->second);
    if (c.names)
        where = where && DbfCondition::between(QStringLiteral("T_NAME"), c.names->first, c.names->second);
    if (c.types)
        where = where && DbfCondition::between(QStringLiteral("T_TYPE"), c.types->first, c.types->second);
    // Tests whether the option is set, not its value: a set false selects the "N" rows, while
    // unset takes both.
    if (c.annual)
        where = where && DbfCondition::equal(QStringLiteral("T_ISANN"), yn(*c.annual));
    if (c.department)
        where = where && DbfCondition::equal(QStringLiteral("T_DEPT"), *c.department);
    if (c.fullDay)
        where = where && DbfCondition::equal(QStringLiteral("T_FULL"), yn(*c.fullDay));
    if (c.paid)
        where = where && DbfCondition::equal(QStringLiteral("T_PAID"), yn(*c.paid));
    return where;
}

int FillLeaveReport(TPortalisDB &db, const LeaveReportCriteria &criteria, const std::function<void(int)> &progress)
{
    StationTable &work = db.LeaveReportTable;
    // The table is shared through the data module and may still be open from an earlier report, so
    // it is closed before its file is made again.
    work.close();
    db.CreateLeaveReportTable(work, QStringLiteral("Kx7LVREPORT"), true);
    work.close();
    db.SelectTableDatabase(work);
    work.setTableName(QStringLiteral("Kx7LVREPORT.DBF"));
    work.setIndexName(QStringLiteral("I_Name"));
    work.open();

    DbfQuery query;
    query.select(db.SysDataPath(), QStringLiteral("Kx7LEAVE.DBF"), LeaveReportCondition(criteria),
        { QStringLiteral("T_INDEX") });
    static const char *const kCopied[] = { "T_INDEX", "T_INDEX2", "T_CARDNO", "T_NAME", "T_DEPT", "T_JOB", "T_DATE",
        "T_TYPE", "T_PAID", "T_FULL", "T_REMARK", "T_ISANN" };
    int copied = 0;
    for (query.first(); !query.eof() && query.hasRecord(); query.next()) {
        const QString key = query.fieldByName(QStringLiteral("T_INDEX")).asString();
        // The first row of a key stays; a later one is neither copied nor counted, so progress
        // does not hear of it.
        if (work.findKey(key))
            continue;
        work.append();
        for (const char *field : kCopied)
            work.fieldByName(QLatin1String(field)).setAsString(query.fieldByName(QLatin1String(field)).asString());
        work.fieldByName(QStringLiteral("T_EXP")).setAsFloat(query.fieldByName(QStringLiteral("T_EXP")).asFloat());
        work.post();
        ++copied;
        if (progress)
            progress(copied);
    }
    query.close();
    work.first();
    return copied;
}

QString SlipMoney(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("00.00");
    const int point = int(value.lastIndexOf(u'.'));
    if (point < 0)
        return value + QStringLiteral(".00");
    // In "12.5" the point is at 2, so 4 - 2 - 1 = 1 digit follows and one zero is added. Nothing
    // is rounded: "12.345" comes back as it is.
    if (value.size() - point - 1 == 1)
        return value + u'0';
    return value;
}

QString SlipMoneyOfNumber(const QString &stored)
{
    const QString trimmed = stored.trimmed();
    if (trimmed.isEmpty())
        return SlipMoney(QString());
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    // The 'g' format drops trailing zeros, so "12.500000" becomes "12.5" and then "12.50"; passed
    // on directly it would keep all six decimals.
    return SlipMoney(ok ? QString::number(number, 'g', 15) : trimmed);
}
