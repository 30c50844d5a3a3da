// Transaction storage of the communication object: the day file row, the
// holder's last transaction, the tracking row, the pending alarm, the
// fingerprint identifiers and the live line.

#include "comm/commsys/TCommSys.h"

#include "dbase/DbfError.h"
#include "platform/Clock.h"
#include "store/AppendLog.h"
#include "store/CodeTables.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace {

const QString kLogFile = QStringLiteral("Portalisv5.Log");

// A code of family `family` whose second letter lies in [from, to].
bool inRange(const QString &code, char family, char from, char to)
{
    return code.size() == 2 && code[0] == QLatin1Char(family) && code[1] >= QLatin1Char(from)
        && code[1] <= QLatin1Char(to);
}

bool isOneOf(const QString &code, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

// First and last valid: cards and entries that opened a door.
bool isValidCode(const QString &code)
{
    return isOneOf(code, { "Ca", "Cb", "Cm", "Co", "Ia", "Ib", "Ih", "Ii" });
}

bool isValidInCode(const QString &code)
{
    return isOneOf(code, { "Ca", "Cm", "Ia", "Ih" });
}

bool isValidOutCode(const QString &code)
{
    return isOneOf(code, { "Cb", "Co", "Ib", "Ii" });
}

bool isTrackedCode(const QString &code)
{
    return isOneOf(code, { "Aj", "Al", "Dn", "Cu" }) || inRange(code, 'C', 'a', 'e') || inRange(code, 'C', 'g', 'k')
        || inRange(code, 'C', 'm', 'r') || isOneOf(code, { "Fa", "Fb", "Fc", "Fg", "Fh", "Fi" })
        || isOneOf(code, { "Ia", "Ib", "Id", "Ie", "Ih", "Ii", "Ij", "Ik" });
}

// A write the disk did not take, or a new day file it could not make (a
// full disk), as opposed to a file held elsewhere or damaged.
bool tookNoMore(const DbfError &e)
{
    return e.code() == DbfError::WriteFailed || e.code() == DbfError::CreateFailed;
}

// The codes whose card names a holder: the holder's name, job and department
// go with the transaction.
bool bringsHolder(const QString &code)
{
    const QChar family = code.isEmpty() ? QChar() : code[0];
    return isOneOf(code, { "Aj", "Al", "Dm" }) || family == u'C' || family == u'F' || family == u'I';
}

// A date that names a file: "yyyy/mm/dd" of a day that exists.
bool isRealDay(const QString &date)
{
    if (date.size() != 10 || date[4] != u'/' || date[7] != u'/')
        return false;
    const QString digits = date.left(4) + date.mid(5, 2) + date.mid(8, 2);
    if (!IsAllDigits(digits))
        return false;
    return QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt()).isValid();
}

QString fixed(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

// How a text reads back from a text field of that width.
QString asStored(const QString &text, int width)
{
    return WithoutTrailingBlanks(text.left(width));
}

const char *const kTrackGroups[] = { "FV", "LV", "FA", "LA", "FI", "LO" };
enum TrackGroup { FirstValid, LastValid, FirstAny, LastAny, FirstIn, LastOut };

// The fields of a day file row, in the order storeDayRow sets them.
// A decision on a day file's rows (whether the row is there, which groups a
// swipe moves) is taken in a run of the engine: the lock of writes, taken
// first, brings in what another station's program wrote since this one last
// wrote the file, so that it decides on the file as it is.
using DecisionRun = DbfRun;

const QStringList &dayRowFields()
{
    static const QStringList names = { QStringLiteral("DATE"), QStringLiteral("TIME"), QStringLiteral("TRANS_CODE"),
        QStringLiteral("TRANS_DESC"), QStringLiteral("BUSNO"), QStringLiteral("UNITNO"), QStringLiteral("READERNO"),
        QStringLiteral("CONTNAME"), QStringLiteral("DRNAME"), QStringLiteral("CARDNO"), QStringLiteral("NAME"),
        QStringLiteral("DEPT"), QStringLiteral("JOB"), QStringLiteral("IFIELD") };
    return names;
}

// The fields of a tracking row: the card user's four, then the five of
// each group in kTrackGroups order.
enum TrackField { TrackCardNo, TrackName, TrackDept, TrackJob, TrackGroupsStart };
enum TrackPart { PartTime, PartCode, PartDescription, PartDoor, PartController, PartCount };
const char *const kTrackParts[] = { "TIME", "TRCODE", "TRDESC", "DOOR", "CONT" };

const QStringList &trackRowFields()
{
    static const QStringList names = [] {
        QStringList list
            = { QStringLiteral("CARDNO"), QStringLiteral("NAME"), QStringLiteral("DEPT"), QStringLiteral("JOB") };
        for (const char *group : kTrackGroups)
            for (const char *part : kTrackParts)
                list << QLatin1String(group) + QLatin1String(part);
        return list;
    }();
    return names;
}

int trackField(int group, TrackPart part)
{
    return TrackGroupsStart + group * PartCount + part;
}

} // namespace

