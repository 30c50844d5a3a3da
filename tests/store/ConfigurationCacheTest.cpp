// The configuration caches: default sets, reloads from the setup tables,
// look-ups, and the cache lock that is waited for and never bypassed.

#include "UtilTestSupport.h"

#include "store/CacheMutex.h"

#include <QFile>

#include <atomic>
#include <thread>

namespace {

using TimeZoneEntry = TPortalisUtil::TimeZoneEntry;

// A zone entry with the same value for each day type, so a test compares a whole zone in one step
// instead of day by day.
TimeZoneEntry filled(int value)
{
    TimeZoneEntry entry;
    entry.fill(value);
    return entry;
}

// Builds a row for the time set table from a name and a flat list of bounds that alternate start
// and end. Six bounds fill three periods; a shorter list leaves the later fields out of the row.
FieldValues timeSetRow(const char *name, std::initializer_list<const char *> bounds)
{
    FieldValues row { { "T_NAME", name } };
    int i = 0;
    for (const char *bound : bounds) {
        // An even index names a start field, an odd one an end field, and each pair shares a
        // number: index 0 gives T_START01, index 3 gives 3 / 2 + 1 = 2 and so T_END02.
        row.append({ QString::asprintf(i % 2 ? "T_END%02d" : "T_START%02d", i / 2 + 1), bound });
        ++i;
    }
    return row;
}

// The days go into the fields in the order listed, from T_SUN to T_HL2. A list longer than nine
// would read past the field names.
FieldValues timeZoneRow(const char *name, const QStringList &days)
{
    static const char *const fields[]
        = { "T_SUN", "T_MON", "T_TUE", "T_WED", "T_THU", "T_FRI", "T_SAT", "T_HL1", "T_HL2" };
    FieldValues row { { "T_NAME", name } };
    for (int d = 0; d < days.size(); ++d)
        row.append({ fields[d], days[d] });
    return row;
}

// Looks a time set up through operation 2. The text starts as "untouched", so a call that returns
// true without writing its result shows in the comparison. True is expected for numbers outside
// the cache as well.
QString timeSetText(TPortalisUtil &util, int number)
{
    QString text = QStringLiteral("untouched");
    EXPECT_TRUE(util.TimeSetCache(2, number, text));
    return text;
}

const QString kFullDay = QStringLiteral("00:00 - 23:59, 00:00 - 00:00, 00:00 - 00:00");
const QString kNoTime = QStringLiteral("00:00 - 00:00, 00:00 - 00:00, 00:00 - 00:00");

} // namespace

// Before a reload only number 1 grants something: time set 1 covers the day, and zone 1 and access
// level 1 hold ones. The other numbers tested are zero.
TEST_F(UtilFixture, DefaultSetsBeforeAnyReload)
{
    struct TimeSetCase
    {
        int number;
        QString text;
    };
    // 0 and 255 are the ends of the cache, -1 and 256 the first numbers beyond it. A miss is told
    // by the text alone.
    const TimeSetCase timeSets[] = { { 0, kNoTime }, { 1, kFullDay }, { 2, kNoTime }, { 255, kNoTime },
        { 256, QStringLiteral("Record not found!") }, { -1, QStringLiteral("Record not found!") } };
    for (const TimeSetCase &c : timeSets)
        EXPECT_EQ(timeSetText(util, c.number), c.text) << "time set " << c.number;

    struct ZoneCase
    {
        int number;
        int each; // every day type, and every door of every unit of the level
    };
    // Unlike a time set, a zone or access level beyond 255 gives no error text but an entry of
    // zeros, the same as an empty one.
    const ZoneCase zones[] = { { 0, 0 }, { 1, 1 }, { 2, 0 }, { 255, 0 }, { 256, 0 } };
    for (const ZoneCase &c : zones) {
        EXPECT_EQ(util.timeZone(c.number), filled(c.each)) << "time zone " << c.number;
        for (const auto &unit : util.accessLevel(c.number))
            for (int zone : unit)
                ASSERT_EQ(zone, c.each) << "access level " << c.number;
    }

    // Slots run from 1 to 50. 0 and 51 lie outside and give the same "00/00" as a slot without a
    // holiday.
    for (int slot : { 0, 1, 50, 51 }) {
        EXPECT_EQ(util.Holiday1Date(slot), "00/00") << slot;
        EXPECT_EQ(util.Holiday2Date(slot), "00/00") << slot;
    }
    EXPECT_FALSE(util.systemParams().checkExpiry);
    EXPECT_TRUE(util.systemParams().facilityCode.isEmpty());
}

