// The department and job title forms, offscreen on a temporary station whose
// tables the data module made: the modes (a table of button sequences), the
// Save checks, Cancel, Modify and Delete of "N/A" with the pack, Find, the
// double click and the listing printed to PDF. Each test runs on both forms.

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "TableFileHeader.h"
#include "TempStation.h"

#include "dbase/DbfMaintenance.h"
#include "setup/SetupForms.h"
#include "setup/TfrmDept.h"
#include "setup/TfrmJob.h"
#include "store/TPortalisDB.h"
#include "ui/RadioGroup.h"
#include "ui/ReportPreview.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"
#include "ui/TfrmFindRec.h"
#include "ui/TfrmSelRepOpt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Runs one set of tests over the department form and the job title form; a FormKind holds what
// differs between them, and the fixture uses it to pick the table, the file and the form. The
// fixture fills the table, open shows the form, and the tests then work its buttons and grid.
// Results are read from two sides: shown and expectMode look at the form, while fileRows and
// rowsInFile look at the file on disk. Form and station are new for each test.
struct FormKind
{
    // Also the ending of the test names and of component names such as dbnDept and pgcJob, so it
    // has to keep to letters and digits and match the forms.
    const char *name;
    const char *caption;
    const char *fileName;
    const char *topBar;
    const char *grid;
    const char *reportTitle;
    // A pointer to a member, not to a table: it is applied to the data module of the station the
    // running test has made.
    StationTable TPortalisDB::*table;
    // Returns a bare pointer that the caller has to own; both callers put it in a unique_ptr.
    std::function<NameDescSetupForm *()> make;
};

const FormKind kForms[] = {
    { "Dept", "Department Setting", "Kx7DEPART.DBF", "pnlTopBar", "dbgDept", "Department Setting Report",
        &TPortalisDB::DepartTable, [] { return new TfrmDept; } },
    { "Job", "Job Title Setting", "Kx7JOB.DBF", "pnlControl", "dbgJob", "Job Title Setting Report",
        &TPortalisDB::JobTable, [] { return new TfrmJob; } },
};

// googletest finds this by the type of its argument and uses it to name the parameter in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const FormKind &kind, std::ostream *os)
{
    *os << kind.name;
}

class NameDescFormTest : public ::testing::TestWithParam<FormKind>
{
protected:
    // Both tables are made, but addRows fills only the one under test. The messages about making
    // them are cleared, so the tests start with no boxes.
    NameDescFormTest()
    {
        db().CheckDepartTable();
        db().CheckJobTable();
        // Beside "N/A": in name order ACC, N/A, O'NEIL, SAL, WKS.
        addRows({ { "SAL", "Sales" }, { "WKS", "Workshop" }, { "ACC", "Accounts" }, { "O'NEIL", "Team O'Neil" } });
        boxes.clear();
        RegisterSetupForms();
    }
    ~NameDescFormTest() override { boxes.clear(); }

    TPortalisDB &db() { return station.station().portalisDB(); }
    StationTable &table() { return db().*(GetParam().table); }
    QString filePath() { return station.path(QStringLiteral("SYSDATA/") + QLatin1String(GetParam().fileName)); }

    // Leaves the table open or closed as it found it. A new row needs append before its fields are
    // set and post after.
    void addRows(const QList<std::pair<const char *, const char *>> &rows)
    {
        StationTable &t = table();
        const bool wasOpen = t.active();
        if (!wasOpen)
            t.open();
        for (const auto &[name, desc] : rows) {
            t.append();
            t.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
            t.fieldByName(QStringLiteral("T_DESC")).setAsString(QLatin1String(desc));
            t.post();
        }
        if (!wasOpen)
            t.close();
    }

    // Makes and shows the form; the first row is current.
    NameDescSetupForm &open()
    {
        // The new form is made before reset destroys an old one. A test that opens a second form
        // and needs the first gone has to reset it beforehand, as the mode test does.
        form.reset(GetParam().make());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return *form;
    }

    // "name/desc" of every row in name order, read from the file.
    QStringList fileRows()
    {
        // A second, read-only table object with its own index, so the rows come from the file and
        // not from what the form's table holds in memory.
        DbfTable t;
        t.open(station.path(QStringLiteral("SYSDATA")), QLatin1String(GetParam().fileName),
            { { QStringLiteral("I_NAME"), QStringLiteral("T_NAME"), true } }, DbfTable::ReadOnly);
        t.setIndex(QStringLiteral("I_NAME"));
        return tagRows(t);
    }

