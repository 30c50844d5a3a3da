// The time set and time zone forms offscreen on a temporary station: the
// number edit and the Save checks of both (tables of typed numbers), the
// interval editor (a table of tag, answer and order), the time set form's
// interval panels and buttons, the download lines of both settings, and
// both listing reports printed to PDF.

#include "DialogTestSupport.h"
#include "EntrySweep.h"
#include "ReportTestSupport.h"
#include "ScriptedSender.h"
#include "TimeSettingStation.h"

#include "dbase/DbfQuery.h"
#include "kit/SendToControllers.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "setup/TEditTimeSetIntervalForm.h"
#include "setup/TfrmTimeSet.h"
#include "setup/TfrmTimeZone.h"
#include "ui/FormRegistry.h"
#include "ui/TableGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Drives the time set and time zone forms by button clicks and key events, then compares the
// widgets, the recorded message boxes and the table rows with expected values. Cases that hold for
// both forms loop over kForms, which pairs a form with its table. Most tests get a fresh station
// holding the rows "000" and "001"; the interval editor's rule table needs only a message service
// of its own. The last tests leave the widgets: one compares download lines built from rows, the
// other searches the text of printed listings.
class TimeSetFormTest : public ::testing::Test
{
protected:
    // The flag is a global and outlives a test, so it is set again for each one, after the station
    // member has been built.
    TimeSetFormTest() { Globals().RequestUpload = false; }

    // Shows the form and waits for its window to be exposed. The check is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    template<class Form> std::unique_ptr<Form> open()
    {
        auto form = std::make_unique<Form>();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return form;
    }

    TimeSettingStation fixture;
};

// Types into the number edit: digits and letters as keys, a blank as a move
// over one place (the mask's way of leaving one out).
void typeNumber(QLineEdit *edit, const QString &typed)
{
    // In a masked edit the cursor decides which place a key fills, so typing has to start from the
    // first one.
    edit->clear();
    edit->setCursorPosition(0);
    // Real key events pass through the mask and can be refused by it, which setText would not
    // show. For "1 2" the Right key leaves the middle place blank.
    for (const QChar c : typed) {
        if (c == u' ')
            QTest::keyClick(edit, Qt::Key_Right);
        else
            QTest::keyClicks(edit, QString(c));
    }
}

// Hands the edit a focus loss directly, without depending on where the offscreen focus really is.
// sendEvent is synchronous, so the checks done on leaving have finished when this returns.
void leave(QLineEdit *edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// What a test needs to run the same steps on either form. The table is a pointer to member because
// each test has its own database; it is applied to fixture.db() with ".*".
struct FormMaker
{
    const char *name;
    std::function<std::unique_ptr<NumberedSetupForm>()> make;
    StationTable TPortalisDB::*table;
};

// The lambdas build a form only when called, so this array can be set up at program start, before
// there is a station.
const FormMaker kForms[] = {
    { "time set", [] { return std::unique_ptr<NumberedSetupForm>(new TfrmTimeSet); }, &TPortalisDB::TimeSetTable },
    { "time zone", [] { return std::unique_ptr<NumberedSetupForm>(new TfrmTimeZone); }, &TPortalisDB::TimeZoneTable },
};

TEST_F(TimeSetFormTest, LeavingTheNumberPadsItOrRefusesIt)
{
    // Every refused number falls back to "002", the number Add offers while the table holds only
    // "000" and "001". Nothing is saved here, so the offer is the same in each row.
    const struct
    {
        const char *typed;
        const char *shown;
        bool refused;
    } cases[] = {
        { "7", "007", false }, { "42", "042", false }, { "255", "255", false },
        { "a7b", "007", false }, // only digits are typed
        { "300", "002", true }, { "256", "002", true }, { "1 2", "002", true }, // a blank between digits is no number
    };
    for (const FormMaker &maker : kForms) {
        std::unique_ptr<NumberedSetupForm> form = maker.make();
        form->show();
        // One Add serves all the cases: a refusal on leaving corrects the number but does not end
        // the add mode.
        form->bbnAdd()->click();
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(maker.name) + ": " + c.typed);
            fixture.boxes.clear();
            typeNumber(form->numberEdit(), QLatin1String(c.typed));
            leave(form->numberEdit());
            EXPECT_EQ(form->numberEdit()->text(), QLatin1String(c.shown));
            // Compares the whole list, so a second box for the same mistake would fail as well.
            EXPECT_EQ(fixture.boxes.errors(), c.refused ? QStringList { "Invalid data entry!" } : QStringList());
        }
    }
}

