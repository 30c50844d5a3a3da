#include "logs/DayFileRebuild.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "dbase/TableFileRoutines.h"
#include "logs/TransLogRecord.h"
#include "platform/FolderSync.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

namespace {

// A failure on the way; the message says what.
struct RebuildFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString &message)
{
    throw RebuildFailed(message.toStdString());
}

void removeIfThere(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fail(QStringLiteral("Cannot remove %1").arg(path));
}

// Removes the index file of a table in any spelling, when there is one.
void removeIndexFile(const QString &tablePath)
{
    const QString mdx = ExistingFileName(MDXFileName(tablePath));
    if (QFileInfo(mdx).isFile())
        QFile::remove(mdx);
}

// Replaces to by from in one step (the file system's rename).
void replaceFile(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(QStringLiteral("Cannot replace %1").arg(to));
    // The new name reaches the disk with its folder.
    FolderSync::sync(QFileInfo(to).absolutePath());
}

} // namespace

DayFileRebuild::DayFileRebuild(const QString &dayFolder, const QString &oldFolder, Guard guard)
    : m_dayFolder(dayFolder)
    , m_oldFolder(oldFolder)
    , m_guard(std::move(guard))
{ }

bool DayFileRebuild::rebuild(const QString &fileName)
{
    m_error.clear();
    const QString dayName = fileName.left(10);
    if (!IsLogFileName(dayName) || !dayName.startsWith(QLatin1String("TR"), Qt::CaseInsensitive)
        || IsTodayLogFileName(dayName)) {
        m_error = QStringLiteral("%1 is not a past day file").arg(fileName);
        return false;
    }
    try {
        if (m_guard)
            m_guard([&] { rebuildDay(dayName); });
        else
            rebuildDay(dayName);
        return true;
    } catch (const DbfError &e) {
        m_error = e.message();
    } catch (const std::exception &e) {
        m_error = QString::fromLocal8Bit(e.what());
    }
    return false;
}

void DayFileRebuild::rebuildDay(const QString &dayName)
{
    const QString dayFile = ExistingFileName(QDir(m_dayFolder).filePath(dayName + QStringLiteral(".DBF")));
    if (!QFileInfo(dayFile).isFile())
        fail(QStringLiteral("%1 not found").arg(dayFile));
    if (!QDir().mkpath(m_oldFolder))
        fail(QStringLiteral("Cannot make %1").arg(m_oldFolder));

    // Temporary names outside the day file list's pattern.
    const QString newOld = QDir(m_oldFolder).filePath(QStringLiteral("_") + dayName + QStringLiteral(".DBF"));
    const QString newDay = QDir(m_dayFolder).filePath(QStringLiteral("_") + dayName + QStringLiteral(".DBF"));
    auto cleanUp = [&] {
        QFile::remove(newOld);
        QFile::remove(newDay);
    };
    try {
        // 1. The old copy, complete under its temporary name.
        removeIfThere(newOld);
        if (!QFile::copy(dayFile, newOld) || QFileInfo(newOld).size() != QFileInfo(dayFile).size())
            fail(QStringLiteral("Cannot copy %1 to %2").arg(dayFile, m_oldFolder));

        // 2. The new day file from it: the first record of each key, card
        // numbers of ten digits. Only appends, so there is nothing to pack.
        const TableDef def = TransLogTableDef(dayName);
        removeIfThere(newDay);
        DbfTable::create(newDay, def.fields);
        {
            DbfTable target;
            target.open(m_dayFolder, QFileInfo(newDay).fileName(), def.indexes, DbfTable::Exclusive);
            target.setIndex(QStringLiteral("I_FIELD"));
            DbfTable source;
            source.open(m_oldFolder, QFileInfo(newOld).fileName(), {}, DbfTable::ReadOnly);
            const TransLogRecord::Fields sourceFields(source);
            const TransLogRecord::Fields targetFields(target);
            for (source.first(); !source.eof(); source.next()) {
                if (!source.hasRecord())
                    break;
                TransLogRecord r = sourceFields.read();
                if (target.findKey(r.IFIELD))
                    continue;
                r.CARDNO = PadString(true, 10, r.CARDNO.trimmed(), QLatin1Char('0'));
                target.append();
                targetFields.write(r);
                target.post();
            }
            source.close();
            target.flush();
            target.close();
        }

        // 3. The earlier old copy gives way only to a complete new one.
        const QString oldCopy = ExistingFileName(QDir(m_oldFolder).filePath(dayName + QStringLiteral(".DBF")));
        removeIndexFile(oldCopy);
        replaceFile(newOld, oldCopy);

        // 4. The day file gives way to the complete new one.
        removeIndexFile(dayFile);
        replaceFile(newDay, dayFile);
    } catch (...) {
        cleanUp();
        throw;
    }
}
