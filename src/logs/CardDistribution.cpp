/*
 * Boils day file records down to one packed row per date and card, then writes those rows to the
 * report's work table. A record is tested once, as it is added, so the window, card range and door
 * must be set before the first add. Rows gather in m_kept across calls, and a later record takes
 * over the row of its date and card. The work table holds entries and exits alike; only the filter
 * set on it afterwards leaves the entries.
 */
#include "logs/CardDistribution.h"

#include "dbase/DbfTable.h"
#include "store/TableStructures.h"

#include <algorithm>
#include <utility>

namespace {

const char *const kCopied[] = { "DATE", "TIME", "CONTNAME", "DRNAME", "CARDNO", "NAME", "DEPT", "JOB" };

} // namespace

void CardDistribution::setWindow(int fromHour, int fromMinute, int toHour, int toMinute)
{
    // Zero padding lets passes compare times as text. The end takes second 59 so that its whole
    // minute counts: 8:00 to 17:30 gives "08:00:00" to "17:30:59".
    m_start = QString::asprintf("%02d:%02d:%02d", fromHour, fromMinute, 0);
    m_end = QString::asprintf("%02d:%02d:%02d", toHour, toMinute, 59);
}

QChar CardDistribution::statusOf(const QString &code)
{
    const QString c = code.trimmed();
    if (c == u"Ca" || c == u"Cm" || c == u"Ia" || c == u"Ih")
        return u'I';
    if (c == u"Cb" || c == u"Co" || c == u"Ib" || c == u"Ii")
        return u'O';
    return {};
}

bool CardDistribution::passes(const TransLogRecord &r) const
{
    // Both bounds are inclusive, and the start must not be later than the end, or no time can
    // pass.
    if (r.TIME < m_start || r.TIME > m_end)
        return false;
    if (cardRangeOn && (r.CARDNO < cardFrom || r.CARDNO > cardTo))
        return false;
    // Only the record's side is trimmed, so door must be set without surrounding blanks. A record
    // without a door name fails whenever the door test is on.
    if (doorOn && (r.DRNAME.trimmed().isEmpty() || r.DRNAME.trimmed() != door))
        return false;
    return !statusOf(r.TRANS_CODE).isNull();
}

CardDistribution::Row CardDistribution::rowOf(const TransLogRecord &r)
{
    // Only what the work table takes is packed.
    TransLogRecord copied;
    copied.DATE = r.DATE;
    copied.TIME = r.TIME;
    copied.CONTNAME = r.CONTNAME;
    copied.DRNAME = r.DRNAME;
    copied.CARDNO = r.CARDNO;
    copied.NAME = r.NAME;
    copied.DEPT = r.DEPT;
    copied.JOB = r.JOB;
    // The cast to char loses nothing, because passes lets through only records whose status is 'I'
    // or 'O'.
    return Row { TransLogRecord::Packed(copied), char(statusOf(r.TRANS_CODE).unicode()) };
}

void CardDistribution::Kept::keep(const QString &key, Row row)
{
    const auto found = rowOfKey.constFind(key);
    if (found != rowOfKey.cend()) {
        // Overwriting in place keeps the key's first position: keys A, B, A leave two rows, A with
        // its second record and then B.
        rows[size_t(*found)] = std::move(row);
    } else {
        // The size before the push is the index the new row will get, so the insert must come
        // first.
        rowOfKey.insert(key, qsizetype(rows.size()));
        rows.push_back(std::move(row));
    }
}

void CardDistribution::add(const TransLogRecord &r)
{
    if (passes(r))
        m_kept.keep((r.DATE + r.CARDNO).trimmed(), rowOf(r));
}

void CardDistribution::add(const QList<TransLogRecord> &records)
{
    for (const TransLogRecord &r : records)
        add(r);
}

const QStringList &CardDistribution::readFields()
{
    static const QStringList names = [] {
        QStringList out { QStringLiteral("TRANS_CODE") };
        for (const char *f : kCopied)
            out << QLatin1String(f);
        return out;
    }();
    return names;
}

void CardDistribution::addDayFile(const QString &path)
{
    DbfTable t;
    TransLogRecord::openDayFile(t, path, readFields());
    const TransLogRecord::Fields fields(t);
    // Kept apart until the file has been read through; the keys it first
    // saw then follow the others in the order it saw them.
    Kept day;
    // Only the local day changes in this loop, so an exception from a read leaves m_kept as it
    // was.
    for (t.first(); !t.eof(); t.next()) {
        const TransLogRecord r = fields.read();
        if (passes(r))
            day.keep((r.DATE + r.CARDNO).trimmed(), rowOf(r));
    }
    // A QHash iterates in no useful order, so the keys are paired with their row numbers and
    // sorted back into the order first seen.
    std::vector<std::pair<qsizetype, QString>> seen;
    seen.reserve(day.rows.size());
    for (auto it = day.rowOfKey.cbegin(); it != day.rowOfKey.cend(); ++it)
        seen.emplace_back(it.value(), it.key());
    std::sort(seen.begin(), seen.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Each row number occurs once in seen, so no row is moved from twice.
    for (auto &[row, key] : seen)
        m_kept.keep(key, std::move(day.rows[size_t(row)]));
}

void CardDistribution::writeWorkTable(const QString &workFolder) const
{
    const TableDef def = CardDistTableDef();
    CreateStationTable(def, workFolder, def.name, true);
    DbfTable t;
    // Without its indexes, which the engine keeps only in memory: whoever
    // prints the table opens it with them, once the rows here are gone.
    t.open(workFolder, def.name + QStringLiteral(".DBF"), {}, DbfTable::Exclusive);
    for (const Row &row : m_kept.rows) {
        const TransLogRecord r = row.record.unpack();
        t.append();
        for (const char *f : kCopied)
            t.fieldByName(QLatin1String(f)).setAsString(r.value(QLatin1String(f)));
        t.fieldByName(QStringLiteral("STATUS")).setAsString(QString(QLatin1Char(row.status)));
        t.fieldByName(QStringLiteral("IFIELD1")).setAsString((r.DATE + r.CARDNO).trimmed());
        // Date, time and card run together, so text order on this field is the listing's order.
        t.fieldByName(QStringLiteral("IFIELD2")).setAsString(r.DATE + r.TIME + r.CARDNO);
        t.post();
    }
    t.close();
}

void CardDistribution::showListed(DbfTable &work)
{
    work.setIndex(QStringLiteral("I_FIELD2"));
    work.setFilter([](DbfTable &t) { return t.fieldByName(QStringLiteral("STATUS")).asString() == u"I"; });
}
