#pragma once
// A condition on the fields of a table's rows, for the structured select
// (DbfQuery): comparisons of one field with values, combined with AND and OR.
// It holds field names and values as data: nothing in it is ever parsed as a
// statement, so a value may hold any character, quotes included.
//
//     DbfCondition c = DbfCondition::between("T_NAME", from, to)
//                      && DbfCondition::equal("T_ACTIVE", "Y");
//     DbfCondition any = DbfCondition::in("T_TYPE", {"L", "M"}) || DbfCondition::less("T_QTY", "5");
//
// Values are written as DbfTable::findKey takes keys: a text for a text field
// (compared blank-padded, byte by byte in the table's code page, so "AB"
// equals a field holding "AB" and is less than "AB!"), a number for a numeric
// field (compared by value; a blank field counts as 0), yyyymmdd for a date
// field (blank for no date, which comes before every date), "T"/"F" for a
// logical one.
//
// A default-made condition lets every row through. a && b with one of them
// empty is the other; a || b with one of them empty lets every row through.
// in() with no values lets no row through.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class DbfCondition
{
public:
    enum Kind { Every, Compare, Between, In, And, Or };
    enum Op { Equal, Less, LessOrEqual, Greater, GreaterOrEqual };

    DbfCondition(); // every row

    static DbfCondition equal(const QString &field, const QString &value);
    static DbfCondition less(const QString &field, const QString &value);
    static DbfCondition lessOrEqual(const QString &field, const QString &value);
    static DbfCondition greater(const QString &field, const QString &value);
    static DbfCondition greaterOrEqual(const QString &field, const QString &value);
    // low <= field <= high
    static DbfCondition between(const QString &field, const QString &low, const QString &high);
    // field equal to one of values
    static DbfCondition in(const QString &field, const QStringList &values);

    DbfCondition operator&&(const DbfCondition &other) const;
    DbfCondition operator||(const DbfCondition &other) const;

    // For the select that evaluates it.
    Kind kind() const;
    bool isEvery() const { return kind() == Every; }
    Op op() const;
    const QString &field() const;
    const QStringList &values() const; // one for Compare, two for Between, any number for In
    const QList<DbfCondition> &terms() const; // And, Or

private:
    struct Node;
    explicit DbfCondition(std::shared_ptr<const Node> node);
    static DbfCondition leaf(Kind kind, Op op, const QString &field, const QStringList &values);
    static DbfCondition combine(Kind kind, const DbfCondition &a, const DbfCondition &b);

    std::shared_ptr<const Node> m_node; // null: every row
};
