/*
 * Sets up the shared picker for door access levels: the table file, the columns and the right for
 * Add New. The validity dates come from two calculated fields, which turn the stored year-first
 * texts into day-first ones for display only.
 */
#include "access/TfrmSltAccData.h"

#include "store/Globals.h"

#include <QLineEdit>
#include <QTableView>

namespace {

// "yyyy/mm/dd" as "dd/mm/yyyy".
QString dayMonthYear(DbfTable &t, const char *field)
{
    // Cuts by position: "2024/03/09" gives "09", "03" and "2024", hence "09/03/2024". An empty
    // date gives "//".
    const QString date = t.fieldByName(QLatin1String(field)).asString();
    return date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4);
}

} // namespace

TfrmSltAccData::TfrmSltAccData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltAccData"));
    setWindowTitle(QStringLiteral("Door Accessibility List"));
    TableName = QStringLiteral("Kx7DACC.DBF");
    dbgSelData()->setObjectName(QStringLiteral("dbgAccess"));
    searchEdit()->setObjectName(QStringLiteral("edtSKey"));
    // The names listed here must match those in setColumns below, since the grid shows StartDate
    // and EndDate like stored fields.
    tblSelData().setCalcFields({ QStringLiteral("StartDate"), QStringLiteral("EndDate") }, [](DbfTable &t) {
        t.fieldByName(QStringLiteral("StartDate")).setAsString(dayMonthYear(t, "T_SDATE"));
        t.fieldByName(QStringLiteral("EndDate")).setAsString(dayMonthYear(t, "T_EDATE"));
    });
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") },
        { QStringLiteral("StartDate"), QStringLiteral("StartDate") },
        { QStringLiteral("EndDate"), QStringLiteral("EndDate") } });
    showAddNew(ItemRight(1, 3, 3));
    resize(560, 400);
    move(160, 120);
}

void TfrmSltAccData::FormShow()
{
    // Its designed place: the picker family centres itself, this list does not.
    TfrmSelData::FormShow();
    move(160, 120);
}
