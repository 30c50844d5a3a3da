/*
 * Builds listings from rows held in memory, has them laid out into pages, and judges the result in
 * two ways: by the draw operations of the prepared pages, and by the text and word positions read
 * back from the saved PDF. The tests add the columns, hand over the data set, and only then
 * prepare or export. The first tests are about content: rows, headings, translation and empty
 * data. The later ones are about fit: texts that must shrink, wrap or widen their column without
 * being cut. A temporary directory takes the files, and a fixed clock makes the printed time
 * predictable.
 */
#include "ReportTestSupport.h"

#include "platform/Clock.h"
#include "report/ListingReport.h"
#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared and destroyed in reverse, so the clock must
// stay above useClock, which refers to it. The rows live here too, because a listing made inside a
// test gets only a pointer to them and has to go first.
class ListingReportTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Printed day first: this moment is looked for as 05/03/2024 14:30:07. Day and month differ,
    // so swapping them would show.
    FixedClock clock { QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7)) };
    ScopedClock useClock { clock };
    MemoryDataSource rows { { QStringLiteral("T_NAME"), QStringLiteral("T_DESC") } };

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // The first column has a set width; the second is given none and shares what is left of the
    // page.
    static void addTagColumns(ListingReport &listing)
    {
        listing.addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 40);
        listing.addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    }
};

TEST_F(ListingReportTest, ListsEveryRowInOrderOverSeveralPagesWithHeaderAndPageNumbers)
{
    // Enough rows to need at least three pages, so that first, middle and last pages are all
    // covered by the checks on headers and page numbers.
    fillTags(rows, 120);
    ListingReport listing(QStringLiteral("Department Setting Report"));
    addTagColumns(listing);
    listing.report()->setDataSet(&rows);
    // What the station's report header routine fills.
    ASSERT_NE(listing.ApplTitle(), nullptr);
    ASSERT_NE(listing.CompanyName(), nullptr);
    ASSERT_NE(listing.LogoImage(), nullptr);
    listing.ApplTitle()->setCaption(QStringLiteral("Portalis Ovren Pro"));
    listing.CompanyName()->setCaption(QStringLiteral("Harbour Works Ltd"));
    // The logo comes from a BMP file; a missing file leaves the picture as it was.
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(path("CompanyLogo.BMP"), "BMP"));
    // Tried before and after the good load: the second failure comes when there is a picture to
    // lose, and the size check then shows that it is still there.
    EXPECT_FALSE(listing.LogoImage()->loadPicture(path("missing.bmp")));
    ASSERT_TRUE(listing.LogoImage()->loadPicture(path("CompanyLogo.BMP")));
    EXPECT_FALSE(listing.LogoImage()->loadPicture(path("missing.bmp")));
    EXPECT_EQ(listing.LogoImage()->picture().size(), logo.size());

    ASSERT_TRUE(listing.report()->exportToPdf(path("listing.pdf")));
    // Letter is 11 by 8.5 inches; at 72 points an inch that is 792 by 612, the longer side first
    // for landscape.
    EXPECT_TRUE(pdfInfo(path("listing.pdf")).contains(QStringLiteral("792 x 612 pts"))) << "letter, landscape";
    const QStringList pages = pdfPages(path("listing.pdf"));
    ASSERT_GE(pages.size(), 3);
    // The logo is drawn at the top left of the first page, scaled into its box.
    const QImage first = listing.report()->prepare().renderPage(0, 50);
    // A point 25 mm from the left and 15 mm from the top, turned into pixels at 50 per inch: 25 /
    // 25.4 * 50 is 49.2, so 49, and 15 / 25.4 * 50 is 29.5, so 30. It has to fall inside the logo,
    // so moving the logo's box means moving this point.
    const QPoint logoAt(qRound((10 + 15) / 25.4 * 50), qRound((10 + 5) / 25.4 * 50));
    EXPECT_EQ(first.pixelColor(logoAt), QColor(Qt::blue));

    // The title band opens the report only.
    for (const char *header :
        { "Portalis Ovren Pro", "Department Setting Report", "Harbour Works Ltd", "05/03/2024 14:30:07" }) {
        EXPECT_TRUE(pages.first().contains(QLatin1String(header))) << header;
        // Starts at the second page, since the first one has just been shown to hold the header.
        for (qsizetype p = 1; p < pages.size(); ++p)
            EXPECT_FALSE(pages.at(p).contains(QLatin1String(header))) << header << " on page " << p + 1;
    }
    // Column titles and the page number on every page.
    static const QRegularExpression titles(QStringLiteral("No\\.\\s+Tag Name\\s+Description"));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(titles.match(pages.at(p)).hasMatch()) << "page " << p + 1;
        EXPECT_TRUE(pages.at(p).contains(QStringLiteral("Page #%1").arg(p + 1))) << "page " << p + 1;
    }

    // Every row once, in order, under its running number.
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+TAG(\\d{3})\\s+Description (\\d+)\\s*$"));
    // Collected over all pages, so that a row lost or printed twice at a page break changes the
    // count or the order.
    QList<int> seen;
    for (const QString &page : pages)
        for (const QString &line : page.split(u'\n')) {
            // The pattern must match the whole line, so titles, column headings and page numbers
            // fall through and only data rows are counted.
            const auto m = row.match(line);
            if (!m.hasMatch())
                continue;
            // The running number, the tag and the description must all belong to the same row.
            // They are compared as numbers because the tag is padded: TAG007 gives 7, as do the
            // other two.
            EXPECT_EQ(m.captured(1).toInt(), m.captured(2).toInt()) << line.toStdString();
            EXPECT_EQ(m.captured(2).toInt(), m.captured(3).toInt()) << line.toStdString();
            seen << m.captured(2).toInt();
        }
    // Has to stop the test when it fails, because the loop below reads 120 entries by index.
    ASSERT_EQ(seen.size(), 120);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(seen.at(i), i + 1);
}

