/*
 * Sets up the shared picker TfrmSelData for the controller table and adds one disabled field that
 * names the current controller's type. The constructor fixes the table, the columns and the right
 * for Add New, setTag chooses between the full and the restricted list, and ShowDetail follows the
 * current row.
 */
#include "setup/TfrmSltCtrData.h"

#include "store/Globals.h"
#include "store/Translate.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TfrmSltCtrData::TfrmSltCtrData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltCtrData"));
    setWindowTitle(QStringLiteral("Controller List"));
    TableName = QStringLiteral("Kx7CTRLER.DBF");
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") },
        { QStringLiteral("T_BUSNO"), QStringLiteral("Bus No") },
        { QStringLiteral("T_ADDR"), QStringLiteral("Unit No") },
        { QStringLiteral("T_SITE"), QStringLiteral("Site Code") } });
    showAddNew(ItemRight(1, 2, 1));
    setProperty("tag", 0);

    QWidget *area = detailArea();
    m_edtCType = new QLineEdit(area);
    m_edtCType->setObjectName(QStringLiteral("edtCType"));
    m_edtCType->setEnabled(false);
    auto *layout = new QFormLayout(area);
    layout->addRow(new QLabel(QStringLiteral("Controller Type"), area), m_edtCType);
    resize(760, 360);
}

void TfrmSltCtrData::setTag(int tag)
{
    // Writing the property alone would not change the rows: the filter is set only here.
    setProperty("tag", tag);
    if (tag == 1) {
        // Compared as texts, as the stored codes are.
        setRowFilter([](DbfTable &t) {
            // In text order a T_DMODE of "1" or "2" passes, while "0" and a blank do not.
            return t.fieldByName(QStringLiteral("T_DMODE")).asString() > QLatin1String("0")
                && t.fieldByName(QStringLiteral("T_TYPE")).asString() == QLatin1String("0");
        });
    } else {
        setRowFilter({});
    }
}

int TfrmSltCtrData::tag() const
{
    return property("tag").toInt();
}

void TfrmSltCtrData::ShowDetail()
{
    if (!tblSelData().isOpen() || !tblSelData().hasRecord())
        return;
    // The type text needs both fields, the type and the door mode.
    m_edtCType->setText(
        Translate(ControllerTypeText(fieldValue(QStringLiteral("T_TYPE")), fieldValue(QStringLiteral("T_DMODE")))));
}
