#include "logs/CardDistribution.h"

#include "dbase/DbfTable.h"
#include "store/TableStructures.h"

#include <QFileInfo>

#include <algorithm>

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

void CardDistribution::add(const QList<TransLogRecord> &records)
{
    for (const TransLogRecord &r : records) {
        if (!passes(r))
            continue;
        const QString key = (r.DATE + r.CARDNO).trimmed();
        const Row row { r, statusOf(r.TRANS_CODE) };
        const auto found = m_rowOfKey.constFind(key);
        if (found != m_rowOfKey.cend()) {
            m_rows[*found] = row;
        } else {
            m_rowOfKey.insert(key, m_rows.size());
            m_rows << row;
        }
    }
}

QList<CardDistribution::Row> CardDistribution::rows() const
{
    return m_rows;
}

QList<CardDistribution::Row> CardDistribution::listed() const
{
    QList<Row> out;
    for (const Row &r : m_rows)
        if (r.status == u'I')
            out << r;
    auto key = [](const Row &r) {
        return r.record.DATE.leftJustified(10) + r.record.TIME.leftJustified(8) + r.record.CARDNO;
    };
    std::stable_sort(out.begin(), out.end(), [&](const Row &a, const Row &b) { return key(a) < key(b); });
    return out;
}

void CardDistribution::writeWorkTable(const QString &workFolder) const
{
    const TableDef def = CardDistTableDef();
    CreateStationTable(def, workFolder, def.name, true);
    DbfTable t;
    t.open(workFolder, def.name + QStringLiteral(".DBF"), def.indexes, DbfTable::Exclusive);
    for (const Row &row : m_rows) {
        const TransLogRecord &r = row.record;
        t.append();
        for (const char *f : { "DATE", "TIME", "CONTNAME", "DRNAME", "CARDNO", "NAME", "DEPT", "JOB" })
            t.fieldByName(QLatin1String(f)).setAsString(r.value(QLatin1String(f)));
        t.fieldByName(QStringLiteral("STATUS")).setAsString(QString(row.status));
        t.fieldByName(QStringLiteral("IFIELD1")).setAsString((r.DATE + r.CARDNO).trimmed());
        t.fieldByName(QStringLiteral("IFIELD2")).setAsString(r.DATE + r.TIME + r.CARDNO);
        t.post();
    }
    t.close();
}

QList<TransLogRecord> CardDistribution::readDayFile(const QString &path)
{
    const QFileInfo info(path);
    DbfTable t;
    t.open(info.absolutePath(), info.fileName(), {}, DbfTable::ReadOnly);
    QList<TransLogRecord> out;
    for (t.first(); !t.eof(); t.next())
        out << TransLogRecord::read(t);
    return out;
}
