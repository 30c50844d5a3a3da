// The monthly forms offscreen on a temporary station: the monthly form's
// rebuild question, busy state and exports; the history viewer's selections
// and clear; the monthly, special and history reports rendered to PDF and
// read back, their colours taken from the drawn operations.

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "ShowAgain.h"
#include "TempStation.h"
#include "attendance/DailyAttRecord.h"
#include "attendance/MonthlyAtt.h"
#include "attendance/forms/TMasterTimeAttMonthlyReportForm.h"
#include "attendance/forms/TMonthlyTimeAttForm.h"
#include "attendance/forms/TRequestMonthForm.h"
#include "attendance/forms/TSpecialMonthlyForm.h"
#include "attendance/forms/TTAttClearForm.h"
#include "attendance/forms/TTimeAttMonthlyReportForm.h"
#include "attendance/forms/TViewTimeAttMonthlyMasterForm.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "report/Report.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/TableGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using Row = std::map<QString, QString>;

// GoogleTest builds a new fixture object for every test, so each one starts on its own temporary
// station holding the tables and two departments that SetUp makes. The usual course is to add rows
// straight to the table files, open a form, drive it, then look at its widgets, the recorded
// message boxes or the captured report pages.
class MonthlyForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables have to exist before addRow, addDay or a form opens them. The current month
        // table Kx7MTIME and the history table Kx7ZTIME come from the same creator, which is why
        // addMonth can fill either one by file name.
        TPortalisDB &d = db();
        d.CreateUserTable(d.UserTable, QStringLiteral("Kx7USER"), true);
        d.CreateDepartTable(d.DepartTable, QStringLiteral("Kx7DEPART"), true);
        d.CreateDailyTimeAttTable(false, d.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        d.CreateMonthlyTimeAttTable(d.TimeAttMonthlyTable, QStringLiteral("Kx7MTIME"), true);
        d.CreateMonthlyTimeAttTable(d.TimeAttMonthlyMasterTable, QStringLiteral("Kx7ZTIME"), true);
        addRow("Kx7DEPART.DBF", { { "T_NAME", "ADM" } });
        addRow("Kx7DEPART.DBF", { { "T_NAME", "OPS" } });
        // Reports land in m_pages instead of a preview window, so a test can go on straight after
        // the report click. The lambda holds this fixture's address and must be taken out again
        // before the fixture goes.
        SetReportPreviewer([this](const ReportPages &pages, QWidget *) {
            ++m_previews;
            m_pages = pages;
        });
    }
    void TearDown() override
    {
        // Both hooks are set through free functions and outlive the fixture unless reset. The
        // previewer would then write to a destroyed object, and a card picked by one test would
        // leak into the next.
        SetReportPreviewer({});
        SetCardUserPicker({});
    }

    TPortalisDB &db() { return m_station.station().portalisDB(); }

    // Appends one row through a table handle of its own, opened with the indexes of the table's
    // definition. The definition is used without a null check, so file must name a table that
    // FindTableDef knows.
    void addRow(const char *file, const Row &values)
    {
        DbfTable t;
        t.open(db().SysDataPath(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        t.append();
        for (const auto &[name, value] : values)
            t.fieldByName(name).setAsString(value);
        t.post();
    }
    // A monthly row with zero counts and times unless given.
    void addMonth(const char *file, const QString &month, const QString &card, const QString &name,
        const QString &staff, const QString &dept, const Row &values = {})
    {
        // The five key fields are plain joins without padding: department OPS, card 0000000001,
        // staff S9 and name Amy give IFIELD "OPS0000000001", ISFIELD "OPSS9" and INFIELD "OPSAmy".
        // The sort orders expected in FourSortOrders follow from these joined texts.
        Row row = { { "CMONTH", month }, { "CARDNO", card }, { "NAME", name }, { "STAFF", staff }, { "DEPT", dept },
            { "JOB", "Clerk" }, { "SHIFT", "DAY" }, { "IFIELD", dept + card }, { "ICFIELD", card + dept },
            { "IDFIELD", month + card }, { "ISFIELD", dept + staff }, { "INFIELD", dept + name } };
        for (const char *f :
            { "EICOUNT", "EOCOUNT", "LICOUNT", "LOCOUNT", "ICCOUNT", "ABCOUNT", "LVCOUNT", "NWCOUNT", "OTCOUNT" })
            row[QLatin1String(f)] = QStringLiteral("00");
        for (const char *f :
            { "EITIME", "EOTIME", "LITIME", "LOTIME", "TOTALWH", "TOTALOT", "TOTALLIH", "TOTALMLO", "TOTALMLI" })
            row[QLatin1String(f)] = QStringLiteral("000:00");
        // Applied last so that a caller's value replaces the default, as { "ABCOUNT", "12" } does
        // with "00". The keys are not rebuilt: a NAME given here would leave INFIELD with the name
        // from the parameter.
        for (const auto &[f, v] : values)
            row[f] = v;
        addRow(file, row);
    }
    // status is a row of 15 one-character flags and statStr the text that the reports print.
    // Nothing here derives one from the other, so the caller keeps them in step. In these tests
    // the third flag goes with Late In and the ninth with leave.
    void addDay(const QString &card, const QString &date, const QString &status, const QString &statStr)
    {
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        DailyAttRecord rec;
        // One date serves for both, so the day begins and ends on the same date.
        rec.DATEIN = rec.DATEOUT = date;
        rec.CARDNO = card;
        rec.STATUS = status;
        rec.STATSTR = statStr;
        // Daily times have two hour digits, "00:00", while the monthly totals in addMonth have
        // three, "000:00".
        for (QString *time : { &rec.EARLYIN, &rec.EARLYOUT, &rec.LATEIN, &rec.LATEOUT, &rec.WORKEDH, &rec.OTH, &rec.LIH,
                 &rec.BLATEOUT, &rec.BLATEIN })
            *time = QStringLiteral("00:00");
        t.append();
        // Values and keys both go into the row just appended, so these calls belong between append
        // and post.
        rec.writeValues(t);
        rec.writeKeys(t);
        t.post();
    }
    // Counts through a fresh handle on the file, independent of any selection that a form has
    // placed on its own view.
    int count(const char *file)
    {
        DbfTable t;
        t.open(db().SysDataPath(), QLatin1String(file));
        return t.recordCount();
    }
    // Four card users of 2024/03: 1 OPS S9 Amy, 2 OPS S1 Zed, 3 ADM S5 Max,
    // 4 OPS S5 Bob; and 5 in "OPSX", a department named like OPS.
    void addFourCards(const char *file = "Kx7MTIME.DBF", const QString &month = QStringLiteral("2024/03"))
    {
        // Cards, staff codes, names and departments deliberately run in different orders, so that
        // sorting by one cannot pass for sorting by another. The absent counts are 02, 00, 12, 03
        // and, by default, 00 for card 5.
        addMonth(file, month, "0000000001", "Amy", "S9", "OPS", { { "ABCOUNT", "02" }, { "LVCOUNT", "01" } });
        addMonth(file, month, "0000000002", "Zed", "S1", "OPS", { { "ABCOUNT", "00" } });
        addMonth(file, month, "0000000003", "Max", "S5", "ADM", { { "ABCOUNT", "12" } });
        addMonth(file, month, "0000000004", "Bob", "S5", "OPS", { { "ABCOUNT", "03" } });
        addMonth(file, month, "0000000005", "Ivy", "S2", "OPSX");
    }
    // Saves the captured pages as PDF and returns the text as one line. simplified() turns page
    // breaks and runs of blanks into single spaces, so neighbouring cells can be searched as one
    // phrase. With no pages, or a failed save, the result is an empty string.
    QString pdfText()
    {
        EXPECT_GT(m_pages.count(), 0);
        const QString pdf = m_out.filePath(QStringLiteral("r.pdf"));
        // Without this, a save that failed could leave the previous report's file to be read as
        // the new one.
        QFile::remove(pdf);
        if (m_pages.isEmpty() || !m_pages.savePdf(pdf))
            return QString();
        return pdfPages(pdf).join(u'\f').simplified();
    }
    // The colour of the first drawn text equal to text.
    QColor colourOf(const QString &text)
    {
        // Searches in drawing order, page by page, for a whole-text match. A short count such as
        // "12" therefore identifies a cell only if the test data has no other text equal to it.
        for (int p = 0; p < m_pages.count(); ++p)
            for (const ReportDrawOp &op : m_pages.page(p))
                if (op.kind == ReportDrawOp::Text && op.text == text)
                    return op.color;
        ADD_FAILURE() << "not drawn: " << qPrintable(text);
        // The invalid colour differs from the valid ones that the tests compare with, so the
        // caller's check fails as well as this one.
        return QColor();
    }
    // The first page prints text on one line at the layouts' size.
    void expectOnOneLineAtTheReportsSize(const QString &text)
    {
        // A failed ASSERT leaves this helper but not the test that called it, which carries on
        // with its next statement.
        ASSERT_FALSE(m_pages.isEmpty());
        const auto op = std::find_if(m_pages.page(0).cbegin(), m_pages.page(0).cend(),
            [&](const ReportDrawOp &o) { return o.kind == ReportDrawOp::Text && o.text == text; });
        ASSERT_NE(op, m_pages.page(0).cend()) << text.toStdString();
        EXPECT_EQ(op->font.pointSizeF(), 6.5) << text.toStdString();
        // An operation with no recorded lines passes too; two or more mean that the text was
        // wrapped.
        EXPECT_LE(op->lines.size(), 1) << op->lines.join(u'|').toStdString();
    }
    // The card numbers in the order the report prints them.
    static QStringList cardOrder(const QString &text)
    {
        // Nine zeros mark the start of a ten-digit card number and the next character is its last
        // digit: "0000000003" gives "3". The search then resumes ten characters on, behind that
        // number. This works for cards whose number is a single digit.
        QStringList cards;
        for (qsizetype i = text.indexOf(QLatin1String("000000000")); i >= 0;
             i = text.indexOf(QLatin1String("000000000"), i + 10))
            cards << text.mid(i + 9, 1);
        return cards;
    }

    TempStation m_station;
    // The forms take their starting year, month and date from this clock: 2024 and 3 in the
    // rebuild prompt, 15 March 2024 in the clear dialog. It is declared before m_scopedClock,
    // which refers to it, and so is destroyed after it.
    FixedClock m_clock { QDateTime(QDate(2024, 3, 15), QTime(10, 0)) };
    ScopedClock m_scopedClock { m_clock };
    ScriptedMessageService m_boxes;
    ModalSafetyNet m_net;
    QTemporaryDir m_out;
    // Holds the last previewed report until another replaces it. A test that expects no report
    // must empty it first, or it would see the earlier pages.
    ReportPages m_pages;
    int m_previews = 0;
};

TEST_F(MonthlyForms, RebuildAsksForTheMonthAndReturnsFromTheBusyState)
{
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000001" }, { "T_DEPART", "OPS" } });
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000002" }, { "T_DEPART", "ADM" } });
    // One late day for card 1 and none for card 2, so the rebuild meets a user with records and
    // one without.
    addDay("0000000001", "2024/03/04", "001000000000000", "Late In");
    TMonthlyTimeAttForm form;
    form.show();

    // The busy state is switched on by hand, because bbtnRebuildClick has already left it again by
    // the time it returns.
    form.ShowButtons(false);
    for (const char *name : { "bbtnRebuild", "bbtnSaveAs", "bbtnClear", "bbtnView", "bbtnPost", "bbtnClose" })
        EXPECT_FALSE(form.button(QLatin1String(name))->isVisible()) << name;
    EXPECT_TRUE(form.ProgressStatus()->isVisible());
    EXPECT_TRUE(form.cmbEType()->isVisible());
    form.ShowButtons(true);

    QString caption;
    // Registered before the click, since the click does not return until the prompt is closed. The
    // same holds for the scripted answer to the question that follows.
    onNextModal<TRequestMonthForm>([&caption](TRequestMonthForm &p) {
        caption = p.windowTitle();
        EXPECT_EQ(p.YY()->value(), 2024);
        EXPECT_EQ(p.MM()->value(), 3);
        p.accept();
    });
    m_boxes.answer(mrYes);
    form.bbtnRebuildClick();
    EXPECT_EQ(caption, QStringLiteral("Monthly Time Attendance Setting - Rebuild"));
    ASSERT_EQ(m_boxes.boxes().size(), 1u);
    EXPECT_EQ(m_boxes.boxes()[0].lines.Line1, QStringLiteral("Confirm to rebuild the records?"));
    EXPECT_EQ(m_boxes.boxes()[0].lines.Line2, QStringLiteral("Year :2024 Month :3"));
    // Each user gets a row, including card 2, who has no day in the month.
    EXPECT_EQ(count("Kx7MTIME.DBF"), 2);
    EXPECT_TRUE(form.button(QStringLiteral("bbtnRebuild"))->isVisible());
    EXPECT_FALSE(form.ProgressStatus()->isVisible());
    // The single Late In flag of 2024/03/04 has become a count of one, written with two digits.
    EXPECT_EQ(form.bound(QStringLiteral("LICOUNT"))->text(), QStringLiteral("01"));

    TRequestMonthForm prompt;
    // Empties the text inside the spin box to imitate a user who deletes the year. The prompt is
    // never shown, so no focus change would call YYExit and the test calls it directly. An empty
    // year falls back to 2003.
    prompt.YY()->findChild<QLineEdit *>()->clear();
    prompt.YYExit(prompt.YY());
    EXPECT_EQ(prompt.YY()->text(), QStringLiteral("2003"));
}

TEST_F(MonthlyForms, ExportFilesAndTheirErrors)
{
    TMonthlyTimeAttForm form;
    form.show();
    // An empty table.
    form.bbtnSaveAsClick();
    EXPECT_EQ(m_boxes.errors(), QStringList { QStringLiteral("No record found!") });

    addMonth("Kx7MTIME.DBF", "2024/03", "0000000001", "Amy", "S9", "OPS", { { "EICOUNT", "01" } });
    addMonth("Kx7MTIME.DBF", "2024/03", "0000000002", "Zed", "S1", "OPS");
    form.close();
    // The rows were added behind the first form's back, so a second form is opened that finds them
    // from the start.
    TMonthlyTimeAttForm reopened;
    reopened.show();
    GlobalSettings &g = m_station.station().globals();
    // Exports with the given type and answers the file dialog with path. The watch stays in a
    // local variable until the click has returned, because the dialog opens inside that click.
    const auto exportTo = [&](int kind, const QString &path) {
        reopened.cmbEType()->setCurrentIndex(kind);
        auto watch = whenModal<QFileDialog>([path](QFileDialog &d) {
            d.selectFile(path);
            // QFileDialog declares accept() protected; through the QDialog base it is public, and
            // the virtual call still reaches the file dialog's own version.
            static_cast<QDialog &>(d).accept();
        });
        reopened.bbtnSaveAsClick();
    };
    // Types 0 and 1 write CSV, 2 and 3 fixed-width text; 0 and 2 write 21 fields, 1 and 3 write
    // 25. The header is on for one type of each format, so both formats are tried with and without
    // it.
    const struct
    {
        int kind;
        bool header;
        const char *file;
        int fields;
        int txtWidth; // 0 for CSV
    } cases[] = { { 0, true, "A.CSV", 21, 0 }, { 1, false, "B.CSV", 25, 0 }, { 2, false, "C.TXT", 21, 104 },
        { 3, true, "D.TXT", 25, 175 } };
    for (const auto &c : cases) {
        g.ExpoFileHeader = c.header;
        const QString path = m_station.path(QStringLiteral("EXPORT/") + QLatin1String(c.file));
        exportTo(c.kind, path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file;
        QList<QByteArray> lines = f.readAll().split('\n');
        // The file ends with a line end, so the last piece of the split is empty. Taking it off
        // leaves just the real lines to count.
        ASSERT_EQ(lines.takeLast(), QByteArray());
        for (QByteArray &l : lines)
            l.chop(1); // CR
        // Three header lines and two rows make 5; without a header the two rows remain.
        ASSERT_EQ(lines.size(), c.header ? 5 : 2) << c.file;
        if (c.header) {
            EXPECT_EQ(lines[0], QByteArray("Table Name [Kx7MTIME.DBF]"));
            EXPECT_TRUE(lines[1].startsWith(c.fields == 21 ? "Field Name [CMONTH(7),CARDNO(10),STAFF(15),EICOUNT(2),"
                                                           : "Field Name [CMONTH(7),CARDNO(10),NAME(35),STAFF(15),"))
                << lines[1].constData();
            EXPECT_EQ(lines[1].count(','), c.fields - 1);
            EXPECT_EQ(lines[2], QByteArray(" "));
            lines = lines.mid(3);
        }
        if (c.txtWidth) {
            EXPECT_EQ(lines[0].size(), c.txtWidth) << c.file;
        } else {
            // Counts the quote-comma-quote between values, of which 21 fields have 20. A comma
            // inside a value would not disturb the count.
            EXPECT_EQ(lines[0].count("\",\""), c.fields - 1) << c.file;
        }
        if (c.kind == 0)
            EXPECT_TRUE(lines[0].startsWith("\"2024/03\",\"0000000001\",\"S9\",\"01\",\"000:00\","))
                << lines[0].constData();
        // Text fields follow one another without a separator and are filled up with asterisks:
        // STAFF is 15 wide, so "S9" is followed by 13 of them, then the count 01 and the time
        // 000:00.
        if (c.kind == 2)
            EXPECT_TRUE(lines[0].startsWith("2024/030000000001S9*************01000:00")) << lines[0].constData();
    }
    // Still the one error from the empty table, so the four exports added none.
    EXPECT_EQ(m_boxes.errors(), QStringList { QStringLiteral("No record found!") });
    EXPECT_EQ(m_boxes.boxes().back().lines.Line1, QStringLiteral("Process completed!"));

    m_boxes.clear();
    const QString wrong = m_station.path(QStringLiteral("EXPORT/WRONG.TXT"));
    // Type 0 is a CSV export, so a name ending in .TXT is refused and no file may appear.
    exportTo(0, wrong);
    // Typed over the list's own entries. The message for a type that the form does not know
    // differs from the one for a wrong file name by its final question mark.
    reopened.cmbEType()->setEditText(QStringLiteral("*.XLS"));
    reopened.bbtnSaveAsClick();
    EXPECT_EQ(m_boxes.errors(),
        QStringList({ QStringLiteral("Invalid file extension!"), QStringLiteral("Invalid file extension!?") }));
    EXPECT_FALSE(QFile::exists(wrong));
}

TEST_F(MonthlyForms, ClearByMonthsAndClearAll)
{
    for (const char *month : { "2024/02", "2024/03", "2024/06", "2024/07" })
        addMonth("Kx7MTIME.DBF", QLatin1String(month), "0000000001", "Amy", "S9", "OPS");
    TMonthlyTimeAttForm form;
    form.show();
    QString caption;
    onNextModal<TTAttClearForm>([&caption](TTAttClearForm &d) {
        caption = d.windowTitle();
        EXPECT_EQ(d.startDateTimePicker()->date(), QDate(2024, 3, 15));
        // Item 1 clears by a range of dates. The dialog opens on the other choice, clearing
        // everything, which the second half of the test relies on.
        d.RadioGroup1()->setItemIndex(1);
        d.RadioGroup1Click();
        // The start lies after the end on purpose. That 2024/03 and 2024/06 go while 2024/02 and
        // 2024/07 stay shows that the two dates are put in order and that the months at both ends
        // are included.
        d.startDateTimePicker()->setDate(QDate(2024, 6, 30));
        d.endDateTimePicker()->setDate(QDate(2024, 3, 1));
        d.BitBtn1()->click();
    });
    form.bbtnClearClick();
    EXPECT_EQ(caption, QStringLiteral("Monthly Time Attendance Setting - Clear"));
    QStringList left;
    {
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7MTIME.DBF"));
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            left << t.fieldByName(QStringLiteral("CMONTH")).asString();
    }
    EXPECT_EQ(left, QStringList({ "2024/02", "2024/07" }));

    // Accepted untouched, the dialog clears the two months left over.
    onNextModal<TTAttClearForm>([](TTAttClearForm &d) { d.BitBtn1()->click(); });
    form.bbtnClearClick();
    EXPECT_EQ(count("Kx7MTIME.DBF"), 0);
    EXPECT_TRUE(m_boxes.boxes().empty()) << "no further question";
}

TEST_F(MonthlyForms, HistoryViewerSelectionsAndClear)
{
    // Months just outside 2023 on both sides, so a year selection that is off by one month would
    // show.
    for (const char *month : { "2022/12", "2023/01", "2023/12", "2024/01" })
        addMonth("Kx7ZTIME.DBF", QLatin1String(month), "0000000001", "Amy", "S9", "OPS");
    addMonth("Kx7ZTIME.DBF", "2023/05", "0000000002", "Zed", "S1", "OPS");
    // A row in the current table, which clearing the history must leave alone.
    addMonth("Kx7MTIME.DBF", "2024/03", "0000000001", "Amy", "S9", "OPS");
    TViewTimeAttMonthlyMasterForm form;
    form.show();
    // Lists the rows through the form's own view, so its present selection and order apply. A row
    // reads as month and last card digit, "2023/05 2". The loop leaves the view at its end.
    const auto shown = [&] {
        QStringList out;
        StationTable &v = form.view();
        for (v.first(); !v.eof() && v.hasRecord(); v.next())
            out << v.fieldByName(QStringLiteral("CMONTH")).asString() + QLatin1Char(' ')
                    + v.fieldByName(QStringLiteral("CARDNO")).asString().right(1);
        return out;
    };
    EXPECT_EQ(shown().size(), 5);
    // The box starts ticked, meaning that the year is ignored; this click unticks it and brings
    // the year into play.
    form.IgnoreChecked()->click();
    form.YY()->setValue(2023);
    EXPECT_EQ(shown(), QStringList({ "2023/01 1", "2023/05 2", "2023/12 1" }));
    // Unticked before any pick: the card shown on the button, 0000000000.
    form.CardChecked()->click();
    EXPECT_TRUE(form.bbnCardNo()->isEnabled());
    EXPECT_TRUE(shown().isEmpty());
    SetCardUserPicker([](QWidget *, const QString &, int, QString &card) {
        card = QStringLiteral("0000000001");
        return true;
    });
    form.bbnCardNo()->click();
    EXPECT_EQ(shown(), QStringList({ "2023/01 1", "2023/12 1" }));

    // Ticked again, one box and then the other: the year alone, then every row.
    form.CardChecked()->click();
    EXPECT_EQ(shown(), QStringList({ "2023/01 1", "2023/05 2", "2023/12 1" }));
    form.CardChecked()->click();
    form.IgnoreChecked()->click();
    // Card 1 alone, in any year: 2022/12, 2023/01, 2023/12 and 2024/01. The picked card is
    // remembered while its box is ticked, so no second pick is needed.
    EXPECT_EQ(shown().size(), 4);
    form.CardChecked()->click();
    EXPECT_EQ(shown().size(), 5);

    m_boxes.answer(mrYes);
    form.findChild<QPushButton *>(QStringLiteral("bbnClear"))->click();
    EXPECT_EQ(m_boxes.boxes().back().lines.Line1, QStringLiteral("Confirm to clear History Table?"));
    EXPECT_EQ(count("Kx7ZTIME.DBF"), 0);
    EXPECT_EQ(count("Kx7MTIME.DBF"), 1);
}

TEST_F(MonthlyForms, SummaryReportSelectsByCardAndDepartment)
{
    addFourCards();
    TTimeAttMonthlyReportForm form;
    form.show();
    EXPECT_EQ(form.spbDept()->text(), QStringLiteral("ADM"));

    // Department OPS, compared whole: OPSX is not OPS.
    form.DepartSelectAll()->click();
    form.spbDept()->setText(QStringLiteral("OPS"));
    form.bbtnReportClick();
    QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Monthly Time Attendance Summary Report")));
    EXPECT_EQ(cardOrder(text), QStringList({ "1", "2", "4" })) << text.toStdString();

    // From picks card 2: that card only.
    form.DepartSelectAll()->click();
    // Departments are back to all, so what limits the next report is the card range.
    form.CardNoSelectAll()->click();
    SetCardUserPicker([](QWidget *, const QString &, int, QString &card) {
        card = QStringLiteral("0000000002");
        return true;
    });
    form.FrCardNo()->click();
    // The first From pick fills To as well, which makes a range of one card.
    EXPECT_EQ(form.ToCardNo()->text(), QStringLiteral("0000000002"));
    form.bbtnReportClick();
    EXPECT_EQ(cardOrder(pdfText()), QStringList({ "2" }));

    // A To card below From: the two swap.
    SetCardUserPicker([](QWidget *, const QString &, int, QString &card) {
        card = QStringLiteral("0000000001");
        return true;
    });
    form.ToCardNo()->click();
    // To was given card 1 while From held card 2. The smaller number ends up in From, so the range
    // always runs upwards here.
    EXPECT_EQ(form.FrCardNo()->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(form.ToCardNo()->text(), QStringLiteral("0000000002"));
    EXPECT_TRUE(form.bbtnReport()->isEnabled());
}

// Long names, departments and job titles beside short ones: each column
// prints at one size, no word broken, the counts and times keeping room
// enough for theirs.
TEST_F(MonthlyForms, TheSummaryBreaksNoWordAndPrintsEachColumnAtOneSize)
{
    addMonth("Kx7MTIME.DBF", "2024/03", "0000000001", "MAXIMILIAN ALEXANDER WOLFENSTEIN", "S9", "GUARDPATROLS",
        { { "JOB", "SENIORMANAGR" } });
    addMonth("Kx7MTIME.DBF", "2024/03", "0000000002", "LI WU", "S1", "OPS");
    TTimeAttMonthlyReportForm form;
    form.show();
    form.bbtnReportClick();
    ASSERT_FALSE(m_pages.isEmpty());
    QStringList faults;
    // The huge area keeps the page edges out of the check. Of the faults reported, those about
    // type size, broken words and touching texts are kept.
    for (const QString &fault : LayoutFaults(m_pages.page(0), QRectF(0, 0, 1e4, 1e4)))
        if (fault.contains(QStringLiteral("pt)")) || fault.contains(QStringLiteral("broken"))
            || fault.contains(QStringLiteral("touches")))
            faults << fault;
    // Compared as text rather than by count, so that a failure prints the faults themselves.
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
    const QString text = pdfText();
    // A word broken across lines would come back from the PDF with a space in it and not be found
    // whole.
    for (const char *whole : { "GUARDPATROLS", "SENIORMANAGR", "WOLFENSTEIN" })
        EXPECT_TRUE(text.contains(QLatin1String(whole))) << whole << "\n" << text.toStdString();
}

// The staff code block's first line, a name as long as its field beside
// short codes: the room the codes leave goes to the name, which prints
// whole on one line.
TEST_F(MonthlyForms, TheStaffCodeBlockGivesItsNameTheRoomTheCodesLeave)
{
    // 35 is the width of the NAME field, as the export header NAME(35) also shows.
    const QString name = FieldFilling(1, 35);
    addMonth("Kx7MTIME.DBF", "2024/03", "0000000001", name, "S9", "OPS");
    TTimeAttMonthlyReportForm form;
    form.show();
    form.chbStaffC()->setChecked(true);
    form.bbtnReportClick();
    expectOnOneLineAtTheReportsSize(name);
}

// A day's status as long as its field beside dates and times that leave
// part of their columns unused: the room goes to the status, which prints
// on one line at the report's size.
TEST_F(MonthlyForms, TheDetailsDaysGiveTheirStatusTheRoomTheTimesLeave)
{
    const QString status = QStringLiteral("Early In, Late Out, Over Time, On-Leave");
    addFourCards();
    addDay("0000000001", "2024/03/04", "100100011000000", status);
    TTimeAttMonthlyReportForm form;
    form.show();
    // Item 1 is the detail report, which lists the days under the monthly line; item 0 is the
    // summary.
    form.cmbAnaType()->setCurrentIndex(1);
    for (bool staff : { false, true }) {
        // Names the layout in a failure message, since the helper is called from the same line for
        // both.
        SCOPED_TRACE(staff ? "with staff code" : "");
        form.chbStaffC()->setChecked(staff);
        form.bbtnReportClick();
        expectOnOneLineAtTheReportsSize(status);
    }
}

TEST_F(MonthlyForms, FourSortOrders)
{
    addFourCards();
    TTimeAttMonthlyReportForm form;
    form.show();
    // The orders follow the joined keys. For item 2 these are ADMMax, OPSAmy, OPSBob, OPSXIvy and
    // OPSZed, so card 5 of OPSX comes before card 2 of OPS. Item 0 joins department and card, item
    // 1 department and staff code, and item 3 sorts by card.
    const struct
    {
        int item;
        QStringList order;
    } cases[] = { { 0, { "3", "1", "2", "4", "5" } }, { 1, { "3", "2", "4", "1", "5" } },
        { 2, { "3", "1", "4", "5", "2" } }, { 3, { "1", "2", "3", "4", "5" } } };
    for (const auto &c : cases) {
        form.cmbSortBy()->setCurrentIndex(c.item);
        for (bool staff : { false, true }) {
            form.chbStaffC()->setChecked(staff);
            form.bbtnReportClick();
            EXPECT_EQ(cardOrder(pdfText()), c.order) << qPrintable(form.cmbSortBy()->currentText()) << staff;
        }
    }
}

TEST_F(MonthlyForms, TheSortChosenSurvivesTheFormBeingUncovered)
{
    TTimeAttMonthlyReportForm form;
    form.show();
    form.cmbSortBy()->setCurrentIndex(2);
    // Qt delivers a show event also when the window system brings a window back. Choices that a
    // form sets on its first showing must not be set again then, or the user's pick would be lost.
    showAgainByTheWindowSystem(form);
    EXPECT_EQ(form.cmbSortBy()->currentIndex(), 2);
}

TEST_F(MonthlyForms, SummaryWithoutRowsPrintsItsHeadings)
{
    TTimeAttMonthlyReportForm form;
    form.show();
    for (bool staff : { false, true }) {
        // Reset in each pass, so that the check below speaks of this layout's report and not of
        // the one before.
        m_previews = 0;
        form.chbStaffC()->setChecked(staff);
        form.bbtnReportClick();
        ASSERT_EQ(m_previews, 1);
        const QString text = pdfText();
        EXPECT_TRUE(text.contains(QStringLiteral("Monthly Time Attendance Summary Report")));
        // Each layout is recognised by a heading of its own: "Job Title" with the staff code, "W/K
        // H" without.
        EXPECT_TRUE(text.contains(staff ? QStringLiteral("Job Title") : QStringLiteral("W/K H"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page #1")));
    }
    // The detail layouts print nothing without rows.
    form.cmbAnaType()->setCurrentIndex(1);
    // The summary just previewed would otherwise still be here and hide that nothing new was
    // printed.
    m_pages = ReportPages();
    form.bbtnReportClick();
    EXPECT_TRUE(m_pages.isEmpty());
}

TEST_F(MonthlyForms, DetailListsTheDaysWithTheirStatusColours)
{
    addFourCards();
    // Late In on leave, and Late In at work; card 3 has no day.
    addDay("0000000001", "2024/03/04", "001000001000000", "Late In on leave");
    addDay("0000000001", "2024/03/05", "001000000000000", "Late In at work");
    // The same card but in April, so it must stay out of the March report.
    addDay("0000000001", "2024/04/01", "001000000000000", "Another month");
    TTimeAttMonthlyReportForm form;
    form.show();
    form.cmbAnaType()->setCurrentIndex(1);
    form.cbxColor()->setChecked(true);
    for (bool staff : { false, true }) {
        form.chbStaffC()->setChecked(staff);
        form.bbtnReportClick();
        const QString text = pdfText();
        EXPECT_TRUE(text.contains(QStringLiteral("Monthly Time Attendance Detail Report")));
        // Date in and date out side by side, stored as 2024/03/04 and printed with the day first.
        EXPECT_TRUE(text.contains(QStringLiteral("04/03/2024 04/03/2024"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Another month")));
        // A day appears under its own card once and is not repeated for the other cards.
        EXPECT_EQ(text.count(QStringLiteral("Late In at work")), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("Max"))) << "a card without days prints its monthly line";
        // Both days carry the Late In flag; the leave flag on the first takes precedence and turns
        // the red into blue.
        EXPECT_EQ(colourOf(QStringLiteral("Late In on leave")), QColor(Qt::blue));
        EXPECT_EQ(colourOf(QStringLiteral("Late In at work")), QColor(Qt::red));
    }
    // Counts in colour mode: absent red above zero, black at zero.
    form.cmbAnaType()->setCurrentIndex(0);
    form.chbStaffC()->setChecked(false);
    form.bbtnReportClick();
    // 12 is the absent count of card 3, a value that nothing else in the test data has.
    EXPECT_EQ(colourOf(QStringLiteral("12")), QColor(Qt::red));
    form.cbxColor()->setChecked(false);
    form.bbtnReportClick();
    EXPECT_EQ(colourOf(QStringLiteral("12")), QColor(Qt::black));
}

TEST_F(MonthlyForms, SpecialReportOrdersByTheChosenCount)
{
    addFourCards();
    // A February row whose counts are zero. If the month were not applied, it would add a third
    // "00" to the list below.
    addMonth("Kx7MTIME.DBF", "2024/02", "0000000009", "Old", "S0", "OPS");
    TSpecialMonthlyForm form;
    form.show();
    EXPECT_FALSE(form.bbtnReport()->isVisible());
    EXPECT_EQ(form.YY()->value(), 2024);
    form.cmbAnaType()->setCurrentText(QStringLiteral("Absent"));
    QStringList absent;
    DbfTable &q = form.Query1().table();
    for (q.first(); !q.eof() && q.hasRecord(); q.next())
        absent << q.fieldByName(QStringLiteral("ABCOUNT")).asString();
    // Ascending by the chosen count: cards 2 and 5 with 00, then cards 1, 4 and 3.
    EXPECT_EQ(absent, QStringList({ "00", "00", "02", "03", "12" }));

    form.AllDeptBox()->click();
    form.spbDept()->setText(QStringLiteral("OPS"));
    // setText changes the button's caption without running a pick, so the query is run again by
    // hand to take in the department.
    form.runQuery();
    form.cbxColor()->setChecked(true);
    form.bbtnReportClick();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Monthly Time Attendance Special Report (Absent)"))) << text.toStdString();
    EXPECT_EQ(cardOrder(text), QStringList({ "2", "1", "4" }));
    // Its own rule: leave blue, absent not coloured.
    EXPECT_EQ(colourOf(QStringLiteral("01")), QColor(Qt::blue));
    // 03 is the absent count of card 4. It stays black although colour is switched on, unlike
    // absent counts in the summary report.
    EXPECT_EQ(colourOf(QStringLiteral("03")), QColor(Qt::black));

    // Another month: an empty list prints no page.
    form.MM()->setValue(5);
    // Emptied so that the pages of the Absent report cannot be mistaken for a new one.
    m_pages = ReportPages();
    form.bbtnReportClick();
    EXPECT_TRUE(m_pages.isEmpty());
}

TEST_F(MonthlyForms, HistoryReportByYear)
{
    addFourCards("Kx7ZTIME.DBF", QStringLiteral("2023/07"));
    addMonth("Kx7ZTIME.DBF", "2023/08", "0000000001", "Amy", "S9", "OPS");
    addMonth("Kx7ZTIME.DBF", "2024/01", "0000000001", "Amy", "S9", "OPS");
    TMasterTimeAttMonthlyReportForm form;
    form.show();
    form.IgnoreChecked()->click();
    form.YY()->setValue(2023);
    // Item 3 sorts by card, which puts the two 2023 rows of card 1 next to each other.
    form.cmbSortBy()->setCurrentIndex(3);
    form.bbtnReportClick();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Monthly Time Attendance History Report (2023)"))) << text.toStdString();
    // Card 1 appears twice, for 2023/07 and 2023/08; its 2024/01 row would make a third.
    EXPECT_EQ(cardOrder(text), QStringList({ "1", "1", "2", "3", "4", "5" }));
    EXPECT_FALSE(text.contains(QStringLiteral("2024/01")));
}

} // namespace
