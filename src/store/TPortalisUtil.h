#pragma once
// TPortalisUtil: the station's configuration caches and its card import.
//
// It keeps in memory copies of a few setup tables so that forms need not read
// them for every look-up: the time sets (whose interval texts the time zone
// form and picker show), the time zones, the two holiday lists (read by the
// attendance rebuild), the door access levels and some system settings. Each
// of the first five sits behind its own lock; the start-up reloads them once
// after the login and the setup menus again after the operator has edited the
// table concerned. Until then look-ups see the default sets.
//
// The card import turns one fixed-width line of a card import file into a
// card user: the card import form and the scheduled card import read the
// column widths from TARVIN.INI [CardImport], cut each line and hand it over.
//
// The station owns one (Station::portalisUtil(); PortalisUtil() reaches it).
// Everything runs on the main thread; the locks make each cache safe for any
// thread.

#include "store/CacheMutex.h"

#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <memory>

class IniFile;
class FingerCellTable;
class TPortalisDB;

// One line of a card import file: the ten column widths and the ten texts cut
// from the line, both in the order of CardImportColumn.
struct TFileStruRec
{
    std::array<quint16, 10> widths {};
    std::array<QString, 10> texts;

    // Cuts line into the texts: each column of width above 0 takes as many
    // characters as its width from where the previous one ended (fewer, or
    // none, past the end of the line); a column of width 0 keeps its text.
    void cutLine(const QString &line);
};

enum CardImportColumn {
    ImpCardNo,
    ImpStaffCode,
    ImpStaffName,
    ImpStartDate,
    ImpEndDate,
    ImpActiveFlag,
    ImpVehicleNo,
    ImpICNo,
    ImpTelNo,
    ImpAddr,
};

// The lines of a card import file: read in the encoding a byte order mark at
// its start names (UTF-8, UTF-16, UTF-32), else in the station's code page.
QStringList CardImportLines(const QByteArray &File);

// What became of one import line.
enum class CardImportResult {
    Inserted,
    Updated,
    Blank, // no card number: passed over, not counted
    BadCardNo, // a card number that is not up to ten digits: skipped and counted
    // A date column that holds text naming no day (letters, a month or day
    // out of range, a day its month does not have): skipped, counted and
    // told in the text log.
    BadDate,
    BadText, // a text the station's code page cannot hold: skipped, counted and told in the text log
    Refused, // a card another program deleted meanwhile or holds: skipped, counted and told in the text log
};

class TPortalisUtil
{
public:
    static constexpr int TimeSetCount = 256;
    static constexpr int TimeZoneCount = 256;
    static constexpr int AccessLevelCount = 256;
    static constexpr int HolidaySlots = 50;

    // One time set: three intervals, start and end as HHMM.
    struct TimeSetEntry
    {
        std::array<QString, 3> start;
        std::array<QString, 3> end;
    };
    // The time set of Sunday to Saturday, holiday type I, holiday type II.
    using TimeZoneEntry = std::array<int, 9>;
    // Bus 0, units 0 to 15: the time zones of doors 0 to 7.
    using AccessLevelEntry = std::array<std::array<int, 8>, 16>;
    struct SystemParams
    {
        bool checkExpiry = false; // T_ChkExpr
        bool antiPassback = false; // T_AntiPB
        bool lockOut = false; // T_LO
        QString facilityCode;
        std::array<QString, 10> pins;
        std::array<int, 10> pinTimeZones {};
    };

    // db: the data module whose components the reloads and the import use;
    // settings: TARVIN.INI, where the import layout is kept.
    TPortalisUtil(TPortalisDB &db, IniFile &settings);
    ~TPortalisUtil();
    TPortalisUtil(const TPortalisUtil &) = delete;
    TPortalisUtil &operator=(const TPortalisUtil &) = delete;

    // ---- The caches. Op 1 reloads the copy from its table (engine errors
    // and a time zone that is not a number are raised; what was not reached
    // keeps its default). Each runs under its cache's lock.
    // Op 2: the interval text of time set Number into Text, e.g.
    // "08:00 - 12:00, 13:00 - 17:00, 00:00 - 00:00"; "Record not found!"
    // (translated) outside 0 to 255. Returns true.
    bool TimeSetCache(int Op, int Number, QString &Text);
    bool TimeSetCache(int Op);
    bool TimeZoneCache(int Op); // returns true
    // Op 1 reloads and gives true; any other op does nothing and gives false.
    bool Holiday1Cache(int Op);
    bool Holiday2Cache(int Op);
    bool AccessGroupCache(int Op);
    // Reopens the system settings table and reloads its copy (no lock).
    void LoadSystemParams();

