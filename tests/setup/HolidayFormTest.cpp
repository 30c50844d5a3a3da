// The holiday forms offscreen on a temporary station with a fixed clock: a
// date picked in the calendar and the remembered date, the Save checks of
// both lists (a blank date, a date twice in one list, the same date in both),
// Modify, Find by date, the calendar's years (a table of typed years), the
// download lines of a whole list, Delete's order with the upload after the
// pack, and both listings printed to PDF.

#include "DialogTestSupport.h"
#include "HolidayStation.h"
#include "ReportTestSupport.h"
#include "ScriptedSender.h"
#include "TableFileHeader.h"

#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfQuery.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "setup/TfrmCalendar.h"
#include "setup/TfrmHolSet.h"
#include "ui/FormRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/TfrmFindRec.h"
#include "ui/TfrmSelRepOpt.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Drives the holiday setup form by its own widgets and compares what it shows with the rows in the
// station's tables. The fixture holds the station whose tables, clock and message boxes a test
// works on; open builds the form for one list, pick and addHoliday replay the user's clicks, and
// shown and table read the outcome. A modal window runs inside the click that opens it, so its
// handler is armed, or the answer to a box queued, before that click. The calendar test stands
// apart and fixes the clock itself.
class HolidayFormTest : public ::testing::Test
{
protected:
    // With RequestUpload off, Save and Delete ask no upload question, so a test can expect an
    // exact list of boxes, or none. googletest builds a new fixture for each test, which undoes
    // the change the Delete test makes to this global.
    HolidayFormTest() { Globals().RequestUpload = false; }

    // An ASSERT macro cannot be used in a function that returns a value, so a window that is not
    // exposed in time only records a failure and the form is returned all the same.
    std::unique_ptr<TfrmHolSet> open(int type)
    {
        auto form = std::make_unique<TfrmHolSet>(type);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return form;
    }

    // A type other than 1 gives the second list.
    StationTable &table(int type) { return type == 1 ? fixture.db().Holiday1Table : fixture.db().Holiday2Table; }

    // "line 1 / line 2" of every box shown since the last clear.
    QStringList shown() const
    {
        QStringList out;
        // Both lines are joined even when the second is empty, so a box with one line ends in " /
        // ", as in "Update this setting to the controller? / ".
        for (const auto &box : fixture.boxes.boxes())
            out << box.lines.Line1 + " / " + box.lines.Line2;
        return out;
    }

    // The forms are locals of the test bodies, so they are destroyed before this station and the
    // tables they use.
    HolidayStation fixture;
};

// Picks month and day in the calendar the date button opens.
void pick(TfrmHolSet &form, int month, int day)
{
    // The click on the date button comes back only when the calendar has closed, so the handler is
    // armed first and what whenModal returns is held in a variable until then.
    auto watch = whenModal<TfrmCalendar>([month, day](TfrmCalendar &calendar) {
        // The month goes before the day. QCalendarWidget pulls a selected date beyond its maximum
        // back to that maximum, and the calendar test shows the maximum standing on the last day
        // of the month on view. The list counts from 0, so December is index 11.
        calendar.cmbMonth()->setCurrentIndex(month - 1);
        calendar.cldDate()->setSelectedDate(QDate(calendar.gridYear(), month, day));
        calendar.bbnOK()->click();
    });
    form.btnDate()->click();
}

// Adds a holiday through the form: Add, the date picked, the description, Save.
void addHoliday(TfrmHolSet &form, int month, int day, const QString &desc)
{
    // One button does both jobs: the first click enters Add mode, the second saves.
    form.bbnAdd()->click();
    pick(form, month, day);
    QTest::keyClicks(form.edtDesc(), desc);
    form.bbnAdd()->click();
}

