#pragma once
// The leave balance of one card user written back to the card user table:
// T_LBAL := entitlement (T_LEAVE) + brought forward (T_LFOR), less the annual
// leave the leave table holds for the card, "%03.1f" (store/LeaveBalance.h
// counts the days, as the card forms do). The leave forms call it after every
// change of a card user's leave, and the balance form for one or all users.
//
// Refusals write nothing: a T_LEAVE or T_LFOR that is no number, and a
// balance that does not fit T_LBAL's six characters (the field keeps its
// value). Each shows its box here (naming the card user when the balance
// does not fit), unless the caller takes the reason to report it itself.

#include <QString>

#include <functional>

class DbfTable;

enum class LeaveBalanceResult { Written, NoCardUser, NotANumber, DoesNotFit };

// Called after each leave row walked: its place from 1 and its card number.
using LeaveBalanceProgress = std::function<void(int position, const QString &cardNo)>;

// Walks leave as it stands (filtered or not) from its first row and sets the
// balance of the card user users stands on. Nothing without a card user.
// With refusal given, a refusal's reason (translated) goes there instead of
// into a box.
LeaveBalanceResult RecomputeLeaveBalance(
    DbfTable &users, DbfTable &leave, const LeaveBalanceProgress &progress = {}, QString *refusal = nullptr);
// T_LBAL := T_LEAVE + T_LFOR - days for the card user users stands on, posted.
LeaveBalanceResult SetLeaveBalance(DbfTable &users, double days, QString *refusal = nullptr);