struct TCommSys::Transaction
{
    QString code, date, time, card, aux, bus, unit, reader;
    QString description;
    QString controllerName, doorName, holderName, department, job;
    // Bus and unit are numbers of a slot of the controller table.
    int busNo = -1;
    int unitNo = -1;
    // One of the station's own events (LogStationEvent).
    bool stationEvent = false;
};

void TCommSys::lockTransactions()
{
    // Going in without the lock would let two threads write one day file at
    // once; waiting on, with a line in the text log at every step, does not.
    while (!m_transLock.try_lock_for(m_lockStep)) {
        try {
            AppendLog(kLogFile,
                QStringLiteral("Transaction lock not free after %1 ms; still waiting").arg(m_lockStep.count()));
        } catch (const AppendLogError &) {
            // No log to write to: waiting matters more than the line.
        }
    }
}

bool TCommSys::LogTransaction(const QString &code, const QString &date, const QString &time, const QString &card,
    const QString &aux, const QString &bus, const QString &unit, const QString &reader)
{
    return logTransaction(true, false, code, date, time, card, aux, bus, unit, reader);
}

bool TCommSys::LogReplyTransaction(const QString &code, const QString &date, const QString &time, const QString &card,
    const QString &aux, const QString &bus, const QString &unit, const QString &reader)
{
    return logTransaction(false, false, code, date, time, card, aux, bus, unit, reader);
}

bool TCommSys::logTransaction(bool flushNow, bool stationEvent, const QString &code, const QString &date,
    const QString &time, const QString &card, const QString &aux, const QString &bus, const QString &unit,
    const QString &reader)
{
    lockTransactions();
    const std::unique_lock guard(m_transLock, std::adopt_lock);
    Transaction t;
    t.code = code;
    t.date = date;
    t.time = time;
    t.card = card;
    t.aux = aux;
    t.bus = bus;
    t.unit = unit;
    t.reader = reader;
    t.stationEvent = stationEvent;
    bool processed = false;
    try {
        // The records of one reply take each file's lock of writes once,
        // until the flush after the last of them.
        if (!flushNow) {
            m_transLog.runUntilFlush();
            m_trackLog.runUntilFlush();
        }
        processed = StoreTransaction(t);
    } catch (...) {
        // A row left half made must not be posted by the next transaction:
        // the files are opened afresh (what was posted before is flushed).
        closeDayFiles();
        throw;
    }
    if (flushNow)
        flushDayFiles();
    return processed;
}

bool TCommSys::LogStationEvent(const QString &code, const QString &userId, EventFailure failure)
{
    try {
        return logTransaction(
            true, true, code, QString(), QString(), userId, QString(), QString(), QString(), QString());
    } catch (const DbfError &e) {
        LogLine(QStringLiteral("Event %1 not stored, user [%2]: %3").arg(code, userId, e.message()));
        const bool tell = failure == EventFailure::Told || (failure == EventFailure::Logged && !IsRefusal(e));
        if (tell)
            ShowMessageBox(ProductName(),
                TMsgBoxRec { DescribeCode(code).trimmed() + QStringLiteral(" not recorded!"), e.message() }, 1);
        return false;
    }
}