TEST_F(TimeSetFormTest, SaveTakesOnlyNewNumbersFrom2To255)
{
    // "000" and "001" exist in the table, yet they are refused as invalid and not as duplicates:
    // the range is checked before the lookup. "002" is in range and so reaches the duplicate
    // check.
    const struct
    {
        const char *typed;
        QStringList boxes; // "line 1 / line 2"
        const char *stored; // empty: nothing written
    } cases[] = {
        { "7", {}, "007" },
        { "000", { "Error : / Invalid data entry!" }, "" },
        { "001", { "Error : / Invalid data entry!" }, "" },
        { "256", { "Error : / Invalid data entry!" }, "" },
        { "1 2", { "Error : / Invalid data entry!" }, "" },
        { "002", { "Record already existed! / Record : (002)" }, "" },
    };
    for (const FormMaker &maker : kForms) {
        // Bound once per form, since each form writes to its own table and its rows are counted
        // there.
        StationTable &t = fixture.db().*(maker.table);
        std::unique_ptr<NumberedSetupForm> form = maker.make();
        form->show();
        // "002" exists.
        form->bbnAdd()->click();
        // The first click starts a record with the offered "002" and this one saves it, so that
        // the last case meets a duplicate.
        form->bbnAdd()->click();
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(maker.name) + ": " + c.typed);
            fixture.boxes.clear();
            const int before = t.recordCount();
            // Starts a new record only from browse mode, because the same button means Save while
            // adding. Each case therefore relies on the one before having ended in browse mode.
            form->bbnAdd()->click();
            typeNumber(form->numberEdit(), QLatin1String(c.typed));
            QTest::keyClicks(form->edtDesc(), QStringLiteral("Typed"));
            // Neither click() nor the key events sent to the description move the focus, so the
            // check on leaving has not run. Save must pad "7" to "007" and refuse bad numbers by
            // itself.
            form->bbnAdd()->click(); // Save, the number never left
            QStringList shown;
            for (const auto &box : fixture.boxes.boxes())
                shown << box.lines.Line1 + " / " + box.lines.Line2;
            EXPECT_EQ(shown, c.boxes);
            // An empty string starts with its terminating null, so *c.stored is false and the
            // count must stay as it was.
            EXPECT_EQ(t.recordCount(), before + (*c.stored ? 1 : 0));
            if (*c.stored) {
                // findKey also moves the table to the row, and the description is read from there;
                // without a match the next line would read some other row.
                ASSERT_TRUE(t.findKey(QLatin1String(c.stored)));
                EXPECT_EQ(t.fieldByName(QStringLiteral("T_DESC")).asString(), "Typed");
            }
            // A tag of 0 on the Close button marks browse mode. It is expected after a refused
            // Save too, which drops the typed record.
            EXPECT_EQ(form->bbnClose()->property("tag").toInt(), 0) << "back in browse mode";
        }
    }
}

TEST_F(TimeSetFormTest, FixedRowsCannotBeModifiedOrDeleted)
{
    for (const FormMaker &maker : kForms) {
        std::unique_ptr<NumberedSetupForm> form = maker.make();
        form->show();
        for (const char *key : { "000", "001" }) {
            SCOPED_TRACE(std::string(maker.name) + ": " + key);
            // Only moves the table; the grid has to be told to follow before the buttons act on
            // that row.
            ASSERT_TRUE((fixture.db().*(maker.table)).findKey(QLatin1String(key)));
            form->grid()->followTable(); // the row chosen in the grid
            fixture.boxes.clear();
            form->bbnMod()->click();
            form->bbnDel()->click();
            QStringList shown;
            for (const auto &box : fixture.boxes.boxes())
                shown << box.lines.Line1 + " / " + box.lines.Line2;
            const QString record = QStringLiteral("Record : (%1)").arg(QLatin1String(key));
            // Exactly two boxes, one for each click: Delete is refused at once, with no question
            // to confirm it first.
            EXPECT_EQ(shown,
                (QStringList { "Can not modify the default setting! / " + record,
                    "Can not delete the default setting! / " + record }));
            EXPECT_EQ(form->bbnClose()->property("tag").toInt(), 0);
        }
    }
}

