/*
 * Flushes a folder's entries to disk through a replaceable process-wide function. install() swaps
 * that function under a mutex, and sync() copies the shared pointer under the same mutex before
 * calling it, or system() when none is set.
 */
#include "platform/FolderSync.h"

#include <QFile>

#include <cerrno>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::mutex &hookLock()
{
    static std::mutex lock;
    return lock;
}

// Held as a shared pointer, so that a sync under way keeps the function it
// started with while another one is installed.
std::shared_ptr<const FolderSync::Function> &hook()
{
    static std::shared_ptr<const FolderSync::Function> installed;
    return installed;
}

} // namespace

namespace FolderSync {

int system(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result = 0;
    // A signal can interrupt fsync, so EINTR means another try.
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            // Saved before close(), which may change errno.
            result = errno;
            break;
        }
    }
    ::close(fd);
    return result;
}

Function install(Function function)
{
    auto next = function ? std::make_shared<const Function>(std::move(function)) : nullptr;
    const std::lock_guard lock(hookLock());
    std::shared_ptr<const Function> previous = std::exchange(hook(), std::move(next));
    return previous ? *previous : Function();
}

int sync(const QString &folder)
{
    std::shared_ptr<const Function> installed;
    {
        const std::lock_guard lock(hookLock());
        installed = hook();
    }
    // Called with the lock released, so a slow sync does not hold up install().
    return installed ? (*installed)(folder) : system(folder);
}

} // namespace FolderSync
