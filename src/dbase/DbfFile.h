#pragma once
// The state of one open table file shared by every DbfTable handle on it in
// this process: the file descriptor with its flock() lock, the header, an
// image of the records, the index tags and the row locks of handles that are
// editing. Internal to the engine.
//
// One DbfFile exists per file (device and inode, so that two spellings or a
// link of one file are one table). DbfTable holds it through acquire() and
// release(); every access to the mutable state below happens under mutex.
//
// Every write goes to the file first and to the image only when the file
// write succeeded, so the image never shows a row the file does not hold;
// with one exception: a file opened for exclusive use, which no other handle
// or program can read meanwhile, gathers its appended rows in the image and
// writes them to the file in runs (writePending()).

#include "dbase/DbfFieldDef.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <sys/uio.h>

class DbfIndex;

class DbfFile
{
public:
    // Opens (or joins) the file at path. Raises FileNotFound, NotDbfFile,
    // FileInUse, ReadFailed.
    static DbfFile *acquire(const QString &path, bool exclusive);
    static void release(DbfFile *file);

    // Writes an empty table (see DbfTable::create).
    static void create(const QString &path, const DbfFieldDefs &fields);

    std::mutex mutex;

    // Fixed after the file is loaded; read without the mutex.
    const QString &path() const { return m_path; }
    bool exclusive() const { return m_exclusive; }
    bool writable() const { return m_writable; }
    const DbfFieldDefs &fields() const { return m_fields; }
    int fieldOffset(int field) const { return m_offsets[field]; }
    int recordLength() const { return m_recordLength; }
    // -1 when missing. The name as given is tried first; a name found only by
    // folding its case, and a name that is no field, are remembered.
    int findField(const QString &name) const;

    // Bumped on every change of any row; read without the mutex to tell whether
    // a cached calculation is stale.
    quint64 version() const { return m_version.load(std::memory_order_acquire); }

    // Under the mutex.
    quint32 count() const { return m_count; }
    int liveCount() const { return m_liveCount; }
    const char *record(quint32 recno) const
    {
        return m_chunks[recno >> kChunkShift].get() + size_t(recno & kChunkMask) * m_recordLength;
    }
    // A row that is not deleted. A flag other than blank or '*' (a record
    // zero-filled by a power cut) is no row either.
    bool isLive(quint32 recno) const { return record(recno)[0] == ' '; }

    // The tag of that definition, built now when no handle declared it before.
    // Raises BadIndexDef when the field is missing or the tag name is already
    // declared differently.
    DbfIndex *index(const DbfIndexDef &def);

    // Writes; they raise ReadOnly or WriteFailed and then change nothing.
    quint32 append(const char *record);
    void update(quint32 recno, const char *record);
    void markDeleted(quint32 recno);
    // Writes the rows appended to an exclusive file since the last run, with
    // a fresh end marker and then the header's count, so that the file is
    // what one append after another would have made it. Raises WriteFailed
    // and then leaves the file as it was before the run, the rows still to
    // be written.
    void writePending();
    bool hasPending() const { return m_written < m_count; }
    // Waits until every write so far is on the disk; raises WriteFailed.
    // Costs nothing when nothing was written since the last sync that
    // succeeded. Rows still pending must have been written first.
    void sync();

    // Row locks of handles in edit state.
    const void *lockOwner(quint32 recno) const;
    void lockRecord(quint32 recno, const void *owner);
    void unlockRecord(quint32 recno);

private:
    DbfFile(const QString &path, int fd, bool writable, bool exclusive);
    ~DbfFile();
    void load();
    void checkWritable() const;
    char *recordData(quint32 recno)
    {
        return m_chunks[recno >> kChunkShift].get() + size_t(recno & kChunkMask) * m_recordLength;
    }
    void reserveRecords(quint32 count);
    void todayBytes(char *out);
    [[noreturn]] void writeFailed(qint64 appendOffset, int error);
    void writeCount(qint64 appendOffset, quint32 count);
    std::vector<iovec> pendingPieces();

    QString m_path;
    int m_fd;
    bool m_writable;
    bool m_exclusive;
    int m_handles = 1;
    std::pair<quint64, quint64> m_identity;

    DbfFieldDefs m_fields;
    std::vector<int> m_offsets;
    QHash<QString, int> m_fieldsByName; // upper-case stored names
    // Names found by folding their case or not found at all (-1).
    mutable std::mutex m_lookupMutex;
    mutable QHash<QString, int> m_lookups;
    int m_headerLength = 0;
    int m_recordLength = 0;
    char m_headerDate[3] = { 0, 0, 0 };
    qint64 m_todayMinute = -1;
    char m_today[3] = { 0, 0, 0 };

    // The image of the records in chunks of 1024, so that a growing table is
    // never copied; pages of a chunk are touched only as rows fill them.
    static constexpr int kChunkShift = 10;
    static constexpr quint32 kChunkMask = (1u << kChunkShift) - 1;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    quint32 m_count = 0;
    // Rows the file holds; below m_count only while an exclusive file has
    // appended rows still to write.
    quint32 m_written = 0;
    quint32 m_runRows = 1;
    int m_liveCount = 0;
    std::atomic<quint64> m_version { 0 };
    // Written since the last sync that succeeded (set after each write). A
    // writable file starts marked: what a handle that went before wrote may
    // still be on its way to the disk.
    std::atomic<bool> m_unsynced { false };

    std::vector<std::unique_ptr<DbfIndex>> m_indexes;
    std::unordered_map<quint32, const void *> m_locks;
};
