#include "guardtour/log/GuardTourLogBuilder.h"

#include "dbase/DbfCondition.h"
#include "dbase/DbfError.h"
#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"
#include "platform/FileLookup.h"
#include "store/RefusedWrite.h"
#include "store/TableStructures.h"

#include <QDate>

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

QString lookupKey(
    const QString &date, const QString &bus, const QString &unit, const QString &door, const QString &shift)
{
    return date + u'|' + bus + u'|' + unit + u'|' + door + u'|' + shift;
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
    InitSummaryTable(files);
    InitLogTable();
    RebuildLogTable(files);
    CountSummary();
    return m_outcome;
}

// Every row of a small table by its key field, the fields asked for in order.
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

void GuardTourLogBuilder::InitSummaryTable(const QStringList &files)
{
    CreateStationTable(*FindTableDef(kSumFile), m_sysDataPath, QStringLiteral("Kx7GTSUM"), true);
    progress(QStringLiteral("Initialising Summary Table..."), 0, kSlots, GuardTourGauge::Red);
    m_chosenDays.clear();
    m_badNames.clear();

    const QHash<QString, QStringList> holiday1 = readRows(QStringLiteral("Kx7HOLIDAY1.DBF"), "T_DATE", {});
    const QHash<QString, QStringList> holiday2 = readRows(QStringLiteral("Kx7HOLIDAY2.DBF"), "T_DATE", {});
    QStringList slotFields;
    for (int n = 1; n <= kSlots; ++n)
        slotFields << QString::asprintf("T_SHIFT%02d", n);
    const QHash<QString, QStringList> schedules = readRows(QStringLiteral("Kx7GTSCHED.DBF"), "T_NAME", slotFields);
    const QHash<QString, QStringList> shifts = readRows(QStringLiteral("Kx7GTSHIFT.DBF"), "T_NAME", { "T_DESC" });

    DbfTable sum;
    openTable(sum, m_sysDataPath, kSumFile);
    QSet<QString> keys;
    for (int i = 0; i < files.size(); ++i) {
        const QString &file = files.at(i);
        const QString date = DateOfFileName(file);
        if (date.isEmpty())
            continue; // no digits for a date: nothing is due that day
        QString schedule = WeekdaySchedule(date);
        if (schedule.isEmpty()) {
            if (!m_badNames.contains(file)) {
                m_badNames.insert(file);
                m_outcome.badFiles << file;
            }
            continue;
        }
        m_chosenDays.insert(date);
        const QString monthDay = date.mid(5);
        if (holiday1.contains(monthDay) || holiday2.contains(monthDay))
            schedule = QStringLiteral("0");
        const auto row = schedules.constFind(schedule);
        if (row == schedules.constEnd())
            continue; // a day without its schedule row gets no rows
        for (int n = 0; n < row->size(); ++n) {
            const QString &shift = row->at(n);
            progress(u':' + shift + u'-' + shifts.value(shift).value(0), n + 1, kSlots, GuardTourGauge::Red);
        }
        for (const QString &shift : *row) {
            if (shift.trimmed().isEmpty() || shift == QLatin1String("000"))
                continue;
            const QString key = date + schedule + shift;
            if (keys.contains(key))
                continue;
            keys.insert(key);
            const bool written = WriteOrLog(sum, QStringLiteral("Guard tour summary %1").arg(key), [&] {
                sum.append();
                sum.fieldByName(QStringLiteral("T_DATE")).setAsString(date);
                sum.fieldByName(QStringLiteral("T_GTSCNO")).setAsString(schedule);
                sum.fieldByName(QStringLiteral("T_GTSHNO")).setAsString(shift);
                sum.fieldByName(QStringLiteral("T_GTSHDESC")).setAsString(shifts.value(shift).value(0));
                for (const char *count : { "T_ABCOUNT", "T_SCCOUNT", "T_ECCOUNT", "T_LCCOUNT", "T_DACOUNT" })
                    sum.fieldByName(QLatin1String(count)).setAsInteger(0);
                sum.fieldByName(QStringLiteral("T_FIELD1")).setAsString(key);
                sum.post();
            });
            if (written)
                ++m_outcome.summaryRows;
        }
        progress(QStringLiteral("Please wait ..."), i + 1, int(files.size()), GuardTourGauge::Red);
    }
}

