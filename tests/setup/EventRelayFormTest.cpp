// The event relay form offscreen on a temporary station whose relay table the
// data module made with its fixed row "000": the codes offered, the limit of
// twenty ticks, what a saved setting stores and what its controllers are
// sent, the refusals of "000", the picker and the listing printed to PDF.

#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "comm/download/SettingRecords.h"
#include "dbase/DbfQuery.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "report/ReportPages.h"
#include "setup/SetupForms.h"
#include "setup/TfrmEvnRelay.h"
#include "setup/TfrmSltEvnData.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Drives the event relay form by clicks and keystrokes, then checks the outcome in three places:
// the widgets, the message boxes caught by the scripted service, and the table itself. A typical
// test calls open, adds a setting with addRelay, stands the data module's table on it with seek
// and reads the columns with field. The table is shared with the form and the picker, so field
// depends on whichever record was reached last. The last tests close the form and reach the picker
// and the report through the registries.
class EventRelayFormTest : public ::testing::Test
{
protected:
    // The table check creates row "000", which the tests count on as the first row. Boxes raised
    // until then are dropped, so that a test counts only its own. The registration is what lets
    // the picker and the report be found by name.
    EventRelayFormTest()
    {
        db().CheckEventRelayTable();
        boxes.clear();
        RegisterSetupForms();
    }

    TPortalisDB &db() { return station.station().portalisDB(); }

    // Must come before row and addRelay, which use the form without checking for it. A second call
    // replaces the earlier form.
    TfrmEvnRelay &open()
    {
        form = std::make_unique<TfrmEvnRelay>();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return *form;
    }

    // The list row of a code.
    QListWidgetItem *row(const QString &code)
    {
        // The closing bracket makes the whole code match, not just its beginning. A code that
        // isn't listed gives null.
        const QList<QListWidgetItem *> found = form->clbTrCode()->findItems(u'[' + code + u']', Qt::MatchStartsWith);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Adds a setting through the form; prepare ticks before Save.
    void addRelay(const QString &number, int seconds, const std::function<void(TfrmEvnRelay &)> &prepare = {})
    {
        // The same button starts a new entry and, on the second click, saves it. The number field
        // already holds a suggestion such as "001", so it is cleared before typing. Real
        // keystrokes are used so that the field's own input handling takes part.
        form->bbnAdd()->click();
        form->medEvnNo()->clear();
        QTest::keyClicks(form->medEvnNo(), number);
        QTest::keyClicks(form->edtDesc(), QStringLiteral("Relay ") + number);
        form->speDura()->setValue(seconds);
        if (prepare)
            prepare(*form);
        form->bbnAdd()->click();
    }

    // Stands the data module's table on the setting of that number.
    bool seek(const QString &number)
    {
        // findKey looks in the current index, so the number index is selected each time, whatever
        // order was in use before. The key must be the stored form: "007", not "7".
        StationTable &t = db().EventRelayTable;
        if (!t.active())
            db().OpenEventRelayTable();
        t.setIndex(QStringLiteral("I_NAME"));
        return t.findKey(number);
    }
    // Reads the current record, so a successful seek has to come first.
    QString field(const QString &name) { return db().EventRelayTable.fieldByName(name).asString(); }

    // Declared before the form so that the form is destroyed first, while the station and its
    // table still exist.
    TempStation station;
    ScriptedMessageService boxes;
    std::unique_ptr<TfrmEvnRelay> form;
};

TEST_F(EventRelayFormTest, TheListOffersTheControllersOwnEventCodes)
{
    TfrmEvnRelay &f = open();
    QListWidget *list = f.clbTrCode();
    ASSERT_EQ(list->count(), 129);
    EXPECT_EQ(list->item(0)->text(), "[Aa] System Alarm Armed");
    EXPECT_EQ(list->item(128)->text(), "[Ip] 2nd Out-Reader FP Registered");
    // Character 1 is the letter after the bracket. The families run from A to G and then I; an H
    // would fail here.
    for (int i = 0; i < list->count(); ++i) {
        const QChar family = list->item(i)->text().at(1);
        EXPECT_TRUE((family >= u'A' && family <= u'G') || family == u'I') << list->item(i)->text().toStdString();
    }
    EXPECT_EQ(f.pageControl()->tabText(1), "De&tail");
    EXPECT_EQ(f.pnlTotSel()->text(), "0") << "the row 000 has no codes";
    EXPECT_EQ(f.medEvnNo()->text(), "000");
}

TEST_F(EventRelayFormTest, ATwentyFirstTickIsUndoneWithTheCount)
{
    TfrmEvnRelay &f = open();
    f.bbnAdd()->click();
    EXPECT_EQ(f.medEvnNo()->text(), "001") << "offered to a new setting";
    QListWidget *list = f.clbTrCode();
    for (int i = 0; i < 20; ++i)
        list->item(i)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.pnlTotSel()->text(), "20");
    EXPECT_TRUE(boxes.boxes().empty());