    // Needs a form, so open must have been called. The key "N/A" has a slash of its own and reads
    // as "N/A/Not Available".
    QString shown() { return form->edtName()->text() + u'/' + form->edtDesc()->text(); }
    TableGrid *grid() { return form->findChild<TableGrid *>(QLatin1String(GetParam().grid)); }
    void selectRow(int row) { grid()->selectRow(row); }

    TempStation station;
    ScriptedMessageService boxes;
    // Declared last and so destroyed first, while the message boxes and the station it uses still
    // exist.
    std::unique_ptr<NameDescSetupForm> form;
};

// The order counts: expectMode compares the number of the mode, 0, 1 or 2, with the tag of the
// Close button.
enum class Mode { Browse, Add, Modify };

// Everything the mode decides, checked at once.
void expectMode(NameDescSetupForm &f, const FormKind &kind, Mode mode)
{
    const QString caption = QLatin1String(kind.caption);
    switch (mode) {
    case Mode::Browse:
        EXPECT_EQ(f.windowTitle(), caption);
        break;
    case Mode::Add:
        EXPECT_EQ(f.windowTitle(), caption + " - Add");
        break;
    case Mode::Modify:
        EXPECT_EQ(f.windowTitle(), caption + " - Modify");
        break;
    }
    const bool browse = mode == Mode::Browse;
    EXPECT_EQ(f.bbnClose()->text(), browse ? "&Close" : "&Cancel");
    EXPECT_EQ(f.bbnClose()->property("tag").toInt(), int(mode));
    EXPECT_TRUE(f.bbnClose()->isDefault());
    // The button that started a mode stays and turns into Save, while the other one is hidden. A
    // child of a hidden window is never visible, so the form must be shown before this function is
    // called.
    EXPECT_EQ(f.bbnAdd()->isVisible(), mode != Mode::Modify);
    EXPECT_EQ(f.bbnAdd()->text(), mode == Mode::Add ? "&Save" : "&Add");
    EXPECT_EQ(f.bbnAdd()->property("tag").toInt(), mode == Mode::Add ? 1 : 0);
    EXPECT_EQ(f.bbnMod()->isVisible(), mode != Mode::Add);
    EXPECT_EQ(f.bbnMod()->text(), mode == Mode::Modify ? "&Save" : "&Modify");
    EXPECT_EQ(f.bbnMod()->property("tag").toInt(), mode == Mode::Modify ? 1 : 0);
    for (QPushButton *b : { f.bbnDel(), f.bbnRep(), f.bbnFind() })
        EXPECT_EQ(b->isVisible(), browse) << b->objectName().toStdString();
    EXPECT_EQ(f.bbnSend(), nullptr) << "departments and job titles are not downloaded";
    EXPECT_EQ(f.grid()->isEnabled(), browse);
    EXPECT_EQ(f.navigator()->isEnabled(), browse);
    // The name is the key and can be typed only while adding; the description opens in Modify too.
    EXPECT_EQ(f.edtName()->isReadOnly(), mode != Mode::Add);
    EXPECT_EQ(f.edtDesc()->isReadOnly(), browse);
    EXPECT_EQ(f.pageControl()->currentWidget(), f.tbsSetup());
}