// Each stage starts from what the one before left behind: a refused entry, a saved one, a
// cancelled pick, then the same form shown again on another day.
TEST_F(HolidayFormTest, ANewHolidayTakesTheDatePickedInTheCalendar)
{
    ModalSafetyNet net;
    auto form = open(1);
    EXPECT_EQ(form->windowTitle(), "Holiday Type I Setting");
    EXPECT_FALSE(form->btnDate()->isEnabled());
    EXPECT_EQ(form->lblDate()->text(), "") << "an empty list";
    EXPECT_EQ(form->pnlTotal()->text(), "0");

    // Save without a date.
    form->bbnAdd()->click();
    // The date button works only in Add mode. Until a date is picked the button is blank and the
    // label reads "N/A", while in an empty list the label is blank as well.
    EXPECT_TRUE(form->btnDate()->isEnabled());
    EXPECT_EQ(form->btnDate()->text(), "");
    EXPECT_EQ(form->lblDate()->text(), "N/A");
    QTest::keyClicks(form->edtDesc(), QStringLiteral("Nothing"));
    form->bbnAdd()->click();
    EXPECT_EQ(shown(), QStringList { "Error : / Invalid blank data entry!" });
    // A refused Save does not hold the entry for correction: no row is stored and the form leaves
    // Add mode, so the next try begins with Add again.
    EXPECT_EQ(table(1).recordCount(), 0);
    EXPECT_EQ(form->bbnClose()->property("tag").toInt(), 0) << "back in browse mode";

    // 25 December, the calendar starting on today.
    fixture.boxes.clear();
    form->bbnAdd()->click();
    // Nothing has been picked yet, so the calendar opens on the fixed clock's 15 June 2026.
    auto watch = whenModal<TfrmCalendar>([](TfrmCalendar &calendar) {
        EXPECT_EQ(calendar.windowTitle(), "Holiday Calendar Setting");
        EXPECT_EQ(calendar.cmbMonth()->currentText(), "(06) June");
        EXPECT_EQ(calendar.medYear()->text(), "2026");
        EXPECT_EQ(calendar.gridDay(), 15);
        EXPECT_EQ(calendar.cldDate()->firstDayOfWeek(), Qt::Sunday);
        calendar.cmbMonth()->setCurrentIndex(11);
        calendar.cldDate()->setSelectedDate(QDate(2026, 12, 25));
        calendar.bbnOK()->click();
    });
    form->btnDate()->click();
    EXPECT_EQ(form->btnDate()->text(), "12/25");
    EXPECT_EQ(form->lblDate()->text(), "DECEMBER, 25");
    // The leading blank is deliberate: this form stores the description untrimmed.
    QTest::keyClicks(form->edtDesc(), QStringLiteral(" Christmas"));
    form->bbnAdd()->click();
    EXPECT_TRUE(fixture.boxes.boxes().empty());
    // The key is month and day only, with no year, so a holiday picked in 2026 is not tied to that
    // year.
    ASSERT_TRUE(table(1).findKey(QStringLiteral("12/25")));
    EXPECT_EQ(table(1).fieldByName(QStringLiteral("T_DESC")).asString(), " Christmas") << "as typed";
    EXPECT_EQ(form->btnDate()->text(), "12/25");
    EXPECT_EQ(form->lblDate()->text(), "DECEMBER, 25");
    EXPECT_EQ(form->pnlTotal()->text(), "1");
    EXPECT_FALSE(form->btnDate()->isEnabled());

    // The next pick starts on the month and day last picked; Cancel keeps the entry.
    form->bbnAdd()->click();
    auto again = whenModal<TfrmCalendar>([](TfrmCalendar &calendar) {
        EXPECT_EQ(calendar.cmbMonth()->currentIndex(), 11);
        EXPECT_EQ(calendar.gridDay(), 25);
        EXPECT_EQ(calendar.medYear()->text(), "2026");
        calendar.bbnCancel()->click();
    });
    form->btnDate()->click();
    EXPECT_EQ(form->btnDate()->text(), "");
    EXPECT_EQ(form->lblDate()->text(), "N/A");
    form->bbnClose()->click();

    // Shown again on another day: the calendar starts on that day.
    form->hide();
    // The clock moves while the form is hidden. December 25 is still the last date picked, so
    // opening on 3 February 2027 shows that showing the form again drops the remembered date in
    // favour of today.
    fixture.clock.set(QDateTime(QDate(2027, 2, 3), QTime(8, 0)));
    form->show();
    form->bbnAdd()->click();
    auto shownAgain = whenModal<TfrmCalendar>([](TfrmCalendar &calendar) {
        EXPECT_EQ(calendar.cmbMonth()->currentIndex(), 1);
        EXPECT_EQ(calendar.gridDay(), 3);
        EXPECT_EQ(calendar.medYear()->text(), "2027");
        calendar.bbnCancel()->click();
    });
    form->btnDate()->click();
    form->bbnClose()->click();
}

