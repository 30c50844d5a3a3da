#pragma once
// One daily attendance record: a card user's day as the attendance engine
// builds it, the row of Kx7DTIME (and of its copies, the history Kx7XTIME and
// the report table Kx7DTRPT). The members carry the field names.
//
// Every field is text. Times and durations are "HH:MM" (AttendanceTime.h),
// dates "yyyy/mm/dd". STATUS holds 15 flags, position by position (1-based):
//   1 Early In, 2 Early Out (also: worked time short of the minimum),
//   3 Late In, 4 Late Out, 5 Incomplete, 6 Absent, 7 Non-Working Day,
//   8 Overtime (exactly when OTH is not "00:00"), 9 On leave, 10 leave length
//   ("1" full, "2" half day), 11 leave pay ("1" paid, "2" unpaid), 12 meal
//   break out ("1" early, "2" late), 13 meal break in ("1" early, "2" late),
//   14 and 15 always "0".
// Positions 1 to 7 are worked out afresh at every evaluation of the day;
// 8 belongs to the overtime, 9 to 11 to the leave, 12 and 13 to the meal
// break, and each step changes only its own.
//
// The key fields are plain concatenations of the stored values, with no
// separators, and are written once, when the row is inserted.

#include "dbase/DbfTable.h"

#include <QString>

#include <utility>
#include <vector>

struct DailyAttRecord
{
    QString DATEIN;
    QString DATEOUT;
    QString TIMEIN;
    QString TIMEOUT;
    QString ATIMEIN;
    QString ATIMEOUT;
    QString REMARKS;
    QString EARLYIN;
    QString EARLYOUT;
    QString LATEIN;
    QString LATEOUT;
    QString TATIME; // the report table's extra time; only Kx7DTRPT stores it
    QString STATUS;
    QString STATSTR;
    QString LEAVESTR;
    QString WORKEDH;
    QString OTH;
    QString LIH;
    QString BTIMEOUT;
    QString BTIMEIN;
    QString BEARLYOUT;
    QString BEARLYIN;
    QString BLATEOUT;
    QString BLATEIN;
    QString BSTATSTR;
    QString CARDNO;
    QString STAFFNO;
    QString NAME;
    QString DEPT;
    QString JOB;
    QString SHIFT;
    QString OVERNIGHT;
    QString IFIELD;
    QString INFIELD;
    QString ICFIELD;
    QString IDFIELD;
    QString IAFIELD;
    QString ISFIELD;

    using Member = QString DailyAttRecord::*;

    // The handles of the record's fields that one open table has, looked up
    // once: a caller that walks many rows makes one when it opens the table
    // and uses it while the table stays open.
    class Fields
    {
    public:
        explicit Fields(DbfTable &table);

    private:
        friend struct DailyAttRecord;
        DbfTable *m_table;
        std::vector<std::pair<Member, DbfField>> m_values;
        std::vector<std::pair<Member, DbfField>> m_keys; // those the table has
        bool m_writesKeys = false;
    };

    // Reads the current row (fields the table lacks stay as they are).
    void read(DbfTable &table);
    void read(const Fields &fields);
    // Writes every field but the keys into the row being appended or edited
    // (fields the table lacks are passed over).
    void writeValues(DbfTable &table) const;
    void writeValues(const Fields &fields) const;
    // Sets the six key fields from the values the row now stores and writes
    // them (Kx7DTIME and Kx7XTIME; the report table's one IFIELD is its
    // reports' own). Call it once, when the row is inserted.
    void writeKeys(DbfTable &table);
    void writeKeys(const Fields &fields);
    // The six keys of the given stored values.
    void makeKeys();

    // Character pos (1-based) of STATUS, "0" past its end.
    QChar status(int pos) const;
    bool statusSet(int pos) const { return status(pos) == QLatin1Char('1'); }
    // Sets character pos (1-based), filling STATUS with "0" up to it.
    void setStatus(int pos, QChar value);
};

// STATUS, STATSTR and BSTATSTR of the three kinds of a new row.
namespace DayKind {
inline const QString AbsentStatus = QStringLiteral("000001000000000");
inline const QString NonWorkingStatus = QStringLiteral("000000100000000");
inline const QString UnknownShiftStatus = QStringLiteral("000000000000000");
inline const QString Absent = QStringLiteral("Absent");
inline const QString NonWorkingDay = QStringLiteral("Non-Working Day");
inline const QString UnknownShift = QStringLiteral("Unknown Shift");
inline const QString NoMealBreak = QStringLiteral("No Meal Break");
inline const QString OnLeave = QStringLiteral("On-Leave");
} // namespace DayKind

// The kind a row is created with.
enum class NewDayKind { AbsentWorkingDay, NonWorkingDay, ShiftNotFound };
void SetNewDayKind(DailyAttRecord &rec, NewDayKind kind);

// The card user fields a new row copies.
struct CardUserFields
{
    QString cardNo; // T_CARDNO
    QString staffCode; // T_STAFFC
    QString staffName; // T_STAFFN
    QString shift; // T_SHIFT
    QString depart; // T_DEPART
    QString title; // T_TITLE
};

// The initial state of a row. Insert: a new row of date for the card user
// (STATUS, STATSTR and LEAVESTR are left to the kind of the day, BSTATSTR
// empty). Reset: the current row back to no swipe: an evaluated working day
// becomes "Absent", the overtime flag and the leave text are cleared and
// BSTATSTR reads "No Meal Break".
void InitDailyRecordValues(DailyAttRecord &rec, bool insert, const QString &date, const CardUserFields *user);

// The leave of one day as the leave table holds it.
struct LeaveOfDay
{
    bool found = false;
    QString type; // T_TYPE
    bool full = false; // T_FULL "Y"
    bool paid = false; // T_PAID "Y"
};

// STATUS positions 9 to 11 and LEAVESTR, e.g. "(AL)+F/Day+Pd". True when a
// leave of a non-empty type was applied.
bool ApplyLeaveValues(DailyAttRecord &rec, const LeaveOfDay &leave);
// A row that carries leave becomes an "On-Leave" day with every time,
// duration and overtime cleared; its STATUS keeps only positions 9 to 11.
// False (and nothing changed) when LEAVESTR is blank.
bool MarkLeaveValues(DailyAttRecord &rec);
