/*
 * Implements a cursor over a dBase table: a handle that stands on one row, walks the rows in
 * physical or tag order within an optional key range and filter, and edits through a row buffer of
 * its own. Rows, tags, record locks and the mutex belong to a DbfFile that handles can share. A
 * move picks a candidate row under that mutex, lets go of it, asks the filter, and then lands. An
 * edit runs from edit() or append() through the DbfField setters to post() or cancel(). DbfField
 * holds just a table and a field number, and numbers from storedCount() up mean calculated fields.
 */
#include "dbase/DbfTable.h"

#include "dbase/DbfFile.h"
#include "dbase/DbfIndex.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfValue.h"
#include "platform/FileLookup.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Lock = std::lock_guard<std::mutex>;

// The lock of writes of a file for one write through a handle, taken under
// the file's mutex (which it lets go of while it waits) and let go of when
// it goes, before the mutex.
class WriteLock
{
public:
    // The caller must already hold the file's mutex through state. As the wait may let go of it,
    // what was read about a row before this call may be out of date afterwards, so remove() looks
    // at the lock owner only once this has returned.
    WriteLock(DbfFile &file, std::unique_lock<std::mutex> &state, const void *owner)
        : m_file(file)
    {
        file.beginWrite(state, owner);
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;
    // Runs during unwinding too, so a post() or remove() that throws still ends its write. Declare
    // the object after the mutex lock: locals go in reverse order, and the mutex has to be held
    // here.
    ~WriteLock() { m_file.endWrite(); }

private:
    DbfFile &m_file;
};

// Runs on scope exit; restores handle state around callbacks that may throw.
template<typename F> struct Finally
{
    F f;
    // The callable must not throw: an exception leaving a destructor ends the program.
    ~Finally() { f(); }
};
// Lets the lambda's type be deduced from the braces, which an aggregate needs a guide for before
// C++20.
template<typename F> Finally(F) -> Finally<F>;

} // namespace

// The address of this object is the owner identity given to record locks and to the lock of
// writes, so ownership tests compare with d.get() and not with the DbfTable.
struct DbfTable::Private
{
    explicit Private(DbfTable *table)
        : q(table)
    { }

    DbfTable *q;
    // Null means closed. open() acquires it and close() releases it; nothing here deletes it.
    DbfFile *file = nullptr;
    OpenMode mode = Shared;
    State state = Inactive;

    DbfIndexDefs declared;
    // Runs parallel to declared: slot i of both is the same tag, and indexSlot counts into both.
    std::vector<DbfIndex *> declaredIndexes;
    // Null means physical order; otherwise the tag at indexSlot. The two must change together.
    DbfIndex *index = nullptr;
    int indexSlot = -1;

    qint64 recno = -1; // current row, 0-based; -1 none
    // Both are true when no row is current. Running off an end sets one of them but leaves recno
    // on the last row reached.
    bool bof = true;
    bool eof = true;

    bool wholeTextOnly = false;
    // The bounds are keys in the format of the tag selected when setRange() ran, so they mean
    // something only with that tag and while this is true.
    bool ranged = false;
    std::vector<char> low;
    std::vector<char> high;

    // Kept across close() and open(), like the calculated field names and wholeTextOnly.
    Filter filter;

    // A whole record image, leading byte included, so field offsets count from its start just as
    // in a row of the file.
    std::vector<char> buffer; // the row being edited or appended
    std::vector<bool> assigned; // per stored field: set in this edit
    DbfFile::FoundBy editFound; // what the edited row was found by as the edit began
    // Grows when an edit begins and when a stored field is set, and is not reset, so calculated
    // values cached in one edit do not pass for those of a later one.
    quint64 editVersion = 0;
    int runs = 0; // beginRun() not yet ended

    QStringList calcNames;
    DbfFieldDefs calcDefs;
    CalcFields calcFill;
    // One value per name in calcNames, in that order; a field's slot is its number less
    // storedCount().
    std::vector<QVariant> calcValues;
    // Together with the row, state and stamp below this is the cache key of calcValues; a
    // difference in one of them leads to a new calculation.
    bool calcValid = false;
    bool inCalc = false;
    qint64 calcRecno = -1;
    State calcState = Inactive;
    quint64 calcStamp = 0;

    // ---- checks and errors

    QString fileName() const { return file ? file->path() : QString(); }

    [[noreturn]] void fail(DbfError::Code code, const QString &detail) const
    {
        throw DbfError(code, fileName(), detail);
    }

    void checkOpen() const
    {
        if (!file)
            throw DbfError(DbfError::NotOpen, QString(), QStringLiteral("the table is not open"));
    }

    // Needs an open file, so checkOpen() comes first. The handle's mode and the file's own
    // permission are separate reasons to refuse.
    void checkWritable() const
    {
        if (mode == ReadOnly)
            fail(DbfError::ReadOnly, QStringLiteral("the table was opened read-only"));
        if (!file->writable())
            fail(DbfError::ReadOnly, QStringLiteral("the file may not be written"));
    }

    bool editing() const { return state == Edit || state == Insert; }
    int storedCount() const { return int(file->fields().size()); }

    const DbfFieldDef &def(int field) const
    {
        // With 5 stored fields, number 6 gives calcDefs[1]. No range check is made here;
        // DbfTable::field() and fieldByName() check when they hand out a number. A reference to a
        // calculated definition ends when open() or setCalcFields() rebuilds the list.
        return field < storedCount() ? file->fields()[field] : calcDefs[field - storedCount()];
    }

