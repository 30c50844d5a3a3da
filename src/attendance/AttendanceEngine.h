#pragma once
// The attendance engine: turns the work transactions of Kx7WTIME into the
// daily attendance records of Kx7DTIME, one per selected card user per day,
// marks the days of leave, and evaluates one record again from the times an
// operator authorised.
//
// It opens its own handles on the station's tables (Kx7DTIME, Kx7WTIME,
// Kx7LEAVE, Kx7SHIFT, Kx7USER), so that no form's index, filter or current
// row hides a row from it or is moved by it. The holiday lists come from the
// configuration caches when the engine is made, the recalculation's overtime
// keys from TARVIN.INI. One options value tells a run what to do; progress
// goes to a callback. Nothing here shows a window.
//
// The operations of a rebuild, in their order (Rebuild() runs them all):
//   BuildWorkTransactions   Kx7WTIME made anew from the day files of LOGDATA
//   CreateDailyRecords      a fresh record per selected card user and day
//   ProcessNormalRecords    the swipes of each day, evaluated after every change
//   ProcessOverNightRecords each day with the swipes of the next day: night
//                           shifts and, under cross-over, day shifts that end
//                           in the early hours of the next day
//   ProcessLeaveRecords     every record with leave becomes an "On-Leave" day
// Engine errors (DbfError) are raised to the caller.

#include "attendance/AttendanceOptions.h"
#include "attendance/DailyAttRecord.h"
#include "attendance/DayEvaluation.h"
#include "attendance/LoadedShift.h"
#include "platform/FileLookup.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DbfTable;
class IniFile;
class Station;

class AttendanceEngine
{
public:
    // The tables of sysDataPath; settings (not owned, may be null: the
    // defaults) is read by the recalculation only.
    AttendanceEngine(const QString &sysDataPath, const HolidayLists &holidays, const IniFile *settings);
    // The station's tables, holiday caches and TARVIN.INI.
    explicit AttendanceEngine(Station &station);
    ~AttendanceEngine();
    AttendanceEngine(const AttendanceEngine &) = delete;
    AttendanceEngine &operator=(const AttendanceEngine &) = delete;

    // The folder of the day files (LOGDATA); the station's constructor sets it.
    void setLogDataPath(const QString &path) { m_logDataPath = path; }
    void setOptions(const AttendanceRunOptions &options) { m_options = options; }
    const AttendanceRunOptions &options() const { return m_options; }
    void setProgress(AttendanceProgress progress) { m_progress = std::move(progress); }
    void setHolidays(const HolidayLists &holidays) { m_holidays = holidays; }
    const HolidayLists &holidays() const { return m_holidays; }

    // ---- Shift lookup.
    // The hours shiftName gives the day: the day type from dayKey ("SUN" ...
    // or "1" ...), unless the date is a holiday of type I (first) or II.
    LoadedShift LoadShiftForDay(const QString &dayKey, const QString &shiftName, int year, int month, int day);
    // The same with the day key of date's weekday.
    LoadedShift LoadShiftForDay(const QString &shiftName, const QDate &date);
    bool IsHolidayType1(const QString &monthDay) const { return m_holidays.IsHolidayType1(monthDay); }
    bool IsHolidayType2(const QString &monthDay) const { return m_holidays.IsHolidayType2(monthDay); }

    // ---- The rebuild steps; dates "yyyy/mm/dd", cards ten digits.
    // The whole rebuild of the options' dates and cards. With the overnight
    // options (1 to 3) the swipes of the day after the last day are taken
    // too, so that a night that starts on the last day gets its time out;
    // no record outside the range is made or changed.
    void Rebuild();
    // The day files after the range the last rebuild could not read, each
    // "<file> : <reason>"; the nights of the range got no time out from them.
    const QStringList &UnreadableFiles() const { return m_unreadable; }
    // Kx7WTIME made anew: the accepted swipes of the day files TR and then TC
    // of each day from fromDate to toDate (none when fromDate is later), in
    // file order, as each file stands when it is opened.
    void BuildWorkTransactions(
        const QString &fromDate, const QString &toDate, const QString &firstCard, const QString &lastCard);
    // Deletes the records of the date and card range (with a shift or a
    // department chosen: only those of the card users it then makes records
    // for) and makes one per selected card user per day, of the day's kind,
    // with the leave of absent working days.
    void CreateDailyRecords(
        const QString &fromDate, const QString &toDate, const QString &firstCard, const QString &lastCard);
    // Walks the work transactions in card, date and time order and builds
    // each day from the swipes of that day.
    void ProcessNormalRecords();
    // Walks the records of the range in card and date order, each with the
    // swipes of its day and of the next day.
    void ProcessOverNightRecords(const QString &fromDate, const QString &toDate);
    // Every record of the table with leave becomes an "On-Leave" day.
    void ProcessLeaveRecords();

