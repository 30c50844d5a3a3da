#pragma once
// A write another program refused: the row was deleted or given another key
// meanwhile (RecordGone), or another program holds the table past the wait
// (FileInUse). Background work passes over such a row and goes on with the
// rest, saying what it could not write; forms tell it through TellWriteError
// (HeldRow.h).
//
//     for (work.first(); !work.eof(); work.next())
//         WriteOrLog(work, QStringLiteral("Monthly attendance %1").arg(key), [&] {
//             work.edit(); ...; work.post();
//         });

#include "dbase/DbfError.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DbfTable;
class QWidget;

// RecordGone or FileInUse.
bool IsRefusal(const DbfError &error);

// Runs work and gives the refusal it met; nothing when it met none. Any
// other error is raised as it is.
std::optional<DbfError> RefusalOf(const std::function<void()> &work);

// Runs write (an edit or append of table and its post, or a remove) and gives
// the refusal it met, with the unposted row of table dropped; nothing when it
// wrote. Any other error is raised as it is.
std::optional<DbfError> TryWrite(DbfTable &table, const std::function<void()> &write);

// TryWrite for work the text log tells: a refusal is the line
// "<what> not written: <engine's message>"; false then, true when written.
bool WriteOrLog(DbfTable &table, const QString &what, const std::function<void()> &write);

// What a form action could not write, gathered while it lives: each refusal
// WriteOrLog tells on this thread of a write to one of the action's tables,
// so that the action, which goes on with the rest as background work does,
// tells the operator once at its end which records another station kept
// from it. Work a timer runs while the action lets the window take its
// messages writes other tables, and stays out of the action's box. The text
// log has its lines all the same.
//
//     const RefusedWrites refused({ QStringLiteral("Kx7ZTIME.DBF") });
//     MonthlyAtt::PostHistory(work, history);
//     refused.tell(this);
class RefusedWrites
{
public:
    // files: the names of the action's table files (any case).
    explicit RefusedWrites(const QStringList &files);
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites &) = delete;
    RefusedWrites &operator=(const RefusedWrites &) = delete;

    // A refusal of a write to the table file at path.
    void note(const QString &what, const QString &path);
    bool empty() const { return m_what.isEmpty(); }
    const QStringList &what() const { return m_what; }
    // "Error :" and the records not written; no box when there are none.
    void tell(QWidget *owner) const;

private:
    QStringList m_files;
    QStringList m_what;
    RefusedWrites *m_outer;
};

// The box of a form action that met a table error: a table another station
// or window has open, which cannot be made anew meanwhile, or one held past
// the wait (FileInUse), is told in the station's words, "<file> is in use on
// another station or in another window; " followed by notDone; a table that
// cannot be read (NotDbfFile, BadFieldName) "<file> cannot be read: <reason>;"
// followed by notDone; any other error shows the engine's message.
void TellTableError(const DbfError &error, const QString &notDone, QWidget *owner);

// The lock of writes of a table held while the program decides on a row and
// writes it (DbfTable::beginRun()): what the table shows meanwhile is the
// file as it is, another station's rows and changes included.
class WriteRun
{
public:
    explicit WriteRun(DbfTable &table);
    ~WriteRun();
    WriteRun(const WriteRun &) = delete;
    WriteRun &operator=(const WriteRun &) = delete;

private:
    DbfTable &m_table;
};

// A line in the station's text log (Portalisv5.Log); a log that cannot be
// written loses the line rather than stopping the work that tells it.
void LogLine(const QString &line);
