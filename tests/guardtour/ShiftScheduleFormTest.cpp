// The guard tour shift and schedule forms offscreen on a temporary station:
// the shift's picks, clear buttons and mode, the fixed "000", the uploads
// through a scripted sender, the schedule's lists at their limit of 50, a
// cancelled edit that stores nothing, the shift picker as the card user form
// uses it, and both listings printed to PDF.

#include "DbfReadBack.h"
#include "GuardTourStation.h"
#include "HangBound.h"
#include "ReportTestSupport.h"
#include "ScriptedSender.h"

#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfQuery.h"
#include "guardtour/TfrmGTSchedSet.h"
#include "guardtour/TfrmGTShiftSet.h"
#include "guardtour/TfrmSltGTShData.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "ui/FormRegistry.h"
#include "ui/TViewResultStringForm.h"
#include "ui/TableGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Fixture giving a test its own station `s` and two scripted pickers. A test sets `pickTimeSet` or
// `pickRoute`, clicks the form's button, and the form takes the tag from the row the picker left
// current. Results are checked on the form's widgets, in the message boxes and in the DBF files
// themselves.
class GTShiftScheduleTest : public ::testing::Test
{
protected:
    GTShiftScheduleTest()
    {
        s.putRow(QStringLiteral("Kx7GTTIMER.DBF"), { { "T_NAME", "003" }, { "T_DESC", "Day" } });
        s.putRow(QStringLiteral("Kx7GTROUTE.DBF"), { { "T_NAME", "012" }, { "T_DESC", "Round" } });
        // The pickers as stand-ins: they leave their table on the row the test names.
        RegisterItemOpener(QStringLiteral("TfrmSltGTTsData"),
            [this](QWidget *, const QString &) { return pickOn(s.db().GTTimerTable, pickTimeSet); });
        RegisterItemOpener(QStringLiteral("TfrmSltGTRtData"),
            [this](QWidget *, const QString &) { return pickOn(s.db().GTRouteTable, pickRoute); });
    }

