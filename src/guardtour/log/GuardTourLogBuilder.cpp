#include "guardtour/log/GuardTourLogBuilder.h"

#include "dbase/DbfCondition.h"
#include "dbase/DbfError.h"
#include "dbase/DbfMaintenance.h"
#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"
#include "dbase/TableFileRoutines.h"
#include "platform/FileLookup.h"
#include "store/TableStructures.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSumFile = QStringLiteral("Kx7GTSUM.DBF");
const QString kLogFile = QStringLiteral("Kx7GTLOG.DBF");
constexpr int kSlots = 50;
constexpr int kStations = 32;

QString text(DbfTable &t, const char *field)
{
    return t.fieldByName(QLatin1String(field)).asString();
}

void openTable(DbfTable &t, const QString &folder, const QString &file, DbfTable::OpenMode mode = DbfTable::Shared)
{
    const TableDef *def = FindTableDef(file);
    t.open(folder, file, def ? def->indexes : DbfIndexDefs(), mode);
}

bool allDigits(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QDate dateOf(const QString &date)
{
    return QDate::fromString(date, QStringLiteral("yyyy/MM/dd"));
}

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

// "0815" as "08:15".
QString windowTime(const QString &stored)
{
    return stored.mid(0, 2) + u':' + stored.mid(2, 2);
}

int numberOf(const QString &s)
{
    bool ok = false;
    const int value = s.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Minutes of "HH:MM" after midnight.
int minutesOf(const QString &time)
{
    return numberOf(time.left(2)) * 60 + numberOf(time.mid(3, 2));
}

// A patrol passes midnight when one of its windows ends before it starts, or
// when a window starts earlier than the previous one ended and going forward
// from that end to it, past midnight, is the shorter way (under 12 hours):
// after a window ending at 23:59 one starting at 00:00 is on the next day,
// while day windows entered out of order (14:00-14:15, then 08:00) stay on
// their day.
bool passesMidnight(const QList<int> &stations, const QStringList &starts, const QStringList &ends)
{
    for (qsizetype i = 0; i < stations.size(); ++i) {
        const int n = stations.at(i);
        if (ends[n] < starts[n])
            return true;
        if (i == 0)
            continue;
        const QString &previousEnd = ends[stations.at(i - 1)];
        if (starts[n] < previousEnd && minutesOf(starts[n]) + 24 * 60 - minutesOf(previousEnd) < 12 * 60)
            return true;
    }
    return false;
}

QString lookupKey(const QString &bus, const QString &unit, const QString &door, const QString &shift)
{
    return bus + u'|' + unit + u'|' + door + u'|' + shift;
}

constexpr qint64 kDay = 24 * 60;

// Minutes since the start of the Julian day count of a real day and "HH:MM".
qint64 momentOf(const QDate &day, const QString &time)
{
    return day.toJulianDay() * kDay + minutesOf(time);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// "hh:mm" at the start of a transaction's time as minutes after midnight;
// -1 when it is no time of day.
int scanMinutes(const QString &time)
{
    const QString hh = time.left(2);
    const QString mm = time.mid(3, 2);
    if (time.size() < 5 || time.at(2) != u':' || !allDigits(hh) || !allDigits(mm) || hh.toInt() > 23 || mm.toInt() > 59)
        return -1;
    return hh.toInt() * 60 + mm.toInt();
}

} // namespace

GuardTourLogBuilder::GuardTourLogBuilder(const QString &sysDataPath, const QString &logFolder)
    : m_sysDataPath(sysDataPath)
    , m_logFolder(logFolder)
{ }

GuardTourLogBuilder::~GuardTourLogBuilder() = default;

void GuardTourLogBuilder::progress(const QString &label, int position, int maximum, GuardTourGauge gauge)
{
    if (m_progress)
        m_progress({ label, position, maximum, gauge });
}

QString GuardTourLogBuilder::DateOfFileName(const QString &fileName)
{
    const QString year = fileName.mid(2, 4);
    const QString month = fileName.mid(6, 2);
    const QString day = fileName.mid(8, 2);
    if (year.size() != 4 || month.size() != 2 || day.size() != 2 || !allDigits(year) || !allDigits(month)
        || !allDigits(day))
        return {};
    return year + u'/' + month + u'/' + day;
}

QString GuardTourLogBuilder::WeekdaySchedule(const QString &date)
{
    const QDate d = dateOf(date);
    if (!d.isValid())
        return {};
    return QString::number(d.dayOfWeek() % 7 + 1); // Qt: Monday 1 .. Sunday 7
}

GuardTourLogOutcome GuardTourLogBuilder::Run(const QStringList &files)
{
    m_outcome = {};
    // Whatever way the run ends, the tables it holds are let go and the new
    // files that did not take their places are taken away.
    struct Release
    {
        GuardTourLogBuilder &builder;
        ~Release()
        {
            builder.m_users.reset();
            builder.m_heldSum.reset();
            builder.m_heldLog.reset();
            for (const QString &path : std::as_const(builder.m_newFiles))
                QFile::remove(path);
            builder.m_newFiles.clear();
        }
    } release { *this };
    readTables();
    holdTables();
    InitSummaryTable(files);
    InitLogTable();
    RebuildLogTable(files);
    CountSummary();
    replaceTables();
    return m_outcome;
}

// Every row of a small table by its key field, the fields asked for in order.
// A table that is not there has no rows; one that cannot be read raises.
QHash<QString, QStringList> GuardTourLogBuilder::readRows(
    const QString &file, const QString &keyField, const QStringList &fields)
{
    QHash<QString, QStringList> rows;
    if (!FileLookup::exists(m_sysDataPath, file))
        return rows;
    DbfTable t;
    openTable(t, m_sysDataPath, file, DbfTable::ReadOnly);
    for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
        const QString key = t.fieldByName(keyField).asString();
        if (rows.contains(key))
            continue; // the first row of a key, as a unique index finds it
        QStringList values;
        for (const QString &field : fields)
            values << t.fieldByName(field).asString();
        rows.insert(key, values);
    }
    return rows;
}

// Every table the run reads, read (the card users opened) before anything is
// replaced: a damaged table, or one another program keeps to itself, stops
// the run with its DbfError and the last rebuild stays as it was. Only a
// card user table that is not there means that there are no guards.
void GuardTourLogBuilder::readTables()
{
    QStringList slotFields;
    for (int n = 1; n <= kSlots; ++n)
        slotFields << QString::asprintf("T_SHIFT%02d", n);
    QStringList timeFields;
    for (int n = 1; n <= kStations; ++n)
        timeFields << QString::asprintf("T_START%02d", n) << QString::asprintf("T_END%02d", n);
    QStringList routeFields { "T_CTLTAG", "T_BUSNO", "T_UNITNO" };
    for (int n = 1; n <= kStations; ++n)
        routeFields << QString::asprintf("T_DRNO%02d", n) << QString::asprintf("T_DRNAME%02d", n);
    m_holiday1 = readRows(QStringLiteral("Kx7HOLIDAY1.DBF"), "T_DATE", {});
    m_holiday2 = readRows(QStringLiteral("Kx7HOLIDAY2.DBF"), "T_DATE", {});
    m_schedules = readRows(QStringLiteral("Kx7GTSCHED.DBF"), "T_NAME", slotFields);
    m_shifts = readRows(QStringLiteral("Kx7GTSHIFT.DBF"), "T_NAME", { "T_DESC", "T_TSNO", "T_RTNO" });
    m_timeSets = readRows(QStringLiteral("Kx7GTTIMER.DBF"), "T_NAME", timeFields);
    m_routes = readRows(QStringLiteral("Kx7GTROUTE.DBF"), "T_NAME", routeFields);

    m_guards.clear();
    m_users.reset();
    const QString users = QStringLiteral("Kx7USER.DBF");
    if (FileLookup::exists(m_sysDataPath, users)) {
        auto table = std::make_unique<DbfTable>();
        openTable(*table, m_sysDataPath, users, DbfTable::ReadOnly);
        table->setIndex(QStringLiteral("I_CARDNO"));
        m_users = std::move(table);
    }
}

// Both tables the run replaces, held to this run alone before either is
// replaced: while another program (a second station's view of the log) has
// one open, the run stops with FileInUse and both stay as they were.
void GuardTourLogBuilder::holdTables()
{
    const auto hold = [&](const QString &file) {
        const TableDef &def = *FindTableDef(file);
        const QString name = QFileInfo(file).completeBaseName();
        if (!FileLookup::exists(m_sysDataPath, file))
            CreateStationTable(def, m_sysDataPath, name, true);
        auto table = std::make_unique<DbfTable>();
        try {
            table->open(m_sysDataPath, file, {}, DbfTable::Exclusive);
        } catch (const DbfError &error) {
            if (error.code() != DbfError::NotDbfFile)
                throw;
            // A damaged result of an earlier run holds nothing to keep.
            CreateStationTable(def, m_sysDataPath, name, true);
            table->open(m_sysDataPath, file, {}, DbfTable::Exclusive);
        }
        return table;
    };
    m_heldSum = hold(kSumFile);
    m_heldLog = hold(kLogFile);
}

void GuardTourLogBuilder::InitSummaryTable(const QStringList &files)
{
    progress(QStringLiteral("Initialising Summary Table..."), 0, kSlots, GuardTourGauge::Red);
    m_summary.clear();
    m_chosenDays.clear();
    m_badNames.clear();
    m_leftOutDays.clear();

    QSet<QString> keys;
    for (int i = 0; i < files.size(); ++i) {
        const QString &file = files.at(i);
        const QString date = DateOfFileName(file);
        if (date.isEmpty())
            continue; // no digits for a date: nothing is due that day
        QString schedule = WeekdaySchedule(date);
        if (schedule.isEmpty()) {
            leaveOut(file, QStringLiteral("its name holds no real day"), {});
            continue;
        }
        m_chosenDays.insert(date);
        const QString monthDay = date.mid(5);
        if (m_holiday1.contains(monthDay) || m_holiday2.contains(monthDay))
            schedule = QStringLiteral("0");
        const auto row = m_schedules.constFind(schedule);
        if (row == m_schedules.constEnd())
            continue; // a day without its schedule row gets no rows
        for (int n = 0; n < row->size(); ++n) {
            const QString &shift = row->at(n);
            progress(u':' + shift + u'-' + m_shifts.value(shift).value(0), n + 1, kSlots, GuardTourGauge::Red);
        }
        for (const QString &shift : *row) {
            if (shift.trimmed().isEmpty() || shift == QLatin1String("000"))
                continue;
            const QString key = date + schedule + shift;
            if (keys.contains(key))
                continue;
            keys.insert(key);
            m_summary.push_back({ date, schedule, shift, m_shifts.value(shift).value(0), key, {} });
        }
        progress(QStringLiteral("Please wait ..."), i + 1, int(files.size()), GuardTourGauge::Red);
    }
}

void GuardTourLogBuilder::InitLogTable()
{
    m_checkpoints.clear();
    m_lookup.clear();
    m_pending.clear();
    m_neededDays.clear();

    // The summary rows in the order of their key (date, schedule, shift).
    std::vector<const Summary *> order;
    for (const Summary &s : m_summary)
        order.push_back(&s);
    std::sort(order.begin(), order.end(), [](const Summary *a, const Summary *b) { return a->key < b->key; });
    const int total = int(order.size());
    progress(QStringLiteral("Initialising Log Table..."), 0, total, GuardTourGauge::Green);
    int done = 0;
    for (const Summary *summary : order) {
        const QString &date = summary->date;
        const QString &shift = summary->shift;
        progress(u':' + date, done, total, GuardTourGauge::Green);

        QString timeSetNo = QStringLiteral("000");
        QString routeNo = QStringLiteral("000");
        if (const auto s = m_shifts.constFind(shift); s != m_shifts.constEnd()) {
            timeSetNo = s->at(1);
            routeNo = s->at(2);
        }
        QStringList starts(kStations, QStringLiteral("00:00"));
        QStringList ends(kStations, QStringLiteral("00:00"));
        if (const auto t = m_timeSets.constFind(timeSetNo); t != m_timeSets.constEnd())
            for (int n = 0; n < kStations; ++n) {
                starts[n] = windowTime(t->at(2 * n));
                ends[n] = windowTime(t->at(2 * n + 1));
            }
        const auto r = m_routes.constFind(routeNo);
        if (r == m_routes.constEnd()) {
            ++done;
            continue;
        }
        const QString ctlTag = r->at(0);
        const QString busText = r->at(1);
        const QString unitText = r->at(2);
        const QString bus = QString::asprintf("%02d", numberOf(busText));
        const QString unit = QString::asprintf("%02d", numberOf(unitText));
        QList<int> stations;
        for (int n = 0; n < kStations; ++n)
            if (!r->at(3 + 2 * n + 1).trimmed().isEmpty())
                stations << n;
        const bool night = passesMidnight(stations, starts, ends);

        // The absolute windows, station by station from the day itself.
        QDate day = dateOf(date);
        QString previousEnd;
        for (int n : std::as_const(stations)) {
            Checkpoint c;
            QString fromDate = date;
            QString toDate = date;
            if (night && day.isValid()) {
                if (!previousEnd.isEmpty() && starts[n] < previousEnd)
                    day = day.addDays(1);
                fromDate = dateText(day);
                toDate = dateText(ends[n] < starts[n] ? day.addDays(1) : day);
                day = dateOf(toDate);
                previousEnd = ends[n];
            }
            c.state.from = fromDate + u' ' + starts[n];
            c.state.to = toDate + u' ' + ends[n];
            c.summary = summary;
            c.timeSetNo = timeSetNo;
            c.start = starts[n];
            c.end = ends[n];
            c.routeNo = routeNo;
            c.doorNo = r->at(3 + 2 * n);
            c.doorName = r->at(3 + 2 * n + 1);
            c.bus = bus;
            c.unit = unit;
            c.ctlTag = ctlTag;
            c.field2 = summary->key + busText + unitText;

            const int index = int(m_checkpoints.size());
            if (const QDate patrolDay = dateOf(date); patrolDay.isValid())
                addStation(lookupKey(bus, unit, c.doorNo, shift), patrolDay, momentOf(dateOf(fromDate), starts[n]),
                    momentOf(dateOf(toDate), ends[n]), index, night);
            m_checkpoints.push_back(std::move(c));
        }
        ++done;
        progress(QStringLiteral("Initialising Log Table..."), done, total, GuardTourGauge::Green);
    }
}

QString GuardTourLogBuilder::guardShift(const QString &cardNo)
{
    const auto known = m_guards.constFind(cardNo);
    if (known != m_guards.constEnd())
        return *known;
    QString shift;
    if (m_users && m_users->findKey(cardNo) && text(*m_users, "T_GTMODE") == QLatin1String("Y"))
        shift = text(*m_users, "T_GTSHIFTNO").left(3);
    m_guards.insert(cardNo, shift);
    return shift;
}

// The same station of a shift is due on every day of its schedule within
// the same window, a day later each day. On a night patrol a transaction
// belongs to the day whose window is nearest to it (0 inside, else the
// minutes to its start or from its end; halfway between two, to the
// earlier): an early scan to the window it comes before, a late one to the
// window it comes after, each compared with its own night only, whatever the
// dates the windows touch. The owning span of a day's window runs from half
// the time between windows before its start to half of it after its end;
// together they fill the time, and the files of the days they touch are
// needed. A day patrol's transaction belongs to the day of its date, and
// only the chosen days' files are read for it.
void GuardTourLogBuilder::addStation(
    const QString &key, const QDate &patrolDay, qint64 from, qint64 to, int index, bool night)
{
    const qint64 base = patrolDay.toJulianDay() * kDay;
    QList<Station> &stations = m_lookup[key];
    auto it = std::find_if(stations.begin(), stations.end(),
        [&](const Station &s) { return s.from == from - base && s.to == to - base && s.night == night; });
    if (it == stations.end()) {
        stations.append({ from - base, to - base, night, {} });
        it = stations.end() - 1;
    }
    it->days[patrolDay.toJulianDay()] << index;
    if (!night)
        return;
    const qint64 gap = kDay - (to - from);
    for (qint64 day = floorDiv(2 * from - gap, 2 * kDay), last = floorDiv(2 * to + gap, 2 * kDay); day <= last; ++day)
        m_neededDays[day].insert(dateText(patrolDay));
}

void GuardTourLogBuilder::applyScan(const GuardTourScan &scan, bool chosenFile)
{
    const QString shift = guardShift(scan.cardNo);
    if (shift.isEmpty())
        return;
    const auto stations = m_lookup.constFind(lookupKey(scan.bus, scan.unit, scan.reader, shift));
    if (stations == m_lookup.constEnd())
        return;
    const QDate date = dateOf(scan.date);
    const int minutes = scanMinutes(scan.time);
    if (!date.isValid() || minutes < 0)
        return;
    const qint64 t = date.toJulianDay() * kDay + minutes;
    for (const Station &s : *stations) {
        qint64 day = date.toJulianDay();
        if (s.night) {
            // The day whose window's owning span ends at or after t, first.
            const qint64 gap = kDay - (s.to - s.from);
            day = -floorDiv(-(2 * t - 2 * s.to - gap), 2 * kDay);
        } else if (!chosenFile) {
            continue;
        }
        for (int index : s.days.value(day))
            m_pending[index].push_back(scan);
    }
}

// Each checkpoint's transactions in time order (date, time and code, as the
// day file's sort key has them), whichever file they came from.
void GuardTourLogBuilder::applyPending()
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        std::vector<GuardTourScan> &scans = it.value();
        std::stable_sort(scans.begin(), scans.end(), [](const GuardTourScan &a, const GuardTourScan &b) {
            if (a.date != b.date)
                return a.date < b.date;
            if (a.time != b.time)
                return a.time < b.time;
            return a.code < b.code;
        });
        GuardTourCheckpoint &state = m_checkpoints[size_t(it.key())].state;
        for (const GuardTourScan &scan : scans)
            ApplyGuardTourScan(state, scan);
    }
    m_pending.clear();
}

