// The transaction log report form and the log preview form, offscreen on a
// temporary station: the report read back from its PDF, the boxes of the
// refused runs, the today prompt, the rebuild run and the exports.

#include "logs/LogForms.h"
#include "DialogTestSupport.h"
#include "FileSizeLimit.h"
#include "LogFixtures.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "ShowAgain.h"
#include "TempStation.h"
#include "logs/DayFileChooser.h"
#include "logs/TCheckItemForm.h"
#include "logs/TDisRptForm.h"
#include "logs/TExportForm.h"
#include "logs/TLogRptForm.h"
#include "logs/TLogViewerForm.h"
#include "platform/Clock.h"
#include "report/Report.h"
#include "report/ReportPages.h"
#include "store/Globals.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test gets its own temporary station with the department, job, controller and door tables
// created and the log forms registered. The tests write their day files into LOGDATA before they
// build a form, then call its click methods directly and read what the operator was told from
// m_messages.
class LogForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPortalisDB &db = m_station.station().portalisDB();
        db.CreateDepartTable(db.DepartTable, QStringLiteral("Kx7DEPART"), true);
        db.CreateJobTable(db.JobTable, QStringLiteral("Kx7JOB"), true);
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        RegisterLogForms();
    }
    QString logData() { return m_station.path(QStringLiteral("LOGDATA")); }

    // Makes the selection exactly names: rows not named are deselected, and a name missing from
    // the list is passed over without notice. The current row does not move, so a test that needs
    // one sets it separately, and does so first because setting it can change the selection.
    static void select(QListWidget *list, const QStringList &names)
    {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(names.contains(list->item(i)->text()));
    }

    TempStation m_station;
    ScriptedMessageService m_messages;
    ModalSafetyNet m_net;
};

TEST_F(LogForms, OpenersAreRegistered)
{
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TLogRptForm")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TLogViewerForm")));
}

// A day file without the fields the report reads, which the engine cannot
// index either, is told and left out; the other days are reported. Alone,
// it is told and nothing was found.
TEST_F(LogForms, ReportOfTwoDaysInDateAndTimeOrderTellsTheFileWithoutTheFieldsItReads)
{
    // The later time is stored first, so the order checked below has to come from the report and
    // not from the file.
    writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord("17:00:00"), sampleRecord("08:00:01") });
    writeDayFile(logData(), QStringLiteral("TR20050914.DBF"), { sampleRecord("09:30:00", "2005/09/14") });
    // This table has DATE alone, so the message can name TIME and TRANS_CODE as missing while the
    // file itself is a readable table.
    DbfTable::create(
        QDir(logData()).filePath(QStringLiteral("TR20050913.DBF")), { DbfFieldDef::text(QStringLiteral("DATE"), 10) });
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("log.pdf"));
    // The previewer takes the place of a preview window and saves the pages as a PDF whose text
    // can be read back. It holds pdf by reference, so it is taken out again after the run.
    SetReportPreviewer([&](const ReportPages &pages, QWidget *) { pages.savePdf(pdf); });

    TLogRptForm form;
    form.ReportPauseMs = 0;
    form.show();
    select(form.SourceFileListBox(), { "TR20050913.DBF", "TR20050914.DBF", "TR20050915.DBF" });
    form.bbnReportClick();
    SetReportPreviewer({});
    const QStringList told = m_messages.errors();
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told[0].contains(u"TR20050913.DBF") && told[0].contains(u"no fields TIME, TRANS_CODE"))
        << told[0].toStdString();
    const QString text = pdfPages(pdf).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Transaction Log Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("(Ca):Valid Card Entry")));
    // The report prints 2005/09/14 as 14/09/2005. The positions in the text prove the order: the
    // 14th first, then 08:00:01 and 17:00:00 of the 15th.
    const qsizetype a = text.indexOf(QStringLiteral("14/09/2005")), b = text.indexOf(QStringLiteral("08:00:01")),
                    c = text.indexOf(QStringLiteral("17:00:00"));
    EXPECT_TRUE(a >= 0 && b > a && c > b) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("15/09/2005")));

    m_messages.clear();
    select(form.SourceFileListBox(), { "TR20050913.DBF" });
    form.bbnReportClick();
    // The same message comes again, and as no other file is left to report, "No file found!"
    // follows it.
    EXPECT_EQ(m_messages.errors(), QStringList({ told[0], "No file found!" }));
}