// The date stands in list 1 before the form for list 2 opens. The first Save there must pass, and
// only the second Save of the same date is refused.
TEST_F(HolidayFormTest, ADateIsUniqueInItsOwnListOnly)
{
    ModalSafetyNet net;
    fixture.putHoliday(1, QStringLiteral("12/25"), QStringLiteral("Christmas"));
    auto form = open(2);
    EXPECT_EQ(form->windowTitle(), "Holiday Type II Setting");
    addHoliday(*form, 12, 25, QStringLiteral("Christmas too"));
    EXPECT_TRUE(fixture.boxes.boxes().empty()) << "a type I holiday is no obstacle";
    EXPECT_EQ(table(2).recordCount(), 1);

    addHoliday(*form, 12, 25, QStringLiteral("Twice"));
    EXPECT_EQ(shown(), QStringList { "Record already existed! / Record : (12/25)" });
    EXPECT_EQ(table(2).recordCount(), 1);
    // Looks the row up again to show that the refused entry did not overwrite the description
    // already stored.
    ASSERT_TRUE(table(2).findKey(QStringLiteral("12/25")));
    EXPECT_EQ(table(2).fieldByName(QStringLiteral("T_DESC")).asString(), "Christmas too");
    EXPECT_EQ(table(1).recordCount(), 1);
}

TEST_F(HolidayFormTest, ModifyChangesOnlyTheDescription)
{
    fixture.putHoliday(1, QStringLiteral("01/01"), QStringLiteral("New Year"));
    fixture.putHoliday(1, QStringLiteral("05/01"), QStringLiteral("Labour Day"));
    auto form = open(1);
    EXPECT_EQ(form->btnDate()->text(), "01/01");
    EXPECT_EQ(form->lblDate()->text(), "JANUARY, 01");
    EXPECT_EQ(form->pnlTotal()->text(), "2");
    form->bbnMod()->click();
    // The date is the key of the row, so Modify leaves its button disabled and opens only the
    // description for typing.
    EXPECT_FALSE(form->btnDate()->isEnabled());
    EXPECT_FALSE(form->edtDesc()->isReadOnly());
    form->edtDesc()->setText(QStringLiteral("Year start"));
    form->bbnMod()->click();
    EXPECT_TRUE(fixture.boxes.boxes().empty());
    EXPECT_EQ(table(1).recordCount(), 2);
    ASSERT_TRUE(table(1).findKey(QStringLiteral("01/01")));
    EXPECT_EQ(table(1).fieldByName(QStringLiteral("T_DESC")).asString(), "Year start");
    EXPECT_TRUE(form->edtDesc()->isReadOnly()) << "browse mode";
}