// The guard tour transactions of one day file, each to the checkpoints it
// can reach. A file that cannot be read gives its reason (the transactions
// it gave before it failed stay, for days that are left out); a select that
// cannot write its work table (a full disk) stops the build, whose log
// would otherwise lack that day's scans without a word.
QString GuardTourLogBuilder::readScans(const QString &file, bool chosen)
{
    DbfQuery query;
    try {
        query.select(m_logFolder, file,
            DbfCondition::in(QStringLiteral("TRANS_CODE"),
                { QStringLiteral("Al"), QStringLiteral("Fa"), QStringLiteral("Fc"), QStringLiteral("Fh") }),
            { QStringLiteral("IFIELD") });
    } catch (const DbfError &error) {
        if (error.code() == DbfError::WriteFailed || error.code() == DbfError::CreateFailed)
            throw;
        return error.message();
    }
    const int total = query.recordCount();
    int done = 0;
    query.first();
    if (!query.eof() && query.hasRecord()) {
        GuardTourScan scan;
        const DbfField date = query.fieldByName(QStringLiteral("DATE"));
        const DbfField time = query.fieldByName(QStringLiteral("TIME"));
        const DbfField bus = query.fieldByName(QStringLiteral("BUSNO"));
        const DbfField unit = query.fieldByName(QStringLiteral("UNITNO"));
        const DbfField reader = query.fieldByName(QStringLiteral("READERNO"));
        const DbfField cardNo = query.fieldByName(QStringLiteral("CARDNO"));
        const DbfField name = query.fieldByName(QStringLiteral("NAME"));
        const DbfField code = query.fieldByName(QStringLiteral("TRANS_CODE"));
        for (; !query.eof() && query.hasRecord(); query.next()) {
            scan.date = date.asString();
            scan.time = time.asString();
            scan.bus = bus.asString();
            scan.unit = unit.asString();
            scan.reader = reader.asString();
            scan.cardNo = cardNo.asString();
            scan.name = name.asString();
            scan.code = code.asString();
            applyScan(scan, chosen);
            if (++done % 256 == 0)
                progress(QStringLiteral("Rebuilding Log Table ..."), done, total, GuardTourGauge::Aqua);
        }
    }
    progress(QStringLiteral("Rebuilding Log Table ..."), total, total, GuardTourGauge::Aqua);
    return {};
}