    // Turns a conversion status into the matching exception. Call it only for a failure: Ok would
    // fall into the default case and be thrown as a type mismatch.
    [[noreturn]] void failValue(DbfValue::Status status, int field, const QString &value) const
    {
        const DbfFieldDef &f = def(field);
        switch (status) {
        case DbfValue::Bad:
            // The texts go in through one arg() call, so a "%1" inside the user's value is not
            // taken for a placeholder.
            fail(f.type == DbfFieldDef::Logical ? DbfError::TypeMismatch : DbfError::BadNumber,
                QStringLiteral("field %1: \"%2\" is not a %3")
                    .arg(f.name, value,
                        f.type == DbfFieldDef::Logical ? QStringLiteral("logical value") : QStringLiteral("number")));
        case DbfValue::BadDate:
            fail(DbfError::BadDate, QStringLiteral("field %1: \"%2\" is not a date").arg(f.name, value));
        case DbfValue::OutOfRange:
            fail(DbfError::ValueOutOfRange, QStringLiteral("field %1: %2 does not fit").arg(f.name, value));
        default:
            fail(DbfError::TypeMismatch,
                QStringLiteral("field %1 of type %2 cannot take %3").arg(f.name).arg(QChar(f.type)).arg(value));
        }
    }

    // ---- reading the current row

    // Calls read(def, bytes) on the bytes of a stored field of the current row.
    template<typename Read> auto readStored(int field, Read read) const
    {
        const DbfFieldDef &f = file->fields()[field];
        const int offset = file->fieldOffset(field);
        // The buffer belongs to this handle and needs no mutex. This is also what makes unposted
        // changes visible to the getters.
        if (editing())
            return read(f, buffer.data() + offset);
        // Held until read() returns, because the pointer leads into the file's own row. The
        // callback must neither keep the pointer nor call anything that takes this mutex again, as
        // std::mutex is not recursive.
        Lock lock(file->mutex);
        if (recno < 0)
            fail(DbfError::NoCurrentRecord, QStringLiteral("no current row"));
        return read(f, file->record(quint32(recno)) + offset);
    }

    // The two counters are unrelated and may happen to be equal, which is why calcValue() compares
    // the state as well as the stamp.
    quint64 currentStamp() const { return editing() ? editVersion : file->version(); }

    // Calculates the whole set of calculated fields at once when the cache does not match. While
    // the callback is running it returns what has been set so far, so one calculated field can
    // read another without starting the calculation again.
    const QVariant &calcValue(int slot)
    {
        // Values hold for one row as it stood: the stored row at a file version,
        // or the edit buffer at an edit version.
        const qint64 row = state == Insert ? -2 : recno;
        if (!inCalc && !(calcValid && calcRecno == row && calcState == state && calcStamp == currentStamp())) {
            if (row == -1)
                fail(DbfError::NoCurrentRecord, QStringLiteral("no current row"));
            // Wiped first, so a field that the callback does not set reads as null and not as the
            // value of the row before.
            std::fill(calcValues.begin(), calcValues.end(), QVariant());
            // Stays false if the callback throws, so a half-filled set is not taken for a finished
            // one at the next read.
            calcValid = false;
            // Taken before the callback: if the file changes while it runs, the stamp is already
            // old and the next read calculates again.
            const quint64 stamp = currentStamp();
            inCalc = true;
            // Clears the flag on a throw as well; left set, it would stop later calculations and
            // keep stored fields closed to writing.
            Finally done { [this] { inCalc = false; } };
            if (calcFill)
                calcFill(*q);
            calcValid = true;
            calcRecno = row;
            calcState = state;
            calcStamp = stamp;
        }
        return calcValues[size_t(slot)];
    }

    // ---- writing the edit buffer

    char *writableField(int field)
    {
        // Tested before editing(), since a calculation may run in the middle of an edit, and a
        // callback that changed stored fields would alter the row merely by its being read.
        if (inCalc)
            fail(DbfError::NotEditing,
                QStringLiteral("field %1: calculated fields may set only calculated fields").arg(def(field).name));
        if (!editing())
            fail(DbfError::NotEditing,
                QStringLiteral("field %1: the table is not in edit or append state").arg(def(field).name));
        // The setters convert straight into this place and call assign() only on success, so a
        // refused value does not mark the field for writing.
        return buffer.data() + file->fieldOffset(field);
    }

    // A stored field set in the edit buffer: it goes to the file at post,
    // whatever value it had.
    void assign(int field)
    {
        assigned[size_t(field)] = true;
        // Makes cached calculated values stale, as they may depend on the field just set.
        ++editVersion;
    }

    // Takes the full field number, not the slot. Values are accepted only from within the
    // callback, because the next calculation would wipe a value set at another time.
    void setCalc(int field, const QVariant &value)
    {
        if (!inCalc)
            fail(DbfError::NotEditing,
                QStringLiteral("calculated field %1 is set only while calculating").arg(def(field).name));
        calcValues[size_t(field - storedCount())] = value;
    }

    // ---- moving

    bool inRangeLow(const char *key) const { return !ranged || index->compareKeys(key, low.data()) >= 0; }
    // Both bounds are inclusive: a range from 10 to 20 lets keys 10 and 20 through. A tag must be
    // selected whenever ranged is true.
    bool inRangeHigh(const char *key) const { return !ranged || index->compareKeys(key, high.data()) <= 0; }

    // Finds the next row not marked deleted, or -1. Passing -1 starts at row 0; from row 4, with
    // row 5 deleted, the answer is 6. The caller holds the mutex.
    qint64 physicalNext(qint64 from) const
    {
        for (qint64 r = from + 1; r < qint64(file->count()); ++r)
            if (file->isLive(quint32(r)))
                return r;
        return -1;
    }

    qint64 physicalPrior(qint64 from) const
    {
        // The clamp keeps a start beyond the end from reading past the last row. lastLocked()
        // passes count() itself, so the search begins at count() - 1.
        for (qint64 r = qMin(from, qint64(file->count())) - 1; r >= 0; --r)
            if (file->isLive(quint32(r)))
                return r;
        return -1;
    }

