#pragma once
// The steps that the rebuild of a past day's table in the log folder (the day
// file, the tracking file) takes so that no copy is ever lost: the table is
// copied complete to OLDDATA under a temporary name, the new table is written
// under a temporary name beside it, and each takes the place of its earlier
// one only once it is complete. A step that fails throws with a message that
// says what; discard() then takes the temporary files away, leaving the table
// and its earlier OLDDATA copy as they were.
//
// No row is lost to a program that writes the table meanwhile: the rebuild
// first has the table to itself (the engine's exclusive open) and keeps it
// so until the new table has taken its place, as a pack does. A table that
// is open elsewhere (a window here, another program) is not rebuilt: hold()
// says so before anything is changed.

#include <QString>

#include <functional>
#include <memory>

class DbfTable;

class SafeRebuild
{
public:
    // Runs the work the way the caller's program needs (for the station: its
    // transaction lock held with the day files released).
    using Guard = std::function<void(const std::function<void()> &work)>;

    // table: the table's file (found, any spelling); name: its name without
    // ".DBF" ("TR20050915"); oldFolder: OLDDATA, made when missing.
    SafeRebuild(const QString &table, const QString &oldFolder, const QString &name);
    ~SafeRebuild();

    // The first step: the table to this rebuild alone until it is replaced
    // or the rebuild ends.
    void hold();

    // "_" + name: outside the day file list's pattern.
    const QString &newOld() const { return m_newOld; }
    const QString &newTable() const { return m_newTable; }

    // The complete copy under its temporary name in OLDDATA, and no new
    // table yet where the new one is to be made.
    void copyToOld();
    // The earlier OLDDATA copy gives way to the new one.
    void replaceOldCopy();
    // The table gives way to the new one, and is let go.
    void replaceTable();
    void discard();

    // Runs the rebuild's work; false, with the reason in error, when a step
    // or the table engine failed.
    static bool Run(const std::function<void()> &work, QString &error);
    // work inside guard; an empty guard runs it as it is.
    static void Guarded(const Guard &guard, const std::function<void()> &work);
    [[noreturn]] static void Fail(const QString &message);
    // What the operator is told of a table read for a rebuild that holds
    // fewer whole rows than its header counts (a file cut short, of which
    // only the whole rows are read and kept): its name and both numbers.
    // Empty for a whole table.
    static QString CutShortNote(const QString &fileName, const DbfTable &table);

private:
    QString m_table;
    QString m_oldFolder;
    QString m_name;
    QString m_newOld;
    QString m_newTable;
    std::unique_ptr<DbfTable> m_held;
};
