// The data picker over a table made by the engine: the rows it lists in the
// order of its sort field, the search that moves the table, the row the
// table stands on after OK, and "&Add New" with its rights and its setup form.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"

#include "ui/FormRegistry.h"
#include "ui/TfrmSelData.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class SelDataTest : public ::testing::Test
{
protected:
    SelDataTest()
    {
        picker.DatabaseName = fixture.folder();
        picker.TableName = QLatin1String(TagTableFixture::FileName);
        picker.SortFieldName = QStringLiteral("T_NAME");
    }
    ~SelDataTest() override { RegisterSetupForm(QLatin1String(TagTableFixture::FileName), {}); }

    QString current() { return picker.fieldValue(QStringLiteral("T_NAME")); }
    QStringList gridColumn(int column)
    {
        QStringList out;
        QAbstractItemModel *m = picker.dbgSelData()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    QString gridCurrent() { return picker.dbgSelData()->currentIndex().siblingAtColumn(0).data().toString(); }

    ScriptedMessageService boxes;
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
    EXPECT_EQ(current(), "B7");
    EXPECT_EQ(gridCurrent(), "B7");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SelDataTest, ColumnsAndSortFieldAreTheOpeners)
{
    picker.SortFieldName = QStringLiteral("T_DESC");
    picker.setColumn(0, QStringLiteral("T_DESC"), QStringLiteral("Description"));
    picker.setColumn(1, QStringLiteral("T_NAME"), QStringLiteral("Code"));
    picker.show();
    EXPECT_EQ(gridColumn(0), (QStringList { "Accounts", "Reception", "Sales", "Stores", "Workshop" }));
    EXPECT_EQ(picker.dbgSelData()->model()->headerData(1, Qt::Horizontal).toString(), "Code");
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
    const Step steps[] = {
        { Type, "D", "D01" }, // at or after "D"
        { Type, "0", "D01" }, { Type, "3", "D03" }, { Type, "1", "D10" }, // "D031": nothing equals, the next one
        { Backspace, "", "D03" }, { SetText, "", "D03" }, // cleared: stays
        { Type, "  ", "D03" }, // blank: stays
        { SetText, "Z", "D10" }, // past the end: the last row
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(picker.edtName()->text().toStdString() + " then " + s.text);
        switch (s.action) {
        case Type:
            QTest::keyClicks(picker.edtName(), QLatin1String(s.text));
            break;
        case Backspace:
            QTest::keyClick(picker.edtName(), Qt::Key_Backspace);
            break;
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
    onNextModal<TfrmSelData>([](TfrmSelData &d) {
        d.dbgSelData()->selectRow(3);
        d.findChild<QPushButton *>("bbnOK")->click();
    });
    ASSERT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(current(), "D03");
    EXPECT_EQ(picker.tblSelData().fieldByName(QStringLiteral("T_DESC")).asString(), "Stores");

    onNextModal<TfrmSelData>([](TfrmSelData &d) {
        QTest::keyClicks(d.edtName(), QStringLiteral("D1"));
        d.findChild<QPushButton *>("bbnCancel")->click();
    });
    EXPECT_EQ(picker.exec(), QDialog::Rejected);
}

TEST_F(SelDataTest, RowsOfEqualKeysAreEachReachable)
{
    fixture.append(QStringLiteral("D02"), QStringLiteral("Second D02"));
    picker.show();
    ASSERT_EQ(gridColumn(0), (QStringList { "B7", "D01", "D02", "D02", "D03", "D10" }));
    picker.dbgSelData()->selectRow(3);
    EXPECT_EQ(picker.fieldValue(QStringLiteral("T_DESC")), "Second D02");
    picker.dbgSelData()->selectRow(2);
    EXPECT_EQ(picker.fieldValue(QStringLiteral("T_DESC")), "Workshop");
}

TEST_F(SelDataTest, AddNewIsShownByTheOpenerAndEnabledByItsRightsDigit)
{
    EXPECT_TRUE(picker.bbnAdd()->isHidden());
    picker.showAddNew(u'0');
    EXPECT_FALSE(picker.bbnAdd()->isHidden());
    EXPECT_FALSE(picker.bbnAdd()->isEnabled());
    picker.showAddNew(u'1');
    EXPECT_TRUE(picker.bbnAdd()->isEnabled());
}

TEST_F(SelDataTest, AddNewOpensTheTablesSetupFormAndListsItsNewRow)
{
    ModalSafetyNet net;
    picker.show();
    picker.dbgSelData()->selectRow(2); // D02

    // No form registered for the table: nothing opens.
    picker.bbnAdd()->click();
    EXPECT_EQ(gridColumn(0).size(), 5);

    QWidget *ownerSeen = nullptr;
    RegisterSetupForm(QStringLiteral("kx7depart"), [&](QWidget *owner) {
        ownerSeen = owner;
        auto *form = new QDialog(owner);
        QObject::connect(form, &QDialog::finished, [this] { fixture.append("D05", "Security"); });
        return form;
    });
    onNextModal<QDialog>([](QDialog &form) { form.accept(); });
    picker.bbnAdd()->click();
    EXPECT_EQ(ownerSeen, &picker);
    EXPECT_EQ(gridColumn(0), (QStringList { "B7", "D01", "D02", "D03", "D05", "D10" }));
    EXPECT_EQ(current(), "D02");
    EXPECT_EQ(gridCurrent(), "D02");
}

TEST_F(SelDataTest, ATableThatCannotBeOpenedIsReportedAndListsNothing)
{
    picker.TableName = QStringLiteral("Kx7JOB.DBF");
    picker.show();
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().first().contains("Kx7JOB.DBF")) << boxes.errors().first().toStdString();
    EXPECT_EQ(picker.dbgSelData()->model()->rowCount(), 0);
    EXPECT_TRUE(picker.fieldValue(QStringLiteral("T_NAME")).isEmpty());
}

} // namespace