void GuardTourLogBuilder::InitLogTable()
{
    CreateStationTable(*FindTableDef(kLogFile), m_sysDataPath, QStringLiteral("Kx7GTLOG"), true);
    m_checkpoints.clear();
    m_lookup.clear();
    m_nightRows = false;

    QStringList timeFields;
    for (int n = 1; n <= kStations; ++n)
        timeFields << QString::asprintf("T_START%02d", n) << QString::asprintf("T_END%02d", n);
    QStringList routeFields { "T_CTLTAG", "T_BUSNO", "T_UNITNO" };
    for (int n = 1; n <= kStations; ++n)
        routeFields << QString::asprintf("T_DRNO%02d", n) << QString::asprintf("T_DRNAME%02d", n);
    const QHash<QString, QStringList> shifts
        = readRows(QStringLiteral("Kx7GTSHIFT.DBF"), "T_NAME", { "T_TSNO", "T_RTNO" });
    const QHash<QString, QStringList> timeSets = readRows(QStringLiteral("Kx7GTTIMER.DBF"), "T_NAME", timeFields);
    const QHash<QString, QStringList> routes = readRows(QStringLiteral("Kx7GTROUTE.DBF"), "T_NAME", routeFields);

    DbfTable sum;
    openTable(sum, m_sysDataPath, kSumFile, DbfTable::ReadOnly);
    sum.setIndex(QStringLiteral("I_FIELD1"));
    DbfTable log;
    openTable(log, m_sysDataPath, kLogFile);
    const int total = sum.recordCount();
    progress(QStringLiteral("Initialising Log Table..."), 0, total, GuardTourGauge::Green);
    int done = 0;
    for (sum.first(); !sum.eof() && sum.hasRecord(); sum.next()) {
        const QString date = text(sum, "T_DATE");
        const QString schedule = text(sum, "T_GTSCNO");
        const QString shift = text(sum, "T_GTSHNO");
        const QString field1 = text(sum, "T_FIELD1");
        progress(u':' + date, done, total, GuardTourGauge::Green);

        QString timeSetNo = QStringLiteral("000");
        QString routeNo = QStringLiteral("000");
        if (const auto s = shifts.constFind(shift); s != shifts.constEnd()) {
            timeSetNo = s->at(0);
            routeNo = s->at(1);
        }
        QStringList starts(kStations, QStringLiteral("00:00"));
        QStringList ends(kStations, QStringLiteral("00:00"));
        if (const auto t = timeSets.constFind(timeSetNo); t != timeSets.constEnd())
            for (int n = 0; n < kStations; ++n) {
                starts[n] = windowTime(t->at(2 * n));
                ends[n] = windowTime(t->at(2 * n + 1));
            }
        const auto r = routes.constFind(routeNo);
        if (r == routes.constEnd()) {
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
        const bool night = std::any_of(stations.begin(), stations.end(), [&](int n) { return ends[n] < starts[n]; });
        m_nightRows = m_nightRows || night;

        // The absolute windows, station by station from the day itself.
        QDate day = dateOf(date);
        QString previousEnd;
        for (int n : std::as_const(stations)) {
            Checkpoint c;
            c.shift = shift;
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
            const QString doorNo = r->at(3 + 2 * n);
            const QString doorName = r->at(3 + 2 * n + 1);

            // A row not written has no checkpoint: the checkpoints stay in
            // the order of the rows the table holds.
            const bool written
                = WriteOrLog(log, QStringLiteral("Guard tour log %1 shift %2 door %3").arg(date, shift, doorNo), [&] {
                      log.append();
                      log.fieldByName(QStringLiteral("T_DATE")).setAsString(date);
                      log.fieldByName(QStringLiteral("T_TIME")).setAsString(c.state.time);
                      log.fieldByName(QStringLiteral("T_GTSCNO")).setAsString(schedule);
                      log.fieldByName(QStringLiteral("T_GTSHNO")).setAsString(shift);
                      log.fieldByName(QStringLiteral("T_GTTSNO")).setAsString(timeSetNo);
                      log.fieldByName(QStringLiteral("T_GTSCSTIME")).setAsString(starts[n]);
                      log.fieldByName(QStringLiteral("T_GTSCETIME")).setAsString(ends[n]);
                      log.fieldByName(QStringLiteral("T_GTRTNO")).setAsString(routeNo);
                      log.fieldByName(QStringLiteral("T_DOORNO")).setAsString(doorNo);
                      log.fieldByName(QStringLiteral("T_DOORTAG")).setAsString(doorName);
                      log.fieldByName(QStringLiteral("T_BUSNO")).setAsString(bus);
                      log.fieldByName(QStringLiteral("T_UNITNO")).setAsString(unit);
                      log.fieldByName(QStringLiteral("T_CTLTAG")).setAsString(ctlTag);
                      log.fieldByName(QStringLiteral("T_STATUS")).setAsString(c.state.status);
                      log.fieldByName(QStringLiteral("T_DCOUNT")).setAsInteger(0);
                      log.fieldByName(QStringLiteral("T_FIELD1")).setAsString(field1);
                      log.fieldByName(QStringLiteral("T_FIELD2")).setAsString(field1 + busText + unitText);
                      log.fieldByName(QStringLiteral("T_FIELD3")).setAsString(field1 + busText + unitText + doorNo);
                      log.post();
                  });
            if (!written)
                continue;

            const int index = int(m_checkpoints.size());
            for (QDate d = dateOf(fromDate), last = dateOf(toDate); d.isValid() && d <= last; d = d.addDays(1))
                m_lookup[lookupKey(dateText(d), bus, unit, doorNo, shift)] << index;
            if (!dateOf(fromDate).isValid()) // the day of a name that is no real day: the text as it stands
                m_lookup[lookupKey(date, bus, unit, doorNo, shift)] << index;
            m_checkpoints.push_back(std::move(c));
            ++m_outcome.logRows;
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

void GuardTourLogBuilder::applyScan(const GuardTourScan &scan)
{
    const QString shift = guardShift(scan.cardNo);
    if (shift.isEmpty())
        return;
    const auto rows = m_lookup.constFind(lookupKey(scan.date, scan.bus, scan.unit, scan.reader, shift));
    if (rows == m_lookup.constEnd())
        return;
    for (int index : *rows) {
        Checkpoint &c = m_checkpoints[size_t(index)];
        if (ApplyGuardTourScan(c.state, scan))
            c.dirty = true;
    }
}

void GuardTourLogBuilder::readScans(const QString &file, bool named)
{
    DbfQuery query;
    try {
        query.select(m_logFolder, file,
            DbfCondition::in(QStringLiteral("TRANS_CODE"),
                { QStringLiteral("Al"), QStringLiteral("Fa"), QStringLiteral("Fc"), QStringLiteral("Fh") }),
            { QStringLiteral("IFIELD") });
    } catch (const DbfError &error) {
        // A day file that cannot be read is left out and named; a select
        // that cannot write its work table (a full disk) stops the build,
        // whose log would otherwise lack that day's scans without a word.
        if (error.code() == DbfError::WriteFailed || error.code() == DbfError::CreateFailed)
            throw;
        if (named && !m_badNames.contains(file)) {
            m_badNames.insert(file);
            m_outcome.badFiles << file;
        }
        return;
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
            applyScan(scan);
            if (++done % 256 == 0)
                progress(QStringLiteral("Rebuilding Log Table ..."), done, total, GuardTourGauge::Aqua);
        }
    }
    progress(QStringLiteral("Rebuilding Log Table ..."), total, total, GuardTourGauge::Aqua);
}

void GuardTourLogBuilder::RebuildLogTable(const QStringList &files)
{
    progress(QStringLiteral("Rebuilding Log Table ..."), 0, 0, GuardTourGauge::Aqua);
    m_guards.clear();
    m_users = std::make_unique<DbfTable>();
    try {
        openTable(*m_users, m_sysDataPath, QStringLiteral("Kx7USER.DBF"), DbfTable::ReadOnly);
        m_users->setIndex(QStringLiteral("I_CARDNO"));
    } catch (const DbfError &) {
        m_users.reset(); // no card users: no guards
    }
    QSet<QString> extraRead;
    for (const QString &file : files) {
        if (m_badNames.contains(file))
            continue;
        readScans(file, true);
        // A night patrol runs into the next day: its file too, unless that day is chosen itself.
        const QString date = DateOfFileName(file);
        if (!m_nightRows || date.isEmpty() || !dateOf(date).isValid())
            continue;
        const QDate next = dateOf(date).addDays(1);
        if (m_chosenDays.contains(dateText(next)))
            continue;
        const QString nextFile = QStringLiteral("TR%1.DBF").arg(next.toString(QStringLiteral("yyyyMMdd")));
        if (extraRead.contains(nextFile) || !FileLookup::exists(m_logFolder, nextFile))
            continue;
        extraRead.insert(nextFile);
        readScans(nextFile, true);
    }
    m_users.reset();
    writeDirtyRows();
}

void GuardTourLogBuilder::writeDirtyRows()
{
    if (std::none_of(m_checkpoints.begin(), m_checkpoints.end(), [](const Checkpoint &c) { return c.dirty; }))
        return;
    DbfTable log;
    openTable(log, m_sysDataPath, kLogFile);
    log.setIndex(QString());
    DbfField time = log.fieldByName(QStringLiteral("T_TIME"));
    DbfField status = log.fieldByName(QStringLiteral("T_STATUS"));
    DbfField cardNo = log.fieldByName(QStringLiteral("T_CARDNO"));
    DbfField name = log.fieldByName(QStringLiteral("T_STAFFN"));
    DbfField trCode = log.fieldByName(QStringLiteral("T_TRCODE"));
    DbfField dTime = log.fieldByName(QStringLiteral("T_DTIME"));
    DbfField dCount = log.fieldByName(QStringLiteral("T_DCOUNT"));
    size_t i = 0;
    for (log.first(); !log.eof() && log.hasRecord() && i < m_checkpoints.size(); log.next(), ++i) {
        Checkpoint &c = m_checkpoints[i];
        if (!c.dirty)
            continue;
        c.dirty = false;
        WriteOrLog(log, QStringLiteral("Guard tour log %1 shift %2").arg(text(log, "T_DATE"), c.shift), [&] {
            log.edit();
            time.setAsString(c.state.time);
            status.setAsString(c.state.status);
            cardNo.setAsString(c.state.cardNo);
            name.setAsString(c.state.name);
            trCode.setAsString(c.state.trCode);
            dTime.setAsString(c.state.dTime);
            dCount.setAsInteger(c.state.dCount);
            log.post();
        });
    }
}

void GuardTourLogBuilder::CountSummary()
{
    struct Counts
    {
        int absent = 0, checked = 0, early = 0, late = 0, duress = 0;
    };
    QHash<QString, Counts> counts;
    {
        DbfTable log;
        openTable(log, m_sysDataPath, kLogFile, DbfTable::ReadOnly);
        const DbfField date = log.fieldByName(QStringLiteral("T_DATE"));
        const DbfField schedule = log.fieldByName(QStringLiteral("T_GTSCNO"));
        const DbfField shift = log.fieldByName(QStringLiteral("T_GTSHNO"));
        const DbfField statusField = log.fieldByName(QStringLiteral("T_STATUS"));
        const DbfField duress = log.fieldByName(QStringLiteral("T_DCOUNT"));
        for (log.first(); !log.eof() && log.hasRecord(); log.next()) {
            Counts &c = counts[date.asString() + u'|' + schedule.asString() + u'|' + shift.asString()];
            const QString status = statusField.asString();
            if (status == GuardTourStatus::Absent)
                ++c.absent;
            else if (status == GuardTourStatus::Checked)
                ++c.checked;
            else if (status == GuardTourStatus::Early)
                ++c.early;
            else if (status == GuardTourStatus::Late)
                ++c.late;
            c.duress += duress.asInteger();
        }
    }
    DbfTable sum;
    openTable(sum, m_sysDataPath, kSumFile);
    sum.setIndex(QStringLiteral("I_FIELD1"));
    const int total = sum.recordCount();
    int done = 0;
    for (sum.first(); !sum.eof() && sum.hasRecord(); sum.next()) {
        const auto c
            = counts.constFind(text(sum, "T_DATE") + u'|' + text(sum, "T_GTSCNO") + u'|' + text(sum, "T_GTSHNO"));
        if (c != counts.constEnd()) {
            // Each count goes on from the row's own value (0 after the first step).
            const auto add = [&](const char *field, int value) {
                const QString stored = text(sum, field).trimmed();
                const int current = allDigits(stored) ? stored.toInt() : 0;
                sum.fieldByName(QLatin1String(field)).setAsInteger(current + value);
            };
            WriteOrLog(sum, QStringLiteral("Guard tour summary %1").arg(text(sum, "T_FIELD1")), [&] {
                sum.edit();
                add("T_ABCOUNT", c->absent);
                add("T_SCCOUNT", c->checked);
                add("T_ECCOUNT", c->early);
                add("T_LCCOUNT", c->late);
                add("T_DACOUNT", c->duress);
                sum.post();
            });
        }
        progress(QStringLiteral("Please wait ..."), ++done, total, GuardTourGauge::Aqua);
    }
}
