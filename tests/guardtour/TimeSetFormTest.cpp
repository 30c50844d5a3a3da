// The guard tour time set form offscreen on a temporary station: the tag
// box and the Save checks, the fixed row, the window buttons through the
// interval editor, the quick setup and its dialog, a save read back by
// another dBase reader, the upload lines through a scripted sender, and the
// listing printed to PDF.

#include "EntrySweep.h"
#include "GuardTourStation.h"
#include "HangBound.h"
#include "ReportTestSupport.h"
#include "ScriptedSender.h"

#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfQuery.h"
#include "guardtour/TfrmGTInterval.h"
#include "guardtour/TfrmGTTimeSet.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "setup/TEditTimeSetIntervalForm.h"
#include "ui/FormRegistry.h"
#include "ui/TViewResultStringForm.h"
#include "ui/TableGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// Fixture with a fresh station for a test, a way to open the form, and the boxes shown so far.
// Tests drive the form through its widgets, then compare the boxes and the rows stored in
// Kx7GTTIMER.DBF.
class GTTimeSetFormTest : public ::testing::Test
{
protected:
    // The wait for the window is bounded; a timeout is recorded as a failure and the form is
    // returned all the same. The caller owns it.
    std::unique_ptr<TfrmGTTimeSet> open()
    {
        auto form = std::make_unique<TfrmGTTimeSet>();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return form;
    }
    // Gives the boxes since the last clear as "Line1 / Line2", in the order shown.
    QStringList shown()
    {
        QStringList out;
        for (const auto &box : s.whole.messages().boxes())
            out << box.lines.Line1 + QStringLiteral(" / ") + box.lines.Line2;
        return out;
    }

    GuardTourStation s;
};

