// The SMS message form on a temporary station: Add with its refusals, the
// character counter, the priority, Delete with the pack, Find, the Upload
// button's rights, Upload handing the message to the assignment form, the
// report read back from its PDF, and the main menu's key.

#include "ReportTestSupport.h"
#include "SmsStation.h"

#include "cards/TR_SMSLogForm.h"
#include "cards/TfrmSMSCardSet.h"
#include "cards/TfrmSMSSet.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/ReportPreview.h"
#include "ui/TableGrid.h"
#include "ui/TfrmFindRec.h"
#include "ui/TfrmSelRepOpt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Works the message form through its buttons and fields, then reads the message table back to see
// what was really stored. Add and Modify each take two clicks, the first to start the entry and
// the second to save it. Where a click opens another window, the handler for that window is
// registered beforehand, because the click does not return until the window is closed. Questions
// are answered the same way, with the answer queued before the click. The tests share nothing but
// the station, and each builds its own form on it.
class SmsMessageFormTest : public ::testing::Test
{
protected:
    // A priority of -1 leaves the combo untouched, so the test sees the value the form itself
    // starts with. The keys are typed as given, blanks included, to leave the trimming to the
    // form.
    void add(TfrmSMSSet &form, const QString &tag, const QString &text, int priority = -1)
    {
        form.bbnAdd()->click();
        QTest::keyClicks(form.edtName(), tag);
        QTest::keyClicks(form.mmoDesc(), text);
        if (priority >= 0)
            form.cmbMType()->setCurrentIndex(priority);
        form.bbnAdd()->click();
    }
    // Finds the record by its exact tag, so a tag stored with its blanks would not be found under
    // the trimmed name.
    QString stored(const QString &tag, const char *field) { return s.readBack("Kx7SMS.DBF", "T_NAME", tag, field); }

    SmsStation s;
};

TEST_F(SmsMessageFormTest, AddStoresTheTrimmedTagAndRefusesBlankAndDuplicate)
{
    TfrmSMSSet form;
    form.show();
    add(form, QStringLiteral(" TAG1 "), QStringLiteral("  Hello there "));
    EXPECT_TRUE(s.messages().boxes().empty());
    EXPECT_EQ(stored(QStringLiteral("TAG1"), "T_DESC"), u"Hello there");
    EXPECT_EQ(stored(QStringLiteral("TAG1"), "T_TYPE"), u"0") << "priority left at Normal";
    // Fourteen characters were typed, but the size is that of the trimmed text: "Hello there" has
    // 11.
    EXPECT_EQ(form.grid()->model()->index(0, 1).data().toString().trimmed(), u"11") << "Size column";

    const struct
    {
        const char *tag;
        const char *line1;
        const char *line2;
    } refusals[] = {
        { "TAG1", "Record already existed!", "Record : (TAG1)" },
        { "   ", "Error :", "Invalid blank data entry!" },
    };
    // The first entry repeats a stored tag and the second is blank once trimmed. The messages are
    // cleared for each, so the single box expected belongs to that refusal alone.
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.tag);
        s.messages().clear();
        add(form, QLatin1String(r.tag), QStringLiteral("Other"), 2);
        ASSERT_EQ(s.messages().boxes().size(), 1u);
        EXPECT_EQ(s.messages().boxes()[0].lines.Line1, QLatin1String(r.line1));
        EXPECT_EQ(s.messages().boxes()[0].lines.Line2, QLatin1String(r.line2));
    }
    // Still the one record of the first Add; neither refused entry left a row behind.
    EXPECT_EQ(s.readBack("Kx7SMS.DBF", "T_NAME", {}, "#"), u"1 1");
    EXPECT_EQ(stored(QStringLiteral("TAG1"), "T_DESC"), u"Hello there") << "nothing written by a refusal";
}

