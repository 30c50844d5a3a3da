#pragma once
// The state of one open table file shared by every DbfTable handle on it in
// this process: the file descriptor with its flock() lock (and, for a shared
// file, the byte locks that order appends and edits between programs and let
// opens wait for a cut, in DbfFile.cpp), the header, the
// index tags, a few blocks of records read from the file and the row locks
// of handles that are editing. Internal to the engine.
//
// One DbfFile exists per file (device and inode, so that two spellings or a
// link of one file are one table). DbfTable holds it through acquire() and
// release(); every access to the mutable state below happens under mutex.
// What handles read without it (the path, the fields and their offsets, the
// tags' definitions) is fixed before any handle has the file and never
// changes, nor moves, afterwards.
//
// The records stay in the file: they are read a block of rows at a time as
// they are asked for, and only the last blocks read are kept, so that the
// memory of a table does not grow with its rows (beyond a bit per row and
// its index keys). Every write goes to the file first and to a kept block
// only when the file write succeeded, so no block shows a row the file does
// not hold; with one exception: a file opened for exclusive use, which no
// other handle or program can read meanwhile, gathers its appended rows in
// memory and writes them to the file in runs (writePending()).
//
// What other programs wrote: the header's count says which rows they
// appended, and a change counter (bytes 16-19 of the header) that every
// edit and deletion moves after its row is written says whether they
// changed any row in place; bytes 20-27 name the row of the change that
// moved it last, and for which value of the counter. All are read when the
// lock of writes is taken: a counter one past what this program knew, with
// its row named, makes that row be read again; one moved otherwise, every
// row (m_changes). Under the lock, the row an edit or a deletion writes is
// read from the file first in any case (currentRow()).

#include "dbase/DbfFieldDef.h"
#include "platform/CodePage.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

class DbfIndex;

class DbfFile
{
public:
    // Bytes far past any table's end that the programs of this engine lock
    // between them (open-file-description locks, which stay with the
    // descriptor whichever handle of the process closes the file, and go when
    // the program dies):
    // - the append byte, held while a program writes rows of a shared table
    //   (a post, a deletion, a run of them), so that two programs never write
    //   at one end nor write each other's count;
    // - the open byte, held shared by every open while it takes its flock()
    //   lock and exclusively while a writer cuts what a killed append left
    //   past the counted rows, so that an open waits for a cut instead of
    //   being refused.
    static constexpr off_t kAppendLockByte = off_t(1) << 62;
    static constexpr off_t kOpenLockByte = kAppendLockByte + 1;

    // Opens (or joins) the file at path. Raises FileNotFound, NotDbfFile,
    // FileInUse, ReadFailed. A handle that may write (writing), and is the
    // first to open the file while no other program has it open, cuts the
    // bytes a killed append left past the counted rows. An open waits a few
    // seconds at most for another program's cut, and opens the path again
    // when the file it locked is no longer the one the path names.
    static DbfFile *acquire(const QString &path, bool exclusive, bool writing);
    static void release(DbfFile *file);

    // Writes an empty table (see DbfTable::create): in place of a table of
    // that name when replace, else only when no file has the name; false
    // when one had. Its text is in codePage, which its header names.
    static bool create(const QString &path, const DbfFieldDefs &fields, bool replace,
        DbfFieldNames names = DbfFieldNames::Station, const CodePage::Page &codePage = CodePage::Page::station());
    // Creates the file at native, which must not exist yet, that is to take
    // the place of a table file whose group and mode access holds (none: a
    // new table, 666 less the umask). It has them from its first byte (made
    // for its owner alone, then given the group and the mode), so that a
    // copy left midway shows no one a row the table keeps from them.
    // Returns the descriptor, open for writing, or -1 with errno.
    static int createReplacement(const QByteArray &native, const struct stat *access);
    // Told once per file and run of a table whose language byte names no
    // code page the engine knows (its text is read in the station's).
    using UnknownCodePageNotice = std::function<void(const QString &path, quint8 languageByte)>;
    static void setUnknownCodePageNotice(UnknownCodePageNotice notice);