    // True when date is not after base plus one day; when result holds "SET"
    // it receives base plus one day.
    static bool NextDateString(const QString &date, const QString &base, QString &result);
    // The names of the doors whose swipes count for attendance (T_TIMEATT
    // "Y"), trailing blanks removed, in door table order.
    QStringList AttendanceDoorList();

    // Evaluates the record of CardNo on DateIn again from the given times
    // (TIMEIN and TIMEOUT stay), judged by the card user's shift as it is now
    // on that day, with the overtime keys of TARVIN.INI; then marks that record's leave. False,
    // and nothing changed, without a card user or a record.
    bool RecalculateRecord(const QString &CardNo, const QString &DateIn, const QString &DateOut, const QString &TimeIn,
        const QString &TimeOut, const QString &Remarks, const QString &BreakOut, const QString &BreakIn);

    // ---- What the steps share.
    // The leave row of the card's day (T_INDEX: card number and date).
    LeaveOfDay leaveOf(const QString &cardNo, const QString &date);
    // STATUS positions 9 to 11 and LEAVESTR of rec from its day's leave.
    bool ApplyLeave(DailyAttRecord &rec);
    // Resets the record the day table stands on (while a pass runs) to its
    // state without swipes, or appends a new record of date for the card
    // user the user table stands on, and posts it.
    void InitDailyRecord(bool insert, const QString &date);
    // The evaluation a pass runs for a card's day against shift: the run's
    // overtime boxes, the card user's T_OT, the leave table (looked up
    // through this engine, so the value must not outlive it).
    DayEvaluation evaluationFor(EvalCaller caller, const LoadedShift &shift, const QString &cardNo);

private:
    DbfTable &table(std::unique_ptr<DbfTable> &slot, const char *fileName, const char *index, bool exclusive = false);
    DbfTable &days();
    // The daily table for a pass of the rebuild, on that index, in a run of
    // writes until closeTables().
    DbfTable &passDays(const char *index);
    DbfTable &swipes();
    DbfTable &leave();
    DbfTable &shifts();
    DbfTable &users();
    // The record's field handles of the open daily table.
    const DailyAttRecord::Fields &dayFields();
    void closeTables();
    void progress(const QString &step, const QString &date = QString(), const QString &cardNo = QString());
    // The swipes of one day file into the work table. A file of a day after
    // the range that cannot be read (damaged, cut short, of another layout)
    // gives none; it is named in the text log and kept for UnreadableFiles().
    void readDayFile(DbfTable &work, const FileLookup::Listing &listing, const QString &fileName, bool pastRange,
        bool keepDoor, const QString &firstCard, const QString &lastCard);
    void resetRecord(DbfTable &t, DailyAttRecord &rec);
    // One daily record a pass writes: a record another program deleted
    // meanwhile, or a table it holds, is told in the text log and the pass
    // goes on with the rest; false then.
    bool writeDay(DbfTable &t, const QString &date, const QString &card, const std::function<void()> &write);
    // One swipe applied to the record by the rules of the normal pass and the
    // record evaluated again: false when the swipe changes nothing.
    bool applyNormalSwipe(
        DailyAttRecord &rec, const LoadedShift &shift, const QString &card, const QString &inOut, const QString &time);
    bool overTimeAllowed(const QString &cardNo);
    // The rebuild option runs the overnight pass after the normal pass.
    bool overNightPassRuns() const { return m_options.rebuildOption >= 1 && m_options.rebuildOption <= 3; }
    // Whether a pass may build the record of card: with a shift or a
    // department chosen, only a record the creation made, never one it kept.
    bool madeByCreation(const QString &card) const;

    QString m_sysDataPath;
    QString m_logDataPath;
    QStringList m_unreadable;
    HolidayLists m_holidays;
    const IniFile *m_settings = nullptr;
    AttendanceRunOptions m_options;
    // The card users the last creation made records for; none before one ran.
    std::optional<QSet<QString>> m_madeCards;
    AttendanceProgress m_progress;
    std::unique_ptr<DbfTable> m_days;
    std::unique_ptr<DbfTable> m_swipes;
    std::unique_ptr<DbfTable> m_leave;
    std::unique_ptr<DbfTable> m_shifts;
    std::unique_ptr<DbfTable> m_users;
    std::unique_ptr<DailyAttRecord::Fields> m_dayFields;
    // The shift rows a pass has read, by shift name and day type: the shift
    // table does not change while a pass runs. Kept only while one runs
    // (ShiftsKept), so that a lookup outside a pass reads the table as it
    // stands.
    friend class ShiftsKept;
    bool m_keepShifts = false;
    QHash<QString, LoadedShift> m_loadedShifts;
};
