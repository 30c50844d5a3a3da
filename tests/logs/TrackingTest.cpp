// The tracking report's selection over a tracking file and the tracking
// file rebuild, with the replay through the communication object's tracking
// update for an empty or missing file.

#include "LogFixtures.h"
#include "TempStation.h"
#include "comm/commsys/TCommSys.h"
#include "logs/TrackingQuery.h"
#include "logs/TrackingRebuild.h"
#include "platform/Clock.h"

#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <map>

namespace {

using Fields = std::map<QString, QString>;

// Builds a tracking file with the real field layout and returns its path. Values are set as text,
// field by field, and a row need not name all fields. An empty list still gives a proper table
// with no rows, which the rebuild and form tests use as the empty file.
QString writeTrackFile(const QString &folder, const QString &name, const QList<Fields> &rows)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    DbfTable::create(path, TrackLogTableDef(QStringLiteral("TK")).fields);
    DbfTable t;
    t.open(folder, name);
    for (const Fields &row : rows) {
        t.append();
        for (const auto &[f, v] : row)
            t.fieldByName(f).setAsString(v);
        t.post();
    }
    t.close();
    return path;
}

// Gives the three first groups (FA, FV, FI) the same time and code, and likewise the three last
// groups (LA, LV, LO), so a query finds the same values whichever option picks the group. The name
// is N and the last two digits of the card: 0000000123 becomes N23.
Fields trackRow(const char *card, const char *firstTime, const char *firstCode, const char *lastTime = "17:00:00",
    const char *lastCode = "Cb")
{
    Fields f = { { "CARDNO", QLatin1String(card) }, { "NAME", QStringLiteral("N") + QLatin1String(card).right(2) } };
    for (const char *p : { "FA", "FV", "FI" }) {
        f[QLatin1String(p) + "TIME"] = QLatin1String(firstTime);
        f[QLatin1String(p) + "TRCODE"] = QLatin1String(firstCode);
    }
    for (const char *p : { "LA", "LV", "LO" }) {
        f[QLatin1String(p) + "TIME"] = QLatin1String(lastTime);
        f[QLatin1String(p) + "TRCODE"] = QLatin1String(lastCode);
    }
    return f;
}

// Keeps the order of the rows, so comparing the result checks the sorting as well as the
// selection.
QStringList cards(const QList<TrackingQuery::Row> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.value(QStringLiteral("CARDNO"));
    return out;
}

// One selection: what it is called in a failure, the change it makes to a default query, and the
// cards expected in order.
struct QueryCase
{
    const char *what;
    std::function<void(TrackingQuery &)> set;
    QStringList expected;
};

// Three cards with first times 08:00, 08:30 and 09:15 are written in the order 123, 1, 50. The
// cases expect them sorted by card number, so the result does not simply follow the file.
TEST(TrackingQuery, SelectionAsATable)
{
    QTemporaryDir dir;
    const QString path = writeTrackFile(dir.path(), QStringLiteral("TK20050915.DBF"),
        { trackRow("0000000123", "08:00:00", "Ca"), trackRow("0000000001", "08:30:00", "Ia"),
            trackRow("0000000050", "09:15:00", "Cm") });
    const QueryCase cases[] = {
        { "every box ticked", [](TrackingQuery &) {}, { "0000000001", "0000000050", "0000000123" } },
        { "first window 08:00-08:00",
            [](TrackingQuery &q) {
                // Start hour and minute, then end hour and minute. A window whose ends are equal
                // still takes in that minute, so the row of 08:00:00 is found.
                q.first = { 8, 0, 8, 0, true };
            },
            { "0000000123" } },
        { "first window 08:01-09:00",
            [](TrackingQuery &q) {
                // Starting one minute later leaves out 08:00:00, and 09:15:00 lies behind the end,
                // so only the row of 08:30:00 remains.
                q.first = { 8, 1, 9, 0, true };
            },
            { "0000000001" } },
        { "first types Ca + Ia",
            [](TrackingQuery &q) {
                q.firstCodes = { true, { "Ca", "Ia" } };
            },
            { "0000000001", "0000000123" } },
        { "empty list passes",
            [](TrackingQuery &q) {
                // An empty list of codes means no restriction; it does not mean that no row
                // matches.
                q.firstCodes = { true, {} };
            },
            { "0000000001", "0000000050", "0000000123" } },
        { "card 123 padded",
            [](TrackingQuery &q) {
                // The card is entered without its leading zeros. The file holds ten digits, so 123
                // has to be looked up as 0000000123.
                q.allCards = false;
                q.card = QStringLiteral("123");
            },
            { "0000000123" } },
        { "option 2 keeps an unticked type filter",
            [](TrackingQuery &q) {
                // With this option the first code is read from the FI fields. Card 50 has Cm there
                // too, because trackRow fills the three first groups alike.
                q.firstCodes = { true, { "Cm" } };
                q.option = TrackingQuery::ValidInOut;
            },
            { "0000000050" } },
    };
    for (const QueryCase &c : cases) {
        // A new query for each case, so a setting made by one case does not reach the next.
        TrackingQuery q;
        c.set(q);
        EXPECT_EQ(cards(q.select(path)), c.expected) << c.what;
    }
    EXPECT_EQ(TrackingQuery::trackingTypes().size(), 34);
    EXPECT_EQ(TrackingQuery::firstPrefix(TrackingQuery::ValidInOut), QStringLiteral("FI"));
    EXPECT_EQ(TrackingQuery::lastPrefix(TrackingQuery::ValidTransaction), QStringLiteral("LV"));
}

