// The OK and Yes/No boxes: how the service fills them, their looks, what
// happens when they are shown, the countdown that closes them, and the
// answers AskYesNo returns from a box shown for real.

#include "HangBound.h"
#include "store/SystemSound.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/DialogMessageService.h"
#include "ui/TOKMsgBox.h"
#include "ui/TYesNoQueryBox.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Gives every test its own translator, sound player and language applier, so that what a box sends
// through these shared hooks can be read back. Boxes come from DialogMessageService's build
// functions or are constructed directly, and their parts are then looked up by object name and
// compared. The countdown is stepped by calling tick() by hand instead of waiting for the timer.
// The tests of AskYesNo and ShowError go through calls that block until the box closes, so the
// click that ends them has to be queued with actOnNextModalBox first.
class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Brackets show which texts went through the translator, and whole.
        SetTranslator([](const QString &t) { return u'<' + t + u'>'; });
        // This lambda and the next write into members of the fixture through this, so neither may
        // stay installed once the test is over.
        SetSystemSoundPlayer([this](const QString &name) { sounds << name; });
        SetLanguageApplier([this](QWidget *form) { languageApplied.push_back(form); });
    }
    void TearDown() override
    {
        // Empty functions replace the lambdas while the fixture still exists; gtest destroys it
        // after TearDown, and a box shown later would write into members that are gone.
        SetTranslator({});
        SetSystemSoundPlayer({});
        SetLanguageApplier({});
    }

    // findChild searches all descendants, so the memo is found however deep in panels it sits.
    static QString memoText(QWidget *box) { return box->findChild<QPlainTextEdit *>("Memo1")->toPlainText(); }
    static QColor memoColour(QWidget *box)
    {
        return box->findChild<QPlainTextEdit *>("Memo1")->palette().color(QPalette::Text);
    }
    // Asks isHidden() rather than isVisible(), because the boxes are examined before they are
    // shown: a child of an unshown window is not visible even when nothing has hidden it.
    static bool iconShown(QWidget *box, const char *name) { return !box->findChild<QLabel *>(name)->isHidden(); }

    QStringList sounds;
    // The entries are only compared by address, never followed, so they may outlive the boxes they
    // point to.
    std::vector<QWidget *> languageApplied;
};

TEST_F(MessageBoxTest, BoxesHoldEveryComponentByName)
{
    TOKMsgBox ok;
    // Looking for plain QObject accepts a part of whatever class, a timer as well as a widget;
    // only the name is checked here.
    for (const char *name : { "Timer1", "imgInfo", "imgError", "Memo1", "Panel1", "bbnOK", "Label1", "ProgressBar1" })
        EXPECT_NE(ok.findChild<QObject *>(name), nullptr) << name;
    TYesNoQueryBox yesNo;
    for (const char *name : { "Timer1", "Panel1", "BitBtn1", "BitBtn2", "ProgressBar1", "Panel2", "imgQuery",
             "imgWarning", "Panel3", "Memo1", "Label1" })
        EXPECT_NE(yesNo.findChild<QObject *>(name), nullptr) << name;
    // Building a box must not start its countdown; that waits until the box is shown.
    EXPECT_FALSE(ok.findChild<QTimer *>("Timer1")->isActive());
    EXPECT_FALSE(yesNo.findChild<QTimer *>("Timer1")->isActive());
    // As the default button, BitBtn1 makes the Enter key answer Yes.
    EXPECT_TRUE(yesNo.findChild<QPushButton *>("BitBtn1")->isDefault());
}

