// The distribution report ("In without Out"): the cases of its table, the
// work table, and the form's messages and printed report.

#include "logs/CardDistribution.h"
#include "DialogTestSupport.h"
#include "LogFixtures.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "logs/DayFileChooser.h"
#include "logs/TDisRptForm.h"
#include "report/Report.h"
#include "report/ReportPages.h"
#include "store/TPortalisDB.h"
#include "ui/OpenerRegistry.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the distribution logic and its form on hand-made log records. The table cases feed records
// into a CardDistribution, write its work table to a temporary folder and read the rows back as
// text, so the written file is tested along with the rules. One test reads the same file with
// Python instead. The form tests write day files into the temporary station before the form is
// shown, drive its handlers directly and catch the report through a replaced previewer that saves
// a PDF, whose text is then searched.
TransLogRecord rec(const char *time, const char *code, const char *card = "0000000001", const char *date = "2005/09/15",
    const char *door = "DOOR-A")
{
    TransLogRecord r = sampleRecord(time, date);
    r.TRANS_CODE = QLatin1String(code);
    r.CARDNO = QLatin1String(card);
    r.DRNAME = QLatin1String(door);
    return r;
}

// The listing as the report prints it: from the work table.
QStringList listed(const CardDistribution &d)
{
    // Declared before the table, so the table object is destroyed first and the folder is removed
    // after it.
    QTemporaryDir dir;
    d.writeWorkTable(dir.path());
    DbfTable work;
    work.open(dir.path(), QStringLiteral("Kx7REPORT.DBF"), CardDistTableDef().indexes);
    // Needed before the walk: the work table also holds cards whose last record is an exit (STATUS
    // O), and those must not appear in the listing.
    CardDistribution::showListed(work);
    QStringList out;
    // Nothing is sorted here, so the expected lists also check the order in which the table hands
    // out its rows.
    for (work.first(); !work.eof(); work.next()) {
        auto v = [&](const char *name) { return work.fieldByName(QLatin1String(name)).asString(); };
        out << v("DATE") + u' ' + v("TIME") + u' ' + v("CARDNO");
    }
    return out;
}

// One row of the table test: the records in the order they are added, the filters, and the
// expected lines as date, time and card.
struct DistCase
{
    const char *what;
    QList<TransLogRecord> records;
    // Start hour, start minute, end hour, end minute. The end minute counts in full: with 23, 59 a
    // swipe at 23:59:59 is still listed.
    int window[4];
    bool doorOn;
    const char *door;
    QStringList expected;
};