bool TCommSys::FlushTransactions()
{
    lockTransactions();
    const std::unique_lock guard(m_transLock, std::adopt_lock);
    return flushDayFiles();
}

bool TCommSys::flushDayFiles()
{
    // Both files are flushed, whatever became of the first.
    QStringList failures;
    for (DayFileHandle *file : { &m_transLog, &m_trackLog }) {
        try {
            file->flush();
        } catch (const DbfError &e) {
            failures << e.message();
        }
    }
    if (failures.isEmpty())
        return true;
    try {
        AppendLog(kLogFile,
            QStringLiteral("Transactions not flushed to the disk, tried again at the next flush: %1")
                .arg(failures.join(QStringLiteral("; "))));
    } catch (const AppendLogError &) {
        // No log either; the next flush tries the disk again all the same.
    }
    return false;
}

void TCommSys::UpdateDailyTracking(const QString &name, const QString &time, const QString &controller,
    const QString &door, const QString &description, const QString &code, const QString &job, const QString &department,
    const QString &holderName, const QString &card)
{
    lockTransactions();
    const std::unique_lock guard(m_transLock, std::adopt_lock);
    try {
        // A transaction that is not tracked does not even make the file.
        if (!card.trimmed().contains(u'F') && isTrackedCode(code))
            updateDailyTracking(m_trackLog.use(m_dayFileFolder, name), time, controller, door, description, code, job,
                department, holderName, card);
        m_trackLog.flush();
    } catch (...) {
        closeDayFiles();
        throw;
    }
}

void TCommSys::ReleaseDayFiles()
{
    lockTransactions();
    const std::unique_lock guard(m_transLock, std::adopt_lock);
    closeDayFiles();
}

void TCommSys::RunWithDayFilesReleased(const std::function<void()> &work)
{
    lockTransactions();
    const std::unique_lock guard(m_transLock, std::adopt_lock);
    closeDayFiles();
    work();
}

void TCommSys::closeDayFiles()
{
    // Each file is let go of, flushed or not; a flush that fails is written
    // to the text log.
    QStringList failures;
    for (DayFileHandle *file : { &m_transLog, &m_trackLog }) {
        try {
            file->close();
        } catch (const DbfError &e) {
            failures << e.message();
        }
    }
    if (failures.isEmpty())
        return;
    try {
        AppendLog(kLogFile,
            QStringLiteral("Transactions not flushed to the disk before the day files were closed: %1")
                .arg(failures.join(QStringLiteral("; "))));
    } catch (const AppendLogError &) { }
}

void TCommSys::ReadOnlineTransaction(OnlineTransactionRecord &record)
{
    record = OnlineTransactionRecord();
    QString line;
    if (OnlineTransBuffer.Pop(line))
        record = OnlineTransactionRecord::fromLine(line);
}

