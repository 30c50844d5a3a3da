/*
 * Runs a condition over one table file and leaves the matching rows, sorted, in a temporary table
 * that the query object itself then has open read-only. select() compiles the condition against
 * the open source, walks the rows with one key cache, sorts the collected rows in memory, and only
 * after closing the source chooses the work fields and writes the copy. filterOf() drives the same
 * compile() and passes() pair from a table filter, so both ways compare alike. The work file's
 * path stays in the object until close(), the destructor or a failed select() removes the file.
 */
#include "dbase/DbfQuery.h"

#include "dbase/DbfError.h"
#include "platform/CodePage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// How a field's values compare: texts (and dates, logicals, memo numbers) as
// blank-padded bytes, numbers by value.
enum class KeyKind { Bytes, Number };

// Only the member that fits the field's KeyKind is filled, so two keys may be compared only under
// the kind they were made for.
struct Key
{
    QByteArray bytes;
    double number = 0;
};

KeyKind keyKindOf(const DbfFieldDef &def)
{
    switch (def.type) {
    case DbfFieldDef::Numeric:
    case DbfFieldDef::Float:
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement:
    case DbfFieldDef::Double:
        return KeyKind::Number;
    default:
        return KeyKind::Bytes;
    }
}

// Byte order with the shorter text blank-padded to the length of the longer.
int comparePadded(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // A missing byte counts as a blank: "AB" equals "AB" with trailing blanks, yet sorts after
        // "AB" plus a tab (32 against 9). The uchar casts keep bytes from 128 up behind ASCII
        // where char is signed.
        const uchar ca = i < a.size() ? uchar(a.at(i)) : uchar(' ');
        const uchar cb = i < b.size() ? uchar(b.at(i)) : uchar(' ');
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

int compareKeys(KeyKind kind, const Key &a, const Key &b)
{
    if (kind == KeyKind::Number)
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    return comparePadded(a.bytes, b.bytes);
}

// The key of a condition value for a field, checked as the field's kind asks.
Key valueKey(const DbfFieldDef &def, const QString &value, const QString &path, const CodePage::Page &page)
{
    Key key;
    const QString trimmed = value.trimmed();
    if (keyKindOf(def) == KeyKind::Number) {
        // A blank value stands for a blank field, which counts as 0.
        if (!trimmed.isEmpty()) {
            bool ok = false;
            key.number = trimmed.toDouble(&ok);
            if (!ok || !std::isfinite(key.number))
                throw DbfError(
                    DbfError::BadNumber, path, QStringLiteral("field %1: \"%2\" is not a number").arg(def.name, value));
        }
    } else if (def.type == DbfFieldDef::Date) {
        // "20240230" has the right length but is no calendar day, so it raises BadDate. A blank
        // value passes and gives an empty key, which the padding makes equal to a blank field.
        if (!trimmed.isEmpty() && (trimmed.size() != 8 || !QDate::fromString(trimmed, u"yyyyMMdd").isValid()))
            throw DbfError(DbfError::BadDate, path,
                QStringLiteral("field %1: \"%2\" is not a date (yyyymmdd)").arg(def.name, value));
        key.bytes = trimmed.toLatin1();
    } else {
        // The text is encoded untrimmed: leading blanks count in the comparison, while trailing
        // ones vanish in the padding.
        key.bytes = page.encode(value);
    }
    return key;
}

// The keys of the current row of a table, read once per field and row.
class RowKeys
{
public:
    // Keeps references only, so the table and kinds must outlive this object; kinds needs one
    // entry for each field number that will be asked for.
    RowKeys(DbfTable &table, const std::vector<KeyKind> &kinds)
        : m_table(table)
        , m_kinds(kinds)
        , m_keys(kinds.size())
        , m_read(kinds.size(), false)
    { }

    // Clears the flags but not the keys. It must run after each move to another row, or key()
    // would go on answering with the previous row's values.
    void reset() { std::fill(m_read.begin(), m_read.end(), false); }
    KeyKind kind(int field) const { return m_kinds[field]; }

    const Key &key(int field)
    {
        if (!m_read[field]) {
            DbfField f = m_table.field(field);
            Key &key = m_keys[field];
            if (m_kinds[field] == KeyKind::Number) {
                // As in the index tags: a blank number, or one that is no number, counts as 0.
                try {
                    key.number = f.asFloat();
                } catch (const DbfError &) {
                    // The slot may still hold an earlier row's number, so the zero has to be
                    // stored explicitly.
                    key.number = 0;
                }
            } else {
                key.bytes = m_table.codePage().encode(f.asString());
            }
            m_read[field] = true;
        }
        return m_keys[field];
    }

private:
    DbfTable &m_table;
    const std::vector<KeyKind> &m_kinds;
    std::vector<Key> m_keys;
    std::vector<bool> m_read;
};

// A condition with its fields found and its values turned into keys.
struct Test
{
    DbfCondition::Kind kind = DbfCondition::Every;
    DbfCondition::Op op = DbfCondition::Equal;
    // Stays -1 for Every, And and Or, which passes() decides without reading a field of their own.
    int field = -1;
    std::vector<Key> values;
    std::vector<Test> terms;
};

int fieldNumber(DbfTable &table, const QString &name)
{
    for (int i = 0; i < table.fieldCount(); ++i) {
        if (table.fieldDef(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    // Tried only after no field has the exact name, so an exact match in a later column wins over
    // a looser one in an earlier column.
    for (int i = 0; i < table.fieldCount(); ++i) {
        if (table.fieldDef(i).matches(name))
            return i;
    }
    table.fieldByName(name); // raises BadFieldName as the engine words it
    throw DbfError(DbfError::BadFieldName, table.filePath(), QStringLiteral("no field %1").arg(name));
}

// Resolves the whole condition tree, recursing into And and Or, before a row is tested. A wrong
// field name or value therefore raises even when the row walk would never have reached that term.
Test compile(const DbfCondition &condition, DbfTable &table)
{
    Test test;
    test.kind = condition.kind();
    test.op = condition.op();
    switch (condition.kind()) {
    case DbfCondition::Every:
        break;
    case DbfCondition::Compare:
    case DbfCondition::Between:
    case DbfCondition::In:
        test.field = fieldNumber(table, condition.field());
        for (const QString &value : condition.values())
            test.values.push_back(valueKey(table.fieldDef(test.field), value, table.filePath(), table.codePage()));
        break;
    case DbfCondition::And:
    case DbfCondition::Or:
        for (const DbfCondition &term : condition.terms())
            test.terms.push_back(compile(term, table));
        break;
    }
    return test;
}

// Evaluates the tree with short-circuiting, so a field is read from the row only when a term that
// needs it is reached.
bool passes(const Test &test, RowKeys &row)
{
    switch (test.kind) {
    case DbfCondition::Every:
        return true;
    case DbfCondition::Compare: {
        const int c = compareKeys(row.kind(test.field), row.key(test.field), test.values.front());
        switch (test.op) {
        case DbfCondition::Equal:
            return c == 0;
        case DbfCondition::Less:
            return c < 0;
        case DbfCondition::LessOrEqual:
            return c <= 0;
        case DbfCondition::Greater:
            return c > 0;
        case DbfCondition::GreaterOrEqual:
            return c >= 0;
        }
        return false;
    }
    // Both bounds are included; a lower bound above the upper one lets no row through.
    case DbfCondition::Between: {
        const Key &key = row.key(test.field);
        const KeyKind kind = row.kind(test.field);
        return compareKeys(kind, key, test.values[0]) >= 0 && compareKeys(kind, key, test.values[1]) <= 0;
    }
    case DbfCondition::In:
        return std::any_of(test.values.cbegin(), test.values.cend(),
            [&](const Key &value) { return compareKeys(row.kind(test.field), row.key(test.field), value) == 0; });
    // With no terms, And passes each row and Or passes none, as all_of and any_of define it for an
    // empty range.
    case DbfCondition::And:
        return std::all_of(test.terms.cbegin(), test.terms.cend(), [&](const Test &t) { return passes(t, row); });
    case DbfCondition::Or:
        return std::any_of(test.terms.cbegin(), test.terms.cend(), [&](const Test &t) { return passes(t, row); });
    }
    return false;
}

// The field of the work table that holds a source field.
DbfFieldDef workField(const DbfFieldDef &def)
{
    switch (def.type) {
    case DbfFieldDef::Character:
        return def.width > 255 ? DbfFieldDef::text(def.name, 255) : def;
    case DbfFieldDef::Memo:
        return DbfFieldDef::text(def.name, 10);
    case DbfFieldDef::Integer:
    case DbfFieldDef::AutoIncrement:
        return DbfFieldDef::integer(def.name);
    case DbfFieldDef::Double:
        return DbfFieldDef::floating(def.name);
    default:
        return def;
    }
}

struct Row
{
    QStringList values;
    std::vector<Key> sortKeys;
};

// An empty value makes the message speak of the whole column ("its values") instead of one value.
[[noreturn]] void refuseCopy(const QString &path, const DbfFieldDef &def, const QString &value, const QString &why)
{
    throw DbfError(DbfError::ValueOutOfRange, path,
        QStringLiteral("field %1: %2 cannot be copied as stored (%3)")
            .arg(def.name, value.isEmpty() ? QStringLiteral("its values") : QStringLiteral("the value ") + value, why));
}

// The work field for the values of a field the engine reads but does not
// write, as they are stored: an 8-byte double as a number as wide and with
// as many decimals as its values need, a text as wide as the format allows.
// A value no such field holds is refused, naming the field, rather than
// copied changed or blank.
DbfFieldDef workFieldFor(const QString &path, const DbfFieldDef &def, const std::vector<Row> &rows, int i)
{
    if (def.type == DbfFieldDef::Character && def.width > 255) {
        for (const Row &row : rows)
            if (row.values.at(i).size() > 255)
                refuseCopy(path, def, row.values.at(i).left(20) + QStringLiteral("..."),
                    QStringLiteral("%1 characters, a text field holds 255").arg(row.values.at(i).size()));
        return DbfFieldDef::text(def.name, 255);
    }
    if (def.type != DbfFieldDef::Double)
        return workField(def);
    constexpr int kMostDecimals = 15;
    constexpr int kWidest = 20;
    int whole = 1, decimals = 0;
    for (const Row &row : rows) {
        const QString &value = row.values.at(i);
        // Blank values make no demand on the width; a column with nothing but blanks becomes a
        // number of width 1 without decimals.
        if (value.isEmpty())
            continue;
        bool ok = false;
        const double number = value.toDouble(&ok);
        int places = 0;
        // Finds the fewest decimals whose text converts back to the identical double: 12.5 takes
        // 1, 3.25 takes 2. A value still different at 15 decimals leaves places at 16 and is
        // refused below.
        while (ok && places <= kMostDecimals && QString::number(number, 'f', places).toDouble() != number)
            ++places;
        if (!ok || !std::isfinite(number) || places > kMostDecimals)
            refuseCopy(path, def, value, QStringLiteral("more than %1 decimals").arg(kMostDecimals));
        decimals = std::max(decimals, places);
        // Measured on the rounded text, so a minus sign counts and 99.9 claims three places
        // because it rounds to 100.
        whole = std::max(whole, int(QString::number(number, 'f', 0).size()));
    }
    // The extra 1 is the decimal point. A column holding 12.5 and 3.25 has whole 2 and decimals 2,
    // giving width 5, just enough for "12.50".
    const int width = whole + (decimals > 0 ? decimals + 1 : 0);
    if (width > kWidest)
        refuseCopy(path, def, QString(),
            QStringLiteral("its values need %1 digits, a number field holds %2").arg(width).arg(kWidest));
    return DbfFieldDef::numeric(def.name, width, decimals);
}

} // namespace

DbfQuery::DbfQuery() = default;

DbfQuery::~DbfQuery()
{
    close();
}

void DbfQuery::close()
{
    // The table lets go of the work file before the file is deleted.
    DbfTable::close();
    removeWorkFile();
    m_sourcePath.clear();
}

void DbfQuery::removeWorkFile()
{
    if (!m_workPath.isEmpty())
        QFile::remove(m_workPath);
    m_workPath.clear();
}

DbfTable::Filter DbfQuery::filterOf(const DbfCondition &where)
{
    // Compiled against the first table it sees, and again when it is handed
    // to a table of another file.
    struct Compiled
    {
        QString path;
        std::vector<KeyKind> kinds;
        Test test;
        bool ready = false;
    };
    // Copies of the returned function share this one state, so copying the filter does not cause
    // another compilation.
    auto compiled = std::make_shared<Compiled>();
    return [where, compiled](DbfTable &table) {
        if (!compiled->ready || compiled->path != table.filePath()) {
            // Dropped first, so that if compile() raises, the next call compiles again instead of
            // using half-replaced kinds and tests.
            compiled->ready = false;
            compiled->kinds.clear();
            for (int i = 0; i < table.fieldCount(); ++i)
                compiled->kinds.push_back(keyKindOf(table.fieldDef(i)));
            compiled->test = compile(where, table);
            compiled->path = table.filePath();
            compiled->ready = true;
        }
        // Made anew for each call, so no key read from one row can be taken for another's.
        RowKeys keys(table, compiled->kinds);
        return passes(compiled->test, keys);
    };
}

void DbfQuery::select(
    const QString &folder, const QString &fileName, const DbfCondition &where, const QStringList &orderBy)
{
    // Comes before anything that can raise, so a failed select() leaves the query closed rather
    // than showing the old result.
    close();

    std::vector<Row> rows;
    DbfFieldDefs fields;
    QString sourcePath;
    // The work table holds the rows in the code page they came in.
    const CodePage::Page *codePage = &CodePage::Page::station();
    {
        DbfTable source;
        source.open(folder, fileName, {}, DbfTable::ReadOnly);
        sourcePath = source.filePath();
        codePage = &source.codePage();
        fields = source.fieldDefs();
        std::vector<KeyKind> kinds;
        for (const DbfFieldDef &def : fields)
            kinds.push_back(keyKindOf(def));
        // The condition and the order fields are resolved before the walk, so a bad name raises
        // before any row is collected.
        const Test test = compile(where, source);
        std::vector<int> order;
        for (const QString &name : orderBy)
            order.push_back(fieldNumber(source, name));

        // Shared by the condition and the sort, so a field used in both is read and encoded once
        // per row.
        RowKeys keys(source, kinds);
        for (source.first(); !source.eof(); source.next()) {
            keys.reset();
            if (!passes(test, keys))
                continue;
            Row row;
            row.values.reserve(fields.size());
            for (int i = 0; i < fields.size(); ++i)
                row.values.append(source.field(i).asString());
            // The sort keys are copied into the row, since the cache's slots are overwritten at
            // the next one.
            for (int f : order)
                row.sortKeys.push_back(keys.key(f));
            rows.push_back(std::move(row));
        }

        std::vector<KeyKind> orderKinds;
        for (int f : order)
            orderKinds.push_back(kinds[f]);
        // Stability keeps rows with equal keys in file order; with no order fields the comparison
        // is always false and the whole list stays as read.
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            for (size_t i = 0; i < orderKinds.size(); ++i) {
                const int c = compareKeys(orderKinds[i], a.sortKeys[i], b.sortKeys[i]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }

    // Waits until the rows are collected, because the width and decimals of a double's work field
    // depend on the values selected.
    DbfFieldDefs work;
    for (int i = 0; i < fields.size(); ++i)
        work.append(workFieldFor(sourcePath, fields.at(i), rows, i));

    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/portalis-select-XXXXXX.DBF"));
    // The file must outlive this local object, as the query reads from it after select() returns;
    // removeWorkFile() deletes it instead.
    file.setAutoRemove(false);
    if (!file.open())
        throw DbfError(DbfError::CreateFailed, sourcePath,
            QStringLiteral("the select's work table could not be made: %1").arg(file.errorString()));
    // Recorded before anything is written, so the handler below can delete the file, and close()
    // still can if an exception of another type passes by.
    m_workPath = file.fileName();
    file.close();
    const QFileInfo info(m_workPath);
    try {
        DbfTable::create(m_workPath, work, DbfTable::ReplaceExisting, DbfFieldNames::AsRead, *codePage);
        {
            DbfTable result;
            result.open(info.absolutePath(), info.fileName(), {}, DbfTable::Exclusive);
            for (const Row &row : rows) {
                result.append();
                for (int i = 0; i < row.values.size(); ++i) {
                    const QString &value = row.values.at(i);
                    const DbfFieldDef &def = work.at(i);
                    try {
                        // A double is written in fixed notation with the column's own decimals:
                        // with two decimals, 12.5 goes in as "12.50".
                        if (fields.at(i).type == DbfFieldDef::Double && !value.isEmpty())
                            result.field(i).setAsString(QString::number(value.toDouble(), 'f', def.decimals));
                        else
                            result.field(i).setAsString(value);
                    } catch (const DbfError &error) {
                        refuseCopy(sourcePath, fields.at(i), value, error.detail());
                    }
                }
                result.post();
            }
            // The rows go to the file in runs, the last one here: closed
            // explicitly, so that a run the disk refuses raises.
            result.close();
        }
        // Possible only now that the exclusive handle above is closed; from here the query itself
        // is the result table.
        DbfTable::open(info.absolutePath(), info.fileName(), {}, DbfTable::ReadOnly);
    } catch (const DbfError &error) {
        removeWorkFile();
        // Keeps the error code but names the source, since the temporary path would mean nothing
        // to the caller.
        throw DbfError(error.code(), sourcePath, QStringLiteral("select work table: %1").arg(error.detail()));
    }
    // Set last, so the path is non-empty only once a result is open.
    m_sourcePath = sourcePath;
}
