/*
 * Two separate tables map text keys to callables that open forms, one for plain forms and one for
 * forms opened on a named item, so a key may stand in both without clashing. Opening copies the
 * callable out of its table, then runs it.
 */
#include "ui/OpenerRegistry.h"

#include <QHash>

namespace {

// Built on the first call, so a registration made during static initialisation still finds its
// table ready.
QHash<QString, FormOpener> &openers()
{
    static QHash<QString, FormOpener> registered;
    return registered;
}

QHash<QString, ItemFormOpener> &itemOpeners()
{
    static QHash<QString, ItemFormOpener> registered;
    return registered;
}

} // namespace

void RegisterOpener(const QString &key, FormOpener opener)
{
    // An empty opener is not stored: OpenerRegistered tests for the key alone and would answer
    // true for it.
    if (opener)
        openers().insert(key, std::move(opener));
    else
        openers().remove(key);
}

void UnregisterOpener(const QString &key)
{
    openers().remove(key);
}

FormOpener FindOpener(const QString &key)
{
    return openers().value(key);
}

bool OpenerRegistered(const QString &key)
{
    return openers().contains(key);
}

bool OpenRegistered(const QString &key, QWidget *owner)
{
    // A copy: the form may register or take away openers while it is open.
    const FormOpener opener = FindOpener(key);
    return opener && opener(owner);
}

void RegisterItemOpener(const QString &key, ItemFormOpener opener)
{
    if (opener)
        itemOpeners().insert(key, std::move(opener));
    else
        itemOpeners().remove(key);
}

bool ItemOpenerRegistered(const QString &key)
{
    return itemOpeners().contains(key);
}

bool OpenRegisteredFor(const QString &key, QWidget *owner, const QString &item)
{
    const ItemFormOpener opener = itemOpeners().value(key);
    return opener && opener(owner, item);
}
