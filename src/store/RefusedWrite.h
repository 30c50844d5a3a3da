#pragma once
// A write another program refused: the row was deleted or given another key
// meanwhile (RecordGone), or another program holds the table past the wait
// (FileInUse). Background work passes over such a row and goes on with the
// rest, saying what it could not write; forms tell it through TellWriteError
// (HeldRow.h).
//
//     for (work.first(); !work.eof(); work.next())
//         WriteOrLog(work, QStringLiteral("Monthly attendance %1").arg(key), [&] {
//             work.edit(); ...; work.post();
//         });

#include "dbase/DbfError.h"

#include <QString>

#include <functional>
#include <optional>

class DbfTable;

// RecordGone or FileInUse.
bool IsRefusal(const DbfError &error);

// Runs work and gives the refusal it met; nothing when it met none. Any
// other error is raised as it is.
std::optional<DbfError> RefusalOf(const std::function<void()> &work);

// Runs write (an edit or append of table and its post, or a remove) and gives
// the refusal it met, with the unposted row of table dropped; nothing when it
// wrote. Any other error is raised as it is.
std::optional<DbfError> TryWrite(DbfTable &table, const std::function<void()> &write);

// TryWrite for work the text log tells: a refusal is the line
// "<what> not written: <engine's message>"; false then, true when written.
bool WriteOrLog(DbfTable &table, const QString &what, const std::function<void()> &write);

// A line in the station's text log (Portalisv5.Log); a log that cannot be
// written loses the line rather than stopping the work that tells it.
void LogLine(const QString &line);