    // The steps of a write, where a test stops or kills a program (the
    // write helper): Row before the row (or a run of rows) is written,
    // Header once it is written and before the header counts it (the
    // record count of an append, the change counter of an edit or a
    // deletion), Done once the header is written. The hook is called at
    // each, under the lock of writes; none is installed but by tests.
    enum class WriteStep { Row, Header, Done };
    using WriteStepHook = void (*)(WriteStep step);
    static void setWriteStepHook(WriteStepHook hook);

    // The longest wait for another program (DbfTable::waitForOtherPrograms()).
    static std::chrono::milliseconds otherProgramWait();
    static void setOtherProgramWait(std::chrono::milliseconds wait);

    std::mutex mutex;

    // Fixed after the file is loaded; read without the mutex. fieldDef
    // references and copies of the field list handed out stay valid while
    // the file is open.
    const QString &path() const { return m_path; }
    bool exclusive() const { return m_exclusive; }
    bool writable() const { return m_writable; }
    const DbfFieldDefs &fields() const { return m_fields; }
    int fieldOffset(int field) const { return m_offsets[field]; }
    int recordLength() const { return m_recordLength; }
    // The code page of the table's text, as its header's language byte names
    // it (the station's when it names none the engine knows).
    const CodePage::Page &codePage() const { return *m_codePage; }
    // -1 when missing. The name as given is tried first; a name found only by
    // folding its case, and a name that is no field, are remembered.
    int findField(const QString &name) const;

    // Bumped on every change of any row; read without the mutex to tell whether
    // a cached calculation is stale.
    quint64 version() const { return m_version.load(std::memory_order_acquire); }

    // Under the mutex.
    quint32 count() const { return m_count; }
    // The rows the header counts; more than count() when the file was cut
    // short inside its counted rows.
    quint32 headerCount() const { return m_headerCount; }
    int liveCount() const { return m_liveCount; }
    // The bytes of a record, valid until the next call of record() (the
    // block that holds them may then make room for another). Raises
    // ReadFailed when the file cannot be read. Rows read again from a shared
    // file come into the state as the file holds them (takeIn()): another
    // program may have deleted them or changed their keys.
    const char *record(quint32 recno)
    {
        // Rows are mostly read a few at a time from one block: that one is
        // found without a division.
        const quint32 row = recno - m_lastFirst;
        if (row < m_lastRows)
            return m_lastData + size_t(row) * m_recordLength;
        if (recno >= m_written)
            return m_pending.data() + size_t(recno - m_written) * m_recordLength;
        return blockHolding(recno);
    }
    // A row that is not deleted. A flag other than blank or '*' (a record
    // zero-filled by a power cut) is no row either.
    bool isLive(quint32 recno) const { return m_live[recno]; }

    // The tag of that definition, built now when no handle declared it before.
    // Raises BadIndexDef when the field is missing or the tag name is already
    // declared differently.
    DbfIndex *index(const DbfIndexDef &def);
    // What a handle found a row by: the key the tag it stood on (none: file
    // order) held for the row. Only a change of that key, or a deletion,
    // makes the row one that went (RecordGone); other keys and fields may
    // change as they will.
    struct FoundBy
    {
        const DbfIndex *index = nullptr;
        std::vector<char> key;
    };
    FoundBy foundBy(quint32 recno, const DbfIndex *index) const;
    // A live row still holding that key.
    bool stillFound(const char *row, const FoundBy &found) const;

    // The lock of writes: one handle of this program writes the file at a
    // time, and, on a shared file, no other program meanwhile (the append
    // byte). A handle that holds it takes it again at no cost (a run of
    // posts). beginWrite is called under the mutex, which it lets go of while
    // it waits (so that readers of the file go on) and holds again when it
    // returns. Once it holds the lock, what other programs wrote since this
    // one last held it is in the state (takeInOthersWrites()). It raises
    // ReadOnly, FileInUse when another handle or program held the lock for
    // the whole wait, WriteFailed, or ReadFailed; then it holds nothing.
    void beginWrite(std::unique_lock<std::mutex> &state, const void *owner);
    void endWrite();

