#include "attendance/TableSteps.h"

#include "dbase/DbfTable.h"
#include "store/RefusedWrite.h"

#include <utility>

void ClearRowsBetween(
    DbfTable &table, const QString &field, QString from, QString to, const std::function<QString()> &what)
{
    if (to < from)
        std::swap(from, to);
    table.first();
    while (!table.eof() && table.hasRecord()) {
        const QString value = table.fieldByName(field).asString();
        // A deletion moves on by itself (on the last row it leaves eof() set
        // on the prior one); a row that stays, refused, is stepped over.
        const bool removed = value >= from && value <= to && WriteOrLog(table, what(), [&] { table.remove(); });
        if (!removed)
            table.next();
    }
}

bool PostRowToHistory(DbfTable &source, DbfTable &history, const QString &key, const QString &what)
{
    return WriteOrLog(history, what, [&] {
        const WriteRun decide(history);
        if (history.findKey(key))
            history.edit();
        else
            history.append();
        for (const DbfFieldDef &def : source.fieldDefs())
            if (history.hasField(def.name))
                history.fieldByName(def.name).setAsString(source.fieldByName(def.name).asString());
        history.post();
    });
}