TEST_F(MessageBoxTest, LinesAreTranslatedWhenNotBlankJoinedAndTrimmed)
{
    struct Case
    {
        QString line1, line2, memo;
    } const cases[] = {
        { "", "", "" },
        { "", "No record found!", "<No record found!>" },
        { "Process completed!", "", "<Process completed!>" },
        { "Error :", "Invalid password!", "<Error :>\n<Invalid password!>" },
        // Blank-only lines are left untranslated, so the trim removes them.
        { "   ", "Password changed!", "<Password changed!>" },
        { "Warning :", "  ", "<Warning :>" },
        { "   ", "   ", "" },
        // The translator sees the line as the caller wrote it.
        { " Delete? ", "x", "< Delete? >\n<x>" },
    };
    // With an empty first line the joined text would begin with a line break, which the trim takes
    // off, leaving "<No record found!>" alone. In the last row the blanks around "Delete?"
    // survive, since the translator's brackets enclose them before the trim.
    for (const Case &c : cases) {
        SCOPED_TRACE((c.line1 + u'|' + c.line2).toStdString());
        const TMsgBoxRec lines { c.line1, c.line2 };
        auto ok = DialogMessageService::buildMessageBox("Portalis", lines, 2, nullptr);
        EXPECT_EQ(memoText(ok.get()), c.memo);
        EXPECT_TRUE(ok->autoClose());
        auto yesNo = DialogMessageService::buildYesNoBox("Portalis", lines, 3, nullptr);
        EXPECT_EQ(memoText(yesNo.get()), c.memo);
    }
}

TEST_F(MessageBoxTest, KindGivesTheLook)
{
    const QColor red(Qt::red), blue(Qt::blue);
    struct Case
    {
        quint8 kind;
        bool alert;
    };
    // The alerting kind differs between the two boxes: 1 for the OK box, 0 for the Yes/No box.
    // Every other value tried, up to 255, the largest a quint8 holds, gets the plain look.
    for (const Case c :
        { Case { 1, true }, Case { 2, false }, Case { 0, false }, Case { 3, false }, Case { 255, false } }) {
        SCOPED_TRACE(c.kind);
        auto ok = DialogMessageService::buildMessageBox("Portalis", { "a", "b" }, c.kind, nullptr);
        EXPECT_EQ(iconShown(ok.get(), "imgError"), c.alert);
        EXPECT_EQ(iconShown(ok.get(), "imgInfo"), !c.alert);
        EXPECT_EQ(memoColour(ok.get()), c.alert ? red : blue);
    }
    for (const Case c :
        { Case { 0, true }, Case { 3, false }, Case { 1, false }, Case { 2, false }, Case { 255, false } }) {
        SCOPED_TRACE(c.kind);
        auto yesNo = DialogMessageService::buildYesNoBox("Portalis", { "a", "b" }, c.kind, nullptr);
        EXPECT_EQ(iconShown(yesNo.get(), "imgWarning"), c.alert);
        EXPECT_EQ(iconShown(yesNo.get(), "imgQuery"), !c.alert);
        EXPECT_EQ(memoColour(yesNo.get()), c.alert ? red : blue);
    }
}

