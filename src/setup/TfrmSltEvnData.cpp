/*
 * Configures the shared picker TfrmSelData for the event relay table: its title, its three columns
 * and the item right behind Add New. Everything else is left to the base class.
 */
#include "setup/TfrmSltEvnData.h"

#include "store/Globals.h"

TfrmSltEvnData::TfrmSltEvnData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltEvnData"));
    setWindowTitle(QStringLiteral("Event Relay List"));
    TableName = QStringLiteral("Kx7EVNRELAY.DBF");
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") },
        { QStringLiteral("T_DURA"), QStringLiteral("Duration (secs.)") } });
    showAddNew(ItemRight(1, 2, 2));
    resize(620, 360);
}
