// The report options dialog over a table made by the engine: the rows its
// ranges select into the work query (a table of cases), the bounds picked
// through the data picker, "List By", the forms that print from a table of
// their own, and the error box of a table that has no listing.

#include "DialogTestSupport.h"
#include "FileSizeLimit.h"
#include "ScriptedMessageService.h"

#include "dbase/DbfQuery.h"
#include "report/ListingReport.h"
#include "report/Report.h"
#include "store/TableDataSource.h"
#include "store/Translate.h"
#include "ui/FormRegistry.h"
#include "ui/ReportPreview.h"
#include "ui/TfrmSelData.h"
#include "ui/TfrmSelRepOpt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstring>

namespace {

// A listing of the work query's rows, as most setting listings are.
class WorkQueryListing : public ListingReport
{
public:
    // The row source is made over the table of the query itself, so the listing has no rows or
    // order of its own: it prints what the dialog's select left in the query.
    WorkQueryListing(const QString &title, DbfQuery &qryWork, QObject *owner)
        : ListingReport(title, owner)
        , m_rows(qryWork.table())
    {
        addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 40);
        addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
        // The report is given the address of a member, so the rows live exactly as long as the
        // form that prints them.
        report()->setDataSet(&m_rows);
    }

private:
    TableDataSource m_rows;
};

// A detail listing that prints from a table of its own (tblAccess); what the
// filter lets through is noted when the form is freed.
class OwnTableListing : public ListingReport
{
public:
    // `printed` is kept by reference and written in the destructor, so the caller's list has to
    // outlive the form.
    OwnTableListing(const QString &folder, QStringList &printed, QObject *owner)
        : ListingReport(QStringLiteral("Door Accessibility Setting Report"), owner)
        , m_printed(printed)
        , m_rows(tblAccess)
    {
        // The index is on the name alone. Rows of one name therefore keep the order they were
        // added in, D04/Sales before D04/Accounts, where the work query puts Accounts first.
        tblAccess.open(folder, QLatin1String(TagTableFixture::FileName),
            { { QStringLiteral("I_NAME"), QStringLiteral("T_NAME") } }, DbfTable::ReadOnly);
        tblAccess.setIndex(QStringLiteral("I_NAME"));
        addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"));
        report()->setDataSet(&m_rows);
    }
    ~OwnTableListing() override
    {
        // The destructor's body runs before the members go, so the table is still open here, with
        // the filter the dialog gave it. The assignment drops what an earlier form noted.
        m_printed = tagRows(tblAccess);
        // The first entry tells a table with no filter from one whose filter happens to let every
        // row through.
        m_printed.prepend(tblAccess.isFiltered() ? QStringLiteral("filtered") : QStringLiteral("not filtered"));
    }

    // Public, because the function registered with this form hands its address to the dialog for
    // filtering. It is declared before `m_rows`, so it is made before the row source over it and
    // destroyed after it.
    DbfTable tblAccess;

private:
    QStringList &m_printed;
    TableDataSource m_rows;
};

// Sets the translator, the header filler and the listing of the fixture's table for each test and
// takes them back afterwards. The tests drive a real dialog by its widgets, then compare the rows
// left in `qryWork` with the forms noted in `made` and the page counts in `previews`.
class SelRepOptTest : public ::testing::Test
{
protected:
    SelRepOptTest()
    {
        // The brackets make translation visible: a title given as "Tag Name" has to show as "<Tag
        // Name>".
        SetTranslator([](const QString &t) { return u'<' + t + u'>'; });
        // Notes which of the three header parts were handed over, as 1 or 0 each; "1 1 1" means
        // that title, company and logo were all there.
        SetReportHeaderFiller([this](ReportLabel *title, ReportLabel *company, ReportImage *logo) {
            headersFilled
                << QStringLiteral("%1 %2 %3").arg(title != nullptr).arg(company != nullptr).arg(logo != nullptr);
        });
        // An entry pairs the function that makes the form with one that gives the form's own
        // table. The second is left empty here, so the form prints the work query.
        RegisterListingReport(table(),
            { [this](DbfQuery &q, QObject *owner) {
                 made << QStringLiteral("summary");
                 return new WorkQueryListing(QStringLiteral("Department Setting Report"), q, owner);
             },
                {} });
    }
    ~SelRepOptTest() override
    {
        // The registered functions and the header filler hold `this`, so they are replaced by
        // empty ones before the fixture is gone.
        RegisterListingReport(table(), {});
        SetReportHeaderFiller({});
        SetTranslator({});
    }

