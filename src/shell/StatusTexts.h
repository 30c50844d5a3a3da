#pragma once
// The texts of the main window's clock and free-space panels and of the
// floor plan's size line, apart from the timers that show them.

#include <QString>

class QDateTime;
class QSize;

// "Tue 05/03/2024 09:00:00 AM": English day names whatever the locale.
QString TimePanelText(const QDateTime &at);
// "Floor Plan Size -> 640 x 480" (the caption translated).
QString MapSizeText(const QSize &size);
// "Free Space : 1024.00 MB ", in GB above 1024 MB (the caption translated).
QString FreeSpaceText(double bytesAvailable);

struct DiskSpace
{
    double totalBytes = 0;
    double availableBytes = 0; // to this program
};
// The file system that holds path; both 0 when it cannot be read.
DiskSpace GetDiskFreeSpace(const QString &path);