    // Writes, under the lock of writes; they raise ReadOnly or WriteFailed
    // and then change nothing. append returns the row's place, after the
    // rows other programs appended before this one took the lock.
    quint32 append(const char *record);
    // Edits and deletions of the row as the file holds it under the lock.
    // They raise RecordGone and write nothing when the row no longer holds
    // the key it was found by, or, for an edit, when another program
    // deleted it. update writes the fields marked in assigned (per stored
    // field) from record over the row as read, never its deleted flag.
    void update(quint32 recno, const char *record, const std::vector<bool> &assigned, const FoundBy &found);
    // A row another program deleted already stays as it is.
    void markDeleted(quint32 recno, const FoundBy &found);
    // RecordGone for that row.
    [[noreturn]] void failGone(quint32 recno) const;
    // Writes the rows appended to an exclusive file since the last run, with
    // a fresh end marker and then the header's count, so that the file is
    // what one append after another would have made it. Raises WriteFailed
    // and then leaves the file as it was before the run, the rows still to
    // be written.
    void writePending();
    bool hasPending() const { return m_written < m_count; }
    // Puts the file at newPath, synced first, in place of this one, which
    // this handle holds exclusively and the path must still name (FileInUse
    // otherwise). Raises ExclusiveRequired, WriteFailed; then nothing changed.
    void replaceWith(const QString &newPath);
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
    // Under the registry mutex: the file of that identity when this program
    // has it open already, one handle more; raises FileInUse when one of the
    // two opens is exclusive.
    static DbfFile *join(const std::pair<quint64, quint64> &identity, const QString &path, bool exclusive);
    // Takes the flock() lock of an open (cutting a loose tail first when a
    // shared writer finds the file to itself; true when it cut); raises
    // FileInUse or ReadFailed.
    static bool lockForOpen(
        int fd, const QString &path, bool exclusive, bool writing, std::chrono::steady_clock::time_point deadline);
    // A descriptor of the file at native locked
    // as an exclusive open locks it, and still named by native; -1 when
    // there is no file to hold. Raises FileInUse.
    static int holdAlone(const QByteArray &native, const QString &path);
    void load();
    // Where the counted rows end when bytes are past them or no end marker
    // follows them (what a killed append leaves); -1 when none.
    static qint64 looseTail(int fd);
    // Leaves the file ending with the counted rows and the end marker; needs
    // the file to itself. True when it wrote to the file.
    static bool cutLooseTail(int fd);
    // Under the lock of writes, just taken: what other programs wrote since
    // this one last held it, into the state and the indexes (every row read
    // again when the change counter moved; the rows past the known ones when
    // the count grew). Raises ReadFailed; then the next write tries again.
    void takeInOthersWrites();
    // take(recno, bytes) for each row from..to-1 as the file holds it.
    template<typename Take> void scanRows(quint32 from, quint32 to, Take take);
    // After an edit or a deletion of recno is written: the header's date,
    // and the change counter moved, with the row it names.
    void countChange(quint32 recno);
    // A row just past the known ones, recno, into the deleted flags, the
    // live count and the indexes.
    void admitRow(quint32 recno, const char *row);
    // A known row as the file holds it, into the deleted flags, the live
    // count and the indexes.
    void takeIn(quint32 recno, const char *row);
    // Under the lock of writes: the row as the file holds it, valid until
    // the next call.
    char *currentRow(quint32 recno);
    // The row as its kept block holds it; nullptr when the block is not kept.
    const char *keptRow(quint32 recno) const;
    void checkWritable() const;
    // A written row from its kept block, the block read when it is not kept
    // (or kept with fewer rows).
    const char *blockHolding(quint32 recno);
    // A row the file now holds as record: into its block, when that is kept.
    void keep(quint32 recno, const char *record);
    void unlinkKept(int slot);
    void makeNewest(int slot);
    // The gathered rows, now in the file, into their kept blocks; written
    // rows in all.
    void keepPending(quint32 written);
    void todayBytes(char *out);
    [[noreturn]] void writeFailed(qint64 appendOffset, int error);
    void writeCount(qint64 appendOffset, quint32 count);