    static QString table() { return QLatin1String(TagTableFixture::FileName); }

    // The dialog works on the fixture's query, not on one of its own, so a test can still look at
    // the query after freeing the dialog.
    std::unique_ptr<TfrmSelRepOpt> makeDialog()
    {
        auto dialog = std::make_unique<TfrmSelRepOpt>(qryWork);
        dialog->DatabaseName = fixture.folder();
        dialog->ReportTableName = table();
        dialog->NameFieldName = QStringLiteral("T_NAME");
        dialog->DescFieldName = QStringLiteral("T_DESC");
        dialog->NameColumnTitle = QStringLiteral("Tag Name");
        dialog->DescColumnTitle = QStringLiteral("Description");
        return dialog;
    }

    // Clicks OK; closes the preview it opens and notes its page count.
    void runReport(TfrmSelRepOpt &dialog)
    {
        previews.clear();
        // The handler has to be set before the click: the preview is modal, and the click does not
        // return until something closes it.
        onNextModal<ReportPreview>([this](ReportPreview &preview) {
            previews << preview.pageCount();
            preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
        });
        dialog.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }

    ModalSafetyNet net;
    ScriptedMessageService boxes;
    // The rows are out of order on purpose, with a name that occurs twice, a quote, a lower-case
    // name and descriptions that do not sort as the names do.
    TagTableFixture fixture { {
        { "D01", "Sales" },
        { "D02", "Accounts" },
        { "D03", "O'Neil Team" },
        { "D04", "Sales" },
        { "D04", "Accounts" },
        { "D10", "Warehouse" },
        { "A1", "Zeta" },
        { "d05", "lower" },
        { "N/A", "Not Available" },
    } };
    // Declared after `fixture`, so it is destroyed before the table and folder it reads from.
    DbfQuery qryWork;
    QStringList made;
    QStringList headersFilled;
    QList<int> previews;
};

