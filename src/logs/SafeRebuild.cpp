/*
 * Carries out the steps of a rebuild on the file system and turns their failures into one message.
 * The order is hold(), copyToOld(), the caller's writing of newTable(), replaceOldCopy(), then
 * replaceTable(); discard() is for a run that throws. Steps report failure by exception, and Run()
 * at the outside turns it into false and a text.
 */
#include "logs/SafeRebuild.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "dbase/TableFileRoutines.h"
#include "platform/FolderSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

namespace {

// A failure on the way; the message says what.
struct RebuildFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A file that is not there counts as removed; only one that stays is a failure.
void removeIfThere(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        SafeRebuild::Fail(QStringLiteral("Cannot remove %1").arg(path));
}

// The index file of a table, in any spelling, when there is one: out of
// date once the table is replaced.
void removeIndexOf(const QString &table)
{
    const QString mdx = ExistingFileName(MDXFileName(table));
    if (QFileInfo(mdx).isFile())
        QFile::remove(mdx);
}

// The new name reaches the disk with its folder.
void syncFolderOf(const QString &file)
{
    FolderSync::sync(QFileInfo(file).absolutePath());
}

} // namespace

// Only works out paths and touches no file. TR20050915 gives _TR20050915.DBF in both folders, each
// beside the file it will replace, so the later rename stays within one folder.
SafeRebuild::SafeRebuild(const QString &table, const QString &oldFolder, const QString &name)
    : m_table(table)
    , m_oldFolder(oldFolder)
    , m_name(name)
    , m_newOld(QDir(oldFolder).filePath(QStringLiteral("_") + name + QStringLiteral(".DBF")))
    , m_newTable(QFileInfo(table).dir().filePath(QStringLiteral("_") + name + QStringLiteral(".DBF")))
{ }

// Defined here because the header only declares DbfTable, and unique_ptr needs the whole type to
// delete it.
SafeRebuild::~SafeRebuild() = default;

void SafeRebuild::hold()
{
    const QFileInfo info(m_table);
    auto held = std::make_unique<DbfTable>();
    try {
        held->open(info.path(), info.fileName(), {}, DbfTable::Exclusive);
    } catch (const DbfError &e) {
        // Only a table in use gets the operator's wording; other engine errors go on to Run()
        // unchanged.
        if (e.code() != DbfError::FileInUse)
            throw;
        Fail(QStringLiteral("%1 is in use by another window or program; it was not rebuilt (%2).")
                 .arg(info.fileName(), e.detail()));
    }
    // Set only after the open succeeded, so a non-null m_held means the table really is held.
    m_held = std::move(held);
}

void SafeRebuild::copyToOld()
{
    if (!QDir().mkpath(m_oldFolder))
        Fail(QStringLiteral("Cannot make %1").arg(m_oldFolder));
    // QFile::copy does not overwrite, so a leftover of an interrupted run would make the copy
    // fail.
    removeIfThere(m_newOld);
    // Comparing the sizes catches a copy that ended short.
    if (!QFile::copy(m_table, m_newOld) || QFileInfo(m_newOld).size() != QFileInfo(m_table).size())
        Fail(QStringLiteral("Cannot copy %1 to %2").arg(m_table, m_oldFolder));
    removeIfThere(m_newTable);
}

void SafeRebuild::replaceOldCopy()
{
    const QString old = ExistingFileName(QDir(m_oldFolder).filePath(m_name + QStringLiteral(".DBF")));
    removeIndexOf(old);
    // QFile::rename refuses an existing target, while a POSIX rename replaces it in one step.
    if (std::rename(QFile::encodeName(m_newOld).constData(), QFile::encodeName(old).constData()) != 0)
        Fail(QStringLiteral("Cannot replace %1").arg(old));
    syncFolderOf(old);
}

void SafeRebuild::replaceTable()
{
    if (!m_held)
        Fail(QStringLiteral("%1 was not held for its rebuild").arg(m_table));
    removeIndexOf(m_table);
    m_held->replaceFile(m_newTable);
    // Let go only after the replacement, so no other program can open the table in between.
    m_held.reset();
    syncFolderOf(m_table);
}

void SafeRebuild::discard()
{
    QFile::remove(m_newOld);
    QFile::remove(m_newTable);
    m_held.reset();
}

bool SafeRebuild::Run(const std::function<void()> &work, QString &error)
{
    try {
        work();
        return true;
    } catch (const DbfError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    return false;
}

// The guard must call work before it returns. One that never calls it would make Run() report
// success with nothing done.
void SafeRebuild::Guarded(const Guard &guard, const std::function<void()> &work)
{
    if (guard)
        guard(work);
    else
        work();
}

QString SafeRebuild::CutShortNote(const QString &fileName, const DbfTable &table)
{
    const int counted = table.countedRows();
    const int whole = table.wholeRows();
    // A header count of 120 with 118 whole rows gives the note; 120 with 120 or more gives an
    // empty string.
    if (whole >= counted)
        return {};
    return QStringLiteral("%1 is cut short: its header counts %2 rows, the file holds %3 whole. "
                          "Only the whole rows were kept.")
        .arg(fileName)
        .arg(counted)
        .arg(whole);
}

void SafeRebuild::Fail(const QString &message)
{
    throw RebuildFailed(message.toStdString());
}