TEST_F(LogForms, DepartmentListIsTickedThroughTheDataList)
{
    // Both departments must be posted before the form is shown, since its filter is expected to
    // hold the two of them right after that.
    for (const char *name : { "IT", "HR" }) {
        DbfTable t;
        t.open(m_station.station().portalisDB().SysDataPath(), QStringLiteral("Kx7DEPART.DBF"));
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
        t.post();
    }
    TLogRptForm form;
    form.show();
    ASSERT_EQ(form.filter().departments.usedCount(), 2);
    form.findChild<QCheckBox *>(QStringLiteral("DepartSelectAll"))->setChecked(false);
    QString caption;
    {
        // The watch has to stand before the click, because the click does not return until the
        // dialog is closed. The block ends this watch before the second dialog is opened with
        // another one.
        auto watch = whenModal<TCheckItemForm>([&](TCheckItemForm &d) {
            caption = d.windowTitle();
            d.rdgSelAll()->setItemIndex(1);
            d.rdgSelAllClick();
            // Of two departments the first is unticked, so 2 - 1 = 1 must be ticked in the filter
            // once the dialog is accepted.
            d.CheckListBox()->item(0)->setCheckState(Qt::Unchecked);
            d.accept();
        });
        form.bbnDepartClick();
    }
    EXPECT_EQ(caption, QStringLiteral("Department List"));
    QStringList ticked;
    for (const auto &e : form.filter().departments.entries)
        if (e.ticked)
            ticked << e.name;
    EXPECT_EQ(ticked.size(), 1);
    {
        // The second visit takes the other choice for the whole list and then cancels. The filter
        // must still count one tick, so the dialog may not write to it before it is accepted.
        auto watch = whenModal<TCheckItemForm>([&](TCheckItemForm &d) {
            d.rdgSelAll()->setItemIndex(0);
            d.rdgSelAllClick();
            d.reject();
        });
        form.bbnDepartClick();
    }
    int stillTicked = 0;
    for (const auto &e : form.filter().departments.entries)
        stillTicked += e.ticked ? 1 : 0;
    EXPECT_EQ(stillTicked, 1) << "Cancel keeps the ticks";
}

TEST_F(LogForms, ToBeforeFromIsRefusedWithTheFocusOnFrom)
{
    writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord() });
    TLogRptForm form;
    form.show();
    form.activateWindow();
    auto *shh = form.findChild<QSpinBox *>(QStringLiteral("SHH"));
    auto *ehh = form.findChild<QSpinBox *>(QStringLiteral("EHH"));
    // From hour 8 and to hour 7 make a range that ends before it begins, which the run refuses
    // before it reports anything.
    shh->setValue(8);
    ehh->setValue(7);
    select(form.SourceFileListBox(), { "TR20050915.DBF" });
    form.bbnReportClick();
    EXPECT_EQ(m_messages.errors(), QStringList({ "Invalid data entry!" }));
    // Offscreen, the window may never become active, and then the application has no focus widget
    // at all. The check accepts that, or the field that the form itself remembers as focused.
    EXPECT_TRUE(shh->hasFocus() || QApplication::focusWidget() == nullptr || form.focusWidget() == shh);
}

// The file list of the report shows every day file's name whole, also on the
// smallest screen.
TEST_F(LogForms, TheFileListShowsEveryDayFilesNameWhole)
{
    writeDayFile(logData(), QStringLiteral("TR20261218.DBF"), { sampleRecord() });
    TLogRptForm form;
    form.show();
    // The smallest size is the hardest case for the names. The events are processed so that the
    // layout has settled before anything is measured.
    form.resize(form.minimumSize());
    QCoreApplication::processEvents();
    QListWidget *list = form.SourceFileListBox();
    ASSERT_EQ(list->count(), 1);
    const QRect item = list->visualItemRect(list->item(0));
    // Qt's common style leaves this margin on each side of an item's text, so it is added on the
    // left and taken off the viewport's width on the right.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    EXPECT_LE(item.left() + margin + list->fontMetrics().horizontalAdvance(list->item(0)->text()),
        list->viewport()->width() - margin);
}

