#pragma once
// Every literal the operator sees passes through Translate. Until a language
// is chosen (or when multi-language is off) it returns the text unchanged;
// the language engine installs itself as the translator.

#include <QString>
#include <functional>

QString Translate(const QString &text);

using TranslatorFunction = std::function<QString(const QString &)>;
// Installs the translator; an empty function restores the pass-through.
void SetTranslator(TranslatorFunction translator);
