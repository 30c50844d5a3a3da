/*
 * Lists time sets with their first eight windows as readable text. The constructor declares the
 * calculated fields INTERVAL1 to INTERVAL8 and gives each a column. The callback passed to
 * setCalcFields fills them through windowText from the stored start and end times.
 */
#include "guardtour/TfrmSltGTTsData.h"

#include "store/Globals.h"

#include <QLineEdit>
#include <QTableView>

namespace {

QString fieldText(DbfTable &t, const QString &field)
{
    return t.fieldByName(field).asString();
}

// "0800" and "0810" read "08:00 - 08:10".
QString windowText(DbfTable &t, int n)
{
    // The number is padded to two digits, so n = 1 reads T_START01 and T_END01. An empty pair
    // gives ": - :".
    const QString start = fieldText(t, QString::asprintf("T_START%02d", n));
    const QString end = fieldText(t, QString::asprintf("T_END%02d", n));
    return start.mid(0, 2) + u':' + start.mid(2, 2) + QStringLiteral(" - ") + end.mid(0, 2) + u':' + end.mid(2, 2);
}

} // namespace

TfrmSltGTTsData::TfrmSltGTTsData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltGTTsData"));
    setWindowTitle(QStringLiteral("Guard Tour Time Set List"));
    TableName = QStringLiteral("Kx7GTTIMER.DBF");
    searchEdit()->setObjectName(QStringLiteral("edtSKey"));
    QStringList names;
    QList<TableGridModel::Column> columns { { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") } };
    for (int n = 1; n <= 8; ++n) {
        names << QStringLiteral("INTERVAL%1").arg(n);
        columns.append({ names.last(), QStringLiteral("Set #%1").arg(n) });
    }
    tblSelData().setCalcFields(names, [](DbfTable &t) {
        // These names must match the ones declared above. A window takes at most 5 + 3 + 5 = 13
        // characters, so left(13) keeps it whole.
        for (int n = 1; n <= 8; ++n)
            t.fieldByName(QStringLiteral("INTERVAL%1").arg(n)).setAsString(windowText(t, n).left(13));
    });
    setColumns(columns);
    showAddNew(ItemRight(4, 3, 1));
    resize(900, 380);
}