void GuardTourLogBuilder::leaveOut(const QString &file, const QString &reason, const QSet<QString> &days)
{
    if (!m_badNames.contains(file)) {
        m_badNames.insert(file);
        m_outcome.badFiles << file;
        m_outcome.reasons << reason;
    }
    m_leftOutDays.unite(days);
}

void GuardTourLogBuilder::RebuildLogTable(const QStringList &files)
{
    progress(QStringLiteral("Rebuilding Log Table ..."), 0, 0, GuardTourGauge::Aqua);
    // A day whose file cannot be read is left out of both tables rather than
    // shown as a patrol the guard missed, and so is every chosen day whose
    // night patrol needs that file.
    for (const QString &file : files) {
        if (m_badNames.contains(file))
            continue;
        const QString reason = readScans(file, true);
        if (reason.isEmpty())
            continue;
        const QString date = DateOfFileName(file);
        QSet<QString> days;
        if (m_chosenDays.contains(date)) {
            days = m_neededDays.value(dateOf(date).toJulianDay());
            days.insert(date);
        }
        leaveOut(file, reason, days);
    }
    // A night patrol's transactions may lie on the day before or after it (its
    // morning, an early or late scan): those days' files too, unless chosen
    // themselves. One that cannot be read leaves out the days whose patrols
    // need it.
    QList<qint64> extraDays = m_neededDays.keys();
    std::sort(extraDays.begin(), extraDays.end());
    // Listed once: many of those days may have no file.
    const FileLookup::Listing listing(m_logFolder);
    for (qint64 julian : std::as_const(extraDays)) {
        const QDate day = QDate::fromJulianDay(julian);
        const QString file = QStringLiteral("TR%1.DBF").arg(day.toString(QStringLiteral("yyyyMMdd")));
        if (m_chosenDays.contains(dateText(day)) || !listing.exists(file))
            continue;
        const QString reason = readScans(file, false);
        if (!reason.isEmpty())
            leaveOut(file, reason, m_neededDays.value(julian));
    }
    applyPending();
}

