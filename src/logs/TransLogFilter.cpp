/*
 * Holds the choices of the transaction log filter and tests records against them. passes() checks
 * the time window, the transaction types and four name lists in memory. The card and name ranges
 * are kept apart from it: condition() expresses them as a table condition and passesRanges()
 * applies them to a record already read, so a caller needing the full filter must combine passes()
 * with one of the two.
 */
#include "logs/TransLogFilter.h"

#include "logs/TransLogRecord.h"
#include "store/CodeTables.h"

TransLogFilter::TransLogFilter()
{
    // Types start unticked, so switching the type filter on without ticking one rejects every
    // record.
    for (int i = 0; i < TypeCount; ++i)
        types << Entry { QString(TransCodeTable.at(i).Code), false };
    setWindow(0, 0, 23, 59);
}

// The list ends at its first blank name: A, B, blank, C counts 2, and C is never looked at.
int TransLogFilter::NameList::usedCount() const
{
    int n = 0;
    while (n < entries.size() && !entries.at(n).name.trimmed().isEmpty())
        ++n;
    return n;
}

bool TransLogFilter::NameList::passes(const QString &value) const
{
    if (!on)
        return true;
    // Trailing blanks never count: the tables keep names blank-padded.
    QString name = value;
    // Only the value is stripped here, so entry names must be held without trailing blanks to
    // match.
    while (name.endsWith(u' '))
        name.chop(1);
    const int used = usedCount();
    // The first entry with this name decides by its tick. A name not in the list fails while the
    // list is on.
    for (int i = 0; i < used; ++i)
        if (entries.at(i).name == name)
            return entries.at(i).ticked;
    return false;
}

// Equal times are accepted, as the window then spans that one minute. 09:30 to 09:15 faults the
// minute, 10:00 to 09:45 the hour.
TransLogFilter::WindowFault TransLogFilter::checkWindow(int fromHour, int fromMinute, int toHour, int toMinute)
{
    if (toHour < fromHour)
        return WindowFault::FromHour;
    if (toHour == fromHour && toMinute < fromMinute)
        return WindowFault::FromMinute;
    return WindowFault::None;
}

// Does not check the order itself; a start later than the end would let no record through, so
// checkWindow() belongs before it.
void TransLogFilter::setWindow(int fromHour, int fromMinute, int toHour, int toMinute)
{
    m_start = QString::asprintf("%02d:%02d:%02d", fromHour, fromMinute, 0);
    m_end = QString::asprintf("%02d:%02d:%02d", toHour, toMinute, 59);
}

DbfCondition TransLogFilter::condition() const
{
    DbfCondition where;
    if (cardRangeOn)
        where = DbfCondition::greaterOrEqual(QStringLiteral("CARDNO"), cardFrom)
            && DbfCondition::lessOrEqual(QStringLiteral("CARDNO"), cardTo);
    if (nameRangeOn) {
        const DbfCondition names = DbfCondition::greaterOrEqual(QStringLiteral("NAME"), nameFrom)
            && DbfCondition::lessOrEqual(QStringLiteral("NAME"), nameTo);
        where = cardRangeOn ? where && names : names;
    }
    return where;
}

bool TransLogFilter::passesRanges(const TransLogRecord &record) const
{
    // Blank-padded byte order, as the select compares texts.
    auto within = [](const QString &value, const QString &low, const QString &high) {
        const QByteArray v = value.toLatin1(), l = low.toLatin1(), h = high.toLatin1();
        const qsizetype w = std::max({ v.size(), l.size(), h.size() });
        // Padding to a common width makes a short bound compare as if blank-filled: with high B,
        // the value BOB is tested against B and two blanks and falls outside.
        const QByteArray pv = v.leftJustified(w, ' '), pl = l.leftJustified(w, ' '), ph = h.leftJustified(w, ' ');
        return pv >= pl && pv <= ph;
    };
    if (cardRangeOn && !within(record.CARDNO, cardFrom, cardTo))
        return false;
    if (nameRangeOn && !within(record.NAME, nameFrom, nameTo))
        return false;
    return true;
}

bool TransLogFilter::passes(const TransLogRecord &record) const
{
    if (record.TIME < m_start || record.TIME > m_end)
        return false;
    if (typeFilterOn) {
        bool found = false;
        for (const Entry &e : types)
            if (e.name == record.TRANS_CODE) {
                if (!e.ticked)
                    return false;
                found = true;
                break;
            }
        // A code missing from the list is rejected, just like an unticked one.
        if (!found)
            return false;
    }
    return departments.passes(record.DEPT) && jobs.passes(record.JOB) && controllers.passes(record.CONTNAME)
        && doors.passes(record.DRNAME);
}
