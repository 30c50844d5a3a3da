#pragma once
// The guard tour log of chosen days: for every day the shifts its schedule
// names (holidays of either holiday list take schedule "0", other days "1"
// Sunday to "7" Saturday), for every shift the stations of its route each due
// within the matching window of its time set, and each such checkpoint marked
// absent, checked, early or late from the guard tour transactions of the day
// files (GuardTourMatch.h). The results are the summary Kx7GTSUM (one row per
// day and shift, with its counts) and the log Kx7GTLOG (one row per
// checkpoint), both made anew by every run, in the station's table folder.
//
// A shift whose time set has, among its stations' windows, one that ends
// before it starts, or one that starts earlier than the previous station's
// window ended and less than 12 hours after that end (past midnight, as the
// quick setup goes on from 23:59 to 00:00), is a night patrol: its windows
// are laid on absolute days, walking the stations in order from the day (a
// window starts on the day the previous one ended, or the next when it
// starts earlier than that end; it ends on its start's day, or the next when
// it ends earlier than it starts). Other shifts keep every window on the day.
//
// A transaction of a day patrol belongs to the patrol of its date, and only
// the chosen days' files are read for day patrols. A transaction of a night
// patrol is judged against its own night only: of the windows a station has
// on successive days, the one nearest to it (halfway between two, the
// earlier), so an early scan counts for the window it comes before and a
// late one for the window it comes after, whatever their dates; for night
// patrols the files of the days before and after a chosen day are read too
// when those days are not chosen themselves. Each checkpoint takes its
// transactions in time order, whichever file and in whichever order the
// files came.
//
// Every table the run reads is opened and read, and both tables it replaces
// are held to it alone, before it replaces either; the new tables are
// written whole beside them and then take their places. A setup table or a
// card user table that is damaged or kept by another program, or a summary
// or log another handle or program has open, stops the run with its
// DbfError and leaves the last rebuild whole. A setup table that is not
// there has no rows; a card user table that is not there means no guards.
//
// A day file named after a day that does not exist, or one that cannot be
// read, is named in the outcome with its reason; the day of a file that
// cannot be read, and a chosen day whose night patrol needs a file of the
// day before or after that cannot be read (chosen or not), is left out of
// both tables; the others are built. A day file whose transactions cannot be selected because
// the select's work table cannot be written (a full disk) stops the run with
// that DbfError. Tables are read through handles of the builder's own; the
// caller closes any component it holds on Kx7GTSUM or Kx7GTLOG first.
// Nothing here shows anything: progress goes to a callback.

#include "guardtour/log/GuardTourMatch.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class DbfTable;
class QDate;

enum class GuardTourGauge { Red, Green, Aqua };

struct GuardTourProgress
{
    QString label;
    int position = 0;
    int maximum = 0;
    GuardTourGauge gauge = GuardTourGauge::Red;
};

struct GuardTourLogOutcome
{
    QStringList badFiles; // left out: no real day in the name, or unreadable
    QStringList reasons; // why each of badFiles was left out, in its order
    int summaryRows = 0;
    int logRows = 0;
};

class GuardTourLogBuilder
{
public:
    using Progress = std::function<void(const GuardTourProgress &)>;

    GuardTourLogBuilder(const QString &sysDataPath, const QString &logFolder);
    ~GuardTourLogBuilder();

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // The four steps in order, over the chosen day files (names in the log
    // folder, in the order of the list), then both tables replaced.
    GuardTourLogOutcome Run(const QStringList &files);

    // The day of a day file name: characters 3 to 10 as year, month and day,
    // "yyyy/mm/dd"; empty when they are not all digits.
    static QString DateOfFileName(const QString &fileName);
    // Schedule "1" (Sunday) to "7" (Saturday) of a real "yyyy/mm/dd"; empty otherwise.
    static QString WeekdaySchedule(const QString &date);

    const GuardTourLogOutcome &outcome() const { return m_outcome; }

private:
    struct Summary
    {
        QString date;
        QString schedule;
        QString shift;
        QString description;
        QString key; // T_FIELD1
        int counts[5]; // absent, checked, early, late, duress
    };
    struct Checkpoint
    {
        GuardTourCheckpoint state;
        const Summary *summary = nullptr;
        QString timeSetNo, start, end, routeNo, doorNo, doorName, bus, unit, ctlTag, field2;
    };

    // The steps work on the rows in memory; replaceTables() writes them.
    void readTables();
    void holdTables();
    void InitSummaryTable(const QStringList &files);
    void InitLogTable();
    void RebuildLogTable(const QStringList &files);
    void CountSummary();
    void replaceTables();

    void progress(const QString &label, int position, int maximum, GuardTourGauge gauge);
    QHash<QString, QStringList> readRows(const QString &file, const QString &keyField, const QStringList &fields);
    // chosen: the file is one of the chosen days', which day patrols read.
    QString readScans(const QString &file, bool chosen);
    void leaveOut(const QString &file, const QString &reason, const QSet<QString> &days);
    void addStation(const QString &key, const QDate &patrolDay, qint64 from, qint64 to, int index, bool night);
    void applyScan(const GuardTourScan &scan, bool chosenFile);
    void applyPending();
    QString guardShift(const QString &cardNo);

    QString m_sysDataPath;
    QString m_logFolder;
    Progress m_progress;
    GuardTourLogOutcome m_outcome;
    QSet<QString> m_chosenDays; // days of the chosen files whose names hold real days
    QSet<QString> m_badNames;
    QSet<QString> m_leftOutDays; // days a file of which could not be read
    QHash<QString, QStringList> m_holiday1, m_holiday2, m_schedules, m_shifts, m_timeSets, m_routes;
    std::vector<Summary> m_summary; // the summary rows, in file order
    std::vector<Checkpoint> m_checkpoints; // the log rows, in file order
    // A station's window as every day of the shift has it: minutes from the
    // midnight that starts the patrol's day, and the checkpoints of each day.
    struct Station
    {
        qint64 from = 0;
        qint64 to = 0;
        bool night = false; // of a night patrol: matched on absolute windows
        QHash<qint64, QList<int>> days; // Julian day -> checkpoint indexes
    };
    // bus|unit|door|shift -> the stations a transaction there can reach
    QHash<QString, QList<Station>> m_lookup;
    QHash<int, std::vector<GuardTourScan>> m_pending; // checkpoint -> its transactions
    // Julian day -> the night patrols' days whose transactions its file can hold
    QHash<qint64, QSet<QString>> m_neededDays;
    QHash<QString, QString> m_guards; // card -> guard tour shift ("" when no guard)
    std::unique_ptr<DbfTable> m_users;
    std::unique_ptr<DbfTable> m_heldSum, m_heldLog; // held from the start to their replacing
    QStringList m_newFiles; // written beside them, taken away unless in their place
};