    // ---- Look-ups of the copies, under their locks.
    // Slot 1 to 50: "MM/DD", "00/00" for a slot without a holiday (and for
    // a slot outside 1 to 50), which matches no date.
    QString Holiday1Date(int Slot);
    QString Holiday2Date(int Slot);
    // All 0 outside 0 to 255.
    TimeZoneEntry timeZone(int Number);
    AccessLevelEntry accessLevel(int Number);
    const SystemParams &systemParams() const { return m_systemParams; }

    // ---- Card import.
    // Reads the ten widths of [CardImport] (defaults CardNo 10, StaffCode 15,
    // StaffName 35, StartDate 10, EndDate 10, ActiveFlag 1, VehicleNo 20,
    // ICNo 12, TelNo 20, Addr 255), writes them all back, clears the texts
    // and starts the count of skipped lines afresh. A width outside 0 to
    // 65535 raises std::range_error before anything is written.
    void LoadCardImportLayout(TFileStruRec &Rec);
    // Inserts or updates the card user of one cut line in UserTable and
    // leaves the table on it. The card number is up to ten digits, stored
    // filled on the left with "0". An existing card gets the columns of the
    // line and keeps everything else, its fingerprint cells included (one
    // that has no Kx7FINGER row gets one with zero cells; one another
    // program keeps from being made is told in the text log and the card
    // stays updated); a new card gets the new-card values and fresh
    // fingerprint cells. A date
    // column without text leaves the card's own date (a new card's is
    // today). A line whose card number is not digits, whose date names no
    // day or whose text the code page cannot hold changes nothing and is
    // counted (CardImportResult). A line another program refuses (the card's
    // row, or a new card's fingerprint cells) is counted and told in the
    // text log, and leaves the card as it was. Other engine errors are
    // raised, the row cancelled.
    CardImportResult ImportCardRecord(const TFileStruRec &Rec);
    // Lines skipped since the last LoadCardImportLayout.
    int ImportSkippedCount() const { return m_importSkipped; }
    // Sets up the card's Kx7FINGER row: every F cell "00000", T cell
    // "00000000", E cell "0000", R cell "00" (the row is added when missing).
    void InitCardFingerCells(const QString &CardNo);
    // While one lives, the new cards' fingerprint cells of an import or a
    // batch add go through one open Kx7FINGER table: each card then costs
    // the same however many the table holds.
    class FingerCellRun
    {
    public:
        explicit FingerCellRun(TPortalisUtil &util);
        ~FingerCellRun();
        FingerCellRun(const FingerCellRun &) = delete;
        FingerCellRun &operator=(const FingerCellRun &) = delete;

    private:
        TPortalisUtil &m_util;
        bool m_started = false; // false inside another run
    };

    // Tests shorten the 20 s step in which a cache lock is waited for.
    void setLockWaitStep(std::chrono::milliseconds step);

private:
    enum CacheId { TimeSetLock, TimeZoneLock, Holiday1Lock, Holiday2Lock, AccessLock, CacheCount };

    void PortalisUtilCreate();
    void PortalisUtilDestroy();
    void resetTimeSets();
    void resetTimeZones();
    void resetAccessLevels();
    void reloadTimeSets();
    void reloadTimeZones();
    void reloadHolidays(int Type);
    void reloadAccessLevels();
    QString intervalText(int Number) const;
    bool holidayCache(int Type, int Op);
    QString holidayDate(int Type, int Slot);

    TPortalisDB &m_db;
    IniFile &m_settings;
    std::array<std::unique_ptr<CacheMutex>, CacheCount> m_locks;
    std::array<TimeSetEntry, TimeSetCount> m_timeSets;
    std::array<TimeZoneEntry, TimeZoneCount> m_timeZones;
    std::array<std::array<QString, HolidaySlots>, 2> m_holidays;
    std::unique_ptr<std::array<AccessLevelEntry, AccessLevelCount>> m_accessLevels;
    SystemParams m_systemParams;
    int m_importSkipped = 0;
    std::unique_ptr<FingerCellTable> m_fingerRun;
};

// The configuration caches of the current station.
TPortalisUtil &PortalisUtil();