TEST_F(LogForms, TodaysFileAnsweredNoIsDeselected)
{
    // The name comes from the same clock the form asks, because this fixture does not fix the day.
    const QString today
        = QStringLiteral("TR") + Clock::current().today().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DBF");
    writeDayFile(logData(), today, { sampleRecord() });
    TLogRptForm form;
    form.show();
    QListWidget *list = form.SourceFileListBox();
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    list->item(0)->setSelected(true);
    // The answer is queued before the click, as the question is asked and answered inside it.
    m_messages.answer(mrNo);
    form.SourceFileListBoxClick();
    EXPECT_FALSE(list->item(0)->isSelected());
    ASSERT_FALSE(m_messages.boxes().empty());
    EXPECT_EQ(m_messages.boxes().back().lines.Line1, QStringLiteral("Current transaction log is selected."));
    // Answering No takes back the selection only; Export stays on.
    EXPECT_TRUE(form.findChild<QPushButton *>(QStringLiteral("bbnExportLog"))->isEnabled());
}

TEST_F(LogForms, CsvExportChecksTheExtensionAndWritesTheFile)
{
    writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord() });
    // Without a header line the file holds just the record, so its whole content can be compared.
    m_station.station().globals().ExpoFileHeader = false;
    TLogRptForm form;
    form.show();
    QListWidget *list = form.SourceFileListBox();
    list->setCurrentRow(0);
    select(list, { "TR20050915.DBF" });
    form.SourceFileListBoxClick();
    QTemporaryDir out;
    {
        auto watch = whenModal<QFileDialog>([&](QFileDialog &d) {
            d.selectFile(out.filePath(QStringLiteral("x.TXT")));
            // QFileDialog::accept() is protected, while QDialog::accept() is public. The cast
            // makes the call possible, and since the method is virtual it is still the file
            // dialog's own version that runs.
            static_cast<QDialog &>(d).accept();
        });
        form.bbnExportLogClick();
    }
    // The name ends in .TXT while this export writes CSV, so it is refused after the dialog
    // closes. The second try with x.CSV goes through.
    EXPECT_EQ(m_messages.errors(), QStringList({ "Invalid file extension!" }));
    const QString csv = out.filePath(QStringLiteral("x.CSV"));
    {
        auto watch = whenModal<QFileDialog>([&](QFileDialog &d) {
            d.selectFile(csv);
            static_cast<QDialog &>(d).accept();
        });
        form.bbnExportLogClick();
    }
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each field stands in quotes and the line ends in CR LF. The last field is the key, made of
    // date, time, code, bus, unit and reader run together: 2005/09/15, 08:00:01, Ca, 00, 03, 05.
    EXPECT_EQ(f.readAll(),
        QByteArray("\"2005/09/15\",\"08:00:01\",\"Ca\",\"Valid Card Entry\",\"00\",\"03\",\"05\",\"CTRL1\","
                   "\"DOOR-A\",\"0000000123\",\"ALI\",\"IT\",\"ENG\",\"2005/09/1508:00:01Ca000305\"\r\n"));
    // The refusal of the first try is still in the list, so only the last box is looked at.
    EXPECT_EQ(m_messages.boxes().back().lines.Line1, QStringLiteral("Process completed!"));
}