    // The row at pos or after it within the range. For a unique tag pos is
    // always the first entry of its key.
    qint64 forwardFrom(DbfIndex::Pos pos) const
    {
        if (!index->valid(pos))
            return -1;
        // A position before the range jumps to its first entry. With a range of 20 to 30 and pos
        // on key 10, the jump goes to the first key from 20 up; if that is 35, the upper check
        // below gives -1.
        if (!inRangeLow(index->key(index->at(pos)))) {
            pos = index->lowerBoundKey(low.data());
            if (!index->valid(pos))
                return -1;
        }
        const quint32 row = index->at(pos);
        return inRangeHigh(index->key(row)) ? qint64(row) : -1;
    }

    // The row at pos or before it within the range; for a unique tag the
    // first row of that key.
    qint64 backwardFrom(DbfIndex::Pos pos) const
    {
        if (!index->valid(pos))
            return -1;
        if (!inRangeHigh(index->key(index->at(pos)))) {
            // upperBoundKey() gives the first entry past the high key, so the one before it is the
            // last that can be in range.
            pos = index->prev(index->upperBoundKey(high.data()));
            if (!index->valid(pos))
                return -1;
        }
        // With entries (10, row 3), (10, row 7) and (20, row 1) in a unique tag, stepping back
        // from row 1 meets row 7 first. This moves on to row 3, the one row of key 10 that a
        // forward walk shows too.
        if (index->unique())
            pos = index->lowerBoundKey(index->key(index->at(pos)));
        const quint32 row = index->at(pos);
        return inRangeLow(index->key(row)) ? qint64(row) : -1;
    }

    // Under the mutex: the next or prior row after `from` in the current order,
    // before the filter. `from` need not be in the tag (deleted, or a later
    // duplicate under a unique tag): the walk goes on from where it stands.
    qint64 stepLocked(qint64 from, bool forward) const
    {
        // Here and below, from must be a real row number: -1 would turn into a huge unsigned one.
        // Callers deal with "no current row" before they step.
        if (!index)
            return forward ? physicalNext(from) : physicalPrior(from);
        const char *key = index->key(quint32(from));
        if (forward) {
            DbfIndex::Pos pos;
            if (index->unique()) {
                // Passes over the remaining duplicates of the key in one move.
                pos = index->upperBoundKey(key);
            } else {
                pos = index->lowerBound(key, quint32(from));
                // Steps on only if the row's own entry was found. If the row has left the tag,
                // lowerBound() already stands on its successor, and another step would skip a row.
                if (index->valid(pos) && index->at(pos) == quint32(from))
                    pos = index->next(pos);
            }
            return forwardFrom(pos);
        }
        // Works whether or not the row is in the tag: lowerBound() gives its entry or the place
        // where it would be, and the entry before either is the prior one.
        return backwardFrom(index->prev(index->lowerBound(key, quint32(from))));
    }

    qint64 firstLocked() const { return index ? forwardFrom(index->begin()) : physicalNext(-1); }
    qint64 lastLocked() const
    {
        return index ? backwardFrom(index->prev(index->end())) : physicalPrior(qint64(file->count()));
    }

    // Makes the candidate the current row for the length of the callback, so the filter reads its
    // fields through the table as usual. Call it without the mutex, since those reads take it.
    bool passes(qint64 row)
    {
        if (!filter)
            return true;
        const qint64 saved = recno;
        recno = row;
        Finally restore { [this, saved] { recno = saved; } };
        return filter(*q);
    }

    // From candidate row on, the first row the filter lets through.
    qint64 filtered(qint64 row, bool forward)
    {
        while (row >= 0 && !passes(row)) {
            // Locks for the step alone; the guard is gone before the loop condition calls the
            // filter again.
            Lock lock(file->mutex);
            row = stepLocked(row, forward);
        }
        return row;
    }

    // The next or prior row after `from` the filter lets through.
    qint64 step(qint64 from, bool forward)
    {
        qint64 row;
        {
            Lock lock(file->mutex);
            row = stepLocked(from, forward);
        }
        return filtered(row, forward);
    }

    // Puts the cursor on a row. A row of -1 sets bof and eof together whatever the caller asked
    // for, which is how an empty result shows.
    void land(qint64 row, bool atBof, bool atEof)
    {
        recno = row;
        bof = row < 0 || atBof;
        eof = row < 0 || atEof;
    }

    // The old engine posts a pending row before the cursor moves.
    void checkBrowse()
    {
        checkOpen();
        // If this throws, the caller's move does not take place. The row stays in edit for a
        // correction or a cancel(), unless post() found that it has gone.
        if (editing())
            q->post();
    }

    // Has to come before keyFrom() and setRange(), which go through the tag pointer unchecked.
    void needIndex() const
    {
        if (!index)
            fail(DbfError::NoIndex, QStringLiteral("no index is selected"));
    }

    // Turns the user's text into a key in the selected tag's own format, which compareKeys() can
    // set against stored keys. Text that does not convert throws under the name of the tag's
    // field.
    std::vector<char> keyFrom(const QString &text) const
    {
        std::vector<char> key(size_t(index->keyWidth()));
        const DbfValue::Status status = DbfValue::keyFromText(index->field(), text, key.data(), file->codePage());
        if (status != DbfValue::Ok)
            failValue(status, index->fieldNumber(), text);
        return key;
    }

    // Drops order, range, position and cached calculation, but leaves the state, the filter and
    // the calculated field names alone.
    void resetCursor()
    {
        index = nullptr;
        indexSlot = -1;
        ranged = false;
        recno = -1;
        bof = eof = true;
        calcValid = false;
    }
};

// ---------------------------------------------------------------- DbfField

const DbfFieldDef &DbfField::def() const
{
    // The definition is looked up anew on each call, so a DbfField kept across a reopen refers to
    // whatever field has that number now.
    m_table->d->checkOpen();
    return m_table->d->def(m_index);
}

QString DbfField::name() const
{
    return def().name;
}

bool DbfField::isCalculated() const
{
    m_table->d->checkOpen();
    return m_index >= m_table->d->storedCount();
}

