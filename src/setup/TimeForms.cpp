/*
 * Registers the forms, listing reports, openers and pick lists for time sets and time zones, so
 * that other code can reach them by name. The table's file name is the shared key: the setup form
 * and report are registered under it, and the button opener passes it to OpenSetupForm. Each setup
 * form also gets a callback that reloads the matching cache.
 */
#include "setup/TimeForms.h"

#include "dbase/DbfError.h"
#include "kit/PickRow.h"
#include "setup/TR_TimeSetForm.h"
#include "setup/TR_TimeZoneForm.h"
#include "setup/TfrmSltTSData.h"
#include "setup/TfrmSltTzData.h"
#include "setup/TfrmTimeSet.h"
#include "setup/TfrmTimeZone.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

namespace {

const QString kTimeSetFile = QStringLiteral("Kx7TIMESET.DBF");
const QString kTimeZoneFile = QStringLiteral("Kx7TIMEZONE.DBF");

// Takes the cache method as a member pointer so both tables share one error path. A DbfError ends
// here as a message and does not reach the caller.
void reloadCache(bool (TPortalisUtil::*cache)(int))
{
    try {
        (Station::current()->portalisUtil().*cache)(1);
    } catch (const DbfError &error) {
        ShowError(error.message());
    }
}

} // namespace

void RegisterTimeSetForms()
{
    // qOverload<int> picks the version of TimeSetCache that fits reloadCache's parameter.
    RegisterSetupForm(
        kTimeSetFile, [](QWidget *owner) { return new TfrmTimeSet(owner); },
        [] { reloadCache(qOverload<int>(&TPortalisUtil::TimeSetCache)); });
    RegisterListingReport(
        kTimeSetFile, { [](DbfQuery &qryWork, QObject *owner) { return new TR_TimeSetForm(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("sbTimeSet"), [](QWidget *owner) { return OpenSetupForm(kTimeSetFile, owner); });
    const auto pickTimeSet = [](QWidget *owner, const QString &start) {
        return PickRow<TfrmSltTSData>(owner, start, &TPortalisDB::TimeSetTable, &TPortalisDB::OpenTimeSetTable);
    };
    // The picker is captured by value because the registered function outlives this one. This
    // opener starts with an empty value, while the item opener below passes on the caller's.
    RegisterOpener(QStringLiteral("TfrmSltTSData"), [pickTimeSet](QWidget *owner) { return pickTimeSet(owner, {}); });
    RegisterItemOpener(QStringLiteral("TfrmSltTSData"), pickTimeSet);
}

void RegisterTimeZoneForms()
{
    // Use the same key for the form, the report and the opener, or the button would ask for a form
    // that was not registered.
    RegisterSetupForm(
        kTimeZoneFile, [](QWidget *owner) { return new TfrmTimeZone(owner); },
        [] { reloadCache(&TPortalisUtil::TimeZoneCache); });
    RegisterListingReport(
        kTimeZoneFile, { [](DbfQuery &qryWork, QObject *owner) { return new TR_TimeZoneForm(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("sbTimeZone"), [](QWidget *owner) { return OpenSetupForm(kTimeZoneFile, owner); });
    const auto pickTimeZone = [](QWidget *owner, const QString &start) {
        return PickRow<TfrmSltTzData>(owner, start, &TPortalisDB::TimeZoneTable, &TPortalisDB::OpenTimeZoneTable);
    };
    RegisterOpener(QStringLiteral("TfrmSltTzData"), [pickTimeZone](QWidget *owner) { return pickTimeZone(owner, {}); });
    RegisterItemOpener(QStringLiteral("TfrmSltTzData"), pickTimeZone);
}