// Export follows the query a run opened last: a run over an empty day file,
// or over a card range that matches none of the file's records, leaves
// Export off, and Export then says so and writes nothing; a run whose last
// file holds matching records turns it on.
TEST_F(LogForms, ExportAfterARunWhoseLastQueryHoldsNoRecordWritesNothing)
{
    // The list is expected in name order: the empty file is row 0 and the file with a record is
    // row 1, which is the row made current below.
    writeDayFile(logData(), QStringLiteral("TR20050914.DBF"), {});
    writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord() });
    SetReportPreviewer([](const ReportPages &, QWidget *) {});
    QTemporaryDir out;
    const struct
    {
        const char *what;
        const char *file;
        const char *fromCard; // nullptr: every card
        bool records;
    } cases[] = {
        { "an empty day file", "TR20050914.DBF", nullptr, false },
        { "a card range that matches nothing", "TR20050915.DBF", "0000000999", false },
        { "matching records", "TR20050915.DBF", "0000000100", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TLogRptForm form;
        form.ReportPauseMs = 0;
        form.show();
        QListWidget *list = form.SourceFileListBox();
        // The file list's click leaves Export on for the file with records.
        list->setCurrentRow(1);
        form.SourceFileListBoxClick();
        select(list, { QLatin1String(c.file) });
        // The record's card is 0000000123. A range from 0000000999 to 0000000999 misses it, while
        // one from 0000000100 to 0000000999 holds it. Without a start card the boxes stay as the
        // form set them.
        if (c.fromCard) {
            form.findChild<QCheckBox *>(QStringLiteral("AllCardBox"))->setChecked(false);
            form.findChild<QPushButton *>(QStringLiteral("bbnStartCard"))->setText(QLatin1String(c.fromCard));
            form.findChild<QPushButton *>(QStringLiteral("bbnEndCard"))->setText(QStringLiteral("0000000999"));
        }
        form.bbnReportClick();
        EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("bbnExportLog"))->isEnabled(), c.records);
        // Boxes from the report run are dropped, so that the one counted below can only come from
        // Export.
        m_messages.clear();
        // The counter shows whether the save dialog was opened at all: once when there are
        // records, and not at all when Export refuses first.
        int dialogs = 0;
        const QString csv = out.filePath(QStringLiteral("out.CSV"));
        QFile::remove(csv);
        auto watch = whenModal<QFileDialog>([&](QFileDialog &d) {
            ++dialogs;
            d.selectFile(csv);
            static_cast<QDialog &>(d).accept();
        });
        form.bbnExportLogClick();
        watch.reset();
        if (c.records) {
            EXPECT_EQ(dialogs, 1);
            EXPECT_TRUE(QFile::exists(csv));
            continue;
        }
        EXPECT_EQ(dialogs, 0);
        EXPECT_FALSE(QFile::exists(csv));
        ASSERT_EQ(m_messages.boxes().size(), 1u);
        EXPECT_EQ(m_messages.boxes()[0].lines.Line1, QStringLiteral("Error No record found!"));
    }
    SetReportPreviewer({});
}

TEST_F(LogForms, RebuildStopsAtTodaysFileAfterTheOlderOnes)
{
    TransLogRecord r = sampleRecord();
    // A rebuild pads the card number to ten digits, so "123" turning into "0000000123" shows that
    // a file was rebuilt, and an unchanged "123" shows that it was not.
    r.CARDNO = QStringLiteral("123");
    writeDayFile(logData(), QStringLiteral("TR20050914.DBF"), { r });
    writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { r });
    const QString today
        = QStringLiteral("TR") + Clock::current().today().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DBF");
    writeDayFile(logData(), today, { r });
    TLogRptForm form;
    form.show();
    select(form.SourceFileListBox(), { "TR20050914.DBF", "TR20050915.DBF", today });
    form.bbnRebuildClick();
    // Today's name sorts after the two of 2005, so both older files are done by the time the run
    // fails on it. Their work is kept.
    EXPECT_EQ(m_messages.errors(), QStringList({ "Process failed!" }));
    for (const char *name : { "TR20050914.DBF", "TR20050915.DBF" })
        EXPECT_EQ(
            readDayFile(QDir(logData()).filePath(QLatin1String(name))).at(0).CARDNO, QStringLiteral("0000000123"));
    EXPECT_EQ(readDayFile(QDir(logData()).filePath(today)).at(0).CARDNO, QStringLiteral("123"));

    m_messages.clear();
    // An old file alone completes, even though the run before has already rebuilt it.
    select(form.SourceFileListBox(), { "TR20050914.DBF" });
    form.bbnRebuildClick();
    EXPECT_TRUE(m_messages.errors().isEmpty());
    EXPECT_EQ(m_messages.boxes().back().lines.Line1, QStringLiteral("Process completed!"));
}

