/*
 * Keeps a stack of row changes and unwinds it from the top. Each entry holds a plain pointer to
 * its table, so that table must outlive the RowUndo. Old values are kept as text by field name,
 * and an added row needs only its key, since undoing it is a delete.
 */
#include "store/RowUndo.h"

#include "dbase/DbfError.h"
#include "store/StationTable.h"

QList<QPair<QString, QString>> RowUndo::fieldsOf(StationTable &table)
{
    QList<QPair<QString, QString>> fields;
    for (int i = 0; i < table.fieldCount(); ++i)
        fields.append({ table.fieldDef(i).name, table.field(i).asString() });
    return fields;
}

void RowUndo::changing(StationTable &table, const QString &index, const QString &key)
{
    m_changes.append({ Kind::Changed, &table, index, key, fieldsOf(table) });
}

void RowUndo::added(StationTable &table, const QString &index, const QString &key)
{
    m_changes.append({ Kind::Added, &table, index, key, {} });
}

void RowUndo::removing(StationTable &table)
{
    m_changes.append({ Kind::Removed, &table, QString(), QString(), fieldsOf(table) });
}

void RowUndo::remove(StationTable &table)
{
    // Noted first, as the fields must be read while the row is still there; a failed delete takes
    // off just this entry.
    removing(table);
    try {
        table.remove();
    } catch (...) {
        forgetLast();
        throw;
    }
}

void RowUndo::putBack(const Change &change)
{
    StationTable &t = *change.table;
    // The failed save may have left an edit or append unposted; it is dropped before the cursor
    // moves.
    if (t.state() != DbfTable::Browse)
        t.cancel();
    if (change.kind == Kind::Removed) {
        t.append();
    } else {
        const QString previousIndex = t.indexName();
        if (previousIndex.compare(change.index, Qt::CaseInsensitive) != 0)
            t.setIndex(change.index);
        const bool found = t.findKey(change.key);
        // The caller's index comes back whether or not the key was found.
        if (previousIndex.compare(change.index, Qt::CaseInsensitive) != 0)
            t.setIndex(previousIndex);
        if (!found)
            return;
        if (change.kind == Kind::Added) {
            t.remove();
            return;
        }
        t.edit();
    }
    for (const auto &[name, value] : change.fields)
        t.fieldByName(name).setAsString(value);
    t.post();
}

bool RowUndo::undo()
{
    bool whole = true;
    while (!m_changes.isEmpty()) {
        // Taken off before the attempt, so a row that fails is not tried again and the loop ends.
        const Change change = m_changes.takeLast();
        try {
            putBack(change);
        } catch (const DbfError &) {
            if (change.table->state() != DbfTable::Browse)
                change.table->cancel();
            whole = false;
        }
    }
    return whole;
}