    // Does what a picker does for its caller: leaves the table on the chosen row and returns true.
    // The index on I_NAME is selected first because findKey looks the tag up through it.
    static bool pickOn(StationTable &t, const QString &tag)
    {
        t.setIndex(QStringLiteral("I_NAME"));
        // An empty tag counts as a cancelled pick: the search is skipped and false is returned.
        return !tag.isEmpty() && t.findKey(tag);
    }
    // Shows the form and waits, at most kHangBoundMs, until its window is exposed. A timeout is
    // recorded as a failure, but the form is still returned; the caller owns it.
    template<class Form> std::unique_ptr<Form> open()
    {
        auto form = std::make_unique<Form>();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return form;
    }
    // Moves the table to the key and then emits rowMoved by hand, so that the form reloads its
    // boxes from the new row. The ASSERT leaves just this helper, so after a missing key the test
    // itself goes on.
    template<class Form> void showRow(Form &form, const QString &key)
    {
        ASSERT_TRUE(form.table().findKey(key)) << key.toStdString();
        emit form.grid()->rowMoved();
    }
    // Boxes since the last clear, as "Line1 / Line2", so that a whole sequence can be compared in
    // one check.
    QStringList shown()
    {
        QStringList out;
        for (const auto &box : s.whole.messages().boxes())
            out << box.lines.Line1 + QStringLiteral(" / ") + box.lines.Line2;
        return out;
    }
    static QStringList entries(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Reads the stored file, not the form's table, and gives a row as its fields joined by '|',
    // for example "007|Night|003|012|1". Rows come in file order, not sorted by tag.
    QStringList shiftRows()
    {
        return DbfReadBack(s.db().SysDataPath() + QStringLiteral("/Kx7GTSHIFT.DBF"),
            { "T_NAME", "T_DESC", "T_TSNO", "T_RTNO", "T_MODE" });
    }
    // Gives a day's stored row as day, count and the fifty shift fields T_SHIFT01 to T_SHIFT50.
    // The result is empty when the day has no row, which makes the prefix checks of the callers
    // fail.
    QString scheduleRow(const char *day)
    {
        QStringList fields { "T_NAME", "T_COUNT" };
        for (int n = 1; n <= 50; ++n)
            fields << QString::asprintf("T_SHIFT%02d", n);
        for (const QString &row : DbfReadBack(s.db().SysDataPath() + QStringLiteral("/Kx7GTSCHED.DBF"), fields))
            if (row.startsWith(QLatin1String(day) + u'|'))
                return row;
        return {};
    }
    // Puts shifts "001" up to count straight into the table, without picks and with mode 0. List
    // row n, counted from 0, is then shift n + 1.
    void addShifts(int count)
    {
        for (int i = 1; i <= count; ++i)
            s.putRow(QStringLiteral("Kx7GTSHIFT.DBF"),
                { { "T_NAME", QString::asprintf("%03d", i) }, { "T_DESC", "S" }, { "T_TSNO", "000" },
                    { "T_RTNO", "000" }, { "T_MODE", "0" } });
    }
    // Finds a button by object name, for buttons the tests reach without an accessor. An unknown
    // name gives null, so the name must match the form exactly.
    QToolButton *tool(QWidget *form, const char *name) { return form->findChild<QToolButton *>(QLatin1String(name)); }

    GuardTourStation s;
    // Read when the picker opens, not when it is registered, so a test sets it just before the
    // click. Left empty, the pick is cancelled.
    QString pickTimeSet;
    QString pickRoute;
};

// The Add and Modify buttons have two roles: the first click starts editing and the next one
// saves. The test follows that cycle through two additions, one modification and the refused row.
TEST_F(GTShiftScheduleTest, ShiftPicksClearButtonsAndMode)
{
    auto form = open<TfrmGTShiftSet>();
    // While browsing, the mode and the picks are locked; the click on Add below unlocks them.
    EXPECT_FALSE(form->cmbMode()->isEnabled());
    EXPECT_FALSE(form->bbnTimerNo()->isEnabled());
    form->bbnAdd()->click();
    EXPECT_EQ(form->bbnTimerNo()->text(), "000");
    EXPECT_TRUE(form->cmbMode()->isEnabled());
    EXPECT_TRUE(form->spbClrRouteNo()->isEnabled());
    form->medName()->setText(QStringLiteral("007"));
    form->edtDesc()->setText(QStringLiteral("Night"));
    pickTimeSet = QStringLiteral("003");
    pickRoute = QStringLiteral("012");
    form->bbnTimerNo()->click();
    form->bbnRouteNo()->click();
    EXPECT_EQ(form->bbnTimerNo()->text(), "003");
    EXPECT_EQ(form->bbnRouteNo()->text(), "012");
    // The index of the entry is what gets stored: 1 here becomes the last field of
    // "007|Night|003|012|1".
    form->cmbMode()->setCurrentIndex(1);
    form->bbnAdd()->click(); // Save

    // A new shift without picks; a clear button sets its pick back to "000".
    form->bbnAdd()->click();
    // pickTimeSet still holds "003", so this click makes a real pick for the clear button to undo.
    form->bbnTimerNo()->click();
    form->spbClrTimerNo()->click();
    EXPECT_EQ(form->bbnTimerNo()->text(), "000");
    form->bbnAdd()->click(); // Save "001"
    EXPECT_TRUE(s.boxes().boxes().empty()) << shown().join(u'|').toStdString();
    // "001" stands after "007" because the file keeps the order of saving. Its second field is
    // empty since no description was typed.
    EXPECT_EQ(shiftRows(), QStringList({ "000|No Access|000|000|0", "007|Night|003|012|1", "001||000|000|0" }));

    // A stored mode "5" shows as Sequential and is stored "0" after Modify.
    s.putRow(QStringLiteral("Kx7GTSHIFT.DBF"), { { "T_NAME", "020" }, { "T_MODE", "5" } });
    showRow(*form, QStringLiteral("020"));
    EXPECT_EQ(form->cmbMode()->currentText(), "Sequential");
    // Nothing is edited between the two clicks, so the stored mode changes from "5" to "0" just
    // because the form writes back what its combo box shows.
    form->bbnMod()->click();
    form->bbnMod()->click(); // Save
    // The row was put in without a time set or route, yet both read back as "000" after the save.
    EXPECT_TRUE(shiftRows().contains(QStringLiteral("020||000|000|0"))) << shiftRows().join(u'\n').toStdString();

    // The fixed "000" is refused.
    s.boxes().clear();
    showRow(*form, QStringLiteral("000"));
    form->bbnMod()->click();
    form->bbnDel()->click();
    // One box for Modify and one for Delete; the list was cleared above so that the count covers
    // these two clicks.
    EXPECT_EQ(s.boxes().boxes().size(), 2u) << shown().join(u'|').toStdString();
    EXPECT_EQ(shiftRows().first(), "000|No Access|000|000|0");
}

// The form hands its upload to the dialog, whose engine sends through the scripted sender. The
// sender's list of lines shows which controllers were addressed and with what data.
TEST_F(GTShiftScheduleTest, ShiftUploadAndDelete)
{
    s.putRow(QStringLiteral("Kx7GTSHIFT.DBF"),
        { { "T_NAME", "007" }, { "T_TSNO", "003" }, { "T_RTNO", "012" }, { "T_MODE", "0" } });
    auto form = open<TfrmGTShiftSet>();
    ScriptedSender sender;
    // A fingerprint controller at 0/4 and a lift controller at 0/5. Neither address may turn up in
    // the sent lines.
    sender.fingerprints = { { 0, 4 } };
    sender.lifts = { { 0, 5 } };
    TSendDataForm dialog(&sender);
    form->setSendDataForm(&dialog);
    showRow(*form, QStringLiteral("007"));
    ModalSafetyNet net;
    // Armed before the click, because the result view is modal and the click does not return until
    // the view is closed.
    auto results = whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); });
    s.boxes().answer(mrYes);
    form->bbnSend()->click();
    EXPECT_EQ(dialog.engine().OperationCode, DownloadOp::SendGTShift);
    // The data is tag, mode, time set and route without separators: 007, 0, 003 and 012 give
    // "0070003012".
    EXPECT_EQ(sender.sent, QStringList({ "0/2 EA:0070003012", "0/3 EA:0070003012", "1/1 EA:0070003012" }));

    // Deleting sends the tag first (63), with the upload question on.
    Globals().RequestUpload = true;
    sender.sent.clear();
    results = whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); });
    // Two questions need a Yes: the deletion and the upload.
    s.boxes().answers({ mrYes, mrYes });
    form->bbnDel()->click();
    // The setting is global to the process, so it is switched off again before it can reach other
    // tests.
    Globals().RequestUpload = false;
    EXPECT_EQ(dialog.engine().OperationCode, DownloadOp::DeleteGTShift);
    EXPECT_EQ(sender.sent, QStringList({ "0/2 E9:007", "0/3 E9:007", "1/1 E9:007" }));
    EXPECT_EQ(shiftRows(), QStringList { "000|No Access|000|000|0" });

    // Only lift and fingerprint controllers ready: nothing is sent.
    s.boxes().clear();
    sender.sent.clear();
    // These are the three addresses that received the lines above; with them out, 0/4 and 0/5 are
    // what remains.
    sender.notReady = { { 0, 2 }, { 0, 3 }, { 1, 1 } };
    s.putRow(QStringLiteral("Kx7GTSHIFT.DBF"), { { "T_NAME", "008" }, { "T_MODE", "0" } });
    showRow(*form, QStringLiteral("008"));
    // The question is answered Yes, so it is the lack of a door controller that stops the upload,
    // not the answer.
    s.boxes().answer(mrYes);
    form->bbnSend()->click();
    EXPECT_EQ(s.boxes().errors(), QStringList { "No active controller!" });
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(GTShiftScheduleTest, ScheduleListsAtTheirLimitAndCancel)
{
    // Ten more than a schedule can hold, so that Include All has to stop short.
    addShifts(60);
    auto form = open<TfrmGTSchedSet>();
    // The rows of the schedule are fixed days: they can be modified, but not added, deleted or
    // renamed.
    EXPECT_FALSE(form->bbnAdd()->isVisible());
    EXPECT_FALSE(form->bbnDel()->isVisible());
    EXPECT_TRUE(form->medName()->isReadOnly());
    EXPECT_EQ(entries(form->lsbShift1()).size(), 60) << "every shift but 000";
    EXPECT_EQ(entries(form->lsbShift1()).first(), "001");

    showRow(*form, QStringLiteral("2"));
    form->bbnMod()->click();
    EXPECT_TRUE(form->medName()->isReadOnly());
    EXPECT_FALSE(form->bbnAdd()->isVisible());
    tool(form.get(), "spbIncAll")->click();
    EXPECT_EQ(entries(form->lsbShift2()).size(), 50);
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("pnlTotGTShiftSel"))->text(), "50");
    // The left list keeps entries that were already included, so row 55 still exists. It is shift
    // "056", outside the included 001 to 050, so the refusal comes from the limit and not from a
    // duplicate.
    form->lsbShift1()->setCurrentRow(55, QItemSelectionModel::ClearAndSelect);
    tool(form.get(), "spbInc")->click();
    // One box for both clicks together.
    EXPECT_EQ(shown(), QStringList { "Maximum record limit exceeded! / Total: 50" });
    form->bbnMod()->click(); // Save
    EXPECT_TRUE(scheduleRow("2").startsWith(QStringLiteral("2|50|001|002|"))) << scheduleRow("2").toStdString();
    EXPECT_TRUE(scheduleRow("2").endsWith(QStringLiteral("|049|050"))) << scheduleRow("2").toStdString();

    // Exclude All then Cancel: nothing is stored.
    showRow(*form, QStringLiteral("2"));
    form->bbnMod()->click();
    tool(form.get(), "spbExcAll")->click();
    EXPECT_EQ(form->lsbShift2()->count(), 0);
    EXPECT_EQ(form->lsbShift1()->count(), 60);
    form->bbnClose()->click(); // Cancel
    // The file still has the fifty shifts although the list on the form was emptied.
    EXPECT_TRUE(scheduleRow("2").startsWith(QStringLiteral("2|50|001|"))) << scheduleRow("2").toStdString();

    // Monday with 002 and 010, duplicates passed over.
    s.boxes().clear();
    showRow(*form, QStringLiteral("2"));
    form->bbnMod()->click();
    tool(form.get(), "spbExcAll")->click();
    // Rows count from 0: 1 is "002" and 9 is "010". The second 1 asks for "002" again and must be
    // refused without changing the list.
    for (int row : { 1, 9, 1 }) {
        form->lsbShift1()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        tool(form.get(), "spbInc")->click();
    }
    EXPECT_EQ(entries(form->lsbShift2()), QStringList({ "002", "010" }));
    EXPECT_EQ(shown(), QStringList { "Record already existed! / Record : (002)" });
    form->bbnMod()->click(); // Save
    // Two used fields leave 48 unused ones. The 192 zeros are cut into groups of four, and each
    // "0000" becomes "|000", an unused field with its separator.
    EXPECT_EQ(scheduleRow("2"), "2|2|002|010" + QString(48 * 4, u'0').replace(QStringLiteral("0000"), "|000"));
}

