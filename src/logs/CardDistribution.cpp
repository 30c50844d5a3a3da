#include "logs/CardDistribution.h"

#include "dbase/DbfTable.h"
#include "store/TableStructures.h"

#include <QFileInfo>

namespace {

const char *const kCopied[] = { "DATE", "TIME", "CONTNAME", "DRNAME", "CARDNO", "NAME", "DEPT", "JOB" };

} // namespace

void CardDistribution::setWindow(int fromHour, int fromMinute, int toHour, int toMinute)
{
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
    if (r.TIME < m_start || r.TIME > m_end)
        return false;
    if (cardRangeOn && (r.CARDNO < cardFrom || r.CARDNO > cardTo))
        return false;
    if (doorOn && (r.DRNAME.trimmed().isEmpty() || r.DRNAME.trimmed() != door))
        return false;
    return !statusOf(r.TRANS_CODE).isNull();
}

void CardDistribution::add(const TransLogRecord &r)
{
    if (!passes(r))
        return;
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
    Row row { TransLogRecord::Packed(copied), char(statusOf(r.TRANS_CODE).unicode()) };
    const QString key = (r.DATE + r.CARDNO).trimmed();
    const auto found = m_rowOfKey.constFind(key);
    if (found != m_rowOfKey.cend()) {
        m_rows[size_t(*found)] = std::move(row);
    } else {
        m_rowOfKey.insert(key, qsizetype(m_rows.size()));
        m_rows.push_back(std::move(row));
    }
}

void CardDistribution::add(const QList<TransLogRecord> &records)
{
    for (const TransLogRecord &r : records)
        add(r);
}

void CardDistribution::addDayFile(const QString &path)
{
    const QFileInfo info(path);
    DbfTable t;
    t.open(info.absolutePath(), info.fileName(), {}, DbfTable::ReadOnly);
    const TransLogRecord::Fields fields(t);
    for (t.first(); !t.eof(); t.next())
        add(fields.read());
}

void CardDistribution::writeWorkTable(const QString &workFolder) const
{
    const TableDef def = CardDistTableDef();
    CreateStationTable(def, workFolder, def.name, true);
    DbfTable t;
    // Without its indexes, which the engine keeps only in memory: whoever
    // prints the table opens it with them, once the rows here are gone.
    t.open(workFolder, def.name + QStringLiteral(".DBF"), {}, DbfTable::Exclusive);
    for (const Row &row : m_rows) {
        const TransLogRecord r = row.record.unpack();
        t.append();
        for (const char *f : kCopied)
            t.fieldByName(QLatin1String(f)).setAsString(r.value(QLatin1String(f)));
        t.fieldByName(QStringLiteral("STATUS")).setAsString(QString(QLatin1Char(row.status)));
        t.fieldByName(QStringLiteral("IFIELD1")).setAsString((r.DATE + r.CARDNO).trimmed());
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
