// The daily attendance browser offscreen on a temporary station: the detail
// pane, sort, group, Find, Clear, Post History, Export, Rebuild under a
// group, and the authorisation of a record through the real engine.

#include "DialogTestSupport.h"
#include "EntrySweep.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "attendance/AttendanceEngine.h"
#include "attendance/DailyAttRecord.h"
#include "attendance/forms/AttendanceForms.h"
#include "attendance/forms/TEditTimeSetIntervalRemarkForm.h"
#include "attendance/forms/TRebuildTimeAttendanceForm.h"
#include "attendance/forms/TSelectTimeAttForm.h"
#include "attendance/forms/TTAttClearForm.h"
#include "attendance/forms/TViewTimeAttForm.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Fixture shared by all the tests below. Each test gets its own temporary station with freshly
// made tables, fills them through addRow, addDay and addShifts, drives the form's own handlers,
// then checks the result twice over: in the view and panels of the form, and in the table files,
// which rows reads through a separate open.
class DailyBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The daily table and the history table come from the same create call and so share one
        // structure. That is what lets addDay write to either file and lets posting copy rows
        // between them.
        TPortalisDB &db = station().portalisDB();
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.CreateShiftTable(db.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
        db.CreateLeaveTable(db.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        db.CreateDailyTimeAttTable(false, db.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        db.CreateDailyTimeAttTable(false, db.TimeAttMasterTable, QStringLiteral("Kx7XTIME"), true);
        db.CreateDailyDetailTimeAttTable(db.TimeAttDetailTable, QStringLiteral("Kx7WTIME"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        addRow("Kx7DOOR.DBF", { { "T_NAME", "Front" }, { "T_TIMEATT", "Y" } });
        // RegisteredUnderTheMainWindowButton looks its openers up by name, so they have to be
        // registered before it runs. SetUp runs before each test, so registering is repeated
        // whenever several tests share one process.
        RegisterAttendanceForms();
    }

    Station &station() { return m_station.station(); }
    QString sysData() { return station().portalisDB().SysDataPath(); }

    // Appends one row through a table of its own, opened with the indexes from the table
    // definition so that they are kept up to date by the post. The definition is dereferenced
    // unchecked: file must be a name FindTableDef knows. Fields not named in values keep what
    // append gives them.
    void addRow(const char *file, const std::map<QString, QString> &values)
    {
        DbfTable t;
        t.open(sysData(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        t.append();
        for (const auto &[name, value] : values)
            t.fieldByName(name).setAsString(value);
        t.post();
    }

    // A daily row as the engine writes one, keys and all.
    void addDay(const QString &card, const QString &date, const QString &status,
        const std::map<QString, QString> &more = {}, const char *file = "Kx7DTIME.DBF")
    {
        DbfTable t;
        // The index list is that of the daily table whatever file is passed, so another file given
        // here must have the same structure.
        t.open(sysData(), QLatin1String(file), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        DailyAttRecord rec;
        rec.DATEIN = rec.DATEOUT = date;
        rec.CARDNO = card;
        rec.STATUS = status;
        // Name and staff number come from the last three digits of the card: "0000000001" gives
        // "Name 001" and "S001". The export test compares against that staff number, so a change
        // here breaks it.
        rec.NAME = QStringLiteral("Name ") + card.right(3);
        rec.STAFFNO = QStringLiteral("S") + card.right(3);
        rec.TIMEIN = QStringLiteral("08:00");
        rec.TIMEOUT = QStringLiteral("17:00");
        rec.ATIMEIN = QStringLiteral("08:00");
        rec.ATIMEOUT = QStringLiteral("17:00");
        rec.STATSTR = QStringLiteral("Normal");
        rec.SHIFT = QStringLiteral("DAY");
        t.append();
        rec.writeValues(t);
        // The keys are written from rec before the overrides in more are applied. An override
        // therefore replaces the stored field but leaves the keys as they were: a row given an
        // empty DATEOUT still carries keys made from the full date.
        rec.writeKeys(t);
        for (const auto &[name, value] : more)
            t.fieldByName(name).setAsString(value);
        t.post();
    }

    // Fills the columns of one day of a shift row, building their names from the day code. "MON"
    // gives T_MONS, T_MONE and T_MONMINT for the working time, and T_MBMONS, T_MBMONE and
    // T_MBMONDEDT for the break and its deduction.
    static void setDay(std::map<QString, QString> &row, const char *d, const char *start, const char *end,
        const char *breakStart, const char *breakEnd, const char *deduction)
    {
        const QString t = QLatin1String(d);
        row["T_" + t + "S"] = QLatin1String(start);
        row["T_" + t + "E"] = QLatin1String(end);
        row["T_" + t + "MINT"] = QStringLiteral("00:00");
        row["T_MB" + t + "S"] = QLatin1String(breakStart);
        row["T_MB" + t + "E"] = QLatin1String(breakEnd);
        row["T_MB" + t + "DEDT"] = QLatin1String(deduction);
    }

    // DAY 08:00-17:00 with a break 12:00-13:00 (01:00 deducted), NIGHT
    // 22:00-06:00 without a break, on weekdays.
    void addShifts()
    {
        std::map<QString, QString> day = { { "T_GRACE", "000" }, { "T_NAME", "DAY" } };
        std::map<QString, QString> night = { { "T_GRACE", "000" }, { "T_NAME", "NIGHT" } };
        // Weekend and HL1/HL2 columns are all zero, so a test that expects shift times has to use
        // a weekday. The dates of the rebuild and authorisation tests, 4 to 6 March 2024, are a
        // Monday to a Wednesday.
        for (const char *d : { "SUN", "SAT", "HL1", "HL2" }) {
            setDay(day, d, "00:00", "00:00", "00:00", "00:00", "00:00");
            setDay(night, d, "00:00", "00:00", "00:00", "00:00", "00:00");
        }
        for (const char *d : { "MON", "TUE", "WED", "THU", "FRI" }) {
            setDay(day, d, "08:00", "17:00", "12:00", "13:00", "01:00");
            setDay(night, d, "22:00", "06:00", "00:00", "00:00", "00:00");
        }
        addRow("Kx7SHIFT.DBF", day);
        addRow("Kx7SHIFT.DBF", night);
    }

    // Every row of a table: card and date of each, in file order, with a field.
    std::vector<std::map<QString, QString>> rows(const char *file)
    {
        DbfTable t;
        // Opened without indexes, so rows come in file order whatever sort the form uses, and
        // at(0) is the row appended first. Being a separate open, it sees what was written to the
        // file and not what the form holds.
        t.open(sysData(), QLatin1String(file));
        std::vector<std::map<QString, QString>> out;
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            std::map<QString, QString> r;
            for (const DbfFieldDef &f : t.fieldDefs())
                r[f.name] = t.fieldByName(f.name).asString();
            out.push_back(r);
        }
        return out;
    }

    // The cards of the rows the browser's view shows, in its order.
    static QStringList shownCards(TViewTimeAttForm &form)
    {
        QStringList cards;
        // Walking the view moves the form's own cursor, and first() afterwards puts it on the
        // first row, not back where it was. A test that needs a certain current row must position
        // the view after calling this.
        StationTable &v = form.view();
        for (v.first(); !v.eof() && v.hasRecord(); v.next())
            cards << v.fieldByName(QStringLiteral("CARDNO")).asString();
        v.first();
        EXPECT_EQ(form.dbgDAtt()->gridModel()->rowCount(), cards.size()) << "the grid lists what the view shows";
        return cards;
    }

    static void chooseGroup(TViewTimeAttForm &form, const char *item)
    {
        // The handler is called explicitly after the text is set, so the result does not depend on
        // whether a change made by code notifies the form.
        form.cmbGroupBy()->setCurrentText(QLatin1String(item));
        form.cmbGroupByChange();
    }

    // Runs Export with the given format, answering the save dialog with path.
    void exportTo(TViewTimeAttForm &form, int format, const QString &path)
    {
        form.cmbEType()->setCurrentIndex(format);
        // The answer has to be armed before the click, because the file dialog runs its own event
        // loop and the click returns only once the dialog is closed. The result is kept in watch
        // so that it lives until then.
        auto watch = whenModal<QFileDialog>([path](QFileDialog &d) {
            d.selectFile(path);
            // QFileDialog declares accept() protected while QDialog has it public, so the call
            // goes through the base class. It is virtual, so the file dialog's own version still
            // runs.
            static_cast<QDialog &>(d).accept();
        });
        form.bbnSaveTextClick();
    }

    static QList<QByteArray> fileLines(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened gives an empty list, so the caller fails on its line count.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray all = f.readAll();
        EXPECT_TRUE(all.endsWith("\r\n"));
        // Only the last LF is cut, so that split does not return an empty item after it.
        // "a\r\nb\r\n" becomes "a\r\nb\r", which splits into "a\r" and "b\r"; the loop then checks
        // and cuts the CR of each, the last one included.
        all.chop(1);
        QList<QByteArray> lines = all.split('\n');
        for (QByteArray &l : lines) {
            EXPECT_TRUE(l.isEmpty() || l.endsWith('\r')) << "every line ends with CR LF";
            if (l.endsWith('\r'))
                l.chop(1);
        }
        return lines;
    }

    // Members are destroyed in reverse order, so the station outlives the scripted message boxes
    // and the safety net. The forms are locals of the test bodies and are gone before any of the
    // three.
    TempStation m_station;
    ScriptedMessageService m_boxes;
    ModalSafetyNet m_net;
};

// Ten digits, zero filled, as the card part of the index keys has them. The last three digits
// differ, so addDay gives each card its own name and staff number.
const char *const kCard1 = "0000000001";
const char *const kCard2 = "0000000002";
const char *const kCard3 = "0000000003";

} // namespace

// With no row to show, the date pickers fall back to the clock's today. The time panels stay
// blank, while those of the third pane show a dash or "000.00".
TEST_F(DailyBrowser, EmptyTableShowsDefaultsAndRefusesExport)
{
    TViewTimeAttForm form;
    form.show();
    EXPECT_EQ(form.pgcDAtt()->currentIndex(), 0);
    for (int tab = 0; tab < 2; ++tab)
        for (int which = 0; which < 2; ++which)
            EXPECT_EQ(form.datePicker(tab, which)->date(), Clock::current().today());
    EXPECT_EQ(form.panel(0, "TIMEIN")->text(), QString());
    EXPECT_EQ(form.panel(1, "BLATEIN")->text(), QString());
    EXPECT_EQ(form.panel(2, "SHIFT")->text(), QStringLiteral("-"));
    for (const char *f : { "WORKEDH", "OTH", "LIH" })
        EXPECT_EQ(form.panel(2, QLatin1String(f))->text(), QStringLiteral("000.00")) << f;
    for (const char *f : { "STATSTR", "LEAVESTR", "BSTATSTR", "REMARKS" })
        EXPECT_EQ(form.panel(2, QLatin1String(f))->text(), QStringLiteral("-")) << f;

    form.dbgDAttDblClick(); // no dialog: the safety net would close one and fail
    EXPECT_TRUE(m_boxes.boxes().empty());
    form.bbnSaveTextClick(); // refused before any file dialog
    EXPECT_EQ(m_boxes.errors(), QStringList { QStringLiteral("No record found!") });
    EXPECT_TRUE(QDir(m_station.path(QStringLiteral("EXPORT"))).entryList(QDir::Files).isEmpty());
}

// Unlike the empty table, a row with an empty time field shows "00:00" there: EARLYIN is blank in
// the row and filled in the pane. The third pane uses the same defaults as without a row, and the
// date picker follows the row instead of the clock.
TEST_F(DailyBrowser, PaneShowsTheRowWithDefaultsForEmptyFields)
{
    addDay(kCard1, "2024/03/05", "000000000000000",
        { { "EARLYIN", "" }, { "WORKEDH", "08:00" }, { "OTH", "" }, { "BTIMEOUT", "12:05" }, { "REMARKS", "" } });
    TViewTimeAttForm form;
    form.show();
    EXPECT_EQ(form.datePicker(0, 0)->date(), QDate(2024, 3, 5));
    EXPECT_EQ(form.panel(0, "TIMEIN")->text(), QStringLiteral("08:00"));
    EXPECT_EQ(form.panel(0, "EARLYIN")->text(), QStringLiteral("00:00"));
    EXPECT_EQ(form.panel(1, "BTIMEOUT")->text(), QStringLiteral("12:05"));
    EXPECT_EQ(form.panel(2, "WORKEDH")->text(), QStringLiteral("08:00"));
    EXPECT_EQ(form.panel(2, "OTH")->text(), QStringLiteral("000.00"));
    EXPECT_EQ(form.panel(2, "SHIFT")->text(), QStringLiteral("DAY"));
    EXPECT_EQ(form.panel(2, "STATSTR")->text(), QStringLiteral("Normal"));
    EXPECT_EQ(form.panel(2, "REMARKS")->text(), QStringLiteral("-"));
}

TEST_F(DailyBrowser, SortChoicesGiveTheirIndex)
{
    addDay(kCard1, "2024/03/05", "0");
    TViewTimeAttForm form;
    form.show();
    // Listed in the order of the combo box, so that position i is the index expected for choice i.
    // Each step of the loop expects a different name, so a choice that was ignored would be
    // noticed.
    const char *expected[] = { "I_DATE", "I_CARD", "I_STAFF", "I_NAME" };
    for (int i = 3; i >= 0; --i) {
        form.cmbSortBy()->setCurrentIndex(i);
        form.cmbSortByChange();
        EXPECT_EQ(form.view().indexName(), QLatin1String(expected[i]));
    }
}

TEST_F(DailyBrowser, GroupsShowTheirStatusRows)
{
    // Each status is a row of flags and the groups look at how it starts. The set includes rows
    // with two or three flags, because those decide which group a mixed row belongs to:
    // "001100000000000" is listed under both Late In and Late Out, "101100000000000" under Early
    // In but not under either of them.
    const char *statuses[] = { "100000000000000", "010000000000000", "110000000000000", "001000000000000",
        "011000000000000", "100100000000000", "001100000000000", "000100000000000", "000001000000000",
        "000000100000000", "101100000000000" };
    int n = 0;
    for (const char *s : statuses)
        addDay(QStringLiteral("%1").arg(++n, 10, 10, QLatin1Char('0')), "2024/03/05", QLatin1String(s));
    // Works out the expected cards from the same list. A row's card is its position counted from
    // 1, zero filled to ten digits, as in the loop above. The break lists a row once even if
    // several prefixes fit, and the empty prefix fits every status. All rows have one date and
    // rising cards, so file order is also the order of the view.
    auto cardsOf = [&](std::initializer_list<const char *> starts) {
        QStringList out;
        int i = 0;
        for (const char *s : statuses) {
            ++i;
            for (const char *p : starts)
                if (QLatin1String(s).startsWith(QLatin1String(p))) {
                    out << QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
                    break;
                }
        }
        return out;
    };
    TViewTimeAttForm form;
    form.show();
    const struct
    {
        const char *item;
        QStringList cards;
    } groups[] = {
        { "Early In", cardsOf({ "1" }) },
        { "Early Out", cardsOf({ "01", "11" }) },
        { "Late In", cardsOf({ "001", "011" }) },
        { "Late Out", cardsOf({ "1001", "0011", "0001" }) },
        { "Absent", cardsOf({ "000001" }) },
        { "All Transactions", cardsOf({ "" }) },
    };
    for (const auto &g : groups) {
        chooseGroup(form, g.item);
        EXPECT_EQ(shownCards(form), g.cards) << g.item;
    }
    // Pins one computed list to literal values, so that a mistake in cardsOf cannot go unnoticed
    // by agreeing with the form. Rows 6, 7 and 8 start with 1001, 0011 and 0001.
    EXPECT_EQ(groups[3].cards, QStringList({ "0000000006", "0000000007", "0000000008" }));

    chooseGroup(form, "Late In");
    // Text that matches no item falls back to all rows. Late In is chosen first so that the
    // fallback has a filter to remove.
    form.cmbGroupBy()->setEditText(QStringLiteral("typed"));
    form.cmbGroupByChange();
    EXPECT_EQ(form.cmbGroupBy()->currentText(), QStringLiteral("All Transactions"));
    EXPECT_EQ(shownCards(form).size(), int(std::size(statuses)));

    // The shared component the rebuild and the reports read is never filtered.
    chooseGroup(form, "Absent");
    // At this point the view shows only card 9, the one status starting with 000001, while the
    // shared table still counts all eleven rows. A filter set on the shared table would make both
    // checks fail.
    StationTable &shared = station().portalisDB().TimeAttTable;
    EXPECT_FALSE(shared.isFiltered());
    EXPECT_EQ(shared.recordCount(), int(std::size(statuses)));
}

TEST_F(DailyBrowser, FindLooksUpTheKeyOfTheIndex)
{
    // One card on two dates and two cards on 5 March: neither the date nor the card alone picks
    // out the wanted row, so the whole key has to match.
    addDay(kCard2, "2024/03/05", "0");
    addDay("0000000123", "2024/03/04", "0");
    addDay("0000000123", "2024/03/05", "0");
    addDay(kCard3, "2024/03/06", "0");
    TViewTimeAttForm form;
    form.show();
    // Arms the answer to the Find dialog, then presses Find. The card is typed short as "123" and
    // has to be filled up to "0000000123" before it can match a key.
    auto find = [&](const QDate &date, const char *card) {
        onNextModal<TSelectTimeAttForm>([date, card](TSelectTimeAttForm &d) {
            EXPECT_EQ(d.TCardNo()->text(), QStringLiteral("0000000000"));
            d.TDate()->setDate(date);
            d.TCardNo()->setText(QLatin1String(card));
            d.OKBtn()->click();
        });
        form.FindBtnClick();
    };
    auto current = [&] {
        return form.view().fieldByName(QStringLiteral("DATEIN")).asString()
            + form.view().fieldByName(QStringLiteral("CARDNO")).asString();
    };
    find(QDate(2024, 3, 5), "123");
    EXPECT_EQ(form.view().indexName(), QStringLiteral("I_DATE"));
    EXPECT_EQ(current(), QStringLiteral("2024/03/050000000123"));
    EXPECT_TRUE(m_boxes.boxes().empty());

    form.cmbSortBy()->setCurrentText(QStringLiteral("Staff Name + Date"));
    form.cmbSortByChange();
    // Moves the cursor off the earlier match, to card 2 in name order, so that landing on the 4
    // March row can only come from the new search.
    form.view().first();
    find(QDate(2024, 3, 4), "123");
    // In name order Find cannot use the index in force, so it switches the view to I_CARD. The
    // combo box keeps its text, so after a Find the sort shown and the index used may differ.
    EXPECT_EQ(form.view().indexName(), QStringLiteral("I_CARD"));
    EXPECT_EQ(form.cmbSortBy()->currentText(), QStringLiteral("Staff Name + Date"));
    EXPECT_EQ(current(), QStringLiteral("2024/03/040000000123"));

    find(QDate(2024, 3, 7), "123");
    EXPECT_EQ(m_boxes.errors(), QStringList { QStringLiteral("No record found!") });
    EXPECT_EQ(current(), QStringLiteral("2024/03/040000000123")) << "the cursor stays";
}

TEST_F(DailyBrowser, ClearByDateSwapsReversedDates)
{
    // Days on both edges of 1 to 10 March and one day outside each edge, to show that both ends of
    // the range are included.
    for (const char *d : { "2024/02/29", "2024/03/01", "2024/03/05", "2024/03/10", "2024/03/11" })
        addDay(kCard1, QLatin1String(d), "0");
    addDay(kCard2, "2024/03/05", "000001000000000");
    TViewTimeAttForm form;
    form.show();
    chooseGroup(form, "Early In"); // nothing shown: nothing deleted
    // Choice 1 is the range of dates and is what enables the pickers. The dates are given the
    // wrong way round, and the change handler has to have put them in order before the button is
    // pressed.
    auto clearByDate = [&] {
        onNextModal<TTAttClearForm>([](TTAttClearForm &d) {
            EXPECT_FALSE(d.startDateTimePicker()->isEnabled());
            d.RadioGroup1()->setItemIndex(1);
            d.RadioGroup1Click();
            EXPECT_TRUE(d.startDateTimePicker()->isEnabled());
            d.startDateTimePicker()->setDate(QDate(2024, 3, 10));
            d.endDateTimePicker()->setDate(QDate(2024, 3, 1));
            d.endDateTimePickerChange();
            EXPECT_EQ(d.startDateTimePicker()->date(), QDate(2024, 3, 1));
            EXPECT_EQ(d.endDateTimePicker()->date(), QDate(2024, 3, 10));
            d.BitBtn1()->click();
        });
        form.bbnClearClick();
    };
    // Neither status used here is in Early In, so the view is empty and all six rows stay,
    // although four of them lie in the range. Clear acts on the rows of the chosen group.
    clearByDate();
    EXPECT_EQ(rows("Kx7DTIME.DBF").size(), 6u);
    chooseGroup(form, "All Transactions");
    clearByDate();
    std::set<QString> left;
    for (const auto &r : rows("Kx7DTIME.DBF"))
        left.insert(r.at("DATEIN") + r.at("CARDNO"));
    // Removed are 1 March, 10 March and both cards of 5 March. Only the two days just outside the
    // range are left.
    EXPECT_EQ(left, (std::set<QString> { "2024/02/290000000001", "2024/03/110000000001" }));
}

TEST_F(DailyBrowser, ClearAllMakesTheTableAnew)
{
    addDay(kCard1, "2024/03/05", "0");
    TViewTimeAttForm form;
    form.show();
    // The dialog is confirmed as it opens, without choosing dates, which clears everything. The
    // view must be open again afterwards, in date order, since the form goes on using it.
    onNextModal<TTAttClearForm>([](TTAttClearForm &d) { d.BitBtn1()->click(); });
    form.bbnClearClick();
    EXPECT_TRUE(rows("Kx7DTIME.DBF").empty());
    EXPECT_EQ(form.view().indexName(), QStringLiteral("I_DATE"));
    EXPECT_TRUE(form.view().active());
}

TEST_F(DailyBrowser, PostingTwiceKeepsOneRowWithTheSecondValues)
{
    addDay(kCard1, "2024/03/05", "0", { { "REMARKS", "first" } });
    addDay(kCard2, "2024/03/05", "0");
    TViewTimeAttForm form;
    form.show();
    // The first answer confirms the posting, the second declines the reindex. The answers are used
    // in the order the boxes come up.
    m_boxes.answers({ mrYes, mrNo });
    form.bbnPostMstClick();
    {
        // Changes the daily row behind the form's back. I_INDEX is keyed by date and then card,
        // hence the joined key. The braces close this table before the second posting starts.
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        t.setIndex(QStringLiteral("I_INDEX"));
        ASSERT_TRUE(t.findKey(QStringLiteral("2024/03/050000000001")));
        t.edit();
        t.fieldByName(QStringLiteral("REMARKS")).setAsString(QStringLiteral("second"));
        t.post();
    }
    m_boxes.answers({ mrYes, mrYes }); // this time with the reindex
    form.bbnPostMstClick();
    const auto history = rows("Kx7XTIME.DBF");
    // Two rows and not four: the second posting found the history rows by key and overwrote them.
    // The daily table also keeps its two rows, so posting copies and does not move.
    ASSERT_EQ(history.size(), 2u);
    for (const auto &r : history)
        if (r.at("CARDNO") == QLatin1String(kCard1))
            EXPECT_EQ(r.at("REMARKS"), QStringLiteral("second"));
    EXPECT_EQ(rows("Kx7DTIME.DBF").size(), 2u);
    EXPECT_FALSE(form.ProgressStatus()->isVisible());
    // Posting leaves the view on I_INDEX, whereas a rebuild puts the chosen index back.
    EXPECT_EQ(form.view().indexName(), QStringLiteral("I_INDEX"));

    m_boxes.answer(mrNo);
    form.bbnPostMstClick(); // no: nothing else asked
    EXPECT_EQ(m_boxes.boxes().back().text(), QStringLiteral("Confirm posting to History Table?"));
}

TEST_F(DailyBrowser, AGroupPostsAndExportsOnlyItsRows)
{
    addDay(kCard1, "2024/03/05", "000001000000000");
    addDay(kCard2, "2024/03/05", "100000000000000");
    addDay(kCard3, "2024/03/06", "000001000000000");
    TViewTimeAttForm form;
    form.show();
    chooseGroup(form, "Absent");
    m_boxes.answers({ mrYes, mrNo });
    form.bbnPostMstClick();
    std::set<QString> posted;
    for (const auto &r : rows("Kx7XTIME.DBF"))
        posted.insert(r.at("CARDNO"));
    // Card 2 is early in, not absent, so it is neither posted nor exported. The group set before
    // the posting must still hold for the export that follows it.
    EXPECT_EQ(posted, (std::set<QString> { kCard1, kCard3 }));

    const QString path = m_station.path(QStringLiteral("EXPORT/EDAILY.CSV"));
    exportTo(form, 0, path);
    const QList<QByteArray> lines = fileLines(path);
    // Two lines for two rows: no header is written unless ExpoFileHeader is set.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(",\"0000000001\",\"S001\"")) << lines[0].constData();
    EXPECT_TRUE(lines[1].contains("\"0000000003\""));
    EXPECT_EQ(m_boxes.boxes().back().text(), QStringLiteral("Process completed!"));
}

TEST_F(DailyBrowser, ExportFilesReadBack)
{
    addDay(kCard1, "2024/03/05", "0", { { "NAME", "Ann \"Bee\"" }, { "REMARKS", "never exported" } });
    addDay(kCard2, "2024/03/06", "0");
    TViewTimeAttForm form;
    form.show();
    GlobalSettings &g = station().globals();
    // Formats 0 and 1 are CSV, 2 and 3 fixed width; 0 and 2 write 21 fields, 1 and 3 write 28. The
    // header is switched on for one case of each kind, so both kinds are seen with it or without
    // it.
    const struct
    {
        int format;
        bool header;
        const char *file;
        int fields;
        int txtWidth; // 0 for CSV
    } cases[] = {
        { 0, false, "A.CSV", 21, 0 },
        { 1, true, "B.CSV", 28, 0 },
        { 2, true, "C.TXT", 21, 130 },
        { 3, false, "D.TXT", 28, 316 },
    };
    for (const auto &c : cases) {
        // Set after the form was opened, so the form has to read the setting at each export and
        // not once at the start.
        g.ExpoFileHeader = c.header;
        const QString path = m_station.path(QStringLiteral("EXPORT/") + QLatin1String(c.file));
        exportTo(form, c.format, path);
        QList<QByteArray> lines = fileLines(path);
        // The header takes three lines, namely the table name, the field list and a line holding
        // one space. With the two rows that makes five. The field list has one comma fewer than it
        // has fields, for example 20 for 21.
        ASSERT_EQ(lines.size(), c.header ? 5 : 2) << c.file;
        if (c.header) {
            EXPECT_EQ(lines[0], QByteArray("Table Name [Kx7DTIME.DBF]"));
            EXPECT_TRUE(lines[1].startsWith("Field Name [DATEIN(10),DATEOUT(10),TIMEIN(5),"));
            EXPECT_EQ(lines[1].count(','), c.fields - 1);
            EXPECT_EQ(lines[2], QByteArray(" "));
            lines = lines.mid(3);
        }
        for (const QByteArray &l : lines) {
            EXPECT_FALSE(l.contains("never exported"));
            if (c.txtWidth) {
                // Each field is filled to its full width, so every row comes out equally long
                // whatever its values are.
                EXPECT_EQ(l.size(), c.txtWidth) << l.constData();
            } else {
                EXPECT_TRUE(l.startsWith('"') && l.endsWith('"'));
            }
        }
        if (c.format == 0)
            EXPECT_EQ(lines[0],
                QByteArray("\"2024/03/05\",\"2024/03/05\",\"08:00\",\"17:00\",\"08:00\",\"17:00\",\"\",\"\",\"\",\"\","
                           "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"0000000001\",\"S001\""));
        if (c.format == 1)
            EXPECT_TRUE(lines[0].contains(",\"Ann \"\"Bee\"\"\",")) << "a quote inside is doubled";
        // An empty field is filled with asterisks: after the two dates and four times comes a
        // blank five-character time, written as "*****". In CSV the same field is an empty pair of
        // quotes.
        if (c.format == 2)
            EXPECT_TRUE(lines[0].startsWith("2024/03/052024/03/0508:0017:0008:0017:00*****")) << lines[0].constData();
    }

    // Drops the boxes of the earlier exports, so that the list of errors belongs to the next one
    // alone.
    m_boxes.clear();
    const QString wrong = m_station.path(QStringLiteral("EXPORT/WRONG.TXT"));
    // Format 0 wants a CSV name, so a TXT name is refused after the file dialog and no file is
    // left behind. The typed type further down matches no format and is refused before any file
    // dialog opens.
    exportTo(form, 0, wrong);
    EXPECT_EQ(m_boxes.errors(), QStringList { QStringLiteral("Invalid file entension!") });
    EXPECT_FALSE(QFile::exists(wrong));

    m_boxes.clear();
    form.cmbEType()->setEditText(QStringLiteral("*.XLS"));
    form.bbnSaveTextClick();
    EXPECT_EQ(m_boxes.errors(), QStringList { QStringLiteral("Invalid file extension!?") });
}

TEST_F(DailyBrowser, RebuildUnderAGroupLeavesOneRowPerCardAndDay)
{
    addShifts();
    addRow("Kx7USER.DBF", { { "T_CARDNO", kCard1 }, { "T_SHIFT", "DAY" }, { "T_DEPART", "OPS" } });
    addRow("Kx7USER.DBF", { { "T_CARDNO", kCard2 }, { "T_SHIFT", "DAY" }, { "T_DEPART", "OPS" } });
    TViewTimeAttForm form;
    form.show();
    auto rebuild = [&] {
        onNextModal<TRebuildTimeAttendanceForm>([](TRebuildTimeAttendanceForm &d) {
            d.FromDate()->setDate(QDate(2024, 3, 4));
            d.ToDate()->setDate(QDate(2024, 3, 6));
            // The option is clicked only when none is chosen yet, since a click on one already
            // chosen would switch it off again.
            if (d.rebuildOption() < 0)
                d.chbNormShift()->click();
            d.OKBtn()->click();
        });
        m_boxes.answer(mrYes);
        form.RebuildBtnClick();
    };
    rebuild();
    // Two cards over three days, 4 to 6 March, give six rows.
    EXPECT_EQ(rows("Kx7DTIME.DBF").size(), 6u);
    // With the rows hidden, a rebuild that looked for existing rows through the filtered view
    // would find none and add six more. The counts below would then be 2 per card and day instead
    // of 1.
    chooseGroup(form, "Early In"); // hides every (absent) row
    EXPECT_TRUE(shownCards(form).isEmpty());
    form.cmbSortBy()->setCurrentIndex(1);
    form.cmbSortByChange();
    rebuild();
    std::map<QString, int> perDay;
    for (const auto &r : rows("Kx7DTIME.DBF"))
        ++perDay[r.at("CARDNO") + r.at("DATEIN")];
    EXPECT_EQ(perDay.size(), 6u);
    for (const auto &[key, count] : perDay)
        EXPECT_EQ(count, 1) << key.toStdString();
    EXPECT_EQ(form.view().indexName(), QStringLiteral("I_CARD")) << "the index is put back";
    EXPECT_TRUE(shownCards(form).isEmpty()) << "the group stays";
}

TEST_F(DailyBrowser, AuthorisationRecalculatesThroughTheEngine)
{
    addShifts();
    addRow("Kx7USER.DBF", { { "T_CARDNO", kCard1 }, { "T_SHIFT", "DAY" }, { "T_OT", "Y" } });
    addDay(kCard1, "2024/03/05", "000001000000000",
        { { "TIMEIN", "" }, { "TIMEOUT", "" }, { "ATIMEIN", "" }, { "ATIMEOUT", "" }, { "STATSTR", "Absent" } });
    TViewTimeAttForm form;
    form.show();

    onNextModal<TEditTimeSetIntervalRemarkForm>([](TEditTimeSetIntervalRemarkForm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Change Auth In/Out Time"));
        // Values are entered before the dialog is rejected, so the check after it shows that they
        // were dropped and not merely never entered.
        d.StartHour()->setValue(9);
        d.EndHour()->setValue(17);
        d.ledRemark()->setText(QStringLiteral("cancelled"));
        d.reject();
    });
    form.dbgDAttDblClick();
    EXPECT_EQ(rows("Kx7DTIME.DBF").at(0).at("STATSTR"), QStringLiteral("Absent")) << "Cancel leaves the record";

    // The authorisation reads no rebuild setting and writes none back.
    const QString iniPath = station().settings().path();
    // A missing file is given a text of its own, so an authorisation that created the file would
    // also show up as a difference.
    const auto iniBytes = [&iniPath] {
        QFile f(iniPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QByteArray iniBefore = iniBytes();
    const QString iniTextBefore = station().settings().text();
    onNextModal<TEditTimeSetIntervalRemarkForm>([](TEditTimeSetIntervalRemarkForm &d) {
        EXPECT_EQ(d.SDate()->date(), QDate(2024, 3, 5));
        d.StartHour()->setValue(9);
        d.StartMin()->setValue(10);
        d.EndHour()->setValue(17);
        d.StartLBHour()->setValue(12);
        d.EndLBHour()->setValue(13);
        d.ledRemark()->setText(QStringLiteral("forgot card"));
        d.OKBtn()->click();
    });
    // The click returns after the dialog has closed and the record has been recalculated, so both
    // the file and the panels can be checked at once.
    form.dbgDAttDblClick();
    const auto r = rows("Kx7DTIME.DBF").at(0);
    EXPECT_EQ(r.at("ATIMEIN"), QStringLiteral("09:10"));
    EXPECT_EQ(form.panel(0, QStringLiteral("ATIMEIN"))->text(), QStringLiteral("09:10")) << "the table is read again";
    EXPECT_EQ(r.at("ATIMEOUT"), QStringLiteral("17:00"));
    EXPECT_EQ(r.at("BTIMEOUT"), QStringLiteral("12:00"));
    EXPECT_EQ(r.at("BTIMEIN"), QStringLiteral("13:00"));
    EXPECT_EQ(r.at("REMARKS"), QStringLiteral("forgot card"));
    // In at 09:10 against a shift start of 08:00, with no grace, is 01:10 late. The third status
    // flag, the one for late in, is set accordingly and the absent flag the row started with is no
    // longer decisive.
    EXPECT_EQ(r.at("LATEIN"), QStringLiteral("01:10"));
    EXPECT_TRUE(r.at("STATUS").startsWith(QStringLiteral("001"))) << r.at("STATUS").toStdString();
    // 09:10 to 17:00 is 07:50, less the 01:00 deducted for the break gives 06:50.
    EXPECT_EQ(r.at("WORKEDH"), QStringLiteral("06:50"));
    // An authorisation goes into ATIMEIN and ATIMEOUT. TIMEIN and TIMEOUT hold what was recorded
    // and stay empty here.
    EXPECT_EQ(r.at("TIMEIN"), QString()) << "the recorded times stay";
    EXPECT_TRUE(m_boxes.boxes().empty());
    EXPECT_EQ(iniBytes(), iniBefore) << "TARVIN.INI is not rewritten";
    EXPECT_EQ(station().settings().text(), iniTextBefore);

    // Enter in the grid authorises as a double-click does.
    bool shown = false;
    onNextModal<TEditTimeSetIntervalRemarkForm>([&](TEditTimeSetIntervalRemarkForm &d) {
        shown = true;
        d.reject();
    });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // sendEvent delivers the key directly and returns after the dialog it opens has closed, so
    // shown is settled by the next line. Without the flag, a key that did nothing would pass
    // unnoticed.
    QApplication::sendEvent(form.dbgDAtt(), &enter);
    EXPECT_TRUE(shown);
}

// The authorisation as the browser opens it, each time box given what it
// cannot take and OK pressed every way: refused naming the box, or the times
// recalculated as the dialog shows them.
TEST_F(DailyBrowser, TheAuthorisationTakesWhatItShowsOrNamesTheBox)
{
    addShifts();
    addRow("Kx7USER.DBF", { { "T_CARDNO", kCard1 }, { "T_SHIFT", "DAY" } });
    addDay(kCard1, "2024/03/05", "000000000000000");
    TViewTimeAttForm form;
    form.show();
    // Each pair gives the object name of a box and the words by which a refusal must name it. The
    // sweep opens the dialog anew through the lambda, as often as it needs, and returns what went
    // wrong as lines of text, so an empty list is a pass.
    const QStringList wrong = sweepTimeBoxes(m_boxes, [&form] { form.dbgDAttDblClick(); }, "OKBtn",
        { { "StartHour", "Date Setting Time In hour" }, { "StartMin", "Date Setting Time In minute" },
            { "EndHour", "Date Setting Time Out hour" }, { "EndMin", "Date Setting Time Out minute" },
            { "StartLBHour", "Meal Break Time Out hour" }, { "StartLBMin", "Meal Break Time Out minute" },
            { "EndLBHour", "Meal Break Time In hour" }, { "EndLBMin", "Meal Break Time In minute" } });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST_F(DailyBrowser, AnAuthorisationAnotherProgramRefusesIsToldAndTheFormGoesOn)
{
    addShifts();
    addRow("Kx7USER.DBF", { { "T_CARDNO", kCard1 }, { "T_SHIFT", "DAY" }, { "T_OT", "Y" } });
    addDay(kCard1, "2024/03/05", "000001000000000", { { "ATIMEIN", "" }, { "REMARKS", "" } });
    TViewTimeAttForm form;
    form.show();
    const auto enter = [](TEditTimeSetIntervalRemarkForm &d) {
        d.StartHour()->setValue(9);
        d.StartMin()->setValue(10);
        d.EndHour()->setValue(17);
        d.ledRemark()->setText(QStringLiteral("forgot card"));
        d.OKBtn()->click();
    };

    // Another station deleted the day: nothing written, the day's key told.
    {
        // Makes the table answer with the given error while this object is in scope. The braces
        // end that before rows reads the same file.
        const DbfRefusal::Scoped gone(QStringLiteral("Kx7DTIME.DBF"), DbfError::RecordGone);
        onNextModal<TEditTimeSetIntervalRemarkForm>(enter);
        form.dbgDAttDblClick();
        // Shows that the refusal was really met, and only once. Without it the test could pass
        // without having touched the error path.
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    ASSERT_EQ(m_boxes.boxes().size(), 1u);
    EXPECT_EQ(m_boxes.boxes().at(0).text(), QStringLiteral("No record found!\nRecord : (2024/03/05%1)").arg(kCard1));
    EXPECT_EQ(rows("Kx7DTIME.DBF").at(0).at("REMARKS"), QString());
    // The view has to be usable after the failure: still open and standing on a row.
    EXPECT_TRUE(form.view().active() && form.view().hasRecord());

    // Another program holds the table: its own text, then the dialog again with what was entered.
    m_boxes.clear();
    QString shownAgain;
    // The second dialog opens only after the box is answered, so its handler is armed from within
    // the box. It reads the remark before pressing OK, which shows whether the entry was carried
    // over.
    m_boxes.onBox = [&](const ScriptedMessageService::Box &) {
        onNextModal<TEditTimeSetIntervalRemarkForm>([&](TEditTimeSetIntervalRemarkForm &d) {
            shownAgain = d.ledRemark()->text();
            d.OKBtn()->click();
        });
    };
    {
        const DbfRefusal::Scoped held(QStringLiteral("Kx7DTIME.DBF"), DbfError::FileInUse);
        onNextModal<TEditTimeSetIntervalRemarkForm>(enter);
        form.dbgDAttDblClick();
    }
    // The handler refers to shownAgain, a local that ends before the fixture does, and would arm a
    // dialog for any later box.
    m_boxes.onBox = {};
    // One box although OK was pressed twice with the refusal still in scope: only the first write
    // was refused, and the second stored the remark.
    ASSERT_EQ(m_boxes.boxes().size(), 1u);
    EXPECT_TRUE(m_boxes.boxes().at(0).text().contains(QStringLiteral("another program holds the table")));
    EXPECT_EQ(shownAgain, QStringLiteral("forgot card"));
    EXPECT_EQ(rows("Kx7DTIME.DBF").at(0).at("REMARKS"), QStringLiteral("forgot card"));
}

// Foreign or damaged data: a row without DATEOUT. The dates are shown, not
// changed: what is stored goes back as it was, never the picker's default.
TEST_F(DailyBrowser, AuthorisationOfARowWithoutDateOutKeepsItsDates)
{
    addShifts();
    addRow("Kx7USER.DBF", { { "T_CARDNO", kCard1 }, { "T_SHIFT", "DAY" } });
    addDay(kCard1, "2024/03/05", "000001000000000", { { "DATEOUT", "" } });
    TViewTimeAttForm form;
    form.show();
    onNextModal<TEditTimeSetIntervalRemarkForm>([](TEditTimeSetIntervalRemarkForm &d) {
        d.StartHour()->setValue(9);
        d.EndHour()->setValue(17);
        d.OKBtn()->click();
        // A refused OK leaves the dialog open, and the double-click would then not return. Closing
        // it lets the test go on to the checks, which fail if nothing was stored.
        if (d.isVisible())
            d.reject();
    });
    form.dbgDAttDblClick();
    const auto r = rows("Kx7DTIME.DBF").at(0);
    EXPECT_EQ(r.at("DATEIN"), QStringLiteral("2024/03/05"));
    EXPECT_EQ(r.at("DATEOUT"), QString());
    EXPECT_EQ(r.at("ATIMEIN"), QStringLiteral("09:00"));
}

TEST_F(DailyBrowser, NightShiftAcceptsInAfterOutOnOneDate)
{
    addShifts();
    addRow("Kx7USER.DBF", { { "T_CARDNO", kCard1 }, { "T_SHIFT", "NIGHT" } });
    addRow("Kx7USER.DBF", { { "T_CARDNO", kCard2 }, { "T_SHIFT", "DAY" } });
    // The dates differ so that date order puts the night worker first and the day worker last,
    // which the calls to first() and last() below depend on.
    addDay(kCard1, "2024/03/05", "000001000000000", { { "SHIFT", "NIGHT" } });
    addDay(kCard2, "2024/03/06", "000001000000000", { { "SHIFT", "DAY" } });
    TViewTimeAttForm form;
    form.show();
    // The same entry serves both workers: in 21:50, out 06:30 and no break. Only the shift decides
    // whether an out time earlier than the in time on one date is accepted.
    auto enter = [](TEditTimeSetIntervalRemarkForm &d) {
        d.StartHour()->setValue(21);
        d.StartMin()->setValue(50);
        d.EndHour()->setValue(6);
        d.EndMin()->setValue(30);
        d.StartLBHour()->setValue(0);
        d.StartLBMin()->setValue(0);
        d.EndLBHour()->setValue(0);
        d.EndLBMin()->setValue(0);
        d.OKBtn()->click();
        if (d.isVisible())
            d.reject();
    };
    form.view().first(); // the night worker's row
    onNextModal<TEditTimeSetIntervalRemarkForm>(enter);
    form.dbgDAttDblClick();
    EXPECT_TRUE(m_boxes.errors().isEmpty());
    for (const auto &r : rows("Kx7DTIME.DBF"))
        if (r.at("CARDNO") == QLatin1String(kCard1)) {
            EXPECT_EQ(r.at("ATIMEIN"), QStringLiteral("21:50"));
            EXPECT_EQ(r.at("ATIMEOUT"), QStringLiteral("06:30"));
        }

    form.view().last(); // the day worker's row: refused
    onNextModal<TEditTimeSetIntervalRemarkForm>(enter);
    form.dbgDAttDblClick();
    EXPECT_EQ(m_boxes.errors(), QStringList { QStringLiteral("Invalid time range!") });
    // The refused entry must leave the old value: 08:00 is what addDay stored.
    for (const auto &r : rows("Kx7DTIME.DBF"))
        if (r.at("CARDNO") == QLatin1String(kCard2))
            EXPECT_EQ(r.at("ATIMEIN"), QStringLiteral("08:00"));
}

TEST_F(DailyBrowser, NightEntryTypedBoxByBoxKeepsItsTimeOut)
{
    // The operator leaves one box for the next with Tab and ends with OK, so
    // that every box is left at least once and the order rule is armed.
    addShifts();
    addRow("Kx7USER.DBF", { { "T_CARDNO", kCard1 }, { "T_SHIFT", "NIGHT" } });
    addDay(kCard1, "2024/03/05", "000001000000000",
        { { "SHIFT", "NIGHT" }, { "ATIMEIN", "21:50" }, { "ATIMEOUT", "00:00" } });
    TViewTimeAttForm form;
    form.show();
    bool typed = false;
    onNextModal<TEditTimeSetIntervalRemarkForm>([&](TEditTimeSetIntervalRemarkForm &d) {
        d.activateWindow();
        // Focus changes, and with them the handlers for leaving a box, need an active window, so
        // typing waits for it. A failed ASSERT leaves only this lambda, and typed then stays
        // false.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d, kHangBoundMs));
        d.EndHour()->setFocus(Qt::MouseFocusReason);
        // Selected first, so that the digits typed replace the hour shown instead of being
        // inserted beside it.
        d.EndHour()->selectAll();
        QTest::keyClicks(d.EndHour(), QStringLiteral("06"));
        QTest::keyClick(d.EndHour(), Qt::Key_Tab);
        EXPECT_TRUE(d.EndMin()->hasFocus());
        QTest::keyClicks(d.EndMin(), QStringLiteral("30"));
        QTest::mouseClick(d.OKBtn(), Qt::LeftButton);
        // Read while the dialog still exists. It shows that the order rule was armed, so the time
        // out was kept because of the shift and not because the rule had no chance to act.
        typed = d.armed();
        if (d.isVisible())
            d.reject();
    });
    form.dbgDAttDblClick();
    EXPECT_TRUE(typed) << "the boxes were left as an operator leaves them";
    const auto r = rows("Kx7DTIME.DBF").at(0);
    EXPECT_EQ(r.at("ATIMEIN"), QStringLiteral("21:50"));
    EXPECT_EQ(r.at("ATIMEOUT"), QStringLiteral("06:30"));
    // Out at 06:30 against the night shift's end at 06:00 is 00:30 late.
    EXPECT_EQ(r.at("LATEOUT"), QStringLiteral("00:30"));
    EXPECT_TRUE(m_boxes.boxes().empty());
}

TEST_F(DailyBrowser, TimeOrderRuleAndBoxes)
{
    // The dialog is used alone and is not shown. The handlers for leaving a box are called
    // directly, so no focus is needed and each leave can be checked by itself.
    TEditTimeSetIntervalRemarkForm d;
    d.preset(QStringLiteral("2024/03/05"), QStringLiteral("2024/03/05"), QStringLiteral("10:30"),
        QStringLiteral("09:15"), QStringLiteral("12:00"), QStringLiteral("13:00"), QString(30, QLatin1Char('r')));
    EXPECT_EQ(d.ledRemark()->text().size(), 30);
    d.ledRemark()->setText(QString(40, QLatin1Char('x')));
    // The remark is limited to 30 characters; the 40 given are cut, not refused.
    EXPECT_EQ(d.ledRemark()->text().size(), 30);

    d.StartHourExit(d.StartHour());
    EXPECT_TRUE(d.armed());
    EXPECT_EQ(d.timeOut(), QStringLiteral("09:15")) << "the first leave only arms";
    d.StartHourExit(d.EndMin());
    // The out hour 9 is below the in hour 10 and is raised to it, while the minutes are kept:
    // 09:15 becomes 10:15. That is still before 10:30, so the rule puts the hours in order and not
    // the full times.
    EXPECT_EQ(d.timeOut(), QStringLiteral("10:15"));

    d.StartLBHour()->setValue(14); // break out 14:00, in 13:00
    d.StartLBHourExit(d.StartLBHour());
    // Already the first leave in the break group corrects, because the leaves in the other group
    // have armed the dialog.
    EXPECT_EQ(d.breakIn(), QStringLiteral("14:00")) << "the flag is shared by both groups";

    // Clearing a spin box leaves it blank. Leaving it must put "0" back, so that the time is
    // complete again: 10:15 turns into 10:00.
    d.EndMin()->clear();
    EXPECT_TRUE(d.EndMin()->text().isEmpty());
    d.StartHourExit(d.EndMin());
    EXPECT_EQ(d.EndMin()->text(), QStringLiteral("0"));
    EXPECT_EQ(d.timeOut(), QStringLiteral("10:00"));

    TEditTimeSetIntervalRemarkForm overnight;
    overnight.preset(QStringLiteral("2024/03/05"), QStringLiteral("2024/03/06"), QStringLiteral("22:00"),
        QStringLiteral("06:00"), QStringLiteral("00:00"), QStringLiteral("00:00"), QString());
    overnight.StartHourExit(overnight.StartHour());
    // The second leave matters, since the first only arms. Had the dates been equal, 06 would have
    // been raised to 22 here.
    overnight.StartHourExit(overnight.StartHour());
    EXPECT_EQ(overnight.timeOut(), QStringLiteral("06:00")) << "different dates keep their order";

    // A night on one date: neither group is put in day order.
    TEditTimeSetIntervalRemarkForm night;
    night.preset(QStringLiteral("2024/03/05"), QStringLiteral("2024/03/05"), QStringLiteral("21:50"),
        QStringLiteral("06:30"), QStringLiteral("23:50"), QStringLiteral("00:20"), QString());
    night.setShiftCrossesMidnight(true);
    night.StartHourExit(night.EndHour());
    night.StartHourExit(night.EndMin());
    night.StartLBHourExit(night.EndLBMin());
    // Confirms that the leaves above did arm the rule, so the two unchanged times come from the
    // midnight setting and not from a rule that was still waiting.
    EXPECT_TRUE(night.armed());
    EXPECT_EQ(night.timeOut(), QStringLiteral("06:30"));
    EXPECT_EQ(night.breakIn(), QStringLiteral("00:20"));
}

TEST_F(DailyBrowser, RegisteredUnderTheMainWindowButton)
{
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("sbDailyTA")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TViewTimeAttForm")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TViewTimeAttMasterForm")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TViewCardAttForm")));
    // Armed before the open, which is modal and returns only when the browser has been closed.
    onNextModal<TViewTimeAttForm>([](TViewTimeAttForm &f) { f.reject(); });
    OpenRegistered(QStringLiteral("sbDailyTA"), nullptr);
    EXPECT_FALSE(station().portalisDB().TimeAttTable.active()) << "closed with the browser";
}
