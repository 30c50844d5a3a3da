#pragma once
// The card user distribution report ("In without Out"): per day and card the
// last entry or exit record of the selected day files that passes the tests
// (time window, card range, door, entry/exit code), in file order; the cards
// whose last such record is an entry are listed, in date, time, card order.
// Entry: "Ca", "Cm", "Ia", "Ih"; exit: "Cb", "Co", "Ib", "Ii"; every other
// code ("Cn" among them) is ignored.
//
// The day files are read record by record; what is held is one packed row
// per day and card, until the work table is written. The listing is printed
// from the work table.

#include "logs/TransLogRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class CardDistribution
{
public:
    // "hh:mm:00" .. "hh:mm:59".
    void setWindow(int fromHour, int fromMinute, int toHour, int toMinute);
    bool cardRangeOn = false;
    QString cardFrom, cardTo;
    bool doorOn = false;
    QString door;

    // 'I', 'O', or a null QChar for a code that is neither.
    static QChar statusOf(const QString &code);
    bool passes(const TransLogRecord &record) const;
    // Adds a record after those added before (a later passing record of the
    // same day and card replaces the earlier one).
    void add(const TransLogRecord &record);
    void add(const QList<TransLogRecord> &records);
    // The fields of a day file the report reads.
    static const QStringList &readFields();
    // Adds every record of a day file in file order, once it has been read
    // through: a file that cannot be read adds nothing. Raises DbfError: the
    // engine's, or BadFieldName naming the read fields the file lacks.
    void addDayFile(const QString &path);
    // The rows kept, one per day and card.
    qsizetype rowCount() const { return qsizetype(m_kept.rows.size()); }

    // Writes the rows to workFolder/Kx7REPORT.DBF made anew in the report's
    // layout, in the order their day and card were first seen. Raises DbfError.
    void writeWorkTable(const QString &workFolder) const;
    // Stands the work table (open with the layout's indexes) on the listing:
    // the rows with status "I", in date, time, card order.
    static void showListed(DbfTable &work);

private:
    struct Row
    {
        TransLogRecord::Packed record; // the fields the work table takes
        char status; // 'I' or 'O'
    };
    // The last row of each date + card, in the order the keys were first seen.
    struct Kept
    {
        QHash<QString, qsizetype> rowOfKey;
        std::vector<Row> rows;

        void keep(const QString &key, Row row);
    };
    // The row the work table takes of a passing record.
    static Row rowOf(const TransLogRecord &record);

    QString m_start = QStringLiteral("00:00:00");
    QString m_end = QStringLiteral("23:59:59");
    Kept m_kept;
};