// A day file that another window has open is not rebuilt: the run stops
// with "Process failed!" and then says why.
TEST_F(LogForms, RebuildOfADayFileInUseSaysWhy)
{
    TransLogRecord r = sampleRecord();
    r.CARDNO = QStringLiteral("123");
    const QString path = writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { r });
    DbfTable reader;
    // This handle stays open to the end of the test. Even a read-only one is enough to stop the
    // rebuild.
    reader.open(logData(), QStringLiteral("TR20050915.DBF"), {}, DbfTable::ReadOnly);
    TLogRptForm form;
    form.show();
    select(form.SourceFileListBox(), { "TR20050915.DBF" });
    form.bbnRebuildClick();
    const QStringList errors = m_messages.errors();
    // The order matters: the general failure is told first and the reason second. The card number
    // below shows that the file was left as it was.
    ASSERT_EQ(errors.size(), 2) << errors.join(u'\n').toStdString();
    EXPECT_EQ(errors.at(0), QStringLiteral("Process failed!"));
    EXPECT_TRUE(errors.at(1).startsWith(QStringLiteral("TR20050915.DBF is in use"))) << errors.at(1).toStdString();
    EXPECT_EQ(readDayFile(path).at(0).CARDNO, QStringLiteral("123"));
}

// A day file cut short inside its second counted row: the rebuild keeps the
// whole row and tells the file and both numbers instead of "Process
// completed!".
TEST_F(LogForms, RebuildOfAFileCutShortTellsTheRowsItCouldNotKeep)
{
    TransLogRecord cut = sampleRecord("09:00:00");
    cut.CARDNO = QStringLiteral("0000000001");
    cut.IFIELD = QStringLiteral("2005/09/1509:00:00Ca000305");
    const QString path = writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord(), cut });
    // Forty bytes are less than one row, as the key, date and time alone take 26 + 10 + 8 = 44.
    // The cut therefore spoils the second row and leaves the first whole, while the header still
    // counts 2.
    ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() - 40));
    TLogRptForm form;
    form.show();
    select(form.SourceFileListBox(), { "TR20050915.DBF" });
    form.bbnRebuildClick();
    QStringList shown;
    // The text of every box is collected, not only the errors, so the comparison also proves that
    // "Process completed!" was not shown.
    for (const ScriptedMessageService::Box &b : m_messages.boxes())
        shown << b.text();
    EXPECT_EQ(shown,
        QStringList { "Error :\nTR20050915.DBF is cut short: its header counts 2 rows, the file holds 1 whole. "
                      "Only the whole rows were kept." });
    const QList<TransLogRecord> kept = readDayFile(path);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.at(0).CARDNO, QStringLiteral("0000000123"));
}

