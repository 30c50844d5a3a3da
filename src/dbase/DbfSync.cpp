#include "dbase/DbfSync.h"

#include <cerrno>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace {

std::mutex &hookLock()
{
    static std::mutex lock;
    return lock;
}

// Held as a shared pointer, so that a sync under way keeps the function it
// started with while another one is installed.
std::shared_ptr<const DbfSync::Function> &hook()
{
    static std::shared_ptr<const DbfSync::Function> installed;
    return installed;
}

} // namespace

namespace DbfSync {

int system(int fd, const QString &)
{
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

Function install(Function function)
{
    auto next = function ? std::make_shared<const Function>(std::move(function)) : nullptr;
    const std::lock_guard lock(hookLock());
    std::shared_ptr<const Function> previous = std::exchange(hook(), std::move(next));
    return previous ? *previous : Function();
}

int sync(int fd, const QString &path)
{
    std::shared_ptr<const Function> installed;
    {
        const std::lock_guard lock(hookLock());
        installed = hook();
    }
    return installed ? (*installed)(fd, path) : system(fd, path);
}

} // namespace DbfSync
