/*
 * Builds a one-line-per-door listing: columns are added in print order, headings are set over some
 * of them, and the query becomes the data set last. Two flag columns pass through a print handler
 * that turns the stored letter into a translated word.
 */
#include "access/TR_DoorSetForm.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportServices.h"

namespace {

// Only an exact "Y" prints as Yes; every other value, an empty one included, prints as No.
void yesNo(ReportTextItem *, QString &value)
{
    value = ReportServices::current().translate(value == u"Y" ? QStringLiteral("Yes") : QStringLiteral("No"));
}

} // namespace

TR_DoorSetForm::TR_DoorSetForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Door Setting Summary Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_DoorSetForm"));
    // Millimetres; the description takes what is left.
    addColumn(QStringLiteral("Door Name"), QStringLiteral("T_NAME"), 26);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    addColumn(QStringLiteral("Controller"), QStringLiteral("T_CTRLTAG"), 26);
    addColumn(QStringLiteral("Bus No"), QStringLiteral("T_BUSNO"), 14);
    addColumn(QStringLiteral("Unit No"), QStringLiteral("T_ADDR"), 14);
    addColumn(QStringLiteral("Door No"), QStringLiteral("T_DOORNO"), 15);
    addColumn(QStringLiteral("L.Rel"), QStringLiteral("T_LOCK"), 13);
    addColumn(QStringLiteral("D.Open"), QStringLiteral("T_OPEN"), 14);
    addColumn(QStringLiteral("Mode"), QStringLiteral("T_SEC"), 17)->setOnPrint(yesNo);
    addColumn(QStringLiteral("Recording"), QStringLiteral("T_TIMEATT"), 20)->setOnPrint(yesNo);
    addColumn(QStringLiteral("Entry"), QStringLiteral("T_INZONE"), 14);
    addColumn(QStringLiteral("Exit"), QStringLiteral("T_OUTZONE"), 14);
    // Positions count from 0: 6 is "L.Rel" and the 2 takes in "D.Open" beside it. A column
    // inserted before them shifts this group and the three below.
    addColumnGroup(QStringLiteral("Time Set"), 6, 2);
    addColumnGroup(QStringLiteral("Security"), 8, 1);
    addColumnGroup(QStringLiteral("Attendance"), 9, 1);
    addColumnGroup(QStringLiteral("Anti-Passback"), 10, 2);
    QuickReport1()->setDataSet(&m_rows);
}