    // Row 40 lies outside the twenty ticked rows 0 to 19, so this is the 21st tick. The box
    // reports the attempted total of 21, while the tick and the counter fall back to 20.
    list->item(40)->setCheckState(Qt::Checked);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes().front().lines.Line1, "Maximum selection limit exceeded!");
    EXPECT_EQ(boxes.boxes().front().lines.Line2, "Total:21");
    EXPECT_EQ(list->item(40)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.pnlTotSel()->text(), "20");

    // An untick makes room for one more.
    list->item(0)->setCheckState(Qt::Unchecked);
    // The count goes 20, 19, 20, so the limit isn't passed and the number of boxes stays at one.
    list->item(40)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.pnlTotSel()->text(), "20");
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(EventRelayFormTest, CodesAreStoredInListOrderWithTheRestEmpty)
{
    TfrmEvnRelay &f = open();
    QStringList listed;
    for (int i = 0; i < 5; ++i)
        listed << f.clbTrCode()->item(i)->text();
    // Ticked as rows 3, 1, 2, then 5 and 4.
    addRelay(QStringLiteral("7"), 12, [](TfrmEvnRelay &form) {
        // The ticks are made out of order so that slots filled in the order of clicking would fail
        // the comparison below. Stored in list order, slot 1 holds row 0: code "Aa" with the text
        // "System Alarm Armed".
        for (const int i : { 2, 0, 1, 4, 3 })
            form.clbTrCode()->item(i)->setCheckState(Qt::Checked);
    });
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_TRUE(seek(QStringLiteral("007"))) << "the number padded to three digits";
    EXPECT_EQ(field(QStringLiteral("T_DESC")), "Relay 7");
    EXPECT_EQ(field(QStringLiteral("T_DURA")), "0012");
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const QString code = field(QStringLiteral("T_TRCODE%1").arg(n));
        const QString text = field(QStringLiteral("T_TRDESC%1").arg(n));
        if (n <= 5) {
            EXPECT_EQ(QStringLiteral("[%1] %2").arg(code, text), listed.at(n - 1));
        } else {
            // An unused slot holds the code "00" rather than a blank, which keeps each code two
            // characters wide in the record sent to controllers.
            EXPECT_EQ(code, "00");
            EXPECT_EQ(text, "");
        }
    }

    // Shown again, the same rows are ticked.
    EXPECT_EQ(f.medEvnNo()->text(), "000");
    // Saving has brought the form back to "000". The rows are ordered by number, so grid row 1 is
    // the new 007.
    f.grid()->selectRow(1);
    EXPECT_EQ(f.medEvnNo()->text(), "007");
    EXPECT_EQ(f.pnlTotSel()->text(), "5");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.clbTrCode()->item(i)->checkState(), Qt::Checked);
    EXPECT_EQ(f.speDura()->value(), 12);
}

