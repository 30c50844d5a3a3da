/*
 * Hands the form and opener registries small factories, so callers reach the holiday forms and the
 * time setting menu by key alone. The factories build a form only when they are run, with the
 * owner they are given. A reload step goes with each setup form and reports its own database
 * errors.
 */
#include "setup/TimeSettingForms.h"

#include "dbase/DbfError.h"
#include "setup/TR_Holiday1Form.h"
#include "setup/TR_Holiday2Form.h"
#include "setup/TfrmDtTimeSetMenu.h"
#include "setup/TfrmHolSet.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisUtil.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

#include <memory>

namespace {

const QString kHoliday1File = QStringLiteral("Kx7HOLIDAY1.DBF");
const QString kHoliday2File = QStringLiteral("Kx7HOLIDAY2.DBF");

// Takes the cache as a member pointer so both holiday files share one error path: a DbfError ends
// in a message here and does not reach the registry that ran the reload.
void reloadCache(bool (TPortalisUtil::*cache)(int))
{
    try {
        (Station::current()->portalisUtil().*cache)(1);
    } catch (const DbfError &error) {
        ShowError(error.message());
    }
}

} // namespace

void RegisterTimeSettingForms()
{
    RegisterSetupForm(
        kHoliday1File, [](QWidget *owner) { return new TfrmHolSet(1, owner); },
        [] { reloadCache(&TPortalisUtil::Holiday1Cache); });
    RegisterSetupForm(
        kHoliday2File, [](QWidget *owner) { return new TfrmHolSet(2, owner); },
        [] { reloadCache(&TPortalisUtil::Holiday2Cache); });
    RegisterListingReport(
        kHoliday1File, { [](DbfQuery &qryWork, QObject *owner) { return new TR_Holiday1Form(qryWork, owner); }, {} });
    RegisterListingReport(
        kHoliday2File, { [](DbfQuery &qryWork, QObject *owner) { return new TR_Holiday2Form(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("TimeSetting1"), [](QWidget *owner) {
        // The menu lives only for this call; its result is read before the pointer deletes it.
        const auto menu = std::make_unique<TfrmDtTimeSetMenu>(owner);
        return menu->exec() == QDialog::Accepted;
    });
}
