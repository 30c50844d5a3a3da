#pragma once
// TablePlace: where a table of the data module stands (its index and its
// row), put back when the place goes out of scope. Work that runs under an
// open form - a timer's task, an alarm, a request from the network - uses a
// data module table it shares with the forms; it keeps a TablePlace for the
// time it moves that table, so that the form finds the table where it left it.
//
//     const TablePlace keep(db.UserTable);
//     db.UserTable.findKey(card); ...
//
// The row is found again by the key of the index in use and its place in
// the file; a row that has gone meanwhile leaves the table where the work
// left it. Putting it back never raises.

#include <QString>

class DbfTable;

class TablePlace
{
public:
    explicit TablePlace(DbfTable &table);
    ~TablePlace();
    TablePlace(const TablePlace &) = delete;
    TablePlace &operator=(const TablePlace &) = delete;

    // Puts the table back now (the destructor does it again, harmlessly).
    void restore();

private:
    DbfTable &m_table;
    bool m_open = false;
    QString m_index;
    QString m_keyField;
    QString m_key;
    int m_recNo = 0;
};