// Each case runs a list of steps on freshly stored rows and then checks mode, entry, file and
// boxes together.
TEST_P(NameDescFormTest, ButtonsMoveBetweenTheModes)
{
    enum Step { Add, Modify, Close, TypeAndSave, DoubleClickRow3 };
    struct Case
    {
        const char *name;
        QList<Step> steps;
        Mode mode;
        const char *shown; // the entry afterwards
        int rows; // rows in the file afterwards
    };
    // After Save or Cancel the form returns to the first row, ACC, even when the step began on
    // another row or added NEW. In the Modify case the NEW typed into the read-only name is
    // ignored, so only the description changes, to "Accounts typed".
    const Case cases[] = {
        { "opened", {}, Mode::Browse, "ACC/Accounts", 5 },
        { "Add", { Add }, Mode::Add, "/", 5 },
        { "Add, Save", { Add, TypeAndSave }, Mode::Browse, "ACC/Accounts", 6 },
        { "Add, Cancel after typing", { Add, Close }, Mode::Browse, "ACC/Accounts", 5 },
        { "Modify", { Modify }, Mode::Modify, "ACC/Accounts", 5 },
        { "Modify, Cancel", { Modify, Close }, Mode::Browse, "ACC/Accounts", 5 },
        { "Modify, Save", { Modify, TypeAndSave }, Mode::Browse, "ACC/Accounts typed", 5 },
        { "double click", { DoubleClickRow3 }, Mode::Modify, "SAL/Sales", 5 },
        { "double click, Cancel", { DoubleClickRow3, Close }, Mode::Browse, "ACC/Accounts", 5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on the rows as they were.
        form.reset();
        // The form is gone and the table closed before the file is emptied, so neither is still
        // using it. Emptying removes "N/A" as well, which is why it is stored again here.
        table().close();
        DbfMaintenance::empty(station.path(QStringLiteral("SYSDATA")), QLatin1String(GetParam().fileName));
        addRows({ { "N/A", "Not Available" }, { "SAL", "Sales" }, { "WKS", "Workshop" }, { "ACC", "Accounts" },
            { "O'NEIL", "Team O'Neil" } });
        NameDescSetupForm &f = open();
        QPushButton *saveButton = nullptr;
        for (const Step step : c.steps) {
            switch (step) {
            case Add:
                f.bbnAdd()->click();
                // Remembers which button has become Save. TypeAndSave clicks it, so a case must
                // have Add or Modify before that step.
                saveButton = f.bbnAdd();
                break;
            case Modify:
                f.bbnMod()->click();
                saveButton = f.bbnMod();
                break;
            case Close:
                // Typing first gives Cancel something to throw away; the old description in the
                // expected entry shows that it did.
                QTest::keyClicks(f.edtDesc(), QStringLiteral(" typed"));
                f.bbnClose()->click();
                break;
            case TypeAndSave:
                QTest::keyClicks(f.edtName(), QStringLiteral("NEW"));
                QTest::keyClicks(f.edtDesc(), QStringLiteral(" typed"));
                saveButton->click();
                break;
            case DoubleClickRow3: {
                // Rows count from 0 in name order: ACC, N/A, O'NEIL, SAL, so row 3 is SAL.
                const QRect cell = grid()->visualRect(grid()->model()->index(3, 0));
                // As the window system delivers one: press, release, double click, release.
                QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cell.center());
                break;
            }
            }
        }
        expectMode(f, GetParam(), c.mode);
        EXPECT_EQ(shown(), QLatin1String(c.shown));
        EXPECT_EQ(rowsInFile(filePath()), quint32(c.rows));
        EXPECT_TRUE(f.isVisible()) << "Cancel does not close the form";
        EXPECT_TRUE(boxes.boxes().empty());
    }
    // Close in browse mode closes it.
    form->bbnClose()->click();
    EXPECT_FALSE(form->isVisible());
}

// The form stays open for the whole table of cases, so the rows saved by one case are there for
// the next, and the expected list grows with them.
TEST_P(NameDescFormTest, SaveChecksTheKeyThenStoresBothFieldsTrimmed)
{
    struct Case
    {
        const char *name;
        const char *typedKey;
        const char *typedDesc;
        const char *line1; // nullptr: saved without a box
        const char *line2;
        const char *stored; // the row saved, "name/desc"
    };
    // Blanks are cut before the key is checked: "  ACC " meets the existing ACC, and three blanks
    // count as empty. The lengths are limited by the edit boxes, so the M of the 13 letters and
    // the X after 30 digits never get in.
    const Case cases[] = {
        { "empty key", "", "Nothing", "Error :", "Invalid blank data entry!", nullptr },
        { "blank key", "   ", "Nothing", "Error :", "Invalid blank data entry!", nullptr },
        { "an existing key typed with blanks", "  ACC ", "Other", "Record already existed!", "Record : (ACC)",
            nullptr },
        { "a new key", "  NEW  ", "  New one  ", nullptr, nullptr, "NEW/New one" },
        { "12 characters kept, the 13th not typed", "ABCDEFGHIJKLM", "Long", nullptr, nullptr, "ABCDEFGHIJKL/Long" },
        { "30 characters of description", "DESC30", "123456789012345678901234567890X", nullptr, nullptr,
            "DESC30/123456789012345678901234567890" },
    };
    NameDescSetupForm &f = open();
    QStringList rows = fileRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        f.bbnAdd()->click();
        QTest::keyClicks(f.edtName(), QLatin1String(c.typedKey));
        QTest::keyClicks(f.edtDesc(), QLatin1String(c.typedDesc));
        f.bbnAdd()->click();
        if (c.line1) {
            // An ASSERT, because front on an empty list of boxes is undefined. The error boxes
            // here have kind 1, while the delete question further down has kind 0.
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes().front().lines.Line1, QLatin1String(c.line1));
            EXPECT_EQ(boxes.boxes().front().lines.Line2, QLatin1String(c.line2));
            EXPECT_EQ(boxes.boxes().front().kind, 1);
        } else {
            EXPECT_TRUE(boxes.boxes().empty());
            rows << QLatin1String(c.stored);
            // Sorting the "name/desc" texts gives the same order as the name index for these
            // names. Once ABCDEFGHIJKL is stored it comes before ACC, so it becomes the first row
            // the form goes back to.
            rows.sort();
        }
        EXPECT_EQ(fileRows(), rows);
        // Back in browse mode on the first row, the entry dropped.
        expectMode(f, GetParam(), Mode::Browse);
        EXPECT_EQ(shown(), rows.first());
    }
}

