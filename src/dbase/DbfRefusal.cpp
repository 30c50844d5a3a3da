/*
 * Keeps one process-wide armed refusal and turns the matching write into a DbfError. arm() fills
 * the shared record under the mutex and raises the atomic flag. check() returns at once while the
 * flag is down; otherwise it filters by file name and row, counts down, and throws at zero.
 */
#include "dbase/DbfRefusal.h"

#include <QFileInfo>

#include <atomic>
#include <mutex>

namespace {

struct Armed
{
    QString fileName;
    DbfError::Code code = DbfError::RecordGone;
    int left = 0;
    int fired = 0;
};

// Read on every write: the writes of a program that no test armed cost one
// relaxed load.
std::atomic<bool> g_armed { false };

std::mutex &armedLock()
{
    static std::mutex lock;
    return lock;
}

Armed &armed()
{
    static Armed state;
    return state;
}

} // namespace

namespace DbfRefusal {

void arm(const QString &fileName, DbfError::Code code, int nth)
{
    const std::lock_guard lock(armedLock());
    armed() = Armed { fileName, code, nth > 0 ? nth : 1, 0 };
    g_armed.store(true, std::memory_order_relaxed);
}

void disarm()
{
    const std::lock_guard lock(armedLock());
    // fired is left alone, so a test can still read the count after disarming.
    armed().left = 0;
    g_armed.store(false, std::memory_order_relaxed);
}

int fired()
{
    const std::lock_guard lock(armedLock());
    return armed().fired;
}

void check(const QString &path, qint64 row)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return;
    const std::lock_guard lock(armedLock());
    Armed &a = armed();
    // Tested again under the lock, as another thread may have disarmed since the flag was read.
    if (a.left <= 0)
        return;
    if (!a.fileName.isEmpty() && QFileInfo(path).fileName().compare(a.fileName, Qt::CaseInsensitive) != 0)
        return;
    if (a.code == DbfError::RecordGone && row < 0)
        return;
    // Armed with nth 2, the first matching write lowers left to 1 and proceeds; the second reaches
    // 0 and raises.
    if (--a.left > 0)
        return;
    ++a.fired;
    g_armed.store(false, std::memory_order_relaxed);
    if (a.code == DbfError::RecordGone)
        throw DbfError(DbfError::RecordGone, path,
            QStringLiteral("row %1 was deleted or given other keys by another program").arg(row + 1));
    throw DbfError(
        a.code, path, QStringLiteral("another program holds the table and has not let go of it for 5 s; try again"));
}

} // namespace DbfRefusal