TEST_F(ListingReportTest, PrintsNothingWithoutRows)
{
    ListingReport listing(QStringLiteral("Job Title Setting Report"));
    addTagColumns(listing);
    listing.report()->setDataSet(&rows);
    // With no rows there are no pages, and the export then reports failure and leaves no file
    // behind, not even an empty one.
    EXPECT_EQ(listing.report()->prepare().count(), 0);
    EXPECT_FALSE(listing.report()->exportToPdf(path("empty.pdf")));
    EXPECT_FALSE(QFile::exists(path("empty.pdf")));

    // Layouts that print their headings anyway.
    listing.report()->setPrintIfEmpty(true);
    // The same listing is prepared again with the new setting; nothing else about it has changed,
    // so the single page comes from the setting alone.
    ASSERT_TRUE(listing.report()->exportToPdf(path("headings.pdf")));
    const QStringList pages = pdfPages(path("headings.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Job Title Setting Report")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Tag Name")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Page #1")));
}

TEST_F(ListingReportTest, TranslatesTitleAndLabelsAndPrintsDecodedValues)
{
    ScriptedReportServices services;
    // Start Date, Secured and No are left out on purpose of the table: a text with no translation
    // is expected to be printed as it stands.
    services.translations = { { QStringLiteral("Door Setting Report"), QStringLiteral("Rapport des portes") },
        { QStringLiteral("Tag Name"), QStringLiteral("Nom") }, { QStringLiteral("Page #"), QStringLiteral("Seite #") },
        { QStringLiteral("Interval Set"), QStringLiteral("Intervalle") },
        { QStringLiteral("Yes"), QStringLiteral("Oui") } };
    // Declared before the listing, which keeps using it through a pointer until the export, so
    // that it is destroyed after the listing.
    MemoryDataSource doors({ QStringLiteral("T_NAME"), QStringLiteral("T_SDATE"), QStringLiteral("T_SEC") });
    doors.addRow({ QStringLiteral("FRONT"), QStringLiteral("2024/01/31"), QStringLiteral("Y") });
    doors.addRow({ QStringLiteral("BACK"), QStringLiteral("2023/12/01"), QStringLiteral("N") });

    ListingReport listing(QStringLiteral("Door Setting Report"));
    EXPECT_EQ(listing.report()->ReportTitle(), QStringLiteral("Rapport des portes"));
    // Takes away the number column and its heading, which is why the text "No." must not turn up
    // in the PDF below.
    listing.setRowNumbers(false);
    listing.addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 40);
    // The handler rewrites the value in place, just for printing. It cuts by position: from
    // 2024/01/31 it takes 31 at 8, 01 at 5 and the first four characters, giving 31/01/2024.
    listing.addColumn(QStringLiteral("Start Date"), QStringLiteral("T_SDATE"), 30)
        ->setOnPrint([](ReportTextItem *, QString &v) { v = v.mid(8, 2) + u'/' + v.mid(5, 2) + u'/' + v.left(4); });
    listing.addColumn(QStringLiteral("Secured"), QStringLiteral("T_SEC"), 30)
        ->setOnPrint([&](ReportTextItem *item, QString &v) {
            // A handler may read any field of the row being printed.
            const QString name = item->report()->fieldValue(QStringLiteral("t_name"));
            // For the FRONT row Y becomes Yes, then Oui, and the result is Oui(FRONT); BACK gives
            // No(BACK). The name in brackets proves that the handler sees the row being printed
            // and not a neighbour. The field is asked for as t_name though it was declared T_NAME,
            // so the lookup must not depend on case.
            v = services.translate(v == u'Y' ? QStringLiteral("Yes") : QStringLiteral("No")) + u'(' + name + u')';
        });
    listing.addColumnGroup(QStringLiteral("Interval Set"), 1, 2);
    listing.report()->setDataSet(&doors);

    ASSERT_TRUE(listing.report()->exportToPdf(path("doors.pdf")));
    const QString text = pdfPages(path("doors.pdf")).join(QString());
    for (const char *expected : { "Rapport des portes", "Intervalle", "Nom", "Start Date", "FRONT", "31/01/2024",
             "Oui(FRONT)", "01/12/2023", "No(BACK)", "Seite #1" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("No.")));
    // Height on the page is judged by order in the extracted text, where what stands higher comes
    // earlier.
    EXPECT_LT(text.indexOf(QStringLiteral("Intervalle")), text.indexOf(QStringLiteral("Start Date")))
        << "the group heading stands above its columns";
}

