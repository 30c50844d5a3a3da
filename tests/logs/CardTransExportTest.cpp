// The card transaction export: the reduction to earliest in and latest out
// per card, the line layouts, the files per day file, and the form in its
// manual and automatic modes.

#include "logs/CardTransExport.h"
#include "DialogTestSupport.h"
#include "LogFixtures.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "logs/LogForms.h"
#include "logs/TExportForm.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "ui/OpenerRegistry.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace CardTransExport;

// Checks the export from the bare reduction up to the form. The swipe helper makes records that
// differ only in what a case needs, and lines passes them through reduce and fixedLine without
// touching a file. The next test runs exportDayFile on real day files and reads the results back
// as raw bytes or through Python. The form tests work in a temporary station with a fixed clock,
// because what counts as today or yesterday decides which day files are exported.
TransLogRecord swipe(const char *time, const char *code = "Ca", const char *card = "0000313830",
    const char *date = "2003/01/31", const char *door = "02")
{
    TransLogRecord r;
    r.DATE = QLatin1String(date);
    r.TIME = QLatin1String(time);
    r.TRANS_CODE = QLatin1String(code);
    r.BUSNO = QStringLiteral("00");
    r.UNITNO = QStringLiteral("01");
    r.READERNO = QLatin1String(door);
    r.CARDNO = QLatin1String(card);
    r.IFIELD = r.DATE + r.TIME + r.TRANS_CODE + r.BUSNO + r.UNITNO + r.READERNO;
    return r;
}

QStringList lines(const QList<TransLogRecord> &records, Direction direction, bool door = false)
{
    QStringList out;
    for (const Line &l : reduce(records, direction))
        out << fixedLine(l, door);
    return out;
}

// One row of the reduction test; the expected lines are compared in order as well as in content.
struct ReduceCase
{
    const char *what;
    QList<TransLogRecord> records;
    Direction direction;
    bool door;
    QStringList expected;
};

TEST(CardTransExport, ReductionAsATable)
{
    const ReduceCase cases[] = {
        { "in reader only, two swipes", { swipe("18:58:21"), swipe("07:30:10") }, Direction::InReaderOnly, false,
            { "2003013107301000010000313830I", "2003013118582100010000313830O" } },
        { "door number", { swipe("07:30:10") }, Direction::InReaderOnly, true, { "200301310730100001020000313830I" } },
        { "one swipe gives only I", { swipe("07:30:10") }, Direction::InReaderOnly, false,
            { "2003013107301000010000313830I" } },
        { "in + out by code", { swipe("08:00:00", "Cb"), swipe("09:00:00", "Ca") }, Direction::InOutReader, false,
            { "2003013108000000010000313830O", "2003013109000000010000313830I" } },
        { "two Ca keep the earliest", { swipe("08:00:00", "Ca"), swipe("07:00:00", "Ca") }, Direction::InOutReader,
            false, { "2003013107000000010000313830I" } },
        { "latest out", { swipe("17:00:00", "Co"), swipe("18:00:00", "Ii"), swipe("16:00:00", "Cb") },
            Direction::InOutReader, false, { "2003013118000000010000313830O" } },
        { "cards apart",
            { swipe("09:00:00", "Ca", "0000000002"), swipe("08:00:00", "Ca", "0000000001"),
                swipe("10:00:00", "Ca", "0000000001") },
            Direction::InReaderOnly, false,
            { "2003013108000000010000000001I", "2003013110000000010000000001O", "2003013109000000010000000002I" } },
    };
    for (const ReduceCase &c : cases)
        EXPECT_EQ(lines(c.records, c.direction, c.door), c.expected) << c.what;
}

