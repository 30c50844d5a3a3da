/*
 * Fills the opener registry with a function for each key, so that a menu can open a form by its
 * string without including its class. Each opener makes a new form and destroys it on return, so
 * nothing set on one form object carries over to the next opening. The result is true when the
 * form was accepted, except for the saved report, whose opener returns true in any case.
 */
#include "logs/LogForms.h"

#include "logs/TDisRptForm.h"
#include "logs/TExportForm.h"
#include "logs/TLogRptForm.h"
#include "logs/TLogViewerForm.h"
#include "logs/TTrackingReportForm.h"
#include "ui/OpenerRegistry.h"

#include <QCheckBox>
#include <QComboBox>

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

#include "logs/TDBExporterForm.h"
#include "logs/TSaveForm.h"
#include "logs/TSavedReportForm.h"
#include "logs/TfrmRpTranMenu.h"
#include "logs/TfrmTsDataManMenu.h"

namespace {

// Has the signature of an opener itself, so an instance of it is registered without a lambda
// around it.
template<class Form> bool openModal(QWidget *owner)
{
    Form form(owner);
    return form.exec() == QDialog::Accepted;
}

} // namespace

void RegisterLogForms()
{
    registerForm<TLogRptForm>(QStringLiteral("TLogRptForm"));
    registerForm<TLogViewerForm>(QStringLiteral("TLogViewerForm"));
    registerForm<TExportForm>(QStringLiteral("TExportForm"));
    registerForm<TDisRptForm>(QStringLiteral("TDisRptForm"));
    registerForm<TTrackingReportForm>(QStringLiteral("TTrackingReportForm"));
    // The main window's daily scheduled export.
    RegisterOpener(QStringLiteral("TExportForm.AutoExport"), [](QWidget *owner) {
        // The flag and the choices are set before exec(), so the form already has them when it is
        // shown.
        auto form = std::make_unique<TExportForm>(owner);
        form->AutoExport = true;
        form->cmbTrnType()->setCurrentIndex(0);
        form->chbIncDoor()->setChecked(false);
        form->chbFPTrans()->setChecked(true);
        return form->exec() == QDialog::Accepted;
    });
    RegisterOpener(QStringLiteral("TransactionLog1"), openModal<TfrmRpTranMenu>);
    RegisterOpener(QStringLiteral("DataFilesMaintenance1"), openModal<TfrmTsDataManMenu>);
    RegisterOpener(QStringLiteral("LoadSavedReport1"), [](QWidget *owner) {
        // The form is made without an owner, which goes to ShowPreview() instead. Its outcome is
        // not passed on: true means only that the opener ran to its end.
        TSavedReportForm form;
        form.ShowPreview(owner);
        return true;
    });
    // The main window's tool button holds the station still around it.
    RegisterOpener(QStringLiteral("TSaveForm"), openModal<TSaveForm>);
    RegisterOpener(QStringLiteral("TDBExporterForm"), openModal<TDBExporterForm>);
}
