// The configuration caches: their defaults, reloads and look-ups.

#include "store/TPortalisUtil.h"

#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <mutex>

namespace {

// Fills fixed-size arrays from setup tables and answers look-ups out of them. A reload (Op 1)
// takes the cache's lock, puts the defaults back, opens the table if it is not active and lays the
// rows over the defaults, so a row deleted from the table falls back to its default. Look-ups take
// the same lock and hand out copies, which stay valid once it is released. The reset, reload and
// text helpers do not lock; their callers do. The system settings stand apart, without a lock.
const QString kNoBound = QStringLiteral("0000");
const QString kNoHoliday = QStringLiteral("00/00");

// A numbered setting row ("002" .. "255") that may go into a cache; rows 0
// and 1 are the fixed "no access" and "full access" entries, whatever the
// table says.
int loadableNumber(StationTable &table)
{
    // Digits are checked first because toInt alone would also take a sign or surrounding blanks.
    const QString name = table.fieldByName(QStringLiteral("T_NAME")).asString();
    if (!IsAllDigits(name))
        return -1;
    bool ok = false;
    const int number = name.toInt(&ok);
    // A run of digits too long for an int clears ok and gives -1, as "001" and "256" do; "002"
    // gives 2. Callers can therefore index their 256-entry arrays with any result that is not
    // negative.
    return ok && number >= 2 && number <= 255 ? number : -1;
}

// "0800" shown as "08:00"; a short bound gives a short text, as the forms show it.
QString boundText(const QString &bound)
{
    // mid() past the end gives an empty text, so "08" becomes "08:" and an empty bound ":".
    return bound.mid(0, 2) + u':' + bound.mid(2, 2);
}

} // namespace

// The access level array must be allocated before the body runs, because resetAccessLevels()
// writes through the pointer.
TPortalisUtil::TPortalisUtil(TPortalisDB &db, IniFile &settings)
    : m_db(db)
    , m_settings(settings)
    , m_accessLevels(std::make_unique<std::array<AccessLevelEntry, AccessLevelCount>>())
{
    PortalisUtilCreate();
}

TPortalisUtil::~TPortalisUtil()
{
    PortalisUtilDestroy();
}

void TPortalisUtil::PortalisUtilCreate()
{
    // Every cache call dereferences its lock, so the locks are made before anything else. The
    // resets below run without them, since no other caller can have the object yet.
    m_locks[TimeSetLock] = std::make_unique<CacheMutex>(QStringLiteral("Time set cache"));
    m_locks[TimeZoneLock] = std::make_unique<CacheMutex>(QStringLiteral("Time zone cache"));
    m_locks[Holiday1Lock] = std::make_unique<CacheMutex>(QStringLiteral("Holiday type I cache"));
    m_locks[Holiday2Lock] = std::make_unique<CacheMutex>(QStringLiteral("Holiday type II cache"));
    m_locks[AccessLock] = std::make_unique<CacheMutex>(QStringLiteral("Door access level cache"));
    resetTimeSets();
    resetTimeZones();
    for (auto &list : m_holidays)
        list.fill(kNoHoliday);
    resetAccessLevels();
}

void TPortalisUtil::PortalisUtilDestroy()
{
    // The locks go with the module; nothing else to release.
}

void TPortalisUtil::setLockWaitStep(std::chrono::milliseconds step)
{
    for (auto &lock : m_locks)
        lock->setWaitStep(step);
}

// ---- defaults

void TPortalisUtil::resetTimeSets()
{
    // With the line after the loop, set 1 reads "00:00 - 23:59, 00:00 - 00:00, 00:00 - 00:00".
    for (TimeSetEntry &entry : m_timeSets) {
        entry.start.fill(kNoBound);
        entry.end.fill(kNoBound);
    }
    // Time set 1 is full access from 00:00 to 23:59.
    m_timeSets[1].end[0] = QStringLiteral("2359");
}

void TPortalisUtil::resetTimeZones()
{
    for (TimeZoneEntry &entry : m_timeZones)
        entry.fill(0);
    // The values are time set numbers: zone 1 names the full access set on all nine days, while
    // the other zones name set 0.
    m_timeZones[1].fill(1);
}