// The tables keep Windows-1252 text: a character outside it is refused with
// the field named, never stored as "?", and a second such key is not taken
// for the first.
TEST_P(NameDescFormTest, TextOutsideTheCodePageIsRefusedWithTheFieldNamed)
{
    struct Case
    {
        const char *name;
        QString key;
        QString desc;
        const char *field;
    };
    // Both keys have five letters. Turned into question marks they would be the same key, and the
    // second would be refused as existing; the expected error names the field T_NAME instead.
    const Case cases[] = {
        { "a key", QStringLiteral("ДВЕРЬ"), QStringLiteral("Door"), "field T_NAME:" },
        { "a second key", QStringLiteral("ЗАМОК"), QStringLiteral("Lock"), "field T_NAME:" },
        { "a description", QStringLiteral("GATE"), QStringLiteral("Ворота"), "field T_DESC:" },
    };
    NameDescSetupForm &f = open();
    const QStringList rows = fileRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        f.bbnAdd()->click();
        f.edtName()->setText(c.key); // QTest types ASCII only
        f.edtDesc()->setText(c.desc);
        f.bbnAdd()->click();
        ASSERT_EQ(boxes.errors().size(), 1);
        EXPECT_TRUE(boxes.errors().front().contains(QLatin1String(c.field))) << boxes.errors().front().toStdString();
        EXPECT_EQ(fileRows(), rows) << "nothing stored";
    }
    // Modify keeps the old value.
    f.bbnMod()->click();
    f.edtDesc()->setText(QStringLiteral("Ворота"));
    boxes.clear();
    // The refused text was meant for ACC, the first row; comparing all rows afterwards shows that
    // its old description is still in the file.
    f.bbnMod()->click();
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().front().contains(QLatin1String("field T_DESC:")));
    EXPECT_EQ(fileRows(), rows);
}

TEST_P(NameDescFormTest, AnEmptyTableRefusesEverythingButAdd)
{
    // Takes out "N/A" along with the other rows, before the form opens the table.
    DbfMaintenance::empty(station.path(QStringLiteral("SYSDATA")), QLatin1String(GetParam().fileName));
    NameDescSetupForm &f = open();
    EXPECT_EQ(shown(), "/");
    // Each of the four is refused with one box before any dialog opens, so no handler for a modal
    // window is needed.
    for (QPushButton *button : { f.bbnMod(), f.bbnDel(), f.bbnRep(), f.bbnFind() })
        button->click();
    EXPECT_EQ(boxes.errors(), QStringList(4, QStringLiteral("No record found!")));
    expectMode(f, GetParam(), Mode::Browse);

    boxes.clear();
    f.bbnAdd()->click();
    QTest::keyClicks(f.edtName(), QStringLiteral("FIRST"));
    f.bbnAdd()->click();
    EXPECT_TRUE(boxes.boxes().empty());
    // Only the name is required: a row with an empty description is saved.
    EXPECT_EQ(fileRows(), QStringList { "FIRST/" });
    EXPECT_EQ(shown(), "FIRST/");
}

