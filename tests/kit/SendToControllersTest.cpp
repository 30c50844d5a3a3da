// The upload step of the setup forms against a scripted sender: the lines it
// builds for each kind of target (a table of cases), and the whole step with
// the download dialog and the result window.

#include "DialogTestSupport.h"
#include "UploadStation.h"

#include "comm/download/SettingRecordWriter.h"
#include "kit/SendToControllers.h"
#include "ui/TViewResultStringForm.h"

#include <QPlainTextEdit>

namespace {

// A record of the test setting: a value of four digits (zeros when deleting)
// and the kind of controller it was made for, after the number 7 with its
// type digit ("007") where the setting is typed.
UploadDescriptor testUpload(
    UploadDescriptor::Targets targets = UploadDescriptor::Targets::EveryReadyController, bool typed = false)
{
    // The descriptor is returned by value and its record function runs later, so the function
    // captures typed by copy.
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendTimeSet;
    upload.typeDigit = typed;
    upload.targets = targets;
    upload.record = [typed](const SettingRow &row, const SettingTarget &target, bool deleting) {
        RecordWriter w;
        if (typed)
            w.raw(numberedPrefix(207));
        // Fills up to four digits: "42" becomes 0042, and a deletion gives 0000 whatever the row
        // holds. A value such as "4x" is reported as an error that names the field.
        w.numberOf(QStringLiteral("T_VALUE"), deleting ? QStringLiteral("0") : row.text(QStringLiteral("T_VALUE")), 4);
        // The last letter shows which kind of target the record was made for. Lift is asked first,
        // so a target that is both would give L.
        w.raw(target.lift ? QStringLiteral("L") : target.fingerprint ? QStringLiteral("F") : QStringLiteral("D"));
        return w.result();
    };
    return upload;
}

class SendToControllersTest : public ::testing::Test
{
protected:
    UploadStation fixture;
    SettingRow row { { QStringLiteral("T_VALUE"), QStringLiteral("42") } };
};

TEST_F(SendToControllersTest, BuildsOneLinePerReadyTargetWithItsHeader)
{
    using T = UploadDescriptor::Targets;
    // Bus 1, address 15 is CONTROLLER12, which is why its lines end in F.
    fixture.sender.fingerprints = { { 1, 15 } };
    const SettingRow own { { QStringLiteral("T_VALUE"), QStringLiteral("42") },
        { QStringLiteral("T_CTRLTAG"), QStringLiteral("CONTROLLER12") },
        { QStringLiteral("T_BUSNO"), QStringLiteral("01") }, { QStringLiteral("T_ADDR"), QStringLiteral("15") } };
    // Names the idle controller at bus 00, address 02, so no line is built and anyReady stays
    // false.
    const SettingRow ownIdle { { QStringLiteral("T_VALUE"), QStringLiteral("42") },
        { QStringLiteral("T_CTRLTAG"), QStringLiteral("IDLE") }, { QStringLiteral("T_BUSNO"), QStringLiteral("00") },
        { QStringLiteral("T_ADDR"), QStringLiteral("02") } };
    const SettingRow bad { { QStringLiteral("T_VALUE"), QStringLiteral("4x") } };
    struct Case
    {
        const char *name;
        UploadDescriptor upload;
        // A reference, so each row must outlive the table of cases; the rows are declared above it
        // or belong to the fixture.
        const SettingRow &row;
        bool deleting;
        QStringList lines;
        bool anyReady;
        QStringList errors;
    };
    // A line is the name filled with blanks to 12 characters, two digits of bus, two of address,
    // then the record: A, 11 blanks, 00, 01, 0042D. Where two string literals stand without a
    // comma they join into one line, so the first case expects three lines, not four. The last
    // case has ready controllers but no lines, and its error comes once although three controllers
    // would get the record.
    const Case cases[] = {
        { "every ready controller: names of 1 and 12 characters, the idle one skipped", testUpload(), row, false,
            { "A           00010042D",
                "CONTROLLER120115"
                "0042F",
                "LIFT        00030042L" },
            true, {} },
        { "a type digit leads the line", testUpload(T::EveryReadyController, true), row, false,
            { "3A           0001070042D", "3CONTROLLER120115070042F", "3LIFT        0003070042L" }, true, {} },
        { "deleting sends the cleared record", testUpload(), row, true,
            { "A           00010000D",
                "CONTROLLER120115"
                "0000F",
                "LIFT        00030000L" },
            true, {} },
        { "lift controllers only", testUpload(T::LiftControllers), row, false, { "LIFT        00030042L" }, true, {} },
        { "the row's own controller", testUpload(T::OwnController), own, false,
            { "CONTROLLER120115"
              "0042F" },
            true, {} },
        { "the row's own controller not ready", testUpload(T::OwnController), ownIdle, false, {}, false, {} },
        { "a record that cannot be made, named once", testUpload(), bad, false, {}, true,
            { "T_VALUE \"4x\": not a number" } },
    };
    const QList<SettingRow> controllers = ControllerRows();
    // Three ready controllers and the idle one; the expected lines below rest on exactly these.
    ASSERT_EQ(controllers.size(), 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const UploadLines out = BuildUploadLines(c.upload, c.row, c.deleting, controllers, fixture.sender);
        EXPECT_EQ(out.lines, c.lines);
        EXPECT_EQ(out.anyReady, c.anyReady);
        EXPECT_EQ(out.errors, c.errors);
    }

    // The assignment replaces the whole list, so the idle controller 0/2 is named along with the
    // other three.
    fixture.sender.notReady = { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 15 } };
    const UploadLines none = BuildUploadLines(testUpload(), row, false, controllers, fixture.sender);
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_FALSE(none.anyReady);
}