// Rows are taken by the number in their name, and rows 000 and 001 must not replace their fixed
// defaults.
TEST_F(UtilFixture, TimeSetReloadTakesNumberedRowsAboveOne)
{
    makeTable("Kx7TIMESET");
    addRows("Kx7TIMESET",
        { timeSetRow("000", { "0100", "0200", "0000", "0000", "0000", "0000" }), // fixed: keeps its default
            timeSetRow("001", { "0800", "1700", "0000", "0000", "0000", "0000" }), // fixed as well
            timeSetRow("002", { "0800", "1200", "1300", "1700", "0000", "0000" }),
            timeSetRow("255", { "0000", "2359", "0000", "2359", "0630", "0700" }),
            timeSetRow("256", { "0800", "0900", "0000", "0000", "0000", "0000" }), // beyond the cache
            timeSetRow("0A3", { "0800", "0900", "0000", "0000", "0000", "0000" }), // not a number
            timeSetRow("", { "0800", "0900", "0000", "0000", "0000", "0000" }) });
    ASSERT_TRUE(util.TimeSetCache(1));

    struct Case
    {
        int number;
        QString text;
    };
    // Number 3 stays at its default, so the row named "0A3" was not read as 3 by skipping its
    // letter. The row for 256 leaves its number unknown.
    const Case cases[] = {
        { 0, kNoTime },
        { 1, kFullDay },
        { 2, QStringLiteral("08:00 - 12:00, 13:00 - 17:00, 00:00 - 00:00") },
        { 3, kNoTime },
        { 255, QStringLiteral("00:00 - 23:59, 00:00 - 23:59, 06:30 - 07:00") },
        { 256, QStringLiteral("Record not found!") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(timeSetText(util, c.number), c.text) << "time set " << c.number;

    // The walk leaves the shared component open, past its last row.
    EXPECT_TRUE(db.TimeSetTable.active());
    EXPECT_TRUE(db.TimeSetTable.eof());

    // A reload starts from the defaults: a time set no longer in the table is gone.
    db.CloseTimeSetTable();
    // The table is made again without rows. Sets 2 and 255, filled by the first reload, must now
    // fall back to no time.
    makeTable("Kx7TIMESET");
    ASSERT_TRUE(util.TimeSetCache(1));
    EXPECT_EQ(timeSetText(util, 2), kNoTime);
    EXPECT_EQ(timeSetText(util, 255), kNoTime);
    EXPECT_EQ(timeSetText(util, 1), kFullDay);
}

TEST_F(UtilFixture, TimeZoneReloadAndItsConversionError)
{
    makeTable("Kx7TIMEZONE");
    const QStringList week = { "002", "003", "004", "005", "006", "007", "008", "009", "010" };
    // Zone 001 is given fives here but must stay at ones, because it is fixed like time set 1.
    // "X04" is not a number, so zone 4 stays at zero.
    addRows("Kx7TIMEZONE",
        { timeZoneRow("001", QStringList(9, "005")), timeZoneRow("002", week), timeZoneRow("X04", week),
            timeZoneRow("255", QStringList(9, "255")) });
    ASSERT_TRUE(util.TimeZoneCache(1));
    EXPECT_EQ(util.timeZone(1), filled(1));
    EXPECT_EQ(util.timeZone(2), (TimeZoneEntry { 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(util.timeZone(4), filled(0));
    EXPECT_EQ(util.timeZone(255), filled(255));
    EXPECT_TRUE(util.TimeZoneCache(2)); // no other operation, yet true

    // A day that is not a number stops the reload: zones before it (in
    // number order) are in, the rest keep their defaults.
    db.CloseTimeZoneTable();
    makeTable("Kx7TIMEZONE");
    QStringList broken = week;
    // Index 1 is T_MON, so one good day, T_SUN, comes before the bad one.
    broken[1] = "ABC";
    // Added as 9, 3, 5 but read as 3, 5, 9: zone 3 is complete when zone 5 throws, and zone 9 is
    // not reached.
    addRows("Kx7TIMEZONE", { timeZoneRow("009", week), timeZoneRow("003", week), timeZoneRow("005", broken) });
    EXPECT_THROW(util.TimeZoneCache(1), DbfError);
    EXPECT_EQ(util.timeZone(3), (TimeZoneEntry { 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(util.timeZone(5)[0], 2); // filled up to the bad day
    EXPECT_EQ(util.timeZone(9), filled(0));
    // The first reload had left 255 in this zone. Zero shows that the defaults were put back
    // before the first row was read, so a failed reload does not keep the old zones.
    EXPECT_EQ(util.timeZone(255), filled(0));
}

TEST_F(UtilFixture, HolidayReloadFillsFiftySlotsInDateOrder)
{
    struct Case
    {
        int type;
        int rows;
    };
    // 40 rows leave slots 41 to 50 empty, 50 fill the list exactly, and of 55 the last five dates
    // are dropped. The order matters: each case needs its list empty at the start, so two cases of
    // one type may follow each other only if the first has no rows.
    const Case cases[] = { { 1, 40 }, { 2, 40 }, { 1, 55 }, { 2, 0 }, { 2, 50 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.rows << " rows");
        const QString name = c.type == 1 ? "Kx7HOLIDAY1" : "Kx7HOLIDAY2";
        db.CloseHoliday1Table();
        db.CloseHoliday2Table();
        makeTable("Kx7HOLIDAY1");
        makeTable("Kx7HOLIDAY2");
        // Added latest first, so only the index puts them in date order.
        QStringList dates;
        QList<FieldValues> rows;
        // Steps of six days from 01/03 give 01/09, 01/15 and so on. Even 55 rows end on 11/22,
        // within one year, so the order of the MM/dd texts is also the date order.
        for (int i = 0; i < c.rows; ++i)
            dates << QDate(2004, 1, 3).addDays(i * 6).toString("MM/dd");
        for (int i = c.rows - 1; i >= 0; --i)
            rows.append({ { "T_DATE", dates[i] }, { "T_DESC", "Holiday" } });
        addRows(name, rows);

        auto reload = [&](int op) { return c.type == 1 ? util.Holiday1Cache(op) : util.Holiday2Cache(op); };
        auto slot = [&](int n) { return c.type == 1 ? util.Holiday1Date(n) : util.Holiday2Date(n); };
        EXPECT_FALSE(reload(2));
        EXPECT_EQ(slot(1), "00/00") << "an operation other than reload loads nothing";
        ASSERT_TRUE(reload(1));
        for (int n = 1; n <= TPortalisUtil::HolidaySlots; ++n)
            ASSERT_EQ(slot(n), n <= c.rows ? dates[n - 1] : QStringLiteral("00/00")) << "slot " << n;

        // The other list is its own: reloading it from its empty table gives
        // nothing, and this list keeps its dates.
        ASSERT_TRUE(c.type == 1 ? util.Holiday2Cache(1) : util.Holiday1Cache(1));
        EXPECT_EQ(c.type == 1 ? util.Holiday2Date(1) : util.Holiday1Date(1), "00/00");
        EXPECT_EQ(slot(1), c.rows ? dates[0] : QStringLiteral("00/00"));
    }
}

TEST_F(UtilFixture, AccessLevelReloadReadsBusZero)
{
    makeTable("Kx7DACC");
    // Three digits for each door, 32 doors in one field. The first eight differ so that a shifted
    // read shows; the nines after them must not appear in the unit's eight doors or spill into the
    // next unit.
    const QString doors = QStringLiteral("001002003004005006007008") + QString("009").repeated(24);
    addRows("Kx7DACC",
        { { { "T_NAME", "001" }, { "C0000", QString("000").repeated(32) } },
            { { "T_NAME", "002" }, { "C0000", doors }, { "C0015", "010" }, { "C0100", doors } },
            { { "T_NAME", "03" }, { "C0000", doors } } });
    EXPECT_FALSE(util.AccessGroupCache(2));
    ASSERT_TRUE(util.AccessGroupCache(1));

    const TPortalisUtil::AccessLevelEntry level = util.accessLevel(2);
    EXPECT_EQ(level[0], (std::array<int, 8> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    // The last two digits of C0015 select unit 15. Its field holds one door only, and the seven
    // missing ones read as zero.
    EXPECT_EQ(level[15], (std::array<int, 8> { 10, 0, 0, 0, 0, 0, 0, 0 }));
    // Neither the nines of C0000 nor the doors of C0100 may end up in unit 1.
    EXPECT_EQ(level[1], (std::array<int, 8> {}));
    // Level 1 is fixed: its row of zeros is ignored and the doors keep zone 1.
    EXPECT_EQ(util.accessLevel(1)[0], (std::array<int, 8> { 1, 1, 1, 1, 1, 1, 1, 1 }));
    EXPECT_EQ(util.accessLevel(3)[0], (std::array<int, 8> { 1, 2, 3, 4, 5, 6, 7, 8 })) << "\"03\" is level 3";
}

TEST_F(UtilFixture, SystemParamsFromTheSettingsRow)
{
    makeTable("Kx7PARAM");
    FieldValues row { { "T_CHKEXPR", "Y" }, { "T_ANTIPB", "y" }, { "T_LO", "N" }, { "T_FACCODE", "0042" } };
    for (int n = 1; n <= 10; ++n) {
        // Fields count from 1 and the arrays from 0, so T_PIN10 with "1010" is found in pins[9],
        // and its zone "010" as the number 10 in pinTimeZones[9].
        row.append({ QString("T_PIN%1").arg(n), QString::number(1000 + n) });
        row.append({ QString("T_PIN%1TZ").arg(n), QString::asprintf("%03d", n) });
    }
    addRows("Kx7PARAM", { row });
    util.LoadSystemParams();

    const TPortalisUtil::SystemParams &params = util.systemParams();
    EXPECT_TRUE(params.checkExpiry);
    EXPECT_FALSE(params.antiPassback) << "only an upper-case Y is set";
    EXPECT_FALSE(params.lockOut);
    // The code stays text, since a number would lose the leading zeros.
    EXPECT_EQ(params.facilityCode, "0042");
    EXPECT_EQ(params.pins[0], "1001");
    EXPECT_EQ(params.pins[9], "1010");
    EXPECT_EQ(params.pinTimeZones[0], 1);
    EXPECT_EQ(params.pinTimeZones[9], 10);
    EXPECT_TRUE(db.ParamTable.active());
}

// A holder that keeps a cache locked delays the next caller, who logs each
// wait step and goes in only once the lock is free.
TEST_F(UtilFixture, CacheLockIsWaitedForAndNeverBypassed)
{
    CacheMutex lock(QStringLiteral("Time set cache"));
    // A short step keeps the test quick. It is set before the second thread starts, so both
    // threads see the same value.
    lock.setWaitStep(std::chrono::milliseconds(10));
    const QString logPath = station.path("Portalisv5.Log");
    // Reads the log afresh on each call. A log that does not exist yet counts as no lines, which
    // is the normal state until the first wait step has run out.
    auto logLines = [&] {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                             : QStringList();
    };

    std::atomic<bool> held { false };
    std::atomic<bool> entered { false };
    std::atomic<bool> released { false };
    std::thread holder([&] {
        lock.lock();
        held = true;
        // Holds on until the waiter has logged two time-outs (or got in anyway).
        while (logLines().size() < 2 && !entered)
            std::this_thread::yield();
        // Set before the unlock. Set after it, a waiter that entered correctly could still read
        // false.
        released = true;
        lock.unlock();
    });
    // Without this wait the main thread might take the lock first and would then have nothing to
    // wait for.
    while (!held)
        std::this_thread::yield();
    lock.lock();
    // Copied before "entered" is set, because that flag lets the holder leave its loop and set
    // "released", which would hide an entry made too early.
    const bool enteredAfterRelease = released;
    // Frees the holder if the lock let this thread in early; otherwise it might spin for a second
    // log line that never comes.
    entered = true;
    lock.unlock();
    // A thread that is still joinable when destroyed ends the program, so the join comes before
    // the assertions that can leave the test.
    holder.join();

    EXPECT_TRUE(enteredAfterRelease);
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("Time set cache")) << lines[0].toStdString();
    // Two steps of 10 ms make 20 ms: the line gives the total, not the length of the last step.
    EXPECT_TRUE(lines[1].contains("20 ms")) << "the second line counts the whole wait";
}