TEST(CardDistribution, CasesOfTheReport)
{
    // The last record inside the window decides. An exit at 08:00 followed by an entry at 17:00
    // lists 17:00. With the window 08:00 to 12:00 the exit at 13:00 is not seen, so the entry at
    // 09:00 stands. Days are judged apart: card 0000000001 enters on both the 15th and the 16th
    // and is listed twice.
    const DistCase cases[] = {
        { "in then out", { rec("08:00:00", "Ca"), rec("17:00:00", "Cb") }, { 0, 0, 23, 59 }, false, "", {} },
        { "out then in", { rec("08:00:00", "Cb"), rec("17:00:00", "Ca") }, { 0, 0, 23, 59 }, false, "",
            { "2005/09/15 17:00:00 0000000001" } },
        { "window hides the exit", { rec("09:00:00", "Ca"), rec("13:00:00", "Cb") }, { 8, 0, 12, 0 }, false, "",
            { "2005/09/15 09:00:00 0000000001" } },
        { "last Cm listed", { rec("08:00:00", "Cb"), rec("09:00:00", "Cm") }, { 0, 0, 23, 59 }, false, "",
            { "2005/09/15 09:00:00 0000000001" } },
        { "only Cn not listed", { rec("08:00:00", "Cn") }, { 0, 0, 23, 59 }, false, "", {} },
        { "window edges", { rec("00:00:00", "Ca", "0000000001"), rec("23:59:59", "Ca", "0000000002") },
            { 0, 0, 23, 59 }, false, "", { "2005/09/15 00:00:00 0000000001", "2005/09/15 23:59:59 0000000002" } },
        { "door filter",
            { rec("08:00:00", "Ca", "0000000001", "2005/09/15", "DOOR-B"), rec("09:00:00", "Ca", "0000000002") },
            { 0, 0, 23, 59 }, true, "DOOR-A", { "2005/09/15 09:00:00 0000000002" } },
        { "blank door dropped", { rec("08:00:00", "Ca", "0000000001", "2005/09/15", "") }, { 0, 0, 23, 59 }, true, "",
            {} },
        { "two days in date and time order",
            { rec("10:00:00", "Ca", "0000000002", "2005/09/16"), rec("09:00:00", "Ca", "0000000001", "2005/09/16"),
                rec("11:00:00", "Ca", "0000000001", "2005/09/15") },
            { 0, 0, 23, 59 }, false, "",
            { "2005/09/15 11:00:00 0000000001", "2005/09/16 09:00:00 0000000001", "2005/09/16 10:00:00 0000000002" } },
    };
    for (const DistCase &c : cases) {
        // A fresh object for each case, so no records or filters carry over from the case before.
        CardDistribution d;
        d.setWindow(c.window[0], c.window[1], c.window[2], c.window[3]);
        d.doorOn = c.doorOn;
        d.door = QLatin1String(c.door);
        d.add(c.records);
        EXPECT_EQ(listed(d), c.expected) << c.what;
    }
}

TEST(CardDistribution, WorkTableHoldsOneRowPerDayAndCard)
{
    QTemporaryDir dir;
    CardDistribution d;
    d.add({ rec("08:00:00", "Ca"), rec("17:00:00", "Cb"), rec("09:00:00", "Ca", "0000000002") });
    d.writeWorkTable(dir.path());
    // Python's dbfread is a reader independent of DbfTable, so an error shared by the program's
    // own writing and reading would still show.
    const QString out
        = runPython(QStringLiteral("import dbfread,sys\n"
                                   "for r in dbfread.DBF(sys.argv[1]): print(r['IFIELD1'],r['STATUS'],r['IFIELD2'])"),
            { dir.filePath(QStringLiteral("Kx7REPORT.DBF")) });
    // The keys are joined without separators: IFIELD1 is date and card, IFIELD2 is date, time and
    // card.
    EXPECT_EQ(out,
        QStringLiteral("2005/09/150000000001 O 2005/09/1517:00:000000000001\n"
                       "2005/09/150000000002 I 2005/09/1509:00:000000000002\n"));
}

// The station is declared first and so destroyed last. A form made in a test body is gone before
// any of these members.
class DisRptFormTest : public ::testing::Test
{
protected:
    TempStation m_station;
    ScriptedMessageService m_messages;
    ModalSafetyNet m_net;
};

