/*
 * Lays out a report over the rows of the query it is given: a line of eight columns, below it two
 * labelled groups of values in the detail band, and a summary band that sums AMOUNT. The
 * constructor does all the placing. Afterwards only the handler on the preparing signal acts,
 * bringing the total's label to the font size of the sum.
 */
#include "cards/TR_CarParkSetForm.h"

#include "cards/CardReportPrint.h"
#include "report/Report.h"
#include "report/ReportAggregate.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"

namespace {

// Millimetres.
constexpr double kFirstLine = 6;
constexpr double kRow = 4.5;

// One label and value pair of the detail band. left is in millimetres, row counts steps of kRow
// down from kFirstLine, and date selects the narrower box and the date format.
struct Labelled
{
    const char *label;
    const char *field;
    double left;
    int row;
    bool date = false;
};

} // namespace

TR_CarParkSetForm::TR_CarParkSetForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Car Park Collection Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_CarParkSetForm"));
    addColumn(QStringLiteral("Site"), QStringLiteral("T_SITE"), 24);
    addColumn(QStringLiteral("Bay No"), QStringLiteral("T_BAYNO"), 30);
    addColumn(QStringLiteral("Card No"), QStringLiteral("T_CARDNO"), 22);
    addColumn(QStringLiteral("Card Name"), QStringLiteral("T_NAME"));
    addColumn(QStringLiteral("Invoice No"), QStringLiteral("T_INVOICE"), 30);
    addColumn(QStringLiteral("Station"), QStringLiteral("T_BAYSTAT"), 30);
    PrintMoney(addColumn(QStringLiteral("Fee"), QStringLiteral("FEE"), 22, Qt::AlignRight));
    // Kept in a variable because the sum in the summary band copies its place and alignment.
    ReportDBText *amount = addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT"), 22, Qt::AlignRight);
    PrintMoney(amount);

    ReportBand *band = detailBand();
    QFont bold = QuickReport1()->font();
    bold.setBold(true);
    const auto heading = [&](const char *caption, double left) {
        auto *label = new ReportLabel(band, QString(), QLatin1String(caption));
        label->setFont(bold);
        label->setGeometry(left, kFirstLine, 60, kRow);
        PrintColonLabel(label);
    };
    heading("Detail", 12);
    heading("Validation Date", 150);
    const Labelled values[] = {
        { "Company :", "T_CONAME", 14, 1 },
        { "Vehicle No.1 :", "T_CARNO1", 14, 2 },
        { "Vehicle No.2 :", "T_CARNO2", 14, 3 },
        { "From :", "T_SDATE", 152, 1, true },
        { "To :", "T_EDATE", 152, 2, true },
    };
    for (const Labelled &v : values) {
        // Row 0 belongs to the headings, so values start at row 1; row 2 lies at 6 + 2 * 4.5 = 15
        // mm.
        const double top = kFirstLine + v.row * kRow;
        auto *label
            = new ReportLabel(band, QStringLiteral("lbl") + QLatin1String(v.field) + u'D', QLatin1String(v.label));
        label->setGeometry(v.left, top, 26, kRow);
        PrintColonLabel(label);
        auto *field = new ReportDBText(band, QLatin1String(v.field) + u'D', QLatin1String(v.field));
        // The value starts 1 mm after its 26 mm label: "From :" stands at 152 and its date at 179.
        field->setGeometry(v.left + 27, top, v.date ? 30 : 90, kRow);
        if (v.date)
            PrintDayMonthYear(field);
    }
    // Four rows, headings included, make 6 + 18 + 2 = 26 mm; a fifth row needs the 4 raised.
    band->setHeight(kFirstLine + 4 * kRow + 2);

    m_summary = QuickReport1()->addBand(ReportBand::Summary, 8, QStringLiteral("SummaryBand"));
    auto *total = new ReportLabel(m_summary, QStringLiteral("lblTotal"), QStringLiteral("Total :"));
    total->setFont(bold);
    PrintColonLabel(total);
    auto *sum
        = new ReportAggregate(m_summary, QStringLiteral("SumAmount"), ReportAggregate::Sum, QStringLiteral("AMOUNT"));
    sum->setDecimals(2);
    sum->setAlignment(amount->alignment());
    PrintMoney(sum);
    const QRectF at = amount->geometry();
    sum->setGeometry(at.left(), 1.5, at.width(), kRow);
    // Ends 2 mm left of the sum, being 28 wide and starting 30 before it.
    total->setGeometry(at.left() - 30, 1.5, 28, kRow);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The index means Amount only while that is the last column added.
    followColumn(sum, columnCount() - 1);
    followColumn(total, columnCount() - 1);
    // The total takes the size its column's texts are laid out at, as its label does.
    connect(QuickReport1(), &Report::preparing, this, [total, sum] {
        QFont font = total->font();
        font.setPointSizeF(sum->font().pointSizeF());
        total->setFont(font);
    });

    QuickReport1()->setPrintIfEmpty(true);
    QuickReport1()->setDataSet(&m_rows);
}
