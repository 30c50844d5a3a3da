#pragma once
// What one save has written so far, so that a save which fails part way
// (a table error on its third row of five) can put every row it touched
// back as it was, rather than leave a role without its rows, a door
// marked for a group that was never stored or a leave without the card
// user's totals that follow from it. Each change is noted just
// before it is made; undo() reverses them, the last first: a row added is
// deleted again, a row changed gets its old fields back, a row deleted is
// written again with its fields. Rows are found again by their key, so the
// cursor may wander in between.

#include <QList>
#include <QPair>
#include <QString>

class StationTable;

class RowUndo
{
public:
    // The current row of table, found by key on index, is about to be changed.
    void changing(StationTable &table, const QString &index, const QString &key);
    // table has just been given a row, found by key on index.
    void added(StationTable &table, const QString &index, const QString &key);
    // The current row of table is about to be deleted.
    void removing(StationTable &table);
    // Deletes the current row of table, noted so that undo() writes it again.
    // A delete that fails, however, is not noted: a row still there is never
    // written a second time.
    void remove(StationTable &table);
    // The last change noted was not made (its write was refused): it is not put back.
    void forgetLast() { m_changes.removeLast(); }

    bool empty() const { return m_changes.isEmpty(); }
    // Puts back every row noted, the last first, and forgets them. It goes
    // on past a row it cannot put back (the error that stopped the save is
    // the one to show); false when one could not be put back.
    bool undo();

private:
    enum class Kind { Changed, Added, Removed };
    struct Change
    {
        Kind kind;
        StationTable *table;
        QString index;
        QString key;
        QList<QPair<QString, QString>> fields; // the row as it was
    };

    static QList<QPair<QString, QString>> fieldsOf(StationTable &table);
    static void putBack(const Change &change);

    QList<Change> m_changes;
};
