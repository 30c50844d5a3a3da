#pragma once
// The three tasks the main window runs once a day, unattended, at the times
// the system settings give: the transaction export, the card expiry update
// sent to the controllers and the import of card users from a text file.
// Each is due when the settings table is open, its flag is "Y", its last run
// date (eight digits, empty for never) is before today and its time of day
// ("HH:MM") is not later than now; after a run the date of today is stored.
// A date another program keeps from being stored (the text log says so)
// holds the task back for the rest of the day all the same.
//
// The export form and the card update form belong to other parts of the
// program: they are opened through the opener registry, in their automatic
// mode, under the keys below; while a key has no opener its task does
// nothing. A form of either kind that is open (the operator's, or this
// task's own during the nested loop of its modal run) holds the task back,
// and the card import form holds back the scheduled card import. A run of
// the download dialog, which the card update form needs, holds back the card
// expiry update until it has ended.

#include <QString>

#include <map>
#include <utility>

class QDateTime;
class QWidget;
class Station;

class ScheduledTasks
{
public:
    // The export form in its automatic mode: transaction type on its first
    // entry, door numbers left out, fingerprint transactions in; it exports
    // once it is shown and clears GlobalSettings::AutoExportOk when it fails.
    static const QString AutoExportKey; // "TExportForm.AutoExport"
    // The card update form in its automatic mode, all cards ("Don't Care"
    // ticked): it selects every controller and sends the card status update
    // once it is shown.
    static const QString AutoCardUpdateKey; // "TfrmUpdCard.AutoUpdate"

    ScheduledTasks(Station &station, QWidget *owner);

    // The due test on texts as stored: today "yyyyMMdd", now "HH:mm".
    static bool TaskDue(bool tableOpen, const QString &flag, const QString &lastDate, const QString &timeOfDay,
        const QString &today, const QString &now);
    // True while a window of class className (or named objectName, the
    // form's instance name) is shown.
    static bool FormOpen(const char *className, const QString &objectName);

    // Each given the tick's one reading of the clock: the task is judged on
    // its day and time, and its day is the one stored, however long the
    // task's form takes.
    void RunScheduledExport(const QDateTime &at);
    void RunScheduledCardExpiry(const QDateTime &at);
    void RunScheduledCardImport(const QDateTime &at);

    // Imports the card users of a text file whose extension is ".TXT" in
    // any case: each line cut by the widths of [CardImport] and added or
    // updated. True when at least one line was read.
    bool ImportCardFile(const QString &path);

private:
    bool due(const char *flagField, const char *dateField, const char *timeField, const QDateTime &at);
    void writeDate(const char *dateField, const QString &day);
    void record(const char *code);

    Station &m_station;
    QWidget *m_owner;
    // Per date field whose run could not store its date: the date the field
    // held then, and the day of the run.
    std::map<QString, std::pair<QString, QString>> m_unstored;
};