QString DbfField::asString() const
{
    auto &p = *m_table->d;
    p.checkOpen();
    if (m_index >= p.storedCount()) {
        const QVariant &v = p.calcValue(m_index - p.storedCount());
        // Calculated dates come out as eight digits: 5 March 2024 gives "20240305".
        return v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyyMMdd")) : v.toString();
    }
    const CodePage::Page &page = p.file->codePage();
    return p.readStored(
        m_index, [&page](const DbfFieldDef &f, const char *bytes) { return DbfValue::toText(f, bytes, page); });
}

int DbfField::asInteger() const
{
    auto &p = *m_table->d;
    p.checkOpen();
    qint64 value = 0;
    if (m_index >= p.storedCount()) {
        const QVariant v = p.calcValue(m_index - p.storedCount());
        if (v.typeId() == QMetaType::Double) {
            // Tested before rounding, because llround() has no defined result for NaN, infinity or
            // numbers outside its range. The limit of 9e18 lies a little under the 64-bit maximum
            // of about 9.22e18.
            if (!std::isfinite(v.toDouble()) || std::fabs(v.toDouble()) > 9e18)
                p.failValue(DbfValue::OutOfRange, m_index, v.toString());
            value = std::llround(v.toDouble());
        } else if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().trimmed().toLatin1();
            bool overflow = false;
            if (!DbfValue::parseInteger(text.cbegin(), text.cend(), value, overflow))
                p.failValue(DbfValue::Bad, m_index, v.toString());
            if (overflow)
                p.failValue(DbfValue::OutOfRange, m_index, v.toString());
        } else if (v.isValid()) {
            // A null calculated value skips this branch and leaves the 0 set above.
            value = v.toLongLong();
        }
    } else {
        const DbfValue::Status status = p.readStored(
            m_index, [&](const DbfFieldDef &f, const char *bytes) { return DbfValue::toInteger(f, bytes, value); });
        // asString() reads the field a second time for the message. That works because
        // readStored() has let go of the mutex by now.
        if (status != DbfValue::Ok)
            p.failValue(status, m_index, asString());
    }
    // Values are gathered in 64 bits and narrowed only here, so 3000000000 is reported as out of
    // range instead of wrapping to a negative number.
    if (value < INT32_MIN || value > INT32_MAX)
        p.failValue(DbfValue::OutOfRange, m_index, QString::number(value));
    return int(value);
}

double DbfField::asFloat() const
{
    auto &p = *m_table->d;
    p.checkOpen();
    if (m_index >= p.storedCount()) {
        const QVariant v = p.calcValue(m_index - p.storedCount());
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().trimmed().toLatin1();
            double value = 0;
            if (!DbfValue::parseDouble(text.cbegin(), text.cend(), value))
                p.failValue(DbfValue::Bad, m_index, v.toString());
            return value;
        }
        return v.toDouble();
    }
    double value = 0;
    const DbfValue::Status status = p.readStored(
        m_index, [&](const DbfFieldDef &f, const char *bytes) { return DbfValue::toDouble(f, bytes, value); });
    if (status != DbfValue::Ok)
        p.failValue(status, m_index, asString());
    return value;
}

QDate DbfField::asDate() const
{
    auto &p = *m_table->d;
    p.checkOpen();
    // A calculated value that cannot be turned into a date gives an invalid QDate; unlike a stored
    // field it raises no error.
    if (m_index >= p.storedCount())
        return p.calcValue(m_index - p.storedCount()).toDate();
    QDate value;
    const DbfValue::Status status = p.readStored(
        m_index, [&](const DbfFieldDef &f, const char *bytes) { return DbfValue::toDate(f, bytes, value); });
    if (status != DbfValue::Ok)
        p.failValue(status, m_index, asString());
    return value;
}

bool DbfField::asBoolean() const
{
    auto &p = *m_table->d;
    p.checkOpen();
    if (m_index >= p.storedCount())
        return p.calcValue(m_index - p.storedCount()).toBool();
    bool value = false;
    const DbfValue::Status status = p.readStored(
        m_index, [&](const DbfFieldDef &f, const char *bytes) { return DbfValue::toBool(f, bytes, value); });
    if (status != DbfValue::Ok)
        p.failValue(status, m_index, asString());
    return value;
}

bool DbfField::isNull() const
{
    auto &p = *m_table->d;
    p.checkOpen();
    if (m_index >= p.storedCount()) {
        const QVariant &v = p.calcValue(m_index - p.storedCount());
        // Calculated text made up of blanks counts as null too.
        return !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
    }
    return p.readStored(m_index, [](const DbfFieldDef &f, const char *bytes) { return DbfValue::isBlank(f, bytes); });
}

void DbfField::setAsString(const QString &value)
{
    auto &p = *m_table->d;
    p.checkOpen();
    if (m_index >= p.storedCount())
        return p.setCalc(m_index, value);
    // Checked before the conversion writes to the buffer, so text refused here leaves the edit as
    // it was.
    if (p.wholeTextOnly) {
        const QString fault = p.def(m_index).wholeTextFault(value, p.file->codePage());
        if (!fault.isEmpty())
            p.fail(DbfError::ValueOutOfRange, fault);
    }
    const DbfValue::Status status
        = DbfValue::fromText(p.def(m_index), value, p.writableField(m_index), p.file->codePage());
    if (status != DbfValue::Ok)
        p.failValue(status, m_index, value);
    p.assign(m_index);
}

void DbfField::setAsInteger(qint64 value)
{
    auto &p = *m_table->d;
    p.checkOpen();
    if (m_index >= p.storedCount())
        return p.setCalc(m_index, value);
    // writableField() is evaluated before the conversion starts, so a table that is not being
    // edited fails with NotEditing whatever the value is.
    const DbfValue::Status status = DbfValue::fromInteger(p.def(m_index), value, p.writableField(m_index));
    if (status != DbfValue::Ok)
        p.failValue(status, m_index, QString::number(value));
    p.assign(m_index);
}

