/*
 * Moves one attendance day between a table row and the struct, and builds the states a day can
 * start in or fall back to. Reading and writing walk the same name-to-member tables, so a field
 * keeps one name in both directions and is skipped where the open table lacks it. For a new row
 * InitDailyRecordValues comes before SetNewDayKind, because it clears the record, and writeValues
 * before writeKeys, because the keys are built from what the row holds. ApplyLeaveValues sets the
 * leave flags and text that MarkLeaveValues depends on.
 */
#include "attendance/DailyAttRecord.h"

#include "dbase/DbfTable.h"

#include <array>
#include <utility>

namespace {

using Member = DailyAttRecord::Member;

// Every field but the six keys, in table order.
const std::array<std::pair<const char *, Member>, 32> kValueFields = { {
    { "DATEIN", &DailyAttRecord::DATEIN },
    { "DATEOUT", &DailyAttRecord::DATEOUT },
    { "TIMEIN", &DailyAttRecord::TIMEIN },
    { "TIMEOUT", &DailyAttRecord::TIMEOUT },
    { "ATIMEIN", &DailyAttRecord::ATIMEIN },
    { "ATIMEOUT", &DailyAttRecord::ATIMEOUT },
    { "REMARKS", &DailyAttRecord::REMARKS },
    { "EARLYIN", &DailyAttRecord::EARLYIN },
    { "EARLYOUT", &DailyAttRecord::EARLYOUT },
    { "LATEIN", &DailyAttRecord::LATEIN },
    { "LATEOUT", &DailyAttRecord::LATEOUT },
    { "TATIME", &DailyAttRecord::TATIME },
    { "STATUS", &DailyAttRecord::STATUS },
    { "STATSTR", &DailyAttRecord::STATSTR },
    { "LEAVESTR", &DailyAttRecord::LEAVESTR },
    { "WORKEDH", &DailyAttRecord::WORKEDH },
    { "OTH", &DailyAttRecord::OTH },
    { "LIH", &DailyAttRecord::LIH },
    { "BTIMEOUT", &DailyAttRecord::BTIMEOUT },
    { "BTIMEIN", &DailyAttRecord::BTIMEIN },
    { "BEARLYOUT", &DailyAttRecord::BEARLYOUT },
    { "BEARLYIN", &DailyAttRecord::BEARLYIN },
    { "BLATEOUT", &DailyAttRecord::BLATEOUT },
    { "BLATEIN", &DailyAttRecord::BLATEIN },
    { "BSTATSTR", &DailyAttRecord::BSTATSTR },
    { "CARDNO", &DailyAttRecord::CARDNO },
    { "STAFFNO", &DailyAttRecord::STAFFNO },
    { "NAME", &DailyAttRecord::NAME },
    { "DEPT", &DailyAttRecord::DEPT },
    { "JOB", &DailyAttRecord::JOB },
    { "SHIFT", &DailyAttRecord::SHIFT },
    { "OVERNIGHT", &DailyAttRecord::OVERNIGHT },
} };

// writeKeys compares the number of key handles found with the size of this array to tell a
// complete set from a partial one. A new key needs a line here, a larger size and its formula in
// makeKeys.
const std::array<std::pair<const char *, Member>, 6> kKeyFields = { {
    { "IFIELD", &DailyAttRecord::IFIELD },
    { "INFIELD", &DailyAttRecord::INFIELD },
    { "ICFIELD", &DailyAttRecord::ICFIELD },
    { "IDFIELD", &DailyAttRecord::IDFIELD },
    { "IAFIELD", &DailyAttRecord::IAFIELD },
    { "ISFIELD", &DailyAttRecord::ISFIELD },
} };

const QString kNoTime = QStringLiteral("00:00");

} // namespace

// Only fields the table has get a handle, which is why the read and write loops need no test for
// missing ones. The handles belong to this one open table.
DailyAttRecord::Fields::Fields(DbfTable &table)
    : m_table(&table)
{
    for (const auto &[name, member] : kValueFields)
        if (table.hasField(QLatin1String(name)))
            m_values.emplace_back(member, table.fieldByName(QLatin1String(name)));
    for (const auto &[name, member] : kKeyFields)
        if (table.hasField(QLatin1String(name)))
            m_keys.emplace_back(member, table.fieldByName(QLatin1String(name)));
    // ICFIELD is the mark of a table that carries record keys. IFIELD cannot serve, because the
    // report table has one too and fills it with its own sort key.
    m_writesKeys = table.hasField(QStringLiteral("ICFIELD"));
}

