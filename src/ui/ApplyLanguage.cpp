#include "ui/ApplyLanguage.h"

namespace {
LanguageApplier &applier()
{
    static LanguageApplier a;
    return a;
}
} // namespace

void ApplyLanguage(QWidget *form)
{
    if (const LanguageApplier &a = applier())
        a(form);
}

void SetLanguageApplier(LanguageApplier a)
{
    applier() = std::move(a);
}
