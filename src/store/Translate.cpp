/*
 * Keeps the translator in a function-local static, so it exists even for calls made during static
 * initialisation.
 */
#include "store/Translate.h"

namespace {
TranslatorFunction &translator()
{
    static TranslatorFunction t;
    return t;
}
} // namespace

QString Translate(const QString &text)
{
    const TranslatorFunction &t = translator();
    return t ? t(text) : text;
}

void SetTranslator(TranslatorFunction t)
{
    translator() = std::move(t);
}
