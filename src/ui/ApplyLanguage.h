#pragma once
// Every form applies the chosen language when it is shown: the station's
// language engine (store/TTSLEngine.h) translates its captions, buttons and
// texts again and gives them the language's font. Forms call ApplyLanguage
// from their show handler; while translation is off, or before the engine
// exists, the call leaves the form as it is.
//
// A control whose dynamic property "tag" is 99 is left as it is: its text
// is made at run time or must not change.

#include <functional>

class QWidget;
class TTSLEngine;

void ApplyLanguage(QWidget *form);

// Translates the form's caption and every control in it with the engine's
// texts, and gives them the language's font. Turns translation off when the
// language table does not exist.
void TranslateForm(TTSLEngine &engine, QWidget *form);

using LanguageApplier = std::function<void(QWidget *form)>;
// Installs an applier in place of the language engine (tests record the
// forms with one); an empty function goes back to the engine.
void SetLanguageApplier(LanguageApplier applier);
