#include "logs/TrackingRebuild.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "dbase/TableFileRoutines.h"
#include "platform/Clock.h"
#include "platform/FolderSync.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

void replaceFile(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(QStringLiteral("Cannot replace %1").arg(to));
    // The new name reaches the disk with its folder.
    FolderSync::sync(QFileInfo(to).absolutePath());
}

void removeIndexFile(const QString &tablePath)
{
    const QString mdx = ExistingFileName(MDXFileName(tablePath));
    if (QFileInfo(mdx).isFile())
        QFile::remove(mdx);
}

} // namespace

TrackingRebuild::TrackingRebuild(
    const QString &logFolder, const QString &oldFolder, DayFileRebuild::Guard guard, Replay replay)
    : m_logFolder(logFolder)
    , m_oldFolder(oldFolder)
    , m_guard(std::move(guard))
    , m_replay(std::move(replay))
{ }

bool TrackingRebuild::rebuild(const QDate &day)
{
    m_error.clear();
    const QString stamp = day.toString(QStringLiteral("yyyyMMdd"));
    const QString trackingName = QStringLiteral("TK") + stamp;
    if (!IsLogFileName(trackingName) || IsTodayLogFileName(trackingName) || day > Clock::current().today()) {
        m_error = QStringLiteral("%1 is not a past day").arg(stamp);
        return false;
    }
    try {
        bool rebuilt = false;
        if (m_guard)
            m_guard([&] { rebuilt = rebuildFromOldCopy(trackingName); });
        else
            rebuilt = rebuildFromOldCopy(trackingName);
        if (rebuilt)
            return true;
        const QString dayFile
            = ExistingFileName(QDir(m_logFolder).filePath(QStringLiteral("TR") + stamp + QStringLiteral(".DBF")));
        if (!QFileInfo(dayFile).isFile() || !m_replay)
            return true;
        DbfTable source;
        source.open(m_logFolder, QFileInfo(dayFile).fileName(), {}, DbfTable::ReadOnly);
        const TransLogRecord::Fields fields(source);
        for (source.first(); !source.eof(); source.next()) {
            const TransLogRecord r = fields.read();
            if (!r.TRANS_CODE.trimmed().isEmpty())
                m_replay(trackingName, r);
        }
        return true;
    } catch (const DbfError &e) {
        m_error = e.message();
    } catch (const std::exception &e) {
        m_error = QString::fromLocal8Bit(e.what());
    }
    return false;
}

bool TrackingRebuild::rebuildFromOldCopy(const QString &trackingName)
{
    const QString trackFile = ExistingFileName(QDir(m_logFolder).filePath(trackingName + QStringLiteral(".DBF")));
    if (!QFileInfo(trackFile).isFile())
        return false; // nothing to keep: the replay makes it
    if (!QDir().mkpath(m_oldFolder))
        fail(QStringLiteral("Cannot make %1").arg(m_oldFolder));
    const QString newOld = QDir(m_oldFolder).filePath(QStringLiteral("_") + trackingName + QStringLiteral(".DBF"));
    const QString newTrack = QDir(m_logFolder).filePath(QStringLiteral("_") + trackingName + QStringLiteral(".DBF"));
    try {
        QFile::remove(newOld);
        if (!QFile::copy(trackFile, newOld) || QFileInfo(newOld).size() != QFileInfo(trackFile).size())
            fail(QStringLiteral("Cannot copy %1 to %2").arg(trackFile, m_oldFolder));
        int rows = 0;
        const TableDef def = TrackLogTableDef(trackingName);
        QFile::remove(newTrack);
        DbfTable::create(newTrack, def.fields);
        {
            DbfTable source;
            source.open(m_oldFolder, QFileInfo(newOld).fileName(), {}, DbfTable::ReadOnly);
            DbfTable target;
            target.open(m_logFolder, QFileInfo(newTrack).fileName(), def.indexes, DbfTable::Exclusive);
            target.setIndex(QStringLiteral("I_CARDNO"));
            source.first();
            if (!source.eof()) {
                // The fields both tables have, looked up once.
                const DbfField card = source.fieldByName(QStringLiteral("CARDNO"));
                std::vector<std::pair<DbfField, DbfField>> copied;
                for (int i = 0; i < source.fieldCount(); ++i) {
                    const QString name = source.fieldDef(i).name;
                    if (target.hasField(name))
                        copied.emplace_back(source.field(i), target.fieldByName(name));
                }
                for (; !source.eof(); source.next()) {
                    ++rows;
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
        const QString oldCopy = ExistingFileName(QDir(m_oldFolder).filePath(trackingName + QStringLiteral(".DBF")));
        removeIndexFile(oldCopy);
        replaceFile(newOld, oldCopy);
        if (rows == 0) {
            // An empty file stays where it is and is refilled by the replay.
            QFile::remove(newTrack);
            return false;
        }
        removeIndexFile(trackFile);
        replaceFile(newTrack, trackFile);
        return true;
    } catch (...) {
        QFile::remove(newOld);
        QFile::remove(newTrack);
        throw;
    }
}
