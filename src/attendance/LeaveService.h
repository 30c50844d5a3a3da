#pragma once
// The leave of the card users, kept in Kx7LEAVE (the data module's
// LeaveTable, one row per card user and day) and kept in step with what
// depends on it: the card user's leave balance (T_LBAL) and total medical fee
// (T_LEXP) in the card user table, and the daily attendance record of the
// day, evaluated again by the attendance engine when the day has one. The
// leave application and the bulk clear do their writing through here; it
// works on the data module's UserTable and LeaveTable, which their grids show.
//
// Rows are keyed by T_INDEX, the card number "%-10s" followed by the date
// "yyyy/mm/dd", and T_INDEX2, the date followed by the card number. T_TYPE
// holds the leave type's name, or "N/A" untranslated when none was chosen.

#include <QString>
#include <QStringList>

class Station;
class TPortalisDB;

// A leave day as the operator entered it.
struct LeaveEntry
{
    QString date; // "yyyy/mm/dd"
    QString type; // stored as given
    bool annual = false;
    bool paid = false;
    bool full = false;
    QString remark;
    QString clinic;
    QString fee; // the fee as typed: blanks read as "0", no text as 0
};

class LeaveService
{
public:
    explicit LeaveService(Station &station);

    // "%-10s" of the card followed by the date: T_INDEX.
    static QString LeaveKey(const QString &cardNo, const QString &date);
    // The fee text as stored: trimmed; 0 when empty or no number (a blank
    // inside included: it stands for no "0" the operator saw).
    static double FeeValue(const QString &fee);

    // The leave table opened (when closed) and filtered to one card, or to
    // every card again.
    void FilterLeaveByCard(const QString &cardNo);
    void LiftLeaveFilter();

    // Whether the leave table holds the key (T_INDEX).
    bool LeaveExists(const QString &key);

    // A change of the leave of the card user UserTable stands on, with all
    // that depends on it: entry added as a new row (Add) or written into the
    // current leave row (Modify), or the current leave row deleted (Delete);
    // then the card user's balance and medical fee total set from its leave
    // rows and the day's daily record evaluated again. All of it is written
    // or, when another program refuses one of its writes (RefusedWrite.h),
    // none: what was written is put back and the refusal raised. A daily
    // record another program deleted meanwhile is passed over, as a day
    // without one is. A balance that cannot be set says so in its box and
    // keeps the leave. The leave table is packed after a delete. Raises
    // DbfError.
    enum class Change { Add, Modify, Delete };
    void ChangeLeave(Change change, const LeaveEntry &entry = {});
    // Writes the entry for the card user UserTable stands on: appended with
    // its date, or into the current leave row, whose day (T_DATE and both
    // keys) stays. Posted.
    void SaveLeave(bool insert, const LeaveEntry &entry);
    // Deletes the current leave row and packs the table; gives its T_INDEX2.
    QString DeleteCurrentLeave();

    // UserTable put on the card user (index I_CARDNO, the index in use kept);
    // false when there is none.
    bool LocateCardUser(const QString &cardNo);
    // LeaveTable put on the leave row of the key (T_INDEX, index I_Name, the
    // index in use kept) among the rows its filter shows; false when there is
    // none.
    bool LocateLeave(const QString &key);
    // The balance of the card user UserTable stands on, from the leave rows
    // as LeaveTable stands.
    void RecomputeBalance();
    // T_LEXP of the card user UserTable stands on: the sum of T_EXP of that
    // card's rows in LeaveTable.
    void RecomputeFees();
    // Evaluates the daily record of key (date "yyyy/mm/dd" followed by the
    // ten-digit card number) again through the attendance engine; false, and
    // nothing changed, when the day has no daily record; also, told in the
    // text log, when another program deleted it meanwhile or holds the table.
    bool RebuildAttendanceDay(const QString &key);

    // Deletes every leave row of the card from start to end ("yyyy/mm/dd",
    // both included): each row's fee comes off the card user's T_LEXP (not
    // below 0) and the balance is recomputed with it, the table is packed
    // and each cleared day that has a daily record evaluated again. A day
    // whose row or card user another station keeps is left whole, its row
    // and the totals as they were, and told (WriteOrLog). Gives the cleared
    // dates. LeaveTable is left on index I_Date.
    QStringList BulkClear(const QString &cardNo, const QString &start, const QString &end);

private:
    // The day LeaveTable stands on cleared with what the card user's totals
    // take from it, or neither: true when cleared (the table then on the row
    // that followed), false with the table still on the day.
    bool ClearLeaveDay(const QString &cardNo);
    TPortalisDB &db();
    // RebuildAttendanceDay with a refusal raised.
    bool reevaluateDay(const QString &key);

    Station &m_station;
};