TEST_F(LogForms, PreviewKeepsExportOffForAnEmptyFileAndExportsText)
{
    writeDayFile(logData(), QStringLiteral("TR20050914.DBF"), {});
    writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord() });
    TLogViewerForm form;
    form.show();
    auto *exportButton = form.findChild<QPushButton *>(QStringLiteral("bbnExport"));
    // No row has been chosen yet, so the run has no file to open and says so.
    form.bbnRebuildClick();
    EXPECT_EQ(m_messages.errors(), QStringList({ "No log file being selected!" }));
    form.FileListBox1()->setCurrentRow(0);
    form.bbnRebuildClick();
    // The empty file opens without a message but leaves Export off. The file on the next row,
    // which has a record, then turns it on.
    EXPECT_FALSE(exportButton->isEnabled());
    form.FileListBox1()->setCurrentRow(1);
    form.bbnRebuildClick();
    ASSERT_TRUE(exportButton->isEnabled());
    // The fields of the form show the values of the file's record as soon as it is loaded.
    EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("dbeBusNo"))->text(), QStringLiteral("00"));
    EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("dbeDoorName"))->text(), QStringLiteral("DOOR-A"));

    auto *format = form.findChild<QComboBox *>(QStringLiteral("cmbEType"));
    format->setCurrentIndex(1);
    QTemporaryDir out;
    const QString txt = out.filePath(QStringLiteral("TREXPORT.TXT"));
    {
        auto watch = whenModal<QFileDialog>([&](QFileDialog &d) {
            d.selectFile(txt);
            static_cast<QDialog &>(d).accept();
        });
        form.bbnExportClick();
    }
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The text form has no quotes or commas: date and time run straight together, and an asterisk
    // stands between the code and its description.
    EXPECT_TRUE(f.readAll().startsWith("2005/09/1508:00:01Ca*Valid Card Entry"));

    m_messages.clear();
    // A format typed by hand is refused before any save dialog opens, which is why no watch is set
    // for this click.
    format->setEditText(QStringLiteral("*.XLS"));
    form.bbnExportClick();
    EXPECT_EQ(m_messages.errors(), QStringList({ "Invalid file extension!?" }));
}

TEST_F(LogForms, PreviewRefusesADayFileWithoutAFieldItShows)
{
    for (const char *field : { "TRANS_CODE", "CARDNO", "DRNAME" }) {
        SCOPED_TRACE(field);
        m_messages.clear();
        // The field's stored name is replaced by "X_" and its first nine characters, so TRANS_CODE
        // becomes X_TRANS_COD and CARDNO becomes X_CARDNO. The data stay in place, but the form
        // can no longer find the field by name.
        writeDayFileWithout(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord() }, field);
        TLogViewerForm form;
        form.show();
        form.FileListBox1()->setCurrentRow(0);
        form.bbnRebuildClick();
        ASSERT_EQ(m_messages.errors().size(), 1);
        EXPECT_TRUE(m_messages.errors()[0].contains(QStringLiteral("no field ") + QLatin1String(field)))
            << m_messages.errors()[0].toStdString();
        // After the refusal nothing of the file may be left in the form, or Export could write
        // rows the operator was never shown.
        EXPECT_TRUE(form.records().isEmpty());
        EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("bbnExport"))->isEnabled());
    }
}

// Uncovered by the window system: the files the operator picked stay
// picked, and the next run finds them.
TEST_F(LogForms, FileSelectionSurvivesTheFormBeingUncovered)
{
    writeDayFile(logData(), QStringLiteral("TR20050914.DBF"), { sampleRecord("09:30:00", "2005/09/14") });
    writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord() });
    SetReportPreviewer([](const ReportPages &, QWidget *) {});
    {
        TLogRptForm form;
        form.ReportPauseMs = 0;
        form.show();
        select(form.SourceFileListBox(), { "TR20050915.DBF" });
        form.bbnReportClick();
        showAgainByTheWindowSystem(form);
        // The files are not selected again, so this run succeeds only if the selection outlived
        // the second showing.
        form.bbnReportClick();
        EXPECT_TRUE(m_messages.errors().isEmpty()) << m_messages.errors().join(u'|').toStdString();
    }
    {
        TExportForm form;
        form.show();
        auto *files = form.findChild<QListWidget *>(QStringLiteral("flbSource"));
        select(files, { "TR20050914.DBF" });
        showAgainByTheWindowSystem(form);
        ASSERT_EQ(files->selectedItems().size(), 1);
        EXPECT_EQ(files->selectedItems().constFirst()->text(), QStringLiteral("TR20050914.DBF"));
    }
    {
        TLogViewerForm form;
        form.show();
        auto *exportButton = form.findChild<QPushButton *>(QStringLiteral("bbnExport"));
        // The preview goes by the current row and not by a selection, so here it is the current
        // row that has to survive.
        form.FileListBox1()->setCurrentRow(1);
        form.bbnRebuildClick();
        showAgainByTheWindowSystem(form);
        form.bbnRebuildClick();
        EXPECT_TRUE(m_messages.errors().isEmpty()) << m_messages.errors().join(u'|').toStdString();
        EXPECT_TRUE(exportButton->isEnabled());
        EXPECT_EQ(form.FileListBox1()->currentItem()->text(), QStringLiteral("TR20050915.DBF"));
    }
    SetReportPreviewer({});
}

