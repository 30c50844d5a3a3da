/*
 * Sets up TfrmSelData to list shift sets, each of which ties a time set to a route set.
 */
#include "guardtour/TfrmSltGTShData.h"

#include "store/Globals.h"

#include <QLineEdit>

TfrmSltGTShData::TfrmSltGTShData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltGTShData"));
    setWindowTitle(QStringLiteral("Guard Tour Shift Set List"));
    TableName = QStringLiteral("Kx7GTSHIFT.DBF");
    searchEdit()->setObjectName(QStringLiteral("edtSKey"));
    // T_TSNO and T_RTNO appear as stored codes; the log builder looks them up as T_NAME in
    // Kx7GTTIMER and Kx7GTROUTE.
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") },
        { QStringLiteral("T_TSNO"), QStringLiteral("GT Time Set") },
        { QStringLiteral("T_RTNO"), QStringLiteral("GT Route Set") } });
    showAddNew(ItemRight(4, 3, 3));
    resize(640, 380);
}