TEST_F(HolidayFormTest, FindLooksTheDateUpAndLeavesTheDateOrder)
{
    ModalSafetyNet net;
    // Stored out of order on purpose, so that only an index can put the dates in sequence.
    for (const char *date : { "12/25", "01/01", "05/01" })
        fixture.putHoliday(1, QLatin1String(date), QStringLiteral("Day ") + QLatin1String(date));
    auto form = open(1);
    // Item 0 searches by date and item 1 by description. "06/01" lies between 05/01 and 12/25, so
    // the search reports no record and stops on 12/25, the next date in order.
    const struct
    {
        int item;
        const char *typed;
        bool found;
        const char *shown;
    } cases[] = {
        { 0, "05/01", true, "05/01" },
        { 0, "06/01", false, "12/25" }, // the nearest after it
        { 1, "Day 01/01", true, "01/01" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        fixture.boxes.clear();
        onNextModal<TfrmFindRec>([&](TfrmFindRec &find) {
            if (c.item == 1) {
                // Setting the index is followed by a direct call of the click handler, so the
                // dialog has taken the choice before the description is typed.
                find.rdgSelect()->setItemIndex(1);
                find.rdgSelectClick();
            }
            // On this form the name box of the Find dialog takes the date.
            QTest::keyClicks(c.item == 1 ? find.edtDesc() : find.edtName(), QLatin1String(c.typed));
            find.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
        });
        form->bbnFind()->click();
        EXPECT_EQ(fixture.boxes.errors(), c.found ? QStringList() : QStringList { "No record found!" });
        EXPECT_EQ(form->btnDate()->text(), QLatin1String(c.shown));
        // A search by description must not leave the table in description order; the date index is
        // back after each search.
        EXPECT_EQ(table(1).indexName(), "I_DATE");
    }
}

// Every step goes on from the year the last one left, so the order of the cases and of the blocks
// after them matters.
TEST(HolidayCalendar, YearsRunFromTheCurrentYearTo2099)
{
    FixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(9, 30)));
    ScopedClock useClock(clock);
    // The last column is whether Previous is enabled. A year typed within 2026 to 2099 enables it,
    // even 2026 itself; a year outside falls back to 2026 and disables it. So "2026" and "2100"
    // both show 2026 but differ in the button.
    const struct
    {
        const char *typed;
        const char *shown;
        bool previous;
    } cases[] = {
        { "2030", "2030", true },
        { "2099", "2099", true },
        { "2026", "2026", true },
        { "2100", "2026", false },
        { "2025", "2026", false },
        { "1999", "2026", false },
    };
    // Made after the scoped clock, so that "the current year" is 2026 whatever the real date is.
    TfrmCalendar calendar;
    calendar.show();
    EXPECT_FALSE(calendar.spbPrevious()->isEnabled()) << "at start";
    // March 31 is a day that many months lack, so a year change that disturbed the month or day
    // would show.
    calendar.setGridDate(2026, 3, 31);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        calendar.medYear()->setText(QLatin1String(c.typed));
        EXPECT_EQ(calendar.medYear()->text(), QLatin1String(c.shown));
        EXPECT_EQ(calendar.spbPrevious()->isEnabled(), c.previous);
        EXPECT_EQ(calendar.gridYear(), QString(QLatin1String(c.shown)).toInt());
        EXPECT_EQ(calendar.gridMonth(), 3);
        EXPECT_EQ(calendar.gridDay(), 31);
    }

    // Typed over a digit of the year shown.
    calendar.medYear()->setCursorPosition(2);
    // The last case left 2026 in the box. With the cursor at position 2, the 4 replaces the second
    // 2 and gives 2046; the digits after it do not move.
    QTest::keyClicks(calendar.medYear(), QStringLiteral("4"));
    EXPECT_EQ(calendar.medYear()->text(), "2046");
    EXPECT_EQ(calendar.gridYear(), 2046);

    // The buttons step the year by one; past either end the current year comes back.
    calendar.medYear()->setText(QStringLiteral("2098"));
    // From 2098 one step reaches 2099, the last year allowed. The next would be 2100, so the year
    // falls back to 2026, and Previous does not go below that.
    calendar.spbNext()->click();
    EXPECT_EQ(calendar.medYear()->text(), "2099");
    calendar.spbNext()->click();
    EXPECT_EQ(calendar.medYear()->text(), "2026");
    calendar.spbPrevious()->click();
    EXPECT_EQ(calendar.medYear()->text(), "2026");
    calendar.medYear()->setText(QStringLiteral("2028"));
    calendar.spbPrevious()->click();
    EXPECT_EQ(calendar.medYear()->text(), "2027");

    // The month list moves the grid; the year decides whether 29 February is there.
    calendar.medYear()->setText(QStringLiteral("2028"));
    // Index 1 is February, which has 29 days in 2028. Going to 2027 moves the maximum to the 28th
    // and takes the selected 29th back with it.
    calendar.cmbMonth()->setCurrentIndex(1);
    EXPECT_EQ(calendar.gridMonth(), 2);
    calendar.cldDate()->setSelectedDate(QDate(2028, 2, 29));
    EXPECT_EQ(calendar.gridDay(), 29);
    calendar.medYear()->setText(QStringLiteral("2027"));
    EXPECT_EQ(calendar.cldDate()->maximumDate(), QDate(2027, 2, 28));
    EXPECT_EQ(calendar.gridDay(), 28);
}

