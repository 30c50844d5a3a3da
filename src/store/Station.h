#pragma once
// The station: its folder and the run-wide objects that live as long as the
// program runs. main() makes one on the folder given with --station; a test
// makes one on a temporary folder. Everything the old program kept in "the
// program folder" lives here: TARVIN.INI, Portalisv5.Log, SYSDATA, LOGDATA...

#include "platform/IniFile.h"

#include <QString>
#include <memory>
#include <mutex>

struct GlobalSettings;
struct RightsRecord;
class TPortalisDB;
class TPortalisUtil;

class Station
{
public:
    // Makes the station's folders under folder (which is created if missing).
    explicit Station(const QString &folder);
    ~Station();
    Station(const Station &) = delete;
    Station &operator=(const Station &) = delete;

    // The station the program runs on; nullptr before one is made.
    static Station *current();

    // The per-user default folder when none is given.
    static QString defaultFolder();
    // The folders every station has.
    static const QStringList &folderNames();

    const QString &folder() const { return m_folder; }
    // A file or folder of the station, found regardless of case; a name that
    // does not exist yet keeps the spelling given.
    QString filePath(const QString &relative) const;
    bool ready() const { return m_ready; }
    const QString &error() const { return m_error; }

    // TARVIN.INI, read when the station is made.
    IniFile &settings() { return m_settings; }

    // The software user logged in at this station and the run-wide settings
    // (see store/Globals.h); both exist as long as the station does.
    RightsRecord &rights() { return *m_rights; }
    GlobalSettings &globals() { return *m_globals; }
    // The data module, made on first use on the station's SYSDATA folder
    // (main() makes it second, right after the main window).
    TPortalisDB &portalisDB();
    // The configuration caches, made on first use over the data module
    // (main() makes them after the data module).
    TPortalisUtil &portalisUtil();

private:
    QString m_folder;
    bool m_ready = false;
    QString m_error;
    IniFile m_settings;
    std::unique_ptr<RightsRecord> m_rights;
    std::unique_ptr<GlobalSettings> m_globals;
    // The caches walk the data module's tables; the destructor ends them first.
    std::once_flag m_portalisUtilMade;
    std::unique_ptr<TPortalisUtil> m_portalisUtil;
    // Last, so that it closes its tables before the rest of the station goes.
    std::once_flag m_portalisDBMade;
    std::unique_ptr<TPortalisDB> m_portalisDB;
};