TEST(TimeSetIntervalEditor, OkPutsAReversedIntervalInOrderAsTheTagSays)
{
    // There is no station here, so the test brings its own recorder for the boxes.
    ScriptedMessageService boxes;
    // The values index the intervals array below, so both must keep the same order.
    enum Order { Before, Equal, After };
    // With tag 0 a reversed interval is swapped silently: 22:00-06:00 becomes 06:00-22:00. With
    // tag 1 the user is asked first; Yes swaps, while No and Cancel both set 00:00-00:00. Equal
    // bounds do not count as reversed. With ValidateInterval off the interval is returned as
    // typed, even with tag 1.
    const struct
    {
        int tag;
        int answer; // to the overnight question, when asked
        Order order;
        bool validate;
        const char *result;
        bool asked;
    } cases[] = {
        { 0, 0, Before, true, "08:00-12:00", false },
        { 1, 0, Before, true, "08:00-12:00", false },
        { 0, 0, Equal, true, "10:00-10:00", false },
        { 1, 0, Equal, true, "10:00-10:00", false },
        { 0, 0, After, true, "06:00-22:00", false },
        { 1, mrYes, After, true, "06:00-22:00", true },
        { 1, mrNo, After, true, "00:00-00:00", true },
        { 1, mrCancel, After, true, "00:00-00:00", true },
        { 1, 0, After, false, "22:00-06:00", false },
    };
    const int intervals[][4] = { { 8, 0, 12, 0 }, { 10, 0, 10, 0 }, { 22, 0, 6, 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << ", order " << c.order << ", answer " << c.answer);
        boxes.clear();
        // The answer has to be waiting before OK is clicked, since the question comes up inside
        // that click.
        if (c.asked)
            boxes.answer(c.answer);
        TEditTimeSetIntervalForm editor;
        editor.setProperty("tag", c.tag);
        editor.ValidateInterval = c.validate;
        const int *v = intervals[c.order];
        editor.setInterval(v[0], v[1], v[2], v[3]);
        editor.show();
        editor.bbnOK()->click();
        // Accepted is expected in every row: answering No or Cancel to the question clears the
        // interval but still closes the editor as OK.
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        EXPECT_EQ(QString::asprintf("%02d:%02d-%02d:%02d", editor.StartHour()->value(), editor.StartMin()->value(),
                      editor.EndHour()->value(), editor.EndMin()->value()),
            QLatin1String(c.result));
        // An ASSERT, because the lines below index the first box.
        ASSERT_EQ(boxes.boxes().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.boxes()[0].lines.Line1, "Invalid data entry!");
            EXPECT_EQ(boxes.boxes()[0].lines.Line2, "Over Night Time Setting is not allowed. Continue?");
        }
    }
}

