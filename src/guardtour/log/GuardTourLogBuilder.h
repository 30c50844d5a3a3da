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
// before it starts is a night patrol: its windows are laid on absolute days,
// walking the stations in order from the day (a window starts on the day the
// previous one ended, or the next when it starts earlier than that end; it
// ends on its start's day, or the next when it ends earlier than it starts),
// and the day after a chosen day is read too when it is not chosen itself.
//
// A day file named after a day that does not exist, or one that cannot be
// read, is left out and named in the outcome; the others are built. A day
// file whose transactions cannot be selected because the select's work
// table cannot be written (a full disk) stops the run with that DbfError. Tables
// are read through handles of the builder's own; the caller closes any
// component it holds on Kx7GTSUM or Kx7GTLOG first. Nothing here shows
// anything: progress goes to a callback.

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
    QStringList badReasons; // why each of badFiles was left out, in its order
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
    // folder, in the order of the list).
    GuardTourLogOutcome Run(const QStringList &files);

    void InitSummaryTable(const QStringList &files);
    void InitLogTable();
    void RebuildLogTable(const QStringList &files);
    void CountSummary();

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
    };
    struct Checkpoint
    {
        GuardTourCheckpoint state;
        QString shift;
        bool dirty = false;
    };

    void progress(const QString &label, int position, int maximum, GuardTourGauge gauge);
    QHash<QString, QStringList> readRows(const QString &file, const QString &keyField, const QStringList &fields);
    void readScans(const QString &file, bool named);
    void applyScan(const GuardTourScan &scan);
    QString guardShift(const QString &cardNo);
    void writeDirtyRows();

    QString m_sysDataPath;
    QString m_logFolder;
    Progress m_progress;
    GuardTourLogOutcome m_outcome;
    QSet<QString> m_chosenDays; // days of the chosen files whose names hold real days
    QSet<QString> m_badNames;
    std::vector<Checkpoint> m_checkpoints; // the log rows, in file order
    // date|bus|unit|door|shift -> checkpoints a transaction there can reach
    QHash<QString, QList<int>> m_lookup;
    bool m_nightRows = false;
    QHash<QString, QString> m_guards; // card -> guard tour shift ("" when no guard)
    std::unique_ptr<DbfTable> m_users;
};
