/*
 * Builds the launcher's two pages by giving each button the step that opens its form and, where
 * needed, a step to run afterwards. Small factories make these steps: setupForm brackets a form
 * with the opening and closing of its table, opener goes through the form registry, and guarded
 * wraps a follow-up step with error handling. The three report buttons call methods of the menu,
 * which check that there are rows before they build and preview a report.
 */
#include "guardtour/TfrmGTMMenu.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "guardtour/TR_GTAnaForm.h"
#include "guardtour/TR_GTLogForm.h"
#include "guardtour/TR_GTSumForm.h"
#include "guardtour/TfrmGTRouteSet.h"
#include "guardtour/TfrmGTSchedSet.h"
#include "guardtour/TfrmGTShiftSet.h"
#include "guardtour/TfrmGTTimeSet.h"
#include "guardtour/TfrmGtLogRpt.h"
#include "report/Report.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "ui/FormRegistry.h"

#include <QTabWidget>

#include <memory>

namespace {

// A step that fails says why and leaves the menu open.
std::function<void()> guarded(std::function<void(Station &)> step)
{
    // The station is looked up when the step runs, not when the menu is built. Without a station
    // the step is skipped silently, and a database error ends in a message instead of leaving the
    // callback.
    return [step = std::move(step)] {
        Station *station = Station::current();
        if (!station)
            return;
        try {
            step(*station);
        } catch (const DbfError &error) {
            ShowError(error.message());
        }
    };
}

// A guard tour setup form between the opening and the closing of its table.
template<class Form> FormOpener setupForm(void (TPortalisDB::*open)(), void (TPortalisDB::*close)())
{
    // The two member pointers are captured by value, so the opener stays valid after setupForm has
    // returned. If the table cannot be opened, the form is never built, close is not called and
    // the result is false.
    return [open, close](QWidget *owner) {
        TPortalisDB &db = PortalisDB();
        try {
            (db.*open)();
        } catch (const DbfError &error) {
            ShowError(error.message(), owner);
            return false;
        }
        {
            // The inner block destroys the form before the table is closed, so nothing in the form
            // can still be using the table at that point.
            Form form(owner);
            form.exec();
        }
        (db.*close)();
        return true;
    };
}

FormOpener opener(const char *key)
{
    // The key is copied into a QString, so the returned function does not depend on the caller's
    // pointer.
    const QString name = QLatin1String(key);
    return [name](QWidget *owner) { return OpenRegistered(name, owner); };
}

// Opens the table when closed; true when it has rows, else "No record found!".
bool hasRows(StationTable &t, QWidget *owner)
{
    // A table opened here is left open, because the report that follows reads from it. An error
    // has its own message and does not also give the one for an empty table.
    try {
        if (!t.active())
            t.open();
        if (t.recordCount() > 0)
            return true;
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
    ShowError(QStringLiteral("No record found!"), owner);
    return false;
}

// The header is filled first so that it is already in place when the preview is shown.
void preview(ReportForm &report, QWidget *owner)
{
    FillReportHeader(report);
    report.report()->Preview(owner);
}

} // namespace

TfrmGTMMenu::TfrmGTMMenu(QWidget *owner)
    : LauncherMenu(QStringLiteral("Guard Tour Management Menu Options"), owner)
{
    setObjectName(QStringLiteral("frmGTMMenu"));
    addPage(QStringLiteral("tbsGTSet"), QStringLiteral("S&etup"));
    pages()->setObjectName(QStringLiteral("pgcGTM"));
    addButton({ QStringLiteral("spbGTTimer"), QStringLiteral("GT &Time Set"), 4, 3, 1, {},
        setupForm<TfrmGTTimeSet>(&TPortalisDB::OpenGTTimerTable, &TPortalisDB::CloseGTTimerTable), {} });
    addButton({ QStringLiteral("spbGTRoute"), QStringLiteral("GT &Route Set"), 4, 3, 2, {},
        setupForm<TfrmGTRouteSet>(&TPortalisDB::OpenGTRouteTable, &TPortalisDB::CloseGTRouteTable), {} });
    addButton({ QStringLiteral("spbGTShift"), QStringLiteral("GT &Shift Set"), 4, 3, 3, {},
        setupForm<TfrmGTShiftSet>(&TPortalisDB::OpenGTShiftTable, &TPortalisDB::CloseGTShiftTable), {} });
    addButton({ QStringLiteral("spbGTSched"), QStringLiteral("GT Sc&hedule Set"), 4, 3, 4, {},
        setupForm<TfrmGTSchedSet>(&TPortalisDB::OpenGTSchedTable, &TPortalisDB::CloseGTSchedTable), {} });
    addButton({ QStringLiteral("spbDoor"), QStringLiteral("&Door Setting"), 1, 3, 1, {}, opener("TfrmDoor"),
        guarded([](Station &s) {
            // The communication object is used only if the station lists it as created; without it
            // there are no door names to reload and the step does nothing.
            if (s.creationOrder().contains(QStringLiteral("communication object")))
                s.comm().LoadDoorNames();
        }) });
    addButton({ QStringLiteral("spbDrGlob"), QStringLiteral("&Global Door"), 1, 3, 2, {}, opener("sbDrGlob"),
        guarded([](Station &s) { s.portalisUtil().LoadSystemParams(); }) });
    addButton({ QStringLiteral("spbCardUser"), QStringLiteral("Card &User"), 2, 2, 3, {},
        [](QWidget *owner) {
            // The table has to be closed before the card user form opens. The step after the form
            // opens it again, but only if it is not already active.
            PortalisDB().CardDispTable.close();
            const bool opened = OpenRegistered(QStringLiteral("TfrmCardUser"), owner);
            return opened;
        },
        guarded([](Station &s) {
            if (!s.portalisDB().CardDispTable.active())
                s.portalisDB().CardDispTable.open();
        }) });

    addPage(QStringLiteral("tbsDetail"), QStringLiteral("De&tail"));
    addGroup(QStringLiteral("gbxProcess"), QStringLiteral("Process"));
    addButton({ QStringLiteral("spbGTLReb"), QStringLiteral("Re&build Log"), 5, 3, 1,
        [](QWidget *o) -> QDialog * { return new TfrmGtLogRpt(o); }, {}, {} });
    addGroup(QStringLiteral("gbxReport"), QStringLiteral("Report"));
    // The report buttons always answer true, also when the table was empty, since the click method
    // has already told the user.
    addButton({ QStringLiteral("spbRGTSum"), QStringLiteral("Su&mmary Listing"), 5, 3, 2, {},
        [this](QWidget *) {
            spbRGTSumClick();
            return true;
        },
        {} });
    addButton({ QStringLiteral("spbRGTDet"), QStringLiteral("Detail &Listing"), 5, 3, 3, {},
        [this](QWidget *) {
            spbRGTDetClick();
            return true;
        },
        {} });
    addButton({ QStringLiteral("spbRGTAna"), QStringLiteral("&Analysis Listing"), 5, 3, 4, {},
        [this](QWidget *) {
            spbRGTAnaClick();
            return true;
        },
        {} });
    pages()->setCurrentIndex(0);
}

// The menu returns to its first page each time it is shown, whatever page was left open before.
void TfrmGTMMenu::FormShow()
{
    pages()->setCurrentIndex(0);
    LauncherMenu::FormShow();
}

void TfrmGTMMenu::spbRGTSumClick()
{
    StationTable &t = PortalisDB().GTSumTable;
    if (!hasRows(t, this))
        return;
    // The report reads through the table that hasRows has just opened. It lives on the stack, so
    // it is gone when the method returns after the preview.
    TR_GTSumForm report(t);
    preview(report, this);
}

void TfrmGTMMenu::spbRGTDetClick()
{
    StationTable &t = PortalisDB().GTLogTable;
    if (!hasRows(t, this))
        return;
    TR_GTLogForm report(t);
    preview(report, this);
}

void TfrmGTMMenu::spbRGTAnaClick()
{
    TPortalisDB &db = PortalisDB();
    // The analysis needs both tables. The check stops at the first one that fails, so the user
    // gets one message and not two.
    if (!hasRows(db.GTSumTable, this) || !hasRows(db.GTLogTable, this))
        return;
    // This report is given no table, so a database error while it is built or previewed is caught
    // here and shown.
    try {
        TR_GTAnaForm report;
        preview(report, this);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}