bool TCommSys::StoreTransaction(Transaction &t)
{
    // An acknowledgement with nothing to acknowledge leaves no trace.
    if (t.code == QLatin1String("Sl") && !m_alarmPending)
        return false;

    if (t.date.isEmpty()) {
        const QDateTime now = Clock::current().now();
        t.date = now.toString(QStringLiteral("yyyy/MM/dd"));
        t.time = now.toString(QStringLiteral("HH:mm:ss"));
    }
    if (!isRealDay(t.date)) {
        // The date would name the day file: a record without a real day
        // goes to the text log, never to a file of that name.
        AppendLog(kLogFile,
            QStringLiteral("Transaction not stored, its date is not a day: code [%1] date [%2] time [%3] card [%4] "
                           "bus [%5] unit [%6] reader [%7]")
                .arg(t.code, t.date, t.time, t.card, t.bus, t.unit, t.reader));
        return false;
    }

    t.description = DescribeCode(t.code).trimmed();
    const QString day = t.date.left(4) + t.date.mid(5, 2) + t.date.mid(8, 2);
    const QString transName = QStringLiteral("TR") + day;
    const QString trackName = QStringLiteral("TK") + day;
    // A station event takes effect on a disk that takes no more: what the
    // day file did not take is raised once the rest is done.
    std::optional<DbfError> notStored;
    const auto onDisk = [&](const std::function<void()> &write) {
        try {
            write();
        } catch (const DbfError &e) {
            if (!t.stationEvent || !tookNoMore(e))
                throw;
            notStored = e;
        }
    };
    StationTable *transTable = nullptr;
    onDisk([&] { transTable = &m_transLog.use(m_dayFileFolder, transName); });

    applyDoorRules(t);
    applyHolderRules(t);

    // Software events name the operator; error events the command's target.
    if (isOneOf(t.code, { "Sa", "Sb", "Sh", "Si", "Sl" })) {
        t.holderName = t.card.left(30);
        t.card.clear();
    } else if (t.code.startsWith(u'x')) {
        t.card = t.unit.left(12);
        t.holderName = t.bus.left(12);
        t.bus.clear();
        t.unit.clear();
    }

    const bool hasCode = !t.code.trimmed().isEmpty();
    if (hasCode && transTable)
        onDisk([&] { storeDayRow(t, *transTable); });

    if (m_alarmPending && t.code == QLatin1String("Sl"))
        m_alarmPending = false;
    else if (!m_alarmPending && TransCodeClass(t.code, m_station.globals().DoorLeftOpenAlarm) == ClassAlarm)
        m_alarmPending = true;

    if (t.stationEvent) {
        // A station event has no tracking row: a tracking file of the day
        // that cannot be made keeps nothing of it from its day file.
        if (!notStored) {
            try {
                m_trackLog.use(m_dayFileFolder, trackName);
            } catch (const DbfError &e) {
                LogLine(QStringLiteral("Tracking file %1 not made: %2").arg(trackName, e.message()));
            }
        }
    } else {
        StationTable &trackTable = m_trackLog.use(m_dayFileFolder, trackName);
        if (hasCode)
            updateDailyTracking(trackTable, t.time, t.controllerName, t.doorName, t.description, t.code, t.job,
                t.department, t.holderName, t.card);
    }
    if (hasCode) {
        OnlineTransactionRecord line;
        line.Date = t.date;
        line.Time = t.time;
        line.Code = t.code;
        line.Description = t.description;
        line.Bus = t.bus;
        line.Unit = t.unit;
        line.Reader = t.reader;
        line.Card = t.card;
        line.Controller = t.controllerName;
        line.Door = t.doorName;
        line.Holder = t.holderName;
        OnlineTransBuffer.Push(line.toLine());
    }
    if (notStored)
        throw *notStored;
    return true;
}

void TCommSys::applyDoorRules(Transaction &t)
{
    // A bus and unit that name no slot leave the controller and door names
    // empty; the transaction is stored all the same.
    const auto number = [](const QString &text, int limit) {
        bool ok = false;
        const int value = IsAllDigits(text) ? text.toInt(&ok) : -1;
        return ok && value < limit ? value : -1;
    };
    t.busNo = number(t.bus, BusSlots);
    t.unitNo = number(t.unit, UnitSlots);
    if (t.busNo < 0 || t.unitNo < 0)
        return;

    const TController slot = Controller(t.busNo, t.unitNo);
    t.controllerName = slot.Name;
    const QChar family = t.code.isEmpty() ? QChar() : t.code[0];
    if (!((family >= u'A' && family <= u'F') || family == u'I'))
        return;

    const int reader = IsAllDigits(t.reader) ? t.reader.toInt() : HexToByte(t.reader);
    if (isOneOf(t.code, { "Aa", "Ab", "Ai" }))
        return;
    if (inRange(t.code, 'B', 'a', 'c') || inRange(t.code, 'B', 'h', 'r') || inRange(t.code, 'C', 'f', 'h')
        || t.code == QLatin1String("Cl")) {
        // Events of the controller itself: no door, no reader.
        t.reader.clear();
        return;
    }
    if (inRange(t.code, 'E', 'a', 'd') || inRange(t.code, 'E', 'i', 'p')) {
        if (isOneOf(t.code, { "Ea", "Ec" }))
            t.doorName = QStringLiteral("On");
        else if (isOneOf(t.code, { "Eb", "Ed" }))
            t.doorName = QStringLiteral("Off");
        return;
    }
    int door;
    if (slot.LiftController)
        door = (reader == 8 || reader == 12) ? 1 : reader;
    else
        door = reader & 0x1F;
    const TDoorNameEntry entry = DoorName(t.busNo, t.unitNo, door);
    t.doorName = door >= 0 && door < DoorSlots && entry.Configured ? entry.Name : QStringLiteral("Door??");
}