TEST_F(SmsMessageFormTest, CounterFollowsEveryKeyAndStopsAtFifty)
{
    TfrmSMSSet form;
    form.show();
    form.bbnAdd()->click();
    EXPECT_EQ(form.pnlCount()->text(), u"00");
    EXPECT_EQ(form.ggeCount()->value(), 50);
    // The typed counts add up: 1, 10, 50 and then 51 keys. The gauge shows the room left, 50 minus
    // the count, so 10 characters leave 40. The last case types one key too many and changes
    // nothing.
    const struct
    {
        int typed;
        const char *count;
        int gauge;
    } cases[] = { { 1, "01", 49 }, { 9, "10", 40 }, { 40, "50", 0 }, { 1, "50", 0 } };
    for (const auto &c : cases) {
        QTest::keyClicks(form.mmoDesc(), QString(c.typed, u'x'));
        EXPECT_EQ(form.pnlCount()->text(), QLatin1String(c.count));
        EXPECT_EQ(form.ggeCount()->value(), c.gauge);
    }
    // Return is tried as well, since in a text field it could add a line break instead of a
    // character.
    QTest::keyClick(form.mmoDesc(), Qt::Key_Return);
    EXPECT_EQ(form.mmoDesc()->text(), QString(50, u'x')) << "no 51st character and no line break";
    QTest::keyClicks(form.edtName(), QStringLiteral("LONG"));
    form.bbnAdd()->click();
    // All 50 characters come back from the table, so the limit of the entry field fits the stored
    // field.
    EXPECT_EQ(stored(QStringLiteral("LONG"), "T_DESC"), QString(50, u'x'));
}

TEST_F(SmsMessageFormTest, PriorityShownStoredAndKeptForAnUnknownDigit)
{
    // The form opens on A, the first tag, and shows its digit 2 as Important. B has the digit 7,
    // for which the combo has no entry, and so it tests what happens when the form moves to such a
    // record.
    s.addMessage(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("2"));
    s.addMessage(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("7"));
    s.addMessage(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("1"));
    TfrmSMSSet form;
    form.show();
    EXPECT_EQ(form.cmbMType()->currentText(), u"Important");
    // Moves from A to B. The text changes to b, which proves the move, while the combo keeps the
    // entry of A.
    form.navigator()->findChild<QToolButton *>(QStringLiteral("nbNext"))->click();
    EXPECT_EQ(form.mmoDesc()->text(), u"b");
    EXPECT_EQ(form.cmbMType()->currentText(), u"Important") << "T_TYPE 7 leaves the combo as it was";

    // Modify changes the text and the priority; the tag stays.
    form.bbnMod()->click();
    EXPECT_TRUE(form.edtName()->isReadOnly());
    // The blanks around the text are trimmed on saving, as with Add. Choosing index 1 replaces the
    // unknown 7 with the digit 1.
    form.mmoDesc()->setText(QStringLiteral(" new text "));
    form.cmbMType()->setCurrentIndex(1);
    form.bbnMod()->click();
    EXPECT_EQ(stored(QStringLiteral("B"), "T_DESC"), u"new text");
    EXPECT_EQ(stored(QStringLiteral("B"), "T_TYPE"), u"1");
    EXPECT_TRUE(s.messages().boxes().empty()) << "Save asks no upload question";
}

