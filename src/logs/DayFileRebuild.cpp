#include "logs/DayFileRebuild.h"

#include "dbase/DbfTable.h"
#include "dbase/TableFileRoutines.h"
#include "logs/SafeRebuild.h"
#include "logs/TransLogRecord.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"

#include <QDir>
#include <QFileInfo>

DayFileRebuild::DayFileRebuild(const QString &dayFolder, const QString &oldFolder, Guard guard)
    : m_dayFolder(dayFolder)
    , m_oldFolder(oldFolder)
    , m_guard(std::move(guard))
{ }

bool DayFileRebuild::rebuild(const QString &fileName)
{
    m_error.clear();
    m_cutShort.clear();
    const QString dayName = fileName.left(10);
    m_refused = !IsLogFileName(dayName) || !dayName.startsWith(QLatin1String("TR"), Qt::CaseInsensitive)
        || IsTodayLogFileName(dayName);
    if (m_refused) {
        m_error = QStringLiteral("%1 is not a past day file").arg(fileName);
        return false;
    }
    return SafeRebuild::Run([&] { SafeRebuild::Guarded(m_guard, [&] { rebuildDay(dayName); }); }, m_error);
}

void DayFileRebuild::rebuildDay(const QString &dayName)
{
    const QString dayFile = ExistingFileName(QDir(m_dayFolder).filePath(dayName + QStringLiteral(".DBF")));
    if (!QFileInfo(dayFile).isFile())
        SafeRebuild::Fail(QStringLiteral("%1 not found").arg(dayFile));
    SafeRebuild steps(dayFile, m_oldFolder, dayName);
    // The day file to this rebuild alone, or nothing changes.
    steps.hold();
    try {
        // 1. The old copy, complete under its temporary name.
        steps.copyToOld();

        // 2. The new day file from it: the first record of each key, card
        // numbers of ten digits. Only appends, so there is nothing to pack.
        const TableDef def = TransLogTableDef(dayName);
        DbfTable::create(steps.newTable(), def.fields);
        {
            DbfTable target;
            target.open(m_dayFolder, QFileInfo(steps.newTable()).fileName(), def.indexes, DbfTable::Exclusive);
            target.setIndex(QStringLiteral("I_FIELD"));
            DbfTable source;
            source.open(m_oldFolder, QFileInfo(steps.newOld()).fileName(), {}, DbfTable::ReadOnly);
            // Every field is copied: one the file lacks is not made blank
            // in every row, the file is refused as it is.
            TransLogRecord::requireFields(source, TransLogRecord::fieldNames());
            const QString note = SafeRebuild::CutShortNote(QFileInfo(dayFile).fileName(), source);
            if (!note.isEmpty())
                m_cutShort << note;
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
        steps.replaceOldCopy();
        // 4. The day file gives way to the complete new one.
        steps.replaceTable();
    } catch (...) {
        steps.discard();
        m_cutShort.clear();
        throw;
    }
}