void TCommSys::applyHolderRules(Transaction &t)
{
    if (!bringsHolder(t.code) || t.card.trimmed().contains(u'F'))
        return;

    TKitMemRecord record(t.card.trimmed(), QString());
    if (!m_cardHolders.Execute(TKitMemDB::OpFind, record)) {
        t.holderName = QStringLiteral("Unlisted User");
    } else {
        const QString text = record.Text();
        t.holderName = WithoutTrailingBlanks(text.left(35).left(30));
        t.job = WithoutTrailingBlanks(text.mid(35, 12));
        t.department = WithoutTrailingBlanks(text.mid(47, 12));
        record.setText(fixed(text.left(59), 59) + fixed(t.controllerName, 12) + fixed(t.doorName, 12)
            + fixed(t.date, 10) + fixed(t.time, 8));
        m_cardHolders.Execute(TKitMemDB::OpReplace, record);
    }

    if (isOneOf(t.code, { "Ig", "Il", "In", "Io", "Ip" }))
        updateFingerprintIds(t);
}

void TCommSys::updateFingerprintIds(const Transaction &t)
{
    // Only a record of a real slot names the cells of a controller.
    if (t.busNo < 0 || t.unitNo < 0)
        return;
    static const QString codes[] = { QStringLiteral("Ig"), QStringLiteral("Il"), QStringLiteral("In"),
        QStringLiteral("Io"), QStringLiteral("Ip") };
    static const quint8 cardKinds[] = { 0, 1, 2, 1, 2 };
    int which = 0;
    while (codes[which] != t.code)
        ++which;

    FingerIdRecord record;
    record.bus = quint8(t.busNo);
    record.unit = quint8(t.unitNo);
    record.card = PadString(true, 10, t.card, u'0').left(10);
    record.id = t.aux.left(4);
    record.flag = QStringLiteral("0");
    // The transaction itself matters more than the identifiers: when they
    // cannot be written, the text log says so and the transaction is stored.
    try {
        m_station.portalisDB().SetCardFingerprintId(cardKinds[which], record);
        m_station.portalisDB().UpdateFingerCell(quint8(which), record, 0, true);
    } catch (const std::exception &e) {
        try {
            AppendLog(kLogFile,
                QStringLiteral("Fingerprint id of card %1 not updated: %2")
                    .arg(record.card, QString::fromLocal8Bit(e.what())));
        } catch (const AppendLogError &) { }
    }
}

bool TCommSys::storeDayRow(const Transaction &t, StationTable &table)
{
    const QString key
        = t.date.left(10) + t.time.left(8) + t.code.left(3) + t.bus.left(2) + t.unit.left(2) + t.reader.left(2);
    // The key is unique to the day: a record delivered twice is stored once.
    const DecisionRun decision(table);
    if (table.findKey(key))
        return false;
    // The handles are the open day file's: storeDayRow is given m_transLog's table.
    std::vector<DbfField> &field = m_transLog.fields(dayRowFields());
    table.append();
    const QString values[] = { t.date.left(10), t.time.left(8), t.code, t.description.left(30), t.bus.left(2),
        t.unit.left(2), t.reader.left(2), t.controllerName, t.doorName, PadString(true, 10, t.card, u'0'),
        t.holderName.left(30), t.department, t.job, key.trimmed() };
    for (size_t i = 0; i < field.size(); ++i)
        field[i].setAsString(values[i]);
    table.post();
    return true;
}