void GuardTourLogBuilder::CountSummary()
{
    for (const Checkpoint &c : m_checkpoints) {
        int *counts = m_summary[size_t(c.summary - m_summary.data())].counts;
        const QString &status = c.state.status;
        if (status == GuardTourStatus::Absent)
            ++counts[0];
        else if (status == GuardTourStatus::Checked)
            ++counts[1];
        else if (status == GuardTourStatus::Early)
            ++counts[2];
        else if (status == GuardTourStatus::Late)
            ++counts[3];
        counts[4] += c.state.dCount;
    }
    const int total = int(m_summary.size());
    for (int done = 1; done <= total; ++done)
        progress(QStringLiteral("Please wait ..."), done, total, GuardTourGauge::Aqua);
}

// Both tables written whole beside the ones held, then each put in the place
// of its earlier file. Rows of days left out are not written.
void GuardTourLogBuilder::replaceTables()
{
    const auto newTable = [&](const QString &file, DbfTable &table) {
        const QString path
            = QDir(m_sysDataPath)
                  .filePath(file + QStringLiteral(".new") + QString::number(QCoreApplication::applicationPid()));
        m_newFiles << path;
        DbfMaintenance::createTable(path, FindTableDef(file)->fields, {});
        table.open(m_sysDataPath, QFileInfo(path).fileName(), {}, DbfTable::Exclusive);
        return path;
    };
    const auto set = [](DbfTable &t, const char *field, const QString &value) {
        t.fieldByName(QLatin1String(field)).setAsString(value);
    };

    DbfTable sum;
    const QString sumPath = newTable(kSumFile, sum);
    static const char *const countFields[] = { "T_ABCOUNT", "T_SCCOUNT", "T_ECCOUNT", "T_LCCOUNT", "T_DACOUNT" };
    for (const Summary &s : m_summary) {
        if (m_leftOutDays.contains(s.date))
            continue;
        sum.append();
        set(sum, "T_DATE", s.date);
        set(sum, "T_GTSCNO", s.schedule);
        set(sum, "T_GTSHNO", s.shift);
        set(sum, "T_GTSHDESC", s.description);
        for (int i = 0; i < 5; ++i)
            sum.fieldByName(QLatin1String(countFields[i])).setAsInteger(s.counts[i]);
        set(sum, "T_FIELD1", s.key);
        sum.post();
        ++m_outcome.summaryRows;
    }
    sum.close();

    DbfTable log;
    const QString logPath = newTable(kLogFile, log);
    for (const Checkpoint &c : m_checkpoints) {
        const Summary &s = *c.summary;
        if (m_leftOutDays.contains(s.date))
            continue;
        log.append();
        set(log, "T_DATE", s.date);
        set(log, "T_TIME", c.state.time);
        set(log, "T_GTSCNO", s.schedule);
        set(log, "T_GTSHNO", s.shift);
        set(log, "T_GTTSNO", c.timeSetNo);
        set(log, "T_GTSCSTIME", c.start);
        set(log, "T_GTSCETIME", c.end);
        set(log, "T_GTRTNO", c.routeNo);
        set(log, "T_DOORNO", c.doorNo);
        set(log, "T_DOORTAG", c.doorName);
        set(log, "T_BUSNO", c.bus);
        set(log, "T_UNITNO", c.unit);
        set(log, "T_CTLTAG", c.ctlTag);
        set(log, "T_TRCODE", c.state.trCode);
        set(log, "T_STATUS", c.state.status);
        set(log, "T_CARDNO", c.state.cardNo);
        set(log, "T_STAFFN", c.state.name);
        set(log, "T_DTIME", c.state.dTime);
        log.fieldByName(QStringLiteral("T_DCOUNT")).setAsInteger(c.state.dCount);
        set(log, "T_FIELD1", s.key);
        set(log, "T_FIELD2", c.field2);
        set(log, "T_FIELD3", c.field2 + c.doorNo);
        log.post();
        ++m_outcome.logRows;
    }
    log.close();

    for (DbfTable *held : { m_heldSum.get(), m_heldLog.get() }) {
        const QString mdx = ExistingFileName(MDXFileName(held->filePath()));
        if (QFileInfo(mdx).isFile())
            QFile::remove(mdx);
    }
    m_heldSum->replaceFile(sumPath);
    m_heldLog->replaceFile(logPath);
}
