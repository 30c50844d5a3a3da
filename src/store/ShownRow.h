#pragma once
// The fields of a row as a form or dialog showed them when Modify began, so
// that its Save writes only what the operator changed: every other field
// keeps what the file holds when the row is posted, another station's change
// made meanwhile included. The setup forms and the dialogs over one row
// share it.

#include <QStringList>

class StationTable;

class ShownRow
{
public:
    // The row table stands on, as Modify shows it.
    void take(StationTable &table);
    void clear() { m_fields.clear(); }

    // Before the post of the row table is editing, once the entry is written
    // into it: the edit is begun again (the file's row read anew) with only
    // the fields the entry changed from what was shown. A field the file
    // already holds as entered is left alone, so that a row written already
    // has nothing to post. Nothing is done when no row was taken or table is
    // not editing. Raises DbfError.
    void keepOthersChanges(StationTable &table) const;

private:
    static QStringList texts(StationTable &table);

    QStringList m_fields;
};