void DailyAttRecord::read(DbfTable &table)
{
    read(Fields(table));
}

void DailyAttRecord::read(const Fields &fields)
{
    for (const auto &[member, field] : fields.m_values)
        this->*member = field.asString();
    for (const auto &[member, field] : fields.m_keys)
        this->*member = field.asString();
}

void DailyAttRecord::writeValues(DbfTable &table) const
{
    writeValues(Fields(table));
}

void DailyAttRecord::writeValues(const Fields &fields) const
{
    for (const auto &[member, field] : fields.m_values) {
        // The handles are const in this loop, so the write goes through a local copy of the
        // handle.
        DbfField f = field;
        f.setAsString(this->*member);
    }
}

void DailyAttRecord::writeKeys(DbfTable &table)
{
    writeKeys(Fields(table));
}

// Expects the row to be open for writing with its values already set by writeValues, since they
// are read back from the row and not taken from this object. The members of this object receive
// the same keys.
void DailyAttRecord::writeKeys(const Fields &fields)
{
    if (!fields.m_writesKeys)
        return;
    // The keys are made of what the row stores: values cut to their field
    // widths and read back without trailing blanks.
    DailyAttRecord stored;
    stored.read(fields);
    stored.makeKeys();
    if (fields.m_keys.size() == kKeyFields.size()) {
        for (const auto &[member, field] : fields.m_keys) {
            this->*member = stored.*member;
            DbfField f = field;
            f.setAsString(this->*member);
        }
        return;
    }
    // A table with only some of the keys: the first missing one is named.
    for (const auto &[name, member] : kKeyFields) {
        // Looks each key up by name, so the lookup itself meets the missing field. Keys that come
        // earlier in kKeyFields have been set by then.
        this->*member = stored.*member;
        fields.m_table->fieldByName(QLatin1String(name)).setAsString(this->*member);
    }
}

// For DATEIN 2024/01/05 and CARDNO 0000000012, IFIELD is 2024/01/050000000012. IAFIELD keeps only
// the first seven characters of the date, giving 2024/010000000012, so all days of a card in one
// month share it.
void DailyAttRecord::makeKeys()
{
    IFIELD = DATEIN + CARDNO;
    INFIELD = NAME + DATEIN;
    ICFIELD = CARDNO + DATEIN;
    IDFIELD = DATEIN + CARDNO;
    IAFIELD = DATEIN.left(7) + CARDNO;
    ISFIELD = STAFFNO + DATEIN;
}

QChar DailyAttRecord::status(int pos) const
{
    return pos >= 1 && pos <= STATUS.size() ? STATUS.at(pos - 1) : QLatin1Char('0');
}

// Padding comes first so that the indexed character exists: position 9 on an empty STATUS gives
// 000000001. A longer STATUS keeps its length. pos must be at least 1.
void DailyAttRecord::setStatus(int pos, QChar value)
{
    if (STATUS.size() < pos)
        STATUS = STATUS.leftJustified(pos, QLatin1Char('0'));
    STATUS[pos - 1] = value;
}

void SetNewDayKind(DailyAttRecord &rec, NewDayKind kind)
{
    switch (kind) {
    case NewDayKind::AbsentWorkingDay:
        rec.STATUS = DayKind::AbsentStatus;
        rec.STATSTR = DayKind::Absent;
        rec.BSTATSTR = DayKind::NoMealBreak;
        break;
    case NewDayKind::NonWorkingDay:
        rec.STATUS = DayKind::NonWorkingStatus;
        rec.STATSTR = DayKind::NonWorkingDay;
        rec.BSTATSTR = DayKind::NoMealBreak;
        break;
    // No flag stands for an unknown shift, so STATUS is all zeros and only the two texts tell this
    // row from others.
    case NewDayKind::ShiftNotFound:
        rec.STATUS = DayKind::UnknownShiftStatus;
        rec.STATSTR = DayKind::UnknownShift;
        rec.BSTATSTR = DayKind::UnknownShift;
        break;
    }
}

