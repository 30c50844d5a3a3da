/*
 * Rebuilds a past day's tracking file in one of two ways. rebuild() first runs
 * rebuildFromOldCopy() inside the caller's guard, which copies the file aside and writes back one
 * row per card; if that finds no file or no rows, the day's transaction file is replayed record by
 * record through the callback. Both ways add notes about files cut short to m_cutShort, and
 * m_error takes the reason for a refusal.
 */
#include "logs/TrackingRebuild.h"

#include "dbase/DbfTable.h"
#include "dbase/TableFileRoutines.h"
#include "logs/SafeRebuild.h"
#include "platform/Clock.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

TrackingRebuild::TrackingRebuild(
    const QString &logFolder, const QString &oldFolder, DayFileRebuild::Guard guard, Replay replay)
    : m_logFolder(logFolder)
    , m_oldFolder(oldFolder)
    , m_guard(std::move(guard))
    , m_replay(std::move(replay))
{ }

const QStringList &TrackingRebuild::ReplayFields()
{
    static const QStringList names = { QStringLiteral("TIME"), QStringLiteral("CONTNAME"), QStringLiteral("DRNAME"),
        QStringLiteral("TRANS_DESC"), QStringLiteral("TRANS_CODE"), QStringLiteral("JOB"), QStringLiteral("DEPT"),
        QStringLiteral("NAME"), QStringLiteral("CARDNO") };
    return names;
}

bool TrackingRebuild::rebuild(const QDate &day)
{
    m_error.clear();
    m_cutShort.clear();
    const QString stamp = day.toString(QStringLiteral("yyyyMMdd"));
    const QString trackingName = QStringLiteral("TK") + stamp;
    if (!IsLogFileName(trackingName) || IsTodayLogFileName(trackingName) || day > Clock::current().today()) {
        // Today's file is still being written and a later day has none:
        // the operator is told there is nothing to rebuild from.
        m_error = QStringLiteral("No record found!");
        return false;
    }
    const bool done = SafeRebuild::Run(
        [&] {
            bool rebuilt = false;
            // The result comes out through a captured flag, because the guard wraps a callable.
            // Once this statement ends the replay below can go on outside the guard.
            SafeRebuild::Guarded(m_guard, [&] { rebuilt = rebuildFromOldCopy(trackingName); });
            if (rebuilt)
                return;
            const QString dayFile
                = ExistingFileName(QDir(m_logFolder).filePath(QStringLiteral("TR") + stamp + QStringLiteral(".DBF")));
            // With no day file or no replay callback there is nothing more to do, and the steps
            // end here without raising an error.
            if (!QFileInfo(dayFile).isFile() || !m_replay)
                return;
            // The tracking file is made anew from the day file: what it
            // lacked does not matter any more, what the day file lacks does.
            m_cutShort.clear();
            DbfTable source;
            source.open(m_logFolder, QFileInfo(dayFile).fileName(), {}, DbfTable::ReadOnly);
            // Checked before the loop, so a day file lacking a needed field is refused before any
            // record has reached the callback.
            TransLogRecord::requireFields(source, ReplayFields());
            const QString note = SafeRebuild::CutShortNote(QFileInfo(dayFile).fileName(), source);
            if (!note.isEmpty())
                m_cutShort << note;
            const TransLogRecord::Fields fields(source);
            for (source.first(); !source.eof(); source.next()) {
                const TransLogRecord r = fields.read();
                // Records with a blank transaction code are passed over.
                if (!r.TRANS_CODE.trimmed().isEmpty())
                    m_replay(trackingName, r);
            }
        },
        m_error);
    // Notes gathered before a failure are dropped, so cutShort() speaks only for a rebuild that
    // succeeded.
    if (!done)
        m_cutShort.clear();
    return done;
}

bool TrackingRebuild::rebuildFromOldCopy(const QString &trackingName)
{
    const QString trackFile = ExistingFileName(QDir(m_logFolder).filePath(trackingName + QStringLiteral(".DBF")));
    if (!QFileInfo(trackFile).isFile())
        return false; // nothing to keep: the replay makes it
    SafeRebuild steps(trackFile, m_oldFolder, trackingName);
    // Taken before the copy, so that the file is already held when its contents are read.
    steps.hold();
    try {
        steps.copyToOld();
        int rows = 0;
        const TableDef def = TrackLogTableDef(trackingName);
        DbfTable::create(steps.newTable(), def.fields);
        {
            // This block closes both tables before the files are moved into place below.
            DbfTable source;
            source.open(m_oldFolder, QFileInfo(steps.newOld()).fileName(), {}, DbfTable::ReadOnly);
            // The rows are read from the copy, but the note names the tracking file, which is the
            // name the operator knows.
            const QString note = SafeRebuild::CutShortNote(QFileInfo(trackFile).fileName(), source);
            if (!note.isEmpty())
                m_cutShort << note;
            DbfTable target;
            target.open(m_logFolder, QFileInfo(steps.newTable()).fileName(), def.indexes, DbfTable::Exclusive);
            // findKey() below searches by this index, which must therefore be the active one and
            // cover the rows appended so far.
            target.setIndex(QStringLiteral("I_CARDNO"));
            source.first();
            if (!source.eof()) {
                // The fields both tables have, looked up once.
                const DbfField card = source.fieldByName(QStringLiteral("CARDNO"));
                std::vector<std::pair<DbfField, DbfField>> copied;
                for (int i = 0; i < source.fieldCount(); ++i) {
                    const QString name = source.fieldDef(i).name;
                    // A field the new layout lacks is left out; one that only the new layout has
                    // gets no value from here.
                    if (target.hasField(name))
                        copied.emplace_back(source.field(i), target.fieldByName(name));
                }
                for (; !source.eof(); source.next()) {
                    ++rows;
                    // The first row of a card wins. With cards A, B, A in the source, rows ends at
                    // 3 while the new table holds two records.
                    if (target.findKey(card.asString()))
                        continue;
                    target.append();
                    for (auto &[from, to] : copied)
                        to.setAsString(from.asString());
                    target.post();
                }
            }
            target.flush();
        }
        // The old copy goes into place before the tracking file is replaced, so the earlier
        // contents are already kept when the new table takes over.
        steps.replaceOldCopy();
        if (rows == 0) {
            // An empty file stays where it is and is refilled by the replay.
            QFile::remove(steps.newTable());
            return false;
        }
        // Reached only with at least one source row; returning true tells rebuild() to skip the
        // replay.
        steps.replaceTable();
        return true;
    } catch (...) {
        // Clears up the unfinished work for any kind of exception, then passes the same exception
        // on to the caller.
        steps.discard();
        throw;
    }
}
