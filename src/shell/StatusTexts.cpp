/*
 * Turns a time, a picture size and a byte count into panel texts, and reads a volume's byte counts
 * in the unit FreeSpaceText takes.
 */
#include "shell/StatusTexts.h"

#include "store/Translate.h"

#include <QDateTime>
#include <QLocale>
#include <QSize>
#include <QStorageInfo>

QString TimePanelText(const QDateTime &at)
{
    return QLocale::c().toString(at, QStringLiteral("ddd dd/MM/yyyy hh:mm:ss AP"));
}

QString MapSizeText(const QSize &size)
{
    return Translate(QStringLiteral("Floor Plan Size")) + QStringLiteral(" -> ")
        + QString::asprintf("%d x %d", size.width(), size.height());
}

QString FreeSpaceText(double bytesAvailable)
{
    constexpr double kMegabyte = 1048576.0;
    double value = bytesAvailable / kMegabyte;
    QString unit = QStringLiteral("MB ");
    // The limit is tested in megabytes: exactly 1024 MB stays "1024.00 MB ", while 1536 MB is
    // divided again and reads 1.50 GB.
    if (value > 1024) {
        value = bytesAvailable / (1024 * kMegabyte);
        unit = QStringLiteral("GB ");
    }
    return Translate(QStringLiteral("Free Space")) + QStringLiteral(" : ") + QString::asprintf("%-8.2f", value) + unit;
}

DiskSpace GetDiskFreeSpace(const QString &path)
{
    const QStorageInfo storage(path);
    // An unmounted or unready volume gives zeros here.
    if (!storage.isValid() || !storage.isReady())
        return {};
    return { double(storage.bytesTotal()), double(storage.bytesAvailable()) };
}
