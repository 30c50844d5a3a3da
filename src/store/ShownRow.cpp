/*
 * Merges an entry into the file's present row by comparing three texts per field: shown, entered
 * and on file.
 */
#include "store/ShownRow.h"

#include "store/StationTable.h"

QStringList ShownRow::texts(StationTable &t)
{
    QStringList texts;
    for (int i = 0; i < t.fieldCount(); ++i)
        texts << t.field(i).asString();
    return texts;
}

void ShownRow::take(StationTable &t)
{
    m_fields = t.active() && t.hasRecord() ? texts(t) : QStringList();
}

void ShownRow::keepOthersChanges(StationTable &t) const
{
    if (m_fields.isEmpty() || m_fields.size() != t.fieldCount() || t.state() != DbfTable::Edit)
        return;
    // Read before cancel(), which drops the entry. Shown "A", entered "B", file "C" gives "B";
    // shown and entered "A" leaves "C".
    const QStringList entered = texts(t);
    t.cancel();
    t.edit();
    for (int i = 0; i < t.fieldCount(); ++i)
        if (entered.at(i) != m_fields.at(i) && t.field(i).asString() != entered.at(i))
            t.field(i).setAsString(entered.at(i));
}