// Runs the rebuild against a real communication object on a temporary station. The rebuild reads
// and writes files in LOGDATA and OLDDATA, while replayed records pass through the object's own
// tracking update, so both have to agree on the files.
class TrackingRebuildTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables must exist before the communication object is made on the station.
        m_station.makeCommTables();
        m_comm = std::make_unique<TCommSys>(m_station.station());
    }
    QString logData() { return m_station.path(QStringLiteral("LOGDATA")); }
    QString oldData() { return m_station.path(QStringLiteral("OLDDATA")); }
    // Passes two callbacks: one runs the file work while the communication object has let go of
    // its day files, the other hands a replayed record to its tracking update. They hold the bare
    // pointer, so a rebuilder must not be used after m_comm is gone.
    TrackingRebuild rebuilder()
    {
        TCommSys *comm = m_comm.get();
        return TrackingRebuild(
            logData(), oldData(), [comm](const std::function<void()> &work) { comm->RunWithDayFilesReleased(work); },
            [comm](const QString &name, const TransLogRecord &r) {
                comm->UpdateDailyTracking(
                    name, r.TIME, r.CONTNAME, r.DRNAME, r.TRANS_DESC, r.TRANS_CODE, r.JOB, r.DEPT, r.NAME, r.CARDNO);
            });
    }
    // Declared before m_comm, so the communication object is destroyed while its station still
    // exists.
    TempStation m_station;
    std::unique_ptr<TCommSys> m_comm;
};

// Card 123 has two rows, 08:00:00 and 09:00:00. The rebuild keeps the one that comes first in the
// file and leaves the rows in file order, so card 123 stays ahead of card 2. The file as it was
// must be found in OLDDATA.
TEST_F(TrackingRebuildTest, TwoRowsOfOneCardKeepTheFirst)
{
    Fields second = trackRow("0000000123", "09:00:00", "Cb");
    const QString path = writeTrackFile(logData(), QStringLiteral("TK20050915.DBF"),
        { trackRow("0000000123", "08:00:00", "Ca"), second, trackRow("0000000002", "10:00:00", "Ca") });
    TrackingRebuild r = rebuilder();
    ASSERT_TRUE(r.rebuild(QDate(2005, 9, 15))) << r.error().toStdString();
    DbfTable t;
    t.open(logData(), QStringLiteral("TK20050915.DBF"));
    QStringList rows;
    for (t.first(); !t.eof(); t.next())
        rows << t.fieldByName(QStringLiteral("CARDNO")).asString() + u' '
                + t.fieldByName(QStringLiteral("FATIME")).asString();
    EXPECT_EQ(rows, QStringList({ "0000000123 08:00:00", "0000000002 10:00:00" }));
    EXPECT_TRUE(QFileInfo::exists(QDir(oldData()).filePath(QStringLiteral("TK20050915.DBF"))));
}

