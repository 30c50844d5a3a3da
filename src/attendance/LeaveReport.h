#pragma once
// The selection of the leave application report: the leave rows (Kx7LEAVE)
// that meet the operator's criteria, copied into the work table Kx7LVREPORT,
// made anew for every report, in which they print ordered by card number and
// date. Every condition is a structured one: a name with an apostrophe
// selects as written. And the money texts of the leave slip.

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class DbfCondition;
class TPortalisDB;

struct LeaveReportCriteria
{
    QString startDate; // "yyyy/mm/dd", both ends included
    QString endDate;
    // Each criterion whose "Don't Care" is unticked.
    std::optional<std::pair<QString, QString>> cards; // T_CARDNO from, to
    std::optional<std::pair<QString, QString>> names; // T_NAME from, to
    std::optional<std::pair<QString, QString>> types; // T_TYPE from, to
    std::optional<bool> annual; // T_ISANN "Y" / "N"
    std::optional<QString> department; // T_DEPT
    std::optional<bool> fullDay; // T_FULL "Y" / "N"
    std::optional<bool> paid; // T_PAID "Y" / "N"
};

DbfCondition LeaveReportCondition(const LeaveReportCriteria &criteria);

// Kx7LVREPORT (the data module's LeaveReportTable) made anew and filled with
// the rows that meet the criteria, each key once; it is left open on I_Name.
// Gives the rows copied. progress has the running count.
int FillLeaveReport(
    TPortalisDB &db, const LeaveReportCriteria &criteria, const std::function<void(int copied)> &progress = {});

// A money value of the leave slip: two decimals ("12" 12.00, "12.5" 12.50),
// "00.00" when empty, other texts unchanged.
QString SlipMoney(const QString &value);
// The same for a number as a table's numeric field reads it ("12.500000").
QString SlipMoneyOfNumber(const QString &stored);
