#pragma once
// The rebuild of a past day file (TR<yyyymmdd>.DBF): the file comes back with
// one record per IFIELD (the first in record order), every card number
// brought to ten digits, and a fresh index; the file as it was is kept in
// OLDDATA.
//
// No copy is ever lost: the old copy and the new day file are written under
// temporary names first; the earlier OLDDATA copy is replaced only once the
// new old copy is complete, and the day file only once the new one is. A
// failure leaves the day file and the earlier OLDDATA copy as they were. The
// rebuild has the day file to itself from the start until the new one is in
// its place (SafeRebuild); a day file open elsewhere is not rebuilt, and the
// error says that it is in use.
//
// The whole rebuild of a file runs inside the guard the caller gives: the
// program's guard holds the communication object's transaction lock with its
// day files released, since a controller back from an outage may still
// deliver records of a past day; such a record waits and lands in the
// rebuilt file.

#include "logs/SafeRebuild.h"

#include <QString>
#include <QStringList>

class DayFileRebuild
{
public:
    using Guard = SafeRebuild::Guard;

    // dayFolder: where the day files are; oldFolder: OLDDATA. An empty guard
    // runs the work as it is.
    DayFileRebuild(const QString &dayFolder, const QString &oldFolder, Guard guard = {});

    // fileName: a name of the day file list ("TR20050915.DBF"); its first ten
    // characters name the day. False, with the reason in error(), for a name
    // that is not a day file, today's file, a missing file or a failure on
    // the way.
    bool rebuild(const QString &fileName);
    const QString &error() const { return m_error; }
    // After a rebuild that failed: whether the name was refused (not a past
    // day file) before anything was tried.
    bool refused() const { return m_refused; }
    // After a rebuild that succeeded: what the operator is told instead of
    // the run's completion, for a day file cut short inside its counted rows
    // (see SafeRebuild::CutShortNote); empty when the file was whole.
    const QStringList &cutShort() const { return m_cutShort; }

private:
    void rebuildDay(const QString &dayName);

    QString m_dayFolder;
    QString m_oldFolder;
    Guard m_guard;
    QString m_error;
    bool m_refused = false;
    QStringList m_cutShort;
};
