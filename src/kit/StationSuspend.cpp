#include "kit/StationSuspend.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TLoadSysUserForm.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QScopeGuard>

#include <functional>
#include <vector>

#include <sys/stat.h>

namespace {

// A table file as the folder holds it: a restore puts a new file in its
// place, a copy into it changes its size or time.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0;
    bool operator==(const FileStamp &) const = default;
};

QMap<QString, FileStamp> tableStamps(const QString &folder)
{
    QMap<QString, FileStamp> stamps;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({ QStringLiteral("*.DBF") }, QDir::Files)) {
        struct stat info
        { };
        if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &info) != 0)
            continue;
        stamps.insert(name.toUpper(),
            { info.st_dev, info.st_ino, info.st_size,
                qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec });
    }
    return stamps;
}

// The tables whose files the tool replaced, changed, made or removed.
QStringList changedTables(const QMap<QString, FileStamp> &before, const QMap<QString, FileStamp> &after)
{
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value() || !before.contains(it.key()))
            changed << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changed << it.key();
    return changed;
}

// A copy the station keeps in memory of some of its tables, and how it is
// loaded again from them.
struct StationCopy
{
    QStringList tables;
    bool needsComm;
    std::function<void(Station &station, QWidget *owner)> reload;
};

const std::vector<StationCopy> &stationCopies()
{
    static const std::vector<StationCopy> copies = {
        { { "KX7TIMESET.DBF" }, false, [](Station &s, QWidget *) { s.portalisUtil().TimeSetCache(1); } },
        { { "KX7TIMEZONE.DBF" }, false, [](Station &s, QWidget *) { s.portalisUtil().TimeZoneCache(1); } },
        { { "KX7HOLIDAY1.DBF" }, false, [](Station &s, QWidget *) { s.portalisUtil().Holiday1Cache(1); } },
        { { "KX7HOLIDAY2.DBF" }, false, [](Station &s, QWidget *) { s.portalisUtil().Holiday2Cache(1); } },
        { { "KX7DACC.DBF" }, false, [](Station &s, QWidget *) { s.portalisUtil().AccessGroupCache(1); } },
        { { "KX7PARAM.DBF" }, false, [](Station &s, QWidget *) { s.portalisUtil().LoadSystemParams(); } },
        { { "KX7CTRLER.DBF", "KX7SITE.DBF" }, true, [](Station &s, QWidget *) { s.comm().LoadControllers(); } },
        { { "KX7DOOR.DBF" }, true, [](Station &s, QWidget *) { s.comm().LoadDoorNames(); } },
        { { "KX7USER.DBF" }, true, [](Station &s, QWidget *owner) { s.comm().ShowLoadCardHolders(owner); } },
        { { "KX7SYSUSER.DBF" }, true,
            [](Station &s, QWidget *owner) { TLoadSysUserForm::Run(s.comm().LoginUserTable(), owner); } },
    };
    return copies;
}

// Every copy made from a table the tool changed is loaded again, so that
// none of them goes on with what the table held before. A copy that cannot
// be loaded is told; the others are loaded all the same.
void reloadCopies(Station &station, const QStringList &changed, QWidget *owner)
{
    const bool comm = station.creationOrder().contains(QStringLiteral("communication object"));
    for (const StationCopy &copy : stationCopies()) {
        if ((copy.needsComm && !comm)
            || std::none_of(copy.tables.begin(), copy.tables.end(),
                [&changed](const QString &table) { return changed.contains(table); }))
            continue;
        try {
            copy.reload(station, owner);
        } catch (const std::exception &error) {
            ShowError(QString::fromLocal8Bit(error.what()), owner);
        }
    }
}

} // namespace

bool RunWithStationSuspended(Station &station, QWidget *owner, const std::function<void()> &tool)
{
    if (AskYesNo(ProductName(),
            { QStringLiteral("Warning :"),
                QStringLiteral("Confirm to suspend the background data retrieving process?") },
            0, owner)
        != mrYes)
        return false;
    TPortalisDB &db = station.portalisDB();
    TCommSys &comm = station.comm();
    // Held until every table is open again: a poll pass in between would
    // store into files the tool is replacing.
    PollPause::Guard hold(comm.pollPause());
    comm.ReleaseDayFiles();
    const QString sysData = db.SysDataPath();
    QMap<QString, FileStamp> before;
    const auto reopen = qScopeGuard([&] {
        QDir::setCurrent(station.folder());
        db.OpenDatabaseFiles();
        if (!db.CardDispTable.isOpen())
            db.CardDispTable.open();
        reloadCopies(station, changedTables(before, tableStamps(sysData)), owner);
    });
    db.CloseDatabaseFiles(true);
    db.CardDispTable.close();
    // After the close, which may pack the tables: only what the tool does counts.
    before = tableStamps(sysData);
    tool();
    return true;
}