void TPortalisUtil::resetAccessLevels()
{
    for (AccessLevelEntry &level : *m_accessLevels)
        for (auto &row : level)
            row.fill(0);
    // The values are time zone numbers, so level 1 opens every door through zone 1, which leads on
    // to time set 1.
    for (auto &row : (*m_accessLevels)[1])
        row.fill(1);
}

// ---- time sets

bool TPortalisUtil::TimeSetCache(int Op)
{
    QString unused;
    return TimeSetCache(Op, 0, unused);
}

bool TPortalisUtil::TimeSetCache(int Op, int Number, QString &Text)
{
    std::lock_guard guard(*m_locks[TimeSetLock]);
    // Any other Op leaves Text alone and still returns true, unlike the holiday and access level
    // caches.
    if (Op == 1)
        reloadTimeSets();
    else if (Op == 2)
        Text = intervalText(Number);
    return true;
}

void TPortalisUtil::reloadTimeSets()
{
    resetTimeSets();
    StationTable &table = m_db.TimeSetTable;
    if (!table.active())
        m_db.OpenTimeSetTable();
    // This moves the data module's own component, which is left at the end of the table.
    for (table.first(); !table.eof(); table.next()) {
        const int number = loadableNumber(table);
        if (number < 0)
            continue;
        // If two rows carry the same number, the later one overwrites all three intervals.
        TimeSetEntry &entry = m_timeSets[number];
        for (int i = 0; i < 3; ++i) {
            entry.start[i] = table.fieldByName(QString::asprintf("T_START%02d", i + 1)).asString().left(4);
            entry.end[i] = table.fieldByName(QString::asprintf("T_END%02d", i + 1)).asString().left(4);
        }
    }
}

QString TPortalisUtil::intervalText(int Number) const
{
    // The message takes the place of the interval text, and TimeSetCache still returns true.
    if (Number < 0 || Number >= TimeSetCount)
        return Translate(QStringLiteral("Record not found!"));
    const TimeSetEntry &entry = m_timeSets[Number];
    QStringList parts;
    for (int i = 0; i < 3; ++i)
        parts << boundText(entry.start[i]) + QStringLiteral(" - ") + boundText(entry.end[i]);
    return parts.join(QStringLiteral(", "));
}

// ---- time zones

bool TPortalisUtil::TimeZoneCache(int Op)
{
    std::lock_guard guard(*m_locks[TimeZoneLock]);
    if (Op == 1)
        reloadTimeZones();
    return true;
}

void TPortalisUtil::reloadTimeZones()
{
    // The order must match TimeZoneEntry: index 0 is Sunday, 7 and 8 are the holiday types.
    static const char *const days[]
        = { "T_SUN", "T_MON", "T_TUE", "T_WED", "T_THU", "T_FRI", "T_SAT", "T_HL1", "T_HL2" };
    resetTimeZones();
    StationTable &table = m_db.TimeZoneTable;
    if (!table.active())
        m_db.OpenTimeZoneTable();
    for (table.first(); !table.eof(); table.next()) {
        const int number = loadableNumber(table);
        if (number < 0)
            continue;
        for (int day = 0; day < 9; ++day)
            m_timeZones[number][day] = table.fieldByName(QLatin1String(days[day])).asInteger();
    }
}

TPortalisUtil::TimeZoneEntry TPortalisUtil::timeZone(int Number)
{
    std::lock_guard guard(*m_locks[TimeZoneLock]);
    if (Number < 0 || Number >= TimeZoneCount)
        return TimeZoneEntry {};
    return m_timeZones[Number];
}

// ---- holidays

bool TPortalisUtil::Holiday1Cache(int Op)
{
    return holidayCache(1, Op);
}

bool TPortalisUtil::Holiday2Cache(int Op)
{
    return holidayCache(2, Op);
}

bool TPortalisUtil::holidayCache(int Type, int Op)
{
    std::lock_guard guard(*m_locks[Type == 1 ? Holiday1Lock : Holiday2Lock]);
    if (Op != 1)
        return false;
    reloadHolidays(Type);
    return true;
}