void DbfField::setAsFloat(double value)
{
    auto &p = *m_table->d;
    p.checkOpen();
    if (m_index >= p.storedCount())
        return p.setCalc(m_index, value);
    const DbfValue::Status status = DbfValue::fromDouble(p.def(m_index), value, p.writableField(m_index));
    if (status != DbfValue::Ok)
        p.failValue(status, m_index, QString::number(value, 'g', 17));
    p.assign(m_index);
}

void DbfField::setAsDate(const QDate &value)
{
    auto &p = *m_table->d;
    p.checkOpen();
    if (m_index >= p.storedCount())
        return p.setCalc(m_index, value);
    const DbfValue::Status status = DbfValue::fromDate(p.def(m_index), value, p.writableField(m_index));
    if (status != DbfValue::Ok)
        p.failValue(status, m_index, value.toString(Qt::ISODate));
    p.assign(m_index);
}

void DbfField::setAsBoolean(bool value)
{
    auto &p = *m_table->d;
    p.checkOpen();
    if (m_index >= p.storedCount())
        return p.setCalc(m_index, value);
    const DbfValue::Status status = DbfValue::fromBool(p.def(m_index), value, p.writableField(m_index));
    if (status != DbfValue::Ok)
        p.failValue(status, m_index, value ? QStringLiteral("true") : QStringLiteral("false"));
    p.assign(m_index);
}

void DbfField::clear()
{
    auto &p = *m_table->d;
    p.checkOpen();
    if (m_index >= p.storedCount())
        return p.setCalc(m_index, QVariant());
    // Blanking counts as an assignment, so post() writes the empty field to the file.
    DbfValue::clear(p.def(m_index), p.writableField(m_index));
    p.assign(m_index);
}

// ---------------------------------------------------------------- DbfTable

DbfTable::DbfTable()
    : d(std::make_unique<Private>(this))
{ }

DbfTable::~DbfTable()
{
    // A row still in edit or append is not posted here; close() drops it.
    try {
        close();
    } catch (const DbfError &) {
        // Rows of an exclusive table that could not be written are lost, as
        // in a crash; a caller that must know calls flush() or close() first.
    }
}

bool DbfTable::create(const QString &path, const DbfFieldDefs &fields, CreateMode mode, DbfFieldNames names,
    const CodePage::Page &codePage)
{
    return DbfFile::create(path, fields, mode == ReplaceExisting, names, codePage);
}

void DbfTable::setUnknownCodePageNotice(std::function<void(const QString &path, quint8 languageByte)> notice)
{
    DbfFile::setUnknownCodePageNotice(std::move(notice));
}

std::chrono::milliseconds DbfTable::waitForOtherPrograms()
{
    return DbfFile::otherProgramWait();
}

void DbfTable::setWaitForOtherPrograms(std::chrono::milliseconds wait)
{
    // Goes to DbfFile as a class and not to one open file, so it is not a setting of this handle.
    DbfFile::setOtherProgramWait(wait);
}

void DbfTable::open(const QString &folder, const QString &fileName, const DbfIndexDefs &indexes, OpenMode mode)
{
    // Comes first, so an open() that fails leaves the handle closed and not on the former table.
    close();
    const QString path = FileLookup::resolve(folder, fileName);
    DbfFile *file = DbfFile::acquire(path, mode == Exclusive, mode != ReadOnly);
    std::vector<DbfIndex *> tags;
    // The tags are gathered in a local list and the handle is filled in only after the last one
    // succeeds. On a throw the guard inside this block is destroyed before the handler releases
    // the file.
    try {
        Lock lock(file->mutex);
        for (const DbfIndexDef &def : indexes) {
            // Repeating an identical definition is allowed. Two different ones under one name,
            // ignoring case, are refused, since setIndex() could not tell them apart.
            for (const DbfIndexDef &other : indexes)
                if (&other != &def && other.tagName.compare(def.tagName, Qt::CaseInsensitive) == 0 && !(other == def))
                    throw DbfError(
                        DbfError::BadIndexDef, path, QStringLiteral("tag %1 declared twice").arg(def.tagName));
            tags.push_back(file->index(def));
        }
    } catch (...) {
        DbfFile::release(file);
        throw;
    }
    d->file = file;
    d->mode = mode;
    d->state = Browse;
    d->declared = indexes;
    d->declaredIndexes = std::move(tags);
    d->resetCursor();
    d->calcValues.assign(size_t(d->calcNames.size()), QVariant());
    d->calcDefs.clear();
    for (const QString &name : std::as_const(d->calcNames))
        d->calcDefs.append(DbfFieldDef::text(name, 0));
    // A filter set while the table was closed is already in force, so its callback may run before
    // open() returns.
    first();
}

void DbfTable::close()
{
    if (!d->file)
        return;
    // Holds a write error back until the handle is fully closed, so the caller learns of it and
    // still has a closed table.
    std::optional<DbfError> failure;
    {
        Lock lock(d->file->mutex);
        // Ends the runs the caller left open, one endWrite() for each beginRun(), so that the lock
        // of writes does not outlast the handle.
        for (; d->runs > 0; --d->runs)
            d->file->endWrite();
        // A pending edit is dropped, not posted; only its record lock needs giving back. An
        // appended row holds no lock.
        if (d->state == Edit && d->recno >= 0)
            d->file->unlockRecord(quint32(d->recno));
        // The rows an exclusive table gathered go to the file before anyone
        // else may open it.
        try {
            d->file->writePending();
        } catch (const DbfError &e) {
            failure = e;
        }
    }
    // Done outside the block above because the mutex belongs to the file being given up.
    DbfFile::release(d->file);
    d->file = nullptr;
    d->state = Inactive;
    d->declared.clear();
    d->declaredIndexes.clear();
    d->buffer.clear();
    d->resetCursor();
    if (failure)
        throw *failure;
}