TEST_F(GTShiftScheduleTest, ScheduleUpload)
{
    addShifts(10);
    auto form = open<TfrmGTSchedSet>();
    ScriptedSender sender;
    sender.fingerprints = { { 0, 4 } };
    sender.lifts = { { 0, 5 } };
    TSendDataForm dialog(&sender);
    form->setSendDataForm(&dialog);
    showRow(*form, QStringLiteral("2"));
    form->bbnMod()->click();
    // With ten shifts in the list, rows 1 and 9 are "002" and "010".
    for (int row : { 1, 9 }) {
        form->lsbShift1()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        tool(form.get(), "spbInc")->click();
    }
    form->bbnMod()->click(); // Save, RequestUpload off: nothing asked
    EXPECT_TRUE(sender.sent.isEmpty());
    showRow(*form, QStringLiteral("2"));
    ModalSafetyNet net;
    auto results = whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); });
    s.boxes().answer(mrYes);
    form->bbnSend()->click();
    EXPECT_EQ(dialog.engine().OperationCode, DownloadOp::SendGTSchedule);
    // Day "2", count "02", then "002" and "010"; the 48 unused places are sent as "000" each,
    // which makes the 144 zeros.
    const QString record = QStringLiteral("202002010") + QString(144, u'0');
    EXPECT_EQ(sender.sent, QStringList({ "0/2 ED:" + record, "0/3 ED:" + record, "1/1 ED:" + record }));
}