// Hands the widget a focus-out event directly, as if the user had tabbed away, so the check does
// not depend on real window focus. sendEvent delivers at once: the form has reacted when this
// returns.
void leave(QWidget *edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// A tag is checked at two moments: on leaving the box, and on Save when the box was never left.
// Two tables of cases cover them.
TEST_F(GTTimeSetFormTest, TheTagBoxAndTheSaveChecks)
{
    auto form = open();
    form->bbnAdd()->click();
    EXPECT_EQ(form->medName()->text(), "001");
    const struct
    {
        // "255" is the highest tag accepted and "256" the first refused. A refusal puts back the
        // "001" that Add proposed, not the tag typed before it: "300" follows an accepted "255"
        // and still ends at "001".
        const char *typed;
        const char *shown;
        bool refused;
    } leaving[] = { { "7", "007", false }, { "255", "255", false }, { "300", "001", true }, { "256", "001", true } };
    for (const auto &c : leaving) {
        SCOPED_TRACE(c.typed);
        s.boxes().clear();
        form->medName()->setText(QLatin1String(c.typed));
        leave(form->medName());
        EXPECT_EQ(form->medName()->text(), QLatin1String(c.shown));
        EXPECT_EQ(s.boxes().errors(), c.refused ? QStringList { "Invalid data entry!" } : QStringList());
    }
    // Cancels the addition, so the cases below start from browsing.
    form->bbnClose()->click();

    // The existing row that the "002" case collides with.
    s.putRow(QStringLiteral("Kx7GTTIMER.DBF"), { { "T_NAME", "002" }, { "T_DESC", "There" } });
    const struct
    {
        // "9" has to come last: the refused cases check that no row "009" with the typed
        // description exists, which would fail once it is stored.
        const char *typed;
        QStringList boxes;
        bool stored;
    } saving[] = {
        { "", { "Error : / Invalid blank data entry!" }, false },
        { "000", { "Error : / Invalid data entry!" }, false },
        { "002", { "Record already existed! / Record : (002)" }, false },
        { "9", {}, true },
    };
    for (const auto &c : saving) {
        SCOPED_TRACE(c.typed);
        s.boxes().clear();
        form->bbnAdd()->click();
        form->medName()->setText(QLatin1String(c.typed));
        form->edtDesc()->setText(QStringLiteral("Typed"));
        form->bbnAdd()->click(); // Save, the tag box never left
        EXPECT_EQ(shown(), c.boxes);
        const auto rows = s.rows(QStringLiteral("Kx7GTTIMER.DBF"));
        // "9" is stored as "009", so Save pads the tag itself. While the row is missing, the
        // lookup gives an empty description and the comparison is false.
        EXPECT_EQ(rows.value("009").value("T_DESC") == "Typed", c.stored);
        // The refused duplicate must not have written "Typed" over the existing row.
        EXPECT_EQ(rows.value("002").value("T_DESC"), "There");
        EXPECT_EQ(form->bbnAdd()->text(), "&Add") << "the form leaves adding in every case";
    }
}

TEST_F(GTTimeSetFormTest, TheFixedRowCannotBeModifiedOrDeletedAndCancelStoresNothing)
{
    auto form = open();
    // The form opens on the fixed row; the two refusals below depend on that, hence the ASSERT.
    ASSERT_EQ(form->medName()->text(), "000");
    form->bbnMod()->click();
    form->bbnDel()->click();
    EXPECT_EQ(shown(),
        QStringList({ "Can not modify the default setting! / Record : (000)",
            "Can not delete the default setting! / Record : (000)" }));
    // The caption is unchanged, so the refused click did not start an edit.
    EXPECT_EQ(form->bbnMod()->text(), "&Modify");

    form->bbnAdd()->click();
    form->medName()->setText(QStringLiteral("020"));
    form->edtDesc()->setText(QStringLiteral("Dropped"));
    form->bbnClose()->click(); // Cancel
    EXPECT_FALSE(s.rows(QStringLiteral("Kx7GTTIMER.DBF")).contains(QStringLiteral("020")));
    // The button is Close again, which shows that the form has gone back to browsing.
    EXPECT_EQ(form->bbnClose()->text(), "&Close");
}

// A field of a row as another dBase reader reads it.
QString readBack(GuardTourStation &s, const char *file, const char *name, const char *field)
{
    // Runs a short Python script with the dbfread module, so that the file is judged by code
    // independent of the program's own tables. The file, tag and field travel as arguments and
    // need no quoting inside the script.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, dbfread\n"
                           "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
                           "    if r['T_NAME'] == sys.argv[2]:\n"
                           "        print(r[sys.argv[3]])\n"),
            s.db().SysDataPath() + u'/' + QLatin1String(file), QLatin1String(name), QLatin1String(field) });
    EXPECT_TRUE(python.waitForFinished(60000));
    // Bytes that cannot be decoded or an unknown field raise an exception, which ends Python with
    // a non-zero code. A missing row raises nothing: it prints nothing and gives an empty string.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromLatin1(python.readAllStandardOutput()).trimmed();
}

