#pragma once
// Definitions of a table's fields and indexes: what a table is created from
// and what an open table reports of its structure.
//
// The station's tables know four kinds of value: text of a fixed width,
// integer (signed 32-bit), word (unsigned 16-bit) and float (double). In the
// file they are dBase III/IV fields that every dBase reader understands:
//
//   text     C, width 1..255 (255 is read by dBase readers as it stands;
//            wider texts exist only in Clipper files and are read, not written)
//   integer  N 11.0  - "-2147483648" is eleven characters
//   word     N 5.0   - "65535"
//   float    N 19.6  - twelve places before the point (sign included) and six
//            after; 19 is the widest numeric field a dBase III reader takes.
//            Money, leave days and fees keep their value exactly: a double
//            written and read back is the same double for every value of up
//            to fifteen significant digits with at most six decimals. A value
//            with more decimals is rounded to six; one too large for the width
//            is refused (ValueOutOfRange) rather than written as stars.
//            Every numeric field stores the value as it was given (its
//            shortest decimal form) rounded to the field's decimals, so that
//            a reader that shows the stored text sees -99999999999.990000 and
//            not the binary double's -99999999999.990005.
//   date     D (yyyymmdd), logical L, and any other N or F width the caller gives.
//
// Binary fields written by other programs (I and + as 32-bit little-endian
// integers, O as a little-endian double, as the common readers take them)
// and memo references (M: the block number in the .DBT, shown as text; the
// memo text itself is not read) are read where an existing file has them.
// A new table never gets them; in an existing file I and O values can be
// set, + and M cannot.
//
// A dBase III/IV field name holds at most ten characters. The station's own
// names are longer in a few tables (T_RX7000_FPID, T_DUALFPMAST): such a name
// is written as its first ten characters, and a lookup by the full name finds
// the field (see DbfTable::fieldByName). Two names of one table that agree in
// their first ten characters are refused when the table is created. Names in
// tables from elsewhere are read as they are stored (DbfTable.h, Fields).

#include "platform/CodePage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct DbfFieldDef
{
    enum Type : char {
        Character = 'C',
        Numeric = 'N',
        Float = 'F',
        Date = 'D',
        Logical = 'L',
        Memo = 'M', // read only: the block number
        Integer = 'I', // read only: 4-byte binary
        AutoIncrement = '+', // read only: 4-byte binary
        Double = 'O', // read only: 8-byte binary
    };

    QString name;
    Type type = Character;
    int width = 0;
    int decimals = 0;

    // The station's kinds of field.
    static DbfFieldDef text(const QString &name, int width);
    static DbfFieldDef integer(const QString &name); // N 11.0
    static DbfFieldDef word(const QString &name); // N 5.0
    static DbfFieldDef floating(const QString &name); // N 19.6
    static DbfFieldDef date(const QString &name); // D 8
    static DbfFieldDef logical(const QString &name); // L 1
    // Any other numeric field (N or F), width 1..20, decimals 0..15 and below width - 1.
    static DbfFieldDef numeric(const QString &name, int width, int decimals, Type type = Numeric);

    // The name as the station stores it: upper-cased ASCII, cut to ten characters.
    QString storedName() const;
    // The names an existing file stores in the eleven name bytes of its field
    // descriptors (one entry per field, in file order; bytes past the
    // eleventh are not read), read as every reader of the engine reads them (DbfTable.h,
    // Fields). Names of a table copied from another read back as they were
    // read when stored as their code page's bytes.
    static QStringList readStoredNames(const QList<QByteArray> &nameBytes);
    // A dBase field name: an ASCII letter, then ASCII letters, digits and '_'.
    static bool isDbaseName(const QString &name);
    // True when the name matches this field as DbfTable::fieldByName matches it.
    bool matches(const QString &name) const;
    // Why a text field cannot hold value whole (a character outside the code
    // page of the table's text, or more bytes than its width once trailing
    // blanks are dropped), naming the field; empty when it can, and for
    // fields of other kinds.
    QString wholeTextFault(const QString &value, const CodePage::Page &page = CodePage::Page::station()) const;

    bool operator==(const DbfFieldDef &other) const = default;
};

// One index tag of an open table: the records of the table in the ascending
// order of one field. A unique tag holds only the first row (the lowest
// record number among the rows not deleted) of each key value; later rows
// with the same key are stored, and reachable through the other tags and the
// physical order, but not through this tag. The engine refuses nothing
// because of a unique tag: callers look a key up before they add it.
struct DbfIndexDef
{
    QString tagName; // "I_CARDNO"; tag names are matched without regard to case
    QString fieldName; // "T_CARDNO"
    bool unique = false;

    bool operator==(const DbfIndexDef &other) const = default;
};

// How a new table stores its field names (DbfTable::create). Station: the
// station's own names, dBase names (an ASCII letter, then ASCII letters,
// digits and '_'), upper-cased and cut to ten characters. AsRead: names as
// the engine read them from another table (DbfTable.h, Fields), stored as
// they are (the code page's bytes, up to eleven), so that a copy of that
// table reads under the same names; a name that would read back otherwise
// is refused.
enum class DbfFieldNames { Station, AsRead };

using DbfFieldDefs = QList<DbfFieldDef>;
using DbfIndexDefs = QList<DbfIndexDef>;
