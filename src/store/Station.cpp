#include "store/Station.h"

#include "platform/FileLookup.h"
#include "store/Globals.h"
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
    g_station = this;
    QDir dir;
    if (!dir.mkpath(m_folder)) {
        m_error = QStringLiteral("Unable to create the station folder %1").arg(m_folder);
        return;
    }
    for (const QString &name : folderNames()) {
        const QString path = filePath(name);
        if (!QFileInfo(path).isDir() && !dir.mkpath(path)) {
            m_error = QStringLiteral("Unable to create %1").arg(path);
            return;
        }
    }
    m_settings.setPath(filePath(QStringLiteral("TARVIN.INI")));
    m_settings.load();
    m_ready = true;
}

Station::~Station()
{
    m_portalisUtil.reset();
    m_portalisDB.reset();
    if (g_station == this)
        g_station = nullptr;
}

TPortalisDB &Station::portalisDB()
{
    std::call_once(m_portalisDBMade,
        [this] { m_portalisDB = std::make_unique<TPortalisDB>(filePath(QStringLiteral("SYSDATA")), m_folder); });
    return *m_portalisDB;
}

TPortalisUtil &Station::portalisUtil()
{
    std::call_once(m_portalisUtilMade,
        [this] { m_portalisUtil = std::make_unique<TPortalisUtil>(portalisDB(), m_settings); });
    return *m_portalisUtil;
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
    static const QStringList names{QStringLiteral("EXPORT"),  QStringLiteral("SYSDATA"), QStringLiteral("OLDDATA"),
                                   QStringLiteral("BACKUP"),  QStringLiteral("PHOTO"),   QStringLiteral("LOGDATA"),
                                   QStringLiteral("FLOORPLAN")};
    return names;
}

QString Station::filePath(const QString &relative) const
{
    return FileLookup::resolve(m_folder, relative);
}
