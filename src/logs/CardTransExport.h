#pragma once
// The card transaction export: per card and day file the earliest "I" (in)
// and the latest "O" (out) of the card access transactions, written for
// outside systems as fixed-width lines (EXPORT/<day file>.TXT) or delimited
// lines (.CSV). The reduction runs in memory:
//  - records in card, then time order (equal ones in file order);
//  - the direction: "In + Out Reader" by the code (second letter "b", "i" or
//    "o" is out, anything else in); "In Reader Only" the first record of a
//    card is in and every later one out;
//  - per card and direction one line, kept when earlier (in) or later (out)
//    than the one held;
//  - lines in card, time, direction order.
// Fixed-width line: date yyyymmdd, time hhmmss, bus, unit, [door], card,
// "I"/"O", each value as stored (29 characters, 31 with the door).

#include "logs/TransLogRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace CardTransExport {

enum class Direction { InReaderOnly, InOutReader };

struct Options
{
    Direction direction = Direction::InReaderOnly;
    bool includeFingerprint = false;
    bool includeDoor = false;
};

struct Line
{
    QString date; // yyyymmdd
    QString time; // hhmmss
    QString bus, unit, door, card;
    QChar direction; // 'I' or 'O'
};

// "Ca", "Cb", "Cn", "Co", and with fingerprints "Ia", "Ib", "Ih", "Ii".
QStringList codes(bool includeFingerprint);
QList<Line> reduce(const QList<TransLogRecord> &records, Direction direction);
QString fixedLine(const Line &line, bool includeDoor);
QString csvLine(const Line &line, bool includeDoor, const QString &startDelimiter, const QString &endDelimiter);

// The records of the export's codes in a day file, in CARDNO order. Raises DbfError.
QList<TransLogRecord> readDayFile(const QString &path, bool includeFingerprint);
// Exports one day file to exportFolder/<its name>.TXT or .CSV (replaced);
// returns the number of lines written, 0 (and no file) when the day file
// holds none of the codes. Raises DbfError or std::runtime_error.
int exportDayFile(const QString &path, const QString &exportFolder, const Options &options, bool csv,
    const QString &startDelimiter, const QString &endDelimiter);

} // namespace CardTransExport
