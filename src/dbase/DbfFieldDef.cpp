#include "dbase/DbfFieldDef.h"

#include "platform/CodePage.h"

#include <QHash>

#include <algorithm>

namespace {
// dBase III/IV keeps ten characters of a field name (the eleventh byte ends it).
constexpr int kStoredNameLength = 10;
constexpr int kDescriptorNameBytes = 11;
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

QStringList DbfFieldDef::readStoredNames(const QList<QByteArray> &nameBytes)
{
    QStringList names;
    for (const QByteArray &bytes : nameBytes)
        names << CodePage::decode(bytes.constData(), qstrnlen(bytes.constData(), kDescriptorNameBytes)).trimmed();
    // dBase ends a name of ten with the eleventh byte, where some writers
    // leave a byte of their own ("TRANS_CODE1" for TRANS_CODE): it is no
    // part of the name, unless the ten it leaves are another field's first
    // ten too. Then it tells the two apart, and no lookup may take one for
    // the other.
    const auto firstTen = [](const QString &name) { return name.left(kStoredNameLength).trimmed().toUpper(); };
    QHash<QString, int> sharing;
    for (const QString &name : names)
        ++sharing[firstTen(name)];
    for (QString &name : names)
        if (name.size() > kStoredNameLength && sharing.value(firstTen(name)) == 1)
            name = name.left(kStoredNameLength).trimmed();
    return names;
}

bool DbfFieldDef::isDbaseName(const QString &name)
{
    const auto ascii = [](QChar c, bool first) {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')
            || (!first && ((u >= u'0' && u <= u'9') || u == u'_'));
    };
    if (name.isEmpty() || !ascii(name.front(), true))
        return false;
    return std::all_of(name.cbegin(), name.cend(), [&](QChar c) { return ascii(c, false); });
}

QString DbfFieldDef::wholeTextFault(const QString &value, const CodePage::Page &page) const
{
    if (type != Character)
        return {};
    qsizetype length = value.size();
    while (length > 0 && value.at(length - 1) == u' ')
        --length;
    const QStringView kept = QStringView(value).left(length);
    if (!page.holds(kept))
        return page.isStation()
            ? QStringLiteral("field %1: \"%2\" holds a character that the station's code page cannot store")
                  .arg(name, value)
            : QStringLiteral("field %1: \"%2\" holds a character that the table's code page (%3) cannot store")
                  .arg(name, value, QLatin1String(page.name()));
    if (const qsizetype bytes = page.byteLength(kept); bytes > width)
        return bytes == length
            ? QStringLiteral("field %1: the text of %2 characters is longer than its %3")
                  .arg(name)
                  .arg(length)
                  .arg(width)
            : QStringLiteral("field %1: the text of %2 bytes is longer than its %3").arg(name).arg(bytes).arg(width);
    return {};
}

bool DbfFieldDef::matches(const QString &other) const
{
    if (other.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    // A longer name finds the field stored under its first ten characters.
    return name.size() >= kStoredNameLength && other.size() > name.size()
        && other.startsWith(name, Qt::CaseInsensitive);
}
