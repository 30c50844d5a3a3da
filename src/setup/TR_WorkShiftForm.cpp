/*
 * Builds a listing of four lines per shift. The first line is made of ordinary columns, whose
 * order fixes the indexes the rest relies on: the name is 0, day d has 1 + 2 * d and 2 + 2 * d,
 * and the grace time comes last. The later lines are placed by hand and take their position and
 * width from those columns, so the columns must be added first.
 */
#include "setup/TR_WorkShiftForm.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"
#include "setup/TimeZoneDays.h"
#include "setup/WorkShiftTimes.h"

namespace {
// Millimetres.
constexpr double kLine = 5.5;
constexpr double kName = 44;
constexpr double kTime = 10;
} // namespace

TR_WorkShiftForm::TR_WorkShiftForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Working Shift Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_WorkShiftForm"));
    // Twenty columns fit the page in a smaller type.
    QFont small = QuickReport1()->font();
    small.setPointSizeF(8);
    QuickReport1()->setFont(small);
    setRowNumbers(false);

    addColumn(QStringLiteral("Shift Name"), QStringLiteral("T_NAME"), kName);
    for (int d = 0; d < int(kTimeZoneDays.size()); ++d) {
        const WorkShiftFields f = WorkShiftDayFields(d);
        addColumn(QStringLiteral("Start"), f.start, kTime, Qt::AlignHCenter);
        addColumn(QStringLiteral("End"), f.end, kTime, Qt::AlignHCenter);
        // For d = 0 the group spans columns 1 and 2, for d = 8 columns 17 and 18.
        addColumnGroup(QLatin1String(kTimeZoneDays[size_t(d)].label), 1 + 2 * d, 2);
    }
    // The name and the eighteen day columns before it take 44 + 18 * 10 = 224 mm.
    addColumn(QStringLiteral("Out Grace Time (min)"), QStringLiteral("T_GRACE"), 0, Qt::AlignHCenter);
    // The longest title, in what the day columns leave.
    ReportLabel *graceTitle = columnTitle(columnCount() - 1);
    QFont titleFont = graceTitle->font();
    titleFont.setPointSizeF(7);
    graceTitle->setFont(titleFont);

    ReportBand *detail = detailBand();
    // The column line and the three placed below it: 4 * 5.5 = 22 mm. Another line needs more
    // height here.
    detail->setHeight(4 * kLine);
    const QRectF name = columnField(0)->geometry();
    const char *rowLabels[]
        = { "Minimum Work Time (min) :", "Meal Break Shift Setting :", "Meal Break Deduction Time :" };
    for (int line = 1; line <= 3; ++line) {
        auto *label
            = new ReportLabel(detail, QStringLiteral("lblLine%1").arg(line), QLatin1String(rowLabels[line - 1]));
        label->setGeometry(name.left(), line * kLine, name.width(), kLine);
        followColumn(label, 0);
        // Printed without its " :".
        label->setOnPrint(
            [](ReportTextItem *, QString &value) { value = ReportServices::current().translate(value.chopped(2)); });
    }
    // A field printed on a later line under a column of the first.
    const auto under = [this, detail](int columnIndex, int line, const QString &field) {
        const ReportDBText *column = columnField(columnIndex);
        const QRectF g = column->geometry();
        // A row is printed from the names the file keeps, ten characters at
        // most: T_MBMONDEDT is stored as T_MBMONDED.
        auto *text = new ReportDBText(detail, field, field.left(10));
        // Left edge and width are the column's own, so the value stands exactly under it.
        text->setGeometry(g.left(), line * kLine, g.width(), kLine);
        text->setAlignment(column->alignment());
        followColumn(text, columnIndex);
    };
    for (int d = 0; d < int(kTimeZoneDays.size()); ++d) {
        const WorkShiftFields f = WorkShiftDayFields(d);
        const int start = 1 + 2 * d;
        const int end = 2 + 2 * d;
        // The minimum and the deduction are single values and go under Start; the meal break has
        // two bounds and fills both columns.
        under(start, 1, f.minimum);
        under(start, 2, f.breakStart);
        under(end, 2, f.breakEnd);
        under(start, 3, f.deduction);
    }
    QuickReport1()->setDataSet(&m_rows);
}
