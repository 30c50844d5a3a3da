#include "comm/commsys/TKitMemDB.h"

#include "platform/CodePage.h"
#include "store/AppendLog.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

const QString LogFileName = QStringLiteral("Portalisv5.Log");

// Copies the encoded text into a fixed field, cut to its length.
quint8 store(QStringView text, char *field, int length)
{
    const QByteArray bytes = CodePage::encode(text);
    const int used = int(std::min<qsizetype>(bytes.size(), length));
    std::memcpy(field, bytes.constData(), size_t(used));
    std::memset(field + used, 0, size_t(length - used));
    return quint8(used);
}

// Byte order, a key before any longer key that starts with it.
int compareKeys(QByteArrayView a, QByteArrayView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    if (common > 0) {
        const int c = std::memcmp(a.data(), b.data(), size_t(common));
        if (c != 0)
            return c;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The number the first ten characters of the record's text carry.
int numberIn(const TKitMemRecord &record)
{
    bool ok = false;
    const QString digits = record.Text().left(10).trimmed();
    const int value = digits.toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(digits).toStdString());
    return value;
}

} // namespace

TKitMemRecord::TKitMemRecord(QStringView key, QStringView text)
{
    setKey(key);
    setText(text);
}

QString TKitMemRecord::Key() const
{
    return CodePage::decode(m_key, m_keyLength);
}

void TKitMemRecord::setKey(QStringView key)
{
    m_keyLength = store(key, m_key, KeyLength);
}

QString TKitMemRecord::Text() const
{
    return CodePage::decode(m_text, m_textLength);
}

void TKitMemRecord::setText(QStringView text)
{
    m_textLength = store(text, m_text, TextLength);
}

TKitMemDB::TKitMemDB(int capacity, std::chrono::milliseconds lockStep)
    : m_lockStep(lockStep)
{
    if (capacity < 0 || capacity > MaxCapacity)
        throw std::out_of_range("memory table capacity out of range");
    if (capacity > 0) {
        m_records.resize(size_t(capacity));
    }
}

void TKitMemDB::lock()
{
    // A holder that does not let go is waited for, however long it takes:
    // going in beside it would let two threads change the table at once.
    while (!m_mutex.try_lock_for(m_lockStep)) {
        try {
            AppendLog(LogFileName,
                QStringLiteral("Memory table lock not free after %1 ms; still waiting").arg(m_lockStep.count()));
        } catch (const AppendLogError &) {
            // No log to write to: waiting matters more than the line.
        }
    }
}

bool TKitMemDB::Execute(quint8 Operation, TKitMemRecord &Record)
{
    lock();
    const std::unique_lock guard(m_mutex, std::adopt_lock);

    switch (Operation) {
    case OpCount:
        Record.setText(QStringLiteral("%1").arg(m_count, 10));
        return true;
    case OpClear:
        std::fill(m_records.begin(), m_records.end(), TKitMemRecord());
        m_count = 0;
        return true;
    case OpFind:
        if (!search(Record.keyBytes()))
            return false;
        Record = m_records[size_t(m_position - 1)];
        return true;
    case OpInsert:
        return insert(Record);
    case OpDelete:
        return remove(Record.keyBytes());
    case OpReplace:
        if (!search(Record.keyBytes()))
            return false;
        m_records[size_t(m_position - 1)] = Record;
        return true;
    case OpGetByPosition: {
        const int index = numberIn(Record);
        if (index < 1 || index > m_count)
            return false;
        Record = m_records[size_t(index - 1)];
        return true;
    }
    case OpLocate:
        if (!search(Record.keyBytes()))
            return false;
        Record.setText(QStringLiteral("%1").arg(m_position, 10, 10, QLatin1Char('0')));
        return true;
    case OpAllocate:
        allocate(Record);
        return true;
    default:
        return false;
    }
}

bool TKitMemDB::search(QByteArrayView key)
{
    int lo = 1;
    int hi = m_count;
    while (hi > lo) {
        const int mid = (lo + hi) / 2;
        if (compareKeys(key, m_records[size_t(mid - 1)].keyBytes()) > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (hi < 1 || hi > m_count)
        return false;
    m_position = hi;
    return compareKeys(key, m_records[size_t(hi - 1)].keyBytes()) == 0;
}

bool TKitMemDB::insert(const TKitMemRecord &record)
{
    if (search(record.keyBytes()))
        return false;
    if (m_count >= int(m_records.size()))
        return false;
    const auto used = m_records.begin() + m_count;
    // The first record whose key is not smaller; none: after the last.
    const auto place = std::lower_bound(m_records.begin(), used, record,
        [](const TKitMemRecord &a, const TKitMemRecord &b) { return compareKeys(a.keyBytes(), b.keyBytes()) < 0; });
    std::move_backward(place, used, used + 1);
    *place = record;
    m_position = int(place - m_records.begin()) + 1;
    ++m_count;
    return true;
}

bool TKitMemDB::remove(QByteArrayView key)
{
    if (!search(key))
        return false;
    const auto used = m_records.begin() + m_count;
    std::move(m_records.begin() + m_position, used, m_records.begin() + (m_position - 1));
    --m_count;
    return true;
}

void TKitMemDB::allocate(const TKitMemRecord &record)
{
    const int capacity = numberIn(record);
    if (capacity < 0 || capacity > MaxCapacity)
        throw std::out_of_range(QStringLiteral("%1 is not a valid memory table capacity").arg(capacity).toStdString());
    // Fresh slots hold nothing yet: a count kept from the old slots would
    // point past them or at records that no longer exist.
    m_records.assign(size_t(capacity), TKitMemRecord());
    m_records.shrink_to_fit();
    m_count = 0;
    m_position = 0;
}