// The caller gets two things from the picker: true or false for accepted or cancelled, and the
// chosen row as the current row of the shared GTShiftTable.
TEST_F(GTShiftScheduleTest, ShiftPickerAsTheCardUserFormUsesIt)
{
    addShifts(3);
    RegisterGuardTourForms(); // the real pickers again
    ModalSafetyNet net;
    // Accepted without touching the list, so the row found afterwards comes from the key "002"
    // passed to the opener.
    auto picked = whenModal<TfrmSltGTShData>([](TfrmSltGTShData &picker) { picker.accept(); });
    EXPECT_TRUE(OpenRegisteredFor(QStringLiteral("TfrmSltGTShData"), nullptr, QStringLiteral("002")));
    EXPECT_EQ(s.db().GTShiftTable.fieldByName(QStringLiteral("T_NAME")).asString(), "002");
    auto cancelled = whenModal<TfrmSltGTShData>([](TfrmSltGTShData &picker) { picker.reject(); });
    EXPECT_FALSE(OpenRegisteredFor(QStringLiteral("TfrmSltGTShData"), nullptr, QStringLiteral("003")));

    // Add New opens the shift form.
    bool opened = false;
    // Rejecting the shift form lets the click on Add New return; the flag proves that the form did
    // open.
    auto setup = whenModal<TfrmGTShiftSet>([&](TfrmGTShiftSet &f) {
        opened = true;
        f.reject();
    });
    TfrmSltGTShData picker;
    picker.show();
    picker.bbnAdd()->click();
    EXPECT_TRUE(opened);
}