TEST_F(SendToControllersTest, RunsTheDownloadDialogAndShowsItsResultLines)
{
    ModalSafetyNet net;
    QStringList shown;
    // Set up before the call, because the result window is modal and opens inside it. The text is
    // copied before accept() closes the window.
    auto watch = whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
        shown = view.ResultMemo()->toPlainText().split(u'\n');
        view.accept();
    });
    EXPECT_TRUE(SendToControllers(
        testUpload(UploadDescriptor::Targets::EveryReadyController, true), row, false, fixture.dialog, nullptr));
    // The line "3A           0001070042D" arrives as "0/1 23:070042D": the name is gone, and bus
    // and address have lost their leading zeros. The idle 0/2 gets nothing.
    EXPECT_EQ(fixture.sender.sent, (QStringList { "0/1 23:070042D", "1/15 23:070042D", "0/3 23:070042L" }));
    EXPECT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    // A full success is told by the result window alone, with no message box.
    EXPECT_TRUE(fixture.boxes.boxes().empty());
}

TEST_F(SendToControllersTest, NoReadyControllerOrNoRecordShowsWhyAndSendsNothing)
{
    ModalSafetyNet net;
    // None ready: the dialog is not shown, and so neither is the result window.
    fixture.sender.notReady = { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 15 } };
    EXPECT_FALSE(SendToControllers(testUpload(), row, false, fixture.dialog, nullptr));
    EXPECT_EQ(fixture.boxes.errors(), QStringList { "No active controller!" });

    // Ready, but the record cannot be made: the field is named, nothing more.
    fixture.boxes.clear();
    // With every controller ready again, only the bad value can stop the upload.
    fixture.sender.notReady.clear();
    const SettingRow bad { { QStringLiteral("T_VALUE"), QStringLiteral("4x") } };
    EXPECT_FALSE(SendToControllers(testUpload(), bad, false, fixture.dialog, nullptr));
    EXPECT_EQ(fixture.boxes.errors(), QStringList { "T_VALUE \"4x\": not a number" });
    // Nothing in this test empties the list of sent lines, so this covers both refused calls.
    EXPECT_TRUE(fixture.sender.sent.isEmpty());
    EXPECT_EQ(fixture.dialog.engine().Tag, 0) << "the download dialog never ran";
}

} // namespace