TEST_F(SmsMessageFormTest, CloseClosesAlsoWhileItReadsCancel)
{
    // Runs the same steps for both entry modes by calling the button's getter through a member
    // pointer.
    for (QPushButton *(TfrmSMSSet::*mode)() const : { &TfrmSMSSet::bbnAdd, &TfrmSMSSet::bbnMod }) {
        // Modify needs a record to work on.
        s.addMessage(QStringLiteral("M"), QStringLiteral("m"), QStringLiteral("0"));
        TfrmSMSSet form;
        form.show();
        (form.*mode)()->click();
        EXPECT_EQ(form.bbnClose()->text(), u"&Cancel");
        // One click is enough: the form goes away at once and does not merely leave the entry
        // mode.
        form.bbnClose()->click();
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(SmsMessageFormTest, DeleteAnsweredNoKeepsYesRemovesAndPacks)
{
    for (const char *tag : { "A", "B", "C" })
        s.addMessage(QLatin1String(tag), QStringLiteral("text"), QStringLiteral("0"));
    TfrmSMSSet form;
    form.show();
    // The answer is queued first, because the question is asked while the click is still running.
    s.messages().answer(mrNo);
    form.bbnDel()->click();
    EXPECT_EQ(s.readBack("Kx7SMS.DBF", "T_NAME", {}, "#"), u"3 3");

    // Drops the box of the first question, so the count of one below covers the second deletion
    // only.
    s.messages().clear();
    s.messages().answer(mrYes);
    form.bbnDel()->click();
    ASSERT_EQ(s.messages().boxes().size(), 1u) << "only the delete question, no upload question";
    EXPECT_EQ(s.messages().boxes()[0].lines.Line1, u"Confirm to delete this record?");
    EXPECT_EQ(s.messages().boxes()[0].lines.Line2, u"Record : (A)");
    EXPECT_EQ(s.readBack("Kx7SMS.DBF", "T_NAME", {}, "#"), u"2 2") << "deleted and packed";
    // With A gone the form moves on to the next tag and does not stay on the removed record.
    EXPECT_EQ(form.edtName()->text(), u"B");
}

TEST_F(SmsMessageFormTest, FindByTagAndByText)
{
    s.addMessage(QStringLiteral("A"), QStringLiteral("zeta"), QStringLiteral("0"));
    s.addMessage(QStringLiteral("B"), QStringLiteral("alpha"), QStringLiteral("0"));
    s.addMessage(QStringLiteral("C"), QStringLiteral("mid"), QStringLiteral("0"));
    TfrmSMSSet form;
    form.show();
    ModalSafetyNet net;
    // Item 0 searches by tag and item 1 by text, so "alpha" must lead to tag B. For a miss only
    // the message is checked, and the shown column is not used.
    const struct
    {
        int item;
        const char *text;
        const char *shown;
        bool miss;
    } cases[]
        = { { 0, "C", "C", false }, { 1, "alpha", "B", false }, { 0, "ZZZ", "C", true }, { 1, "nothing", "A", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        s.messages().clear();
        // Registered before Find is clicked, since the dialog blocks that click. The handler may
        // refer to the loop variable because it runs within the same pass.
        onNextModal<TfrmFindRec>([&](TfrmFindRec &find) {
            find.rdgSelect()->setItemIndex(c.item);
            find.rdgSelectClick();
            QTest::keyClicks(c.item == 1 ? find.edtDesc() : find.edtName(), QLatin1String(c.text));
            find.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
        });
        form.bbnFind()->click();
        EXPECT_EQ(s.messages().errors(), c.miss ? QStringList { "No record found!" } : QStringList {});
        if (!c.miss) {
            EXPECT_EQ(form.edtName()->text(), QLatin1String(c.shown));
        }
        // Holds after each search, by text or by tag, hit or miss: the table must be on the name
        // index, or moving and key lookups would follow another order.
        EXPECT_EQ(form.table().indexName(), "I_NAME");
    }
}

TEST_F(SmsMessageFormTest, UploadEnabledByEitherRightDigit)
{
    // The index counts from 1, so 27 is the character at position 26. The first row sets no digit
    // and shows that the button is off without a right.
    const struct
    {
        int main;
        int sub;
        int index;
        bool enabled;
    } cases[] = { { 0, 0, 0, false }, { 3, 1, 27, true }, { 3, 2, 12, true } };
    for (const auto &c : cases) {
        // Both strings start from zeros in each pass, so the digit set by the previous case cannot
        // enable the button in this one.
        CurrentUser().item(3, 1) = QString(50, u'0');
        CurrentUser().item(3, 2) = QString(50, u'0');
        if (c.main)
            CurrentUser().item(c.main, c.sub)[c.index - 1] = u'8';
        // The form is built after the digit is set, and each case gets a new one.
        TfrmSMSSet form;
        form.show();
        EXPECT_EQ(form.bbnSend()->isEnabled(), c.enabled) << c.sub << '/' << c.index;
    }
}

TEST_F(SmsMessageFormTest, UploadHandsTheMessageAndAnEmptyTextIsNothingToSend)
{
    s.addMessage(QStringLiteral("EMPTY"), QString(), QStringLiteral("0"));
    s.addMessage(QStringLiteral("HI"), QStringLiteral("Hello"), QStringLiteral("0"));
    ModalSafetyNet net;
    TfrmSMSSet form;
    form.show();
    int opened = 0;
    for (const char *tag : { "EMPTY", "HI" }) {
        // Moves the form's own table to the record, and Upload then hands over the message found
        // there.
        ASSERT_TRUE(form.table().findKey(QLatin1String(tag)));
        // The assignment form opens even for an empty text; the refusal comes from its own Upload
        // button. The length must agree with the text in both cases, so it is 0 for EMPTY and 5
        // for HI.
        onNextModal<TfrmSMSCardSet>([&](TfrmSMSCardSet &assign) {
            ++opened;
            EXPECT_EQ(assign.MessageTag, QLatin1String(tag));
            EXPECT_EQ(assign.MessageLength, assign.MessageText.size());
            if (assign.MessageText.isEmpty()) {
                s.messages().clear();
                assign.bbnSend()->click();
                EXPECT_EQ(s.messages().errors(), QStringList { "Nothing to send.." });
            } else {
                EXPECT_EQ(assign.MessageText, u"Hello");
            }
            assign.bbnClose()->click();
        });
        form.bbnSend()->click();
    }
    // The checks inside the handler would be skipped without notice if the window did not open, so
    // the openings are counted.
    EXPECT_EQ(opened, 2);
}

TEST_F(SmsMessageFormTest, ReportPrintsTheRangeWithThePriorityDecoded)
{
    // The rows are stored out of order and include an unknown digit 7, to test both the sorting
    // and the decoding in the report.
    const char *rows[][3] = { { "D", "four", "2" }, { "A", "one", "0" }, { "C", "three", "7" }, { "B", "two", "1" },
        { "E", "five", "0" } };
    for (const auto &r : rows)
        s.addMessage(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]));
    ModalSafetyNet net;
    ScriptedReportServices services;
    QTemporaryDir out;
    // The answer given when the preview asks where to save; the PDF is read back from this path.
    services.saveAnswer = out.filePath(QStringLiteral("sms.pdf"));
    TfrmSMSSet form;
    form.show();
    onNextModal<TfrmSelRepOpt>([&](TfrmSelRepOpt &options) {
        EXPECT_EQ(options.windowTitle(), u"SMS Message Setting - Report");
        // The dialog starts with the first record, A, in its From fields. The range is then
        // narrowed to B to D, which leaves out a row at either end.
        EXPECT_EQ(options.ledFrName()->text(), u"A");
        EXPECT_EQ(options.ledFrDesc()->text(), u"one");
        options.ledFrName()->setText(QStringLiteral("B"));
        options.ledToName()->setText(QStringLiteral("D"));
        // Both text limits are emptied so that only the tags restrict the report.
        options.ledFrDesc()->clear();
        options.ledToDesc()->clear();
        // Must be registered before OK is clicked, because the preview opens while that click is
        // still running.
        onNextModal<ReportPreview>([](ReportPreview &preview) {
            preview.findChild<QToolButton *>(QStringLiteral("tbnSave"))->click();
            preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
        });
        options.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    form.bbnRep()->click();
    const QStringList pages = pdfPages(services.saveAnswer);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("SMS Message Setting Report")));
    // The gaps match line breaks too, so the titles are found even if the PDF text puts them on
    // separate lines.
    static const QRegularExpression titles(QStringLiteral("No\\.\\s+Tag Name\\s+Message\\s+Message"));
    EXPECT_TRUE(titles.match(pages[0]).hasMatch()) << pages[0].toStdString();
    // Matches a number followed by exactly three words, which skips titles and other lines. It
    // works because each test message is a single word.
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)\\s*$"));
    QStringList printed;
    for (const QString &line : pages[0].split(u'\n'))
        if (const auto m = row.match(line); m.hasMatch())
            printed << m.capturedTexts().mid(1).join(u' ');
    // The numbering starts at 1 for the first printed row, not for the first record. Digit 1 gives
    // Warning, 2 gives Important, and the unknown 7 gives a dash.
    EXPECT_EQ(printed, (QStringList { "1 B two Warning", "2 C three -", "3 D four Important" }));
}

TEST_F(SmsMessageFormTest, MainMenuKeyOpensTheForm)
{
    ModalSafetyNet net;
    bool shown = false;
    // Closing the form from the handler lets OpenRegistered return, and the flag proves that the
    // key led to this form.
    onNextModal<TfrmSMSSet>([&](TfrmSMSSet &form) {
        shown = true;
        form.bbnClose()->click();
    });
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("SMSMessage1")));
    OpenRegistered(QStringLiteral("SMSMessage1"), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(TR_SMSLogForm::PriorityText(QStringLiteral("1")), u"Warning");
}

} // namespace
