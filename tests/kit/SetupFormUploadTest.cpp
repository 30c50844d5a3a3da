// When a setup form with Upload asks "Update this setting to the
// controller?" and sends: RequestUpload on and off, the upload right "0" and
// "F", and the three ways to upload (Save, Delete, the Upload button), each
// on a fresh station. Also a table error while a row is written.

#include "DialogTestSupport.h"
#include "UploadStation.h"

#include "comm/download/SettingRecordWriter.h"
#include "kit/SetupForm.h"
#include "store/Globals.h"
#include "ui/TViewResultStringForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A setting kept in the department table and downloaded to every ready
// controller as its description's length; the upload right is item right
// (3, 1, 18).
class UploadedSettingForm : public SetupForm
{
public:
    // The base class is built first from the descriptor, and only then is there a tbsSetup() to
    // put the edits on. T_NAME is bound as the key and T_DESC as a detail. The form gets the
    // address of the dialog, so the dialog must outlive it; in the tests the fixture is declared
    // before the form and is destroyed after it.
    explicit UploadedSettingForm(TSendDataForm &dialog)
        : SetupForm(descriptor())
    {
        auto *name = new QLineEdit(tbsSetup());
        name->setObjectName(QStringLiteral("edtName"));
        auto *desc = new QLineEdit(tbsSetup());
        desc->setObjectName(QStringLiteral("edtDesc"));
        bindKeyEdit(name, QStringLiteral("T_NAME"));
        bindDetailEdit(desc, QStringLiteral("T_DESC"));
        setSendDataForm(&dialog);
    }

private:
    // Static because it runs to make the argument of the base constructor, before there is an
    // object to call it on.
    static SetupFormDescriptor descriptor()
    {
        SetupFormDescriptor d;
        d.caption = QStringLiteral("Uploaded Setting");
        d.component = QStringLiteral("Setting");
        // Pointers to members, so the descriptor names the table and its open and pack functions
        // without holding a database.
        d.table = &TPortalisDB::DepartTable;
        d.open = &TPortalisDB::OpenDepartTable;
        d.pack = &TPortalisDB::PackDepartTable;
        UploadDescriptor upload;
        upload.operation = DownloadOp::SendTimeSet;
        upload.typeDigit = true;
        upload.rightMain = 3;
        upload.rightSub = 1;
        upload.rightIndex = 18;
        // The prefix gives 05 and the length takes four digits: "Seven" has 5 characters and goes
        // out as 050005. A deleted row counts as length 0 and gives 050000.
        upload.record = [](const SettingRow &row, const SettingTarget &, bool deleting) {
            RecordWriter w;
            w.raw(numberedPrefix(5));
            w.number(QStringLiteral("T_DESC"), deleting ? 0 : row.text(QStringLiteral("T_DESC")).size(), 4);
            return w.result();
        };
        d.upload = upload;
        return d;
    }
};

void setUploadRight(QChar right)
{
    // Index 17 counts from 0 and is the place that rightIndex 18 counts from 1. The whole item (3,
    // 1) is replaced, so its other 49 places are off.
    QString rights(50, u'0');
    rights[17] = right;
    CurrentUser().item(3, 1) = rights;
}

