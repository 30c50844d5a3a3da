#include "attendance/LeaveService.h"

#include "attendance/AttendanceEngine.h"
#include "attendance/DailyAttRecord.h"
#include "attendance/LeaveBalanceRecompute.h"
#include "dbase/DbfTable.h"
#include "platform/FileLookup.h"
#include "store/LeaveBalance.h"
#include "store/RefusedWrite.h"
#include "store/RowUndo.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"

namespace {

const QString kCardIndex = QStringLiteral("I_CARDNO");
const QString kLeaveIndex = QStringLiteral("I_Name");
const QString kDailyFile = QStringLiteral("Kx7DTIME.DBF");

QString text(DbfTable &t, const char *field)
{
    return t.fieldByName(QLatin1String(field)).asString();
}

void setText(DbfTable &t, const char *field, const QString &value)
{
    t.fieldByName(QLatin1String(field)).setAsString(value);
}

QString yn(bool value)
{
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

QString paddedCard(const QString &cardNo)
{
    return QString::asprintf("%-10s", cardNo.toLatin1().constData());
}

// The table on the row of key in index, then back on the index it had; the
// row stays where it was when there is none.
bool findKeepingIndex(DbfTable &t, const QString &index, const QString &key)
{
    const QString inUse = t.indexName();
    const bool other = inUse.compare(index, Qt::CaseInsensitive) != 0;
    if (other)
        t.setIndex(index);
    const bool found = t.findKey(key);
    if (other)
        t.setIndex(inUse);
    return found;
}

} // namespace

LeaveService::LeaveService(Station &station)
    : m_station(station)
{ }

TPortalisDB &LeaveService::db()
{
    return m_station.portalisDB();
}

QString LeaveService::LeaveKey(const QString &cardNo, const QString &date)
{
    return paddedCard(cardNo) + date;
}

double LeaveService::FeeValue(const QString &fee)
{
    const QString value = fee.trimmed();
    if (value.isEmpty())
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
}

void LeaveService::FilterLeaveByCard(const QString &cardNo)
{
    StationTable &leave = db().LeaveTable;
    if (!leave.active())
        db().OpenLeaveTable();
    leave.setFilter([cardNo](DbfTable &t) { return text(t, "T_CARDNO") == cardNo; });
    leave.first();
}

void LeaveService::LiftLeaveFilter()
{
    StationTable &leave = db().LeaveTable;
    leave.close();
    leave.clearFilter();
    db().OpenLeaveTable();
}

bool LeaveService::LeaveExists(const QString &key)
{
    StationTable &leave = db().LeaveTable;
    if (!leave.active())
        db().OpenLeaveTable();
    if (leave.indexName().compare(kLeaveIndex, Qt::CaseInsensitive) != 0)
        leave.setIndex(kLeaveIndex);
    // The key is looked for among all rows, not only those the filter shows.
    DbfTable all;
    all.open(leave.fileFolder(), leave.fileName(), leave.indexDefsForOpen(), DbfTable::ReadOnly);
    all.setIndex(kLeaveIndex);
    return all.findKey(key);
}

void LeaveService::SaveLeave(bool insert, const LeaveEntry &entry)
{
    StationTable &users = db().UserTable;
    StationTable &leave = db().LeaveTable;
    const QString card = text(users, "T_CARDNO");
    QString date = entry.date;
    if (insert) {
        leave.append();
        setText(leave, "T_DATE", date);
    } else {
        leave.edit();
        // A leave row keeps its day: another day is a delete and an add.
        date = text(leave, "T_DATE");
    }
    setText(leave, "T_CARDNO", card);
    setText(leave, "T_NAME", text(users, "T_STAFFN"));
    setText(leave, "T_DEPT", text(users, "T_DEPART"));
    setText(leave, "T_JOB", text(users, "T_TITLE"));
    setText(leave, "T_TYPE", entry.type);
    setText(leave, "T_ISANN", yn(entry.annual));
    setText(leave, "T_PAID", yn(entry.paid));
    setText(leave, "T_FULL", yn(entry.full));
    try {
        {
            // What the operator typed is stored whole or not at all.
            const DbfWholeTextOnly whole(leave);
            setText(leave, "T_REMARK", entry.remark);
            setText(leave, "T_PANELDOC", entry.clinic);
        }
        leave.fieldByName(QStringLiteral("T_EXP")).setAsFloat(FeeValue(entry.fee));
        setText(leave, "T_INDEX", LeaveKey(card, date));
        setText(leave, "T_INDEX2", date + paddedCard(card));
        leave.post();
    } catch (const DbfError &) {
        leave.cancel();
        throw;
    }
}

void LeaveService::ChangeLeave(Change change, const LeaveEntry &entry)
{
    StationTable &users = db().UserTable;
    StationTable &leave = db().LeaveTable;
    const QString card = text(users, "T_CARDNO");
    const QString day = change == Change::Add ? entry.date : text(leave, "T_DATE");
    RowUndo undo;
    // A write another program refused wrote nothing: there is nothing of it to put back.
    const auto write = [&undo](const std::function<void()> &work) {
        if (const std::optional<DbfError> refused = RefusalOf(work)) {
            undo.forgetLast();
            throw *refused;
        }
    };
    try {
        switch (change) {
        case Change::Add:
            SaveLeave(true, entry);
            undo.added(leave, kLeaveIndex, LeaveKey(card, day));
            break;
        case Change::Modify:
            undo.changing(leave, kLeaveIndex, text(leave, "T_INDEX"));
            write([&] { SaveLeave(false, entry); });
            break;
        case Change::Delete:
            // A delete that fails is not noted, so nothing of it is put back.
            undo.remove(leave);
            break;
        }
        undo.changing(users, kCardIndex, card);
        write([&] { RecomputeBalance(); });
        // Work that went on under the balance's box may have moved the card users.
        if (!LocateCardUser(card))
            throw DbfError(DbfError::RecordGone, users.filePath(), QStringLiteral("card user %1 has gone").arg(card));
        undo.changing(users, kCardIndex, card);
        write([&] { RecomputeFees(); });
        const std::optional<DbfError> dayRefused
            = RefusalOf([&] { reevaluateDay(day + card.trimmed().rightJustified(10, u'0')); });
        if (dayRefused && dayRefused->code() != DbfError::RecordGone)
            throw *dayRefused;
    } catch (const DbfError &) {
        for (StationTable *t : { &leave, &users })
            if (t->active() && t->state() != DbfTable::Browse)
                t->cancel();
        undo.undo();
        throw;
    }
    if (change == Change::Delete)
        db().PackLeaveTable();
}

QString LeaveService::DeleteCurrentLeave()
{
    StationTable &leave = db().LeaveTable;
    const QString index2 = text(leave, "T_INDEX2");
    leave.remove();
    db().PackLeaveTable();
    return index2;
}

bool LeaveService::LocateCardUser(const QString &cardNo)
{
    StationTable &users = db().UserTable;
    if (!users.active())
        db().OpenUserTable();
    return findKeepingIndex(users, kCardIndex, cardNo);
}

bool LeaveService::LocateLeave(const QString &key)
{
    StationTable &leave = db().LeaveTable;
    if (!leave.active())
        db().OpenLeaveTable();
    return findKeepingIndex(leave, kLeaveIndex, key);
}

void LeaveService::RecomputeBalance()
{
    StationTable &leave = db().LeaveTable;
    if (!leave.active())
        db().OpenLeaveTable();
    RecomputeLeaveBalance(db().UserTable, leave);
}

void LeaveService::RecomputeFees()
{
    StationTable &users = db().UserTable;
    StationTable &leave = db().LeaveTable;
    if (!users.active() || !users.hasRecord())
        return;
    const QString card = text(users, "T_CARDNO");
    double sum = 0;
    if (leave.active())
        for (leave.first(); !leave.eof() && leave.hasRecord(); leave.next())
            if (text(leave, "T_CARDNO") == card)
                sum += leave.fieldByName(QStringLiteral("T_EXP")).asFloat();
    users.edit();
    users.fieldByName(QStringLiteral("T_LEXP")).setAsFloat(sum);
    users.post();
}

bool LeaveService::RebuildAttendanceDay(const QString &key)
{
    bool rebuilt = false;
    const std::optional<DbfError> refused = RefusalOf([&] { rebuilt = reevaluateDay(key); });
    if (refused)
        LogLine(QStringLiteral("Daily attendance %1 not evaluated again: %2").arg(key, refused->message()));
    return rebuilt;
}

bool LeaveService::reevaluateDay(const QString &key)
{
    const QString folder = db().SysDataPath();
    if (!FileLookup::exists(folder, kDailyFile))
        return false;
    DailyAttRecord rec;
    {
        DbfTable days;
        days.open(folder, kDailyFile, FindTableDef(QStringLiteral("Kx7DTIME"))->indexes, DbfTable::ReadOnly);
        days.setIndex(QStringLiteral("I_INDEX"));
        if (!days.findKey(key))
            return false;
        rec.read(days);
    }
    AttendanceEngine engine(m_station);
    return engine.RecalculateRecord(
        rec.CARDNO, rec.DATEIN, rec.DATEOUT, rec.ATIMEIN, rec.ATIMEOUT, rec.REMARKS, rec.BTIMEOUT, rec.BTIMEIN);
}

QStringList LeaveService::BulkClear(const QString &cardNo, const QString &start, const QString &end)
{
    StationTable &leave = db().LeaveTable;
    if (!leave.active())
        db().OpenLeaveTable();
    leave.setIndex(QStringLiteral("I_Date"));
    QStringList cleared;
    leave.first();
    while (!leave.eof() && leave.hasRecord()) {
        const QString date = text(leave, "T_DATE");
        // The walk goes on with the row that follows a cleared one; past the
        // last row eof() ends it. A day kept, refused, is stepped over.
        if (!(date < start || date > end || text(leave, "T_CARDNO") != cardNo) && ClearLeaveDay(cardNo))
            cleared << date;
        else
            leave.next();
    }
    db().PackLeaveTable();
    leave.setIndex(QStringLiteral("I_Date"));
    if (LocateCardUser(cardNo)) {
        // Each cleared day wrote the balance already; this one is the
        // balance of a clear that found nothing to clear.
        RefusalOf([&] { RecomputeBalance(); });
        for (const QString &date : std::as_const(cleared))
            RebuildAttendanceDay(date + cardNo);
    }
    return cleared;
}

bool LeaveService::ClearLeaveDay(const QString &cardNo)
{
    StationTable &leave = db().LeaveTable;
    StationTable &users = db().UserTable;
    const QString what = QStringLiteral("Leave %1 card %2").arg(text(leave, "T_DATE"), cardNo);
    const double fee = leave.fieldByName(QStringLiteral("T_EXP")).asFloat();
    QList<QPair<QString, QString>> row;
    for (const DbfFieldDef &f : leave.fieldDefs())
        row.append({ f.name, leave.fieldByName(f.name).asString() });
    // The row first: a row another station keeps stays with its fee.
    if (!WriteOrLog(leave, what, [&] { leave.remove(); }))
        return false;
    // A card number that is no longer a card user only loses its rows.
    if (!LocateCardUser(cardNo))
        return true;
    const auto putBack = [&] {
        leave.append();
        for (const auto &[name, value] : std::as_const(row))
            leave.fieldByName(name).setAsString(value);
        leave.post();
    };
    try {
        // The fee comes off the total as the file holds it, and the balance
        // without the day, in one write of the card user.
        if (WriteOrLog(users, what, [&] {
                const WriteRun decide(users);
                users.edit();
                const double total = users.fieldByName(QStringLiteral("T_LEXP")).asFloat();
                users.fieldByName(QStringLiteral("T_LEXP")).setAsFloat(fee > total ? 0 : total - fee);
                if (SetLeaveBalance(users, AnnualLeaveTaken(db().SysDataPath(), cardNo)) != LeaveBalanceResult::Written)
                    users.post();
            }))
            return true;
    } catch (const DbfError &) {
        putBack();
        throw;
    }
    // The card user's totals keep the day: so does the leave table.
    putBack();
    return false;
}