// Seven records of one card have to end as one row. Ed at 19:00 is the latest record, yet the last
// time stays 18:00, so that code is not tracked. Aj at 07:00 and 18:00 counts for FA and LA but
// not for the valid groups, which run from 08:00 to 17:00.
TEST_F(TrackingRebuildTest, EmptyOrMissingFileIsRefilledFromTheDayFile)
{
    auto rec = [](const char *time, const char *code) {
        TransLogRecord r = sampleRecord(time);
        r.TRANS_CODE = QLatin1String(code);
        r.TRANS_DESC = QLatin1String(code);
        return r;
    };
    writeDayFile(logData(), QStringLiteral("TR20050915.DBF"),
        { rec("07:00:00", "Aj"), rec("08:00:00", "Ca"), rec("12:00:00", "Cb"), rec("13:00:00", "Ca"),
            rec("17:00:00", "Cb"), rec("18:00:00", "Aj"), rec("19:00:00", "Ed") });
    // The same outcome is wanted from a table with no rows and from no file at all. The file is
    // removed first in both passes, so the second does not start from the result of the first.
    for (bool empty : { true, false }) {
        QFile::remove(QDir(logData()).filePath(QStringLiteral("TK20050915.DBF")));
        if (empty)
            writeTrackFile(logData(), QStringLiteral("TK20050915.DBF"), {});
        TrackingRebuild r = rebuilder();
        ASSERT_TRUE(r.rebuild(QDate(2005, 9, 15))) << r.error().toStdString();
        // The replay wrote through the communication object, so its hold on the file is released
        // before the test opens the table itself.
        m_comm->ReleaseDayFiles();
        DbfTable t;
        t.open(logData(), QStringLiteral("TK20050915.DBF"));
        ASSERT_EQ(t.recordCount(), 1) << empty;
        t.first();
        auto v = [&](const char *f) { return t.fieldByName(QLatin1String(f)).asString(); };
        // Worked out by hand: any tracked code for FA/LA, the door-opening
        // codes for FV/LV, entries for FI and exits for LO.
        EXPECT_EQ(v("FATIME") + v("FATRCODE"), QStringLiteral("07:00:00Aj")) << empty;
        EXPECT_EQ(v("LATIME") + v("LATRCODE"), QStringLiteral("18:00:00Aj")) << empty;
        EXPECT_EQ(v("FVTIME") + v("FVTRCODE"), QStringLiteral("08:00:00Ca")) << empty;
        EXPECT_EQ(v("LVTIME") + v("LVTRCODE"), QStringLiteral("17:00:00Cb")) << empty;
        EXPECT_EQ(v("FITIME") + v("FITRCODE"), QStringLiteral("08:00:00Ca")) << empty;
        EXPECT_EQ(v("LOTIME") + v("LOTRCODE"), QStringLiteral("17:00:00Cb")) << empty;
    }
}

// A PIN change stored without a holder, replayed from the day file, keeps the
// holder the card's row has.
TEST_F(TrackingRebuildTest, APinChangeKeepsTheHolderOfTheRow)
{
    // The 09:00 record carries a card but no name, department or job, after a full one at 08:00.
    // Dn as the last code shows that the second record was applied; ALI/IT/ENG shows that its
    // blanks did not overwrite the holder.
    TransLogRecord pin = sampleRecord("09:00:00");
    pin.TRANS_CODE = QStringLiteral("Dn");
    pin.NAME.clear();
    pin.DEPT.clear();
    pin.JOB.clear();
    writeDayFile(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord("08:00:00"), pin });
    TrackingRebuild r = rebuilder();
    ASSERT_TRUE(r.rebuild(QDate(2005, 9, 15))) << r.error().toStdString();
    m_comm->ReleaseDayFiles();
    DbfTable t;
    t.open(logData(), QStringLiteral("TK20050915.DBF"));
    ASSERT_EQ(t.recordCount(), 1);
    t.first();
    auto v = [&](const char *f) { return t.fieldByName(QLatin1String(f)).asString(); };
    EXPECT_EQ(v("LATRCODE"), QStringLiteral("Dn"));
    EXPECT_EQ(v("NAME") + u'/' + v("DEPT") + u'/' + v("JOB"), QStringLiteral("ALI/IT/ENG"));
}

