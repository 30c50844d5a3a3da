/*
 * Gives TfrmSelData the table, columns and Add New right it needs to list route sets, and adds no
 * behaviour of its own.
 */
#include "guardtour/TfrmSltGTRtData.h"

#include "store/Globals.h"

#include <QLineEdit>

TfrmSltGTRtData::TfrmSltGTRtData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltGTRtData"));
    setWindowTitle(QStringLiteral("Guard Tour Route Set List"));
    // Assigned once the base constructor has finished, so TfrmSelData can use this name only after
    // that.
    TableName = QStringLiteral("Kx7GTROUTE.DBF");
    searchEdit()->setObjectName(QStringLiteral("edtSKey"));
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") },
        { QStringLiteral("T_CTLTAG"), QStringLiteral("Controller") },
        { QStringLiteral("T_BUSNO"), QStringLiteral("Bus No") },
        { QStringLiteral("T_UNITNO"), QStringLiteral("Unit No") },
        { QStringLiteral("T_COUNT"), QStringLiteral("Count") } });
    showAddNew(ItemRight(4, 3, 2));
    resize(720, 380);
}
