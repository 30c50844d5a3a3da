#include "logs/LogForms.h"

#include "logs/TLogRptForm.h"
#include "logs/TLogViewerForm.h"
#include "ui/OpenerRegistry.h"

#include <memory>

namespace {

template<class Form> void registerForm(const QString &key)
{
    RegisterOpener(key, [](QWidget *owner) {
        auto form = std::make_unique<Form>(owner);
        return form->exec() == QDialog::Accepted;
    });
}

} // namespace

void RegisterLogForms()
{
    registerForm<TLogRptForm>(QStringLiteral("TLogRptForm"));
    registerForm<TLogViewerForm>(QStringLiteral("TLogViewerForm"));
}
