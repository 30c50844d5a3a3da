#pragma once
// The erase of old day files: the transaction and tracking files (TR and TK,
// .DBF and .MDX) of a range of days in LOGDATA, never those of today, which
// the poll threads write.

#include <QString>
#include <QStringList>

#include <functional>

// The days from start to end ("yyyymmdd", compared as text), walked as the
// erase walks them: every month through days 1 to 31, so days the calendar
// lacks appear too (they simply have no files). Empty when start is after end.
QStringList WalkEraseDays(const QString &start, const QString &end);

// What the erase shows while it runs: "Erasing <path>" or "Searching [<path>]".
using EraseStatus = std::function<void(const QString &text)>;

// Deletes the four files of every walked day but today, in the order
// TR .DBF, TR .MDX, TK .DBF, TK .MDX, each in every spelling folder holds.
// Returns how many were deleted; a file that cannot be deleted is passed over.
int EraseDayFiles(
    const QString &folder, const QString &start, const QString &end, const QString &today, const EraseStatus &status);