// Checks two files after a rebuild that cannot write: the tracking file and the earlier copy in
// OLDDATA. A first rebuild of five rows creates that copy, then a file of 200 rows takes the place
// of the tracking file and its rebuild is made to fail.
TEST_F(TrackingRebuildTest, WriteFailureLeavesTheFilesAsTheyWere)
{
    QList<Fields> rows;
    // Each row gets its own card number, so none is dropped as a duplicate and the rebuilt file
    // would need as much room as the original.
    for (int i = 0; i < 200; ++i)
        rows << trackRow(QString::asprintf("%010d", i).toLatin1().constData(), "08:00:00", "Ca");
    writeTrackFile(logData(), QStringLiteral("TK20050915.DBF"), rows.mid(0, 5));
    ASSERT_TRUE(rebuilder().rebuild(QDate(2005, 9, 15)));
    const QString oldCopy = QDir(oldData()).filePath(QStringLiteral("TK20050915.DBF"));
    QFile earlier(oldCopy);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // The bytes are kept from before the failing run. Comparing whole contents also catches a copy
    // that was replaced by a shorter or newer one.
    const QByteArray earlierOld = earlier.readAll();
    earlier.close();

    const QString path = writeTrackFile(logData(), QStringLiteral("TK20050915.DBF"), rows);
    QFile day(path);
    ASSERT_TRUE(day.open(QIODevice::ReadOnly));
    const QByteArray before = day.readAll();
    day.close();

    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and that is the case the rebuild has
    // to handle.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    // Half the size of the tracking file, so a full copy or rewrite of it cannot be completed.
    // Only the soft limit is lowered, which lets the process raise it again afterwards.
    limit.rlim_cur = rlim_t(before.size() / 2);
    setrlimit(RLIMIT_FSIZE, &limit);
    TrackingRebuild r = rebuilder();
    const bool ok = r.rebuild(QDate(2005, 9, 15));
    // Put back before the expectations, because the limit holds for the whole process and would
    // also hit files written by the test run itself. The limit goes first, so the old signal
    // handling returns only when writes fit again.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(ok);
    ASSERT_TRUE(day.open(QIODevice::ReadOnly));
    EXPECT_EQ(day.readAll(), before);
    QFile after(oldCopy);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), earlierOld);
}

// Leaves out one replayed field at a time from the day file. The rebuild must refuse, name that
// field in its error, and not leave a tracking file behind that was made from incomplete records.
TEST_F(TrackingRebuildTest, ADayFileWithoutAFieldTheReplayReadsIsRefusedWithTheFieldNamed)
{
    const QString tracking = QDir(logData()).filePath(QStringLiteral("TK20050915.DBF"));
    for (const QString &field : TrackingRebuild::ReplayFields()) {
        SCOPED_TRACE(field.toStdString());
        // With no tracking file the rebuild has to turn to the day file, which is where the
        // missing field matters.
        QFile::remove(tracking);
        writeDayFileWithout(logData(), QStringLiteral("TR20050915.DBF"), { sampleRecord() }, field.toLatin1());
        TrackingRebuild r = rebuilder();
        EXPECT_FALSE(r.rebuild(QDate(2005, 9, 15)));
        EXPECT_TRUE(r.error().contains(QStringLiteral("no field ") + field)) << r.error().toStdString();
        m_comm->ReleaseDayFiles();
        EXPECT_FALSE(QFileInfo::exists(tracking));
    }
}

// No file is needed here: a rebuild of the current day has to return false.
TEST_F(TrackingRebuildTest, TodayIsRefused)
{
    TrackingRebuild r = rebuilder();
    EXPECT_FALSE(r.rebuild(Clock::current().today()));
}

} // namespace

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "logs/TTrackingReportForm.h"
#include "report/Report.h"
#include "report/ReportPages.h"
#include "store/TableStructures.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QProgressBar>
#include <QTableWidget>

