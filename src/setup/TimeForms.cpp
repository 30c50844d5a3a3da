#include "setup/TimeForms.h"

#include "dbase/DbfError.h"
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

void reloadCache(bool (TPortalisUtil::*cache)(int))
{
    try {
        (Station::current()->portalisUtil().*cache)(1);
    } catch (const DbfError &error) {
        ShowError(error.message());
    }
}

// Shows the picker on start; on OK puts the data module's table on the row picked.
template<class Picker>
bool pick(QWidget *owner, const QString &start, StationTable TPortalisDB::*table, void (TPortalisDB::*open)())
{
    Picker picker(owner);
    picker.StartValue = start;
    picker.StartMatch = TfrmSelData::Match::Exact;
    if (picker.exec() != QDialog::Accepted)
        return false;
    const QString picked = picker.fieldValue(QStringLiteral("T_NAME"));
    TPortalisDB &db = Station::current()->portalisDB();
    StationTable &t = db.*table;
    try {
        if (!t.active())
            (db.*open)();
        if (t.indexName().compare(QStringLiteral("I_NAME"), Qt::CaseInsensitive) != 0)
            t.setIndex(QStringLiteral("I_NAME"));
        if (picked.isEmpty() || !t.findKey(picked))
            return false;
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
    return true;
}

} // namespace

void RegisterTimeSetForms()
{
    RegisterSetupForm(
        kTimeSetFile, [](QWidget *owner) { return new TfrmTimeSet(owner); },
        [] { reloadCache(qOverload<int>(&TPortalisUtil::TimeSetCache)); });
    RegisterListingReport(
        kTimeSetFile, { [](DbfQuery &qryWork, QObject *owner) { return new TR_TimeSetForm(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("sbTimeSet"), [](QWidget *owner) { return OpenSetupForm(kTimeSetFile, owner); });
    const auto pickTimeSet = [](QWidget *owner, const QString &start) {
        return pick<TfrmSltTSData>(owner, start, &TPortalisDB::TimeSetTable, &TPortalisDB::OpenTimeSetTable);
    };
    RegisterOpener(QStringLiteral("TfrmSltTSData"), [pickTimeSet](QWidget *owner) { return pickTimeSet(owner, {}); });
    RegisterItemOpener(QStringLiteral("TfrmSltTSData"), pickTimeSet);
}

void RegisterTimeZoneForms()
{
    RegisterSetupForm(
        kTimeZoneFile, [](QWidget *owner) { return new TfrmTimeZone(owner); },
        [] { reloadCache(&TPortalisUtil::TimeZoneCache); });
    RegisterListingReport(
        kTimeZoneFile, { [](DbfQuery &qryWork, QObject *owner) { return new TR_TimeZoneForm(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("sbTimeZone"), [](QWidget *owner) { return OpenSetupForm(kTimeZoneFile, owner); });
    const auto pickTimeZone = [](QWidget *owner, const QString &start) {
        return pick<TfrmSltTzData>(owner, start, &TPortalisDB::TimeZoneTable, &TPortalisDB::OpenTimeZoneTable);
    };
    RegisterOpener(QStringLiteral("TfrmSltTzData"), [pickTimeZone](QWidget *owner) { return pickTimeZone(owner, {}); });
    RegisterItemOpener(QStringLiteral("TfrmSltTzData"), pickTimeZone);
}
