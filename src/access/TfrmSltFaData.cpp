/*
 * Sets up the shared picker for floor access levels, listed by number and description.
 */
#include "access/TfrmSltFaData.h"

#include "store/Globals.h"

#include <QLineEdit>
#include <QPushButton>

TfrmSltFaData::TfrmSltFaData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltFaData"));
    setWindowTitle(QStringLiteral("Floor Accessibility List"));
    TableName = QStringLiteral("Kx7FACC.DBF");
    searchEdit()->setObjectName(QStringLiteral("ledSKey"));
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") } });
    // The button is looked up by object name; if none is found, the picker works on without a
    // default set here.
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("bbnOK")))
        ok->setDefault(true);
    showAddNew(ItemRight(1, 4, 2));
}
