#include "setup/TR_EvnRelayForm.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

namespace {

// Millimetres.
constexpr double kLine = 4.5;
constexpr double kFirstLine = 6;
constexpr double kPairWidth = 128;
constexpr double kCodeLabel = 18;
constexpr double kCode = 12;
constexpr double kTextLabel = 32;
constexpr int kPairsPerLine = 2;
constexpr int kSlots = 20;

// "Code #7": only the word is the operator's language.
ReportLabel *numberedLabel(ReportBand *band, const QString &word, int n, double left, double top, double width)
{
    auto *label = new ReportLabel(band, QString(), word);
    label->setGeometry(left, top, width, kLine);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setOnPrint([n](ReportTextItem *, QString &value) {
        value = ReportServices::current().translate(value) + QStringLiteral(" #") + QString::number(n);
    });
    return label;
}

} // namespace

TR_EvnRelayForm::TR_EvnRelayForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Event Relay Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_EvnRelayForm"));
    setRowNumbers(false);
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 30);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    addColumn(QStringLiteral("Duration"), QStringLiteral("T_DURA"), 25);

    ReportBand *band = detailBand();
    const int lines = (kSlots + kPairsPerLine - 1) / kPairsPerLine;
    for (int n = 1; n <= kSlots; ++n) {
        const double top = kFirstLine + ((n - 1) / kPairsPerLine) * kLine;
        const double left = ((n - 1) % kPairsPerLine) * kPairWidth + 5;
        numberedLabel(band, QStringLiteral("Code"), n, left, top, kCodeLabel);
        auto *code = new ReportDBText(band, QStringLiteral("T_TRCODE%1").arg(n), QStringLiteral("T_TRCODE%1").arg(n));
        code->setGeometry(left + kCodeLabel, top, kCode, kLine);
        code->setOnPrint([](ReportTextItem *, QString &value) {
            const QString c = value.trimmed();
            value = c.isEmpty() || c == QLatin1String("00") ? QStringLiteral("[-]") : u'[' + c + u']';
        });
        numberedLabel(band, QStringLiteral("Description"), n, left + kCodeLabel + kCode, top, kTextLabel);
        auto *text = new ReportDBText(band, QStringLiteral("T_TRDESC%1").arg(n), QStringLiteral("T_TRDESC%1").arg(n));
        text->setGeometry(
            left + kCodeLabel + kCode + kTextLabel, top, kPairWidth - kCodeLabel - kCode - kTextLabel - 4, kLine);
        text->setOnPrint([](ReportTextItem *, QString &value) {
            const QString t = value.trimmed();
            value = t.isEmpty() ? QStringLiteral("-") : ReportServices::current().translate(t);
        });
    }
    band->setHeight(kFirstLine + lines * kLine + 2);
    QuickReport1()->setDataSet(&m_rows);
}