// The number is three digits once trimmed and padded; one with a blank
// between its digits is refused naming the entry, never stored as it is
// (a controller that picks it would be sent no relay at all).
TEST_F(EventRelayFormTest, ANumberIsThreeDigitsOrRefusedNamingTheEntry)
{
    // The valid " 3 " comes after the refused "1 2" on purpose: it also shows that a refusal
    // leaves the form ready for another entry.
    const struct
    {
        const char *typed;
        const char *stored; // nullptr: refused
    } cases[] = { { "4 ", "004" }, { " 5", "005" }, { "1 2", nullptr }, { " 3 ", "003" } };
    TfrmEvnRelay &f = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        // Counted before each entry, because the settings saved by earlier cases stay in the
        // table.
        const int rows = db().EventRelayTable.recordCount();
        addRelay(QLatin1String(c.typed), 5);
        if (c.stored) {
            EXPECT_TRUE(boxes.boxes().empty());
            EXPECT_TRUE(seek(QLatin1String(c.stored)));
            EXPECT_EQ(db().EventRelayTable.recordCount(), rows + 1);
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes().front().text(), QStringLiteral("Invalid data entry!\nTag Name : ") + c.typed);
            EXPECT_EQ(db().EventRelayTable.recordCount(), rows);
            EXPECT_FALSE(seek(QLatin1String(c.typed)));
        }
    }
    EXPECT_FALSE(f.isHidden());
}

TEST_F(EventRelayFormTest, TheSavedRowIsTheRecordItsControllersAreSent)
{
    open();
    addRelay(QStringLiteral("12"), 5, [this](TfrmEvnRelay &) {
        // Dd is ticked before Ag, yet the record below has Ag first, since the slots follow the
        // list.
        row(QStringLiteral("Dd"))->setCheckState(Qt::Checked);
        row(QStringLiteral("Ag"))->setCheckState(Qt::Checked);
    });
    ASSERT_TRUE(seek(QStringLiteral("012")));
    const RecordResult record = eventRelayRecord(SettingRow::fromTable(db().EventRelayTable));
    EXPECT_TRUE(record.ok());
    // Duration 5 becomes "0005", two codes take four characters, and the 18 empty slots give 36
    // zeros: 44 in all.
    EXPECT_EQ(record.record, QStringLiteral("0005AgDd") + QString(36, u'0'));
    EXPECT_EQ(record.record.size(), 44);
}

TEST_F(EventRelayFormTest, TheRow000IsFixed)
{
    TfrmEvnRelay &f = open();
    ASSERT_EQ(f.medEvnNo()->text(), "000");
    // Both clicks are refused at once, without a question, so no answer is queued.
    f.bbnMod()->click();
    f.bbnDel()->click();
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].lines.Line1, "Can not modify the default setting!");
    EXPECT_EQ(boxes.boxes()[0].lines.Line2, "Record : (000)");
    EXPECT_EQ(boxes.boxes()[1].lines.Line1, "Can not delete the default setting!");
    EXPECT_EQ(boxes.boxes()[1].lines.Line2, "Record : (000)");
    // The unchanged caption shows that the refused click did not start an edit.
    EXPECT_EQ(f.bbnMod()->text(), "&Modify");

    boxes.clear();
    // "0" is padded to "000" before the check for duplicates, so it meets the fixed row, whose
    // description must survive.
    addRelay(QStringLiteral("0"), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes().front().lines.Line1, "Record already existed!");
    EXPECT_EQ(boxes.boxes().front().lines.Line2, "Record : (000)");
    ASSERT_TRUE(seek(QStringLiteral("000")));
    EXPECT_EQ(field(QStringLiteral("T_DESC")), "No Access");

    // Another setting is modified and deleted.
    boxes.clear();
    addRelay(QStringLiteral("3"), 1);
    // Only 000 and 003 exist now, so row 1 is 003. The first click on Modify starts the edit and
    // the second saves it.
    f.grid()->selectRow(1);
    f.bbnMod()->click();
    // Longer than its field: refused with the field named, never cut.
    f.edtDesc()->setText(QStringLiteral("  Changed and longer than thirty characters  "));
    f.bbnMod()->click();
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().front().contains(QStringLiteral("field T_DESC:")))
        << boxes.errors().front().toStdString();
    ASSERT_TRUE(seek(QStringLiteral("003")));
    EXPECT_EQ(field(QStringLiteral("T_DESC")), "Relay 3");
    f.grid()->selectRow(1);
    f.bbnMod()->click();
    // With its blanks this text has 31 characters, trimmed it has 27. It is accepted only if the
    // blanks are removed before the length is checked.
    f.edtDesc()->setText(QStringLiteral("  Changed, thirty characters.  "));
    f.bbnMod()->click();
    ASSERT_TRUE(seek(QStringLiteral("003")));
    EXPECT_EQ(field(QStringLiteral("T_DESC")), "Changed, thirty characters.");
    f.grid()->selectRow(1);
    // Delete asks for confirmation, so the answer has to be queued before the click.
    boxes.answer(mrYes);
    f.bbnDel()->click();
    EXPECT_FALSE(seek(QStringLiteral("003")));
}

