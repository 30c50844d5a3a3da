/*
 * Builds the texts for one live record out of a few padding helpers. The server, remote and print
 * lines use field(), which fixes each column's width; the label uses wholeField(), which pads but
 * does not cut. TransactionColumnText() and CodeOfTransactionColumn() are a pair: the second
 * relies on the positions the first writes, so they must change together.
 */
#include "shell/LiveLines.h"

#include "comm/commsys/OnlineTransaction.h"
#include "store/Translate.h"

#include <QStringList>

namespace {

// Cut to width and blank-filled to width.
QString field(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

// Blank-filled to width, never cut.
QString atLeast(const QString &text, int width)
{
    return text.leftJustified(width, u' ');
}

// Blanks inside a value made non-breaking: a word-wrapped line breaks only
// between fields, never inside a door's or a holder's name.
QString unbroken(QString text)
{
    return text.replace(u' ', QChar::Nbsp);
}

// Blank-filled to width, never cut, and never broken by a wrap.
QString wholeField(const QString &text, int width)
{
    // Blanks are replaced before padding, so the filling stays ordinary blanks, where a wrap may
    // still happen.
    return atLeast(unbroken(text), width);
}

QString dateWithoutSlashes(const QString &date)
{
    // Positions 4 and 7 are skipped without a look at what they hold: "2024/05/17" becomes
    // "20240517".
    return date.mid(0, 4) + date.mid(5, 2) + date.mid(8, 2);
}

QString timeWithoutColons(const QString &time)
{
    // A time without seconds is accepted: "14:05" gives "1405", which field() then fills to six
    // characters.
    return time.mid(0, 2) + time.mid(3, 2) + time.mid(6, 2);
}

QString translatedDescription(const OnlineTransactionRecord &record)
{
    return Translate(record.Description.trimmed());
}

} // namespace

bool IsSoftwareEvent(const QString &code)
{
    static const QStringList codes { "Sa", "Sb", "Sh", "Si", "Sl" };
    return codes.contains(code);
}

QString TransactionServerLine(const OnlineTransactionRecord &record)
{
    // The holder is cut to 30 but filled to 35, so at least five blanks follow it and the door
    // name starts at offset 62 (3 + 8 + 6 + 10 + 35).
    return field(record.Code, 3) + field(dateWithoutSlashes(record.Date), 8) + field(timeWithoutColons(record.Time), 6)
        + field(record.Card, 10) + field(record.Holder.left(30), 35) + field(record.Door, 12);
}

QString RemoteTerminalLine(const OnlineTransactionRecord &record)
{
    return field(record.Code, 3) + field(record.Date, 10) + field(record.Time, 8) + field(record.Card, 10)
        + field(record.Holder, 30) + field(record.Unit, 2) + field(record.Reader, 2) + field(record.Controller, 12)
        + field(record.Door, 12) + field(record.Description, 30);
}

QString OnlinePrintLine(const OnlineTransactionRecord &record)
{
    // The two widths differ, so the description starts at offset 57 after a card and at 59 after a
    // user ID.
    const QString who = IsSoftwareEvent(record.Code) ? field(record.Holder, 12) : field(record.Card, 10);
    return field(record.Date, 10) + u' ' + field(record.Time, 8) + u' ' + field(record.Controller, 12) + u' '
        + field(record.Door, 12) + u' ' + who + u' ' + translatedDescription(record);
}

QString LastTransactionText(const OnlineTransactionRecord &record)
{
    return unbroken(Translate(QStringLiteral("Last Trans. :"))) + u' ' + wholeField(record.Date, 10) + u' '
        + wholeField(record.Time, 5) + u' ' + wholeField(record.Controller, 12) + u' ' + wholeField(record.Door, 12)
        + u' ' + wholeField(record.Card, 10) + u' ' + wholeField(record.Holder, 35) + u' '
        + unbroken(translatedDescription(record));
}

QString TransactionColumnText(const OnlineTransactionRecord &record)
{
    return u'(' + record.Code + QStringLiteral(") ") + translatedDescription(record);
}

QString CodeOfTransactionColumn(const QString &text)
{
    // "(Ag) Text" gives "Ag". This holds for two-character codes; a one-character code would bring
    // the closing bracket along.
    return text.size() > 2 ? text.mid(1, 2) : QString();
}