bool TCommSys::updateDailyTracking(StationTable &table, const QString &time, const QString &controller,
    const QString &door, const QString &description, const QString &code, const QString &job, const QString &department,
    const QString &holderName, const QString &card)
{
    if (card.trimmed().contains(u'F') || !isTrackedCode(code))
        return false;

    // The handles are the open tracking file's: this is given m_trackLog's table.
    std::vector<DbfField> &field = m_trackLog.fields(trackRowFields());
    const DecisionRun decision(table);
    if (table.findKey(card)) {
        // A tracked code without a holder (a PIN change) keeps the row's.
        if (bringsHolder(code)
            && (field[TrackName].asString() != asStored(holderName, 35)
                || field[TrackDept].asString() != asStored(department, 12)
                || field[TrackJob].asString() != asStored(job, 12))) {
            table.edit();
            field[TrackName].setAsString(holderName);
            field[TrackDept].setAsString(department);
            field[TrackJob].setAsString(job);
        }
    } else {
        table.append();
        field[TrackCardNo].setAsString(card);
        field[TrackName].setAsString(holderName);
        field[TrackDept].setAsString(department);
        field[TrackJob].setAsString(job);
        for (int group = 0; group < int(std::size(kTrackGroups)); ++group) {
            field[trackField(group, PartTime)].setAsString(QString());
            for (TrackPart part : { PartCode, PartDescription, PartDoor, PartController })
                field[trackField(group, part)].setAsString(QStringLiteral("-"));
        }
    }

    // Times compare as "hh:mm:ss" texts. All the groups a transaction moves
    // go to the disk in one write of the row.
    const auto timeOf = [&](TrackGroup group) { return field[trackField(group, PartTime)].asString(); };
    const auto write = [&](TrackGroup group) {
        if (table.state() == DbfTable::Browse)
            table.edit();
        field[trackField(group, PartTime)].setAsString(time);
        field[trackField(group, PartCode)].setAsString(code);
        field[trackField(group, PartDescription)].setAsString(description);
        field[trackField(group, PartDoor)].setAsString(door);
        field[trackField(group, PartController)].setAsString(controller);
    };
    if (isValidCode(code)) {
        if (timeOf(FirstValid).trimmed().isEmpty()) {
            write(FirstValid);
            write(LastValid);
        } else if (timeOf(FirstValid) > time) {
            write(FirstValid);
        } else if (timeOf(LastValid) < time) {
            write(LastValid);
        }
    }
    if (isValidInCode(code) && (timeOf(FirstIn).trimmed().isEmpty() || timeOf(FirstIn) > time))
        write(FirstIn);
    if (isValidOutCode(code) && (timeOf(LastOut).trimmed().isEmpty() || timeOf(LastOut) < time))
        write(LastOut);
    if (timeOf(FirstAny).trimmed().isEmpty()) {
        write(FirstAny);
        write(LastAny);
    } else if (timeOf(FirstAny) > time) {
        write(FirstAny);
    } else if (timeOf(LastAny) < time) {
        write(LastAny);
    }

    if (table.state() == DbfTable::Browse)
        return false;
    table.post();
    return true;
}

void TCommSys::SetTrackGroup(DbfTable &table, int group, const QString &time, const QString &controller,
    const QString &door, const QString &description, const QString &code)
{
    const QString prefix = QLatin1String(kTrackGroups[group]);
    table.fieldByName(prefix + QStringLiteral("TIME")).setAsString(time);
    table.fieldByName(prefix + QStringLiteral("TRCODE")).setAsString(code);
    table.fieldByName(prefix + QStringLiteral("TRDESC")).setAsString(description);
    table.fieldByName(prefix + QStringLiteral("DOOR")).setAsString(door);
    table.fieldByName(prefix + QStringLiteral("CONT")).setAsString(controller);
}
