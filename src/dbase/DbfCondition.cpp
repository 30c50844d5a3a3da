/*
 * Builds conditions as trees of shared nodes: the named factories make leaves through leaf(), and
 * the operators join conditions through combine(). A node is const once it is wrapped, so copying
 * a condition only shares its node, and a finished condition can be part of several larger ones.
 * Field names and values are stored as given, without any check here.
 */
#include "dbase/DbfCondition.h"

// The kind decides which members count: op for Compare, field and values for the leaf kinds, terms
// for And and Or.
struct DbfCondition::Node
{
    Kind kind = Every;
    Op op = Equal;
    QString field;
    QStringList values;
    QList<DbfCondition> terms;
};

namespace {

// field() returns a reference, so a condition without a node needs a string that outlives the
// call.
const QString &emptyString()
{
    static const QString empty;
    return empty;
}

} // namespace

DbfCondition::DbfCondition() = default;

DbfCondition::DbfCondition(std::shared_ptr<const Node> node)
    : m_node(std::move(node))
{ }

DbfCondition DbfCondition::leaf(Kind kind, Op op, const QString &field, const QStringList &values)
{
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->op = op;
    node->field = field;
    node->values = values;
    return DbfCondition(std::move(node));
}

DbfCondition DbfCondition::equal(const QString &field, const QString &value)
{
    return leaf(Compare, Equal, field, { value });
}

DbfCondition DbfCondition::less(const QString &field, const QString &value)
{
    return leaf(Compare, Less, field, { value });
}

DbfCondition DbfCondition::lessOrEqual(const QString &field, const QString &value)
{
    return leaf(Compare, LessOrEqual, field, { value });
}

DbfCondition DbfCondition::greater(const QString &field, const QString &value)
{
    return leaf(Compare, Greater, field, { value });
}

DbfCondition DbfCondition::greaterOrEqual(const QString &field, const QString &value)
{
    return leaf(Compare, GreaterOrEqual, field, { value });
}

// The bounds keep their order, low at index 0, and are not swapped when low is the greater.
DbfCondition DbfCondition::between(const QString &field, const QString &low, const QString &high)
{
    return leaf(Between, Equal, field, { low, high });
}

DbfCondition DbfCondition::in(const QString &field, const QStringList &values)
{
    return leaf(In, Equal, field, values);
}

DbfCondition DbfCondition::combine(Kind kind, const DbfCondition &a, const DbfCondition &b)
{
    // With every-row operands settled first, an And or Or node never holds one as a term and has
    // at least two terms.
    if (a.isEvery())
        return kind == And ? b : a;
    if (b.isEvery())
        return kind == And ? a : b;
    auto node = std::make_shared<Node>();
    node->kind = kind;
    // (a && b) && c keeps one flat list of terms.
    for (const DbfCondition *c : { &a, &b }) {
        // Only terms of the same kind are merged: (a && b) && (c || d) becomes an And of three
        // terms, a, b and the whole Or.
        if (c->kind() == kind)
            node->terms.append(c->terms());
        else
            node->terms.append(*c);
    }
    return DbfCondition(std::move(node));
}

DbfCondition DbfCondition::operator&&(const DbfCondition &other) const
{
    return combine(And, *this, other);
}

DbfCondition DbfCondition::operator||(const DbfCondition &other) const
{
    return combine(Or, *this, other);
}

DbfCondition::Kind DbfCondition::kind() const
{
    return m_node ? m_node->kind : Every;
}

// Equal is also what Between, In, And and Or report, so the kind must be tested first.
DbfCondition::Op DbfCondition::op() const
{
    return m_node ? m_node->op : Equal;
}

const QString &DbfCondition::field() const
{
    return m_node ? m_node->field : emptyString();
}

const QStringList &DbfCondition::values() const
{
    static const QStringList none;
    return m_node ? m_node->values : none;
}

const QList<DbfCondition> &DbfCondition::terms() const
{
    static const QList<DbfCondition> none;
    return m_node ? m_node->terms : none;
}
