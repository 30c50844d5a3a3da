/*
 * Turns the codes stored in the guard tour log into translated words by using the digit as an
 * index into a table of texts. The log listings call these functions from their print handlers.
 */
#include "guardtour/GuardTourLogTexts.h"

#include "report/ReportServices.h"

#include <array>

namespace {

QString translated(const char *text)
{
    return ReportServices::current().translate(QLatin1String(text));
}

} // namespace

QString ScheduleDayText(const QString &code)
{
    static const std::array<const char *, 8> days
        = { "Holiday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
    // The range check keeps the index inside the eight entries: "3" gives "Tuesday", while "8",
    // "12" or an empty code comes back unchanged.
    if (code.size() == 1 && code.at(0) >= u'0' && code.at(0) <= u'7')
        return translated(days[size_t(code.at(0).digitValue())]);
    return code;
}

QString CheckpointStatusText(const QString &code)
{
    static const std::array<const char *, 4> texts = { "Absent", "Checked", "Early", "Late" };
    if (code.size() == 1 && code.at(0) >= u'0' && code.at(0) <= u'3')
        return translated(texts[size_t(code.at(0).digitValue())]);
    return code;
}

QString DuressTimeText(const QString &time)
{
    return time.trimmed().isEmpty() ? translated("-N/A-") : time;
}

QStringList GuardTourLegend()
{
    // Each line is translated as a whole when addLegend prints it, so its exact wording is the
    // lookup key.
    return { QStringLiteral("A/B-Station Not-Checked, E/C-Early Station Checked,"),
        QStringLiteral("S/C-Station Checked, L/C-Late Station Checked,"), QStringLiteral("D/A-Duress Alarm") };
}