TEST_F(MessageBoxTest, ShowingStartsTheCountdown)
{
    struct Case
    {
        const char *name;
        // A factory rather than a finished box, so that each box is made after the recorded sounds
        // and languages have been cleared.
        std::function<std::unique_ptr<CountdownBox>()> make;
        bool timerRuns;
        // In milliseconds; not compared for the box whose timer stays off.
        int interval;
    } const cases[] = {
        { "OK box, auto-close", [] { return DialogMessageService::buildMessageBox("Title", {}, 1, nullptr); }, true,
            3000 },
        { "OK box, no auto-close",
            [] {
                auto box = std::make_unique<TOKMsgBox>();
                box->SetMessage("Title", "text", false);
                return box;
            },
            false, 0 },
        { "Yes/No box", [] { return DialogMessageService::buildYesNoBox("Title", {}, 3, nullptr); }, true, 1000 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, because the checks below demand exactly one sound and one language
        // call per showing.
        sounds.clear();
        languageApplied.clear();
        std::unique_ptr<CountdownBox> box = c.make();
        EXPECT_EQ(box->windowTitle(), "Title");
        box->show();
        // Showing replaces the title given when the box was built.
        EXPECT_EQ(box->windowTitle(), "Portalis");
        EXPECT_EQ(sounds, QStringList { "SystemExclamation" });
        EXPECT_EQ(languageApplied, std::vector<QWidget *> { box.get() });
        auto *timer = box->findChild<QTimer *>("Timer1");
        EXPECT_EQ(timer->isActive(), c.timerRuns);
        if (c.timerRuns) {
            EXPECT_EQ(timer->interval(), c.interval);
        }
        // The counter and the bar are set to ten even when the box does not close by itself.
        EXPECT_EQ(box->counter(), 10);
        EXPECT_EQ(box->findChild<QLabel *>("Label1")->text(), "");
        auto *bar = box->findChild<QProgressBar *>("ProgressBar1");
        EXPECT_EQ(bar->maximum(), 10);
        EXPECT_EQ(bar->value(), 10);
    }
}

TEST_F(MessageBoxTest, CountdownShowsTheLastSecondsAndClosesWithCancel)
{
    std::unique_ptr<CountdownBox> boxes[] = {
        DialogMessageService::buildMessageBox("Portalis", { "Process completed!", "" }, 2, nullptr),
        DialogMessageService::buildYesNoBox("Portalis", { "Continue to overwrite?", "" }, 3, nullptr),
    };
    for (const auto &box : boxes) {
        SCOPED_TRACE(box->metaObject()->className());
        // A label left from an earlier showing is cleared.
        box->findChild<QLabel *>("Label1")->setText("stale");
        box->show();
        auto *label = box->findChild<QLabel *>("Label1");
        auto *bar = box->findChild<QProgressBar *>("ProgressBar1");
        for (int tick = 1; tick <= 10; ++tick) {
            SCOPED_TRACE(tick);
            // The loop never returns to the event loop, so the running timer cannot add ticks of
            // its own between these.
            box->tick();
            const int left = 10 - tick;
            // Tick 4 leaves 6 and the label stays empty; tick 5 leaves 5 and it reads "5 <secs
            // remaining ..>". The brackets show that the words alone go through the translator,
            // without the number and the blank before them.
            EXPECT_EQ(label->text(), left <= 5 ? QString::number(left) + " <secs remaining ..>" : QString());
            EXPECT_EQ(bar->value(), left);
            ASSERT_TRUE(box->isVisible());
        }
        // At zero the box is still open, as the loop has just checked; it takes this eleventh tick
        // to close it.
        box->tick();
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(box->result(), mrCancel);
        EXPECT_FALSE(box->findChild<QTimer *>("Timer1")->isActive());
    }
}

TEST_F(MessageBoxTest, YesNoBoxAnswersByButtonEscapeOrClose)
{
    struct Case
    {
        const char *name;
        std::function<void(TYesNoQueryBox &)> act;
        int result;
    } const cases[] = {
        { "Yes", [](TYesNoQueryBox &b) { b.findChild<QPushButton *>("BitBtn1")->click(); }, mrYes },
        { "No", [](TYesNoQueryBox &b) { b.findChild<QPushButton *>("BitBtn2")->click(); }, mrNo },
        { "Escape", [](TYesNoQueryBox &b) { QTest::keyClick(&b, Qt::Key_Escape); }, mrNo },
        { "close button", [](TYesNoQueryBox &b) { b.close(); }, mrCancel },
    };
    // Escape counts as No, while closing the window gives mrCancel, the same result as a countdown
    // that ran out. Callers that compare with mrNo alone would miss those two.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TYesNoQueryBox box;
        // show() does not block, unlike the service's calls, so the action can be run directly on
        // the next line.
        box.show();
        c.act(box);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), c.result);
        EXPECT_FALSE(box.findChild<QTimer *>("Timer1")->isActive());
    }
}

// Acts on the modal box once the service has shown it, looking again every
// 10 ms up to the hang bound.
constexpr int kModalBoxTries = kHangBoundMs / 10;
// Call this before the blocking call: it only queues a timer and returns, and the timer fires in
// the event loop that the modal box runs. What act captures by reference must live until then,
// which holds for locals of a test waiting in that call.
void actOnNextModalBox(std::function<void(QWidget *)> act, int triesLeft = kModalBoxTries)
{
    // The first try comes as soon as events are handled, later ones after 10 ms each. The lambda
    // is mutable so that act can be moved on to the next try; from a const capture it would be
    // copied.
    QTimer::singleShot(triesLeft == kModalBoxTries ? 0 : 10, [act = std::move(act), triesLeft]() mutable {
        if (QWidget *box = QApplication::activeModalWidget())
            act(box);
        else if (triesLeft > 0)
            actOnNextModalBox(std::move(act), triesLeft - 1);
        else
            ADD_FAILURE() << "no modal box was shown";
    });
}