// Titles and column titles wider than their boxes, read back from the PDF:
// the report's title gets smaller until it fits, and wraps when even the
// smallest size is too wide; a column grows to its title, and the columns
// under a group heading to the heading. Nothing is cut.
TEST_F(ListingReportTest, TitlesAndColumnTitlesArePrintedWholeInsideTheirBoxes)
{
    // In each case, smaller means that the title ends up below 14 points, and wrapped that it
    // takes more than one line. The last title needs both: it wraps only after shrinking has not
    // been enough.
    const struct
    {
        const char *title;
        bool smaller;
        bool wrapped;
    } cases[] = {
        { "Department Setting Report", false, false },
        { "Card User Tracking - First Valid In /Last Valid Out (31/12/2026)", true, false },
        { "Card User Tracking - First Valid In /Last Valid Out (31/12/2026) - Card User Tracking - First Valid In "
          "/Last Valid Out",
            true, true },
    };
    fillTags(rows, 3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QLatin1String(c.title);
        ListingReport listing(title);
        // A width of 5 is far too little for the heading Tag Name, so the column has to grow
        // beyond what was asked for.
        listing.addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 5);
        listing.addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
        listing.addColumnGroup(QStringLiteral("Anti-Passback Setting"), 0, 1);
        listing.report()->setDataSet(&rows);
        const ReportPages pages = listing.report()->prepare();
        ASSERT_TRUE(pages.savePdf(path("titles.pdf")));
        // The texts found cut are joined and compared with an empty string, so that a failure
        // prints which ones they are.
        EXPECT_EQ(CutTexts(pages.page(0), pdfWords(path("titles.pdf")),
                      { title, QStringLiteral("Tag Name"), QStringLiteral("Description"),
                          QStringLiteral("Anti-Passback Setting") })
                      .join(u'\n')
                      .toStdString(),
            "");
        // The title is found by its full text, even when it is drawn on several lines: one
        // operation carries the whole text and its lines.
        const auto op = std::find_if(
            pages.page(0).cbegin(), pages.page(0).cend(), [&](const ReportDrawOp &o) { return o.text == title; });
        ASSERT_NE(op, pages.page(0).cend());
        EXPECT_EQ(op->font.pointSizeF() < 14, c.smaller) << op->font.pointSizeF();
        // Shrinking has a floor, and a title that has wrapped must respect it too.
        EXPECT_GE(op->font.pointSizeF(), ReportTextItem::MinFitPoints);
        EXPECT_EQ(op->lines.size() > 1, c.wrapped);
    }
}