// A full disk under the select of a day file: every run that reads the file
// through a select tells the operator why, once, and shows or writes no part
// of its rows. The log report reads the day file itself: the disk refuses its
// work table, and that is told.
TEST_F(LogForms, AFullDiskUnderTheSelectIsToldWithItsReason)
{
    QList<TransLogRecord> swipes;
    // Fifty swipes one second apart, 08:00:00 to 08:00:49, far more rows than the limit set below
    // has room for. The pointer from qPrintable lives until the end of the statement, long enough
    // for sampleRecord to copy the text.
    for (int i = 0; i < 50; ++i)
        swipes << sampleRecord(qPrintable(QTime(8, 0).addSecs(i).toString(QStringLiteral("HH:mm:ss"))));
    const QString day = writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), swipes);
    QFile file(day);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(12);
    // A dBase header stores its own length in bytes 8 and 9 and the row length in bytes 10 and 11,
    // low byte first. The casts to quint8 keep a byte above 127 from turning negative. Bytes 0x41
    // and 0x02, for example, give 0x0241 = 577.
    const int headerLength = quint8(header[8]) | quint8(header[9]) << 8;
    const int recordLength = quint8(header[10]) | quint8(header[11]) << 8;
    // The select's work table has the day file's fields: room for ten rows.
    const qint64 room = headerLength + 1 + 10 * recordLength;
    int previews = 0;
    SetReportPreviewer([&](const ReportPages &, QWidget *) { ++previews; });

    const struct
    {
        const char *what;
        const char *refused; // the file the disk refuses
        std::function<void()> run;
    } cases[] = {
        { "transaction log report", "Kx7REPORT.DBF",
            [&] {
                TLogRptForm form;
                form.ReportPauseMs = 0;
                form.show();
                select(form.SourceFileListBox(), { "TR20050915.DBF" });
                // The limit begins only after the form is shown and the file selected, so that the
                // run alone meets it. Declared after the form, it is also lifted before the form
                // is destroyed.
                FileSizeLimit full(room);
                form.bbnReportClick();
            } },
        { "log preview", "TR20050915.DBF",
            [&] {
                TLogViewerForm form;
                form.show();
                // The row is found by name, so the case does not depend on what else the folder
                // holds. With no match, value(0) gives a null pointer and no row is current.
                form.FileListBox1()->setCurrentItem(
                    form.FileListBox1()->findItems(QStringLiteral("TR20050915.DBF"), Qt::MatchExactly).value(0));
                {
                    // The inner block lifts the limit before the checks, which also show that no
                    // part of the rows stayed in the form.
                    FileSizeLimit full(room);
                    form.bbnRebuildClick();
                }
                EXPECT_TRUE(form.records().isEmpty());
                EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("bbnExport"))->isEnabled());
            } },
        { "card transaction export", "TR20050915.DBF",
            [&] {
                TExportForm form;
                form.show();
                select(form.flbSource(), { "TR20050915.DBF" });
                FileSizeLimit full(room);
                form.bbnExportClick();
            } },
    };
    // EFBIG is the system's error for a file grown past its allowed size. Its text is fetched here
    // and not written out, since the wording depends on the system and its language.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        previews = 0;
        c.run();
        const QStringList errors = m_messages.errors();
        // The check does not stop the test when it fails, so the lines below read value(0), which
        // gives an empty string when there is no error at all.
        EXPECT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
        EXPECT_TRUE(errors.value(0).contains(QLatin1String(c.refused)) && errors.value(0).contains(reason))
            << errors.value(0).toStdString();
        EXPECT_EQ(previews, 0);
        // The export must not leave a half-written file behind, so the EXPORT folder has to be
        // empty after each of the three runs.
        EXPECT_TRUE(QDir(m_station.path(QStringLiteral("EXPORT"))).entryList(QDir::Files).isEmpty());
    }
    SetReportPreviewer({});
}