TEST_F(SelRepOptTest, RangesSelectTheirRowsInNameAndDescriptionOrder)
{
    struct Case
    {
        const char *name;
        const char *frName, *toName; // nullptr: "Don't Care"
        const char *frDesc, *toDesc;
        QStringList rows;
    };
    // Bounds are compared as text, byte by byte. "D0" to "D09" takes D01 to D04 but not D10, since
    // "1" sorts above "0", and neither bound has to be a name in the table. "d05" comes last
    // because lower-case letters sort after capitals.
    const Case cases[] = {
        { "both Don't Care: the whole table", nullptr, nullptr, nullptr, nullptr,
            { "A1/Zeta", "D01/Sales", "D02/Accounts", "D03/O'Neil Team", "D04/Accounts", "D04/Sales", "D10/Warehouse",
                "N/A/Not Available", "d05/lower" } },
        { "name range, bounds included", "D01", "D03", nullptr, nullptr,
            { "D01/Sales", "D02/Accounts", "D03/O'Neil Team" } },
        { "description range alone", nullptr, nullptr, "Accounts", "Sales",
            { "D01/Sales", "D02/Accounts", "D03/O'Neil Team", "D04/Accounts", "D04/Sales", "N/A/Not Available" } },
        { "both ranges", "D02", "D10", "O'Neil Team", "Sales", { "D03/O'Neil Team", "D04/Sales" } },
        { "a quote in a bound is a character", nullptr, nullptr, "O'Neil Team", "O'Neil Team", { "D03/O'Neil Team" } },
        { "one name, rows of it ordered by description", "D04", "D04", nullptr, nullptr,
            { "D04/Accounts", "D04/Sales" } },
        { "a bound is no pattern", "D0", "D09", nullptr, nullptr,
            { "D01/Sales", "D02/Accounts", "D03/O'Neil Team", "D04/Accounts", "D04/Sales" } },
        { "bytes compare case-sensitively", "a", "z", nullptr, nullptr, { "d05/lower" } },
        { "From above To selects nothing", "D10", "D01", nullptr, nullptr, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = makeDialog();
        // Without a range the edit keeps its starting text, "N/A" in the From name, so these cases
        // also show that a ticked box makes the dialog ignore the text.
        dialog->chbSelAllName()->setChecked(!c.frName);
        if (c.frName) {
            dialog->ledFrName()->setText(QLatin1String(c.frName));
            dialog->ledToName()->setText(QLatin1String(c.toName));
        }
        dialog->chbSelAllDesc()->setChecked(!c.frDesc);
        if (c.frDesc) {
            dialog->ledFrDesc()->setText(QLatin1String(c.frDesc));
            dialog->ledToDesc()->setText(QLatin1String(c.toDesc));
        }
        runReport(*dialog);
        // The query stays open after OK, which is what lets the rows be read here; it is closed
        // when the dialog is freed below.
        ASSERT_TRUE(qryWork.isOpen());
        EXPECT_EQ(tagRows(qryWork.table()), c.rows);
        ASSERT_EQ(previews.size(), 1);
        // A range that selects nothing still opens the preview, with no pages in it and without an
        // error box.
        EXPECT_EQ(previews.first() > 0, !c.rows.isEmpty());
        EXPECT_TRUE(boxes.boxes().empty());
        dialog.reset();
        EXPECT_FALSE(qryWork.isOpen()) << "the work query is closed with the dialog";
    }
    EXPECT_EQ(made.size(), int(std::size(cases)));
    EXPECT_EQ(headersFilled, QStringList(int(std::size(cases)), QStringLiteral("1 1 1")));
}

// A full temporary folder: the work query cannot hold the rows. The operator
// is told why and no listing of part of them is printed.
TEST_F(SelRepOptTest, AWorkQueryThatCannotBeWrittenIsToldAndNothingIsPrinted)
{
    // Added before the size limit is set, as the limit would stop these writes too. With the nine
    // rows of the fixture the select has 59 to copy.
    for (int i = 0; i < 50; ++i)
        fixture.append(QStringLiteral("X%1").arg(i), QStringLiteral("Row"));
    // The layout of a DBF header: 32 bytes, 32 more for each of the two fields, and the byte that
    // ends the field list, 97 in all.
    constexpr int kWorkHeader = 32 + 2 * 32 + 1;
    // One byte for the deletion mark, then the 10 of the name and the 30 of the description: 41.
    constexpr int kRecordLength = 1 + 10 + 30;
    auto dialog = makeDialog();
    dialog->chbSelAllName()->setChecked(true);
    dialog->chbSelAllDesc()->setChecked(true);
    int previewed = 0;
    // No preview is expected. The handler counts and closes one all the same, so that a wrong
    // preview fails the test instead of holding it up.
    const auto preview = whenModal<ReportPreview>([&](ReportPreview &shown) {
        ++previewed;
        shown.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
    });
    {
        // The limit is 97 + 1 + 5 * 41 = 303 bytes, while 59 rows need 97 + 59 * 41 = 2516, so
        // writing fails after the first few records. The braces keep the limit to the click alone.
        FileSizeLimit full(kWorkHeader + 1 + 5 * kRecordLength);
        dialog->findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    }
    const QStringList errors = boxes.errors();
    EXPECT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(
        errors.value(0).contains(table()) && errors.value(0).contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << errors.value(0).toStdString();
    EXPECT_EQ(previewed, 0);
    // The select comes before the form is made, so a failed select leaves no form behind.
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(SelRepOptTest, DontCareBoxesDisableTheirRangesButtons)
{
    auto dialog = makeDialog();
    // A new dialog starts with the name range in use and the description range at "Don't Care".
    EXPECT_FALSE(dialog->chbSelAllName()->isChecked());
    EXPECT_TRUE(dialog->chbSelAllDesc()->isChecked());
    EXPECT_TRUE(dialog->spbFrName()->isEnabled());
    EXPECT_TRUE(dialog->spbToName()->isEnabled());
    EXPECT_FALSE(dialog->spbFrDesc()->isEnabled());
    EXPECT_FALSE(dialog->spbToDesc()->isEnabled());
    EXPECT_EQ(dialog->ledFrName()->text(), "N/A");

    dialog->chbSelAllDesc()->click();
    EXPECT_TRUE(dialog->spbFrDesc()->isEnabled());
    EXPECT_TRUE(dialog->spbToDesc()->isEnabled());
    dialog->chbSelAllName()->click();
    EXPECT_FALSE(dialog->spbFrName()->isEnabled());
    EXPECT_FALSE(dialog->spbToName()->isEnabled());
    EXPECT_TRUE(dialog->spbFrDesc()->isEnabled());
}

TEST_F(SelRepOptTest, PickedBoundsFillTheRangeAndAreKeptInOrder)
{
    auto dialog = makeDialog();
    dialog->ledFrName()->setText(QStringLiteral("D03"));
    dialog->ledToName()->setText(QStringLiteral("D03"));

    // To below From: the two change places.
    onNextModal<TfrmSelData>([](TfrmSelData &picker) {
        EXPECT_EQ(picker.SortFieldName, "T_NAME");
        // The picker starts with an empty search text, although the bound it is opened for already
        // holds D03.
        EXPECT_TRUE(picker.edtName()->text().isEmpty());
        QAbstractItemModel *grid = picker.dbgSelData()->model();
        EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), "<Tag Name>");
        EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), "<Description>");
        QTest::keyClicks(picker.edtName(), QStringLiteral("D01"));
        picker.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    // D01 is picked as To while From is D03, so D01 moves to From and D03 to To.
    dialog->spbToName()->click();
    EXPECT_EQ(dialog->ledFrName()->text(), "D01");
    EXPECT_EQ(dialog->ledToName()->text(), "D03");

    // From sets both bounds: one click selects one row.
    onNextModal<TfrmSelData>([](TfrmSelData &picker) {
        // The typed text is only the start of a name: "D1" leads to D10, the first name that
        // begins with it.
        QTest::keyClicks(picker.edtName(), QStringLiteral("D1"));
        picker.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    dialog->spbFrName()->click();
    EXPECT_EQ(dialog->ledFrName()->text(), "D10");
    EXPECT_EQ(dialog->ledToName()->text(), "D10");

    // Cancel changes nothing.
    onNextModal<TfrmSelData>([](TfrmSelData &picker) {
        QTest::keyClicks(picker.edtName(), QStringLiteral("A"));
        picker.findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click();
    });
    dialog->spbToName()->click();
    EXPECT_EQ(dialog->ledToName()->text(), "D10");

    // Descriptions are picked from the list in description order.
    dialog->chbSelAllDesc()->click();
    onNextModal<TfrmSelData>([](TfrmSelData &picker) {
        EXPECT_EQ(picker.SortFieldName, "T_DESC");
        QTest::keyClicks(picker.edtName(), QStringLiteral("O"));
        picker.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    dialog->spbFrDesc()->click();
    EXPECT_EQ(dialog->ledFrDesc()->text(), "O'Neil Team");
    EXPECT_EQ(dialog->ledToDesc()->text(), "O'Neil Team");
    onNextModal<TfrmSelData>([](TfrmSelData &picker) {
        QTest::keyClicks(picker.edtName(), QStringLiteral("Acc"));
        picker.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    // "Accounts" sorts below the From bound "O'Neil Team", so descriptions change places just as
    // names do.
    dialog->spbToDesc()->click();
    EXPECT_EQ(dialog->ledFrDesc()->text(), "Accounts");
    EXPECT_EQ(dialog->ledToDesc()->text(), "O'Neil Team");

    // The name range still stands at D10 to D10 and would leave no row, so it is switched off.
    // "Not Available" is selected because it sorts between "Accounts" and "O'Neil Team".
    dialog->chbSelAllName()->click();
    runReport(*dialog);
    EXPECT_EQ(tagRows(qryWork.table()),
        (QStringList { "D02/Accounts", "D03/O'Neil Team", "D04/Accounts", "N/A/Not Available" }));
}

TEST_F(SelRepOptTest, ListByIsOfferedWithTagOneAndChoosesTheForm)
{
    // Takes the place of the fixture's registration. The first entry is the form for "List By"
    // index 0, the second the one for index 1.
    RegisterListingReport(table(),
        { [this](DbfQuery &q, QObject *owner) {
             made << QStringLiteral("summary");
             return new WorkQueryListing(QStringLiteral("Door Setting Summary Report"), q, owner);
         },
            {} },
        { [this](DbfQuery &q, QObject *owner) {
             made << QStringLiteral("detail");
             return new WorkQueryListing(QStringLiteral("Door Setting Report"), q, owner);
         },
            {} });

    auto plain = makeDialog();
    plain->show();
    // Without the tag the "List By" box is hidden and the dialog is 60 pixels lower than the 325
    // it has with it.
    EXPECT_EQ(plain->height(), 265);
    EXPECT_TRUE(plain->grbListBy()->isHidden());
    plain->hide();

    for (int choice : { 0, 1 }) {
        auto dialog = makeDialog();
        dialog->setProperty("tag", 1);
        dialog->show();
        EXPECT_EQ(dialog->height(), 325);
        EXPECT_FALSE(dialog->grbListBy()->isHidden());
        EXPECT_EQ(dialog->cmbListBy()->currentIndex(), 0);
        dialog->cmbListBy()->setCurrentIndex(choice);
        dialog->ledFrName()->setText(QStringLiteral("D01"));
        dialog->ledToName()->setText(QStringLiteral("D02"));
        runReport(*dialog);
        // Both door listings print the work query.
        EXPECT_EQ(tagRows(qryWork.table()), (QStringList { "D01/Sales", "D02/Accounts" }));
    }
    EXPECT_EQ(made, (QStringList { "summary", "detail" }));
}

TEST_F(SelRepOptTest, ADetailFormOnItsOwnTableIsFilteredByTheRanges)
{
    QStringList printed;
    const auto ownTable = [&](QObject *owner) { return new OwnTableListing(fixture.folder(), printed, owner); };
    // The detail entry also gives the form's own table, which makes the dialog filter that table
    // instead of running the select. The cast holds because the function beside it makes nothing
    // but an `OwnTableListing`.
    RegisterListingReport(table(),
        { [this](DbfQuery &q, QObject *owner) {
             return new WorkQueryListing(QStringLiteral("Door Accessibility Summary Report"), q, owner);
         },
            {} },
        { [&](DbfQuery &, QObject *owner) { return ownTable(owner); },
            [](ReportForm *form) { return &static_cast<OwnTableListing *>(form)->tblAccess; } });

    struct Case
    {
        const char *name;
        bool names, descs;
        QStringList printed;
    };
    // Both ranges, D02 to D10 and "O'Neil Team" to "Sales", leave D03 and D04/Sales; with the
    // names free, D01/Sales joins them.
    const Case cases[] = {
        { "both ranges", true, true, { "filtered", "D03/O'Neil Team", "D04/Sales" } },
        { "the description range alone", false, true, { "filtered", "D01/Sales", "D03/O'Neil Team", "D04/Sales" } },
        { "no range: filtering off", false, false,
            { "not filtered", "A1/Zeta", "D01/Sales", "D02/Accounts", "D03/O'Neil Team", "D04/Sales", "D04/Accounts",
                "D10/Warehouse", "N/A/Not Available", "d05/lower" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = makeDialog();
        dialog->setProperty("tag", 1);
        dialog->cmbListBy()->setCurrentIndex(1);
        dialog->chbSelAllName()->setChecked(!c.names);
        // The bounds are filled in for every case, so the last one shows that the ticked boxes,
        // not empty edits, turn filtering off.
        dialog->ledFrName()->setText(QStringLiteral("D02"));
        dialog->ledToName()->setText(QStringLiteral("D10"));
        dialog->chbSelAllDesc()->setChecked(!c.descs);
        dialog->ledFrDesc()->setText(QStringLiteral("O'Neil Team"));
        dialog->ledToDesc()->setText(QStringLiteral("Sales"));
        runReport(*dialog);
        EXPECT_FALSE(qryWork.isOpen()) << "no select for a form on its own table";
        // The list is written when the form is freed, so this also requires that the form is gone
        // once the OK click has returned, while the dialog still lives.
        EXPECT_EQ(printed, c.printed);
    }
}

TEST_F(SelRepOptTest, ATableWithoutAListingSaysSoInAnErrorBox)
{
    auto dialog = makeDialog();
    dialog->ReportTableName = QStringLiteral("Kx7JOB.DBF");
    dialog->findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    // The dialog closes as accepted even though nothing could be printed; the error box is the
    // only sign of it.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // Neither text has the translator's brackets: the message service is handed them as they are
    // in English.
    EXPECT_EQ(boxes.boxes().front().lines.Line1, "Error :");
    EXPECT_EQ(boxes.errors(), QStringList { "No report for this table!" });
    EXPECT_FALSE(qryWork.isOpen());
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(SelRepOptTest, ASelectThatFailsReachesTheErrorBoxAndPrintsNothing)
{
    auto dialog = makeDialog();
    // The table has no such field. The name range is in use by default, and the select fails on
    // the field it is told to use.
    dialog->NameFieldName = QStringLiteral("T_CODE");
    dialog->findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().first().contains("T_CODE")) << boxes.errors().first().toStdString();
    EXPECT_TRUE(made.isEmpty());
}

} // namespace
