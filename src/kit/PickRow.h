#pragma once
// The pickers the opener registry opens: the list opened on a name and, on
// OK, the data module's table standing on the row picked, found again by its
// name index (I_NAME).

#include "store/TPortalisDB.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class StationTable;
class TfrmSelData;

// Stands the data module's table on the row named name, opening the table
// with open when it is closed. False for a blank name or one that is not in
// the table; a table error is shown over owner and gives false.
bool StandOnName(QWidget *owner, StationTable TPortalisDB::*table, void (TPortalisDB::*open)(), const QString &name);

// Runs picker opened on the row of start (none: its first row); the name
// (T_NAME) picked, nothing on Cancel.
std::optional<QString> PickName(TfrmSelData &picker, const QString &start);

// Picker opened on start, set up further by setup; on OK the table stands on
// the row picked.
template<class Picker>
bool PickRow(QWidget *owner, const QString &start, StationTable TPortalisDB::*table, void (TPortalisDB::*open)(),
    const std::function<void(Picker &)> &setup = {})
{
    std::optional<QString> name;
    {
        // Freed before the table is opened: opening packs it, which needs the file to itself.
        Picker picker(owner);
        if (setup)
            setup(picker);
        name = PickName(picker, start);
    }
    return name && StandOnName(owner, table, open, *name);
}