TEST(CardTransExport, FilesPerDayFileAndCsvReadBackByPython)
{
    QTemporaryDir dir;
    // The Dc swipe at 12:00 lies between the card's two others, so it could not alter their
    // earliest and latest times; the file for 1 February below shows that Dc alone gives no line.
    const QString day = writeDayFile(dir.path(), QStringLiteral("TR20030131.DBF"),
        { swipe("07:30:10"), swipe("12:00:00", "Dc"), swipe("18:58:21"), swipe("09:00:00", "Ia", "0000000009") });
    const QString exportFolder = dir.filePath(QStringLiteral("EXPORT"));
    Options options;
    EXPECT_EQ(exportDayFile(day, exportFolder, options, false, "\"", "\""), 2) << "fingerprint codes left out";
    QFile txt(QDir(exportFolder).filePath(QStringLiteral("TR20030131.TXT")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the CR LF after each line, the last
    // included, is really compared.
    EXPECT_EQ(txt.readAll(), QByteArray("2003013107301000010000313830I\r\n2003013118582100010000313830O\r\n"));

    options.includeFingerprint = true;
    options.includeDoor = true;
    // The fingerprint option adds the Ia swipe of card 0000000009, which makes three lines.
    EXPECT_EQ(exportDayFile(day, exportFolder, options, true, "\"", "\""), 3);
    const QString out
        = runPython(QStringLiteral("import csv,sys\n"
                                   "for r in csv.reader(open(sys.argv[1],newline='')): print('|'.join(r))"),
            { QDir(exportFolder).filePath(QStringLiteral("TR20030131.CSV")) });
    // Sorted by card and not by time: 09:00:00 of card 0000000009 stands before 07:30:10 of card
    // 0000313830. The csv reader resolves the quoting, so plain field values are compared, leading
    // zeros included.
    EXPECT_EQ(out,
        QStringLiteral("20030131|090000|00|01|02|0000000009|I\n20030131|073010|00|01|02|0000313830|I\n"
                       "20030131|185821|00|01|02|0000313830|O\n"));

    const QString none = writeDayFile(dir.path(), QStringLiteral("TR20030201.DBF"), { swipe("07:00:00", "Dc") });
    // With no line to write, no file is created either.
    EXPECT_EQ(exportDayFile(none, exportFolder, options, false, "\"", "\""), 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(exportFolder).filePath(QStringLiteral("TR20030201.TXT"))));
}

class ExportFormTest : public ::testing::Test
{
protected:
    // Registers the openers, among them the automatic export that is later opened by name.
    void SetUp() override { RegisterLogForms(); }
    // The FixedClock is a local of the test body and already destroyed here, so the pointer to it
    // must be dropped before anything asks for the time again.
    void TearDown() override { Clock::setCurrent(nullptr); }
    QString logData() { return m_station.path(QStringLiteral("LOGDATA")); }
    QString exported(const char *name)
    {
        return QDir(m_station.path(QStringLiteral("EXPORT"))).filePath(QLatin1String(name));
    }

    TempStation m_station;
    ScriptedMessageService m_messages;
    ModalSafetyNet m_net;
};

TEST_F(ExportFormTest, ManualRunPassesTodayOverAndWritesEachOtherFile)
{
    // Makes 2 February 2003 today, so TR20030202 is the file still in use.
    FixedClock clock(QDateTime(QDate(2003, 2, 2), QTime(9, 0)));
    Clock::setCurrent(&clock);
    writeDayFile(logData(), QStringLiteral("TR20030131.DBF"), { swipe("07:30:10") });
    writeDayFile(logData(), QStringLiteral("TR20030201.DBF"), { swipe("07:30:10", "Ca", "0000313830", "2003/02/01") });
    writeDayFile(logData(), QStringLiteral("TR20030202.DBF"), { swipe("07:30:10", "Ca", "0000313830", "2003/02/02") });
    TExportForm form;
    form.show();
    // Today's file is selected too; it is the run that has to pass it over.
    for (int i = 0; i < form.flbSource()->count(); ++i)
        form.flbSource()->item(i)->setSelected(true);
    form.bbnExportClick();
    EXPECT_TRUE(QFileInfo::exists(exported("TR20030131.TXT")));
    EXPECT_TRUE(QFileInfo::exists(exported("TR20030201.TXT")));
    EXPECT_FALSE(QFileInfo::exists(exported("TR20030202.TXT")));
    EXPECT_EQ(m_messages.boxes().back().lines.Line1, QStringLiteral("Process completed!"));

    m_messages.clear();
    // With nothing selected this form says "No record found!", whereas the distribution form has a
    // message of its own for that.
    for (int i = 0; i < form.flbSource()->count(); ++i)
        form.flbSource()->item(i)->setSelected(false);
    form.bbnExportClick();
    EXPECT_EQ(m_messages.errors(), QStringList({ "No record found!" }));
}

TEST_F(ExportFormTest, ATypedFormatIsRefusedBeforeTheRun)
{
    FixedClock clock(QDateTime(QDate(2003, 2, 2), QTime(9, 0)));
    Clock::setCurrent(&clock);
    writeDayFile(logData(), QStringLiteral("TR20030131.DBF"), { swipe("07:30:10") });
    TExportForm form;
    form.show();
    form.flbSource()->item(0)->setSelected(true);
    // The text has to match an offered format exactly: "*.csv" is refused while "*.CSV" is
    // accepted further down.
    for (const char *typed : { "*.XLS", "*.csv", "" }) {
        m_messages.clear();
        // Changes just the text of the combo box and not its current index, so a check of the
        // index alone would miss it.
        form.cmbEType()->setEditText(QLatin1String(typed));
        form.bbnExportClick();
        EXPECT_EQ(m_messages.errors(), QStringList({ "Invalid data entry!" })) << typed;
        // A single box means that no completion message follows the refusal.
        EXPECT_EQ(m_messages.boxes().size(), 1u) << typed;
        EXPECT_TRUE(QDir(m_station.path(QStringLiteral("EXPORT"))).entryList(QDir::Files).isEmpty()) << typed;
        // A refused run must leave the button usable; the same form then exports below.
        EXPECT_TRUE(form.findChild<QWidget *>(QStringLiteral("bbnExport"))->isEnabled()) << typed;
    }
    m_messages.clear();
    form.cmbEType()->setEditText(QStringLiteral("*.CSV"));
    form.bbnExportClick();
    EXPECT_TRUE(QFileInfo::exists(exported("TR20030131.CSV")));
    EXPECT_EQ(m_messages.boxes().back().lines.Line1, QStringLiteral("Process completed!"));
}

// One automatic run: whether yesterday's day file exists, the format setting, the file expected
// (null for none) and the value AutoExportOk should have afterwards.
struct AutoCase
{
    const char *what;
    bool yesterdayFile;
    const char *format;
    const char *written;
    bool ok;
};

TEST_F(ExportFormTest, AutomaticModeThroughTheClockSeam)
{
    const AutoCase cases[] = {
        { "TXT by default", true, "TXT", "TR20030131.TXT", true },
        { "CSV when the setting says so", true, "CSV", "TR20030131.CSV", true },
        { "no file clears the flag", false, "TXT", nullptr, false },
    };
    // Yesterday falls in the month before: 1 February leads to TR20030131.
    FixedClock clock(QDateTime(QDate(2003, 2, 1), QTime(9, 0)));
    Clock::setCurrent(&clock);
    ASSERT_TRUE(OpenerRegistered(QStringLiteral("TExportForm.AutoExport")));
    for (const AutoCase &c : cases) {
        // Both folders are cleared so that a file from an earlier case can neither satisfy nor
        // spoil this one.
        QDir(logData()).removeRecursively();
        QDir(m_station.path(QStringLiteral("EXPORT"))).removeRecursively();
        if (c.yesterdayFile)
            writeDayFile(logData(), QStringLiteral("TR20030131.DBF"), { swipe("07:30:10"), swipe("18:58:21") });
        GlobalSettings &g = m_station.station().globals();
        g.CardTrExportFormat = QLatin1String(c.format);
        // Set before each run, so a false afterwards can only come from the run itself.
        g.AutoExportOk = true;
        m_messages.clear();
        OpenRegistered(QStringLiteral("TExportForm.AutoExport"), nullptr);
        EXPECT_EQ(g.AutoExportOk, c.ok) << c.what;
        // The automatic mode shows no box at all, even when there is nothing to export; the flag
        // alone carries the result.
        EXPECT_TRUE(m_messages.boxes().empty()) << c.what;
        if (c.written)
            EXPECT_TRUE(QFileInfo::exists(exported(c.written))) << c.what;
        else
            EXPECT_TRUE(QDir(m_station.path(QStringLiteral("EXPORT"))).entryList(QDir::Files).isEmpty()) << c.what;
    }
}

} // namespace
