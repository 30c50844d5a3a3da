/*
 * Reduces the card records of a day file to at most one "I" and one "O" line per card and writes
 * them as text. exportDayFile runs the whole path: readDayFile selects by code, reduce picks the
 * lines, and fixedLine or csvLine shapes each one. Both shapes take their columns from the same
 * helper, so their order stays alike.
 */
#include "logs/CardTransExport.h"

#include "dbase/DbfCondition.h"
#include "dbase/DbfQuery.h"
#include "store/ExportText.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace CardTransExport {

QStringList codes(bool includeFingerprint)
{
    QStringList out = { QStringLiteral("Ca"), QStringLiteral("Cb"), QStringLiteral("Cn"), QStringLiteral("Co") };
    if (includeFingerprint)
        out << QStringLiteral("Ia") << QStringLiteral("Ib") << QStringLiteral("Ih") << QStringLiteral("Ii");
    return out;
}

QList<Line> reduce(const QList<TransLogRecord> &records, Direction direction)
{
    // Card (blank-padded as the work table's key) and time; stable, so equal
    // keys keep their order.
    QList<TransLogRecord> sorted = records;
    // Padding keeps the card apart from the time: unpadded, card "12" followed by "08:00:00" would
    // sort among cards beginning "120".
    auto key = [](const TransLogRecord &r) { return r.CARDNO.leftJustified(10) + r.TIME; };
    std::stable_sort(sorted.begin(), sorted.end(),
        [&](const TransLogRecord &a, const TransLogRecord &b) { return key(a) < key(b); });

    QMap<QString, Line> kept; // card + direction
    QString previousCard;
    bool first = true;
    for (const TransLogRecord &r : sorted) {
        QChar dir;
        if (direction == Direction::InOutReader) {
            const QChar second = r.TRANS_CODE.size() > 1 ? r.TRANS_CODE.at(1) : QChar();
            // Of the exported codes "Cb", "Co", "Ib" and "Ii" are out, and "Ca", "Cn", "Ia" and
            // "Ih" are in. A code shorter than two letters counts as in.
            dir = (second == u'b' || second == u'i' || second == u'o') ? u'O' : u'I';
        } else {
            // This relies on the sort having put a card's records together. The first flag is
            // needed for a blank card number, which would otherwise equal the empty previousCard
            // and start as out.
            dir = (first || r.CARDNO != previousCard) ? u'I' : u'O';
        }
        first = false;
        previousCard = r.CARDNO;
        // The separators at fixed positions are skipped: "2024/01/31" becomes "20240131" and
        // "08:15:30" becomes "081530".
        Line line { r.DATE.mid(0, 4) + r.DATE.mid(5, 2) + r.DATE.mid(8, 2),
            r.TIME.mid(0, 2) + r.TIME.mid(3, 2) + r.TIME.mid(6, 2), r.BUSNO, r.UNITNO, r.READERNO, r.CARDNO, dir };
        const QString slot = r.CARDNO + dir;
        auto found = kept.find(slot);
        if (found == kept.end())
            kept.insert(slot, line);
        else if ((dir == u'I' && line.time < found->time) || (dir == u'O' && line.time > found->time))
            *found = line;
    }
    QList<Line> out = kept.values();
    // The map yields lines by card and direction, so they are sorted again by time within a card;
    // at the same time 'I' comes before 'O'.
    std::stable_sort(out.begin(), out.end(), [](const Line &a, const Line &b) {
        return std::tuple(a.card.leftJustified(10), a.time, a.direction.unicode())
            < std::tuple(b.card.leftJustified(10), b.time, b.direction.unicode());
    });
    return out;
}

namespace {

QStringList values(const Line &line, bool includeDoor)
{
    QStringList v = { line.date, line.time, line.bus, line.unit };
    if (includeDoor)
        v << line.door;
    v << line.card << QString(line.direction);
    return v;
}

} // namespace

QString fixedLine(const Line &line, bool includeDoor)
{
    return values(line, includeDoor).join(QString());
}

QString csvLine(const Line &line, bool includeDoor, const QString &startDelimiter, const QString &endDelimiter)
{
    const QStringList v = values(line, includeDoor);
    QList<ExportField> fields;
    for (int i = 0; i < v.size(); ++i)
        fields << ExportField { QString::number(i), 0 };
    return ExportText(ExportText::Format::Csv, startDelimiter, endDelimiter).line(fields, v, false);
}

QList<TransLogRecord> readDayFile(const QString &path, bool includeFingerprint)
{
    const QFileInfo info(path);
    DbfQuery query;
    query.select(info.absolutePath(), info.fileName(),
        DbfCondition::in(QStringLiteral("TRANS_CODE"), codes(includeFingerprint)), { QStringLiteral("CARDNO") });
    QList<TransLogRecord> out;
    // The fields are bound to the query's table, so the select has to come first.
    const TransLogRecord::Fields fields(query.table());
    for (query.first(); !query.eof(); query.next())
        out << fields.read();
    return out;
}

int exportDayFile(const QString &path, const QString &exportFolder, const Options &options, bool csv,
    const QString &startDelimiter, const QString &endDelimiter)
{
    const QList<TransLogRecord> records = readDayFile(path, options.includeFingerprint);
    // Returning here, before the folder is made, means a day without matching records leaves
    // nothing on disk.
    if (records.isEmpty())
        return 0;
    QStringList lines;
    for (const Line &line : reduce(records, options.direction))
        lines << (csv ? csvLine(line, options.includeDoor, startDelimiter, endDelimiter)
                      : fixedLine(line, options.includeDoor));
    QDir().mkpath(exportFolder);
    // Only the last suffix is replaced: "TR20240131.DBF" becomes "TR20240131.CSV".
    const QString target
        = QDir(exportFolder)
              .filePath(QFileInfo(path).completeBaseName() + (csv ? QStringLiteral(".CSV") : QStringLiteral(".TXT")));
    ExportText::writeFile(target, lines);
    return int(lines.size());
}

} // namespace CardTransExport