namespace {

// Each test gets its own temporary station and its own record of the message boxes, so the counts
// and texts checked belong to that test alone.
class TrackingFormTest : public ::testing::Test
{
protected:
    TempStation m_station;
    ScriptedMessageService m_messages;
    ModalSafetyNet m_net;
};

// Prepares the report for two of the options and for a day without a file. Both result windows are
// inspected from inside their modal run, and the printed report is read back from a PDF.
TEST_F(TrackingFormTest, ResultWindowPerOptionAndTheDatedReport)
{
    writeTrackFile(m_station.path(QStringLiteral("LOGDATA")), QStringLiteral("TK20050915.DBF"),
        { trackRow("0000000123", "08:00:00", "Ca"), trackRow("0000000001", "08:30:00", "Ia") });
    TTrackingReportForm form;
    form.show();
    form.PrintDate()->setDate(QDate(2005, 9, 15));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("track.pdf"));
    // Takes the place of the preview window and writes the pages to a PDF, so the title can be
    // checked in the text. The function refers to a local variable and is therefore removed again
    // before the test goes on.
    SetReportPreviewer([&](const ReportPages &pages, QWidget *) { pages.savePdf(pdf); });
    QString caption, firstTitle;
    int rows = 0;
    {
        // The watch lives only in this block, so it has ended before the second one below is set
        // for the same kind of window.
        auto watch = whenModal<TViVoTrackForm>([&](TViVoTrackForm &w) {
            caption = w.windowTitle();
            rows = w.DBGrid1()->rowCount();
            firstTitle = w.DBGrid1()->horizontalHeaderItem(2)->text();
            w.bbnReportClick();
            w.accept();
        });
        form.PrepareButtonClick();
    }
    SetReportPreviewer({});
    EXPECT_EQ(caption, QStringLiteral("Card User Tracking - First /Last Transaction"));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(firstTitle, QStringLiteral("First Time"));
    const QString text = pdfPages(pdf).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Card User Tracking - First /Last Transaction (15/09/2005)")))
        << text.toStdString();

    form.findChild<RadioGroup *>(QStringLiteral("QueryType"))->setItemIndex(2);
    // Called directly after the index is set, so the test does not depend on the radio group
    // reporting a change made from code.
    form.QueryTypeClick();
    EXPECT_FALSE(form.findChild<QCheckBox *>(QStringLiteral("AnyFirstTransBox"))->isEnabled());
    {
        auto watch = whenModal<TViVoTrackForm>([&](TViVoTrackForm &w) {
            caption = w.windowTitle();
            firstTitle = w.DBGrid1()->horizontalHeaderItem(3)->text();
            w.accept();
        });
        form.PrepareButtonClick();
    }
    EXPECT_EQ(caption, QStringLiteral("Card User Tracking - First Valid In /Last Valid Out"));
    EXPECT_EQ(firstTitle, QStringLiteral("Last Time(OUT)"));

    // There is no file for the 16th, and no watch is set for a result window. The call has to
    // return by itself without a message.
    form.PrintDate()->setDate(QDate(2005, 9, 16));
    form.PrepareButtonClick();
    EXPECT_TRUE(m_messages.boxes().empty()) << "no tracking file: nothing shown";
}

// The result list shows every value whole on one line: a long name, a
// transaction's whole text.
TEST_F(TrackingFormTest, TheResultListShowsEveryValueWholeOnOneLine)
{
    // Only the card, the name and the two descriptions are filled; the remaining fields are absent
    // from the row, and the window has to cope with that.
    TrackingQuery::Row row { { QStringLiteral("CARDNO"), QStringLiteral("0000000123") },
        { QStringLiteral("NAME"), QStringLiteral("MARGARET WINTERBOTTOM-HAYES") } };
    for (const QString &prefix : { TrackingQuery::firstPrefix(TrackingQuery::AnyTransaction),
             TrackingQuery::lastPrefix(TrackingQuery::AnyTransaction) })
        row.insert(prefix + QStringLiteral("TRDESC"), QStringLiteral("Valid Card Entry"));
    TViVoTrackForm window({ row }, TrackingQuery::AnyTransaction, QDate(2005, 9, 15));
    window.show();
    QTableWidget *grid = window.DBGrid1();
    EXPECT_FALSE(grid->wordWrap());
    QHeaderView *header = grid->horizontalHeader();
    // A column has to be at least as wide as the larger of its header and its widest value. The
    // cast is needed because QTableView makes sizeHintForColumn protected, while it is public in
    // QAbstractItemView.
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_GE(header->sectionSize(c),
            std::max(header->sectionSizeHint(c), static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(c)))
            << header->model()->headerData(c, Qt::Horizontal).toString().toStdString();
}

} // namespace

