#include "ReportTestSupport.h"

#include "report/Report.h"
#include "report/ReportAggregate.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportShape.h"
#include "report/ReportSysData.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A small page (printable 110 x 90 mm) so that a few rows fill it.
void smallPage(Report &r)
{
    r.setPageSize(QPageSize(QSizeF(120, 100), QPageSize::Millimeter));
    r.setMargins(QMarginsF(5, 5, 5, 5));
}

ReportLabel *label(ReportBand *band, const QString &caption, double left, double width = 30)
{
    auto *l = new ReportLabel(band, QString(), caption);
    l->setGeometry(left, 0, width, band->height());
    return l;
}

template<class Item> Item *place(Item *item, double left, double width = 30)
{
    item->setGeometry(left, 0, width, item->band()->height());
    return item;
}

QString flatText(const QStringList &pages)
{
    return pages.join(QString()).simplified();
}

class ReportLayoutTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString pdf() const { return dir.filePath(QStringLiteral("report.pdf")); }
};

TEST_F(ReportLayoutTest, GroupsOpenAndCloseOnEveryChangeWithTheirTotals)
{
    MemoryDataSource sales(
        { QStringLiteral("DEPT"), QStringLiteral("JOB"), QStringLiteral("ITEM"), QStringLiteral("AMOUNT") });
    const struct
    {
        const char *dept, *job, *amount;
        int count;
    } runs[] = { { "A", "X", "10", 2 }, { "A", "Y", "15", 1 }, { "B", "Y", "1.75", 2 }, { "C", "Z", "1", 7 } };
    int item = 0;
    for (const auto &run : runs)
        for (int i = 0; i < run.count; ++i)
            sales.addRow({ QLatin1String(run.dept), QLatin1String(run.job),
                QStringLiteral("item%1").arg(++item, 2, 10, QLatin1Char('0')), QLatin1String(run.amount) });

    Report r;
    smallPage(r);
    r.setReportTitle(QStringLiteral("Sales by Department"));
    r.setDataSet(&sales);
    label(r.addBand(ReportBand::Title, 10), QStringLiteral("Sales by Department"), 0, 100);
    label(r.addBand(ReportBand::PageHeader, 6), QStringLiteral("Sales Ledger"), 0);
    label(r.addBand(ReportBand::ColumnHeader, 6), QStringLiteral("Item Amount"), 0);
    ReportGroup *dept = r.addGroup(QStringLiteral("DEPT"), 6, 6);
    label(dept, QStringLiteral("Department:"), 0, 22);
    place(new ReportDBText(dept, QString(), QStringLiteral("DEPT")), 22);
    ReportGroup *job = r.addGroup(QStringLiteral("JOB"), 6);
    label(job, QStringLiteral("Job:"), 5, 10);
    place(new ReportDBText(job, QString(), QStringLiteral("JOB")), 15);
    ReportBand *detail = r.addBand(ReportBand::Detail, 6);
    place(new ReportDBText(detail, QString(), QStringLiteral("ITEM")), 10);
    place(new ReportDBText(detail, QString(), QStringLiteral("AMOUNT")), 40);
    ReportBand *deptFooter = dept->footerBand();
    label(deptFooter, QStringLiteral("Count:"), 0, 15);
    place(new ReportAggregate(deptFooter, QString(), ReportAggregate::Count), 15, 8)->setResetAfterPrint(true);
    label(deptFooter, QStringLiteral("Subtotal:"), 40, 20);
    auto *subtotal
        = place(new ReportAggregate(deptFooter, QString(), ReportAggregate::Sum, QStringLiteral("AMOUNT")), 60, 20);
    subtotal->setDecimals(2);
    subtotal->setResetAfterPrint(true);
    // A footer prints the last row of its group, not the row that closed it.
    place(new ReportDBText(deptFooter, QString(), QStringLiteral("DEPT")), 85, 10);
    ReportBand *summary = r.addBand(ReportBand::Summary, 6);
    label(summary, QStringLiteral("Total:"), 40, 20);
    place(new ReportAggregate(summary, QString(), ReportAggregate::Sum, QStringLiteral("AMOUNT")), 60, 20)
        ->setDecimals(2);
    place(new ReportSysData(r.addBand(ReportBand::PageFooter, 6), QString(), ReportSysData::PageNumberOfCount,
              QStringLiteral("Page ")),
        60, 40);

    ASSERT_TRUE(r.exportToPdf(pdf()));
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 3);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QString page = pages.at(p).simplified();
        EXPECT_EQ(page.contains(QStringLiteral("Sales by Department")), p == 0) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Sales Ledger"))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Item Amount"))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of 3").arg(p + 1))) << page.toStdString();
    }

    // The inner group opens again when only the outer one changes (B keeps job Y).
    QStringList expected = { "Department: A", "Job: X", "item01", "item02", "Job: Y", "item03", "Count: 3",
        "Subtotal: 35.00 A", "Department: B", "Job: Y", "item04", "item05", "Count: 2", "Subtotal: 3.50 B",
        "Department: C", "Job: Z" };
    for (int i = 6; i <= 12; ++i)
        expected << QStringLiteral("item%1").arg(i, 2, 10, QLatin1Char('0'));
    expected << QStringLiteral("Count: 7") << QStringLiteral("Subtotal: 7.00 C") << QStringLiteral("Total: 45.50");
    const QString text = flatText(pages);
    qsizetype at = 0;
    for (const QString &token : expected) {
        const qsizetype found = text.indexOf(token, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << token.toStdString() << "\n" << text.toStdString();
        at = found + token.size();
    }
    EXPECT_EQ(text.count(QStringLiteral("Department:")), 3);
    EXPECT_EQ(text.count(QStringLiteral("Job:")), 4);
}

