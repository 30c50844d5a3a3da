#include "store/RefusedWrite.h"

#include "dbase/DbfTable.h"
#include "store/AppendLog.h"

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
    if (refused && table.isOpen() && table.state() != DbfTable::Browse)
        table.cancel();
    return refused;
}

bool WriteOrLog(DbfTable &table, const QString &what, const std::function<void()> &write)
{
    const std::optional<DbfError> refused = TryWrite(table, write);
    if (refused)
        LogLine(what + QStringLiteral(" not written: ") + refused->message());
    return !refused;
}

void LogLine(const QString &line)
{
    try {
        AppendLog(QStringLiteral("Portalisv5.Log"), line);
    } catch (const AppendLogError &) {
        // Nowhere to say it; the work goes on.
    }
}