namespace {

// The report's title is the result window's caption and the date; the
// longest of them is wider than the title's box at the title's size.
TEST_F(TrackingFormTest, TheReportsTitleAndColumnTitlesArePrintedWholeInsideTheirBoxes)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("track.pdf"));
    const TrackingQuery::Row row { { QStringLiteral("CARDNO"), QStringLiteral("0000000123") },
        { QStringLiteral("NAME"), QStringLiteral("GUARD") } };
    // Each option is paired with its own caption, since the report takes the title and the option
    // separately and the column contents follow the option.
    for (const auto &[option, caption] :
        { std::pair { TrackingQuery::AnyTransaction, "Card User Tracking - First /Last Transaction" },
            { TrackingQuery::ValidTransaction, "Card User Tracking - First /Last Valid Transaction" },
            { TrackingQuery::ValidInOut, "Card User Tracking - First Valid In /Last Valid Out" } }) {
        SCOPED_TRACE(caption);
        const QString title = QLatin1String(caption) + QStringLiteral(" (31/12/2026)");
        TR_TrackingForm report(title, { row }, option);
        const ReportPages pages = report.report()->prepare();
        ASSERT_TRUE(pages.savePdf(pdf));
        // CutTexts gives back the texts that are not whole in their boxes, so an empty result
        // passes and a failure prints the texts concerned.
        EXPECT_EQ(CutTexts(pages.page(0), pdfWords(pdf),
                      { title, QStringLiteral("Card No"), QStringLiteral("Name"), QStringLiteral("Department"),
                          QStringLiteral("Job"), QStringLiteral("Time"), QStringLiteral("Transaction"),
                          QStringLiteral("Door"), QStringLiteral("Controller"), QStringLiteral("First"),
                          QStringLiteral("Last") })
                      .join(u'\n')
                      .toStdString(),
            "");
    }
}

// A row whose every field is as long as the tracking file holds (the name
// of a card user as long as the card user table holds it): nothing is cut.
TEST_F(TrackingFormTest, ValuesAsLongAsTheirFieldsArePrintedWhole)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("track.pdf"));
    const TableDef def = TrackLogTableDef(QStringLiteral("TK"));
    // The option decides which first and last group is printed, so each of the three groups of
    // fields has to be filled to its full width in turn.
    for (const TrackingQuery::Option option :
        { TrackingQuery::AnyTransaction, TrackingQuery::ValidTransaction, TrackingQuery::ValidInOut }) {
        SCOPED_TRACE(option);
        const QString f = TrackingQuery::firstPrefix(option), l = TrackingQuery::lastPrefix(option);
        // Twelve fields: four for the card user, then time, description, door and controller for
        // the first and again for the last transaction.
        const QStringList printed
            = { QStringLiteral("CARDNO"), QStringLiteral("NAME"), QStringLiteral("DEPT"), QStringLiteral("JOB"),
                  f + "TIME", f + "TRDESC", f + "DOOR", f + "CONT", l + "TIME", l + "TRDESC", l + "DOOR", l + "CONT" };
        TrackingQuery::Row row;
        QStringList values;
        // Widths come from the table definition, so a field made wider there is tested at its new
        // width without a change here. Fields that are not printed are passed over.
        for (const DbfFieldDef &field : def.fields)
            if (const qsizetype i = printed.indexOf(field.name); i >= 0) {
                row.insert(field.name, FieldFilling(int(i), field.width));
                values << row.value(field.name);
            }
        // Makes sure all twelve names were found in the definition. A name that matched no field
        // would otherwise simply go unchecked.
        ASSERT_EQ(values.size(), printed.size());
        TR_TrackingForm report(
            QStringLiteral("Card User Tracking - First /Last Transaction (31/12/2026)"), { row }, option);
        const ReportPages pages = report.report()->prepare();
        ASSERT_TRUE(pages.savePdf(pdf));
        EXPECT_EQ(CutTexts(pages.page(0), pdfWords(pdf), values).join(u'\n').toStdString(), "");
    }
}