void TPortalisUtil::reloadHolidays(int Type)
{
    // Type must be 1 or 2, as it picks list 0 or 1 here.
    std::array<QString, HolidaySlots> &dates = m_holidays[Type - 1];
    dates.fill(kNoHoliday);
    StationTable &table = Type == 1 ? m_db.Holiday1Table : m_db.Holiday2Table;
    if (!table.active()) {
        if (Type == 1)
            m_db.OpenHoliday1Table();
        else
            m_db.OpenHoliday2Table();
    }
    // The component stands on I_DATE, so the slots fill in date order.
    int slot = 0;
    // Rows after the fiftieth are left out; with fewer, the remaining slots keep "00/00".
    for (table.first(); !table.eof() && slot < HolidaySlots; table.next())
        dates[slot++] = table.fieldByName(QStringLiteral("T_DATE")).asString().left(5);
}

QString TPortalisUtil::Holiday1Date(int Slot)
{
    return holidayDate(1, Slot);
}

QString TPortalisUtil::Holiday2Date(int Slot)
{
    return holidayDate(2, Slot);
}

QString TPortalisUtil::holidayDate(int Type, int Slot)
{
    std::lock_guard guard(*m_locks[Type == 1 ? Holiday1Lock : Holiday2Lock]);
    // Slots count from 1: slot 1 reads index 0 and slot 50 index 49.
    if (Slot < 1 || Slot > HolidaySlots)
        return kNoHoliday;
    return m_holidays[Type - 1][Slot - 1];
}

// ---- door access levels

bool TPortalisUtil::AccessGroupCache(int Op)
{
    std::lock_guard guard(*m_locks[AccessLock]);
    if (Op != 1)
        return false;
    reloadAccessLevels();
    return true;
}

void TPortalisUtil::reloadAccessLevels()
{
    resetAccessLevels();
    StationTable &table = m_db.AccessTable;
    if (!table.active())
        m_db.OpenAccessTable();
    for (table.first(); !table.eof(); table.next()) {
        const int number = loadableNumber(table);
        if (number < 0)
            continue;
        AccessLevelEntry &level = (*m_accessLevels)[number];
        for (int unit = 0; unit < 16; ++unit) {
            // Fields C0000 to C0015 hold one unit each, with three characters per door: in
            // "001002" door 0 gets zone 1 and door 1 zone 2. A text that ends early leaves an
            // empty piece for the later doors, for which 0 is the default.
            const QString zones = table.fieldByName(QString::asprintf("C00%02d", unit)).asString();
            for (int door = 0; door < 8; ++door)
                level[unit][door] = StrToIntDefault(zones.mid(door * 3, 3), 0);
        }
    }
}

TPortalisUtil::AccessLevelEntry TPortalisUtil::accessLevel(int Number)
{
    std::lock_guard guard(*m_locks[AccessLock]);
    if (Number < 0 || Number >= AccessLevelCount)
        return AccessLevelEntry {};
    return (*m_accessLevels)[Number];
}

// ---- system settings

void TPortalisUtil::LoadSystemParams()
{
    m_db.OpenParamTable();
    StationTable &table = m_db.ParamTable;
    // Without a record the earlier settings stay; nothing is reset here.
    if (!table.hasRecord())
        return;
    auto text = [&table](const QString &field) { return table.fieldByName(field).asString(); };
    m_systemParams.checkExpiry = text(QStringLiteral("T_ChkExpr")) == u"Y";
    m_systemParams.antiPassback = text(QStringLiteral("T_AntiPB")) == u"Y";
    m_systemParams.lockOut = text(QStringLiteral("T_LO")) == u"Y";
    m_systemParams.facilityCode = text(QStringLiteral("T_FacCode")).left(4);
    // Field numbers run from 1 without padding, T_Pin1 to T_Pin10, and go to indexes 0 to 9.
    for (int n = 1; n <= 10; ++n) {
        m_systemParams.pins[n - 1] = text(QStringLiteral("T_Pin%1").arg(n)).left(4);
        m_systemParams.pinTimeZones[n - 1] = table.fieldByName(QStringLiteral("T_Pin%1Tz").arg(n)).asInteger();
    }
}

TPortalisUtil &PortalisUtil()
{
    // Needs a current station, as the pointer is used unchecked.
    return Station::current()->portalisUtil();
}
