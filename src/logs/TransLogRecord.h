#pragma once
// One record of a day file (TR<yyyymmdd>.DBF) as the transaction tools read
// and write it: the fifteen text fields in file order.

#include "dbase/DbfTable.h"

#include <QString>
#include <QStringList>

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
};
