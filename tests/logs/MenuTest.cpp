// The transaction report and data maintenance menus: buttons by rights,
// the forms opened through the registry (fake openers stand in for the
// other folders' forms), the common setting tables around the transaction
// log report, the erase over reversed dates, the suspend question, the
// reindex question and the saved report preview.

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "logs/LogForms.h"
#include "logs/TSaveForm.h"
#include "logs/TfrmRpTranMenu.h"
#include "logs/TfrmTsDataManMenu.h"
#include "platform/Clock.h"
#include "report/ListingReport.h"
#include "report/Report.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "ui/OpenerRegistry.h"
#include "ui/ReportPreview.h"
#include "ui/TGetDateRangeForm.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The order matters: ButtonsOpenTheOtherFormsByTheirKeys clicks four report buttons, then two
// maintenance buttons, and compares the keys it recorded with this array element by element. A key
// added here needs a click at the same place in that test.
const char *const kOtherForms[]
    = { "TLogViewerForm", "TLogRptForm", "TTrackingReportForm", "TDisRptForm", "TExportForm", "TfrmCardImport" };

// Members are built in declaration order, so the fixed clock is in force before the station is
// built and stays in force until after the station is gone. The clock stands at 15 May 2024,
// 09:00, the day the date range form is expected to offer.
class MenuTest : public ::testing::Test
{
protected:
    // The rights strings are read in the initializer list, before the body overwrites them, so the
    // destructor can put them back. They belong to the current user object reached through
    // CurrentUser(), not to this fixture, and would otherwise carry over into later tests.
    MenuTest()
        : clock(QDateTime(QDate(2024, 5, 15), QTime(9, 0)))
        , useClock(clock)
        , m_rights51(CurrentUser().item(5, 1))
        , m_rights61(CurrentUser().item(6, 1))
        , m_rights62(CurrentUser().item(6, 2))
    {
        db().ValidateDataFiles();
        RegisterLogForms();
        // Each fake opener only notes its key and reports success. It captures this, so it must
        // not stay registered once the fixture is gone; the destructor unregisters the same keys.
        for (const char *key : kOtherForms)
            RegisterOpener(QLatin1String(key), [this, key](QWidget *) {
                opened << QLatin1String(key);
                // The state of the table can only be seen from inside the opener, because the menu
                // has opened the table again by the time the click returns.
                if (QLatin1String(key) == u"TLogRptForm")
                    timeSetOpenDuringReport = db().TimeSetTable.isOpen();
                return true;
            });
        // With F at all 50 places each menu button is enabled, so the tests that are not about
        // rights can click any of them.
        for (int sub : { 1, 2 })
            for (int main : { 5, 6 })
                CurrentUser().item(main, sub) = QString(50, u'F');
        // Drops whatever the set-up showed, so a test can count message boxes from zero.
        s.messages().clear();
    }
    ~MenuTest() override
    {
        for (const char *key : kOtherForms)
            UnregisterOpener(QLatin1String(key));
        CurrentUser().item(5, 1) = m_rights51;
        CurrentUser().item(6, 1) = m_rights61;
        CurrentUser().item(6, 2) = m_rights62;
    }
    TPortalisDB &db() { return s.station().portalisDB(); }
    QToolButton *button(LauncherMenu &menu, const char *name) { return menu.button(QLatin1String(name)); }

    FixedClock clock;
    ScopedClock useClock;
    WholeStation s;
    ModalSafetyNet net;
    QStringList opened;
    // Starts as true so that the test also fails if the report's opener never runs; only a run
    // with the table closed makes it false.
    bool timeSetOpenDuringReport = true;

private:
    QString m_rights51;
    QString m_rights61;
    QString m_rights62;
};