// Hidden boxes count too, since topLevelWidgets() lists them as well; zero therefore means that
// the box was destroyed and not merely closed.
int countBoxes()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<CountdownBox *>(w) != nullptr;
    return n;
}

TEST_F(MessageBoxTest, AskYesNoReturnsTheAnswerOfTheShownBox)
{
    struct Case
    {
        const char *button;
        int result;
    } const cases[] = { { "BitBtn1", mrYes }, { "BitBtn2", mrNo } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        QString shownText;
        actOnNextModalBox([&](QWidget *box) {
            // Read before the click, because the box no longer exists once AskYesNo has returned.
            shownText = memoText(box);
            box->findChild<QPushButton *>(c.button)->click();
        });
        const TMsgBoxRec lines { "Warning :", "Confirm to proceed with" };
        EXPECT_EQ(AskYesNo(ProductName(), lines, 0), c.result);
        EXPECT_EQ(shownText, "<Warning :>\n<Confirm to proceed with>");
        EXPECT_EQ(countBoxes(), 0) << "the box is freed when the call returns";
    }
}

TEST_F(MessageBoxTest, ShowMessageBoxReturnsWhenOkIsClicked)
{
    bool shown = false;
    actOnNextModalBox([&](QWidget *box) {
        // Stays false when the modal box is of another class, so the check below also proves that
        // ShowError uses the OK box.
        shown = qobject_cast<TOKMsgBox *>(box) != nullptr;
        box->findChild<QPushButton *>("bbnOK")->click();
    });
    ShowError("No record found!");
    EXPECT_TRUE(shown);
    EXPECT_EQ(countBoxes(), 0);
}

TEST_F(MessageBoxTest, EveryLineOfTheMessageShowsWithoutAScrollBar)
{
    // Drops the fixture's translator, so that its brackets cannot lengthen a text and change how
    // it wraps.
    SetTranslator({});
    const QString longLine = QStringLiteral("The help viewer could not open the help file because no program of this "
                                            "computer opens files of its kind, and it said so at length.");
    struct Case
    {
        const char *name;
        QString message;
        bool sameSize; // a short message: the box keeps its size
    } const cases[] = {
        { "one line", QStringLiteral("Error :"), true },
        { "two lines", QStringLiteral("Error :\r\nNo record found!"), true },
        { "three lines", QStringLiteral("Error :\r\n/home/op/Portalis/PXHelp_ov.chm\r\nno method available"), false },
        { "a long wrapped line", QStringLiteral("Error :\r\n") + longLine, false },
        { "seven lines", QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TOKMsgBox ok;
        ok.SetMessage(QStringLiteral("Title"), c.message, false);
        TYesNoQueryBox yesNo;
        yesNo.SetMessage(QStringLiteral("Title"), c.message);
        // The list's type is spelled out because the two pointers differ in type, and a plain
        // braced list would not be deduced.
        for (CountdownBox *box : std::initializer_list<CountdownBox *> { &ok, &yesNo }) {
            // Taken after the message is set, so the comparison below covers what showing does to
            // the size.
            const QSize before = box->size();
            box->show();
            QApplication::processEvents();
            // The scroll bar settles once the memo has its final size.
            QApplication::processEvents();
            auto *memo = box->findChild<QPlainTextEdit *>("Memo1");
            // A maximum of zero means there is nothing to scroll to. The bar's visibility alone
            // would not prove that, as a bar can be switched off while lines remain out of view.
            EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0) << box->objectName().toStdString();
            EXPECT_FALSE(memo->verticalScrollBar()->isVisible()) << box->objectName().toStdString();
            if (c.sameSize) {
                EXPECT_EQ(box->size(), before) << box->objectName().toStdString();
            }
            box->close();
        }
    }
}

} // namespace