TEST_F(EventRelayFormTest, ThePickerListsTheDurationAndLeavesTheTableOnThePick)
{
    open();
    addRelay(QStringLiteral("5"), 30);
    form.reset();
    ModalSafetyNet net;
    // The handler is set up first because opening the picker blocks until the picker is closed.
    // Row 0 is the fixed 000, so the new setting is at row 1, its 30 seconds shown as stored,
    // "0030".
    onNextModal<TfrmSltEvnData>([](TfrmSltEvnData &picker) {
        EXPECT_EQ(picker.windowTitle(), "Event Relay List");
        QAbstractItemModel *model = picker.dbgSelData()->model();
        EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Duration (secs.)");
        EXPECT_EQ(model->index(1, 2).data().toString(), "0030");
        picker.edtName()->setText(QStringLiteral("005"));
        picker.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    ASSERT_TRUE(OpenRegistered(QStringLiteral("TfrmSltEvnData"), nullptr));
    // The pick is handed over as the table's current record, so the caller reads the chosen
    // setting from there.
    EXPECT_EQ(db().EventRelayTable.fieldByName(QStringLiteral("T_NAME")).asString(), "005");
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TfrmEvnRelay")));
    EXPECT_TRUE(FindSetupForm(QStringLiteral("Kx7EVNRELAY.DBF")));
}

TEST_F(EventRelayFormTest, TheReportPrintsEmptySlotsAsDashes)
{
    open();
    addRelay(QStringLiteral("9"), 5, [this](TfrmEvnRelay &) { row(QStringLiteral("Ag"))->setCheckState(Qt::Checked); });
    form.reset();
    ScriptedReportServices services;
    // Only "Code" gets a translation, so "Kode" on the page proves that the label is looked up,
    // while "Description" prints unchanged.
    services.translations.insert(QStringLiteral("Code"), QStringLiteral("Kode"));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("relays.pdf"));
    DbfQuery query;
    // Equal lower and upper bounds select the single setting 009 and leave out 000, which keeps
    // the listing to one page.
    query.select(station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7EVNRELAY.DBF"),
        DbfCondition::between(QStringLiteral("T_NAME"), QStringLiteral("009"), QStringLiteral("009")),
        { QStringLiteral("T_NAME"), QStringLiteral("T_DESC") });
    const ListingReportMaker maker = FindListingReport(QStringLiteral("Kx7EVNRELAY.DBF"), false);
    ASSERT_TRUE(maker);
    std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
    ASSERT_TRUE(report->report()->prepare().savePdf(pdf));

    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // Runs of blanks and line breaks in the extracted text are reduced to single blanks, so the
    // checks below don't depend on the column layout.
    const QString page = pages.first().simplified();
    EXPECT_TRUE(page.contains(QStringLiteral("Event Relay Setting Report")));
    EXPECT_TRUE(page.contains(QStringLiteral("009 Relay 9 0005")));
    EXPECT_TRUE(page.contains(QStringLiteral("Kode #1 [Ag] Description #1 Door Alarm Triggered")))
        << page.toStdString();
    // One code was ticked, so slot 20 is empty: its stored "00" and empty text both print as a
    // dash.
    EXPECT_TRUE(page.contains(QStringLiteral("Kode #20 [-] Description #20 -")));
}

} // namespace
