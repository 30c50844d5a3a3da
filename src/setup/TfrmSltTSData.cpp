/*
 * Configures the shared picker TfrmSelData for the time set table, with three interval columns
 * beside name and description.
 */
#include "setup/TfrmSltTSData.h"

#include "store/Globals.h"
#include "store/TPortalisDB.h"

#include <QTableView>

TfrmSltTSData::TfrmSltTSData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltTSData"));
    setWindowTitle(QStringLiteral("Time Set List"));
    TableName = QStringLiteral("Kx7TIMESET.DBF");
    dbgSelData()->setObjectName(QStringLiteral("dbgTimeSet"));
    // Done before setColumns names INTERVAL1 to INTERVAL3, so that the table can supply the
    // interval fields the grid asks for.
    TPortalisDB::AddTimeSetIntervals(tblSelData());
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Time Set") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") },
        { QStringLiteral("INTERVAL1"), QStringLiteral("Set #1") },
        { QStringLiteral("INTERVAL2"), QStringLiteral("Set #2") },
        { QStringLiteral("INTERVAL3"), QStringLiteral("Set #3") } });
    showAddNew(ItemRight(2, 1, 1));
    resize(720, 380);
}
