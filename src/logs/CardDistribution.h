#pragma once
// The card user distribution report ("In without Out"): per day and card the
// last entry or exit record of the selected day files that passes the tests
// (time window, card range, door, entry/exit code), in file order; the cards
// whose last such record is an entry are listed, in date, time, card order.
// Entry: "Ca", "Cm", "Ia", "Ih"; exit: "Cb", "Co", "Ib", "Ii"; every other
// code ("Cn" among them) is ignored.

#include "logs/TransLogRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CardDistribution
{
public:
    struct Row
    {
        TransLogRecord record;
        QChar status; // 'I' or 'O'
    };

    // "hh:mm:00" .. "hh:mm:59".
    void setWindow(int fromHour, int fromMinute, int toHour, int toMinute);
    bool cardRangeOn = false;
    QString cardFrom, cardTo;
    bool doorOn = false;
    QString door;

    // 'I', 'O', or a null QChar for a code that is neither.
    static QChar statusOf(const QString &code);
    bool passes(const TransLogRecord &record) const;
    // Adds a day file's records in file order (a later passing record of the
    // same day and card replaces the earlier one).
    void add(const QList<TransLogRecord> &records);
    // Every kept row, one per day and card.
    QList<Row> rows() const;
    // The rows with status "I", in date, time, card order.
    QList<Row> listed() const;

    // Writes rows() to workFolder/Kx7REPORT.DBF made anew in the report's
    // layout. Raises DbfError.
    void writeWorkTable(const QString &workFolder) const;
    // Every record of a day file in file order. Raises DbfError.
    static QList<TransLogRecord> readDayFile(const QString &path);

private:
    QString m_start = QStringLiteral("00:00:00");
    QString m_end = QStringLiteral("23:59:59");
    // The row of each date + card; m_rows keeps them in first-seen order.
    QHash<QString, qsizetype> m_rowOfKey;
    QList<Row> m_rows;
};
