/*
 * Drives the report preview window through its buttons and checks what it shows, saves, loads and
 * prints. A listing over generated tag rows is prepared into pages, and the pages go into a
 * preview whose child widgets are found by object name. File, printer and error prompts are
 * answered by a scripted services object, so a test has to set its answer before the click that
 * needs it. PDF output lands in a temporary folder and is read back to count pages and find tags.
 * The modal test queues its click beforehand, because opening the preview blocks until it closes.
 */
#include "HangBound.h"
#include "ReportTestSupport.h"

#include "report/ListingReport.h"
#include "report/Report.h"
#include "ui/ReportPreview.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Must stay large enough for the listing to fill three pages, which the navigation test asserts.
// The number is also the last tag, so the saved PDF has to end with TAG120.
constexpr int kRows = 120;

// The listing holds a pointer to rows, so the order of the members matters: rows is declared first
// and therefore outlives listing on destruction.
class ReportPreviewTest : public ::testing::Test
{
protected:
    ReportPreviewTest()
    {
        fillTags(rows, kRows);
        listing.addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 40);
        listing.addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
        listing.report()->setDataSet(&rows);
    }

    // Depends on the object name lblPage inside the preview. Renaming that label there means
    // changing it here as well.
    static QString pageText(const ReportPreview &preview)
    {
        return preview.findChild<QLabel *>(QStringLiteral("lblPage"))->text();
    }
    static QToolButton *button(const ReportPreview &preview, const char *name)
    {
        return preview.findChild<QToolButton *>(QLatin1String(name));
    }
    // Looks for one dark pixel, a grey value below 128, on every second row and column to save
    // time. A blank white page gives false, and so does a null image, whose height of 0 skips the
    // loop.
    static bool drawn(const QImage &image)
    {
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    ScriptedReportServices services;
    MemoryDataSource rows { { QStringLiteral("T_NAME"), QStringLiteral("T_DESC") } };
    ListingReport listing { QStringLiteral("Department Setting Report") };
};

TEST_F(ReportPreviewTest, ShowsPageOneOfNAndMovesBetweenPages)
{
    const ReportPages pages = listing.report()->prepare();
    const int n = pages.count();
    // With fewer than three pages, Next and Last would reach the same page and the steps below
    // could not tell them apart.
    ASSERT_GE(n, 3);
    ReportPreview preview(pages);
    preview.show();
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Department Setting Report"));
    EXPECT_EQ(pageText(preview), QStringLiteral("Page 1 of %1").arg(n));
    EXPECT_TRUE(drawn(preview.pageImage()));

    // Each step starts from the page the previous one left. With n = 3 the pages run 2, 3, 3, 2,
    // 1, 1, so Next on the last page and Prior on the first are shown to stay put.
    const struct
    {
        const char *button;
        int page;
    } steps[] = { { "tbnNext", 2 }, { "tbnLast", n }, { "tbnNext", n }, { "tbnPrior", n - 1 }, { "tbnFirst", 1 },
        { "tbnPrior", 1 } };
    for (const auto &step : steps) {
        button(preview, step.button)->click();
        EXPECT_EQ(preview.currentPage(), step.page) << step.button;
        EXPECT_EQ(pageText(preview), QStringLiteral("Page %1 of %2").arg(step.page).arg(n)) << step.button;
        // First and Prior share one condition, Next and Last the other. Page 2 of 3 has all four
        // enabled, while page 1 has only the second pair.
        EXPECT_EQ(button(preview, "tbnFirst")->isEnabled(), step.page > 1);
        EXPECT_EQ(button(preview, "tbnPrior")->isEnabled(), step.page > 1);
        EXPECT_EQ(button(preview, "tbnNext")->isEnabled(), step.page < n);
        EXPECT_EQ(button(preview, "tbnLast")->isEnabled(), step.page < n);
    }

    preview.accept();
    EXPECT_FALSE(preview.isVisible());
}

TEST_F(ReportPreviewTest, ZoomsToRealSizeWholePageAndPageWidth)
{
    ReportPreview preview(listing.report()->prepare());
    preview.resize(900, 700);
    preview.show();
    // Measured after show(), once the layout has sized the scroll area, and kept as the yardstick
    // for both fitting modes below.
    const QSize viewport = preview.findChild<QScrollArea *>(QStringLiteral("PageScroll"))->viewport()->size();

    button(preview, "tbnZoom100")->click();
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
    // Letter, landscape: 11 inches wide at the screen's resolution.
    EXPECT_NEAR(preview.pageImage().width() / preview.pageImage().devicePixelRatio(), 11 * preview.logicalDpiX(), 2);

    button(preview, "tbnZoomFit")->click();
    const QSizeF fit = preview.pageImage().deviceIndependentSize();
    EXPECT_LE(fit.width(), viewport.width());
    EXPECT_LE(fit.height(), viewport.height());
    // The upper limits alone would accept a tiny image, so the page must also fill more than half
    // of the height.
    EXPECT_GT(fit.height(), viewport.height() * 0.5);

    button(preview, "tbnZoomWidth")->click();
    const QSizeF width = preview.pageImage().deviceIndependentSize();
    EXPECT_LE(width.width(), viewport.width());
    EXPECT_GT(width.width(), viewport.width() * 0.8);
    EXPECT_TRUE(drawn(preview.pageImage()));
}

