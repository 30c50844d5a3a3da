#pragma once
// The leave balance of a card user: the leave entitlement plus the days
// brought forward, minus the annual leave days the leave table holds for the
// card (a full day counts 1, any other 0.5; leave of other types does not
// count). The card user forms and the quick-setting dialog write T_LBAL
// through here, so that they never disagree.

#include <QString>

#include <optional>

// The days of a leave text as the card forms keep it: blanks read as "0"
// ("  12.5" is "0012.5", "" is "0"). Nothing when the text is not a decimal
// number (digits with at most one point, an optional leading minus).
std::optional<double> ParseLeaveDays(const QString &text);
// The text a leave edit's value is stored as: blanks turned into "0", and
// "0" for an empty text.
QString LeaveDaysText(const QString &text);

// What one leave row takes from the balance: a row of an annual type
// (isAnnual "Y") a full day (full "Y") 1, any other day 0.5; a row of
// another type nothing. Both the card forms and the leave forms count so.
double AnnualLeaveDays(const QString &isAnnual, const QString &full);

// The annual leave days taken by card in the leave table Kx7LEAVE.DBF of
// folder (none when the file is missing). Raises DbfError when the file
// cannot be read.
double AnnualLeaveTaken(const QString &folder, const QString &card);

// T_LBAL as the card forms store it: entitlement + broughtForward - taken, "%03.2f".
QString LeaveBalanceText(double entitlement, double broughtForward, double taken);
// T_LBAL as the leave forms store it: entitlement + broughtForward brought to
// one decimal first, then less taken, "%03.1f".
QString RecomputedLeaveBalanceText(double entitlement, double broughtForward, double taken);
