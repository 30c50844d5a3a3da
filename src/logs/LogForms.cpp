#include "logs/LogForms.h"

#include "logs/TDBExporterForm.h"
#include "logs/TSaveForm.h"
#include "logs/TSavedReportForm.h"
#include "logs/TfrmRpTranMenu.h"
#include "logs/TfrmTsDataManMenu.h"
#include "ui/OpenerRegistry.h"

namespace {

template<class Form> bool openModal(QWidget *owner)
{
    Form form(owner);
    return form.exec() == QDialog::Accepted;
}

} // namespace

void RegisterLogForms()
{
    RegisterOpener(QStringLiteral("TransactionLog1"), openModal<TfrmRpTranMenu>);
    RegisterOpener(QStringLiteral("DataFilesMaintenance1"), openModal<TfrmTsDataManMenu>);
    RegisterOpener(QStringLiteral("LoadSavedReport1"), [](QWidget *owner) {
        TSavedReportForm form;
        form.ShowPreview(owner);
        return true;
    });
    // The main window's tool button holds the station still around it.
    RegisterOpener(QStringLiteral("TSaveForm"), openModal<TSaveForm>);
    RegisterOpener(QStringLiteral("TDBExporterForm"), openModal<TDBExporterForm>);
}