TEST_P(NameDescFormTest, NotAvailableIsModifiedAndDeletedLikeAnyRow)
{
    NameDescSetupForm &f = open();
    // Row 1 is "N/A", behind ACC. Saving goes back to the first row, so the row is selected again
    // before Delete.
    selectRow(1);
    ASSERT_EQ(shown(), "N/A/Not Available");

    // Modify changes the description, never the key.
    f.bbnMod()->click();
    // This key press must have no effect, as the name is read-only in Modify.
    QTest::keyClicks(f.edtName(), QStringLiteral("X"));
    f.edtDesc()->clear();
    QTest::keyClicks(f.edtDesc(), QStringLiteral("  None  "));
    f.bbnMod()->click();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(fileRows().contains("N/A/None")) << fileRows().join(u' ').toStdString();
    EXPECT_EQ(shown(), "ACC/Accounts");

    // Delete answered No: nothing changes.
    selectRow(1);
    boxes.answer(mrNo);
    f.bbnDel()->click();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes().front().lines.Line1, "Confirm to delete this record?");
    EXPECT_EQ(boxes.boxes().front().lines.Line2, "Record : (N/A)");
    EXPECT_EQ(boxes.boxes().front().kind, 0);
    EXPECT_EQ(rowsInFile(filePath()), 5u);
    // Answering No keeps the current row; only a completed delete goes back to the first one.
    EXPECT_EQ(shown(), "N/A/None");

    // Yes: the row is gone and the file packed; the first row is shown.
    boxes.clear();
    boxes.answer(mrYes);
    f.bbnDel()->click();
    EXPECT_EQ(boxes.boxes().size(), 1u) << "no upload question";
    EXPECT_EQ(fileRows(), (QStringList { "ACC/Accounts", "O'NEIL/Team O'Neil", "SAL/Sales", "WKS/Workshop" }));
    EXPECT_EQ(rowsInFile(filePath()), 4u) << "the deleted row is packed away";
    EXPECT_EQ(shown(), "ACC/Accounts");
    EXPECT_EQ(grid()->model()->rowCount(), 4);
    // The form works on with this table after the pack, so it has to be open again and in name
    // order.
    EXPECT_TRUE(table().active());
    EXPECT_EQ(table().indexName(), "I_NAME");
}

TEST_P(NameDescFormTest, FindGoesToTheRowFoundOrTheNearestWithTheIndexBackOnTheName)
{
    struct Case
    {
        const char *name;
        int item; // 0 tag name, 1 description
        const char *text;
        bool found;
        const char *shown;
    };
    // "B" falls between ACC and N/A and stops on N/A. "Sa" is only the start of "Sales", so it is
    // reported as not found although it stops on that row. Nothing follows "Zz", so the search
    // ends on Workshop, the last description in order.
    const Case cases[] = {
        { "a name", 0, "WKS", true, "WKS/Workshop" },
        { "a name that is not there", 0, "B", false, "N/A/Not Available" },
        { "a description", 1, "Sales", true, "SAL/Sales" },
        { "a description that is not there", 1, "Sa", false, "SAL/Sales" },
        { "past the last description", 1, "Zz", false, "WKS/Workshop" },
    };
    NameDescSetupForm &f = open();
    ModalSafetyNet net;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Armed anew for each case, as it serves only one window. The name box is empty every
        // time, so a search does not carry over the text of the last one.
        onNextModal<TfrmFindRec>([&](TfrmFindRec &find) {
            EXPECT_EQ(find.windowTitle(), QLatin1String(GetParam().caption) + " - Find");
            EXPECT_TRUE(find.edtName()->text().isEmpty());
            if (c.item == 1) {
                find.rdgSelect()->setItemIndex(1);
                find.rdgSelectClick();
            }
            QTest::keyClicks(c.item == 1 ? find.edtDesc() : find.edtName(), QLatin1String(c.text));
            find.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
        });
        f.bbnFind()->click();
        EXPECT_EQ(boxes.errors(), c.found ? QStringList() : QStringList { "No record found!" });
        EXPECT_EQ(shown(), QLatin1String(c.shown));
        // The grid's current row must follow the search, not just the entry boxes.
        EXPECT_EQ(grid()->currentIndex().siblingAtColumn(0).data().toString(), f.edtName()->text());
        EXPECT_EQ(table().indexName(), "I_NAME");
        EXPECT_EQ(grid()->model()->index(0, 0).data().toString(), "ACC") << "the grid in name order";
    }

    // Cancel moves nothing.
    boxes.clear();
    // ACC exists and is not the current row, so a Cancel that searched all the same would leave
    // WKS, where the last case ended.
    onNextModal<TfrmFindRec>([](TfrmFindRec &find) {
        QTest::keyClicks(find.edtName(), QStringLiteral("ACC"));
        find.findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click();
    });
    f.bbnFind()->click();
    EXPECT_EQ(shown(), "WKS/Workshop");
    EXPECT_TRUE(boxes.boxes().empty());
}