// Names of twelve capitals in every column that prints a name: each word
// whole in its box and clear of its neighbours in the text read back, and
// no letter cut in the page drawn at print resolution.
TEST_F(TrackingFormTest, NamesOfTwelveCapitalsArePrintedWholeOnPaper)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("track.pdf"));
    const TrackingQuery::Option option = TrackingQuery::AnyTransaction;
    const QString f = TrackingQuery::firstPrefix(option), l = TrackingQuery::lastPrefix(option);
    // Two rows with equal names, so long words stand below each other as well as side by side.
    // WAREHOUSEMGT and WORKSHOPHEAD have twelve letters each and change places between the first
    // and the last transaction, so both are tried in the door and the controller columns.
    QList<TrackingQuery::Row> rows;
    for (const char *card : { "0000000123", "0000004567" })
        rows << TrackingQuery::Row { { QStringLiteral("CARDNO"), QLatin1String(card) },
            { QStringLiteral("NAME"), QStringLiteral("MAXIMILIAN ALEXANDER WOLFE") },
            { QStringLiteral("DEPT"), QStringLiteral("WAREHOUSEMGT") },
            { QStringLiteral("JOB"), QStringLiteral("WORKSHOPHEAD") }, { f + "TIME", QStringLiteral("07:58:12") },
            { f + "TRDESC", QStringLiteral("Valid Card Entry") }, { f + "DOOR", QStringLiteral("WAREHOUSEMGT") },
            { f + "CONT", QStringLiteral("WORKSHOPHEAD") }, { l + "TIME", QStringLiteral("18:02:45") },
            { l + "TRDESC", QStringLiteral("Valid Card Exit") }, { l + "DOOR", QStringLiteral("WORKSHOPHEAD") },
            { l + "CONT", QStringLiteral("WAREHOUSEMGT") } };
    TR_TrackingForm report(QStringLiteral("Card User Tracking - First /Last Transaction (31/12/2026)"), rows, option);
    EXPECT_EQ(PaperFaults(report.report()->prepare(), pdf).join(u'\n').toStdString(), "");
}

// The panel is looked at from inside the result window and from inside the message box, because it
// is hidden again before PrepareButtonClick returns. Both ways out, with rows and without, must
// hide it.
TEST_F(TrackingFormTest, TheProgressPanelIsShownWhileTheReportRuns)
{
    writeTrackFile(m_station.path(QStringLiteral("LOGDATA")), QStringLiteral("TK20050915.DBF"),
        { trackRow("0000000123", "08:00:00", "Ca") });
    TTrackingReportForm form;
    form.show();
    auto *panel = form.findChild<QWidget *>(QStringLiteral("ProgressBar"));
    auto *gauge = form.findChild<QProgressBar *>(QStringLiteral("CopyBar"));
    ASSERT_TRUE(panel && gauge);
    EXPECT_FALSE(panel->isVisible());

    form.findChild<QCheckBox *>(QStringLiteral("ViewAllBox"))->setChecked(true);
    form.PrintDate()->setDate(QDate(2005, 9, 15));
    bool shownWithResult = false;
    int gaugeWithResult = -1;
    {
        auto watch = whenModal<TViVoTrackForm>([&](TViVoTrackForm &w) {
            shownWithResult = panel->isVisible();
            // Read while the result window is up: the bar must already have reached its maximum by
            // then, not only at the end.
            gaugeWithResult = gauge->value();
            w.accept();
        });
        form.PrepareButtonClick();
    }
    EXPECT_TRUE(shownWithResult);
    EXPECT_EQ(gaugeWithResult, gauge->maximum());
    EXPECT_FALSE(panel->isVisible()) << "hidden once the report is done";

    // A day without rows: the panel stands while the box says so.
    writeTrackFile(m_station.path(QStringLiteral("LOGDATA")), QStringLiteral("TK20050914.DBF"), {});
    form.PrintDate()->setDate(QDate(2005, 9, 14));
    bool shownWithBox = false;
    // Runs while the box is being shown and refers to local variables, so it is taken away again
    // right after the call.
    m_messages.onBox = [&](const ScriptedMessageService::Box &) { shownWithBox = panel->isVisible(); };
    form.PrepareButtonClick();
    m_messages.onBox = {};
    EXPECT_EQ(m_messages.errors(), QStringList { "No record found!" });
    EXPECT_TRUE(shownWithBox);
    EXPECT_FALSE(panel->isVisible());
}

