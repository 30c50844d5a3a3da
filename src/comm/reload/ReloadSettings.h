#pragma once
// What the reload-settings form does, without its window: it looks up each
// ticked controller, asks before a command that destroys controller data,
// reads the setting tables of the data module, builds the records of each
// setting kind (SettingRecords.h) and runs the download dialog once per
// operation for that controller, in the order the controllers need them.
//
// The download dialog is reached through the engine it shows and a function
// that shows it modally (the form passes TSendDataForm; tests may run the
// engine straight). The controller's lift and fingerprint flags come from the
// communication object through the engine's sender.

#include "comm/download/SettingRecords.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class SendDataEngine;
class StationTable;
class TPortalisDB;

class ReloadSettings
{
public:
    // Runs the engine's operation in the download dialog and returns when it has closed.
    using ShowDialog = std::function<void()>;
    // The pause before access levels and floor settings go out; a pause that
    // keeps the window painted when empty.
    using Wait = std::function<void(int ms)>;

    ReloadSettings(
        TPortalisDB &db, SendDataEngine &engine, ShowDialog showDialog, Wait wait = {}, QWidget *owner = nullptr);

    void setWait(Wait wait) { m_wait = std::move(wait); }

    // One entry of the controller check list.
    struct Item
    {
        QString text;
        bool ticked = false;
    };

    // The ticked controller being worked on.
    QString Name;
    quint16 Bus = 0;
    quint16 Unit = 0;
    bool LiftController = false;
    bool FingerprintModel = false;
    // Ticked controllers the last command worked on (asked about, or sent to).
    quint16 SentCount = 0;

    void ClearFlags();
    // False for an unticked item or a name no longer in the controller
    // table; otherwise bus, unit and flags are those of the named controller
    // and the controller view stands on its row.
    bool LookupCheckedController(const Item &item);
    void WarnNothingToSend();

    // The loop of every command: each ticked controller the command may work
    // on, confirmed where the command asks, gets the command's builders; with
    // none, "Nothing to send..". A table that cannot be read ends the step
    // that needs it, with an error box that names the step, the controller
    // and the table; the other steps and controllers go on.
    void RunCommand(int k, const QList<Item> &items);

    // ---- The builders: each sends one kind of setting to the ticked controller.
    void SendClearMemory();
    void SendClearAntiPassback();
    void SendClearLockOut();
    void SendDateTime();
    void SendLcdHeader();
    void SendGsmPhoneBook();
    void SendGsmMode();
    void SendSecurityMode(int mode);
    void SendDoorParams();
    void SendFPDoorParams();
    void SendGlobalDoor();
    void SendClearTimeSets();
    void SendTimeSets();
    void SendClearTimeZones();
    void SendTimeZones();
    void SendAccessLevels();
    void SendHolidays(int type);
    void SendClearCards();
    void SendAllCards();
    void SendClearSms();
    void SendSmsUsers();
    void SendSmsMailBox();
    void SendClearFPTemplates();
    void SynchronizeFPDatabase();
    void SendClearInterlock();
    void SendInterlockGroups();
    void SendClearGTUsers();
    void SendClearGTTimeSets();
    void SendGTTimeSets();
    void SendClearGTRoutes();
    void SendGTRoutes();
    void SendClearGTShifts();
    void SendGTShifts();
    void SendClearGTSchedules();
    void SendGTSchedules();
    void SendGPRelayMode(int mode);
    void SendGPRelayTimeZone(const QString &controllerName);
    void SendEventRelay(const QString &controllerName);
    void SendFloorZones();
    void SendFloorAccess();
    // Reload All, or with total the Total Reload, of the ticked controller:
    // the steps of ReloadSteps, each read before any is sent. A clear whose
    // refill cannot be read is not sent, and says so.
    void ReloadController(bool total, const QString &controllerName);
    // The commands whose builders make up the sequence, in order, for the
    // ticked controller's kind.
    QList<int> ReloadSteps(bool total) const;

private:
    SettingTarget target() const;
    // Runs the download's steps in the dialog, one operation each.
    void Hand(const SettingDownload &download);
    void ShowRecordErrors(const SettingDownload &download);
    void RunBuilders(int k, const QString &controllerName);
    // An error box: command k's name, the controller's (when given), and why.
    void Tell(int k, const QString &controllerName, const QString &why);
    bool Confirm(int k);

    // Every row of a table, opened first when it is closed; in the order of
    // index when one is named (the table's own index is kept).
    QList<SettingRow> Rows(StationTable &table, void (TPortalisDB::*open)(), const QString &index = QString());
    // The row of the controller of that name, none when it is not in the table.
    std::optional<SettingRow> ControllerRow(const QString &name);

    TPortalisDB &m_db;
    SendDataEngine &m_engine;
    ShowDialog m_showDialog;
    Wait m_wait;
    QWidget *m_owner;
    // While set, Hand keeps the downloads here instead of running them.
    QList<SettingDownload> *m_collected = nullptr;
};
