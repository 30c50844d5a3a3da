// The daily report forms and the time attendance menu offscreen on a
// temporary station: the reports rendered to PDF and read back, colours
// from the drawn operations, the file tests, and the menu's rights, openers
// and error handling.

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "ShowAgain.h"
#include "TempStation.h"
#include "attendance/DailyAttRecord.h"
#include "attendance/forms/AttendanceForms.h"
#include "attendance/forms/AttendanceLayout.h"
#include "attendance/forms/TSpecialMonthlyForm.h"
#include "attendance/forms/TTimeAttendanceForm.h"
#include "attendance/forms/TfrmTAMMenu.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "report/Report.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

using Row = std::map<QString, QString>;

// Writes attendance rows into the daily tables of a temporary station, runs the report forms over
// them and checks what they draw. The usual path is addDay, then print, which clicks the report
// button; the previewer installed in SetUp then stores the pages in m_pages instead of showing
// them. Wording is checked on the text read back from a saved PDF, colours and fonts on the draw
// operations in m_pages. m_pages holds the last report only, so colourOf and the page checks must
// follow the print they belong to. TAMenu builds on this fixture and swaps the report openers for
// recorders, so a menu click can be checked without running a form.
class DailyReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPortalisDB &d = db();
        d.CreateUserTable(d.UserTable, QStringLiteral("Kx7USER"), true);
        d.CreateDepartTable(d.DepartTable, QStringLiteral("Kx7DEPART"), true);
        d.CreateShiftTable(d.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
        d.CreateDailyTimeAttTable(false, d.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        d.CreateDailyTimeAttTable(false, d.TimeAttMasterTable, QStringLiteral("Kx7XTIME"), true);
        // The lambda captures this fixture, so every previewed report lands in m_pages. A report
        // that never reaches the previewer leaves m_pages as it was, which is why print empties it
        // before each click.
        SetReportPreviewer([this](const ReportPages &pages, QWidget *) { m_pages = pages; });
    }
    // Both hooks outlive a single test. The previewer points to this fixture and a test's picker
    // may refer to the test's own locals, so both are taken out before the fixture is destroyed.
    void TearDown() override
    {
        SetReportPreviewer({});
        SetCardUserPicker({});
    }
    TPortalisDB &db() { return m_station.station().portalisDB(); }

    // Appends one row to the named daily file, which may be the current or the history table, as
    // SetUp creates both with the same function. NAME is built from the last character of the
    // card, so card 0000000005 becomes "Name5", and DATEIN and DATEOUT get the same day. Dates are
    // passed as yyyy/MM/dd text.
    void addDay(const char *file, const QString &card, const QString &date, const QString &status, const Row &more = {})
    {
        DbfTable t;
        t.open(db().SysDataPath(), QLatin1String(file), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        DailyAttRecord rec;
        rec.DATEIN = rec.DATEOUT = date;
        rec.CARDNO = card;
        rec.STATUS = status;
        rec.NAME = QStringLiteral("Name") + card.right(1);
        rec.DEPT = QStringLiteral("OPS");
        t.append();
        rec.writeValues(t);
        rec.writeKeys(t);
        // Runs after writeValues, so an entry in more replaces the default for its field, NAME and
        // DEPT included, and before post, so that it is saved with the same record.
        for (const auto &[f, v] : more)
            t.fieldByName(f).setAsString(v);
        t.post();
    }
    // Sets the range to March 2024, lets setUp adjust the form, clicks the report button and
    // returns the text of all pages. An empty string means that no page reached the previewer. The
    // PDF is written to d.pdf in m_out each time, and a test may read that file again until the
    // next print overwrites it.
    template<class Form> QString print(Form &form, std::function<void(Form &)> setUp = {})
    {
        form.show();
        form.FromDate()->setDate(QDate(2024, 3, 1));
        form.ToDate()->setDate(QDate(2024, 3, 31));
        // Comes after the default dates, so a test can choose another range here, such as April
        // 2024 to select no rows.
        if (setUp)
            setUp(form);
        m_pages = ReportPages();
        form.reportButton()->click();
        if (m_pages.isEmpty())
            return QString();
        const QString pdf = m_out.filePath(QStringLiteral("d.pdf"));
        EXPECT_TRUE(m_pages.savePdf(pdf));
        // simplified() turns every run of white space, the form feeds between pages included, into
        // one space. Expected texts can therefore span neighbouring columns, as in "0000000005
        // Name5".
        return pdfPages(pdf).join(u'\f').simplified();
    }
    // Returns the colour of the first text operation, in page order, whose whole text equals the
    // argument. Rows need distinct texts for the answer to be about one particular row. When
    // nothing matches, the test is marked as failed and an invalid colour is returned, so the
    // caller carries on.
    QColor colourOf(const QString &text)
    {
        for (int p = 0; p < m_pages.count(); ++p)
            for (const ReportDrawOp &op : m_pages.page(p))
                if (op.kind == ReportDrawOp::Text && op.text == text)
                    return op.color;
        ADD_FAILURE() << "not drawn: " << qPrintable(text);
        return QColor();
    }

    // Declared first and so destroyed last, after the other members of the fixture. m_clock
    // likewise has to come before m_scopedClock, which is built from it.
    TempStation m_station;
    FixedClock m_clock { QDateTime(QDate(2024, 3, 15), QTime(10, 0)) };
    ScopedClock m_scopedClock { m_clock };
    ScriptedMessageService m_boxes;
    ModalSafetyNet m_net;
    QTemporaryDir m_out;
    ReportPages m_pages;
};

TEST_F(DailyReports, DetailPrintRulesAndColours)
{
    // The colour follows from the status digits together. A 1 in the sixth place alone is expected
    // in red, and one in the seventh in blue. The third row has the sixth and the ninth set and is
    // blue, so the ninth takes away the red. The fourth, with just the first set, stays black.
    const struct
    {
        const char *card;
        const char *status;
        const char *statStr;
        QColor colour;
    } cases[] = { { "0000000001", "000001000000000", "Only absent", Qt::red },
        { "0000000002", "000000100000000", "Only non-working", Qt::blue },
        { "0000000003", "000001001000000", "Absent on leave", Qt::blue },
        { "0000000004", "100000000000000", "Only early in", Qt::black } };
    for (const auto &c : cases)
        addDay("Kx7DTIME.DBF", QLatin1String(c.card), QStringLiteral("2024/03/04"), QLatin1String(c.status),
            { { "STATSTR", QLatin1String(c.statStr) }, { "TIMEIN", "08:00" }, { "ATIMEIN", "08:00" },
                { "TIMEOUT", "17:00" }, { "ATIMEOUT", "17:30" } });
    // A row without STATSTR, and on another day, for the check that an empty status still prints
    // as "-".
    addDay("Kx7DTIME.DBF", QStringLiteral("0000000005"), QStringLiteral("2024/03/05"), QStringLiteral("0"));
    TTimeAttendanceForm form;
    for (bool staff : { false, true }) {
        const QString text = print<TTimeAttendanceForm>(form, [staff](TTimeAttendanceForm &f) {
            f.cbxColor()->setChecked(true);
            f.chbStaffC()->setChecked(staff);
        });
        EXPECT_TRUE(text.contains(QStringLiteral("Daily Time Attendance Detail Report"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("(01/03/2024 - 31/03/2024)")));
        EXPECT_TRUE(text.contains(QStringLiteral("04/03/2024 04/03/2024 0000000001"))) << text.toStdString();
        // The rows hold 08:00 in both TIMEIN and ATIMEIN, but the expected line has 08:00 once and
        // --:-- in place of the other. 17:00 and 17:30 differ, and both are printed.
        EXPECT_TRUE(text.contains(QStringLiteral("08:00 17:00 --:-- 17:30"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("0000000005 Name5")));
        EXPECT_EQ(colourOf(QStringLiteral("-")), QColor(Qt::black)) << "an empty status prints \"-\"";
        for (const auto &c : cases)
            EXPECT_EQ(colourOf(QLatin1String(c.statStr)), c.colour) << c.statStr;
    }
    // Reversed dates: an empty report, still shown.
    const QString empty = print<TTimeAttendanceForm>(form, [](TTimeAttendanceForm &f) {
        // Replaces the March range set by print, so the range runs from the 10th back to the 1st
        // and can hold none of the rows added above.
        f.FromDate()->setDate(QDate(2024, 3, 10));
        f.ToDate()->setDate(QDate(2024, 3, 1));
    });
    EXPECT_TRUE(empty.contains(QStringLiteral("Page #1")));
    EXPECT_FALSE(empty.contains(QStringLiteral("0000000001")));
}

TEST_F(DailyReports, HistoryReportIsRetitledAndReadsTheHistory)
{
    // The row goes into the history file only. Finding card 0000000007 in the report therefore
    // proves that the form reads that file and not the current daily table.
    addDay("Kx7XTIME.DBF", QStringLiteral("0000000007"), QStringLiteral("2024/03/02"), QStringLiteral("0"));
    TTimeAttendanceMasterForm form;
    EXPECT_EQ(form.reportButton()->objectName(), QStringLiteral("bbnReport"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Daily Time Attendance History Report"));
    const QString text = print(form);
    EXPECT_TRUE(text.contains(QStringLiteral("Daily Time Attendance History Report"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Detail Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("0000000007")));
    // The title carried by the pages is separate from the text drawn on them, so it is checked on
    // its own.
    EXPECT_EQ(m_pages.title(), QStringLiteral("Daily Time Attendance History Report"));
}

TEST_F(DailyReports, ATitleWiderThanItsBoxIsPrintedWholeInsideIt)
{
    const QString title = QStringLiteral("Monthly Time Attendance History Report (Department: MANUFACTURE, Job Title: "
                                         "MAINTENANCE, 01/03/2024 - 31/03/2024)");
    AttendanceLayout layout(title);
    // The layout is given no records here, and the test needs a first page on which the title is
    // drawn.
    layout.report()->setPrintIfEmpty(true);
    const ReportPages pages = layout.report()->prepare();
    const QString pdf = m_out.filePath(QStringLiteral("title.pdf"));
    ASSERT_TRUE(pages.savePdf(pdf));
    EXPECT_EQ(CutTexts(pages.page(0), pdfWords(pdf), { title }).join(u'\n').toStdString(), "");
}

// A day whose every text is as long as its field holds, in each daily
// layout with and without the staff code: nothing of the row is cut.
TEST_F(DailyReports, ValuesAsLongAsTheirFieldsArePrintedWhole)
{
    // Widths come from the table definition, so the test values grow or shrink with the fields
    // when the table structure changes.
    const DbfFieldDefs fields = FindTableDef(QStringLiteral("Kx7DTIME"))->fields;
    Row longest;
    QStringList values;
    // The outer loop runs over the names, so values keeps this order whatever the order of the
    // fields in the table. NAME therefore comes first, which the check on values.first() relies
    // on.
    for (const char *name : { "NAME", "STAFFNO", "DEPT", "JOB", "SHIFT", "STATSTR", "LEAVESTR", "BSTATSTR" })
        for (const DbfFieldDef &field : fields)
            if (field.name == QLatin1String(name)) {
                longest[field.name] = FieldFilling(int(values.size()), field.width);
                values << longest[field.name];
            }
    // Fails if one of the eight names is no longer a field of the table; without this, that field
    // would silently drop out of the test.
    ASSERT_EQ(values.size(), 8);
    addDay("Kx7DTIME.DBF", QStringLiteral("0000000001"), QStringLiteral("2024/03/04"), QStringLiteral("0"), longest);
    TTimeAttendanceForm detail;
    TTimeAttendanceLunchForm mealBreak;
    TfrmTimeAttSpec special;
    for (TTimeAttendanceForm *form : std::initializer_list<TTimeAttendanceForm *> { &detail, &mealBreak, &special })
        for (bool staff : { false, true }) {
            SCOPED_TRACE(form->windowTitle().toStdString() + (staff ? " with staff code" : ""));
            print<TTimeAttendanceForm>(*form, [staff](TTimeAttendanceForm &f) { f.chbStaffC()->setChecked(staff); });
            ASSERT_FALSE(m_pages.isEmpty());
            // Only values found as the complete text of an operation go on to the cut check, so a
            // field that a layout does not draw is no failure. The name has to be among them,
            // which keeps the check from passing on an empty list.
            QStringList printed;
            for (const QString &value : values)
                if (std::any_of(m_pages.page(0).cbegin(), m_pages.page(0).cend(),
                        [&](const ReportDrawOp &op) { return op.text == value; }))
                    printed << value;
            EXPECT_TRUE(printed.contains(values.first()));
            EXPECT_EQ(CutTexts(m_pages.page(0), pdfWords(m_out.filePath(QStringLiteral("d.pdf"))), printed)
                          .join(u'\n')
                          .toStdString(),
                "");
        }
}

// Rows of short and long values in turn: every field prints its values at
// one size, the one its longest word fits at, and wraps a longer value at
// spaces; no word that fits its box is broken.
TEST_F(DailyReports, EachFieldPrintsAtOneSizeAndBreaksNoWord)
{
    const QStringList shifts = { QStringLiteral("NIGHTSHIFTWK"), QStringLiteral("DAY"), QStringLiteral("EVENINGSHFT") };
    const QStringList names = { QStringLiteral("MAXIMILIAN ALEXANDER WOLFENSTEIN"), QStringLiteral("LI WU"),
        QStringLiteral("BARTHOLOMEW VANDERBILT") };
    for (int i = 0; i < 3; ++i)
        addDay("Kx7DTIME.DBF", QStringLiteral("000000000%1").arg(i + 1), QStringLiteral("2024/03/04"),
            QStringLiteral("0"),
            { { QStringLiteral("SHIFT"), shifts.at(i) }, { QStringLiteral("NAME"), names.at(i) },
                { QStringLiteral("DEPT"), QStringLiteral("WAREHOUSEMGT") } });
    TTimeAttendanceForm detail;
    print<TTimeAttendanceForm>(detail);
    ASSERT_FALSE(m_pages.isEmpty());
    QStringList faults;
    // The area passed in is far larger than a page, and only faults whose message contains "pt)"
    // or "broken" are kept, which limits the test to text sizes and broken words.
    for (const QString &fault : LayoutFaults(m_pages.page(0), QRectF(0, 0, 1e4, 1e4)))
        if (fault.contains(QStringLiteral("pt)")) || fault.contains(QStringLiteral("broken")))
            faults << fault;
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
    for (const QString &shift : shifts)
        EXPECT_TRUE(std::any_of(m_pages.page(0).cbegin(), m_pages.page(0).cend(),
            [&](const ReportDrawOp &op) { return op.text == shift && op.lines.isEmpty(); }))
            << shift.toStdString() << " on one line";
}

// Twelve-capital names and a long name beside times that leave part of
// their columns unused and statuses that wrap: the room goes to the names
// first, which print at the report's size on one line, in each one-line
// layout.
TEST_F(DailyReports, ColumnsThatLeaveRoomGiveItToTheNamesBesideThem)
{
    const QStringList twelve
        = { QStringLiteral("NIGHTSHIFTWK"), QStringLiteral("GUARDPATROLS"), QStringLiteral("SENIORMANAGR") };
    const QString name = QStringLiteral("MAXIMILIAN ALEXANDER WOLFENSTEINER");
    for (int i = 0; i < 3; ++i) {
        Row row = { { QStringLiteral("NAME"), name }, { QStringLiteral("DEPT"), twelve.at(i) },
            { QStringLiteral("JOB"), twelve.at((i + 1) % 3) }, { QStringLiteral("SHIFT"), twelve.at((i + 2) % 3) },
            { QStringLiteral("STATSTR"), QStringLiteral("Early In, Late Out, Over Time, On-Leave") },
            { QStringLiteral("LEAVESTR"), QStringLiteral("Annual Leave (Full Day, Paid)") } };
        for (const char *time : { "TIMEIN", "TIMEOUT", "ATIMEIN", "ATIMEOUT", "EARLYIN", "EARLYOUT", "LATEIN",
                 "LATEOUT", "BTIMEOUT", "BTIMEIN", "BLATEOUT", "BLATEIN", "WORKEDH", "OTH", "LIH" })
            row[QLatin1String(time)] = QStringLiteral("23:59");
        addDay("Kx7DTIME.DBF", QStringLiteral("000000000%1").arg(i + 1), QStringLiteral("2024/03/04"),
            QStringLiteral("0"), row);
    }
    TTimeAttendanceForm detail;
    TTimeAttendanceLunchForm mealBreak;
    TfrmTimeAttSpec special;
    // The long name is expected whole in the meal break and special layouts but is left out for
    // the detail layout, where only the twelve-letter words are checked.
    const struct
    {
        TTimeAttendanceForm *form;
        bool staff;
        QStringList values; // those that print whole at the report's size
    } cases[] = { { &detail, false, twelve }, { &mealBreak, false, twelve + QStringList { name } },
        { &special, false, twelve + QStringList { name } }, { &special, true, twelve + QStringList { name } } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form->windowTitle().toStdString() + (c.staff ? " with staff code" : ""));
        print<TTimeAttendanceForm>(*c.form, [&c](TTimeAttendanceForm &f) { f.chbStaffC()->setChecked(c.staff); });
        ASSERT_FALSE(m_pages.isEmpty());
        QStringList smaller;
        // Collects each listed text drawn below 6.5 pt or on more than one line, with its size and
        // line count for the failure message. An empty lines list counts as one line.
        for (const ReportDrawOp &op : m_pages.page(0))
            if (op.kind == ReportDrawOp::Text && c.values.contains(op.text)
                && (op.font.pointSizeF() < 6.5 || op.lines.size() > 1))
                smaller << op.text
                        + QStringLiteral(" at %1 pt on %2 lines")
                              .arg(op.font.pointSizeF())
                              .arg(std::max<qsizetype>(1, op.lines.size()));
        EXPECT_EQ(smaller.join(u'\n').toStdString(), "");
    }
}

TEST_F(DailyReports, AnalysisPrintsTheTypeAndItsMinutes)
{
    // This row has the third status digit set and a LATEIN of 00:12, and is the one the "Late In"
    // analysis must print. The second card has the seventh digit set instead and must be left out.
    addDay("Kx7DTIME.DBF", QStringLiteral("0000000001"), QStringLiteral("2024/03/04"),
        QStringLiteral("001000000000000"), { { "LATEIN", "00:12" }, { "STATSTR", "Late In" } });
    addDay(
        "Kx7DTIME.DBF", QStringLiteral("0000000002"), QStringLiteral("2024/03/04"), QStringLiteral("000000100000000"));
    TTimeAttendanceAnalysisForm form;
    const QString text = print<TTimeAttendanceAnalysisForm>(
        form, [](TTimeAttendanceAnalysisForm &f) { f.cmbAnaType()->setCurrentText(QStringLiteral("Late In")); });
    EXPECT_TRUE(text.contains(QStringLiteral("By Late In"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("L.By")));
    EXPECT_TRUE(text.contains(QStringLiteral("00:12 Late In"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0000000002")));
}

TEST_F(DailyReports, MealBreakDatesStatusAndColours)
{
    // Both rows have a 2 in the thirteenth place. The second also has a 1 in the ninth, and as in
    // the detail report that turns the expected red into blue.
    addDay("Kx7DTIME.DBF", QStringLiteral("0000000001"), QStringLiteral("2024/03/04"),
        QStringLiteral("000000000000200"), { { "BSTATSTR", "Late back off leave" } });
    addDay("Kx7DTIME.DBF", QStringLiteral("0000000002"), QStringLiteral("2024/03/04"),
        QStringLiteral("000000001000200"), { { "BSTATSTR", "Late back on leave" } });
    addDay("Kx7DTIME.DBF", QStringLiteral("0000000003"), QStringLiteral("2024/03/05"), QStringLiteral("0"));
    TTimeAttendanceLunchForm form;
    EXPECT_EQ(form.spbDept()->text(), QStringLiteral("All Department"));
    EXPECT_EQ(form.spbWShift()->text(), QStringLiteral("All Shift"));
    const QString text
        = print<TTimeAttendanceLunchForm>(form, [](TTimeAttendanceLunchForm &f) { f.cbxColor()->setChecked(true); });
    EXPECT_TRUE(text.contains(QStringLiteral("Daily Time Attendance Meal Break Report")));
    // This report prints the date as it is stored, year first, unlike the detail and special
    // reports, which print 04/03/2024. The check after it makes sure that the other form does not
    // appear as well.
    EXPECT_TRUE(text.contains(QStringLiteral("2024/03/04 0000000001"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("04/03/2024")));
    EXPECT_EQ(colourOf(QStringLiteral("Late back off leave")), QColor(Qt::red));
    EXPECT_EQ(colourOf(QStringLiteral("Late back on leave")), QColor(Qt::blue));
    EXPECT_EQ(colourOf(QStringLiteral("-")), QColor(Qt::black));
    // An empty selection: no page.
    EXPECT_TRUE(print<TTimeAttendanceLunchForm>(form, [](TTimeAttendanceLunchForm &f) {
        f.FromDate()->setDate(QDate(2024, 4, 1));
        f.ToDate()->setDate(QDate(2024, 4, 30));
    }).isEmpty());
    EXPECT_TRUE(m_pages.isEmpty());
}

TEST_F(DailyReports, SpecialNotAvailableBracketsAndColours)
{
    // Every time in the two rows is different, so colourOf can tell the cells apart by text alone.
    // The first row, with the sixth status digit set, is expected in red in three of its columns,
    // and the LATEIN of the second row in blue.
    addDay("Kx7DTIME.DBF", QStringLiteral("0000000001"), QStringLiteral("2024/03/04"),
        QStringLiteral("000001000000000"),
        { { "EARLYOUT", "00:05" }, { "LATEIN", "01:11" }, { "LIH", "01:22" }, { "BLATEOUT", "00:10" } });
    addDay("Kx7DTIME.DBF", QStringLiteral("0000000002"), QStringLiteral("2024/03/04"),
        QStringLiteral("000000100000000"), { { "LATEIN", "02:22" } });
    TfrmTimeAttSpec form;
    for (bool staff : { false, true }) {
        const QString text = print<TfrmTimeAttSpec>(form, [staff](TfrmTimeAttSpec &f) {
            f.cbxColor()->setChecked(true);
            f.chbStaffC()->setChecked(staff);
        });
        EXPECT_TRUE(text.contains(QStringLiteral("Daily Time Attendance Special Report")));
        EXPECT_TRUE(text.contains(QStringLiteral("04/03/2024")));
        EXPECT_TRUE(text.contains(QStringLiteral("-N/A-"))) << text.toStdString();
        // The BLATEOUT value of 00:10 is expected in brackets.
        EXPECT_TRUE(text.contains(QStringLiteral("(00:10)")));
        EXPECT_EQ(colourOf(QStringLiteral("01:11")), QColor(Qt::red));
        EXPECT_EQ(colourOf(QStringLiteral("02:22")), QColor(Qt::blue));
        EXPECT_EQ(colourOf(QStringLiteral("00:05")), QColor(Qt::red));
        EXPECT_EQ(colourOf(QStringLiteral("01:22")), QColor(Qt::red));
    }
    EXPECT_TRUE(print<TfrmTimeAttSpec>(form, [](TfrmTimeAttSpec &f) {
        f.FromDate()->setDate(QDate(2024, 4, 1));
        f.ToDate()->setDate(QDate(2024, 4, 30));
    }).isEmpty());
}

TEST_F(DailyReports, MissingDailyFileMessages)
{
    const QString dir = db().SysDataPath() + QLatin1Char('/');
    // Only the letter case of the file name changes. The form must still find the file, so no
    // error box may appear.
    ASSERT_TRUE(QFile::rename(dir + QStringLiteral("Kx7DTIME.DBF"), dir + QStringLiteral("KX7DTIME.dbf")));
    {
        TTimeAttendanceForm form;
        print(form);
        EXPECT_TRUE(m_boxes.errors().isEmpty()) << "found in another spelling";
    }
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("KX7DTIME.dbf")));
    TTimeAttendanceForm detail;
    print(detail);
    TTimeAttendanceAnalysisForm analysis;
    print(analysis);
    TTimeAttendanceLunchForm meal;
    print(meal);
    TfrmTimeAttSpec special;
    print(special);
    // The boxes are compared in the order the forms were printed. Detail, analysis and meal break
    // report a missing file as "No record found!", while the special report says "No file found!".
    EXPECT_EQ(m_boxes.errors(),
        QStringList({ "No record found!", "No record found!", "No record found!", "No file found!" }));
}

TEST_F(DailyReports, ToCardBelowFromSwapsTheRange)
{
    TTimeAttendanceForm form;
    form.show();
    form.CardNoSelectAll()->click();
    QString next = QStringLiteral("0000000500");
    // Stands in for the card selection dialog and hands back whatever next holds at the time of
    // the click. Changing next between the two clicks gives 500 as the start and 100 as the end,
    // which the form must turn into 100 to 500.
    SetCardUserPicker([&next](QWidget *, const QString &, int, QString &card) {
        card = next;
        return true;
    });
    form.bbnStartCard()->click();
    next = QStringLiteral("0000000100");
    form.bbnEndCard()->click();
    EXPECT_EQ(form.selection().fromCard, QStringLiteral("0000000100"));
    EXPECT_EQ(form.selection().toCard, QStringLiteral("0000000500"));
}

TEST_F(DailyReports, TheDatesAndSortChosenSurviveTheFormBeingUncovered)
{
    TTimeAttendanceForm form;
    form.show();
    // Neither date is the fixed clock's 15 March and the sort index is not the first, so a form
    // that went back to today or to the first entry when shown again would fail.
    form.FromDate()->setDate(QDate(2024, 3, 1));
    form.ToDate()->setDate(QDate(2024, 3, 9));
    form.cmbSortBy()->setCurrentIndex(1);
    showAgainByTheWindowSystem(form);
    EXPECT_EQ(form.FromDate()->date(), QDate(2024, 3, 1));
    EXPECT_EQ(form.ToDate()->date(), QDate(2024, 3, 9));
    EXPECT_EQ(form.cmbSortBy()->currentIndex(), 1);
}

// ---- The menu

class TAMenu : public DailyReports
{
protected:
    // The recording openers are registered after RegisterAttendanceForms so that they are the ones
    // in force for these keys. Each notes its key in m_opened and returns at once, so a click on
    // the menu does not block. key is captured by value because it changes with each turn of the
    // loop.
    void SetUp() override
    {
        DailyReports::SetUp();
        RegisterAttendanceForms();
        for (const char *key : kKeys)
            RegisterOpener(QLatin1String(key), [this, key](QWidget *) {
                m_opened << QLatin1String(key);
                return true;
            });
        grantAll();
    }
    void TearDown() override
    {
        for (const char *key : kKeys)
            RegisterOpener(QLatin1String(key), {});
        DailyReports::TearDown();
    }
    // Fills the four rights strings these tests use with fifty 1s. CurrentUser is shared by all
    // tests, so this runs in each SetUp and digits changed by one test do not carry over into the
    // next of this fixture.
    static void grantAll()
    {
        CurrentUser().item(2, 1) = QString(50, u'1');
        CurrentUser().item(2, 2) = QString(50, u'1');
        CurrentUser().item(4, 1) = QString(50, u'1');
        CurrentUser().item(5, 2) = QString(50, u'1');
    }

    static constexpr const char *kKeys[] = { "TfrmWorkShift", "TfrmCardUser", "TViewTimeAttForm",
        "TViewTimeAttMasterForm", "TMonthlyTimeAttForm", "TViewTimeAttMonthlyMasterForm", "TViewCardAttForm",
        "TTimeAttendanceAnalysisForm", "TTimeAttendanceForm", "TTimeAttendanceMasterForm", "TTimeAttendanceLunchForm",
        "TfrmTimeAttSpec", "TTimeAttMonthlyReportForm", "TMasterTimeAttMonthlyReportForm" };
    QStringList m_opened;
};

TEST_F(TAMenu, RightsDigits)
{
    // Set before the menu is built, and padded to the same fifty characters as in grantAll. The
    // leading F enables spbDRebuild, and the zeros after it leave spbDMaster disabled. Strings not
    // replaced here keep their 1s, so the work shift buttons stay enabled.
    CurrentUser().item(4, 1) = QStringLiteral("F0000") + QString(45, u'0');
    CurrentUser().item(5, 2) = QStringLiteral("a1") + QString(48, u'0');
    TfrmTAMMenu menu;
    menu.show();
    EXPECT_EQ(menu.pages()->objectName(), QStringLiteral("pgcTAM"));
    const struct
    {
        const char *button;
        bool enabled;
    } cases[] = { { "spbDRebuild", true }, { "spbDMaster", false }, { "spbMRebuild", false }, { "spbMMaster", false },
        { "spbCardTA", false }, { "spbCardTA2", false }, { "spbDAna", false }, { "spbDDet", true },
        { "spbWorkShift", true }, { "spbWorkShift1", true } };
    for (const auto &c : cases)
        EXPECT_EQ(menu.button(QLatin1String(c.button))->isEnabled(), c.enabled) << c.button;

    // Read again when the menu is back from a form.
    CurrentUser().item(4, 1) = QStringLiteral("0F000") + QString(45, u'0');
    menu.button(QStringLiteral("spbDDet"))->click();
    EXPECT_FALSE(menu.button(QStringLiteral("spbDRebuild"))->isEnabled());
    EXPECT_TRUE(menu.button(QStringLiteral("spbDMaster"))->isEnabled());
}

TEST_F(TAMenu, EachButtonOpensItsForm)
{
    TfrmTAMMenu menu;
    menu.show();
    // Three forms can be reached from two buttons each, such as TViewCardAttForm from spbCardTA
    // and spbCardTA2, so there are more buttons here than keys in kKeys.
    const char *pairs[][2]
        = { { "spbCardTA", "TViewCardAttForm" }, { "spbWorkShift", "TfrmWorkShift" }, { "spbCardSet", "TfrmCardUser" },
              { "spbDRebuild", "TViewTimeAttForm" }, { "spbDMaster", "TViewTimeAttMasterForm" },
              { "spbDAna", "TTimeAttendanceAnalysisForm" }, { "spbDDet", "TTimeAttendanceForm" },
              { "spbDMast", "TTimeAttendanceMasterForm" }, { "spbDSpecial", "TfrmTimeAttSpec" },
              { "spbDMBreak", "TTimeAttendanceLunchForm" }, { "spbMMaster", "TViewTimeAttMonthlyMasterForm" },
              { "spbCardTA2", "TViewCardAttForm" }, { "spbWorkShift1", "TfrmWorkShift" },
              { "spbCardSet1", "TfrmCardUser" }, { "spbMRebuild", "TMonthlyTimeAttForm" },
              { "spbMDet", "TTimeAttMonthlyReportForm" }, { "spbMMast", "TMasterTimeAttMonthlyReportForm" } };
    for (const auto &p : pairs) {
        // Emptied before each click, so the comparison also fails if a button opens nothing or
        // more than one form.
        m_opened.clear();
        menu.button(QLatin1String(p[0]))->click();
        EXPECT_EQ(m_opened, QStringList { QLatin1String(p[1]) }) << p[0];
    }
    EXPECT_TRUE(m_boxes.errors().isEmpty()) << m_boxes.errors().join(u'|').toStdString();

    db().CreateMonthlyTimeAttTable(db().TimeAttMonthlyTable, QStringLiteral("Kx7MTIME"), true);
    bool reportVisible = false;
    // The special monthly form has no recording opener, so the real one runs as a modal dialog.
    // The handler must be set before the click, which does not return until the dialog is closed
    // by reject. reportVisible stays false if the dialog never appears.
    onNextModal<TSpecialMonthlyForm>([&reportVisible](TSpecialMonthlyForm &f) {
        reportVisible = f.bbtnReport()->isVisible();
        f.reject();
    });
    menu.button(QStringLiteral("spbMSpecial"))->click();
    EXPECT_TRUE(reportVisible);
}

TEST_F(TAMenu, AReportThatRaisesLeavesTheDailyTableInItsOrder)
{
    db().OpenTimeAttTables();
    // Picks an index by name so that the test can tell whether the menu restores the order as well
    // as the open state after the report has failed.
    db().TimeAttTable.setIndexName(QStringLiteral("I_CARD"));
    // Replaces the recording opener for this key. It checks that the menu has closed the daily
    // table before the report starts, then throws, so the menu has to reopen the table on the
    // error path too. TearDown clears it with the other keys.
    RegisterOpener(QStringLiteral("TTimeAttendanceAnalysisForm"), [this](QWidget *) -> bool {
        EXPECT_FALSE(db().TimeAttTable.isOpen()) << "closed while the report runs";
        throw std::runtime_error("disk full");
    });
    TfrmTAMMenu menu;
    menu.show();
    menu.button(QStringLiteral("spbDAna"))->click();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(db().TimeAttTable.isOpen());
    EXPECT_EQ(db().TimeAttTable.indexName(), QStringLiteral("I_CARD"));
    // Stops the test here if no box was shown, since back() needs at least one entry.
    ASSERT_FALSE(m_boxes.boxes().empty());
    EXPECT_EQ(m_boxes.boxes().back().lines.Line1, QStringLiteral("Error : disk full"));
    EXPECT_EQ(m_boxes.boxes().back().lines.Line2, QStringLiteral("Report to System Support!"));
    EXPECT_EQ(m_boxes.boxes().back().kind, 1);
}

TEST_F(TAMenu, RegisteredForTheMainMenuItem)
{
    // This key is not in kKeys, so the recording openers of the fixture cannot be what makes the
    // check pass.
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TimeAttendance1")));
}

} // namespace