// Every column's field filled to its declared width, read back from the PDF:
// the columns are as wide as their fields where the page allows, the texts
// smaller where it does not, and wrapped where even the smallest size is too
// wide. Nothing is cut.
TEST_F(ListingReportTest, ValuesAsLongAsTheirFieldsArePrintedWhole)
{
    struct Field
    {
        int characters;
        double width; // set width, 0 shares
    };
    // The shapes go from roomy to impossible. The first holds 47 characters in all. The second
    // holds 113, and its set widths add up to 208, which squeezes the 35 characters of the one
    // sharing column. The third asks for eight times 35, or 280 characters, side by side.
    const struct
    {
        const char *shape;
        QList<Field> fields;
        bool smaller;
    } cases[] = {
        { "room for every field", { { 12, 40 }, { 35, 0 } }, false },
        { "set columns wider than their texts beside a long shared one",
            { { 10, 22 }, { 10, 24 }, { 35, 0 }, { 8, 20 }, { 8, 20 }, { 12, 24 }, { 12, 24 }, { 3, 11 }, { 3, 11 },
                { 10, 22 }, { 1, 13 }, { 1, 17 } },
            true },
        { "more than the page holds at the smallest size",
            { { 35, 30 }, { 35, 0 }, { 35, 30 }, { 35, 0 }, { 35, 30 }, { 35, 0 }, { 35, 30 }, { 35, 0 } }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape);
        QStringList names, values, expected;
        for (int i = 0; i < c.fields.size(); ++i) {
            names << QStringLiteral("F%1").arg(i);
            // The value is made as long as the field can hold, the worst case its column has to
            // cope with.
            values << FieldFilling(i, c.fields.at(i).characters);
        }
        MemoryDataSource filled(names);
        filled.addRow(values);
        ListingReport listing(QStringLiteral("Card User Summary Report"));
        for (int i = 0; i < c.fields.size(); ++i)
            listing.addColumn(QStringLiteral("T%1").arg(i), names.at(i), c.fields.at(i).width);
        listing.report()->setDataSet(&filled);
        const ReportPages pages = listing.report()->prepare();
        ASSERT_TRUE(pages.savePdf(path("fields.pdf")));
        EXPECT_EQ(CutTexts(pages.page(0), pdfWords(path("fields.pdf")), values).join(u'\n').toStdString(), "");
        // The size is taken from the first column only, so the smaller flag of a case speaks for
        // that column. Below 9 points counts as smaller.
        const auto op = std::find_if(pages.page(0).cbegin(), pages.page(0).cend(),
            [&](const ReportDrawOp &o) { return o.text == values.first(); });
        ASSERT_NE(op, pages.page(0).cend());
        EXPECT_EQ(op->font.pointSizeF() < 9, c.smaller) << op->font.pointSizeF();
    }
}

