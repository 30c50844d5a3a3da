// The data picker over a table made by the engine: the rows it lists in the
// order of its sort field, the search that moves the table, the row the
// table stands on after OK, and "&Add New" with its rights and its setup form.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"

#include "TempStation.h"

#include "dbase/DbfError.h"
#include "store/TPortalisDB.h"
#include "ui/FormRegistry.h"
#include "ui/TSltTagDescForm.h"
#include "ui/TfrmSelData.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The picker is declared last and so destroyed first, while the table fixture and the message
// service still exist.
class SelDataTest : public ::testing::Test
{
protected:
    // Table and sort field are set before a test calls show(), which is when the rows get listed.
    SelDataTest()
    {
        picker.DatabaseName = fixture.folder();
        picker.TableName = QLatin1String(TagTableFixture::FileName);
        picker.SortFieldName = QStringLiteral("T_NAME");
    }
    // Registers an empty form for the table. The Add New test registers lambdas that refer to its
    // local variables, and they must not stay behind for a later test.
    ~SelDataTest() override { RegisterSetupForm(QLatin1String(TagTableFixture::FileName), {}); }

    QString current() { return picker.fieldValue(QStringLiteral("T_NAME")); }
    // Reads the model and not the view, so rows scrolled out of sight are included, in the order
    // in which they are listed.
    QStringList gridColumn(int column)
    {
        QStringList out;
        QAbstractItemModel *m = picker.dbgSelData()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    // Moves to column 0 of the current row first, so the result does not depend on which cell is
    // current.
    QString gridCurrent() { return picker.dbgSelData()->currentIndex().siblingAtColumn(0).data().toString(); }

    ScriptedMessageService boxes;
    // Stored in neither name order nor description order, so a picker that listed rows as they lie
    // in the file would fail both order tests.
    TagTableFixture fixture { { { "D03", "Stores" }, { "D01", "Sales" }, { "D10", "Accounts" }, { "D02", "Workshop" },
        { "B7", "Reception" } } };
    TfrmSelData picker;
};

TEST_F(SelDataTest, ListsTheTableInItsSortOrderFromTheFirstRow)
{
    picker.show();
    EXPECT_EQ(gridColumn(0), (QStringList { "B7", "D01", "D02", "D03", "D10" }));
    EXPECT_EQ(gridColumn(1), (QStringList { "Reception", "Sales", "Workshop", "Stores", "Accounts" }));
    EXPECT_EQ(picker.dbgSelData()->model()->headerData(0, Qt::Horizontal).toString(), "Tag Name");
    // The table position and the grid's current row are two separate things that must agree, so
    // both are checked here and in later tests.
    EXPECT_EQ(current(), "B7");
    EXPECT_EQ(gridCurrent(), "B7");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SelDataTest, ColumnsAndSortFieldAreTheOpeners)
{
    // Sort field and columns are changed before show(). The search goes by the sort field, so the
    // typed text is now compared with descriptions.
    picker.SortFieldName = QStringLiteral("T_DESC");
    picker.setColumn(0, QStringLiteral("T_DESC"), QStringLiteral("Description"));
    picker.setColumn(1, QStringLiteral("T_NAME"), QStringLiteral("Code"));
    picker.show();
    EXPECT_EQ(gridColumn(0), (QStringList { "Accounts", "Reception", "Sales", "Stores", "Workshop" }));
    EXPECT_EQ(picker.dbgSelData()->model()->headerData(1, Qt::Horizontal).toString(), "Code");
    // The keys arrive one at a time: S moves to Sales, then St to Stores, whose name is D03.
    QTest::keyClicks(picker.edtName(), QStringLiteral("St"));
    EXPECT_EQ(current(), "D03");
}

TEST_F(SelDataTest, TypingMovesToTheNearestRowAndClearingLeavesIt)
{
    picker.show();
    enum Action { Type, Backspace, SetText };
    struct Step
    {
        Action action;
        const char *text;
        const char *expect;
    };
    // The steps build on each other, as the edit keeps its text between them. It reads D, D0, D03
    // and D031, then D03 again after Backspace. D031 lies between D03 and D10, so the next row,
    // D10, is taken.
    const Step steps[] = {
        { Type, "D", "D01" }, // at or after "D"
        { Type, "0", "D01" }, { Type, "3", "D03" }, { Type, "1", "D10" }, // "D031": nothing equals, the next one
        { Backspace, "", "D03" }, { SetText, "", "D03" }, // cleared: stays
        { Type, "  ", "D03" }, // blank: stays
        { SetText, "Z", "D10" }, // past the end: the last row
    };
    for (const Step &s : steps) {
        // Records the edit's text before the step, so a failure shows the starting point as well
        // as the input.
        SCOPED_TRACE(picker.edtName()->text().toStdString() + " then " + s.text);
        switch (s.action) {
        case Type:
            QTest::keyClicks(picker.edtName(), QLatin1String(s.text));
            break;
        case Backspace:
            QTest::keyClick(picker.edtName(), Qt::Key_Backspace);
            break;
        // Replaces the whole text in one change, unlike typed keys, which add to it and search
        // after each one.
        case SetText:
            picker.edtName()->setText(QLatin1String(s.text));
            break;
        }
        EXPECT_EQ(current(), QLatin1String(s.expect));
        EXPECT_EQ(gridCurrent(), QLatin1String(s.expect));
    }
}

TEST_F(SelDataTest, OkLeavesTheTableOnTheRowChosenInTheGrid)
{
    ModalSafetyNet net;
    // Has to be set up before exec(), which does not return until the dialog closes.
    onNextModal<TfrmSelData>([](TfrmSelData &d) {
        // Rows count from 0 in sort order: B7, D01, D02, D03. Row 3 is therefore D03.
        d.dbgSelData()->selectRow(3);
        d.findChild<QPushButton *>("bbnOK")->click();
    });
    ASSERT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(current(), "D03");
    // Read from the table itself after the dialog has closed, because callers take further fields
    // of the chosen row from there.
    EXPECT_EQ(picker.tblSelData().fieldByName(QStringLiteral("T_DESC")).asString(), "Stores");

    // Opens the same picker a second time, so a picker that has been accepted must be able to run
    // again. Moving the row before Cancel must not turn the result into Accepted.
    onNextModal<TfrmSelData>([](TfrmSelData &d) {
        QTest::keyClicks(d.edtName(), QStringLiteral("D1"));
        d.findChild<QPushButton *>("bbnCancel")->click();
    });
    EXPECT_EQ(picker.exec(), QDialog::Rejected);
}

TEST_F(SelDataTest, RowsOfEqualKeysAreEachReachable)
{
    // Added before show(), so the new row is part of the first listing. It sorts after the older
    // D02.
    fixture.append(QStringLiteral("D02"), QStringLiteral("Second D02"));
    picker.show();
    ASSERT_EQ(gridColumn(0), (QStringList { "B7", "D01", "D02", "D02", "D03", "D10" }));
    // Both rows have the key D02, so a lookup by key would find Workshop for either of them. The
    // grid has to lead to the exact record, first to the later one and then back.
    picker.dbgSelData()->selectRow(3);
    EXPECT_EQ(picker.fieldValue(QStringLiteral("T_DESC")), "Second D02");
    picker.dbgSelData()->selectRow(2);
    EXPECT_EQ(picker.fieldValue(QStringLiteral("T_DESC")), "Workshop");
}

TEST_F(SelDataTest, AddNewIsShownByTheOpenerAndEnabledByItsRightCharacter)
{
    EXPECT_TRUE(picker.bbnAdd()->isHidden());
    // The tested characters that enable the button are 1, 9, A and F. The digit 0, a lower case
    // letter, a blank and G leave it disabled.
    const std::pair<char16_t, bool> rights[] = { { u'0', false }, { u'1', true }, { u'9', true }, { u'A', true },
        { u'F', true }, { u'a', false }, { u' ', false }, { u'G', false } };
    for (const auto &[right, enabled] : rights) {
        SCOPED_TRACE(QString(QChar(right)).toStdString());
        picker.showAddNew(QChar(right));
        // The button is shown even when the right is missing. The right decides only whether it
        // can be clicked.
        EXPECT_FALSE(picker.bbnAdd()->isHidden());
        EXPECT_EQ(picker.bbnAdd()->isEnabled(), enabled);
    }
    // A member whose Add New needs no right.
    picker.showAddNew();
    // The last right in the loop, G, left the button disabled, so this call really has to enable
    // it.
    EXPECT_TRUE(picker.bbnAdd()->isEnabled());
}

TEST_F(SelDataTest, OpensOnTheStartValueExactlyOrAtTheNearestRow)
{
    struct Case
    {
        const char *start; // nullptr: none
        TfrmSelData::Match match;
        const char *expect;
    };
    using M = TfrmSelData::Match;
    // The two ways of matching differ only when no row equals the start value. For D0, Exact falls
    // back to the first row, B7, while Nearest takes the first row at or after it, D01.
    const Case cases[] = {
        { nullptr, M::Exact, "B7" }, { "D02", M::Exact, "D02" },
        { "D0", M::Exact, "B7" }, // no such name: the first row
        { "D0", M::Nearest, "D01" }, { "D04", M::Nearest, "D10" },
        { "Z", M::Nearest, "D10" }, // past the end: the last row
    };
    for (const Case &c : cases) {
        // A std::string must not be built from a null pointer, so the case without a start value
        // gets its own label.
        SCOPED_TRACE(std::string(c.start ? c.start : "(none)") + (c.match == M::Exact ? " exact" : " nearest"));
        // A new picker for each case, without a sort field being set. The expected rows rely on
        // its default order by T_NAME.
        TfrmSelData list;
        list.DatabaseName = fixture.folder();
        list.TableName = QLatin1String(TagTableFixture::FileName);
        list.StartValue = QLatin1String(c.start);
        list.StartMatch = c.match;
        list.show();
        EXPECT_EQ(list.fieldValue(QStringLiteral("T_NAME")), QLatin1String(c.expect));
        EXPECT_EQ(list.dbgSelData()->currentIndex().siblingAtColumn(0).data().toString(), QLatin1String(c.expect));
        // The start value moves the row without being typed into the search edit, so the user
        // starts with an empty search.
        EXPECT_TRUE(list.edtName()->text().isEmpty());
    }
}

// A member of the picker family: a third column, a detail that follows the
// row, its own search edit name and a hook after Add New.
class MemberPicker : public TfrmSelData
{
public:
    MemberPicker()
    {
        // Renaming the inherited edit is what lets a test find it as edtSKey.
        searchEdit()->setObjectName(QStringLiteral("edtSKey"));
        // Index 2 lies beyond the two standard columns, so this adds a third one. It repeats
        // T_NAME.
        setColumn(2, QStringLiteral("T_NAME"), QStringLiteral("Again"));
        detail = new QLineEdit(detailArea());
        detail->setReadOnly(true);
    }
    // Owned by the detail area it is created in, so there is no delete here.
    QLineEdit *detail;
    int addNewDone = 0;

protected:
    // Reads the current row, so the picker must have moved the table before it calls this.
    void ShowDetail() override { detail->setText(fieldValue(QStringLiteral("T_DESC"))); }
    void AddNewDone() override { ++addNewDone; }
};

TEST_F(SelDataTest, AMemberAddsColumnsADetailThatFollowsTheRowAndARestriction)
{
    MemberPicker member;
    member.DatabaseName = fixture.folder();
    member.TableName = QLatin1String(TagTableFixture::FileName);
    // Set before show(). The filter sees the table standing on the row in question, and returning
    // false leaves that row out.
    member.setRowFilter([](DbfTable &t) { return t.fieldByName(QStringLiteral("T_NAME")).asString() != "D01"; });
    member.show();
    ASSERT_EQ(member.dbgSelData()->model()->columnCount(), 3);
    EXPECT_EQ(member.dbgSelData()->model()->headerData(2, Qt::Horizontal).toString(), "Again");
    QStringList names;
    for (int r = 0; r < member.dbgSelData()->model()->rowCount(); ++r)
        names << member.dbgSelData()->model()->index(r, 2).data().toString();
    EXPECT_EQ(names, (QStringList { "B7", "D02", "D03", "D10" }));

    // The detail is already filled for the first row, before anything has been selected.
    EXPECT_EQ(member.detail->text(), "Reception");
    // Without the filter D0 would lead to D01. The search has to skip hidden rows too, so it ends
    // on D02, Workshop.
    QTest::keyClicks(member.findChild<QLineEdit *>(QStringLiteral("edtSKey")), QStringLiteral("D0"));
    EXPECT_EQ(member.detail->text(), "Workshop"); // D01 is not listed
    // Rows are counted in the filtered list B7, D02, D03, D10, so row 3 is D10.
    member.dbgSelData()->selectRow(3);
    EXPECT_EQ(member.detail->text(), "Accounts");
}

TEST_F(SelDataTest, AddNewOpensTheTablesSetupFormThenTheHooksAndListsItsNewRow)
{
    ModalSafetyNet net;
    MemberPicker member;
    member.DatabaseName = fixture.folder();
    member.TableName = QLatin1String(TagTableFixture::FileName);
    member.show();
    // Chosen away from the first row, so the end of the test can tell a kept position from a reset
    // to the top.
    member.dbgSelData()->selectRow(2); // D02

    // No form registered for the table: nothing opens; the member's hook still runs.
    member.bbnAdd()->click();
    EXPECT_EQ(member.dbgSelData()->model()->rowCount(), 5);
    EXPECT_EQ(member.addNewDone, 1);

    QStringList seen;
    QWidget *ownerSeen = nullptr;
    // The click below opens this form only if the key given here is matched with the picker's
    // table name.
    RegisterSetupForm(
        QStringLiteral("kx7depart"),
        [&](QWidget *owner) {
            ownerSeen = owner;
            auto *form = new QDialog(owner);
            // Runs while the form is closing, before the picker lists its rows again, so the
            // changes made here must appear in the new listing.
            QObject::connect(form, &QDialog::finished, [this, &seen] {
                // The setup form deletes a row and packs the table, which it can
                // only do while the picker holds no handle on it.
                fixture.append("D05", "Security");
                DbfTable t;
                t.open(fixture.folder(), QLatin1String(TagTableFixture::FileName),
                    { { QStringLiteral("I_NAME"), QStringLiteral("T_NAME") } });
                t.setIndex(QStringLiteral("I_NAME"));
                ASSERT_TRUE(t.findKey(QStringLiteral("D10")));
                t.remove();
                // The handle opened here has to be closed as well before the table can be packed.
                t.close();
                // Caught here because an exception must not travel through Qt's signal delivery.
                // It is recorded as a test failure instead.
                try {
                    DbfMaintenance::pack(fixture.folder(), QLatin1String(TagTableFixture::FileName));
                    seen << QStringLiteral("packed");
                } catch (const DbfError &e) {
                    ADD_FAILURE() << e.message().toStdString();
                }
            });
            return form;
        },
        [&] { seen << QStringLiteral("closed hook"); });
    // The preparer gets the finished form before it is shown, which is why its entry comes first
    // in seen.
    member.setAddNewPreparer(
        [&](QDialog &form) { seen << QStringLiteral("prepared ") + (form.parent() == &member ? "by owner" : "?"); });
    onNextModal<QDialog>([](QDialog &form) { form.accept(); });
    member.bbnAdd()->click();
    EXPECT_EQ(ownerSeen, &member);
    // The order is the rule being tested: prepare the form, run it until it closes, then call the
    // closed hook.
    EXPECT_EQ(seen, (QStringList { "prepared by owner", "packed", "closed hook" }));
    EXPECT_EQ(member.addNewDone, 2);
    QStringList names;
    for (int r = 0; r < member.dbgSelData()->model()->rowCount(); ++r)
        names << member.dbgSelData()->model()->index(r, 0).data().toString();
    // D05 was added and D10 deleted, so the count is still five and only the names prove that the
    // list was read again.
    EXPECT_EQ(names, (QStringList { "B7", "D01", "D02", "D03", "D05" }));
    // The picker returns to D02, the row chosen before Add New, although the table was let go and
    // packed in between. It does not jump to the new row.
    EXPECT_EQ(member.fieldValue(QStringLiteral("T_NAME")), "D02");
    EXPECT_EQ(member.dbgSelData()->currentIndex().siblingAtColumn(0).data().toString(), "D02");
}

TEST_F(SelDataTest, ATableThatCannotBeOpenedIsReportedAndListsNothing)
{
    picker.TableName = QStringLiteral("Kx7JOB.DBF");
    picker.show();
    // Exactly one message, and it names the table. The picker stays usable afterwards: the grid is
    // empty and asking for a field gives an empty text.
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().first().contains("Kx7JOB.DBF")) << boxes.errors().first().toStdString();
    EXPECT_EQ(picker.dbgSelData()->model()->rowCount(), 0);
    EXPECT_TRUE(picker.fieldValue(QStringLiteral("T_NAME")).isEmpty());
}