TEST(SetupFormUploadTest, AsksAndSendsByRequestUploadTheRightAndTheButton)
{
    // The order must match the names in buttons below, which are looked up by these values.
    enum Button { Save, Delete, Upload };
    struct Case
    {
        bool requestUpload;
        char right;
        Button button;
        bool asked;
    };
    // Save and Delete ask only when RequestUpload is on and the right is F; the Upload button
    // looks at the right alone.
    const Case cases[] = {
        { true, 'F', Save, true },
        { true, '0', Save, false },
        { false, 'F', Save, false },
        { false, '0', Save, false },
        { true, 'F', Delete, true },
        { true, '0', Delete, false },
        { false, 'F', Delete, false },
        { false, '0', Delete, false },
        { true, 'F', Upload, true },
        { true, '0', Upload, false }, // the button is disabled
        { false, 'F', Upload, true }, // asked whatever RequestUpload says
        { false, '0', Upload, false },
    };
    const char *buttons[] = { "Save", "Delete", "Upload" };
    for (const Case &c : cases) {
        // Four of the twelve cases ask and run once for each answer, the other eight run once,
        // which makes 16 rounds. Each round has its own station, because saving and deleting
        // change the table.
        for (const int answer : { mrYes, mrNo }) {
            SCOPED_TRACE(QStringLiteral("RequestUpload %1, right %2, %3, answer %4")
                             .arg(c.requestUpload)
                             .arg(QLatin1Char(c.right))
                             .arg(QLatin1String(buttons[c.button]))
                             .arg(answer == mrYes ? "Yes" : "No")
                             .toStdString());
            ModalSafetyNet net;
            UploadStation fixture;
            fixture.station.station().portalisDB().CheckDepartTable();
            // Drops whatever was shown while the table was prepared, so that the counts below see
            // the boxes of the form only.
            fixture.boxes.clear();
            Globals().RequestUpload = c.requestUpload;
            // The rights and RequestUpload are global, so each round sets both, and does so before
            // the form is made and shown.
            setUploadRight(QLatin1Char(c.right));
            auto watch = whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); });

            UploadedSettingForm form(fixture.dialog);
            form.show();
            EXPECT_EQ(form.bbnSend()->isEnabled(), c.right == 'F');
            switch (c.button) {
            case Save:
                // The question comes up inside the click that saves, so its answer has to be
                // queued beforehand, and only where a question is expected.
                if (c.asked)
                    fixture.boxes.answer(answer);
                // The first click starts a new entry, the second one after the typing saves it.
                form.bbnAdd()->click();
                QTest::keyClicks(form.keyEdit(), QStringLiteral("NEW"));
                QTest::keyClicks(form.findChild<QLineEdit *>(QStringLiteral("edtDesc")), QStringLiteral("Seven"));
                form.bbnAdd()->click();
                break;
            case Delete:
                // Answers are used up in the order of the questions: the confirmation first, then
                // the upload question if there is one.
                fixture.boxes.answer(mrYes); // "Confirm to delete this record?"
                if (c.asked)
                    fixture.boxes.answer(answer);
                form.bbnDel()->click();
                break;
            case Upload:
                if (c.asked)
                    fixture.boxes.answer(answer);
                // With the right at 0 the button is disabled, and click() does nothing.
                form.bbnSend()->click();
                break;
            }
            int questions = 0;
            // Counted by text, since a deletion also shows its confirmation box.
            for (const auto &box : fixture.boxes.boxes())
                questions += box.lines.Line1 == "Update this setting to the controller?";
            EXPECT_EQ(questions, c.asked ? 1 : 0);
            const bool sent = c.asked && answer == mrYes;
            // The saved row's description has 5 characters; a deleted row goes out cleared.
            const QString data = c.button == Save ? "050005" : c.button == Delete ? "050000" : "050013";
            // One entry for each ready controller, in the order of sending. For the Upload button
            // the row is the one the table starts with, whose description "Not Available" has 13
            // characters, hence 050013.
            const QStringList expectSent { "0/1 20:" + data, "1/15 20:" + data, "0/3 20:" + data };
            EXPECT_EQ(fixture.sender.sent, sent ? expectSent : QStringList());
            EXPECT_EQ(form.bbnClose()->property("tag").toInt(), 0);
            if (!c.asked)
                break; // the answer does not matter
        }
    }
}

// The form starts a new row and fails when it saves. The test then checks each side of the way
// back: one error box, the form and the table both in browse mode, and the old row on show.
TEST(SetupFormUploadTest, ATableErrorWhileWritingIsShownAndWritesNothing)
{
    UploadStation fixture;
    TPortalisDB &db = fixture.station.station().portalisDB();
    db.CheckDepartTable();
    // A table the form may not write to: the engine refuses the new row.
    db.DepartTable.setReadOnly(true);
    // Opened only after the table has been prepared and then made read-only, so the form meets the
    // refusal when it writes and not earlier.
    db.OpenDepartTable();
    fixture.boxes.clear();
    // The upload right is on, so a missing right cannot be why no upload question appears.
    setUploadRight(u'F');

    UploadedSettingForm form(fixture.dialog);
    form.show();
    form.bbnAdd()->click();
    QTest::keyClicks(form.keyEdit(), QStringLiteral("NEW"));
    form.bbnAdd()->click();
    // Stops the test here if there is no box, because front() below needs one.
    ASSERT_EQ(fixture.boxes.boxes().size(), 1u) << "an error, and no upload question";
    EXPECT_EQ(fixture.boxes.boxes().front().lines.Line1, "Error :");
    EXPECT_FALSE(fixture.boxes.boxes().front().lines.Line2.isEmpty());
    EXPECT_EQ(form.bbnClose()->property("tag").toInt(), 0) << "back in browse mode";
    // The row that was begun must not stay pending in the table, or later work on this shared
    // table would start in the middle of an edit.
    EXPECT_EQ(db.DepartTable.state(), DbfTable::Browse);
    EXPECT_EQ(db.DepartTable.recordCount(), 1);
    // The typed NEW is gone and the edit shows the one row that the table still holds.
    EXPECT_EQ(form.keyEdit()->text(), "N/A");
}

} // namespace
