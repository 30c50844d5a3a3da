/*
 * Lets the operator pick a row by its T_NAME in a modal list, and moves the shared table to the
 * row of a given name.
 */
#include "kit/PickRow.h"

#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "ui/TfrmSelData.h"

bool StandOnName(QWidget *owner, StationTable TPortalisDB::*table, void (TPortalisDB::*open)(), const QString &name)
{
    if (name.isEmpty())
        return false;
    TPortalisDB &db = PortalisDB();
    StationTable &t = db.*table;
    try {
        if (!t.active())
            (db.*open)();
        // The name is looked up on the current index, so I_NAME must be selected first. An index
        // that is already current is not set again, and the table is left on I_NAME afterwards.
        if (t.indexName().compare(QStringLiteral("I_NAME"), Qt::CaseInsensitive) != 0)
            t.setIndex(QStringLiteral("I_NAME"));
        return t.findKey(name);
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
}

std::optional<QString> PickName(TfrmSelData &picker, const QString &start)
{
    picker.StartValue = start;
    picker.StartMatch = TfrmSelData::Match::Exact;
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.fieldValue(QStringLiteral("T_NAME"));
}