// Columns of long single words leave a column of many words too little
// room even at the smallest size: its value wraps onto three lines or more,
// each word whole inside the value's box, and the row grows as tall as its
// lines, so that the next row starts below them; no letter is cut on paper.
TEST_F(ListingReportTest, AValueOfThreeLinesIsPrintedWholeAndItsRowGrows)
{
    // 28 letters without a space, so a column holding it has nowhere to wrap and keeps its width.
    const QString word = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZAB");
    const QString wrapped = QStringLiteral("MAXIMILIAN ALEXANDER WOLFE MANUFACTURE MAINTAINER BROWNING");
    QStringList names, values;
    for (int i = 0; i < 5; ++i) {
        names << QStringLiteral("F%1").arg(i);
        // Only the first letter is replaced, giving five different words of equal length: the
        // second one starts BBCD.
        values << QChar(u'A' + i) + word.mid(1);
    }
    names << QStringLiteral("WRAPPED");
    // Hides the fixture's rows within this test, as the columns here are different ones.
    MemoryDataSource rows(names);
    rows.addRow(values + QStringList { wrapped });
    // The long words are repeated so that only the last column differs between the rows; SHORT
    // then marks where the second row begins.
    rows.addRow(values + QStringList { QStringLiteral("SHORT") });
    ListingReport listing(QStringLiteral("Card User Summary Report"));
    for (const QString &name : std::as_const(names))
        listing.addColumn(name, name);
    listing.report()->setDataSet(&rows);
    const QString pdf = path("wrapped.pdf");
    // This call also writes the PDF, so it must come before the words are read from that file.
    EXPECT_EQ(PaperFaults(listing.report()->prepare(), pdf).join(u'\n').toStdString(), "");
    const QList<PdfWord> words = pdfWords(pdf);

    QList<PdfWord> own;
    for (const PdfWord &w : words)
        if (wrapped.split(u' ').contains(w.text))
            own << w;
    // The value has six words. One broken across lines would come back as pieces that match none
    // of them, and the count would fall short.
    ASSERT_EQ(own.size(), 6);
    QList<int> lines;
    double lastLine = 0;
    for (const PdfWord &w : own) {
        // Words belong to one line when their tops agree to a tenth of a millimetre: 42.31 and
        // 42.34 both give 423.
        if (!lines.contains(qRound(w.mm.top() * 10)))
            lines << qRound(w.mm.top() * 10);
        lastLine = std::max(lastLine, w.mm.bottom());
    }
    EXPECT_GE(lines.size(), 3);
    const auto next = std::find_if(words.cbegin(), words.cend(), [](const PdfWord &w) { return w.text == u"SHORT"; });
    ASSERT_NE(next, words.cend());
    EXPECT_GT(next->mm.top(), lastLine) << "the next row starts below the wrapped value";
}