// Follows the windows from the dialogs to the form's labels, from there to the file on Save, and
// back to the labels when the row is shown again.
TEST_F(GTTimeSetFormTest, WindowsEditedOneByOneOrByTheQuickSetupAndSaved)
{
    ModalSafetyNet net;
    auto form = open();
    // The first and the last of the 32 windows stand for the whole set.
    for (int n : { 1, 32 })
        EXPECT_FALSE(form->bbnMod(n)->isEnabled()) << "browse mode";
    form->bbnAdd()->click();
    EXPECT_TRUE(form->bbnMod(32)->isEnabled());
    EXPECT_TRUE(form->bbnASetup()->isEnabled());
    form->medName()->setText(QStringLiteral("012"));
    form->edtDesc()->setText(QStringLiteral("Night round"));

    // The quick setup: three stations from 08:00, ten minutes apart.
    auto quick = whenModal<TfrmGTInterval>([](TfrmGTInterval &dialog) {
        // The values the dialog starts with: 60 minutes in total and one station.
        EXPECT_EQ(dialog.speGtInterval()->value(), 60);
        EXPECT_EQ(dialog.speGtTotPnt()->value(), 1);
        dialog.speHH()->setValue(8);
        dialog.speGtTimer()->setValue(10);
        dialog.speGtTotPnt()->setValue(3);
        dialog.accept();
    });
    form->bbnASetup()->click();
    // The handler is dropped before the one for the interval editor is armed.
    quick.reset();
    // Windows last ten minutes, and the next one starts a minute after the last one ends: 08:00 to
    // 08:10, 08:11 to 08:21, 08:22 to 08:32. The fourth lies past the three stations and stays at
    // 00:00.
    EXPECT_EQ(form->pnlStart(3)->text(), "08:22");
    EXPECT_EQ(form->pnlEnd(3)->text(), "08:32");
    EXPECT_EQ(form->pnlEnd(4)->text(), "00:00");

    // Window 5 typed overnight: put in order without a question.
    auto editor = whenModal<TEditTimeSetIntervalForm>([](TEditTimeSetIntervalForm &dialog) {
        EXPECT_TRUE(dialog.ValidateInterval);
        // 18:00 to 06:00 has its end before its start; the form must end up with 06:00 to 18:00.
        dialog.setInterval(18, 0, 6, 0);
        dialog.bbnOK()->click();
    });
    form->bbnMod(5)->click();
    editor.reset();
    EXPECT_EQ(form->pnlStart(5)->text(), "06:00");
    EXPECT_EQ(form->pnlEnd(5)->text(), "18:00");
    EXPECT_TRUE(s.boxes().boxes().empty());
    EXPECT_FALSE(s.rows(QStringLiteral("Kx7GTTIMER.DBF")).contains(QStringLiteral("012"))) << "not before Save";

    form->bbnAdd()->click(); // Save
    // The file keeps times as four digits without the colon that the labels show.
    EXPECT_EQ(readBack(s, "Kx7GTTIMER.DBF", "012", "T_START05"), "0600");
    EXPECT_EQ(readBack(s, "Kx7GTTIMER.DBF", "012", "T_END05"), "1800");
    // The second window of the quick setup, untouched by the later edit of window 5.
    EXPECT_EQ(readBack(s, "Kx7GTTIMER.DBF", "012", "T_START02"), "0811");
    EXPECT_EQ(readBack(s, "Kx7GTTIMER.DBF", "012", "T_DESC"), "Night round");

    // Shown again from the table.
    ASSERT_TRUE(form->table().findKey(QStringLiteral("012")));
    // findKey moves just the table; this signal makes the form load the row.
    emit form->grid()->rowMoved();
    EXPECT_EQ(form->medName()->text(), "012");
    EXPECT_EQ(form->pnlStart(5)->text(), "06:00");
    EXPECT_EQ(form->pnlEnd(2)->text(), "08:21");
    EXPECT_EQ(form->pnlEnd(32)->text(), "00:00");
}

// The quick setup and the interval editor as the form opens them, each box
// given what it cannot take and OK pressed every way: refused naming the box,
// or the values given back as the dialog shows them.
TEST_F(GTTimeSetFormTest, TheTimeDialogsGiveBackWhatTheyShowOrNameTheBox)
{
    auto form = open();
    // The dialogs open from buttons that are disabled while browsing, so an addition has to be
    // under way.
    form->bbnAdd()->click();
    const struct
    {
        QPushButton *button;
        // Pairs the object name of a box with the caption that an error message must use for it.
        std::vector<TimeBoxCaption> boxes;
    } dialogs[] = {
        { form->bbnASetup(),
            { { "speHH", "Start From hour" }, { "speMM", "Start From minute" },
                { "speGtInterval", "Total Travelling Time" }, { "speGtTimer", "Point To Point Travelling Time" },
                { "speGtTotPnt", "Total Station" } } },
        { form->bbnMod(1), kIntervalEditorBoxes },
    };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.button->objectName().toStdString());
        QPushButton *button = d.button;
        // The sweep opens the dialog through the button's click and returns a list of mismatches,
        // so an empty list is a pass.
        const QStringList wrong = sweepTimeBoxes(
            s.boxes(), [button] { button->click(); }, "bbnOK", d.boxes);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    }
}

