/*
 * Turns leave texts into numbers, adds up a card's annual leave from the leave table and formats
 * the resulting balance. The two balance functions round differently, so a caller must use the one
 * that belongs to its form.
 */
#include "store/LeaveBalance.h"

#include "dbase/DbfTable.h"
#include "platform/FileLookup.h"
#include "store/TextUtils.h"

#include <QRegularExpression>

QString LeaveDaysText(const QString &text)
{
    const QString zeroed = ReplaceChar(text, u' ', u'0');
    return zeroed.isEmpty() ? QStringLiteral("0") : zeroed;
}

std::optional<double> ParseLeaveDays(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString days = LeaveDaysText(text);
    if (!decimal.match(days).hasMatch())
        return std::nullopt;
    return days.toDouble();
}

double AnnualLeaveDays(const QString &isAnnual, const QString &full)
{
    if (isAnnual != u"Y")
        return 0;
    return full == u"Y" ? 1.0 : 0.5;
}

double AnnualLeaveTaken(const QString &folder, const QString &card)
{
    const QString fileName = QStringLiteral("Kx7LEAVE.DBF");
    if (!FileLookup::exists(folder, fileName))
        return 0;
    DbfTable leave;
    leave.open(folder, fileName, {}, DbfTable::ReadOnly);
    // Blanks are trimmed on both sides of the comparison, so padding does not hide a row.
    const QString key = card.trimmed();
    double days = 0;
    for (leave.first(); !leave.eof(); leave.next()) {
        if (leave.fieldByName(QStringLiteral("T_CARDNO")).asString().trimmed() != key)
            continue;
        days += AnnualLeaveDays(leave.fieldByName(QStringLiteral("T_ISANN")).asString(),
            leave.fieldByName(QStringLiteral("T_FULL")).asString());
    }
    return days;
}

QString LeaveBalanceText(double entitlement, double broughtForward, double taken)
{
    return QString::asprintf("%03.2f", entitlement + broughtForward - taken);
}

QString RecomputedLeaveBalanceText(double entitlement, double broughtForward, double taken)
{
    // A sum of 12.27 becomes 12.3 here, so with 1.5 days taken the text is "10.8", where
    // LeaveBalanceText gives "10.77".
    const double base = QString::asprintf("%03.1f", entitlement + broughtForward).toDouble();
    return QString::asprintf("%03.1f", base - taken);
}