// Columns of every shape the page may be asked to hold, laid out and read
// back: each box inside the printable width with room of its own, one size
// down each column and for the row numbers, lines not condensed, no two
// texts touching, every row above the foot of its page; a word breaks only
// where it is wider than its share of the page, and an empty sharing column
// leaves its room to the columns that print something.
TEST_F(ListingReportTest, ColumnsOfEveryShapeKeepTheLayoutRules)
{
    // Makes a word of a given length whose first letter tells the columns apart: word(0, 3) is
    // ABC, word(7, 16) is HBCDEFGHIJKLMNOP. The repeated part gives at most 76 letters; asking for
    // more would return a shorter word without notice.
    const auto word = [](int index, int letters) {
        return (QChar(u'A' + index % 26) + QStringLiteral("BCDEFGHIJKLMNOPQRSTUVWXYZ").repeated(3)).left(letters);
    };
    struct Column
    {
        QString value;
        double width;
        QString second; // another row's value
    };
    const QString name = QStringLiteral("MAXIMILIAN ALEXANDER WOLFENSTEIN-MONTGOMERY");
    const struct
    {
        const char *shape;
        QList<Column> columns;
        // Set where the words cannot fit whole. It loosens the layout check and leaves out the
        // reading back from paper.
        bool wordsMayBreak;
    } cases[] = {
        { "eleven columns of one 60-letter word beside a column i",
            [&] {
                QList<Column> c;
                // Eleven times 60 letters in one row cannot fit on the page unbroken, while the
                // lone i beside them still needs room of its own.
                for (int i = 0; i < 11; ++i)
                    c.append({ word(i, 60), 0, word(i, 3) });
                c.append({ QStringLiteral("i"), 0, QStringLiteral("i") });
                return c;
            }(),
            true },
        { "nine columns of 18-letter words and a short last one",
            [&] {
                QList<Column> c;
                // Two words of 18 letters to a value: it may wrap at the space, but neither word
                // may be broken.
                for (int i = 0; i < 9; ++i)
                    c.append({ word(i, 18) + u' ' + word(i + 1, 18), 20, word(i, 2) });
                c.append({ QStringLiteral("Y"), 11, QStringLiteral("N") });
                return c;
            }(),
            false },
        { "a longer word in a narrower value than the widest, beside columns that wrap",
            [&] {
                QList<Column> c;
                for (int i = 0; i < 5; ++i) {
                    QStringList words;
                    for (int w = 0; w < 5; ++w)
                        words << word(i + w, 12);
                    c.append({ words.join(u' '), 0, QStringLiteral("X") });
                }
                // The first row's value is the widest, 23 characters, but its longest word has 2
                // letters. The second row's is only 18 characters and holds a word of 16. A column
                // sized by the words of its widest value alone would break that one.
                c.append({ QStringLiteral("AB CD EF GH IJ KL MN OP"), 0, word(7, 16) + QStringLiteral(" X") });
                return c;
            }(),
            false },
        { "an empty sharing column beside names that wrap",
            { { QStringLiteral("0000000001"), 22, QStringLiteral("0000000002") }, { name, 0, QStringLiteral("LI") },
                { name, 0, QStringLiteral("WU") }, { name, 0, QStringLiteral("NG") }, { name, 0, QStringLiteral("OH") },
                { QString(), 0, QString() } },
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape);
        QStringList names, first, second;
        for (int i = 0; i < c.columns.size(); ++i) {
            names << QStringLiteral("F%1").arg(i);
            first << c.columns.at(i).value;
            second << c.columns.at(i).second;
        }
        MemoryDataSource filled(names);
        filled.addRow(first);
        // The second row is mostly short texts, which shows that a column keeps one size even
        // where a value would fit at a larger one.
        filled.addRow(second);
        ListingReport listing(QStringLiteral("Card User Summary Report"));
        for (int i = 0; i < c.columns.size(); ++i)
            listing.addColumn(QStringLiteral("T%1").arg(i), names.at(i), c.columns.at(i).width);
        listing.report()->setDataSet(&filled);
        const ReportPages pages = listing.report()->prepare();
        ASSERT_FALSE(pages.isEmpty());
        KeepReportPdf(pages, QString::fromLatin1(c.shape) + QStringLiteral(".pdf"));
        const QList<ReportDrawOp> &page = pages.page(0);
        const QRectF printable = listing.report()->printableRect();
        EXPECT_EQ(LayoutFaults(page, printable, c.wordsMayBreak).join(u'\n').toStdString(), "");
        // Broken words read back as pieces: only whole ones are read back.
        if (!c.wordsMayBreak)
            EXPECT_EQ(PaperFaults(pages, path("shapes.pdf")).join(u'\n').toStdString(), "");

        // Gives the first text on the page that matches in full, or the end of the page, so each
        // result is checked before it is used.
        const auto text = [&](const QString &t) {
            return std::find_if(page.cbegin(), page.cend(),
                [&](const ReportDrawOp &o) { return o.kind == ReportDrawOp::Text && o.text == t; });
        };
        const auto footer = text(QStringLiteral("Page #1"));
        ASSERT_NE(footer, page.cend());
        // The footer is left out by its address, since it cannot lie above itself; every other
        // text must end at or above its top.
        for (const ReportDrawOp &op : page)
            if (op.kind == ReportDrawOp::Text && &op != &*footer)
                EXPECT_LE(op.rect.bottom(), footer->rect.top()) << op.text.toStdString();
        // The number comes from the first row and the value from the second. As a column has one
        // size all the way down, the two can still be compared.
        const auto number = text(QStringLiteral("1"));
        const auto value = text(second.first());
        ASSERT_NE(number, page.cend());
        ASSERT_NE(value, page.cend());
        EXPECT_EQ(number->font.pointSizeF(), value->font.pointSizeF()) << "the row numbers at the columns' size";
        // True just for the last shape, whose sixth column prints nothing but its heading T5. Its
        // box may be less than 3 wider than that text; an equal share of the page would be far
        // more.
        if (c.columns.last().value.isEmpty()) {
            const auto title = text(QStringLiteral("T%1").arg(c.columns.size() - 1));
            ASSERT_NE(title, page.cend());
            EXPECT_LT(title->rect.width(), ListingReport::textWidth(title->font, title->text) + 3)
                << "an empty column as wide as its title";
        }
    }
}

} // namespace
