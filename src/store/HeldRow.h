#pragma once
// HeldRow: the one row a dialog edits, kept on a handle of the dialog's own.
// A dialog opened on the row a data module table stands on (its opener put
// the table there) takes that row's key when it opens and from then on reads
// and writes through its own handle, so that nothing that moves the shared
// table while the dialog is open - a timer's task, an alarm, another form -
// can redirect what the dialog writes or sends. Before each write or upload
// the dialog finds its row again by the key (findAgain), which fails when
// the row has gone. An opener given the row's key holds it by that key
// instead (holdKey), never by where the shared table happens to stand.
//
//     HeldRow door(QStringLiteral("I_NAME"), QStringLiteral("T_NAME"));
//     door.hold(db.DoorTable);              // when the dialog opens
//     if (door.findAgain()) door.table().edit(); ...

#include <QString>

#include <memory>

class DbfError;
class QWidget;
class StationTable;

class HeldRow
{
public:
    HeldRow(QString indexName, QString keyField);
    ~HeldRow();
    HeldRow(const HeldRow &) = delete;
    HeldRow &operator=(const HeldRow &) = delete;

    // Takes the row shared stands on and opens the own handle on it: false
    // when shared stands on no row. Raises DbfError.
    bool hold(StationTable &shared);
    // Takes the row of key in shared's file, wherever shared stands (open or
    // not): false when the file has no such row. Raises DbfError.
    bool holdKey(const StationTable &shared, const QString &key);
    bool holding() const { return bool(m_table); }
    // The own handle; only while holding().
    StationTable &table() const { return *m_table; }
    // The key of the row held, as stored.
    const QString &key() const { return m_key; }
    // The handle back on the row held: false when it has gone. Raises DbfError.
    bool findAgain();
    // findAgain for a dialog: a row that has gone is "No record found!" with
    // its key, a table error is shown as it is; either way false.
    bool findAgainOrTell(QWidget *owner);

private:
    QString m_indexName;
    QString m_keyField;
    QString m_key;
    std::unique_ptr<StationTable> m_table;
};

// The box of a dialog whose row has gone: "No record found!" with the row's key.
void TellRowGone(const QString &key, QWidget *owner);
// A table error of a write to the row of that key: a row another program
// deleted, or gave another key, meanwhile (RecordGone) is told as a row that
// has gone; any other error is shown as it is.
void TellWriteError(const DbfError &error, const QString &key, QWidget *owner);