// The dialog is used without being shown. speExit is called by hand with the box that is supposed
// to have been left, because that box decides which other value is recalculated.
TEST_F(GTTimeSetFormTest, TheQuickSetupDialogRecalculates)
{
    TfrmGTInterval dialog;
    dialog.speGtInterval()->setValue(60);
    dialog.speGtTotPnt()->setValue(7);
    dialog.speExit(dialog.speGtTotPnt());
    // 60 minutes over 7 stations is 8.57, rounded down to 8.
    EXPECT_EQ(dialog.speGtTimer()->value(), 8);

    dialog.speGtInterval()->setValue(1440);
    dialog.speGtTimer()->setValue(1);
    dialog.speExit(dialog.speGtTimer());
    // 1440 minutes at one minute apart would give 1440 stations; the result is held at 32, the
    // number of windows in a time set.
    EXPECT_EQ(dialog.speGtTotPnt()->value(), 32);

    // A box left empty: the box's default, then the recalculation.
    const struct
    {
        // `box` is the one left empty, `reset` the one whose value is then checked. They differ in
        // the last case: an empty hour brings the total travelling time back to 60.
        QSpinBox *(TfrmGTInterval::*box)() const;
        QSpinBox *(TfrmGTInterval::*reset)() const;
        int value;
    } blanks[] = {
        { &TfrmGTInterval::speGtInterval, &TfrmGTInterval::speGtInterval, 60 },
        { &TfrmGTInterval::speGtTimer, &TfrmGTInterval::speGtTimer, 60 },
        { &TfrmGTInterval::speGtTotPnt, &TfrmGTInterval::speGtTotPnt, 1 },
        { &TfrmGTInterval::speHH, &TfrmGTInterval::speGtInterval, 60 },
    };
    for (const auto &c : blanks) {
        s.boxes().clear();
        // A new dialog per case, with the checked box first set off its default: 5 where 1 is
        // expected and 30 where 60 is. Without that the last check could pass with no reset at
        // all.
        TfrmGTInterval d;
        (d.*c.reset)()->setValue(c.value == 1 ? 5 : 30);
        QSpinBox *box = (d.*c.box)();
        // The inner line edit is cleared because a spin box itself holds a number and has no empty
        // value.
        box->findChild<QLineEdit *>()->clear();
        d.speExit(box);
        EXPECT_EQ(s.boxes().errors(), QStringList { "Invalid blank data entry!" }) << box->objectName().toStdString();
        EXPECT_EQ((d.*c.reset)()->value(), c.value) << box->objectName().toStdString();
    }
}

