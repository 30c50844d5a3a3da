#pragma once
// The selection of the transaction log report and its CSV export: which
// records of the chosen day files are listed. Two parts:
//  - the range part (card numbers, card holder names) that narrows the
//    select over each day file (condition());
//  - the per-record chain (passes()), in order: time window, transaction
//    type, department, job title, controller, door. The first test that fails
//    drops the record.
// Each criterion is off while its "Don't Care" box is ticked. A name list is
// read up to its first blank name; a record's name is compared exactly
// (case-sensitive) and only a ticked entry lets it through.

#include "dbase/DbfCondition.h"

#include <QList>
#include <QString>

struct TransLogRecord;

class TransLogFilter
{
public:
    // The entries of the transaction type list: the first 160 codes of the
    // code table (families S to I; the reader card codes "Ra".."Rf" are not
    // listed, so a type filter drops them).
    static constexpr int TypeCount = 160;

    struct Entry
    {
        QString name; // a code for the type list, a name for the name lists
        bool ticked = false;
    };

    struct NameList
    {
        bool on = false; // "Don't Care" unticked
        QList<Entry> entries;
        // The names up to the first blank one.
        int usedCount() const;
        bool passes(const QString &value) const;
    };

    // Which edit an out-of-order window puts the focus on.
    enum class WindowFault { None, FromHour, FromMinute };
    // To before From: by hours, or by minutes when the hours are equal.
    static WindowFault checkWindow(int fromHour, int fromMinute, int toHour, int toMinute);

    TransLogFilter();

    // "hh:mm:00" to "hh:mm:59".
    void setWindow(int fromHour, int fromMinute, int toHour, int toMinute);
    QString windowStart() const { return m_start; }
    QString windowEnd() const { return m_end; }

    bool typeFilterOn = false;
    QList<Entry> types; // TypeCount entries, codes in table order, none ticked
    NameList departments, jobs, controllers, doors;

    bool cardRangeOn = false;
    QString cardFrom, cardTo;
    bool nameRangeOn = false;
    QString nameFrom, nameTo;

    // The card and name ranges as a select condition (empty when both are off).
    DbfCondition condition() const;
    bool passesRanges(const TransLogRecord &record) const;
    // The per-record chain.
    bool passes(const TransLogRecord &record) const;

private:
    QString m_start;
    QString m_end;
};
