#pragma once
// Every form applies the chosen language when it is shown: the language
// engine translates its captions, buttons and texts again and gives them the
// language's font. Forms call ApplyLanguage from their show handler; until
// the engine installs itself here, the call leaves the form as it is.

#include <functional>

class QWidget;

void ApplyLanguage(QWidget *form);

using LanguageApplier = std::function<void(QWidget *form)>;
// Installs the applier; an empty function restores the no-op.
void SetLanguageApplier(LanguageApplier applier);