// Uploads a time set, deletes it with the upload question on, and then tries again with the door
// controllers not ready. The sender's lines show what left the program.
TEST_F(GTTimeSetFormTest, UploadToEveryReadyDoorControllerAndDeleteBeforeTheRowGoes)
{
    ModalSafetyNet net;
    s.putRow(QStringLiteral("Kx7GTTIMER.DBF"),
        { { "T_NAME", "004" }, { "T_DESC", "Day" }, { "T_START01", "0800" }, { "T_END01", "0810" } });
    ScriptedSender sender;
    // These two stand among the station's controllers but must get no time set.
    sender.fingerprints = { { 0, 4 } };
    sender.lifts = { { 0, 5 } };
    TSendDataForm dialog(&sender);
    auto form = open();
    form->setSendDataForm(&dialog);
    ASSERT_TRUE(form->table().findKey(QStringLiteral("004")));
    emit form->grid()->rowMoved();

    auto results = whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); });
    s.boxes().answer(mrYes);
    form->bbnSend()->click();
    // Two commands a door controller, each a half of 132 characters.
    const QStringList sent = sender.sent;
    // Three door controllers with two commands each. The ASSERT protects the loop, which reads
    // entries 0 to 5.
    ASSERT_EQ(sent.size(), 6) << shown().join(u'|').toStdString();
    EXPECT_EQ(dialog.engine().OperationCode, DownloadOp::SendGTTimeSet);
    const char *targets[] = { "0/2", "0/2", "0/3", "0/3", "1/1", "1/1" };
    for (int i = 0; i < 6; ++i) {
        // Takes what follows the first colon, the data without address and command.
        const QString data = sent.at(i).section(u':', 1);
        EXPECT_TRUE(sent.at(i).startsWith(QLatin1String(targets[i]) + QStringLiteral(" E4:"))) << i;
        EXPECT_EQ(data.size(), 132);
        // The data opens with the number of the half, 1 or 2, and the tag "004". Half of the 32
        // windows at eight digits each makes 128 more, hence the 132 characters.
        EXPECT_EQ(data.left(4), (i % 2 ? "2004" : "1004"));
    }
    // Window 1 follows the four leading characters as start and end, "0800" and "0810".
    EXPECT_EQ(sent.at(0).section(u':', 1).mid(4, 8), "08000810");

    // Delete with RequestUpload: operation 55 with the tag while the row is still there.
    Globals().RequestUpload = true;
    s.boxes().clear();
    bool rowThereWhenAsked = false;
    // Runs while the question is on screen, so it catches whether the row still exists at that
    // moment; after the click it would be too late to tell.
    s.boxes().onBox = [&](const ScriptedMessageService::Box &box) {
        if (box.lines.Line1 == "Update this setting to the controller?")
            rowThereWhenAsked = s.rows(QStringLiteral("Kx7GTTIMER.DBF")).contains(QStringLiteral("004"));
    };
    s.boxes().answers({ mrYes, mrYes });
    results = whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); });
    form->bbnDel()->click();
    // The hook refers to a local variable of this test, so it is removed as soon as the deletion
    // is done.
    s.boxes().onBox = nullptr;
    Globals().RequestUpload = false;
    EXPECT_TRUE(rowThereWhenAsked);
    EXPECT_EQ(dialog.engine().OperationCode, DownloadOp::DeleteGTTimeSet);
    // The sender still holds the six upload lines; the deletion's lines start after them. They
    // carry just the tag.
    EXPECT_EQ(sender.sent.mid(6), QStringList({ "0/2 E3:004", "0/3 E3:004", "1/1 E3:004" }));
    EXPECT_FALSE(s.rows(QStringLiteral("Kx7GTTIMER.DBF")).contains(QStringLiteral("004")));

    // Only lift and fingerprint controllers: nothing goes.
    ScriptedSender others;
    others.fingerprints = { { 0, 4 } };
    others.lifts = { { 0, 5 } };
    // The three door controllers of the first upload are out, which leaves the fingerprint and
    // lift controllers.
    others.notReady = { { 0, 2 }, { 0, 3 }, { 1, 1 } };
    TSendDataForm othersDialog(&others);
    form->setSendDataForm(&othersDialog);
    s.boxes().clear();
    // With the question answered Yes, nothing but the missing door controllers can hold the upload
    // back.
    s.boxes().answer(mrYes);
    form->bbnSend()->click();
    EXPECT_EQ(s.boxes().errors(), QStringList { "No active controller!" });
    EXPECT_TRUE(others.sent.isEmpty());
}

TEST_F(GTTimeSetFormTest, TheListingPrintsStationsAndTimes)
{
    ScriptedReportServices services;
    // A translation for "Station" shows whether the label passes through the translations on its
    // way to the page.
    services.translations = { { "Station", "Poste" } };
    // Only the first and the last window are filled, so the two ends of the listing can be
    // recognised by their times.
    s.putRow(QStringLiteral("Kx7GTTIMER.DBF"),
        { { "T_NAME", "003" }, { "T_DESC", "Patrol" }, { "T_START01", "0800" }, { "T_END01", "0810" },
            { "T_START32", "2350" }, { "T_END32", "2359" } });
    s.db().GTTimerTable.close();
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("listing.pdf"));
    DbfQuery query;
    query.select(s.db().SysDataPath(), QStringLiteral("Kx7GTTIMER.DBF"), {}, { QStringLiteral("T_NAME") });
    const ListingReportMaker maker = FindListingReport(QStringLiteral("Kx7GTTIMER.DBF"), false);
    // The maker is called right after this, so a missing registration has to end the test here.
    ASSERT_TRUE(maker);
    std::unique_ptr<ReportForm> report(maker.make(query, nullptr));
    ASSERT_TRUE(report->report()->exportToPdf(path));
    const QString text = pdfPages(path).join(u'\f');
    // The stored "0800" must come out as "08:00", and the labels must run from station 1 to 32.
    for (const char *expected : { "Guard Tour Time Set Setting Report", "Poste #1", "Poste #32", "Zone #4", "08:00",
             "08:10", "23:59", "Patrol" })
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Station #")) << "the station label is translated";
}

} // namespace