TEST_F(GTShiftScheduleTest, ListingsPrintModesAndDays)
{
    // The tags become "010", "011" and "017". Mode "7" is neither of the two known modes and is
    // there for the "N/A" in the listing, while the form shows an unknown mode as Sequential.
    for (const char *mode : { "0", "1", "7" })
        s.putRow(QStringLiteral("Kx7GTSHIFT.DBF"),
            { { "T_NAME", QString::asprintf("%03d", 10 + QByteArray(mode).toInt()) }, { "T_MODE", mode } });
    ScriptedReportServices services;
    QTemporaryDir out;
    const struct
    {
        const char *file;
        std::vector<const char *> expected;
    } listings[] = {
        { "Kx7GTSHIFT.DBF", { "Guard Tour Shift Set Setting Report", "Sequential", "Random", "N/A", "Mode" } },
        { "Kx7GTSCHED.DBF",
            { "Guard Tour Schedule Setting Report", "0 (Holiday)", "1 (Sunday)", "7 (Saturday)", "Shift #1",
                "Shift #50", "Monday Set" } },
    };
    for (const auto &l : listings) {
        SCOPED_TRACE(l.file);
        const QString path = out.filePath(QLatin1String(l.file) + QStringLiteral(".pdf"));
        DbfQuery query;
        query.select(s.db().SysDataPath(), QLatin1String(l.file), {}, { QStringLiteral("T_NAME") });
        const ListingReportMaker maker = FindListingReport(QLatin1String(l.file), false);
        // Stops here when no report is registered for the file, since the maker is called next.
        ASSERT_TRUE(maker);
        // Declared after the query, so the report is destroyed first.
        std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
        ASSERT_TRUE(report->report()->exportToPdf(path));
        // The pages are joined so that an expected text may stand on any of them.
        const QString text = pdfPages(path).join(u'\f');
        for (const char *expected : l.expected)
            EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    }
}

} // namespace
