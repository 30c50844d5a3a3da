/*
 * Fills a launcher menu with three entries, each joining an item right to a function that creates
 * its dialog on demand.
 */
#include "setup/TfrmSysSoftMenu.h"

#include "setup/TChgPassForm.h"
#include "setup/TfrmCmdAcc.h"
#include "setup/TfrmSysUser.h"
#include "store/TPortalisDB.h"

TfrmSysSoftMenu::TfrmSysSoftMenu(QWidget *owner)
    : LauncherMenu(QStringLiteral("Software Setting Menu Options"), owner)
{
    setObjectName(QStringLiteral("frmSysSoftMenu"));
    addButton({ QStringLiteral("spbCmdAcc"), QStringLiteral("Command &Accessibility"), 1, 1, 2,
        [](QWidget *o) -> QDialog * { return new TfrmCmdAcc(o); }, {}, {} });
    addButton({ QStringLiteral("spbSysUser"), QStringLiteral("Software &User"), 1, 1, 3,
        [](QWidget *o) -> QDialog * { return new TfrmSysUser(o); }, {}, {} });
    // The last function is the step that follows the closed dialog; the two entries above leave it
    // empty.
    addButton({ QStringLiteral("spbPwdSet"), QStringLiteral("&Password Setting"), 1, 1, 4,
        [](QWidget *o) -> QDialog * { return new TChgPassForm(o); }, {}, [] { PortalisDB().PackSysUserTable(); } });
}
