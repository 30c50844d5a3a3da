/*
 * Builds a menu of buttons that open the card user forms, each button carrying a callable that
 * opens its form. Most callables come from two small factories that look a form up by registry key
 * or by table file. The card PIN button has its own static handler, which checks the current
 * software user's permission and then the card user table before it opens anything. The door
 * access button also has a step that refreshes cached access groups.
 */
#include "cards/TfrmDtCardSetMenu.h"

#include "cards/TfrmChgCdPIN.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

namespace {

FormOpener opener(const char *key)
{
    // The lambda keeps a QLatin1String, which points at the characters and does not copy them. The
    // key must therefore outlive the menu, as the string literals passed below do.
    return [key = QLatin1String(key)](QWidget *owner) { return OpenRegistered(key, owner); };
}

FormOpener setupForm(const char *file)
{
    return [file = QLatin1String(file)](QWidget *owner) { return OpenSetupForm(file, owner); };
}

// T_CHGPIN of the current user's row of the software user table, found by
// its key through a handle of its own; empty when the user has no row.
bool currentUserRow(QString &chgPin)
{
    DbfTable users;
    users.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7SYSUSER.DBF"),
        FindTableDef(QStringLiteral("Kx7SYSUSER.DBF"))->indexes, DbfTable::ReadOnly);
    users.setIndex(QStringLiteral("I_USERID"));
    const QString id = CurrentUser().userId;
    // A blank user id is refused before the search, so it can never match a row.
    if (id.trimmed().isEmpty() || !users.findKey(id))
        return false;
    chgPin = users.fieldByName(QStringLiteral("T_CHGPIN")).asString();
    return true;
}

} // namespace

TfrmDtCardSetMenu::TfrmDtCardSetMenu(QWidget *owner)
    : LauncherMenu(QStringLiteral("Card User Setting Menu Options"), owner)
{
    setObjectName(QStringLiteral("frmDtCardSetMenu"));
    addButton({ QStringLiteral("spbDepartment"), QStringLiteral("&Department"), 2, 2, 1, {}, setupForm("Kx7DEPART.DBF"),
        {} });
    addButton({ QStringLiteral("spbJob"), QStringLiteral("&Job Title"), 2, 2, 2, {}, setupForm("Kx7JOB.DBF"), {} });
    addButton({ QStringLiteral("spbCardSet"), QStringLiteral("Card &User"), 2, 2, 3, {}, opener("TfrmCardUser"), {} });
    addButton({ QStringLiteral("spbCardPIN"), QStringLiteral("Card &PIN Setting"), 2, 2, 4, {},
        &TfrmDtCardSetMenu::spbCardPINClick, {} });
    addButton(
        { QStringLiteral("spbWorkShift"), QStringLiteral("&Working Shift"), 2, 1, 4, {}, opener("TfrmWorkShift"), {} });
    addButton(
        { QStringLiteral("spbDrAcc"), QStringLiteral("Door &Accessibility"), 1, 3, 3, {}, opener("TfrmDrAccSet"), [] {
             // Forms that read access groups see the levels as edited.
             try {
                 Station::current()->portalisUtil().AccessGroupCache(1);
             } catch (const DbfError &error) {
                 ShowError(error.message());
             }
         } });
    addButton({ QStringLiteral("spbGTShift"), QStringLiteral("&Guard Tour Shift"), 4, 3, 3, {},
        opener("TfrmGTShiftSet"), {} });
}

bool TfrmDtCardSetMenu::spbCardPINClick(QWidget *owner)
{
    TPortalisDB &db = PortalisDB();
    try {
        QString chgPin;
        // A user without a row is turned away with no message; the violation warning below is for
        // a row that exists but does not hold "Y".
        if (!currentUserRow(chgPin))
            return false;
        if (chgPin != u"Y") {
            ShowMessageBox(ProductName(),
                { QStringLiteral("Warning :"), QStringLiteral("Command Accessibility violation!") }, 2, owner);
            return false;
        }
        // The shared table is opened only if it is not open yet, since the record count below
        // needs it.
        if (!db.UserTable.active())
            db.OpenUserTable();
        if (db.UserTable.recordCount() == 0) {
            ShowError(QStringLiteral("No record found!"), owner);
            return false;
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
    // Reached only when all checks have passed. The result true tells the caller that the form was
    // run, whatever the user did in it.
    TfrmChgCdPIN form(owner);
    form.exec();
    return true;
}
