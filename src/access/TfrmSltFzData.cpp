#include "access/TfrmSltFzData.h"

#include "store/Globals.h"

#include <QLineEdit>

namespace {

QString field(const char *pattern, int n)
{
    return QString::asprintf(pattern, n);
}

} // namespace

TfrmSltFzData::TfrmSltFzData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltFzData"));
    setWindowTitle(QStringLiteral("Floor Zone List"));
    TableName = QStringLiteral("Kx7FZONE.DBF");
    searchEdit()->setObjectName(QStringLiteral("edtSKey"));
    QList<TableGridModel::Column> columns { { QStringLiteral("T_NAME"), QStringLiteral("Fz No") },
        { QStringLiteral("T_DESC"), QStringLiteral("Desc.") } };
    for (int n = 1; n <= 6; ++n)
        columns.append({ field("RANGE%d", n), QStringLiteral("Range Set #%1").arg(n) });
    setColumns(columns);
    // The picker reads the file through a handle of its own: the ranges are
    // shown as the data module's table shows them, first floor " - " last.
    QStringList ranges;
    for (int n = 1; n <= 6; ++n)
        ranges << field("RANGE%d", n);
    tblSelData().setCalcFields(ranges, [](DbfTable &t) {
        for (int n = 1; n <= 6; ++n)
            t.fieldByName(field("RANGE%d", n))
                .setAsString((t.fieldByName(field("T_START%02d", n)).asString() + QStringLiteral(" - ")
                    + t.fieldByName(field("T_END%02d", n)).asString())
                                 .left(10));
    });
    showAddNew(ItemRight(1, 4, 1));
    resize(900, 380);
}