TEST_F(ReportPreviewTest, SavesPdfAndLoadsItBackInAnEmptyPreview)
{
    ReportPreview preview(listing.report()->prepare());
    preview.show();
    const int n = preview.pageCount();

    services.saveAnswer = path("saved"); // the extension is added
    button(preview, "tbnSave")->click();
    // The suggested file name is the report title plus .pdf. Comparing the whole list also proves
    // that the user was asked just once.
    EXPECT_EQ(services.asked, QStringList { QStringLiteral("save:Department Setting Report.pdf") });
    ASSERT_TRUE(QFile::exists(path("saved.pdf")));
    const QStringList saved = pdfPages(path("saved.pdf"));
    ASSERT_EQ(saved.size(), n);
    EXPECT_TRUE(saved.last().contains(QStringLiteral("TAG%1").arg(kRows)));

    // The folder does not exist, so the write fails and the preview has to report it through the
    // services.
    services.saveAnswer = path("no-such-folder/x.pdf");
    button(preview, "tbnSave")->click();
    EXPECT_EQ(services.errors, QStringList { QStringLiteral("Unable to save the report!") });
    // Errors pile up in the list, so it is emptied before the next comparison with a single
    // message.
    services.errors.clear();

    // The saved report viewer: an empty report whose preview loads a file.
    ReportPreview viewer(
        ReportPages(QStringLiteral("Load Saved Report"), QPageSize(QPageSize::A4), QPageLayout::Portrait));
    viewer.show();
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_TRUE(pageText(viewer).isEmpty());
    EXPECT_FALSE(button(viewer, "tbnPrint")->isEnabled());
    EXPECT_FALSE(button(viewer, "tbnSave")->isEnabled());

    QFile junk(path("junk.pdf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a report");
    // Closing flushes the text to disk, so the viewer reads the complete junk file.
    junk.close();
    services.openAnswer = path("junk.pdf");
    button(viewer, "tbnLoad")->click();
    EXPECT_EQ(services.errors, QStringList { QStringLiteral("Invalid report file!") });
    // A rejected file leaves the viewer as it was, with no pages.
    EXPECT_EQ(viewer.pageCount(), 0);
    services.errors.clear();

    services.openAnswer = path("saved.pdf");
    button(viewer, "tbnLoad")->click();
    EXPECT_EQ(pageText(viewer), QStringLiteral("Page 1 of %1").arg(n));
    EXPECT_TRUE(drawn(viewer.pageImage()));
    button(viewer, "tbnLast")->click();
    EXPECT_EQ(pageText(viewer), QStringLiteral("Page %1 of %1").arg(n));

    // A loaded report saves as the same file and prints all its pages.
    services.saveAnswer = path("copy.pdf");
    button(viewer, "tbnSave")->click();
    QFile a(path("saved.pdf")), b(path("copy.pdf"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Byte equality means that saving a loaded report copies the file. Rendering it again could
    // change bytes even if the pages looked alike.
    EXPECT_EQ(a.readAll(), b.readAll());

    // Plays the user's part in the printer choice: output is redirected to a PDF that can be read
    // back, and true means the choice was accepted.
    services.printerAnswer = [&](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path("reprint.pdf"));
        return true;
    };
    button(viewer, "tbnPrint")->click();
    EXPECT_EQ(pdfPageCount(path("reprint.pdf")), n);
    EXPECT_TRUE(services.errors.isEmpty());
}

TEST_F(ReportPreviewTest, PrintGoesToTheChosenPrinterAndNowhereWhenCancelled)
{
    ReportPreview preview(listing.report()->prepare());
    preview.show();

    // The expectations run inside the callback because orientation and document name must already
    // be set on the printer when the user gets to choose.
    services.printerAnswer = [&](QPrinter *printer) {
        EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer->docName(), QStringLiteral("Department Setting Report"));
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path("printed.pdf"));
        return true;
    };
    button(preview, "tbnPrint")->click();
    const QStringList printed = pdfPages(path("printed.pdf"));
    ASSERT_EQ(printed.size(), preview.pageCount());
    EXPECT_TRUE(printed.first().contains(QStringLiteral("TAG001")));

    // The output file is set although the answer is false, so a print job started in spite of the
    // cancel would leave cancelled.pdf behind.
    services.printerAnswer = [&](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path("cancelled.pdf"));
        return false;
    };
    button(preview, "tbnPrint")->click();
    EXPECT_FALSE(QFile::exists(path("cancelled.pdf")));
}

TEST_F(ReportPreviewTest, ModalPreviewReturnsWhenClosed)
{
    bool seen = false;
    // Queued before Preview() is called, since that call blocks. The zero timer fires once the
    // modal event loop runs, when the preview is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        // A failed assertion here leaves only the lambda. The flag seen then stays false, so the
        // check at the end of the test fails too.
        ASSERT_NE(preview, nullptr);
        seen = true;
        EXPECT_TRUE(pageText(*preview).startsWith(QStringLiteral("Page 1 of ")));
        button(*preview, "tbnClose")->click();
    });
    // Only a safety net should the preview not close; it never fires when it does.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview *>(w))
                w->close();
    });
    guard.start(kHangBoundMs);
    listing.Preview();
    EXPECT_TRUE(seen);
    // A single-shot timer that is still active has not fired, so it was the Close button that
    // ended the modal loop.
    EXPECT_TRUE(guard.isActive()) << "closed by the safety net";
}

} // namespace
