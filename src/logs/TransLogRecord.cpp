/*
 * Carries day-file records between table rows, the fifteen texts of a TransLogRecord and a packed
 * byte form. A field's position in fieldNames() ties these together: member() turns it into the
 * matching text, and reading, writing, export and packing go through it. A reader opens the file
 * with openDayFile, which refuses one lacking a needed field, then walks the rows with a Fields;
 * Packed keeps a record as bytes until unpack() makes texts of it again.
 */
#include "logs/TransLogRecord.h"

#include "dbase/DbfTable.h"
#include "platform/CodePage.h"

#include <QFileInfo>

namespace {

// The list below must keep the order of fieldNames(), or values land under the wrong names without
// an error. The index must be 0 to 14. Callers with a const record cast the const away, but only
// read through the result.
QString *member(TransLogRecord &r, int index)
{
    QString *fields[] = { &r.SITENM, &r.DATE, &r.TIME, &r.TRANS_CODE, &r.TRANS_DESC, &r.BUSNO, &r.UNITNO, &r.READERNO,
        &r.CONTNAME, &r.DRNAME, &r.CARDNO, &r.NAME, &r.DEPT, &r.JOB, &r.IFIELD };
    return fields[index];
}

} // namespace

const QStringList &TransLogRecord::fieldNames()
{
    static const QStringList names = { QStringLiteral("SITENM"), QStringLiteral("DATE"), QStringLiteral("TIME"),
        QStringLiteral("TRANS_CODE"), QStringLiteral("TRANS_DESC"), QStringLiteral("BUSNO"), QStringLiteral("UNITNO"),
        QStringLiteral("READERNO"), QStringLiteral("CONTNAME"), QStringLiteral("DRNAME"), QStringLiteral("CARDNO"),
        QStringLiteral("NAME"), QStringLiteral("DEPT"), QStringLiteral("JOB"), QStringLiteral("IFIELD") };
    return names;
}

const QStringList &TransLogRecord::exportFieldNames()
{
    static const QStringList names = fieldNames().mid(1);
    return names;
}

QStringList TransLogRecord::values() const
{
    QStringList out;
    auto &self = const_cast<TransLogRecord &>(*this);
    for (int i = 0; i < fieldNames().size(); ++i)
        out << *member(self, i);
    return out;
}

QStringList TransLogRecord::exportValues() const
{
    return values().mid(1);
}

// Case does not matter, as the list is upper-case. An unknown name gives an empty string, just as
// a blank field does.
QString TransLogRecord::value(const QString &fieldName) const
{
    const int i = fieldNames().indexOf(fieldName.toUpper());
    return i < 0 ? QString() : *member(const_cast<TransLogRecord &>(*this), i);
}

void TransLogRecord::openDayFile(DbfTable &table, const QString &path, const QStringList &needed)
{
    const QFileInfo info(path);
    table.open(info.absolutePath(), info.fileName(), {}, DbfTable::ReadOnly);
    // A table lacking fields is closed before the error goes on, so a failed call does not leave
    // it open.
    try {
        requireFields(table, needed);
    } catch (const DbfError &) {
        table.close();
        throw;
    }
}

void TransLogRecord::requireFields(const DbfTable &table, const QStringList &needed)
{
    // Gathered in full before raising, so that one error names the whole lack, as in "no fields
    // DATE, TIME".
    QStringList missing;
    for (const QString &name : needed)
        if (!table.hasField(name))
            missing << name;
    if (!missing.isEmpty())
        throw DbfError(DbfError::BadFieldName, table.filePath(),
            (missing.size() == 1 ? QStringLiteral("no field %1") : QStringLiteral("no fields %1"))
                .arg(missing.join(QStringLiteral(", "))));
}

TransLogRecord TransLogRecord::read(DbfTable &table)
{
    return Fields(table).read();
}

void TransLogRecord::write(DbfTable &table) const
{
    auto &self = const_cast<TransLogRecord &>(*this);
    for (int i = 0; i < fieldNames().size(); ++i)
        table.fieldByName(fieldNames().at(i)).setAsString(*member(self, i));
}

TransLogRecord::Fields::Fields(DbfTable &table)
    : m_table(&table)
{
    for (int i = 0; i < fieldNames().size(); ++i)
        if (table.hasField(fieldNames().at(i)))
            m_present.emplace_back(i, table.fieldByName(fieldNames().at(i)));
}

TransLogRecord TransLogRecord::Fields::read() const
{
    TransLogRecord r;
    for (const auto &[i, field] : m_present)
        *member(r, i) = field.asString();
    return r;
}

void TransLogRecord::Fields::write(const TransLogRecord &record) const
{
    if (m_present.size() != size_t(fieldNames().size())) {
        record.write(*m_table); // names the first field the table lacks
        return;
    }
    auto &r = const_cast<TransLogRecord &>(record);
    for (const auto &[i, field] : m_present) {
        DbfField f = field;
        f.setAsString(*member(r, i));
    }
}

TransLogRecord::Packed::Packed(const TransLogRecord &record)
{
    auto &r = const_cast<TransLogRecord &>(record);
    // The ends are running totals: texts "AB", "1234" and "" give 2, 6 and 6.
    for (size_t i = 0; i < m_ends.size(); ++i) {
        m_bytes += CodePage::encode(*member(r, int(i)));
        m_ends[i] = quint32(m_bytes.size());
    }
}

// A field starts where the one before it ends: with ends 2, 6 and 6, field 1 is the four bytes
// from 2 and field 2 is empty. The view points into m_bytes, so it must not outlive this Packed.
QByteArrayView TransLogRecord::Packed::field(int index) const
{
    const quint32 begin = index == 0 ? 0 : m_ends[index - 1];
    return QByteArrayView(m_bytes).sliced(begin, m_ends[index] - begin);
}

TransLogRecord TransLogRecord::Packed::unpack() const
{
    TransLogRecord r;
    for (size_t i = 0; i < m_ends.size(); ++i) {
        const QByteArrayView bytes = field(int(i));
        *member(r, int(i)) = CodePage::decode(bytes.data(), bytes.size());
    }
    return r;
}