// Goes the whole way from the Report button through the options and the preview to a saved PDF,
// then reads the text back from that file.
TEST_P(NameDescFormTest, ReportPrintsTheRangeToPdf)
{
    ModalSafetyNet net;
    ScriptedReportServices services;
    QTemporaryDir out;
    // The path the scripted service gives when the preview asks where to save.
    services.saveAnswer = out.filePath(QStringLiteral("listing.pdf"));
    NameDescSetupForm &f = open();
    selectRow(2); // O'NEIL

    onNextModal<TfrmSelRepOpt>([&](TfrmSelRepOpt &options) {
        EXPECT_EQ(options.windowTitle(), QLatin1String(GetParam().caption) + " - Report");
        // The bounds start on the current row.
        EXPECT_EQ(options.ledFrName()->text(), "O'NEIL");
        EXPECT_EQ(options.ledToName()->text(), "O'NEIL");
        EXPECT_EQ(options.ledFrDesc()->text(), "Team O'Neil");
        EXPECT_EQ(options.NameFieldName, "T_NAME");
        EXPECT_EQ(options.DescFieldName, "T_DESC");
        EXPECT_FALSE(options.grbListBy()->isVisible());
        // The range includes both its ends: ACC to SAL prints four rows and leaves out WKS. O'NEIL
        // lies inside it, so a name with an apostrophe is printed as well.
        options.ledFrName()->setText(QStringLiteral("ACC"));
        options.ledToName()->setText(QStringLiteral("SAL"));
        // Armed inside the first handler, because the preview opens during the click on OK that
        // follows.
        onNextModal<ReportPreview>([](ReportPreview &preview) {
            preview.findChild<QToolButton *>(QStringLiteral("tbnSave"))->click();
            preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
        });
        options.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    f.bbnRep()->click();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(shown(), "ACC/Accounts") << "back on the first row";

    const QStringList pages = pdfPages(services.saveAnswer);
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages.first();
    EXPECT_TRUE(page.contains(QLatin1String(GetParam().reportTitle)));
    static const QRegularExpression titles(QStringLiteral("No\\.\\s+Tag Name\\s+Description"));
    EXPECT_TRUE(titles.match(page).hasMatch());
    EXPECT_TRUE(page.contains(QStringLiteral("Page #1")));
    // A number, a name without blanks and the rest of the line: "3  O'NEIL  Team O'Neil" becomes
    // "3 O'NEIL/Team O'Neil". Title and heading lines do not start with a number and are passed
    // over.
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(\\S+)\\s+(.+?)\\s*$"));
    QStringList printed;
    for (const QString &line : page.split(u'\n')) {
        const auto m = row.match(line);
        // Keeps a line holding the page number from being taken for a row.
        if (m.hasMatch() && !line.contains(QStringLiteral("Page #")))
            printed << m.captured(1) + u' ' + m.captured(2) + u'/' + m.captured(3);
    }
    EXPECT_EQ(
        printed, (QStringList { "1 ACC/Accounts", "2 N/A/Not Available", "3 O'NEIL/Team O'Neil", "4 SAL/Sales" }));
}

// Names the runs Dept and Job instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Forms, NameDescFormTest, ::testing::ValuesIn(kForms),
    [](const auto &info) { return std::string(info.param.name); });

// Needs no rows and shows no form, so it loops over the kinds itself and makes only a station for
// the forms to be built on.
TEST(NameDescFormNames, ComponentsCarryTheirFormsNames)
{
    TempStation station;
    for (const FormKind &kind : kForms) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<NameDescSetupForm> f(kind.make());
        EXPECT_NE(f->findChild<QWidget *>(QLatin1String(kind.topBar)), nullptr);
        EXPECT_NE(f->findChild<QWidget *>(QLatin1String(kind.grid)), nullptr);
        EXPECT_NE(f->findChild<QWidget *>(QStringLiteral("dbn") + QLatin1String(kind.name)), nullptr);
        EXPECT_NE(f->findChild<QTabWidget *>(QStringLiteral("pgc") + QLatin1String(kind.name)), nullptr);
        EXPECT_EQ(f->pageControl()->tabText(0), "S&etup");
        // The limits of 12 and 30 characters that the Save test reaches by typing one character
        // too many.
        EXPECT_EQ(f->edtName()->maxLength(), 12);
        EXPECT_EQ(f->edtDesc()->maxLength(), 30);
        EXPECT_EQ(f->grid()->gridModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Tag Name");
    }
}

} // namespace
