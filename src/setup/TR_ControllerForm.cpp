/*
 * Lays out a report that gives each controller a row of columns and, below it, two lines of labels
 * and fields placed by hand in the detail band. Fields are bound by name to the rows of the query
 * passed in, which reach the report through m_rows. Print callbacks translate the captions and
 * turn coded values into words. The hand-placed lines share one running x position, and the band's
 * height is set after them so that it covers the last line.
 */
#include "setup/TR_ControllerForm.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

namespace {

// Millimetres.
constexpr double kLine = 5;
// Top of the first hand-placed line, measured within the detail band; it has to clear the row of
// columns above.
constexpr double kSecondLine = 5.5;
constexpr double kIndent = 6;
// Width kept for the bold heading of each line, so the first label starts at 6 + 30 = 36.
constexpr double kHeading = 30;

// The labels hold English captions; the translation is looked up here, at print time.
void translateLabel(ReportTextItem *, QString &value)
{
    value = TR_ControllerForm::labelText(value);
}

ReportLabel *addLabel(
    ReportBand *band, const QString &caption, double left, double width, double top, bool bold = false)
{
    auto *label = new ReportLabel(band, QString(), caption);
    label->setGeometry(left, top, width, kLine);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->setOnPrint(translateLabel);
    return label;
}

ReportDBText *addField(ReportBand *band, const QString &field, double left, double width, double top)
{
    auto *text = new ReportDBText(band, field, field);
    text->setGeometry(left, top, width, kLine);
    return text;
}

} // namespace

QString TR_ControllerForm::labelText(const QString &caption)
{
    // Two characters long, which chopped(2) relies on: "GSM Mode :" is looked up as "GSM Mode" and
    // then gets its " :" back.
    const QString ending = QStringLiteral(" :");
    if (caption.endsWith(ending))
        return ReportServices::current().translate(caption.chopped(2)) + ending;
    return ReportServices::current().translate(caption);
}

TR_ControllerForm::TR_ControllerForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Controller Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_ControllerForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 28);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    addColumn(QStringLiteral("Type"), QStringLiteral("T_TYPE"), 12);
    addColumn(QStringLiteral("Bus No"), QStringLiteral("T_BUSNO"), 14);
    addColumn(QStringLiteral("Unit No"), QStringLiteral("T_ADDR"), 14);
    addColumn(QStringLiteral("Site Code"), QStringLiteral("T_SITE"), 28);
    addColumn(QStringLiteral("Mode"), QStringLiteral("T_CMODE"), 18)->setOnPrint([](ReportTextItem *, QString &value) {
        // Only a value of exactly 1 reads as Advance; an empty or other value prints as Normal.
        value = value == u'1' ? QStringLiteral("Advance") : QStringLiteral("Normal");
        value = ReportServices::current().translate(value);
    });
    addColumn(QStringLiteral("LCD Header"), QStringLiteral("T_CHEADER"), 45);

    // Under the row: the relays on one line, GSM with the phones on the next.
    ReportBand *band = detailBand();
    addLabel(band, QStringLiteral("Relay Setting"), kIndent, kHeading, kSecondLine, true);
    // The left edge of the next label. Each field is placed at x plus the width of its label, so
    // the two numbers must change together.
    double x = kIndent + kHeading;
    addLabel(band, QStringLiteral("Event Relay :"), x, 30, kSecondLine);
    addField(band, QStringLiteral("T_EVNRELAY"), x + 30, 12, kSecondLine);
    x += 50;
    addLabel(band, QStringLiteral("General Purpose Relay :"), x, 45, kSecondLine);
    addField(band, QStringLiteral("T_GPRTZ"), x + 45, 12, kSecondLine);

    const double third = kSecondLine + kLine;
    addLabel(band, QStringLiteral("GSM Setting"), kIndent, kHeading, third, true);
    x = kIndent + kHeading;
    addLabel(band, QStringLiteral("GSM Mode :"), x, 30, third);
    addField(band, QStringLiteral("T_GSMMODE"), x + 30, 12, third)->setOnPrint([](ReportTextItem *, QString &value) {
        // Anything but Y, a blank included, prints as No.
        value = ReportServices::current().translate(value == u'Y' ? QStringLiteral("Yes") : QStringLiteral("No"));
    });
    x += 50;
    // The pairs start at 86, 136 and 186. Label and field take 26 + 22 = 48 of each step of 50,
    // which leaves 2 between pairs.
    for (int n = 1; n <= 3; ++n) {
        addLabel(band, QStringLiteral("Phone Set #%1 :").arg(n), x, 26, third);
        addField(band, QStringLiteral("T_EPHONE%1").arg(n), x + 26, 22, third);
        x += 50;
    }
    // 10.5 + 5 + 1.5 = 17: the top of the last line, its height and a small margin.
    band->setHeight(third + kLine + 1.5);

    // Must follow the last addColumn, as it reaches only the columns that exist by then.
    for (int c = 0; c < columnCount(); ++c)
        columnTitle(c)->setOnPrint(translateLabel);
    // The report is given the address of m_rows, which as a member lives as long as this object.
    QuickReport1()->setDataSet(&m_rows);
}
