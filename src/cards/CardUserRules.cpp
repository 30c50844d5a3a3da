/*
 * Holds card user rules that work on plain values and on tables handed in or opened here.
 * IsFingerIdTaken brings both sides of its comparison to one form with FingerIdText, and
 * ReadFingerCells splits one controller's packed cells into their in and out halves.
 */
#include "cards/CardUserRules.h"

#include "dbase/DbfTable.h"

namespace {

// Kind F with bus 1 and unit 2 names the field "F0102".
QString cell(DbfTable &t, QChar kind, int bus, int unit)
{
    return t.fieldByName(QString(kind) + QString::asprintf("%02d%02d", bus, unit)).asString();
}

// From "0205", position 0 gives 2 and position 2 gives 5; a short or non-digit part gives 0.
int count(const QString &text, int from)
{
    const QString part = text.mid(from, 2);
    if (part.size() != 2 || !part.at(0).isDigit() || !part.at(1).isDigit())
        return 0;
    return part.toInt();
}

} // namespace

QDate AddWholeYears(const QDate &date, int years)
{
    const int year = date.year() + years;
    // Capping the day keeps the date valid: 2024/02/29 plus one year takes min(29, 28).
    const int day = std::min(date.day(), QDate(year, date.month(), 1).daysInMonth());
    return QDate(year, date.month(), day);
}

QString FingerIdText(const QString &id)
{
    const QString trimmed = id.trimmed();
    if (trimmed.size() > 5)
        return trimmed;
    for (QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return trimmed;
    return trimmed.rightJustified(5, u'0');
}

bool IsFingerIdTaken(const QString &folder, const QString &fid, const QString &ownCard)
{
    const QString wanted = FingerIdText(fid);
    if (wanted == u"00000")
        return false;
    DbfTable users;
    users.open(folder, QStringLiteral("Kx7USER.DBF"), {}, DbfTable::ReadOnly);
    for (users.first(); !users.eof(); users.next()) {
        const QString held = FingerIdText(users.fieldByName(QStringLiteral("T_RX7000_FPID")).asString());
        if (held == u"00000" || held != wanted)
            continue;
        // ownCard must be in the stored key form, or the card's own row counts as another holder.
        if (ownCard.isEmpty() || users.fieldByName(QStringLiteral("T_CARDNO")).asString().trimmed() != ownCard)
            return true;
    }
    return false;
}

FingerCells ReadFingerCells(DbfTable &fingers, const QString &card, int bus, int unit)
{
    FingerCells cells;
    if (!fingers.findKey(card))
        return cells;
    cells.userId = cell(fingers, u'F', bus, unit);
    const QString templates = cell(fingers, u'T', bus, unit);
    cells.inTemplateId = templates.left(4);
    cells.outTemplateId = templates.mid(4, 4);
    const QString counts = cell(fingers, u'E', bus, unit);
    cells.inCount = count(counts, 0);
    cells.outCount = count(counts, 2);
    // Filled to two characters so that both at() calls stay in range: "1" becomes "10", in type 1
    // and out type 0.
    const QString types = cell(fingers, u'R', bus, unit).leftJustified(2, u'0');
    cells.inType = types.at(0) == u'1' ? u'1' : u'0';
    cells.outType = types.at(1) == u'1' ? u'1' : u'0';
    return cells;
}