// Calls the functions that build the download text directly, with no form shown and a scripted
// sender in place of a bus.
TEST_F(HolidayFormTest, AListGoesOutWholeInDateOrder)
{
    // The name is padded to 12 characters and followed by bus "00" and unit "03", 16 characters in
    // all.
    const QString header = QStringLiteral("DOOR-A      0003");
    const QList<SettingRow> doorA { SettingRow { { "T_NAME", "DOOR-A" }, { "T_BUSNO", "00" }, { "T_ADDR", "03" } } };
    // An unused slot is four zeros. A line has 50 slots of four characters after its header, so
    // its length is 16 + 200 = 216 however many holidays there are.
    const auto zeros = [](int count) { return QStringLiteral("0000").repeated(count); };

    // Three holidays stored out of order.
    for (const char *date : { "12/25", "01/01", "05/01" })
        fixture.putHoliday(1, QLatin1String(date));
    ScriptedSender sender;
    UploadLines out = TfrmHolSet::HolidayLines(TfrmHolSet::HolidayRows(1), doorA, sender);
    ASSERT_EQ(out.lines.size(), 1);
    EXPECT_EQ(out.lines.first(), header + "0101" + "0501" + "1225" + zeros(47));
    EXPECT_EQ(out.lines.first().size(), 216);

    // 52 holidays: the first 50 in month and day order.
    QString expected = header;
    // The 28 days of January and the first 22 of February fill the 50 slots. Of the 52 rows stored
    // below, 02/23 and 02/24 are left out.
    for (int d = 1; d <= 28; ++d)
        expected += QString::asprintf("01%02d", d);
    for (int d = 1; d <= 22; ++d)
        expected += QString::asprintf("02%02d", d);
    // Stored backwards, February before January, so the expected line can come only from sorting
    // by date before the cut at 50.
    for (int d = 24; d >= 1; --d)
        fixture.putHoliday(2, QString::asprintf("02/%02d", d));
    for (int d = 28; d >= 1; --d)
        fixture.putHoliday(2, QString::asprintf("01/%02d", d));
    out = TfrmHolSet::HolidayLines(TfrmHolSet::HolidayRows(2), doorA, sender);
    ASSERT_EQ(out.lines.size(), 1);
    EXPECT_EQ(out.lines.first(), expected);

    // An empty list is sent too; a controller that is not ready gets nothing.
    out = TfrmHolSet::HolidayLines({}, doorA, sender);
    EXPECT_EQ(out.lines, QStringList { header + zeros(50) });
    // Bus 0, unit 3 is DOOR-A, the only controller in the list. One that is not ready is passed
    // over without a line and without an error.
    sender.notReady.insert({ 0, 3 });
    out = TfrmHolSet::HolidayLines(TfrmHolSet::HolidayRows(1), doorA, sender);
    EXPECT_TRUE(out.lines.isEmpty());
    EXPECT_TRUE(out.errors.isEmpty());

    const TfrmHolSet type1(1);
    const TfrmHolSet type2(2);
    EXPECT_EQ(type1.descriptor().upload->operation, DownloadOp::SendHolidays1ToEach);
    EXPECT_EQ(type2.descriptor().upload->operation, DownloadOp::SendHolidays2ToEach);
    // Checks the numbers behind the names as well, so renumbering the enumeration fails here.
    EXPECT_EQ(int(type1.descriptor().upload->operation), 14);
    EXPECT_EQ(int(type2.descriptor().upload->operation), 16);
}

// Delete asks two questions in turn, the confirmation and then the upload. The state of the table
// and of the file is taken at the moment the second one appears, not after the click has returned.
TEST_F(HolidayFormTest, DeleteAsksToUploadOnlyAfterTheRowIsGoneAndPacked)
{
    Globals().RequestUpload = true;
    fixture.putHoliday(2, QStringLiteral("12/25"), QStringLiteral("Christmas"));
    fixture.putHoliday(2, QStringLiteral("12/26"), QStringLiteral("Boxing Day"));
    ScriptedSender sender;
    // With its one controller not ready, answering Yes to the upload ends in "Nothing to send.."
    // and nothing reaches the sender.
    sender.notReady.insert({ 0, 3 });
    // The form declared after the sender and the dialog is destroyed before them, so the dialog it
    // was given outlives it.
    TSendDataForm dialog(&sender);
    auto form = open(2);
    form->setSendDataForm(&dialog);
    const QString file = fixture.station.path(QStringLiteral("SYSDATA/Kx7HOLIDAY2.DBF"));

    // No: the row stays.
    fixture.boxes.answer(mrNo);
    form->bbnDel()->click();
    EXPECT_EQ(table(2).recordCount(), 2);

    fixture.boxes.clear();
    QStringList remaining;
    // 99 is a count this file cannot have here, so a question that never came would fail the check
    // below.
    quint32 rowsWhenAsked = 99;
    fixture.boxes.onBox = [&](const ScriptedMessageService::Box &box) {
        if (box.lines.Line1 == "Update this setting to the controller?") {
            for (const SettingRow &row : TfrmHolSet::HolidayRows(2))
                remaining << row.text(QStringLiteral("T_DATE"));
            // Reads the count from the file itself. Two rows were stored, so a count of 1 means
            // the deleted row is already out of the file.
            rowsWhenAsked = rowsInFile(file);
        }
    };
    // The first answer confirms the deletion, the second accepts the upload.
    fixture.boxes.answers({ mrYes, mrYes });
    form->bbnDel()->click();
    // The hook refers to locals of this test, and the Upload button below raises the same question
    // again, so it is removed before that.
    fixture.boxes.onBox = nullptr;
    EXPECT_EQ(shown(),
        (QStringList { "Confirm to delete this record? / Record : (12/25)", "Update this setting to the controller? / ",
            "Error : / Nothing to send.." }));
    EXPECT_EQ(remaining, QStringList { "12/26" });
    EXPECT_EQ(rowsWhenAsked, 1u) << "packed before the question";
    EXPECT_TRUE(sender.sent.isEmpty());
    EXPECT_EQ(form->btnDate()->text(), "12/26");
    EXPECT_EQ(form->pnlTotal()->text(), "1");

    // The Upload button asks whatever RequestUpload says; with an empty list it does nothing.
    Globals().RequestUpload = false;
    fixture.boxes.clear();
    fixture.boxes.answer(mrNo);
    form->bbnSend()->click();
    EXPECT_EQ(shown(), QStringList { "Update this setting to the controller? / " });
    fixture.boxes.clear();
    // One answer is enough now: with RequestUpload off, Delete does not go on to the upload
    // question.
    fixture.boxes.answer(mrYes);
    form->bbnDel()->click();
    EXPECT_EQ(table(2).recordCount(), 0);
    EXPECT_EQ(form->btnDate()->text(), "");
    EXPECT_EQ(form->lblDate()->text(), "");
    EXPECT_EQ(form->pnlTotal()->text(), "0");
    fixture.boxes.clear();
    form->bbnSend()->click();
    EXPECT_TRUE(fixture.boxes.boxes().empty());
}