void DbfTable::replaceFile(const QString &newFile)
{
    d->checkOpen();
    {
        Lock lock(d->file->mutex);
        // If this throws, the table stays open on its present file; the handle closes only after a
        // successful replacement.
        d->file->replaceWith(newFile);
    }
    try {
        close();
    } catch (const DbfError &) {
        // Rows gathered for the file that was replaced go with it.
    }
}

bool DbfTable::isOpen() const
{
    return d->file != nullptr;
}

DbfTable::OpenMode DbfTable::mode() const
{
    return d->mode;
}

DbfTable::State DbfTable::state() const
{
    return d->state;
}

QString DbfTable::filePath() const
{
    return d->fileName();
}

int DbfTable::fieldCount() const
{
    d->checkOpen();
    // Counts stored fields only. Calculated ones are reached through field() with numbers from
    // here up, and fieldDef() refuses those.
    return d->storedCount();
}

const DbfFieldDef &DbfTable::fieldDef(int index) const
{
    d->checkOpen();
    if (index < 0 || index >= d->storedCount())
        d->fail(DbfError::BadFieldName, QStringLiteral("no field number %1").arg(index));
    return d->file->fields()[index];
}

const CodePage::Page &DbfTable::codePage() const
{
    d->checkOpen();
    return d->file->codePage();
}

DbfFieldDefs DbfTable::fieldDefs() const
{
    d->checkOpen();
    return d->file->fields();
}

bool DbfTable::hasField(const QString &name) const
{
    d->checkOpen();
    return d->file->findField(name) >= 0 || d->calcNames.contains(name, Qt::CaseInsensitive);
}

DbfField DbfTable::fieldByName(const QString &name)
{
    d->checkOpen();
    // Stored fields are searched first, so a calculated field of the same name is hidden by the
    // stored one.
    int index = d->file->findField(name);
    if (index < 0) {
        int calc = -1;
        for (int i = 0; i < d->calcNames.size() && calc < 0; ++i)
            if (d->calcNames[i].compare(name, Qt::CaseInsensitive) == 0)
                calc = i;
        if (calc < 0)
            d->fail(DbfError::BadFieldName, QStringLiteral("no field \"%1\"").arg(name));
        index = d->storedCount() + calc;
    }
    return DbfField(this, index);
}

DbfField DbfTable::field(int index)
{
    d->checkOpen();
    if (index < 0 || index >= d->storedCount() + int(d->calcNames.size()))
        d->fail(DbfError::BadFieldName, QStringLiteral("no field number %1").arg(index));
    return DbfField(this, index);
}

void DbfTable::setIndex(const QString &tagName)
{
    d->checkBrowse();
    int slot = -1;
    if (!tagName.isEmpty()) {
        for (int i = 0; i < d->declared.size() && slot < 0; ++i)
            if (d->declared[i].tagName.compare(tagName, Qt::CaseInsensitive) == 0)
                slot = i;
        // An unknown name throws before the order changes, though a pending row has been posted by
        // then.
        if (slot < 0)
            d->fail(DbfError::BadIndexName, QStringLiteral("no index \"%1\" was declared at open").arg(tagName));
    }
    d->indexSlot = slot;
    d->index = slot < 0 ? nullptr : d->declaredIndexes[size_t(slot)];
    // The bounds were made for the former tag's key format and cannot be compared with keys of the
    // new one.
    d->ranged = false;
    // A current row stays current under the new order. Without one, the new order gets a chance to
    // find a first row.
    if (d->recno < 0)
        first();
    else
        d->bof = d->eof = false;
}

QString DbfTable::indexName() const
{
    return d->indexSlot < 0 ? QString() : d->declared[d->indexSlot].tagName;
}

DbfIndexDefs DbfTable::indexDefs() const
{
    return d->declared;
}

QString DbfTable::indexFieldName(const QString &tagName) const
{
    if (tagName.isEmpty())
        return {};
    for (const DbfIndexDef &def : d->declared)
        if (def.tagName.compare(tagName, Qt::CaseInsensitive) == 0)
            return def.fieldName;
    // An undeclared tag gives an empty name here, where setIndex() throws.
    return {};
}

bool DbfTable::findKey(const QString &key)
{
    d->checkBrowse();
    d->needIndex();
    const std::vector<char> k = d->keyFrom(key);
    DbfIndex *index = d->index;
    qint64 row = -1;
    {
        Lock lock(d->file->mutex);
        // Gives the first entry not below the key, so equality is tested next: a search for 25
        // among 10, 20 and 30 stops at 30 and is no match.
        const DbfIndex::Pos pos = index->lowerBoundKey(k.data());
        if (index->valid(pos) && index->compareKeys(index->key(index->at(pos)), k.data()) == 0)
            row = index->at(pos);
    }
    // One test is enough, because the rows tried below share this key.
    if (row >= 0 && !(d->inRangeLow(k.data()) && d->inRangeHigh(k.data())))
        row = -1;
    while (row >= 0 && !d->passes(row)) {
        // A unique tag shows just the first row of a key, so if the filter refuses that one there
        // is no duplicate to try.
        if (index->unique())
            return false;
        Lock lock(d->file->mutex);
        row = d->stepLocked(row, true);
        // Walks the duplicates of the key until one passes the filter or the key changes.
        if (row >= 0 && index->compareKeys(index->key(quint32(row)), k.data()) != 0)
            row = -1;
    }
    // A failed search leaves the cursor on the row where it stood.
    if (row < 0)
        return false;
    d->land(row, false, false);
    return true;
}

void DbfTable::findNearest(const QString &key)
{
    d->checkBrowse();
    d->needIndex();
    const std::vector<char> k = d->keyFrom(key);
    qint64 row;
    {
        Lock lock(d->file->mutex);
        // A key below the range leads to the start of the range, as forwardFrom() jumps there.
        row = d->forwardFrom(d->index->lowerBoundKey(k.data()));
    }
    row = d->filtered(row, true);
    if (row >= 0)
        d->land(row, false, false);
    else
        last();
}