TEST_F(ReportLayoutTest, PageFooterCanBeKeptForTheLastPage)
{
    MemoryDataSource rows({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    fillTags(rows, 30);
    for (const bool lastOnly : { false, true }) {
        Report r;
        smallPage(r);
        r.setDataSet(&rows);
        place(new ReportDBText(r.addBand(ReportBand::Detail, 6), QString(), QStringLiteral("T_NAME")), 0);
        ReportBand *footer = r.addBand(ReportBand::PageFooter, 6);
        footer->setLastPageOnly(lastOnly);
        place(new ReportSysData(footer, QString(), ReportSysData::PageNumber, QStringLiteral("Page #")), 0);

        ASSERT_TRUE(r.exportToPdf(pdf()));
        const QStringList pages = pdfPages(pdf());
        ASSERT_EQ(pages.size(), 3) << "14 rows a page, the footer's room kept on every page";
        for (qsizetype p = 0; p < pages.size(); ++p)
            EXPECT_EQ(pages.at(p).contains(QStringLiteral("Page #%1").arg(p + 1)), !lastOnly || p == 2)
                << "lastOnly " << lastOnly << " page " << p + 1;
        EXPECT_TRUE(pages.first().contains(QStringLiteral("TAG014")));
        EXPECT_FALSE(pages.first().contains(QStringLiteral("TAG015")));
    }
}

// Masters with no, one and many children; the many cross a page, where the
// column headers print again and the children go on in order.
TEST_F(ReportLayoutTest, SubDetailPrintsEachMastersChildrenRightAfterIt)
{
    MemoryDataSource masters({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    for (const char *name : { "M1", "M2", "M3", "M4" })
        masters.addRow({ QLatin1String(name), QStringLiteral("master ") + QLatin1String(name) });
    MemoryDataSource children({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    const struct
    {
        const char *master;
        int count;
    } kids[] = { { "M2", 1 }, { "M3", 18 }, { "M4", 2 }, { "M9", 3 } };
    for (const auto &k : kids)
        for (int i = 1; i <= k.count; ++i)
            children.addRow({ QLatin1String(k.master),
                QStringLiteral("%1-child%2").arg(QLatin1String(k.master)).arg(i, 2, 10, QLatin1Char('0')) });

    Report r;
    smallPage(r);
    r.setDataSet(&masters);
    label(r.addBand(ReportBand::ColumnHeader, 6), QStringLiteral("Heading"), 0);
    place(new ReportDBText(r.addBand(ReportBand::Detail, 6), QString(), QStringLiteral("T_DESC")), 0);
    ReportSubDetail *sub = r.addSubDetail(&children, QStringLiteral("T_NAME"), QStringLiteral("T_NAME"), 6);
    place(new ReportDBText(sub, QString(), QStringLiteral("T_DESC")), 20);
    EXPECT_EQ(sub->bandType(), ReportBand::SubDetail);

    ReportPages pages = r.prepare();
    QStringList printed;
    QList<int> headersPerPage;
    for (const QList<ReportDrawOp> &page : pages.pages()) {
        int headers = 0;
        for (const ReportDrawOp &op : page) {
            if (op.text == QLatin1String("Heading"))
                ++headers;
            else if (!op.text.isEmpty())
                printed << op.text;
        }
        headersPerPage << headers;
    }
    QStringList expected { "master M1", "master M2", "M2-child01", "master M3" };
    for (int i = 1; i <= 18; ++i)
        expected << QStringLiteral("M3-child%1").arg(i, 2, 10, QLatin1Char('0'));
    expected << "master M4"
             << "M4-child01"
             << "M4-child02";
    EXPECT_EQ(printed, expected);
    // 90 mm: the header and 14 lines a page.
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(headersPerPage, QList<int>({ 1, 1 }));
    EXPECT_TRUE(pages.pages().at(1).size() > 1);
    // The first line of page 2 is a child of M3 below the header.
    EXPECT_EQ(pages.pages().at(1).at(1).text, "M3-child11");
}

// Children in any order, of masters that share a key, of no master, under
// a blank key, and masters without children: each master's children print
// right after it in the children's order, as a walk of all the children per
// master would print them; and the children are read about once for the
// report, not once per master (a source that counts its moves).
TEST_F(ReportLayoutTest, SubDetailReadsItsRowsOnceWhateverTheirOrder)
{
    class CountingSource : public MemoryDataSource
    {
    public:
        using MemoryDataSource::MemoryDataSource;
        void first() override
        {
            ++moves;
            MemoryDataSource::first();
        }
        void next() override
        {
            ++moves;
            MemoryDataSource::next();
        }
        bool moveTo(qint64 bookmark) override
        {
            ++moves;
            return MemoryDataSource::moveTo(bookmark);
        }
        int moves = 0;
    };
    // Masters M0.. (M3 twice, a blank one); children K<master>-<n>, dealt
    // round the masters backwards so that no two of a master stand together.
    const int masterCount = 200;
    MemoryDataSource masters({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    QStringList names;
    for (int m = 0; m < masterCount; ++m)
        names << QStringLiteral("M%1").arg(m);
    names.insert(5, QStringLiteral("M3"));
    names << QString();
    for (const QString &name : std::as_const(names))
        masters.addRow({ name, QStringLiteral("master ") + name });
    CountingSource children({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    QHash<QString, QStringList> expectedOf;
    for (int n = 1; n <= 3; ++n)
        for (int m = masterCount + 5; m >= 0; --m) {
            if (m % 7 == 1)
                continue; // masters without children
            // M200.. are no masters; one row more under a blank key.
            const QString name = m == masterCount + 5 ? QString() : QStringLiteral("M%1").arg(m);
            const QString desc = QStringLiteral("K%1-%2").arg(name).arg(n);
            children.addRow({ name, desc });
            expectedOf[name] << desc;
        }
    QStringList expected;
    for (const QString &name : std::as_const(names))
        expected << (QStringLiteral("master ") + name).trimmed() << expectedOf.value(name);

    Report r;
    r.setDataSet(&masters);
    place(new ReportDBText(r.addBand(ReportBand::Detail, 6), QString(), QStringLiteral("T_DESC")), 0);
    ReportSubDetail *sub = r.addSubDetail(&children, QStringLiteral("T_NAME"), QStringLiteral("T_NAME"), 6);
    place(new ReportDBText(sub, QString(), QStringLiteral("T_DESC")), 20);
    const ReportPages pages = r.prepare();
    QStringList printed;
    for (int p = 0; p < pages.count(); ++p)
        for (const ReportDrawOp &op : pages.page(p))
            printed << op.text.trimmed();
    EXPECT_EQ(printed, expected);
    const int rows = children.recordCount();
    EXPECT_LE(children.moves, 3 * rows) << rows << " children under " << names.size() << " masters";
}

// Heading lines keep to their first line: a master row with children, a band
// of headings above the children and a group header never end a page
// without the first line they head; they go to the next page with it. A
// master row without children, and headings that opened their page, stay.
TEST_F(ReportLayoutTest, HeadingLinesNeverEndAPageWithoutTheirFirstLine)
{
    // 90 mm: the header and 14 lines of 6 mm a page.
    const struct
    {
        const char *name;
        std::vector<std::pair<const char *, int>> masters; // name, children
        bool headings; // a band of headings above each master's children
        const char *lastOfPage1;
        const char *firstOfPage2;
    } cases[] = {
        { "a master at the foot of the page", { { "M1", 12 }, { "M2", 2 }, { "M3", 0 } }, false, "M1-child12",
            "master M2" },
        { "a master without children at the foot", { { "M1", 12 }, { "M2", 0 }, { "M3", 1 } }, false, "master M2",
            "master M3" },
        { "a master and its headings at the foot", { { "M1", 10 }, { "M2", 3 } }, true, "M1-child10", "master M2" },
        { "a master over more children than a page holds", { { "M1", 20 } }, false, "M1-child13", "M1-child14" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDataSource masters({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
        MemoryDataSource headings({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
        MemoryDataSource children({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
        for (const auto &[name, count] : c.masters) {
            masters.addRow({ QLatin1String(name), QStringLiteral("master ") + QLatin1String(name) });
            if (c.headings && count > 0)
                headings.addRow({ QLatin1String(name), QStringLiteral("headings ") + QLatin1String(name) });
            for (int i = 1; i <= count; ++i)
                children.addRow({ QLatin1String(name),
                    QStringLiteral("%1-child%2").arg(QLatin1String(name)).arg(i, 2, 10, QLatin1Char('0')) });
        }
        Report r;
        smallPage(r);
        r.setDataSet(&masters);
        label(r.addBand(ReportBand::ColumnHeader, 6), QStringLiteral("Heading"), 0);
        place(new ReportDBText(r.addBand(ReportBand::Detail, 6), QString(), QStringLiteral("T_DESC")), 0);
        if (c.headings) {
            ReportSubDetail *band = r.addSubDetail(&headings, QStringLiteral("T_NAME"), QStringLiteral("T_NAME"), 6);
            band->setHeadings(true);
            place(new ReportDBText(band, QString(), QStringLiteral("T_DESC")), 10);
        }
        ReportSubDetail *sub = r.addSubDetail(&children, QStringLiteral("T_NAME"), QStringLiteral("T_NAME"), 6);
        place(new ReportDBText(sub, QString(), QStringLiteral("T_DESC")), 20);

        const ReportPages pages = r.prepare();
        ASSERT_EQ(pages.count(), 2);
        EXPECT_EQ(pages.page(0).last().text.toStdString(), c.lastOfPage1);
        EXPECT_EQ(pages.page(1).at(1).text.toStdString(), c.firstOfPage2);
        // The places the layout tells of are where the bands printed.
        for (int p = 0; p < 2; ++p) {
            QList<double> tops;
            for (const ReportDrawOp &op : pages.page(p))
                if (op.text != QLatin1String("Heading"))
                    tops << op.rect.top();
            ASSERT_EQ(pages.placed(p).size(), tops.size());
            for (qsizetype i = 0; i < tops.size(); ++i)
                EXPECT_NEAR(pages.placed(p).at(i).top, tops.at(i), 1e-6);
        }
        EXPECT_EQ(PageBreakFaults(pages).join(u'\n').toStdString(), "");
    }

    // Groups: a header opening at the foot of the page goes to the next
    // with its first row, and with it the header of the group outside it.
    MemoryDataSource rows({ QStringLiteral("DEPT"), QStringLiteral("JOB"), QStringLiteral("ITEM") });
    for (int i = 1; i <= 11; ++i)
        rows.addRow({ QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("item%1").arg(i) });
    rows.addRow({ QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("item12") });
    Report r;
    smallPage(r);
    r.setDataSet(&rows);
    label(r.addBand(ReportBand::ColumnHeader, 6), QStringLiteral("Heading"), 0);
    place(new ReportDBText(r.addGroup(QStringLiteral("DEPT"), 6), QString(), QStringLiteral("DEPT")), 0);
    place(new ReportDBText(r.addGroup(QStringLiteral("JOB"), 6), QString(), QStringLiteral("JOB")), 10);
    place(new ReportDBText(r.addBand(ReportBand::Detail, 6), QString(), QStringLiteral("ITEM")), 20);
    const ReportPages pages = r.prepare();
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.page(0).last().text.toStdString(), "item11");
    ASSERT_EQ(pages.page(1).size(), 4);
    EXPECT_EQ(pages.page(1).at(1).text.toStdString(), "B");
    EXPECT_EQ(pages.page(1).at(2).text.toStdString(), "Y");
    EXPECT_EQ(PageBreakFaults(pages).join(u'\n').toStdString(), "");
}

TEST_F(ReportLayoutTest, BandTallerThanThePageTakesAPageOfItsOwn)
{
    MemoryDataSource rows({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    fillTags(rows, 3);
    Report r;
    smallPage(r);
    r.setDataSet(&rows);
    label(r.addBand(ReportBand::Title, 10), QStringLiteral("Tall rows"), 0);
    ReportBand *detail = r.addBand(ReportBand::Detail, 150);
    place(new ReportDBText(detail, QString(), QStringLiteral("T_NAME")), 0)->setGeometry(0, 0, 30, 6);
    ReportBand *hidden = r.addBand(ReportBand::Summary, 80);
    label(hidden, QStringLiteral("Not printed"), 0);
    hidden->setEnabled(false);

    const ReportPages pages = r.prepare();
    ASSERT_EQ(pages.count(), 3) << "a disabled band takes no room";
    ASSERT_TRUE(pages.savePdf(pdf()));
    const QStringList text = pdfPages(pdf());
    ASSERT_EQ(text.size(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(text.at(p).contains(QStringLiteral("TAG00%1").arg(p + 1)));
    EXPECT_FALSE(flatText(text).contains(QStringLiteral("Not printed")));
}

// Rows whose text wraps onto several lines in turn with rows of one line,
// over pages: the band grows as tall as the lines, an item below the
// wrapped text moves down by what it grew and one beside it stays, every
// row starts below the one before, and a grown row that no longer fits
// goes whole to the next page.
TEST_F(ReportLayoutTest, AWrappedTextGrowsItsBandAndMovesWhatIsBelowIt)
{
    const QString longText = QStringLiteral("MAXIMILIAN ALEXANDER WOLFE MANUFACTURE MAINTAINER BROWNING ").repeated(3);
    MemoryDataSource rows({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    for (int i = 1; i <= 12; ++i)
        rows.addRow({ QStringLiteral("ROW%1").arg(i, 2, 10, QLatin1Char('0')),
            i % 2 ? longText.trimmed() : QStringLiteral("SHORT") });
    Report r;
    smallPage(r);
    r.setDataSet(&rows);
    ReportBand *detail = r.addBand(ReportBand::Detail, 12);
    auto *text = new ReportDBText(detail, QString(), QStringLiteral("T_DESC"));
    text->setGeometry(0, 0, 40, 6);
    text->setFitToBox(true, 7);
    new ReportDBText(detail, QStringLiteral("beside"), QStringLiteral("T_NAME"));
    detail->items().last()->setGeometry(50, 0, 30, 6);
    auto *below = new ReportLabel(detail, QString(), QStringLiteral("below"));
    below->setGeometry(0, 6, 30, 6);
    ReportBand *footer = r.addBand(ReportBand::PageFooter, 6);
    label(footer, QStringLiteral("footer"), 0);

    const ReportPages pages = r.prepare();
    ASSERT_TRUE(pages.savePdf(pdf()));
    const QRectF area = r.printableRect();
    int printed = 0;
    for (int p = 0; p < pages.count(); ++p) {
        const QList<ReportDrawOp> &page = pages.page(p);
        EXPECT_EQ(TextFaults(page, pdfWords(pdf(), p + 1)).join(u'\n').toStdString(), "") << "page " << p + 1;
        double rowTop = area.top();
        for (qsizetype i = 0; i + 2 < page.size(); i += 3) {
            if (page.at(i).text == u"footer")
                break;
            const ReportDrawOp &value = page.at(i), &name = page.at(i + 1), &under = page.at(i + 2);
            SCOPED_TRACE(name.text.toStdString());
            ++printed;
            EXPECT_EQ(value.lines.size() > 2, value.text == longText.trimmed());
            EXPECT_EQ(value.lines.join(u' '), value.lines.isEmpty() ? QString() : value.text);
            EXPECT_GE(value.rect.top(), rowTop - 1e-9) << "below the row before";
            EXPECT_DOUBLE_EQ(name.rect.top(), value.rect.top()) << "beside the value";
            EXPECT_NEAR(under.rect.top(), value.rect.bottom(), 1e-9) << "right below the value's lines";
            EXPECT_LE(under.rect.bottom(), area.bottom() - 6 + 1e-9) << "above the page footer";
            rowTop = under.rect.bottom();
        }
    }
    EXPECT_EQ(printed, 12);
    EXPECT_GT(pages.count(), 1);
}

// A block of two columns of lines (stacks): a text that wraps in one lowers
// the lines below it in its column and what stands in no column (the rule
// under the block), never the lines of the other column; the band is as
// tall as its tallest column.
TEST_F(ReportLayoutTest, AWrappedTextLowersOnlyItsOwnColumnOfABlock)
{
    MemoryDataSource rows({ QStringLiteral("T_DESC") });
    rows.addRow({ QStringLiteral("MAXIMILIAN ALEXANDER WOLFE MANUFACTURE MAINTAINER BROWNING") });
    Report r;
    smallPage(r);
    r.setDataSet(&rows);
    ReportBand *detail = r.addBand(ReportBand::Detail, 30);
    const auto line = [&](const QString &text, double left, double top, int stack) {
        auto *l = new ReportLabel(detail, text, text);
        l->setGeometry(left, top, 30, 5);
        l->setStack(stack);
        return l;
    };
    // The last line of the left column stands below the wrapped text's lines.
    const double lefts[] = { 0, 5, 20 };
    for (int row = 0; row < 3; ++row)
        line(QStringLiteral("left%1").arg(row), 0, lefts[row], 0);
    auto *grows = new ReportDBText(detail, QString(), QStringLiteral("T_DESC"));
    grows->setGeometry(40, 0, 30, 5);
    grows->setFitToBox(true, 7);
    grows->setStack(1);
    line(QStringLiteral("right1"), 40, 5, 1);
    auto *rule = new ReportShape(detail, QStringLiteral("rule"));
    rule->setGeometry(0, 25, 70, 1);

    const ReportPages pages = r.prepare();
    ASSERT_EQ(pages.count(), 1);
    QHash<QString, QRectF> at;
    QRectF grown, ruleAt;
    for (const ReportDrawOp &op : pages.page(0)) {
        if (op.kind == ReportDrawOp::Text && !op.lines.isEmpty())
            grown = op.rect;
        else if (op.kind == ReportDrawOp::Text)
            at.insert(op.text, op.rect);
        else
            ruleAt = op.rect;
    }
    const double top = r.printableRect().top();
    ASSERT_LT(grown.bottom(), top + 20) << "the left column's last line stands below the wrapped lines";
    ASSERT_GT(grown.height(), 5);
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(at.value(QStringLiteral("left%1").arg(row)).top(), top + lefts[row], 1e-9) << row;
    EXPECT_NEAR(at.value(QStringLiteral("right1")).top(), grown.bottom(), 1e-9);
    EXPECT_NEAR(ruleAt.top(), top + 25 + grown.height() - 5, 1e-9);
}

// A line of text wider on the device that draws it than its box (here a
// box narrower than the text at any resolution) is drawn whole, condensed
// into its box: every letter of it is on the picture at print resolution
// (the ten strokes of "IIIIIIIIII" across its middle), and no ink is outside
// the box.
TEST_F(ReportLayoutTest, ALineWiderThanItsBoxOnTheDeviceIsDrawnWholeCondensedIntoIt)
{
    Report r;
    smallPage(r);
    r.setPrintIfEmpty(true);
    ReportBand *title = r.addBand(ReportBand::Title, 30);
    const QString strokes = QStringLiteral("IIIIIIIIII");
    QFont font = r.font();
    font.setPointSizeF(12);
    double top = 0;
    for (const auto alignment : { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight }) {
        auto *l = new ReportLabel(title, QString(), strokes);
        l->setGeometry(20, top, ReportTextItem::textWidth(font, strokes) * 0.6, 10);
        l->setFont(font);
        l->setAlignment(alignment | Qt::AlignVCenter);
        top += 10;
    }
    const ReportPages pages = r.prepare();
    constexpr int kDpi = 300;
    const QImage paper = pages.renderPage(0, kDpi);
    const double pxPerMm = kDpi / 25.4;
    for (const ReportDrawOp &op : pages.page(0)) {
        SCOPED_TRACE(op.alignment);
        const QRect box = QRectF(op.rect.topLeft() * pxPerMm, op.rect.bottomRight() * pxPerMm).toAlignedRect();
        int strokesSeen = 0;
        bool inked = false;
        const int middle = box.center().y();
        for (int x = 0; x < paper.width(); ++x) {
            const bool ink = qGray(paper.pixel(x, middle)) < 128;
            if (ink && !inked)
                ++strokesSeen;
            if (ink) {
                EXPECT_GE(x, box.left()) << "ink left of the box";
                EXPECT_LE(x, box.right()) << "ink right of the box";
            }
            inked = ink;
        }
        EXPECT_EQ(strokesSeen, strokes.size());
    }
}

TEST_F(ReportLayoutTest, WithoutAPreviewWindowPreviewShowsNothingAndNoFileOrPrinterIsChosen)
{
    MemoryDataSource rows({ QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    fillTags(rows, 30);
    Report r;
    smallPage(r);
    r.setDataSet(&rows);
    place(new ReportDBText(r.addBand(ReportBand::Detail, 6), QString(), QStringLiteral("T_NAME")), 0);

    // Preview() returns at once when no window is installed, and hands the
    // prepared pages to the one that is.
    r.Preview();
    int shownPages = -1;
    SetReportPreviewer([&](const ReportPages &pages, QWidget *) { shownPages = pages.count(); });
    r.Preview();
    SetReportPreviewer({});
    EXPECT_EQ(shownPages, 2);

    ReportServices &defaults = ReportServices::current();
    EXPECT_EQ(defaults.chooseSaveFile(nullptr, QStringLiteral("report.pdf")), QString());
    EXPECT_EQ(defaults.chooseOpenFile(nullptr), QString());
    EXPECT_FALSE(defaults.choosePrinter(nullptr, nullptr));
    EXPECT_EQ(defaults.translate(QStringLiteral("Page #")), QStringLiteral("Page #"));
}

} // namespace