// A rebuild that fails says why; today, which is never rebuilt, keeps its
// "No record found!".
TEST_F(TrackingFormTest, RebuildFailureShowsItsReason)
{
    const QString logData = m_station.path(QStringLiteral("LOGDATA"));
    QDir().mkpath(logData);
    QFile damaged(QDir(logData).filePath(QStringLiteral("TK20050915.DBF")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Eleven bytes are less than the 32 bytes a dBase header begins with, so the file is refused
    // for its length before any field is read.
    damaged.write("not a table");
    damaged.close();
    TTrackingReportForm form;
    form.show();
    const struct
    {
        QDate day;
        const char *error;
    } cases[] = {
        { QDate(2005, 9, 15), "/LOGDATA/TK20050915.DBF: too short for a dBase table" },
        { Clock::current().today(), "No record found!" },
    };
    for (const auto &c : cases) {
        // Each case has to show exactly one error, so the one from the case before must not be
        // counted.
        m_messages.clear();
        form.PrintDate()->setDate(c.day);
        form.bbnRebuildClick();
        ASSERT_EQ(m_messages.errors().size(), 1) << c.error;
        // Only the end of the text is compared, since the path before LOGDATA belongs to a
        // temporary folder and differs from run to run.
        EXPECT_TRUE(m_messages.errors().first().endsWith(QLatin1String(c.error)))
            << m_messages.errors().first().toStdString();
    }
}

// A tracking file cut short inside its second counted row: the rebuild keeps
// the whole row and tells the file and both numbers instead of "Process
// completed!".
TEST_F(TrackingFormTest, RebuildOfAFileCutShortTellsTheRowsItCouldNotKeep)
{
    // Card 2 is written before card 1, so the row kept below is the first in the file and not the
    // lowest card number.
    const QString path = writeTrackFile(m_station.path(QStringLiteral("LOGDATA")), QStringLiteral("TK20050915.DBF"),
        { trackRow("0000000002", "08:00:00", "Ca"), trackRow("0000000001", "09:00:00", "Ca") });
    // Cuts 40 bytes off the end, which falls inside the second row. The header is not touched and
    // still counts two rows, while only one is whole.
    ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() - 40));
    TTrackingReportForm form;
    form.show();
    form.PrintDate()->setDate(QDate(2005, 9, 15));
    form.bbnRebuildClick();
    QStringList shown;
    for (const ScriptedMessageService::Box &b : m_messages.boxes())
        shown << b.text();
    // The whole list of boxes is compared, so a second box such as a completion message would fail
    // the test too.
    EXPECT_EQ(shown,
        QStringList { "Error :\nTK20050915.DBF is cut short: its header counts 2 rows, the file holds 1 whole. "
                      "Only the whole rows were kept." });
    DbfTable t;
    t.open(m_station.path(QStringLiteral("LOGDATA")), QStringLiteral("TK20050915.DBF"));
    QStringList kept;
    // Reads the rebuilt file itself: it must open as a valid table and hold the whole row only,
    // with nothing of the broken one.
    for (t.first(); !t.eof(); t.next())
        kept << t.fieldByName(QStringLiteral("CARDNO")).asString();
    EXPECT_EQ(kept, QStringList { "0000000002" });
}

} // namespace
