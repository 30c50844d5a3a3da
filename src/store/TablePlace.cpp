/*
 * Notes a table's index, key and record number on construction; restore, also run by the
 * destructor, seeks the key again and steps to that record.
 */
#include "store/TablePlace.h"

#include "dbase/DbfTable.h"

TablePlace::TablePlace(DbfTable &table)
    : m_table(table)
{
    if (!table.isOpen())
        return;
    try {
        m_index = table.indexName();
        m_keyField = table.indexFieldName(m_index);
        m_recNo = table.hasRecord() ? table.recNo() : 0;
        if (m_recNo != 0 && !m_keyField.isEmpty())
            m_key = table.fieldByName(m_keyField).asString();
        // Set last, so a failed read leaves restore nothing to do.
        m_open = true;
    } catch (const DbfError &) {
        m_open = false;
    }
}

TablePlace::~TablePlace()
{
    restore();
}

void TablePlace::restore()
{
    // A table closed meanwhile, or left in the middle of a write, is not moved.
    if (!m_open || !m_table.isOpen() || m_table.state() != DbfTable::Browse)
        return;
    try {
        // The index goes back first, because the seek and the steps below follow it.
        if (m_table.indexName().compare(m_index, Qt::CaseInsensitive) != 0)
            m_table.setIndex(m_index);
        if (m_recNo == 0)
            return;
        if (m_table.hasRecord() && m_table.recNo() == m_recNo)
            return;
        if (m_keyField.isEmpty())
            m_table.first();
        else
            m_table.findNearest(m_key);
        // Several rows may share the key; the walk ends when the key changes, so a vanished row
        // costs no full scan.
        while (!m_table.eof() && m_table.recNo() != m_recNo
            && (m_keyField.isEmpty() || m_table.fieldByName(m_keyField).asString() == m_key))
            m_table.next();
    } catch (const DbfError &) {
        // The table stays where the work left it.
    }
}
