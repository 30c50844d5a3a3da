/*
 * Separates writes refused because a file is in use or a record is gone from other table errors,
 * which keep propagating. WriteOrLog runs a write through TryWrite, logs a refusal and notes it
 * with the RefusedWrites object currently active on the thread. That object collects the names for
 * its own files, and tell shows them together in one box.
 */
#include "store/RefusedWrite.h"

#include "dbase/DbfTable.h"
#include "store/AppendLog.h"
#include "store/MessageService.h"
#include "store/Translate.h"

#include <QFileInfo>

namespace {

// The gathering of the form action running on this thread, if any.
thread_local RefusedWrites *t_gathering = nullptr;

// The records a box names before it counts the rest.
constexpr int kNamedInBox = 10;

} // namespace

bool IsRefusal(const DbfError &error)
{
    return error.code() == DbfError::RecordGone || error.code() == DbfError::FileInUse;
}

std::optional<DbfError> RefusalOf(const std::function<void()> &work)
{
    try {
        work();
        return std::nullopt;
    } catch (const DbfError &error) {
        if (!IsRefusal(error))
            throw;
        return error;
    }
}

std::optional<DbfError> TryWrite(DbfTable &table, const std::function<void()> &write)
{
    std::optional<DbfError> refused = RefusalOf(write);
    // Drops the edit that was refused, so the table does not stay in an editing state for its next
    // user. An error that is no refusal is thrown past this line, with no cancel.
    if (refused && table.isOpen() && table.state() != DbfTable::Browse)
        table.cancel();
    return refused;
}

bool WriteOrLog(DbfTable &table, const QString &what, const std::function<void()> &write)
{
    const std::optional<DbfError> refused = TryWrite(table, write);
    if (refused) {
        LogLine(what + QStringLiteral(" not written: ") + refused->message());
        if (t_gathering)
            t_gathering->note(what, table.isOpen() ? table.filePath() : refused->fileName());
    }
    return !refused;
}

// Gatherings stack: the new one takes the place of the outer one until it is destroyed, and only
// the innermost hears of a refusal. They must therefore end in reverse order, as local objects do.
RefusedWrites::RefusedWrites(const QStringList &files)
    : m_files(files)
    , m_outer(t_gathering)
{
    t_gathering = this;
}

RefusedWrites::~RefusedWrites()
{
    t_gathering = m_outer;
}

void RefusedWrites::note(const QString &what, const QString &path)
{
    const QString file = QFileInfo(path).fileName();
    // A refusal on a file outside the list is passed over here and stands in the log alone.
    for (const QString &mine : std::as_const(m_files))
        if (file.compare(mine, Qt::CaseInsensitive) == 0) {
            m_what << what;
            return;
        }
}

void RefusedWrites::tell(QWidget *owner) const
{
    if (m_what.isEmpty())
        return;
    // With 13 refusals the box names the first ten, then "3 more".
    QStringList named = m_what.mid(0, kNamedInBox);
    if (m_what.size() > kNamedInBox)
        named << Translate(QStringLiteral("%1 more")).arg(m_what.size() - kNamedInBox);
    ShowError(Translate(QStringLiteral("Not written, as another station holds the table or changed the record:")) + u' '
            + named.join(QStringLiteral("; ")),
        owner);
}

void TellTableError(const DbfError &error, const QString &notDone, QWidget *owner)
{
    // A table that cannot be read (damaged, cut short, of another layout) is
    // named, with the reason, and what was not done.
    const bool unreadable = error.code() == DbfError::NotDbfFile || error.code() == DbfError::BadFieldName;
    if (unreadable && !error.fileName().isEmpty()) {
        ShowError(Translate(QStringLiteral("%1 cannot be read: %2;"))
                      .arg(QFileInfo(error.fileName()).fileName(), error.detail())
                + u' ' + Translate(notDone),
            owner);
        return;
    }
    // Errors other than a file in use, RecordGone among them, are shown with their own text and
    // without notDone.
    if (error.code() != DbfError::FileInUse) {
        ShowError(error.message(), owner);
        return;
    }
    ShowError(Translate(QStringLiteral("%1 is in use on another station or in another window;"))
                  .arg(QFileInfo(error.fileName()).fileName())
            + u' ' + Translate(notDone),
        owner);
}

WriteRun::WriteRun(DbfTable &table)
    : m_table(table)
{
    table.beginRun();
}

// Ending the run in the destructor makes sure it also ends when a write throws.
WriteRun::~WriteRun()
{
    m_table.endRun();
}

void LogLine(const QString &line)
{
    try {
        AppendLog(QStringLiteral("Portalisv5.Log"), line);
    } catch (const AppendLogError &) {
        // Nowhere to say it; the work goes on.
    }
}