TEST_F(DisRptFormTest, MessagesAndTheReportWithItsDetailCount)
{
    const QString logData = m_station.path(QStringLiteral("LOGDATA"));
    writeDayFile(logData, QStringLiteral("TR20050915.DBF"), { rec("08:00:00", "Cb"), rec("17:00:00", "Ca") });
    // The only record of this day has the code Dc, which the report does not count; selecting this
    // file alone leads to "No record found!".
    writeDayFile(logData, QStringLiteral("TR20050916.DBF"), { rec("08:00:00", "Dc") });
    TDisRptForm form;
    form.show();
    form.bbnReportClick();
    EXPECT_EQ(m_messages.errors(), QStringList({ "No file selected!" }));
    m_messages.clear();
    // Item 1 is the file of the 16th, item 0 that of the 15th.
    form.SourceFileListBox()->item(1)->setSelected(true);
    form.bbnReportClick();
    EXPECT_EQ(m_messages.errors(), QStringList({ "No record found!" }));

    m_messages.clear();
    form.SourceFileListBox()->item(0)->setSelected(true);
    // The selection from the step before must be taken back, or both days would go into the run.
    form.SourceFileListBox()->item(1)->setSelected(false);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("dist.pdf"));
    // The previewer is set for the whole process and captures the local path by reference, so it
    // has to be reset before this test returns.
    SetReportPreviewer([&](const ReportPages &pages, QWidget *) { pages.savePdf(pdf); });
    form.bbnReportClick();
    SetReportPreviewer({});
    EXPECT_TRUE(m_messages.errors().isEmpty());
    const QString text = pdfPages(pdf).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Card User Distribution Report (In without Out)")));
    // The card leaves at 08:00 and enters again at 17:00, so one line remains. The report prints
    // the date day first, unlike the record's 2005/09/15.
    EXPECT_TRUE(text.contains(QStringLiteral("Detail Count : 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("15/09/2005")));
    EXPECT_TRUE(text.contains(QStringLiteral("17:00:00")));
}

TEST_F(DisRptFormTest, DoorChosenThroughThePickerFiltersTheReport)
{
    TPortalisDB &db = m_station.station().portalisDB();
    db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
    for (const char *name : { "DOOR-A", "DOOR-B" }) {
        // A handle local to each pass, gone before the station's own DoorTable is opened on the
        // same file.
        DbfTable t;
        t.open(db.SysDataPath(), QStringLiteral("Kx7DOOR.DBF"));
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
        t.post();
    }
    db.DoorTable.setDatabasePath(db.SysDataPath());
    db.DoorTable.setTableName(QStringLiteral("Kx7DOOR.DBF"));
    // Must be open before the form is shown, since the button takes its first text from this
    // table, and it stays open for the picker below.
    db.DoorTable.open();
    // A stand-in for the door picker: it leaves the door table on DOOR-B.
    RegisterOpener(QStringLiteral("TfrmSltDrData"), [&db](QWidget *) {
        // The early return keeps the table on the matching row. Running through to the end would
        // leave it past the last row, with false as the answer.
        for (db.DoorTable.first(); !db.DoorTable.eof(); db.DoorTable.next())
            if (db.DoorTable.fieldByName(QStringLiteral("T_NAME")).asString() == QLatin1String("DOOR-B"))
                return true;
        return false;
    });
    writeDayFile(m_station.path(QStringLiteral("LOGDATA")), QStringLiteral("TR20050915.DBF"),
        { rec("08:00:00", "Ca", "0000000001", "2005/09/15", "DOOR-A"),
            rec("09:00:00", "Ca", "0000000002", "2005/09/15", "DOOR-B") });
    TDisRptForm form;
    form.show();
    auto *door = form.findChild<QPushButton *>(QStringLiteral("bbnDrTag"));
    EXPECT_EQ(door->text(), QStringLiteral("DOOR-A")) << "the first door at show";
    // Unticking "select all" makes the chosen door count as a filter.
    form.findChild<QCheckBox *>(QStringLiteral("DoorNoSelectAll"))->setChecked(false);
    form.bbnDrTagClick();
    // The opener captures a reference to this test's database, so it must not stay registered
    // after the test.
    UnregisterOpener(QStringLiteral("TfrmSltDrData"));
    EXPECT_EQ(door->text(), QStringLiteral("DOOR-B"));
    form.SourceFileListBox()->item(0)->setSelected(true);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("dist.pdf"));
    SetReportPreviewer([&](const ReportPages &pages, QWidget *) { pages.savePdf(pdf); });
    form.bbnReportClick();
    SetReportPreviewer({});
    const QString text = pdfPages(pdf).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("0000000002")));
    // Both cards entered and never left, so without the door filter both would be printed.
    EXPECT_FALSE(text.contains(QStringLiteral("0000000001")));
    db.DoorTable.close();
}

} // namespace