// Runs ten buttons against four digits, 40 passes in all. Each pass sets one digit in a rights
// string, builds the menus anew and looks at the one button that digit belongs to.
TEST_F(MenuTest, ButtonsFollowTheirRightsDigit)
{
    const struct
    {
        bool report;
        const char *button;
        int main;
        int sub;
        // Counted from 1, while the string is indexed from 0: spbClrLog has index 2 and so reads
        // character 1 of item(6, 2).
        int index;
    } buttons[] = { { true, "spbTrnView", 5, 1, 1 }, { true, "spbTrnLog", 5, 1, 2 }, { true, "spbCardTrack", 5, 1, 3 },
        { true, "spbCardDis", 5, 1, 4 }, { false, "spbDtExp", 6, 1, 1 }, { false, "spbLgExp", 6, 1, 2 },
        { false, "spbCdImp", 6, 1, 3 }, { false, "spbBakSys", 6, 2, 1 }, { false, "spbClrLog", 6, 2, 2 },
        { false, "spbReindex", 6, 2, 3 } };
    // The 8 bit decides: 8 and F carry it, 0 does not. The lower case a is expected to leave the
    // button off, although 10 as a hex value would carry that bit, so only capital hex digits
    // count.
    const struct
    {
        QChar digit;
        bool enabled;
    } digits[] = { { u'0', false }, { u'8', true }, { u'a', false }, { u'F', true } };
    for (const auto &b : buttons)
        for (const auto &d : digits) {
            // The other 49 digits are 0, so a button that reads the wrong place stays disabled and
            // fails the cases for 8 and F.
            CurrentUser().item(b.main, b.sub) = QString(50, u'0');
            CurrentUser().item(b.main, b.sub)[b.index - 1] = d.digit;
            // Both menus are built after the digit is set, since a menu made earlier could still
            // show the rights of the pass before. Only the one that owns the button is shown.
            TfrmRpTranMenu report;
            TfrmTsDataManMenu data;
            LauncherMenu &menu = b.report ? static_cast<LauncherMenu &>(report) : data;
            menu.show();
            EXPECT_EQ(button(menu, b.button)->isEnabled(), d.enabled) << b.button << ' ' << d.digit.toLatin1();
        }
}

// Clicks six buttons over the two menus and compares the recorded keys with kOtherForms, which
// checks both the key behind each button and that one click opens one form.
TEST_F(MenuTest, ButtonsOpenTheOtherFormsByTheirKeys)
{
    TfrmRpTranMenu report;
    report.show();
    for (const char *name : { "spbTrnView", "spbTrnLog", "spbCardTrack", "spbCardDis" })
        button(report, name)->click();
    TfrmTsDataManMenu data;
    data.show();
    for (const char *name : { "spbLgExp", "spbCdImp" })
        button(data, name)->click();
    EXPECT_EQ(opened, QStringList(std::begin(kOtherForms), std::end(kOtherForms)));
    EXPECT_FALSE(timeSetOpenDuringReport) << "the common setting tables are closed around the report";
    // The other half of the check above: after the report's opener has returned, the four tables
    // must be open again for the rest of the station.
    for (StationTable *t : { &db().TimeSetTable, &db().TimeZoneTable, &db().Holiday1Table, &db().MenuTable })
        EXPECT_TRUE(t->isOpen()) << t->name().toStdString();
}