TEST_F(HolidayFormTest, TheReportDialogAndTheListings)
{
    ModalSafetyNet net;
    fixture.putHoliday(1, QStringLiteral("12/25"), QStringLiteral("Christmas"));
    fixture.putHoliday(1, QStringLiteral("01/01"), QStringLiteral("New Year"));
    fixture.putHoliday(2, QStringLiteral("07/04"), QStringLiteral("Summer"));
    {
        // The inner block destroys the form before the two tables are closed. The listings below
        // then read the files by path, without a form.
        auto form = open(1);
        onNextModal<TfrmSelRepOpt>([](TfrmSelRepOpt &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Holiday Type I Setting - Report");
            EXPECT_EQ(dialog.NameColumnTitle, "Date");
            EXPECT_EQ(dialog.DescColumnTitle, "Description");
            EXPECT_EQ(dialog.NameFieldName, "T_DATE");
            // The first row in date order, although 12/25 was stored first.
            EXPECT_EQ(dialog.ledFrName()->text(), "01/01");
            dialog.reject();
        });
        form->bbnRep()->click();
    }
    fixture.db().CloseHoliday1Table();
    fixture.db().CloseHoliday2Table();

    const struct
    {
        const char *file;
        const char *title;
        // Patterns, not plain text: each begins with the running number of the line, and the gaps
        // between columns in the text of a PDF may vary.
        QStringList rows;
    } cases[] = {
        { "Kx7HOLIDAY1.DBF", "Holiday Type I Setting Report", { "1\\s+01/01\\s+New Year", "2\\s+12/25\\s+Christmas" } },
        { "Kx7HOLIDAY2.DBF", "Holiday Type II Setting Report", { "1\\s+07/04\\s+Summer" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("listing.pdf"));
        DbfQuery query;
        // Sorting on T_DATE gives 01/01 the number 1, although it was stored second.
        query.select(fixture.db().SysDataPath(), QLatin1String(c.file), {}, { QStringLiteral("T_DATE") });
        const ListingReportMaker maker = FindListingReport(QLatin1String(c.file), false);
        // Calling an empty maker would bring the test down, so a missing report stops it here.
        ASSERT_TRUE(maker);
        std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
        ASSERT_TRUE(report->report()->exportToPdf(path));
        const QString text = pdfPages(path).join(u'\f');
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        static const QRegularExpression headings(QStringLiteral("No\\.\\s+Date \\(MM/DD\\)\\s+Description"));
        EXPECT_TRUE(headings.match(text).hasMatch()) << text.toStdString();
        for (const QString &row : c.rows)
            EXPECT_TRUE(QRegularExpression(row).match(text).hasMatch()) << row.toStdString();
    }
}

} // namespace
