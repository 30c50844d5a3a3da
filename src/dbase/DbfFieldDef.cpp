#include "dbase/DbfFieldDef.h"

namespace {
// dBase III/IV keeps ten characters of a field name (the eleventh byte ends it).
constexpr int kStoredNameLength = 10;
} // namespace

DbfFieldDef DbfFieldDef::text(const QString &name, int width)
{
    return { name, Character, width, 0 };
}

DbfFieldDef DbfFieldDef::integer(const QString &name)
{
    return { name, Numeric, 11, 0 };
}

DbfFieldDef DbfFieldDef::word(const QString &name)
{
    return { name, Numeric, 5, 0 };
}

DbfFieldDef DbfFieldDef::floating(const QString &name)
{
    return { name, Numeric, 19, 6 };
}

DbfFieldDef DbfFieldDef::date(const QString &name)
{
    return { name, Date, 8, 0 };
}

DbfFieldDef DbfFieldDef::logical(const QString &name)
{
    return { name, Logical, 1, 0 };
}

DbfFieldDef DbfFieldDef::numeric(const QString &name, int width, int decimals, Type type)
{
    return { name, type, width, decimals };
}

QString DbfFieldDef::storedName() const
{
    return name.left(kStoredNameLength).toUpper();
}

bool DbfFieldDef::matches(const QString &other) const
{
    if (other.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    // A longer name finds the field stored under its first ten characters.
    return name.size() >= kStoredNameLength && other.size() > name.size()
        && other.startsWith(name, Qt::CaseInsensitive);
}
