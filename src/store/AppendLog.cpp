/*
 * Formats the stamped line in memory, then opens, writes, flushes and closes the file under one
 * process-wide lock, throwing AppendLogError at whichever step fails.
 */
#include "store/AppendLog.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "store/Station.h"

#include <QFile>
#include <mutex>

namespace {
std::mutex g_logLock;
} // namespace

AppendLogError::AppendLogError(const QString &fileName, const QString &reason)
    : std::runtime_error(QStringLiteral("Unable to write %1: %2").arg(fileName, reason).toStdString())
    , m_fileName(fileName)
{ }

void AppendLog(const QString &fileName, const QString &line)
{
    Station *station = Station::current();
    if (!station)
        throw AppendLogError(fileName, QStringLiteral("no station"));
    // Taken before the lock, so lines from competing threads can land slightly out of stamp order.
    const QString stamp = Clock::current().now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const QByteArray bytes = CodePage::encode(QStringLiteral("%1 [%2]\r\n").arg(stamp, line));

    const std::lock_guard guard(g_logLock);
    QFile file(station->filePath(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw AppendLogError(fileName, file.errorString());
    // A short write counts as a failure too, and flush() brings out errors QFile's buffer would
    // otherwise hold back.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw AppendLogError(fileName, file.errorString());
    file.close();
    // close() returns nothing, so its outcome is read from error().
    if (file.error() != QFileDevice::NoError)
        throw AppendLogError(fileName, file.errorString());
}