// A day file the engine refuses (a crash left it 10 bytes long) and one
// that lacks a field the reports read (TRANS_CODE stored as TRANSCODE by
// another program): the report, its export and the distribution report each
// tell both, naming the file and why, and report the good one.
TEST_F(LogForms, DayFilesThatCannotBeReadAreToldAndTheOthersReported)
{
    // The readable file holds 17:00:00 and the one with the renamed field 09:00:00, so the times
    // found in the output tell which file's rows got into it.
    writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord("17:00:00") });
    QFile damaged(QDir(logData()).filePath(QStringLiteral("TR20050916.DBF")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // A dBase header takes at least 32 bytes, so ten cannot be a table whatever they hold.
    damaged.write(QByteArray(10, '\x03'));
    damaged.close();
    const QString odd
        = writeDayFile(logData(), QStringLiteral("TR20050917.DBF"), { sampleRecord("09:00:00", "2005/09/17") });
    // The shorter name is filled up with NUL to the eleven bytes of the stored name, so nothing
    // else in the file moves and only the look-up by name fails.
    ASSERT_TRUE(storeFieldName(odd, "TRANS_CODE", "TRANSCODE"));
    const QStringList all = { "TR20050915.DBF", "TR20050916.DBF", "TR20050917.DBF" };
    m_station.station().globals().ExpoFileHeader = false;
    QTemporaryDir out;
    // Each run adds its output here as text, the two reports through the previewer and the export
    // by reading its file, so that one set of checks serves all three.
    QStringList printed;
    SetReportPreviewer([&](const ReportPages &pages, QWidget *) {
        const QString pdf = out.filePath(QStringLiteral("report.pdf"));
        pages.savePdf(pdf);
        printed << pdfPages(pdf).join(u'\n');
    });
    const QString csv = out.filePath(QStringLiteral("TR20050915.CSV"));
    const struct
    {
        const char *what;
        std::function<void()> run;
    } cases[] = {
        { "report",
            [&] {
                TLogRptForm form;
                form.ReportPauseMs = 0;
                form.show();
                select(form.SourceFileListBox(), all);
                form.bbnReportClick();
            } },
        { "export",
            [&] {
                TLogRptForm form;
                form.show();
                // A current row, the selection and then the click handler, in that order: the
                // handler has to see the full selection before Export is used.
                form.SourceFileListBox()->setCurrentRow(0);
                select(form.SourceFileListBox(), all);
                form.SourceFileListBoxClick();
                auto watch = whenModal<QFileDialog>([&](QFileDialog &d) {
                    d.selectFile(csv);
                    static_cast<QDialog &>(d).accept();
                });
                form.bbnExportLogClick();
                QFile f(csv);
                EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                printed << QString::fromLatin1(f.readAll());
            } },
        { "distribution report",
            [&] {
                TDisRptForm form;
                form.show();
                select(form.SourceFileListBox(), all);
                form.bbnReportClick();
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        printed.clear();
        c.run();
        const QStringList errors = m_messages.errors();
        // The two messages come in the order of the files, the short one of the 16th before the
        // one of the 17th, which is what the indexes below rely on.
        ASSERT_EQ(errors.size(), 2) << errors.join(u'|').toStdString();
        EXPECT_TRUE(errors[0].contains(u"TR20050916.DBF") && errors[0].contains(u"too short for a dBase table"))
            << errors[0].toStdString();
        EXPECT_TRUE(errors[1].contains(u"TR20050917.DBF") && errors[1].contains(u"TRANS_CODE"))
            << errors[1].toStdString();
        // One output, not one for each file: the run goes on past the two refused files and
        // reports the remaining one.
        ASSERT_EQ(printed.size(), 1);
        EXPECT_TRUE(printed[0].contains(u"17:00:00")) << printed[0].toStdString();
        EXPECT_FALSE(printed[0].contains(u"09:00:00")) << printed[0].toStdString();
    }
    SetReportPreviewer({});
}

} // namespace
