/*
 * Ties the department table to the shared name and description form: the descriptor gives the
 * table with its open and pack methods, and the inherited code does the editing.
 */
#include "setup/TfrmDept.h"

#include "store/TPortalisDB.h"

namespace {

SetupFormDescriptor deptDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Department Setting");
    d.component = QStringLiteral("Dept");
    d.topBarName = QStringLiteral("pnlTopBar");
    d.table = &TPortalisDB::DepartTable;
    d.open = &TPortalisDB::OpenDepartTable;
    d.pack = &TPortalisDB::PackDepartTable;
    return d;
}

} // namespace

TfrmDept::TfrmDept(QWidget *owner)
    : NameDescSetupForm(deptDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmDept"));
}