// The name lists on the data module's department and job title tables.
class TagDescListTest : public ::testing::Test
{
protected:
    TagDescListTest()
    {
        TPortalisDB &db = station.station().portalisDB();
        db.CheckDepartTable();
        db.CheckJobTable();
        // Both tables get the same three rows, not in name order, so different results for the two
        // lists come from the lists and not from the data.
        for (StationTable *table : { &db.DepartTable, &db.JobTable }) {
            table->open();
            for (const char *name : { "SALES", "ADMIN", "STORES" }) {
                table->append();
                table->fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
                table->fieldByName(QStringLiteral("T_DESC")).setAsString(QString::fromLatin1(name).toLower());
                table->post();
            }
            // Closed again, so that the forms under test open the table themselves.
            table->close();
        }
        // Drops messages raised while the tables were set up, so a later check for no boxes covers
        // only the form.
        boxes.clear();
    }

    TempStation station;
    ScriptedMessageService boxes;
};

TEST_F(TagDescListTest, DepartmentsOpenOnTheNearestNameJobTitlesOnTheExactOne)
{
    using L = TSltTagDescForm::List;
    struct Case
    {
        L list;
        const char *current;
        const char *expect;
    };
    // SA equals no name. The department list goes on to SALES, while the job title list falls back
    // to its first row, ADMIN. An empty name gives the first department. The N/A title is not
    // among the rows added by the fixture, yet it has to be found.
    const Case cases[] = {
        { L::Departments, "SA", "SALES" },
        { L::Departments, "SALES", "SALES" },
        { L::Departments, "", "ADMIN" },
        { L::JobTitles, "SA", "ADMIN" }, // no such title: the first row
        { L::JobTitles, "STORES", "STORES" },
        { L::JobTitles, "N/A", "N/A" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.list == L::Departments ? "departments " : "job titles ") + c.current);
        TSltTagDescForm form;
        // The list and the current name have to be given before show(), which opens the table and
        // picks the row.
        form.bindTo(c.list, QLatin1String(c.current));
        form.show();
        EXPECT_EQ(form.windowTitle(), c.list == L::Departments ? "Department List" : "Job Title List");
        EXPECT_EQ(form.fieldValue(QStringLiteral("T_NAME")), QLatin1String(c.expect));
        EXPECT_EQ(form.dbgSelData()->model()->headerData(0, Qt::Horizontal).toString(), "Name");
        EXPECT_EQ(form.dbgSelData()->model()->headerData(1, Qt::Horizontal).toString(), "Description");
        // Checked after show(), because isVisible() is false for any child of a window that has
        // not been shown.
        EXPECT_FALSE(form.searchEdit()->isVisible());
        EXPECT_FALSE(form.bbnAdd()->isVisible());
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(TagDescListTest, PickGivesTheChosenNameOnOkOnly)
{
    ModalSafetyNet net;
    using L = TSltTagDescForm::List;
    // The list opens on SALES, so picking row 3 proves that the result is the chosen row and not
    // the name passed in.
    onNextModal<TSltTagDescForm>([](TSltTagDescForm &form) {
        form.dbgSelData()->selectRow(3); // ADMIN, N/A, SALES, STORES
        form.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    EXPECT_EQ(TSltTagDescForm::Pick(L::JobTitles, QStringLiteral("SALES")), std::optional<QString>("STORES"));
    onNextModal<TSltTagDescForm>(
        [](TSltTagDescForm &form) { form.findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click(); });
    // Cancel gives no value instead of the name passed in, so a caller can tell it from choosing
    // SALES again.
    EXPECT_EQ(TSltTagDescForm::Pick(L::Departments, QStringLiteral("SALES")), std::nullopt);
}

} // namespace
