/*
 * Sets up the station's folder, settings and log notices, then makes its data objects on first
 * request and ends them in reverse order. Everything made later passes through keep(), which pairs
 * a name with the function that destroys it, and destroyRunObjects() takes that list from its end.
 * The constructor reports failure through m_ready and m_error instead of throwing, so ready() is
 * to be asked before the station is used.
 */
#include "store/Station.h"

#include "dbase/DbfTable.h"
#include "platform/FileLookup.h"
#include "platform/WriteSignals.h"
#include "store/Globals.h"
#include "store/RefusedWrite.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"

#include <QDir>
#include <QStandardPaths>

namespace {
Station *g_station = nullptr;
} // namespace

Station::Station(const QString &folder)
    : m_folder(QDir(folder).absolutePath())
    , m_rights(std::make_unique<RightsRecord>())
    , m_globals(std::make_unique<GlobalSettings>())
{
    // Set before the first early return, so current() gives this station even when its folders
    // could not be made.
    g_station = this;
    IgnoreWriteSignals();
    QDir dir;
    if (!dir.mkpath(m_folder)) {
        m_error = QStringLiteral("Unable to create the station folder %1").arg(m_folder);
        return;
    }
    for (const QString &name : folderNames()) {
        const QString path = filePath(name);
        // An existing folder is left alone. The first one that cannot be made ends the constructor
        // with ready() false and the settings unread.
        if (!QFileInfo(path).isDir() && !dir.mkpath(path)) {
            m_error = QStringLiteral("Unable to create %1").arg(path);
            return;
        }
    }
    m_settings.setPath(filePath(QStringLiteral("TARVIN.INI")));
    m_settings.load();
    // A table another tool wrote in a code page the engine does not know is
    // read in the station's: the text log says which, once per table.
    DbfTable::setUnknownCodePageNotice([](const QString &path, quint8 languageByte) {
        // The byte is written as two hex digits padded with zero: 10 becomes 0x0a.
        LogLine(QStringLiteral("%1: its language byte 0x%2 names no code page this station knows; its text is read "
                               "as %3")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(languageByte, 2, 16, QLatin1Char('0'))
                    .arg(QLatin1String(CodePage::Page::station().name())));
    });
    // A setting the station writes while it runs (the sound button, the text
    // switch) holds for the run whatever becomes of the file; the text log
    // says once why the file did not take it.
    m_settings.setFailureHandler([](const QString &reason) {
        LogLine(QStringLiteral("Settings not written, kept for the next write: %1").arg(reason));
    });
    m_ready = true;
}

Station::~Station()
{
    // Run explicitly, while current() still gives this station. Left to the members, m_portalisDB,
    // declared after m_portalisUtil, would be destroyed before the caches built over it.
    destroyRunObjects();
    // A station made later has taken over the pointer and the notice, so an older one must not
    // clear them.
    if (g_station == this) {
        DbfTable::setUnknownCodePageNotice({});
        g_station = nullptr;
    }
}

void Station::keep(const QString &name, std::function<void()> destroy)
{
    const std::lock_guard lock(m_runObjectsLock);
    m_runObjects.push_back({ name, std::move(destroy) });
}

void Station::destroyRunObjects()
{
    // The list is looked at anew on each pass, so an object that a destructor makes meanwhile is
    // ended too, before the older ones.
    for (;;) {
        RunObject last;
        {
            const std::lock_guard lock(m_runObjectsLock);
            if (m_runObjects.empty())
                return;
            last = std::move(m_runObjects.back());
            m_runObjects.pop_back();
        }
        // Outside the lock: a destructor may still reach the objects made before it.
        last.destroy();
    }
}

QStringList Station::creationOrder() const
{
    const std::lock_guard lock(m_runObjectsLock);
    QStringList names;
    for (const RunObject &object : m_runObjects)
        names << object.name;
    return names;
}

TPortalisDB &Station::portalisDB()
{
    // Threads asking together wait for one construction. Should the constructor throw, the flag
    // stays unset and the next call tries again.
    std::call_once(m_portalisDBMade, [this] {
        m_portalisDB = std::make_unique<TPortalisDB>(filePath(QStringLiteral("SYSDATA")), m_folder);
        keep(QStringLiteral("data module"), [this] { m_portalisDB.reset(); });
    });
    return *m_portalisDB;
}

TPortalisUtil &Station::portalisUtil()
{
    std::call_once(m_portalisUtilMade, [this] {
        // Asked for first, so the data module enters the list before the caches and is destroyed
        // after them.
        TPortalisDB &db = portalisDB();
        m_portalisUtil = std::make_unique<TPortalisUtil>(db, m_settings);
        keep(QStringLiteral("configuration caches"), [this] { m_portalisUtil.reset(); });
    });
    return *m_portalisUtil;
}

namespace {
template<typename T> T &made(T *object, const char *what)
{
    // qFatal() does not return, so the dereference below never meets a null pointer.
    if (!object)
        qFatal("The station has no %s", what);
    return *object;
}
} // namespace

TSendDataForm &Station::sendDataForm()
{
    return made(m_sendDataForm, "download dialog");
}

TCommSys &Station::comm()
{
    return made(m_comm, "communication object");
}

TTCPConnectionForm &Station::transactionServer()
{
    return made(m_transactionServer, "transaction server");
}

TGetTimeForm &Station::getTimeForm()
{
    return made(m_getTimeForm, "time prompt");
}

Station *Station::current()
{
    return g_station;
}

QString Station::defaultFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Portalis");
}

const QStringList &Station::folderNames()
{
    static const QStringList names { QStringLiteral("EXPORT"), QStringLiteral("SYSDATA"), QStringLiteral("OLDDATA"),
        QStringLiteral("BACKUP"), QStringLiteral("PHOTO"), QStringLiteral("LOGDATA"), QStringLiteral("FLOORPLAN") };
    return names;
}

QString Station::filePath(const QString &relative) const
{
    // The resolved path always starts from the station folder as made absolute in the constructor,
    // so a later change of working directory does not move it.
    return FileLookup::resolve(m_folder, relative);
}
