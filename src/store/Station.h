#pragma once
// The station: its folder and the run-wide objects that live as long as the
// program runs. main() makes one on the folder given with --station; a test
// makes one on a temporary folder. Everything the old program kept in "the
// program folder" lives here: TARVIN.INI, Portalisv5.Log, SYSDATA, LOGDATA...
//
// The station owns every run-wide object and is the one way to reach them.
// Those of the data store it makes itself on first use; those of the layers
// above it (communication object, servers, long-lived forms) are made by
// StationBuilder (station/StationBuilder.h) in the creation order and handed
// over with their deleter, since only a layer that sees a type can destroy
// it. Everything goes in reverse creation order when the station does.

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct GlobalSettings;
struct RightsRecord;
class QWidget;
class TCommSys;
class TGetTimeForm;
class TPortalisDB;
class TPortalisUtil;
class TRemoteModule;
class TSendDataForm;
class TTCPConnectionForm;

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
    // (StationBuilder makes it second, right after the main window).
    TPortalisDB &portalisDB();
    // The configuration caches, made on first use over the data module
    // (StationBuilder makes them after the remote terminal server).
    TPortalisUtil &portalisUtil();

    // ---- The run-wide objects of the layers above, made by StationBuilder.
    // Asking for one that was not made ends the program; the pointers are
    // nullptr instead.
    // The main window, made first of all (none in most tests).
    QWidget *mainWindow() const { return m_mainWindow; }
    // The one download dialog every setting and command goes through.
    TSendDataForm &sendDataForm();
    // The communication object.
    TCommSys &comm();
    // The online photo window, made right after the communication object;
    // nullptr when the program made none (most tests).
    QWidget *onlinePhotoForm() const { return m_onlinePhotoForm; }
    // The leave balance form, made right after the online photo window;
    // nullptr when the program made none.
    QWidget *leaveBalanceForm() const { return m_leaveBalanceForm; }
    // The leave balance form made later, by the first that needs it, when
    // the program made none; the station owns it from then on. A template so
    // that the form is destroyed where its type is complete.
    template<typename T> T &adoptLeaveBalanceForm(std::unique_ptr<T> form)
    {
        return adopt(QStringLiteral("leave balance form"), m_leaveBalanceForm, std::move(form));
    }
    // The transaction server window; making it asked whether the servers may run.
    TTCPConnectionForm &transactionServer();
    // The remote terminal server; nullptr when the servers may not run.
    TRemoteModule *remoteModule() const { return m_remoteModule; }
    // The time prompt of the long-lived forms.
    TGetTimeForm &getTimeForm();

    // What the station has made so far, in order ("data module",
    // "communication object"...); it is destroyed in the reverse order.
    QStringList creationOrder() const;

private:
    friend class StationBuilder;

    // Takes over an object made above the data store; slot is its accessor's
    // pointer. A template so that the deleter is compiled where T is complete.
    template<typename T> T &adopt(const QString &name, T *&slot, std::unique_ptr<T> object)
    {
        T *made = object.release();
        slot = made;
        keep(name, [&slot, made] {
            slot = nullptr;
            delete made;
        });
        return *made;
    }
    // Notes an object made; destroy ends it when the station goes.
    void keep(const QString &name, std::function<void()> destroy);
    // Ends every object made, last made first.
    void destroyRunObjects();

    QString m_folder;
    bool m_ready = false;
    QString m_error;
    IniFile m_settings;
    std::unique_ptr<RightsRecord> m_rights;
    std::unique_ptr<GlobalSettings> m_globals;
    std::once_flag m_portalisUtilMade;
    std::unique_ptr<TPortalisUtil> m_portalisUtil;
    std::once_flag m_portalisDBMade;
    std::unique_ptr<TPortalisDB> m_portalisDB;

    QWidget *m_mainWindow = nullptr;
    TSendDataForm *m_sendDataForm = nullptr;
    TCommSys *m_comm = nullptr;
    QWidget *m_onlinePhotoForm = nullptr;
    QWidget *m_leaveBalanceForm = nullptr;
    TTCPConnectionForm *m_transactionServer = nullptr;
    TRemoteModule *m_remoteModule = nullptr;
    TGetTimeForm *m_getTimeForm = nullptr;

    struct RunObject
    {
        QString name;
        std::function<void()> destroy;
    };
    // In creation order; the data module may be made on any thread.
    mutable std::mutex m_runObjectsLock;
    std::vector<RunObject> m_runObjects;
};
