/*
 * Adds up the annual leave of the card user on whose row users stands and writes the new balance
 * into that row. RecomputeLeaveBalance walks the leave table for the sum and passes it to
 * SetLeaveBalance, which a caller with its own sum can call directly. Both work on the current row
 * of users, so the caller must place the table first. Every check comes before users.edit(), so a
 * refusal leaves the row out of edit state.
 */
#include "attendance/LeaveBalanceRecompute.h"

#include "dbase/DbfTable.h"
#include "store/LeaveBalance.h"
#include "store/MessageService.h"
#include "store/Translate.h"

namespace {

// In characters, sign and point included: 9999.9 and -999.9 still fit, 10000.0 does not.
constexpr int kBalanceWidth = 6;

QString text(DbfTable &t, const char *field)
{
    return t.fieldByName(QLatin1String(field)).asString();
}

bool hasCardUser(DbfTable &users)
{
    return users.isOpen() && users.hasRecord();
}

} // namespace

LeaveBalanceResult RecomputeLeaveBalance(
    DbfTable &users, DbfTable &leave, const LeaveBalanceProgress &progress, QString *refusal)
{
    if (!hasCardUser(users))
        return LeaveBalanceResult::NoCardUser;
    const QString card = text(users, "T_CARDNO");
    double days = 0;
    int position = 0;
    // A leave table that is not open counts as no leave taken: the balance then becomes T_LEAVE
    // plus T_LFOR.
    if (leave.isOpen()) {
        for (leave.first(); !leave.eof() && leave.hasRecord(); leave.next()) {
            ++position;
            const QString rowCard = text(leave, "T_CARDNO");
            if (rowCard == card)
                days += AnnualLeaveDays(text(leave, "T_ISANN"), text(leave, "T_FULL"));
            if (progress)
                progress(position, rowCard);
        }
    }
    return SetLeaveBalance(users, days, refusal);
}

LeaveBalanceResult SetLeaveBalance(DbfTable &users, double days, QString *refusal)
{
    if (!hasCardUser(users))
        return LeaveBalanceResult::NoCardUser;
    double parts[2] = {};
    const char *fields[2] = { "T_LEAVE", "T_LFOR" };
    for (int i = 0; i < 2; ++i) {
        const QString stored = text(users, fields[i]);
        const std::optional<double> value = ParseLeaveDays(stored);
        if (!value) {
            const QString reason = QStringLiteral("'%1' is not a valid floating point value");
            if (refusal)
                *refusal = Translate(reason).arg(stored);
            else
                ShowError(reason.arg(stored));
            return LeaveBalanceResult::NotANumber;
        }
        parts[i] = *value;
    }
    // T_LEAVE 14 and T_LFOR 2 with 3.5 days taken give 12.5.
    const QString balance = RecomputedLeaveBalanceText(parts[0], parts[1], days);
    if (balance.size() > kBalanceWidth) {
        if (refusal) {
            *refusal = Translate(QStringLiteral("Leave balance out of range!"));
            return LeaveBalanceResult::DoesNotFit;
        }
        ShowMessageBox(ProductName(),
            { QStringLiteral("Leave balance out of range!"),
                Translate(QStringLiteral("Record :")) + QStringLiteral(" (%1)").arg(text(users, "T_CARDNO")) },
            1);
        return LeaveBalanceResult::DoesNotFit;
    }
    users.edit();
    users.fieldByName(QStringLiteral("T_LBAL")).setAsString(balance);
    users.post();
    return LeaveBalanceResult::Written;
}