TEST_F(TimeSetFormTest, IntervalsAreEditedInThePanelsAndStoredOnlyBySave)
{
    ModalSafetyNet net;
    // The file keeps times as four digits, "0830", while the panels show them with a colon,
    // "08:30".
    fixture.putTimeSet({ { "T_NAME", "010" }, { "T_DESC", "Office" }, { "T_START01", "0830" }, { "T_END01", "1730" },
        { "T_START02", "0000" }, { "T_END02", "0000" }, { "T_START03", "0000" }, { "T_END03", "0000" } });
    auto form = open<TfrmTimeSet>();
    ASSERT_TRUE(form->table().findKey(QStringLiteral("010")));
    // Rows count from 0 in key order: "000", "001", then "010".
    form->grid()->selectRow(2);
    EXPECT_EQ(form->medTSNo()->text(), "010");
    EXPECT_EQ(form->pnlStart(1)->text(), "08:30");
    EXPECT_EQ(form->pnlEnd(1)->text(), "17:30");
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(form->btnModIS(n)->isEnabled()) << "browse mode";

    form->bbnMod()->click();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(form->btnModIS(n)->isEnabled()) << "modify mode";
    // Interval 2 typed overnight: put in order without a question.
    auto watch = whenModal<TEditTimeSetIntervalForm>([](TEditTimeSetIntervalForm &editor) {
        // The handler runs inside the modal editor, so it is set up before the button that opens
        // it is clicked. The title shows that button 2 reached interval 2.
        EXPECT_EQ(editor.windowTitle(), "Interval Set 2 - Modify");
        EXPECT_EQ(editor.StartHour()->value(), 0);
        // Reversed on purpose: 22:00 to 06:15 must come back as 06:15 to 22:00.
        editor.setInterval(22, 0, 6, 15);
        editor.bbnOK()->click();
    });
    // Returns only after the handler has closed the editor, so the panels can be read on the next
    // line.
    form->btnModIS(2)->click();
    EXPECT_EQ(form->pnlStart(2)->text(), "06:15");
    EXPECT_EQ(form->pnlEnd(2)->text(), "22:00");
    EXPECT_TRUE(fixture.boxes.boxes().empty());
    // Cancel in the editor keeps the panels.
    auto cancel = whenModal<TEditTimeSetIntervalForm>([](TEditTimeSetIntervalForm &editor) {
        // The editor starts from the panel of its own interval, 08:30, and not from the values
        // typed for interval 2.
        EXPECT_EQ(editor.StartHour()->value(), 8);
        EXPECT_EQ(editor.StartMin()->value(), 30);
        // Differs from 08:30-17:30 in every box, so a Cancel that wrote anything back would show
        // in the panel.
        editor.setInterval(1, 1, 2, 2);
        editor.bbnCancel()->click();
    });
    form->btnModIS(1)->click();
    EXPECT_EQ(form->pnlStart(1)->text(), "08:30");
    // The new bounds so far live only in the panels. fileRow moves the table's cursor, and asking
    // for "010" leaves it on the row being modified.
    EXPECT_EQ(fixture.fileRow(fixture.db().TimeSetTable, "010").value("T_START02"), "0000") << "not before Save";

    form->bbnMod()->click(); // Save
    const auto row = fixture.fileRow(fixture.db().TimeSetTable, "010");
    // Save drops the colon again: "06:15" is stored as "0615".
    EXPECT_EQ(row.value("T_START02"), "0615");
    EXPECT_EQ(row.value("T_END02"), "2200");
    EXPECT_EQ(row.value("T_START01"), "0830");
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(form->btnModIS(n)->isEnabled()) << "browse mode again";

    // Add offers "002" with empty intervals; Cancel disables the buttons again.
    form->bbnAdd()->click();
    EXPECT_EQ(form->medTSNo()->text(), "002");
    EXPECT_EQ(form->pnlEnd(1)->text(), "00:00");
    EXPECT_TRUE(form->btnModIS(3)->isEnabled());
    // While adding, Close acts as Cancel: the form stays open and goes back to browse mode.
    form->bbnClose()->click();
    EXPECT_FALSE(form->btnModIS(3)->isEnabled());
}

