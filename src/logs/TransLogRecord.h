#pragma once
// One record of a day file (TR<yyyymmdd>.DBF) as the transaction tools read
// and write it: the fifteen text fields in file order.

#include "dbase/DbfTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

struct TransLogRecord
{
    QString SITENM, DATE, TIME, TRANS_CODE, TRANS_DESC, BUSNO, UNITNO, READERNO, CONTNAME, DRNAME, CARDNO, NAME, DEPT,
        JOB, IFIELD;

    // The fifteen field names, SITENM first.
    static const QStringList &fieldNames();
    // DATE to IFIELD: the fourteen fields the exports write.
    static const QStringList &exportFieldNames();

    QStringList values() const; // in fieldNames() order
    QStringList exportValues() const; // in exportFieldNames() order
    QString value(const QString &fieldName) const;

    // Opens the day file at path read-only, or raises DbfError: as the
    // engine refuses it, or BadFieldName naming the fields of needed it
    // lacks, so that a reader never takes a missing field for a blank one.
    static void openDayFile(DbfTable &table, const QString &path, const QStringList &needed);
    // Raises DbfError BadFieldName naming the fields of needed that the open
    // table lacks; the table stays open.
    static void requireFields(const DbfTable &table, const QStringList &needed);

    // The table's current row; a field the table lacks reads empty.
    static TransLogRecord read(DbfTable &table);
    // Sets every field of the row being appended or edited.
    void write(DbfTable &table) const;

    // The handles of the fields one open table has, looked up once: callers
    // that walk many rows make one when they open the table and use it while
    // the table stays open.
    class Fields
    {
    public:
        explicit Fields(DbfTable &table);
        // As TransLogRecord::read and write.
        TransLogRecord read() const;
        void write(const TransLogRecord &record) const;

    private:
        DbfTable *m_table;
        std::vector<std::pair<int, DbfField>> m_present; // by position in fieldNames()
    };

    // A record held compactly while a day file is read through: its fields in
    // the code page's bytes, one after the other (a blank field costs
    // nothing), about a fifth of the memory of the record's texts. It gives
    // back the texts it was made of, exactly.
    class Packed
    {
    public:
        explicit Packed(const TransLogRecord &record);
        TransLogRecord unpack() const;
        // A field's bytes, by position in fieldNames().
        QByteArrayView field(int index) const;

    private:
        QByteArray m_bytes;
        // Where each field ends in m_bytes. Not 16 bits: the texts of a
        // foreign day file's record may add up to more than 65,535 bytes
        // (binary numbers read as longer texts than their fields).
        std::array<quint32, 15> m_ends {};
    };
};
