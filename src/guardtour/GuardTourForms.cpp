/*
 * Fills the shared registries with factories for the guard tour forms, listings, pickers and menu.
 * Setup forms and listings are registered under the file name of their table; openers and pickers
 * are registered under a form key. The form keys of the setup forms lead back to the table file
 * name through OpenSetupForm. Nothing is created here at registration: the callbacks build the
 * forms and reach the data module when they run.
 */
#include "guardtour/GuardTourForms.h"

#include "guardtour/TR_GTRouteForm.h"
#include "guardtour/TR_GTScheduleForm.h"
#include "guardtour/TR_GTShiftForm.h"
#include "guardtour/TR_GTTimerForm.h"
#include "guardtour/TfrmGTMMenu.h"
#include "guardtour/TfrmGTRouteSet.h"
#include "guardtour/TfrmGTSchedSet.h"
#include "guardtour/TfrmGTShiftSet.h"
#include "guardtour/TfrmGTTimeSet.h"
#include "guardtour/TfrmSltGTRtData.h"
#include "guardtour/TfrmSltGTShData.h"
#include "guardtour/TfrmSltGTTsData.h"
#include "kit/PickRow.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

#include <memory>

namespace {

// These strings are built during static initialisation, so RegisterGuardTourForms must not be
// called from the static initialiser of another source file, where it could run before they exist.
const QString kTimeSetFile = QStringLiteral("Kx7GTTIMER.DBF");
const QString kRouteFile = QStringLiteral("Kx7GTROUTE.DBF");
const QString kShiftFile = QStringLiteral("Kx7GTSHIFT.DBF");
const QString kScheduleFile = QStringLiteral("Kx7GTSCHED.DBF");

// The setup form of a table; a table the form found closed (opened from a
// picker's Add New) is closed again when the form has closed.
template<class Form> void registerSetupForm(const QString &file, StationTable TPortalisDB::*table)
{
    // The two callbacks share this flag, which has to outlive the present call, hence the shared
    // pointer. It starts as true so that the closing callback leaves the table alone if no form
    // was ever made. The state is read before the form is constructed, because the form may open
    // the table itself.
    auto wasOpen = std::make_shared<bool>(true);
    RegisterSetupForm(
        file,
        [wasOpen, table](QWidget *owner) {
            *wasOpen = (PortalisDB().*table).active();
            return new Form(owner);
        },
        [wasOpen, table] {
            if (!*wasOpen)
                (PortalisDB().*table).close();
        });
}

template<class Picker>
void registerPicker(const QString &key, StationTable TPortalisDB::*table, void (TPortalisDB::*open)())
{
    // Both openers use the same key; the plain one passes an empty start.
    RegisterOpener(key, [table, open](QWidget *owner) { return PickRow<Picker>(owner, {}, table, open); });
    RegisterItemOpener(key,
        [table, open](QWidget *owner, const QString &start) { return PickRow<Picker>(owner, start, table, open); });
}

} // namespace

void RegisterGuardTourForms()
{
    // Form, file and table member must belong together. The table members share one type, so the
    // compiler does not notice a mismatched pair.
    registerSetupForm<TfrmGTTimeSet>(kTimeSetFile, &TPortalisDB::GTTimerTable);
    registerSetupForm<TfrmGTRouteSet>(kRouteFile, &TPortalisDB::GTRouteTable);
    registerSetupForm<TfrmGTShiftSet>(kShiftFile, &TPortalisDB::GTShiftTable);
    registerSetupForm<TfrmGTSchedSet>(kScheduleFile, &TPortalisDB::GTSchedTable);
    RegisterListingReport(
        kTimeSetFile, { [](DbfQuery &qryWork, QObject *owner) { return new TR_GTTimerForm(qryWork, owner); }, {} });
    RegisterListingReport(
        kRouteFile, { [](DbfQuery &qryWork, QObject *owner) { return new TR_GTRouteForm(qryWork, owner); }, {} });
    RegisterListingReport(
        kShiftFile, { [](DbfQuery &qryWork, QObject *owner) { return new TR_GTShiftForm(qryWork, owner); }, {} });
    RegisterListingReport(
        kScheduleFile, { [](DbfQuery &qryWork, QObject *owner) { return new TR_GTScheduleForm(qryWork, owner); }, {} });
    // These go through the file name instead of making the form here, so that the table handling
    // of registerSetupForm applies to them too.
    RegisterOpener(QStringLiteral("TfrmGTShiftSet"), [](QWidget *owner) { return OpenSetupForm(kShiftFile, owner); });
    RegisterOpener(
        QStringLiteral("TfrmGTSchedSet"), [](QWidget *owner) { return OpenSetupForm(kScheduleFile, owner); });
    RegisterOpener(QStringLiteral("TfrmGTTimeSet"), [](QWidget *owner) { return OpenSetupForm(kTimeSetFile, owner); });
    RegisterOpener(QStringLiteral("TfrmGTRouteSet"), [](QWidget *owner) { return OpenSetupForm(kRouteFile, owner); });
    RegisterOpener(QStringLiteral("GuardTour1"), [](QWidget *owner) {
        // The menu is destroyed as soon as exec() returns. Its result is not used: the opener
        // reports true however the menu was left.
        const auto menu = std::make_unique<TfrmGTMMenu>(owner);
        menu->exec();
        return true;
    });
    registerPicker<TfrmSltGTTsData>(
        QStringLiteral("TfrmSltGTTsData"), &TPortalisDB::GTTimerTable, &TPortalisDB::OpenGTTimerTable);
    registerPicker<TfrmSltGTRtData>(
        QStringLiteral("TfrmSltGTRtData"), &TPortalisDB::GTRouteTable, &TPortalisDB::OpenGTRouteTable);
    registerPicker<TfrmSltGTShData>(
        QStringLiteral("TfrmSltGTShData"), &TPortalisDB::GTShiftTable, &TPortalisDB::OpenGTShiftTable);
}