// The interval editor as the time set form opens it, each box given what it
// cannot take and OK pressed every way: refused naming the box, or the
// interval given back as the editor shows it.
TEST_F(TimeSetFormTest, TheIntervalEditorGivesBackWhatItShowsOrNamesTheBox)
{
    fixture.putTimeSet({ { "T_NAME", "010" }, { "T_DESC", "Office" }, { "T_START01", "0830" }, { "T_END01", "1730" },
        { "T_START02", "0000" }, { "T_END02", "0000" }, { "T_START03", "0000" }, { "T_END03", "0000" } });
    auto form = open<TfrmTimeSet>();
    ASSERT_TRUE(form->table().findKey(QStringLiteral("010")));
    form->grid()->selectRow(2);
    // The interval buttons work only in modify or add mode, and click() on a disabled button does
    // nothing, so the sweep needs this first.
    form->bbnMod()->click();
    // The lambda is how the sweep opens the editor, on interval 1. Each mismatch comes back as a
    // line of text, so an empty list means that every box passed.
    const QStringList wrong = sweepTimeBoxes(
        fixture.boxes, [&] { form->btnModIS(1)->click(); }, "bbnOK", kIntervalEditorBoxes);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST_F(TimeSetFormTest, DownloadLinesOfTimeSetsAndTimeZones)
{
    const SettingRow timeSet150 { { "T_NAME", "150" }, { "T_START01", "0800" }, { "T_END01", "1200" },
        { "T_START02", "1300" }, { "T_END02", "1800" }, { "T_START03", "0000" }, { "T_END03", "0000" } };
    // Has real times, so that the deleted line shows they are replaced by zeros.
    const SettingRow timeSet020 { { "T_NAME", "020" }, { "T_START01", "0800" }, { "T_END01", "1200" } };
    const SettingRow zone201 { { "T_NAME", "201" }, { "T_SUN", "002" }, { "T_MON", "010" }, { "T_TUE", "010" },
        { "T_WED", "010" }, { "T_THU", "010" }, { "T_FRI", "010" }, { "T_SAT", "001" }, { "T_HL1", "000" },
        { "T_HL2", "000" } };
    // The name alone is enough, as the row is refused for its number: 256 is just past the limit
    // of 255.
    const SettingRow name256 { { "T_NAME", "256" } };
    const SettingRow nameLetters { { "T_NAME", "2x1" } };
    const QList<SettingRow> doorA03 { SettingRow { { "T_NAME", "DOOR-A" }, { "T_BUSNO", "00" }, { "T_ADDR", "03" } } };
    const QList<SettingRow> doorA115 { SettingRow { { "T_NAME", "DOOR-A" }, { "T_BUSNO", "01" }, { "T_ADDR", "15" } } };
    // The forms are not shown; they are needed only for their descriptors, which say how a row
    // becomes a download line.
    const TfrmTimeSet timeSets;
    const TfrmTimeZone timeZones;
    const UploadDescriptor &op6 = *timeSets.descriptor().upload;
    const UploadDescriptor &op9 = *timeZones.descriptor().upload;
    EXPECT_EQ(op6.operation, DownloadOp::SendTimeSet);
    EXPECT_EQ(op9.operation, DownloadOp::SendTimeZone);
    // For time set 150 the line reads "2", the door name padded to 12 places, bus "00", address
    // "03", "50" as the last two digits of the number, then the six times. Time zone 201 has "01"
    // there, followed by nine time set numbers of three digits, Sunday to Saturday and both
    // holiday types. Deleting keeps the front part and fills the rest with zeros.
    const struct
    {
        const char *name;
        // References to the objects above; the length check below relies on this to tell the two
        // kinds apart by address.
        const UploadDescriptor &upload;
        const SettingRow &row;
        bool deleting;
        const QList<SettingRow> &controllers;
        QString line;
        QString error;
    } cases[] = {
        { "time set 150", op6, timeSet150, false, doorA03, "2DOOR-A      000350080012001300180000000000", {} },
        { "time set 020 deleted", op6, timeSet020, true, doorA03, "0DOOR-A      000320" + QString(24, u'0'), {} },
        { "time zone 201", op9, zone201, false, doorA115, "3DOOR-A      011501002010010010010010001000000", {} },
        { "time zone 201 deleted", op9, zone201, true, doorA115, "3DOOR-A      011501" + QString(27, u'0'), {} },
        { "a name of 256", op6, name256, false, doorA03, {}, "Invalid data entry!" },
        { "a name that is no number", op9, nameLetters, true, doorA03, {}, "Invalid data entry!" },
    };
    ScriptedSender sender;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const UploadLines out = BuildUploadLines(c.upload, c.row, c.deleting, c.controllers, sender);
        EXPECT_EQ(out.lines, c.line.isEmpty() ? QStringList() : QStringList { c.line });
        EXPECT_EQ(out.errors, c.error.isEmpty() ? QStringList() : QStringList { c.error });
        if (!c.line.isEmpty()) {
            // 1 + 12 + 2 + 2 + 2 = 19 places in front, then 6 x 4 = 24 for a time set, giving 43,
            // or 9 x 3 = 27 for a time zone, giving 46.
            EXPECT_EQ(out.lines.first().size(), &c.upload == &op6 ? 43 : 46);
        }
    }
}

