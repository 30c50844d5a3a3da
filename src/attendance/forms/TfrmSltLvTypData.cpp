/*
 * Sets up the inherited picker for the leave type table with its title, table, columns and the
 * right to add a type.
 */
#include "attendance/forms/TfrmSltLvTypData.h"

#include "store/Globals.h"

#include <QLineEdit>
#include <QTableView>

TfrmSltLvTypData::TfrmSltLvTypData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltLvTypData"));
    setWindowTitle(QStringLiteral("Leave Type List"));
    TableName = QStringLiteral("Kx7LVTYPE.DBF");
    dbgSelData()->setObjectName(QStringLiteral("dbgLvType"));
    searchEdit()->setObjectName(QStringLiteral("edtSKey"));
    // Each pair is a field and its heading, so T_LTYPE appears as "Annual Leave".
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") },
        { QStringLiteral("T_LTYPE"), QStringLiteral("Annual Leave") } });
    showAddNew(ItemRight(4, 2, 1));
}