// date and user count only on insert; a reset keeps the dates and card user fields the row already
// has. A null user leaves those fields empty on a new row.
void InitDailyRecordValues(DailyAttRecord &rec, bool insert, const QString &date, const CardUserFields *user)
{
    if (insert) {
        rec = DailyAttRecord();
        rec.DATEIN = date;
        rec.DATEOUT = date;
    }
    for (QString *time : { &rec.TIMEIN, &rec.TIMEOUT, &rec.ATIMEIN, &rec.ATIMEOUT, &rec.EARLYIN, &rec.LATEIN,
             &rec.EARLYOUT, &rec.LATEOUT })
        *time = kNoTime;
    rec.REMARKS.clear();
    if (!insert) {
        // Neither absent nor non-working means the day was evaluated from swipes. The whole STATUS
        // is replaced, so its leave, overtime and meal break flags go too, and the overtime step
        // below finds nothing to do.
        if (rec.status(6) == QLatin1Char('0') && rec.status(7) == QLatin1Char('0')) {
            rec.STATUS = DayKind::AbsentStatus;
            rec.STATSTR = DayKind::Absent;
        }
        // The overtime goes, and with it the text that tells of it: a
        // non-working day keeps its kind, not an overtime it no longer has.
        if (rec.statusSet(8)) {
            // This is reached by rows that kept their absent or non-working flag. For example,
            // "Non-Working Day+OT" becomes "Non-Working Day"; the ending is tested first so that a
            // text without it is not cut.
            rec.setStatus(8, QLatin1Char('0'));
            if (rec.STATSTR.endsWith(QLatin1String("+OT")))
                rec.STATSTR.chop(3);
        }
        rec.LEAVESTR.clear();
    }
    for (QString *time : { &rec.WORKEDH, &rec.OTH, &rec.LIH, &rec.BTIMEIN, &rec.BTIMEOUT })
        *time = kNoTime;
    rec.BSTATSTR = insert ? QString() : DayKind::NoMealBreak;
    for (QString *time : { &rec.BEARLYOUT, &rec.BEARLYIN, &rec.BLATEOUT, &rec.BLATEIN })
        *time = kNoTime;
    if (insert && user) {
        rec.CARDNO = user->cardNo;
        rec.STAFFNO = user->staffCode;
        rec.NAME = user->staffName;
        rec.SHIFT = user->shift;
        rec.DEPT = user->depart;
        rec.JOB = user->title;
    }
}

// Flags and text are built side by side: a half day of unpaid leave of type AL gives flags 9 to 11
// as 122 and the text "(AL)+H/Day+U/Pd". Without leave the three flags go back to 0, so an earlier
// leave does not linger.
bool ApplyLeaveValues(DailyAttRecord &rec, const LeaveOfDay &leave)
{
    rec.LEAVESTR.clear();
    if (!leave.found || leave.type.isEmpty()) {
        for (int pos : { 9, 10, 11 })
            rec.setStatus(pos, QLatin1Char('0'));
        return false;
    }
    rec.setStatus(9, QLatin1Char('1'));
    rec.LEAVESTR = QLatin1Char('(') + leave.type + QLatin1Char(')');
    rec.setStatus(10, leave.full ? QLatin1Char('1') : QLatin1Char('2'));
    rec.LEAVESTR += leave.full ? QStringLiteral("+F/Day") : QStringLiteral("+H/Day");
    rec.setStatus(11, leave.paid ? QLatin1Char('1') : QLatin1Char('2'));
    rec.LEAVESTR += leave.paid ? QStringLiteral("+Pd") : QStringLiteral("+U/Pd");
    return true;
}

bool MarkLeaveValues(DailyAttRecord &rec)
{
    if (rec.LEAVESTR.trimmed().isEmpty())
        return false;
    rec.STATSTR = DayKind::OnLeave;
    // Padding to 15 guarantees that mid(8, 3) yields three characters and the result has 15 again.
    // For example, 001000011110000 loses its late in and overtime flags and becomes
    // 000000001110000.
    const QString old = rec.STATUS.leftJustified(15, QLatin1Char('0'));
    rec.STATUS = QStringLiteral("00000000") + old.mid(8, 3) + QStringLiteral("0000");
    // Sets the leave flag even when the old STATUS lacked it, because LEAVESTR alone decides here
    // that the day is leave.
    rec.setStatus(9, QLatin1Char('1'));
    for (QString *time : { &rec.TIMEIN, &rec.TIMEOUT, &rec.ATIMEIN, &rec.ATIMEOUT, &rec.EARLYIN, &rec.LATEIN,
             &rec.EARLYOUT, &rec.LATEOUT, &rec.BTIMEIN, &rec.BTIMEOUT })
        *time = kNoTime;
    rec.BSTATSTR = DayKind::NoMealBreak;
    for (QString *time :
        { &rec.BEARLYOUT, &rec.BEARLYIN, &rec.BLATEOUT, &rec.BLATEIN, &rec.WORKEDH, &rec.OTH, &rec.LIH })
        *time = kNoTime;
    return true;
}