// Five day files, 11 to 15 May, and a range of 12 to 14 May entered once in order and once with
// start and end exchanged. Both ends belong to the range, so three files go and those of the 11th
// and the 15th stay.
TEST_F(MenuTest, ReversedDatesEraseTheSameRange)
{
    const QString logData = s.station().filePath(QStringLiteral("LOGDATA"));
    const auto makeFiles = [&] {
        for (const char *day : { "20240511", "20240512", "20240513", "20240514", "20240515" }) {
            QFile f(logData + QStringLiteral("/TR%1.DBF").arg(QLatin1String(day)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    };
    for (bool reversed : { false, true }) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        // Made again in each pass, because the pass before has erased three of them.
        makeFiles();
        // Has to be set before the click: the click does not return until the form is closed, so
        // the dates are entered and OK is pressed from inside this handler.
        onNextModal<TGetDateRangeForm>([reversed](TGetDateRangeForm &range) {
            EXPECT_EQ(range.windowTitle(), u"Clear Transaction Log");
            // The form opens on the current day, which the fixture's clock fixes at 15 May 2024.
            EXPECT_EQ(range.StartDate()->date(), QDate(2024, 5, 15));
            range.StartDate()->setDate(reversed ? QDate(2024, 5, 14) : QDate(2024, 5, 12));
            range.EndDate()->setDate(reversed ? QDate(2024, 5, 12) : QDate(2024, 5, 14));
            range.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
        });
        TfrmTsDataManMenu data;
        data.show();
        // Cleared so that the last box read below comes from this pass and not from the one
        // before.
        s.messages().clear();
        button(data, "spbClrLog")->click();
        EXPECT_EQ(QDir(logData).entryList({ QStringLiteral("TR*") }, QDir::Files, QDir::Name),
            (QStringList { "TR20240511.DBF", "TR20240515.DBF" }));
        EXPECT_EQ(s.messages().boxes().back().lines.Line1, u"Total files deleted :3");
    }
}

// Clicks the same button twice. With No, one box is shown, the save form never appears and the
// tables stay open; with Yes, polling is paused and the tables are closed for as long as the form
// is up, and both are undone after it.
TEST_F(MenuTest, SuspendQuestionNoLeavesEverythingOpenYesHoldsTheStation)
{
    TfrmTsDataManMenu data;
    data.show();
    s.messages().answer(mrNo);
    bool saveShown = false;
    // Guards the No case: should the form come up anyway, it is noted and closed at once, so the
    // test fails on saveShown instead of waiting in the form.
    auto watch = whenModal<TSaveForm>([&](TSaveForm &form) {
        saveShown = true;
        form.close();
    });
    button(data, "spbBakSys")->click();
    // Gives a form opened from a queued event the chance to appear before its absence is checked.
    QApplication::processEvents();
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes()[0].lines.Line2, u"Confirm to suspend the background data retrieving process?");
    EXPECT_FALSE(saveShown);
    EXPECT_TRUE(db().UserTable.isOpen());
    EXPECT_TRUE(db().ParamTable.isOpen());
    // The watch must end here, or it would close the form that the Yes case below wants to look
    // into.
    watch.reset();

    s.messages().answer(mrYes);
    // Both flags start as false and are set inside the form's handler, the only time the paused
    // state exists. A form that never opens therefore fails the two checks after the click.
    bool held = false;
    bool closed = false;
    onNextModal<TSaveForm>([&](TSaveForm &form) {
        held = s.station().comm().pollPause().paused();
        closed = !db().UserTable.isOpen() && !db().ParamTable.isOpen() && !db().CardDispTable.isOpen();
        // Compared as QDir values, so a trailing slash or another spelling of the same folder
        // makes no difference.
        EXPECT_EQ(QDir(form.sourceFolder()), QDir(s.station().folder()));
        EXPECT_EQ(QDir(form.targetFolder()), QDir(s.station().filePath(QStringLiteral("BACKUP"))));
        form.close();
    });
    button(data, "spbBakSys")->click();
    EXPECT_TRUE(held) << "the poll threads are held while the form is open";
    EXPECT_TRUE(closed) << "every table is closed while the form is open";
    EXPECT_FALSE(s.station().comm().pollPause().paused());
    EXPECT_TRUE(db().UserTable.isOpen());
    EXPECT_TRUE(db().ParamTable.isOpen());
    EXPECT_TRUE(db().CardDispTable.isOpen());
}

// Answers No to the reindex question. Exactly one box must have been shown, so nothing after the
// question reported anything, and the tables must not have been left closed.
TEST_F(MenuTest, ReindexAsksFirst)
{
    TfrmTsDataManMenu data;
    data.show();
    s.messages().answer(mrNo);
    button(data, "spbReindex")->click();
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes()[0].lines.Line1, u"Reindex Database Now?");
    EXPECT_TRUE(db().CardDispTable.isOpen());
}

// Saves a listing of one row as a PDF from one preview, then opens the empty preview through the
// registry and loads that file. The listing and its rows are gone by then, so the page counted at
// the end can only come from the file.
TEST_F(MenuTest, SavedReportPreviewLoadsAReportSavedByAnotherPreview)
{
    ScriptedReportServices services;
    QTemporaryDir dir;
    services.saveAnswer = dir.filePath(QStringLiteral("saved.pdf"));
    {
        // Declared before the listing, which is given a pointer to it, so it is destroyed after
        // the listing.
        MemoryDataSource rows { { QStringLiteral("T_NAME") } };
        rows.addRow({ QStringLiteral("FRONT") });
        ListingReport listing(QStringLiteral("Door Setting Report"));
        listing.addColumn(QStringLiteral("Door Name"), QStringLiteral("T_NAME"));
        listing.QuickReport1()->setDataSet(&rows);
        onNextModal<ReportPreview>([](ReportPreview &preview) {
            preview.findChild<QToolButton *>(QStringLiteral("tbnSave"))->click();
            preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
        });
        listing.Preview();
    }
    ASSERT_TRUE(QFile::exists(services.saveAnswer));

    services.openAnswer = services.saveAnswer;
    // Neither 0 nor 1, so a handler that never ran is told apart from a load that brought no
    // pages.
    int pages = -1;
    QString title;
    onNextModal<ReportPreview>([&](ReportPreview &preview) {
        title = preview.windowTitle();
        // The preview must start empty; only then does the count of 1 after the load show that the
        // load brought the page.
        EXPECT_EQ(preview.pageCount(), 0);
        preview.findChild<QToolButton *>(QStringLiteral("tbnLoad"))->click();
        pages = preview.pageCount();
        preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
    });
    EXPECT_TRUE(OpenRegistered(QStringLiteral("LoadSavedReport1"), nullptr));
    EXPECT_EQ(title, u"Load Saved Report");
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TransactionLog1")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("DataFilesMaintenance1")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TSaveForm")));
}

} // namespace
