#pragma once
// A day file (TR<yyyymmdd> or TK<yyyymmdd>) that the transaction storage
// keeps open from one transaction to the next. Opening a day file builds its
// index from every row, which for a busy day costs far more than storing the
// row, so the file stays open while transactions keep coming for the same
// day. Before each use the handle makes sure the file it holds is still the
// one at its path (the data tools move old day files away); otherwise it
// opens the file at the path afresh, making it first when it is missing.
//
// Rows are posted without waiting for the disk; flush() waits for them. A
// file the handle lets go of (another day, a file moved away, close) is
// flushed first, so that no row the handle posted is left behind unsynced.

#include "store/StationTable.h"

#include <QString>

#include <functional>
#include <vector>

class DayFileHandle
{
public:
    // Makes folder/name.DBF when it is missing (the data module's routine).
    using Create = std::function<void(StationTable &table, const QString &name, const QString &folder)>;

    DayFileHandle(const QString &componentName, const QString &indexName, Create create);

    // The table open on folder/name.DBF on its index. Engine errors are
    // raised, also a failed flush of the file it let go of for this one.
    StationTable &use(const QString &folder, const QString &name);
    // The writes of the files used from now until the next flush (or close)
    // go in one run of the engine (DbfTable::beginRun()): the lock of writes
    // of each file is taken once, at its first use, not once per row.
    void runUntilFlush();
    // Ends the run, then puts the rows posted so far on the disk (nothing to
    // do when none were posted since the last flush, or when no file is
    // open). Raises
    // WriteFailed when the disk refuses them; the next flush tries again.
    void flush();
    // Flushes and lets the file go (another user needs it to itself). The
    // file is let go also when its flush fails; the failure is raised after.
    void close();
    bool isOpen() const { return m_table.isOpen(); }
    // The handles of the named fields of the open file, looked up at the
    // first call after each open: a row is stored without looking its
    // fields up. names is the same list at every call.
    std::vector<DbfField> &fields(const QStringList &names);

private:
    bool stillAtItsPath() const;
    void holdRun();

    StationTable m_table;
    QString m_indexName;
    Create m_create;
    QString m_folder;
    QString m_name;
    QString m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    std::vector<DbfField> m_fields;
    bool m_fieldsLooked = false;
    bool m_runUntilFlush = false;
};