// The listing of a table through the report registry, as the report options dialog makes it.
QString printed(TimeSettingStation &fixture, const char *fileName)
{
    // The directory and the PDF go away on return, so the text is taken out before that.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("listing.pdf"));
    DbfQuery query;
    query.select(fixture.db().SysDataPath(), QLatin1String(fileName), {}, { QStringLiteral("T_NAME") });
    const ListingReportMaker maker = FindListingReport(QLatin1String(fileName), false);
    EXPECT_TRUE(maker);
    if (!maker)
        return {};
    // Declared after the query, so the form is destroyed first and the query it was made with
    // outlives it.
    std::unique_ptr<ReportForm> form(maker.make(query, nullptr));
    EXPECT_TRUE(form->report()->exportToPdf(path));
    // Pages are joined by a form feed, which \s in the patterns below also matches.
    return pdfPages(path).join(u'\f');
}

TEST_F(TimeSetFormTest, ListingsPrintBoundsAndTheTimeSetsOfEachDay)
{
    ScriptedReportServices services;
    // Only Saturday has a translation, so the other day labels are expected in English.
    services.translations = { { "Saturday", "Samedi" } };
    fixture.putTimeSet({ { "T_NAME", "010" }, { "T_DESC", "Shop" }, { "T_START01", "0830" }, { "T_END01", "1730" },
        { "T_START02", "0000" }, { "T_END02", "0000" }, { "T_START03", "0000" }, { "T_END03", "0000" } });
    // Sunday points to the "010" row above, while Monday's "077" has no time set at all; the two
    // cover a found and a missing reference.
    fixture.putTimeZone({ { "T_NAME", "020" }, { "T_DESC", "Week" }, { "T_SUN", "010" }, { "T_MON", "077" },
        { "T_TUE", "001" }, { "T_WED", "001" }, { "T_THU", "001" }, { "T_FRI", "001" }, { "T_SAT", "000" },
        { "T_HL1", "000" }, { "T_HL2", "000" } });
    // The listing's query opens the files by path and not through these tables, so both are closed
    // first.
    fixture.db().TimeSetTable.close();
    fixture.db().TimeZoneTable.close();

    const QString sets = printed(fixture, "Kx7TIMESET.DBF");
    EXPECT_TRUE(sets.contains("Time Set Setting Report"));
    for (const char *text : { "Interval Set#1", "Interval Set#2", "Interval Set#3", "08:30", "17:30", "Shop" })
        EXPECT_TRUE(sets.contains(QLatin1String(text))) << text << "\n" << sets.toStdString();
    EXPECT_FALSE(sets.contains("Interval Set #")) << "no blank before the number";

    const QString zones = printed(fixture, "Kx7TIMEZONE.DBF");
    EXPECT_TRUE(zones.contains("Time Zone Setting Report"));
    // The zone row holds only "010"; the description and the three intervals come from that time
    // set. The spacing is left open because it depends on how the text is taken from the PDF.
    static const QRegularExpression sunday(
        QStringLiteral("Sunday :\\s+010\\s+\\[Shop\\]\\s+\\[08:30 - 17:30,00:00 - 00:00,00:00 - 00:00\\]"));
    EXPECT_TRUE(sunday.match(zones).hasMatch()) << zones.toStdString();
    // A number without a time set still prints, with "-" in place of both its description and its
    // intervals.
    static const QRegularExpression missing(QStringLiteral("Monday :\\s+077\\s+\\[-\\]\\s+\\[-\\]"));
    EXPECT_TRUE(missing.match(zones).hasMatch());
    EXPECT_TRUE(zones.contains("Samedi :")) << "the label translated without \" :\"";
    EXPECT_TRUE(zones.contains("Holiday Type II :"));
}

} // namespace