void DbfTable::setRange(const QString &low, const QString &high)
{
    d->checkBrowse();
    d->needIndex();
    d->low = d->keyFrom(low);
    d->high = d->keyFrom(high);
    d->ranged = true;
    // A low bound above the high one is accepted and lets no key through, so the cursor then has
    // no row and both bof and eof are true.
    first();
}

void DbfTable::cancelRange()
{
    d->checkBrowse();
    d->ranged = false;
    // The current row is still visible without the range, so the cursor need not move.
    if (d->recno < 0)
        first();
    else
        d->bof = d->eof = false;
}

void DbfTable::first()
{
    d->checkBrowse();
    qint64 row;
    {
        Lock lock(d->file->mutex);
        row = d->firstLocked();
    }
    d->land(d->filtered(row, true), true, false);
}

void DbfTable::last()
{
    d->checkBrowse();
    qint64 row;
    {
        Lock lock(d->file->mutex);
        row = d->lastLocked();
    }
    d->land(d->filtered(row, false), false, true);
}

void DbfTable::next()
{
    d->checkBrowse();
    // With no current row there is nothing to step from. Rows that have appeared since are found
    // by first() or last(), not here.
    if (d->recno < 0) {
        d->bof = d->eof = true;
        return;
    }
    d->bof = false;
    const qint64 row = d->step(d->recno, true);
    // At the end recno stays on the last row and only eof changes, so a loop that tests eof stops
    // while the fields still read that row.
    if (row >= 0)
        d->recno = row;
    d->eof = row < 0;
}

void DbfTable::prior()
{
    d->checkBrowse();
    if (d->recno < 0) {
        d->bof = d->eof = true;
        return;
    }
    d->eof = false;
    const qint64 row = d->step(d->recno, false);
    if (row >= 0)
        d->recno = row;
    d->bof = row < 0;
}

bool DbfTable::eof() const
{
    return d->eof;
}

bool DbfTable::bof() const
{
    return d->bof;
}

bool DbfTable::hasRecord() const
{
    // A row being appended counts, although it has no number yet.
    return d->file && (d->recno >= 0 || d->state == Insert);
}

int DbfTable::recordCount() const
{
    d->checkOpen();
    Lock lock(d->file->mutex);
    // Counts the live rows of the file, whatever range or filter is set.
    return d->file->liveCount();
}

int DbfTable::countedRows() const
{
    d->checkOpen();
    Lock lock(d->file->mutex);
    return int(d->file->headerCount());
}

int DbfTable::wholeRows() const
{
    d->checkOpen();
    Lock lock(d->file->mutex);
    return int(d->file->count());
}

int DbfTable::recNo() const
{
    // Numbers shown to callers start at 1, so 0 is free to mean no row or a row not yet posted.
    return (d->state == Insert || d->recno < 0) ? 0 : int(d->recno + 1);
}

bool DbfTable::goTo(int recNo)
{
    d->checkBrowse();
    // Widened before the subtraction, so that the smallest int cannot overflow.
    const qint64 row = qint64(recNo) - 1;
    {
        Lock lock(d->file->mutex);
        if (row < 0 || row >= qint64(d->file->count()) || !d->file->isLive(quint32(row)))
            return false;
        // With a tag selected, the row must be one that a walk in this order could reach.
        // Comparing the entry found with the row itself also rejects a later duplicate under a
        // unique tag.
        if (const DbfIndex *index = d->index) {
            // A unique tag walks the first row of each key only.
            const char *key = index->key(quint32(row));
            const DbfIndex::Pos pos
                = index->unique() ? index->lowerBoundKey(key) : index->lowerBound(key, quint32(row));
            if (!index->valid(pos) || index->at(pos) != quint32(row) || !d->inRangeLow(key) || !d->inRangeHigh(key))
                return false;
        }
    }
    // Asked after the mutex is released, since the filter reads fields. A refusal leaves the
    // cursor where it was.
    if (!d->passes(row))
        return false;
    d->land(row, false, false);
    return true;
}

void DbfTable::append()
{
    d->checkBrowse();
    d->checkWritable();
    // The new row exists only in this buffer until post(); recno is left alone, so cancel()
    // returns to the row that was current.
    d->buffer.assign(size_t(d->file->recordLength()), ' ');
    for (int i = 0; i < d->storedCount(); ++i)
        DbfValue::clear(d->file->fields()[i], d->buffer.data() + d->file->fieldOffset(i));
    d->assigned.assign(size_t(d->storedCount()), false);
    d->state = Insert;
    // Two appends in a row look the same to the calculation cache except for this count.
    ++d->editVersion;
}

void DbfTable::insert()
{
    // Nothing is put in before the current row; post() appends the new one to the file.
    append();
}

void DbfTable::edit()
{
    d->checkOpen();
    // Also true during an append, so calling edit() then keeps the buffer as it is.
    if (d->editing())
        return;
    d->checkWritable();
    Lock lock(d->file->mutex);
    if (d->recno < 0 || !d->file->isLive(quint32(d->recno)))
        d->fail(DbfError::NoCurrentRecord, QStringLiteral("no current row to edit"));
    const quint32 row = quint32(d->recno);
    const void *owner = d->file->lockOwner(row);
    if (owner && owner != d.get())
        d->fail(DbfError::RecordLocked, QStringLiteral("row %1 is being edited by another handle").arg(d->recno + 1));
    // The key the row was found by; reading the row may take in a deletion
    // or another key another program gave it since this program read it.
    d->editFound = d->file->foundBy(row, d->index);
    const char *record = d->file->record(row);
    if (!d->file->stillFound(record, d->editFound))
        d->file->failGone(row);
    d->buffer.assign(record, record + d->file->recordLength());
    d->assigned.assign(size_t(d->storedCount()), false);
    // Comes after the checks that can throw, so a refused edit leaves neither a lock nor a changed
    // state behind.
    d->file->lockRecord(row, d.get());
    d->state = Edit;
    ++d->editVersion;
}

