#pragma once
// The rebuild of a past day's tracking file (TK<yyyymmdd>.DBF): a file that
// holds rows comes back with the first row of each card (record order); an
// empty or missing one is refilled by replaying that day's transaction file
// (TR<yyyymmdd>.DBF) through the storage's tracking update. The file as it
// was is kept in OLDDATA.
//
// As for the day file rebuild, no copy is lost: the new old copy and the new
// tracking file are written under temporary names and replace the earlier
// ones only when complete, inside the caller's guard (the communication
// object's transaction lock with its day files released), the tracking file
// held by the rebuild alone until the new one is in its place (a tracking
// file open elsewhere is not rebuilt: the error says that it is in use). The
// replay runs outside the guard, since each tracking update takes that lock
// itself.

#include "logs/DayFileRebuild.h"
#include "logs/TransLogRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class TrackingRebuild
{
public:
    using Replay = std::function<void(const QString &trackingName, const TransLogRecord &record)>;

    TrackingRebuild(const QString &logFolder, const QString &oldFolder, DayFileRebuild::Guard guard, Replay replay);

    // The fields of the day file a replay reads: a day file without one of
    // them is refused, the field named, before anything is replayed.
    static const QStringList &ReplayFields();

    // False, with the reason in error(), for today (or a later day: "No
    // record found!") or a failure (the table engine's or the step's text).
    bool rebuild(const QDate &day);
    const QString &error() const { return m_error; }
    // After a rebuild that succeeded: what the operator is told instead of
    // "Process completed!", for the tracking file or the replayed day file
    // cut short inside its counted rows (see SafeRebuild::CutShortNote);
    // empty when the files read were whole.
    const QStringList &cutShort() const { return m_cutShort; }

private:
    // True when the tracking file held rows and was rebuilt from them.
    bool rebuildFromOldCopy(const QString &trackingName);

    QString m_logFolder;
    QString m_oldFolder;
    DayFileRebuild::Guard m_guard;
    Replay m_replay;
    QString m_error;
    QStringList m_cutShort;
};
