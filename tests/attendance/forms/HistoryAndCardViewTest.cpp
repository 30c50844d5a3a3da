// The daily history viewer and the card user compilation view offscreen on a
// temporary station.

#include "DialogTestSupport.h"
#include "FileSizeLimit.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "attendance/DailyAttRecord.h"
#include "attendance/forms/AttendanceForms.h"
#include "attendance/forms/TViewCardAttForm.h"
#include "attendance/forms/TViewTimeAttMasterForm.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace {

// Drives two attendance viewers through their own widgets and handlers: the history form, which
// narrows the master daily table by month, card and status, and the card compilation form, whose
// department tree picks the card shown in a month grid and a day grid. The fixture makes empty
// tables on a temporary station, the tests put rows in through separate table handles, and the
// forms then read the same files. Rows have to be in place before a form is built, because the
// tests read its grids or tree straight after show(). Message boxes are answered from a script, so
// an answer must be queued before the click that needs it.
class AttendanceViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPortalisDB &db = station().portalisDB();
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.CreateDepartTable(db.DepartTable, QStringLiteral("Kx7DEPART"), true);
        db.CreateDailyTimeAttTable(false, db.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        db.CreateDailyTimeAttTable(false, db.TimeAttMasterTable, QStringLiteral("Kx7XTIME"), true);
        db.CreateMonthlyTimeAttTable(db.TimeAttMonthlyTable, QStringLiteral("Kx7MTIME"), true);
        RegisterAttendanceForms();
    }
    void TearDown() override
    {
        // Both registrations are made through free functions and outlive the test that made them.
        // One test registers an opener that captures a local QString by reference, so leaving it
        // in place would let a later test write to a variable that no longer exists.
        SetCardUserPicker({});
        RegisterItemOpener(QStringLiteral("TfrmQInfoCard"), {});
    }

    Station &station() { return m_station.station(); }
    QString sysData() { return station().portalisDB().SysDataPath(); }

    void addRow(const char *file, const std::map<QString, QString> &values)
    {
        // Works through a handle of its own rather than the station's shared component, so adding
        // a row does not move the record a form stands on. The index list goes in with the open
        // because the forms read these tables in index order.
        DbfTable t;
        t.open(sysData(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        t.append();
        for (const auto &[name, value] : values)
            t.fieldByName(name).setAsString(value);
        t.post();
    }

    // Serves both daily tables: the definition is looked up under Kx7DTIME even when the file is
    // Kx7XTIME.DBF, as SetUp makes the two with the same call. Date in and date out get the same
    // day. Values and keys are written by separate calls, and both must come before the post.
    void addDay(const char *file, const QString &card, const QString &date, const QString &status,
        const QString &statStr = QStringLiteral("Normal"))
    {
        DbfTable t;
        t.open(sysData(), QLatin1String(file), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        DailyAttRecord rec;
        rec.DATEIN = rec.DATEOUT = date;
        rec.CARDNO = card;
        rec.STATUS = status;
        rec.STATSTR = statStr;
        t.append();
        rec.writeValues(t);
        rec.writeKeys(t);
        t.post();
    }

    int count(const char *file)
    {
        // Opens the file afresh, so the count comes from the table on disk and not from what a
        // form still shows.
        DbfTable t;
        t.open(sysData(), QLatin1String(file));
        return t.recordCount();
    }

    // Walks the form's own view in its current index order and filter, giving "date card" for each
    // row passed. An empty view gives an empty list. The final first() puts the view back on its
    // top row, as the walk would otherwise leave it at the end.
    static QStringList shown(StationTable &v)
    {
        QStringList out;
        for (v.first(); !v.eof() && v.hasRecord(); v.next())
            out << v.fieldByName(QStringLiteral("DATEIN")).asString() + QLatin1Char(' ')
                    + v.fieldByName(QStringLiteral("CARDNO")).asString();
        v.first();
        return out;
    }

    // Members are destroyed in reverse order, so the station outlives the message script and the
    // modal net declared after it.
    TempStation m_station;
    ScriptedMessageService m_boxes;
    ModalSafetyNet m_net;
};

// Fifteen flags with the sixth set. The history form's Absent group takes rows with this string
// and leaves out rows with the all-zero one below.
const QString kAbsent = QStringLiteral("000001000000000");
const QString kNormal = QStringLiteral("000000000000000");

} // namespace

TEST_F(AttendanceViews, HistorySelectionCombinations)
{
    // Five rows chosen so that each condition drops a different one: with 2024, February and
    // Absent, the 29th goes by status, the March row by month and the 2023 row by year, which
    // leaves 02/03 of card 1 and 02/10 of card 2.
    addDay("Kx7XTIME.DBF", "0000000001", "2024/02/03", kAbsent);
    addDay("Kx7XTIME.DBF", "0000000001", "2024/02/29", kNormal);
    addDay("Kx7XTIME.DBF", "0000000002", "2024/02/10", kAbsent);
    addDay("Kx7XTIME.DBF", "0000000001", "2024/03/01", kAbsent);
    addDay("Kx7XTIME.DBF", "0000000002", "2023/02/05", kAbsent);
    SetCardUserPicker([](QWidget *, const QString &index, int tag, QString &card) {
        EXPECT_EQ(index, QStringLiteral("I_CARDNO"));
        EXPECT_EQ(tag, 0);
        card = QStringLiteral("0000000001");
        return true;
    });
    TViewTimeAttMasterForm form;
    form.show();
    EXPECT_EQ(form.YY()->value(), Clock::current().today().year());
    EXPECT_EQ(shown(form.view()).size(), 5) << "both Don't Care and All Transactions: every row";

    form.IgnoreChecked()->click();
    EXPECT_TRUE(form.MM()->isEnabled());
    form.YY()->setValue(2024);
    form.MM()->setValue(2);
    form.cmbGroupBy()->setCurrentText(QStringLiteral("Absent"));
    form.cmbGroupByChange();
    EXPECT_EQ(shown(form.view()), QStringList({ "2024/02/03 0000000001", "2024/02/10 0000000002" }));

    form.bbnCardNoClick(); // picked while its Don't Care is ticked: no effect yet
    EXPECT_EQ(form.bbnCardNo()->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(shown(form.view()).size(), 2);
    form.CardChecked()->click();
    EXPECT_TRUE(form.bbnCardNo()->isEnabled());
    EXPECT_EQ(shown(form.view()), QStringList({ "2024/02/03 0000000001" }));

    form.cmbGroupBy()->setCurrentIndex(0);
    form.cmbGroupByChange();
    // No handler is called after this: changing the month is enough to refresh the view. With the
    // status group back at its first entry, card 1 has one March row.
    form.MM()->setValue(3);
    EXPECT_EQ(shown(form.view()), QStringList({ "2024/03/01 0000000001" })) << "a card with a month";

    form.cmbOrderBy()->setCurrentIndex(1);
    EXPECT_EQ(form.view().indexName(), QStringLiteral("I_CARD"));
    form.CardChecked()->click();
    form.IgnoreChecked()->click();
    EXPECT_EQ(shown(form.view()).size(), 5);
    // Tells the two orders apart: by date the first row would be 2023/02/05 of card 2, by card it
    // is the earliest row of card 1.
    EXPECT_EQ(shown(form.view()).first(), QStringLiteral("2024/02/03 0000000001")) << "card order stays";
    EXPECT_FALSE(station().portalisDB().TimeAttMasterTable.isFiltered()) << "the shared component sees every row";
}

TEST_F(AttendanceViews, HistoryTextBoxesAndBlankBoxes)
{
    addDay("Kx7XTIME.DBF", "0000000001", "2024/02/03", kAbsent, QStringLiteral("Absent"));
    TViewTimeAttMasterForm form;
    form.show();
    EXPECT_EQ(form.edtAttStat()->text(), QStringLiteral("Absent"));
    EXPECT_EQ(form.edtLvStatus()->text(), QStringLiteral("N/A"));
    EXPECT_EQ(form.edtShift()->text(), QStringLiteral("N/A"));

    // A value other than the expected 1 is set first, so the result can't be a leftover. clear()
    // empties just the text of the spin box; MMExit finds it blank, reports it and puts in the
    // default, which is 1 for the month and the clock's current year for the year.
    form.MM()->setValue(7);
    form.MM()->clear();
    form.MMExit(form.MM());
    EXPECT_EQ(form.MM()->value(), 1);
    form.YY()->setValue(1999);
    form.YY()->clear();
    form.MMExit(form.YY());
    EXPECT_EQ(form.YY()->value(), Clock::current().today().year());
    EXPECT_EQ(m_boxes.errors(),
        QStringList({ QStringLiteral("Invalid blank data entry!"), QStringLiteral("Invalid blank data entry!") }));
}

TEST_F(AttendanceViews, HistoryClearLeavesTheDailyTable)
{
    addDay("Kx7XTIME.DBF", "0000000001", "2024/02/03", kAbsent);
    addDay("Kx7DTIME.DBF", "0000000001", "2024/02/03", kAbsent);
    TViewTimeAttMasterForm form;
    form.show();
    // Answers are queued before the handler runs, because the question is asked and answered
    // inside that call. No must leave the row on disk; Yes empties the history file while the
    // daily file keeps its row.
    m_boxes.answer(mrNo);
    form.bbnClearClick();
    EXPECT_EQ(count("Kx7XTIME.DBF"), 1);
    m_boxes.answer(mrYes);
    form.bbnClearClick();
    EXPECT_EQ(m_boxes.boxes().back().text(), QStringLiteral("Confirm to clear History Table?"));
    EXPECT_EQ(m_boxes.boxes().back().kind, 0);
    EXPECT_EQ(count("Kx7XTIME.DBF"), 0);
    EXPECT_EQ(count("Kx7DTIME.DBF"), 1);
    EXPECT_EQ(form.dbgDAttMst()->gridModel()->rowCount(), 0);
}

TEST_F(AttendanceViews, CompilationTreeMatchesDepartmentsExactly)
{
    addRow("Kx7DEPART.DBF", { { "T_NAME", "OPS" } });
    addRow("Kx7DEPART.DBF", { { "T_NAME", "EMPTY" } });
    // Of five card users two belong under OPS: "Ops" differs in case, " OPS" has a leading blank
    // and the last has no department. None of these three gets a node of its own either, so the
    // tree has just the two department rows, sorted by name although EMPTY was added last.
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" }, { "T_DEPART", "OPS" } });
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000002" }, { "T_STAFFN", "Bob" }, { "T_DEPART", "Ops" } });
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000003" }, { "T_STAFFN", "Cy" }, { "T_DEPART", " OPS" } });
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000004" }, { "T_STAFFN", "Di" }, { "T_DEPART", "OPS" } });
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000005" }, { "T_STAFFN", "Ed" } });
    TViewCardAttForm form;
    form.show();
    QTreeWidget *tree = form.TreeView1();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *empty = tree->topLevelItem(0);
    QTreeWidgetItem *ops = tree->topLevelItem(1);
    EXPECT_EQ(empty->text(0), QStringLiteral("EMPTY"));
    EXPECT_EQ(empty->childCount(), 0);
    ASSERT_EQ(ops->childCount(), 2);
    EXPECT_EQ(ops->child(0)->text(0), QStringLiteral("0000000001 Ann"));
    EXPECT_EQ(ops->child(1)->text(0), QStringLiteral("0000000004 Di"));
}

TEST_F(AttendanceViews, CompilationShowsThePickedCardsRecords)
{
    addRow("Kx7DEPART.DBF", { { "T_NAME", "OPS" } });
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" }, { "T_DEPART", "OPS" } });
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000002" }, { "T_STAFFN", "Bob" }, { "T_DEPART", "OPS" } });
    // The later month and the later day are added first, so the ascending order expected in both
    // grids must come from the form and not from the order in the file. IFIELD is the month
    // followed by the card number.
    addRow("Kx7MTIME.DBF", { { "CMONTH", "2024/02" }, { "CARDNO", "0000000001" }, { "IFIELD", "2024/020000000001" } });
    addRow("Kx7MTIME.DBF", { { "CMONTH", "2024/01" }, { "CARDNO", "0000000001" }, { "IFIELD", "2024/010000000001" } });
    addRow("Kx7MTIME.DBF", { { "CMONTH", "2024/01" }, { "CARDNO", "0000000002" }, { "IFIELD", "2024/010000000002" } });
    addDay("Kx7DTIME.DBF", "0000000001", "2024/02/05", kNormal, QStringLiteral("Late In"));
    addDay("Kx7DTIME.DBF", "0000000001", "2024/02/04", kNormal);
    addDay("Kx7DTIME.DBF", "0000000002", "2024/02/04", kNormal);
    // Set before the form is built, as the status panel and the hidden columns 7 and 8 are checked
    // right after show().
    station().globals().LMultiLanguage = true;
    TViewCardAttForm form;
    form.show();
    EXPECT_FALSE(form.pnlStatStr()->isHidden());
    EXPECT_TRUE(form.dailyGrid()->isColumnHidden(7));
    EXPECT_TRUE(form.dailyGrid()->isColumnHidden(8));

    QTreeWidgetItem *ann = form.TreeView1()->topLevelItem(0)->child(0);
    form.TreeView1MouseDown(form.TreeView1()->topLevelItem(0)); // a department: nothing
    form.TreeView1MouseDown(ann);
    EXPECT_EQ(form.heading()->text(), QStringLiteral("Card User Time Attendance Summary Record [0000000001]"));
    TableGridModel *month = form.monthGrid()->gridModel();
    ASSERT_EQ(month->rowCount(), 2);
    EXPECT_EQ(month->row(0).texts.at(0), QStringLiteral("2024/01"));
    EXPECT_EQ(month->row(1).texts.at(0), QStringLiteral("2024/02"));
    TableGridModel *daily = form.dailyGrid()->gridModel();
    ASSERT_EQ(daily->rowCount(), 2);
    EXPECT_EQ(daily->row(0).texts.at(0), QStringLiteral("2024/02/04"));
    // The status box follows the first row of the day grid, 2024/02/04 with "Normal", and not the
    // "Late In" row of the next day.
    EXPECT_EQ(form.edtStatStr()->text(), QStringLiteral("Normal"));

    QString opened;
    RegisterItemOpener(QStringLiteral("TfrmQInfoCard"), [&](QWidget *, const QString &card) {
        opened = card;
        return true;
    });
    form.TreeView1DblClick(form.TreeView1()->topLevelItem(0)); // a department with children
    EXPECT_TRUE(opened.isEmpty());
    // Bob is the second child of OPS. The press between the two double clicks is what the grid
    // counts below rest on: one day and one month of his own, in place of Ann's two and two.
    form.TreeView1DblClick(form.TreeView1()->topLevelItem(0)->child(1));
    form.TreeView1MouseDown(form.TreeView1()->topLevelItem(0)->child(1));
    form.TreeView1DblClick(form.TreeView1()->topLevelItem(0)->child(1));
    EXPECT_EQ(opened, QStringLiteral("0000000002"));
    EXPECT_EQ(form.dailyGrid()->gridModel()->rowCount(), 1);
    EXPECT_EQ(form.monthGrid()->gridModel()->rowCount(), 1);
}

TEST_F(AttendanceViews, CompilationTellsAMonthSelectTheDiskRefusesInsteadOfShowingTooFewMonths)
{
    addRow("Kx7DEPART.DBF", { { "T_NAME", "OPS" } });
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" }, { "T_DEPART", "OPS" } });
    // Gives sixty different months: 1 becomes 2000/02, 11 becomes 2000/12, 12 becomes 2001/01 and
    // 60 becomes 2005/01. That is enough for the select to run into the 4096 byte limit set below.
    for (int month = 1; month <= 60; ++month) {
        const QString cmonth
            = QStringLiteral("%1/%2").arg(2000 + month / 12).arg(month % 12 + 1, 2, 10, QLatin1Char('0'));
        addRow("Kx7MTIME.DBF",
            { { "CMONTH", cmonth }, { "CARDNO", "0000000001" }, { "IFIELD", cmonth + QStringLiteral("0000000001") } });
    }
    TViewCardAttForm form;
    form.show();
    QTreeWidgetItem *ann = form.TreeView1()->topLevelItem(0)->child(0);
    m_boxes.clear();
    {
        // Scoped to this one click, so the limit is lifted before the second try. The refused
        // select must give one box with the system's text for EFBIG and an empty grid, as a part
        // of the sixty months would look like a complete answer.
        FileSizeLimit full(4096);
        form.TreeView1MouseDown(ann);
    }
    const QStringList errors = m_boxes.errors();
    ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(errors.value(0).contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << errors.value(0).toStdString();
    EXPECT_EQ(form.monthGrid()->gridModel()->rowCount(), 0);

    form.TreeView1MouseDown(ann);
    EXPECT_EQ(form.monthGrid()->gridModel()->rowCount(), 60);
    EXPECT_EQ(m_boxes.errors().size(), 1);
}

TEST_F(AttendanceViews, CompilationWithoutMultiLanguageHidesTheStatusPanel)
{
    // The language flag is left as a new station has it and no department exists, so the panel is
    // hidden, column 7 stays visible and the tree is empty.
    TViewCardAttForm form;
    form.show();
    EXPECT_TRUE(form.pnlStatStr()->isHidden());
    EXPECT_FALSE(form.dailyGrid()->isColumnHidden(7));
    EXPECT_EQ(form.TreeView1()->topLevelItemCount(), 0);
}