void DbfTable::post()
{
    d->checkOpen();
    if (!d->editing())
        d->fail(DbfError::NotEditing, QStringLiteral("post without append or edit"));
    std::unique_lock lock(d->file->mutex);
    const WriteLock writing(*d->file, lock, d.get());
    if (d->state == Insert) {
        // The first byte of a dBase record is its deletion mark, and a blank there means a live
        // row.
        d->buffer[0] = ' ';
        // The row has no number yet, hence -1.
        DbfRefusal::check(d->file->path(), -1);
        const quint32 row = d->file->append(d->buffer.data());
        d->state = Browse;
        // The new row becomes current even when it lies outside the range or the filter would
        // refuse it. If append() throws, the state is still Insert and the buffer can be posted
        // again.
        d->land(row, false, false);
    } else {
        const quint32 row = quint32(d->recno);
        try {
            // With no field set there is nothing to write, and the post only ends the edit and
            // unlocks the row.
            if (std::find(d->assigned.begin(), d->assigned.end(), true) != d->assigned.end()) {
                DbfRefusal::check(d->file->path(), row);
                d->file->update(row, d->buffer.data(), d->assigned, d->editFound);
            }
        } catch (const DbfError &e) {
            // A row that has gone never takes this edit.
            if (e.code() == DbfError::RecordGone) {
                d->file->unlockRecord(row);
                d->state = Browse;
            }
            // Other failures keep the Edit state and the record lock, so the caller can correct
            // the values and post again, or cancel.
            throw;
        }
        d->file->unlockRecord(row);
        d->state = Browse;
        d->bof = d->eof = false;
    }
}

void DbfTable::beginRun()
{
    d->checkOpen();
    d->checkWritable();
    std::unique_lock lock(d->file->mutex);
    d->file->beginWrite(lock, d.get());
    // Counted only after beginWrite() has succeeded. Runs may nest, and each needs its own
    // endRun(). Posts made within a run give the same owner, d.get().
    ++d->runs;
}

void DbfTable::endRun()
{
    // Harmless without an open run, so cleanup code may call it after close(), which has ended the
    // runs itself.
    if (!d->file || d->runs == 0)
        return;
    Lock lock(d->file->mutex);
    d->file->endWrite();
    --d->runs;
}

bool DbfTable::inRun() const
{
    return d->runs > 0;
}

void DbfTable::flush()
{
    d->checkOpen();
    {
        Lock lock(d->file->mutex);
        d->file->writePending();
    }
    // Called without the mutex, so other handles on the file are not held up by it.
    d->file->sync();
}

void DbfTable::cancel()
{
    d->checkOpen();
    // Only an edit of an existing row holds a record lock; a new row just has its state reset. The
    // buffer needs no clearing, as it is not read in Browse state.
    if (d->state == Edit) {
        Lock lock(d->file->mutex);
        d->file->unlockRecord(quint32(d->recno));
    }
    if (d->editing())
        d->state = Browse;
}

void DbfTable::remove()
{
    d->checkOpen();
    // Removing a row not yet posted just abandons it; nothing in the file is marked.
    if (d->state == Insert) {
        cancel();
        return;
    }
    // Throws away unposted changes and gives back this handle's own record lock.
    cancel();
    d->checkWritable();
    const qint64 row = d->recno;
    {
        std::unique_lock lock(d->file->mutex);
        if (row < 0 || !d->file->isLive(quint32(row)))
            d->fail(DbfError::NoCurrentRecord, QStringLiteral("no current row to delete"));
        // Taken before the lock of writes, which takes in what another
        // program wrote meanwhile.
        const DbfFile::FoundBy found = d->file->foundBy(quint32(row), d->index);
        const WriteLock writing(*d->file, lock, d.get());
        // Asked again at this point because the mutex may have been free during the wait, long
        // enough for another handle to begin an edit.
        const void *owner = d->file->lockOwner(quint32(row));
        if (owner && owner != d.get())
            d->fail(DbfError::RecordLocked, QStringLiteral("row %1 is being edited by another handle").arg(row + 1));
        DbfRefusal::check(d->file->path(), row);
        d->file->markDeleted(quint32(row), found);
    }
    // As the old engine: the next row becomes current, or the prior one
    // (with eof, so that a "delete or next" walk ends) when none follows.
    const qint64 to = d->step(row, true);
    if (to >= 0)
        d->land(to, false, false);
    else
        d->land(d->step(row, false), false, true);
}

void DbfTable::setFilter(Filter filter)
{
    // A pending row is posted while the old filter is still in place. On a closed table the filter
    // is simply stored for the next open().
    if (d->file)
        d->checkBrowse();
    d->filter = std::move(filter);
    if (d->file)
        first();
}

void DbfTable::clearFilter()
{
    if (d->file)
        d->checkBrowse();
    d->filter = nullptr;
    // Taking the filter away hides no row, so the current one stays; a move is needed only when
    // there was none.
    if (d->file && d->recno < 0)
        first();
}

void DbfTable::setWholeTextOnly(bool on)
{
    // Looked at only by DbfField::setAsString(), so values already in the edit buffer are not
    // tested again.
    d->wholeTextOnly = on;
}

bool DbfTable::wholeTextOnly() const
{
    return d->wholeTextOnly;
}

bool DbfTable::isFiltered() const
{
    return bool(d->filter);
}

void DbfTable::setCalcFields(const QStringList &names, CalcFields fill)
{
    d->calcNames = names;
    d->calcFill = std::move(fill);
    // One slot per name, matching calcDefs below; field numbers past the stored ones follow the
    // order of names, so a DbfField obtained earlier may refer to another field afterwards.
    d->calcValues.assign(size_t(names.size()), QVariant());
    d->calcDefs.clear();
    for (const QString &name : names)
        d->calcDefs.append(DbfFieldDef::text(name, 0));
    // Values cached under the old names and callback must not be served for the new ones.
    d->calcValid = false;
}