    QString m_path;
    int m_fd;
    bool m_writable;
    bool m_exclusive;
    int m_handles = 1;
    std::pair<quint64, quint64> m_identity;

    // Filled by load(), before any handle has the file; then read only
    // through fields(): a non-const access would detach the list that the
    // copies DbfTable::fieldDefs() hands out share, and move it under the
    // handles that read it without the mutex.
    DbfFieldDefs m_fields;
    std::vector<int> m_offsets;
    QHash<QString, int> m_fieldsByName; // upper-case stored names
    // Names found by folding their case or not found at all (-1).
    mutable std::mutex m_lookupMutex;
    mutable QHash<QString, int> m_lookups;
    int m_headerLength = 0;
    int m_recordLength = 0;
    const CodePage::Page *m_codePage = &CodePage::Page::station();
    char m_headerDate[3] = { 0, 0, 0 };
    qint64 m_todayMinute = -1;
    char m_today[3] = { 0, 0, 0 };

    // Blocks of rows read from the file, up to a fixed number of bytes per
    // file; the block used longest ago is read over first. A walk in the
    // order of an index goes back and forth over as many places of the file
    // as the key has values of its second part (the days of a month, for a
    // key of card and date): the blocks kept cover that many times over, and
    // a block is small enough that reading one costs little.
    struct KeptBlock
    {
        quint32 block = 0;
        quint32 rows = 0; // rows of the block read, from its first
        int newer = -1; // the order of use, as a list of places in m_kept
        int older = -1;
        std::unique_ptr<char[]> data;
    };
    static constexpr int kBlockBytes = 8 * 1024;
    static constexpr int kKeptBytes = 64 * 1024 * 1024;
    static constexpr quint32 kNoBlock = 0xFFFFFFFFu;
    quint32 m_blockRows = 1;
    size_t m_keptLimit = 1; // blocks
    std::vector<KeptBlock> m_kept;
    std::vector<int> m_keptSlot; // per block of the file: its place in m_kept, or -1
    int m_newest = -1;
    int m_oldest = -1;
    // The block read last: its first row and the rows it holds (0: none).
    quint32 m_lastBlock = kNoBlock;
    quint32 m_lastFirst = 0;
    quint32 m_lastRows = 0;
    const char *m_lastData = nullptr;
    // Per row: not deleted.
    std::vector<bool> m_live;
    quint32 m_count = 0;
    quint32 m_headerCount = 0;
    // Rows the file holds; below m_count only while an exclusive file has
    // appended rows still to write, which m_pending holds meanwhile.
    quint32 m_written = 0;
    std::vector<char> m_pending;
    quint32 m_runRows = 1;
    int m_liveCount = 0;
    std::atomic<quint64> m_version { 0 };
    // Written since the last sync that succeeded (set after each write). A
    // writable file starts marked: what a handle that went before wrote may
    // still be on its way to the disk.
    std::atomic<bool> m_unsynced { false };

    std::vector<std::unique_ptr<DbfIndex>> m_indexes;
    std::unordered_map<quint32, const void *> m_locks;

    // The lock of writes (beginWrite): its holder, how often it took it and
    // the wait of the other handles.
    const void *m_writer = nullptr;
    int m_writeDepth = 0;
    std::condition_variable m_writerGone;
    // The change counter as the state holds the file: read at the load, and
    // taken up under the lock of writes from the header or by a change of
    // this program's own.
    quint32 m_changes = 0;
    // The row currentRow() read.
    std::vector<char> m_row;
};
