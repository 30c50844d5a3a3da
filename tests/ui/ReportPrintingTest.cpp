// Report pages on a printer: the report's paper and the chosen page range.

#include "ReportTestSupport.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "ui/ReportPrinting.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReportLayoutTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString pdf() const { return dir.filePath(QStringLiteral("report.pdf")); }
};

TEST_F(ReportLayoutTest, PrinterGetsTheChosenPageRange)
{
    MemoryDataSource rows({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    fillTags(rows, 30);
    Report r;
    // A small page (printable 110 x 90 mm) so that a few rows fill it.
    r.setPageSize(QPageSize(QSizeF(120, 100), QPageSize::Millimeter));
    r.setMargins(QMarginsF(5, 5, 5, 5));
    r.setDataSet(&rows);
    // The band is 6 high on a printable height of 90, so 15 rows fit on a page. Thirty rows make
    // two pages, and the second starts with TAG016.
    auto *name = new ReportDBText(r.addBand(ReportBand::Detail, 6), QString(), QStringLiteral("T_NAME"));
    name->setGeometry(0, 0, 30, name->band()->height());
    const ReportPages pages = r.prepare();
    ASSERT_EQ(pages.count(), 2);

    QPrinter printer(QPrinter::HighResolution);
    SetupReportPrinter(pages, &printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf());
    // The range is set after SetupReportPrinter has applied the report's paper, and
    // PrintReportPages has to read it from the printer.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    ASSERT_TRUE(PrintReportPages(pages, &printer));
    const QStringList text = pdfPages(pdf());
    // From 2 to 2 gives a one-page file. Finding TAG016 but not TAG015 proves that it is the
    // second page, cut exactly at the page break.
    ASSERT_EQ(text.size(), 1);
    EXPECT_TRUE(text.first().contains(QStringLiteral("TAG016")));
    EXPECT_FALSE(text.first().contains(QStringLiteral("TAG015")));
}

} // namespace
