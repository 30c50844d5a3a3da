/*
 * Judges a time in and a time out against a start and an end, and builds the flags and the text
 * side by side. Both public builders go through build, which differs for them just in the
 * Overnight value: it changes the late-out test and the worked minutes. Inside build the cases
 * without hours or swipes return early; otherwise the parts are joined in a fixed order and the
 * finished text is then matched whole to get its final wording. A changed part text or order
 * therefore has to be changed in those matches too.
 */
#include "attendance/StatusBuilder.h"

#include "attendance/AttendanceTime.h"

namespace {

// Left at its defaults it means a day within one date, and the two dates are then not looked at.
struct Overnight
{
    bool on = false;
    QString dateOut;
    QString dateIn;
};

// Positions count from 1, as in the header's description of STATUS; a shorter status is filled
// with "0" up to pos first.
void setPos(QString &status, int pos, QChar value)
{
    if (status.size() < pos)
        status = status.leftJustified(pos, QLatin1Char('0'));
    status[pos - 1] = value;
}

void addPart(QString &text, const QString &part)
{
    if (!text.isEmpty())
        text += QLatin1Char('+');
    text += part;
}

// Whether the time out counts as "Late Out".
bool isLateOut(const QString &out, const QString &start, const QString &end, bool overnight)
{
    // An out equal to the end counts as late here, but as early in both overnight cases below.
    if (!overnight)
        return !(out < end);
    // For a shift within one day, an out before the start is taken as past midnight: for 08:00 to
    // 17:00, 01:00 is late.
    if (start < end)
        return out > end || out < start;
    // For a shift across midnight the late outs lie between its end and its next start: for 22:00
    // to 06:00, 07:00 is late and 23:00 is early.
    return out > end && out < start;
}

int workedMinutes(const QString &in, const QString &out, const Overnight &overnight)
{
    const int inMinutes = TimeToMinutes(in);
    const int outMinutes = TimeToMinutes(out);
    if (!overnight.on)
        return outMinutes - inMinutes;
    // 22:00 to 06:00 gives 1440 - 1320 + 360 = 480 minutes. The dates are needed just when the out
    // is not below the in: 08:00 to 09:00 on another date gives 1500.
    if (outMinutes < inMinutes)
        return 1440 - inMinutes + outMinutes;
    if (overnight.dateOut != overnight.dateIn)
        return outMinutes - inMinutes + 1440;
    return outMinutes - inMinutes;
}

StatusResult build(StatusMode mode, bool shiftFound, const QString &in, const QString &oldStatus,
    const QString &minWorkText, const QString &end, const QString &start, const QString &out,
    const Overnight &overnight)
{
    const bool day = mode == StatusMode::Day;
    StatusResult r;
    // mid(7, 8) is positions 8 to 15, kept while the first seven start again at "0". Both modes
    // end with at least 15 characters.
    if (day)
        r.status = QStringLiteral("0000000") + oldStatus.mid(7, 8).trimmed().leftJustified(8, QLatin1Char('0'));
    else
        r.status = oldStatus.leftJustified(15, QLatin1Char('0'));

    if (!shiftFound) {
        setPos(r.status, 7, QLatin1Char('0'));
        r.text = QStringLiteral("Unknown Shift");
        return r;
    }
    // Both must be unset; a lone "00:00" can be a shift that starts or ends at midnight.
    if (IsNoTime(start) && IsNoTime(end)) {
        if (day) {
            r.text = QStringLiteral("Non-Working Day");
            setPos(r.status, 7, QLatin1Char('1'));
        } else {
            r.text = QStringLiteral("No Meal Break");
        }
        return r;
    }
    if (IsNoTime(in) && IsNoTime(out)) {
        if (day) {
            setPos(r.status, 6, QLatin1Char('1'));
            r.text = QStringLiteral("Absent");
        } else {
            // Meal break mode carries the old status over, so flags of an earlier evaluation have
            // to be taken back here.
            setPos(r.status, 12, QLatin1Char('0'));
            setPos(r.status, 13, QLatin1Char('0'));
            r.text = QStringLiteral("No Meal Break");
        }
        return r;
    }
    // Goes first in the text, before the part of the swipe that is there; the matches below rely
    // on that order.
    if (IsNoTime(in) || IsNoTime(out)) {
        addPart(r.text, QStringLiteral("I/Complete"));
        if (day)
            setPos(r.status, 5, QLatin1Char('1'));
    }
    if (!IsNoTime(in)) {
        // A time in equal to the start is "Early In". In meal break mode one position holds either
        // result, "1" for early and "2" for late.
        if (in > start) {
            addPart(r.text, QStringLiteral("Late In"));
            day ? setPos(r.status, 3, QLatin1Char('1')) : setPos(r.status, 13, QLatin1Char('2'));
        } else {
            addPart(r.text, QStringLiteral("Early In"));
            day ? setPos(r.status, 1, QLatin1Char('1')) : setPos(r.status, 13, QLatin1Char('1'));
        }
    }
    if (!IsNoTime(out)) {
        if (isLateOut(out, start, end, overnight.on)) {
            addPart(r.text, QStringLiteral("Late Out"));
            day ? setPos(r.status, 4, QLatin1Char('1')) : setPos(r.status, 12, QLatin1Char('2'));
        } else {
            addPart(r.text, QStringLiteral("Early Out"));
            day ? setPos(r.status, 2, QLatin1Char('1')) : setPos(r.status, 12, QLatin1Char('1'));
        }
    }

    if (day) {
        if (r.text == QLatin1String("Early In+Late Out")) {
            // A minimum of 10:00 with 07:55 in and 17:05 out gives 550 minutes against 600, so the
            // day reads as an early out though the clock time was late. Position 4 stays set
            // beside position 2.
            if (!IsNoTime(minWorkText) && workedMinutes(in, out, overnight) < TimeToMinutes(minWorkText)) {
                r.text = QStringLiteral("Early In+Early Out");
                setPos(r.status, 2, QLatin1Char('1'));
            } else {
                r.text += QStringLiteral("(Good)");
            }
        } else if (r.text == QLatin1String("I/Complete+Early In")) {
            r.text = QStringLiteral("Early In+I/Complete(Warning)");
        } else if (r.text == QLatin1String("I/Complete+Late In")) {
            r.text = QStringLiteral("Late In+I/Complete(Warning)");
        } else if (r.text == QLatin1String("I/Complete+Early Out") || r.text == QLatin1String("I/Complete+Late Out")) {
            r.text += QStringLiteral("(Warning)");
        }
        return r;
    }

    // The parts were joined with the in first, and this table puts the break out first. For a
    // break of 12:00 to 13:00, out at 12:05 and in at 12:55 join as "Early In+Late Out" and become
    // "Late Out+Early In(Good)", with "2" in position 12 and "1" in position 13.
    static const std::pair<const char *, const char *> kMealRenames[] = {
        { "Early In+Early Out", "Early Out+Early In" },
        { "Early In+Late Out", "Late Out+Early In(Good)" },
        { "Late In+Early Out", "Early Out+Late In" },
        { "Late In+Late Out", "Late Out+Late In" },
        { "I/Complete+Early Out", "Early Out+I/Complete(Warning)" },
        { "I/Complete+Late Out", "Late Out+I/Complete(Warning)" },
        { "I/Complete+Early In", "I/Complete+Early In(Warning)" },
        { "I/Complete+Late In", "I/Complete+Late In(Warning)" },
    };
    for (const auto &[from, to] : kMealRenames)
        if (r.text == QLatin1String(from)) {
            r.text = QLatin1String(to);
            break;
        }
    return r;
}

} // namespace

StatusResult BuildStatus(StatusMode mode, bool shiftFound, const QString &in, const QString &oldStatus,
    const QString &minWorkText, const QString &end, const QString &start, const QString &out)
{
    return build(mode, shiftFound, in, oldStatus, minWorkText, end, start, out, Overnight());
}

StatusResult BuildOverNightStatus(StatusMode mode, bool shiftFound, const QString &in, const QString &oldStatus,
    const QString &minWorkText, const QString &end, const QString &start, const QString &dateOut, const QString &dateIn,
    const QString &out)
{
    return build(mode, shiftFound, in, oldStatus, minWorkText, end, start, out, { true, dateOut, dateIn });
}
