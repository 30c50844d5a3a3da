#pragma once
// A small table of fixed records kept sorted by a ten-character key in memory.
// The communication object keeps two for the whole run: the card holders
// (key = card number, text = the holder's data), which every stored
// transaction looks up, and the software users (key = user ID, text = the
// stored password). Poll threads and the main thread use the card holder table
// at the same time, so everything goes through Execute, one operation at a
// time under the table's lock.

#include <QByteArrayView>
#include <QString>
#include <chrono>
#include <mutex>
#include <vector>

// One record as stored and exchanged, copied whole. Key and text are kept as
// bytes of the station's code page; a longer value is cut to the field's
// length, a shorter one keeps its length (no padding).
class TKitMemRecord
{
public:
    static constexpr int KeyLength = 10;
    static constexpr int TextLength = 110;

    TKitMemRecord() = default;
    TKitMemRecord(QStringView key, QStringView text);

    QString Key() const;
    void setKey(QStringView key);
    QString Text() const;
    void setText(QStringView text);

    // Keys compare as these bytes, one by one, a shorter key before a longer
    // one that starts with it.
    QByteArrayView keyBytes() const { return QByteArrayView(m_key, m_keyLength); }
    QByteArrayView textBytes() const { return QByteArrayView(m_text, m_textLength); }

private:
    quint8 m_keyLength = 0;
    char m_key[KeyLength] = {};
    quint8 m_textLength = 0;
    char m_text[TextLength] = {};
};

class TKitMemDB
{
public:
    // The operation codes of Execute.
    enum : quint8 {
        OpCount = 0, // Text := number of records, "%10d"
        OpClear = 1,
        OpFind = 2, // by Key; the stored record is copied into Record
        OpInsert = 3, // at its sorted place; fails on a duplicate key or a full table
        OpDelete = 4, // by Key
        OpReplace = 5, // the stored record with Record's key is overwritten
        OpGetByPosition = 6, // 1-based index in the first 10 characters of Text
        OpLocate = 7, // by Key; Text := its 1-based index, ten digits
        OpAllocate = 8, // capacity 0..MaxCapacity in the first 10 characters of Text
    };

    static constexpr int MaxCapacity = 10000;
    static constexpr std::chrono::milliseconds DefaultLockStep { 20000 };

    // Allocates capacity record slots at once (0: none until OpAllocate).
    // lockStep: how long Execute waits for the lock before it writes a line
    // to the text log and waits again.
    explicit TKitMemDB(int capacity = 0, std::chrono::milliseconds lockStep = DefaultLockStep);
    TKitMemDB(const TKitMemDB &) = delete;
    TKitMemDB &operator=(const TKitMemDB &) = delete;

    // Runs one operation on Record under the table's lock and returns its
    // result; an unknown operation answers false. A Text that is not a
    // decimal number for OpGetByPosition or OpAllocate throws
    // std::invalid_argument; a capacity outside 0..MaxCapacity throws
    // std::out_of_range, with the table unchanged.
    // The lock is never skipped: a holder that does not let go makes the
    // caller wait on, with a line in the text log at every step.
    bool Execute(quint8 Operation, TKitMemRecord &Record);

private:
    friend class KitMemDBLockAccess;

    void lock();
    // Binary search for the first record whose key is not smaller than key:
    // sets m_position to it (1-based) and answers whether its key is key.
    // Leaves m_position alone on an empty table.
    bool search(QByteArrayView key);
    bool insert(const TKitMemRecord &record);
    bool remove(QByteArrayView key);
    void allocate(const TKitMemRecord &record);

    std::timed_mutex m_mutex;
    std::chrono::milliseconds m_lockStep;
    std::vector<TKitMemRecord> m_records; // the slots; size() is the capacity
    int m_count = 0;
    int m_position = 0;
};
