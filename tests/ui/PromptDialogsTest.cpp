// The small shared prompts driven through their named controls: what the
// opener reads back after OK, what Cancel leaves, and each prompt's own rule.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"

#include "platform/Clock.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/TGetDateForm.h"
#include "ui/TGetDateRangeForm.h"
#include "ui/TGetTimeForm.h"
#include "ui/TSelectTransactionTypeForm.h"
#include "ui/TViewResultStringForm.h"
#include "ui/TfrmFindRec.h"
#include "ui/TfrmSelData.h"
#include "ui/TfrmSelRepOpt.h"

#include "dbase/DbfQuery.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// Finds a control by object name and type. A missing name or a wrong type is reported with the
// name but does not end the test, and the caller then gets null.
template<class T = QWidget> T *child(QWidget &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Looks the control up as QAbstractButton, so push buttons and radio buttons both work. Qt ignores
// click() on a disabled button, so a disabled control shows up as a missing effect.
void click(QWidget &dialog, const char *name)
{
    child<QAbstractButton>(dialog, name)->click();
}

// Radio buttons are found by group name, underscore and item number counted from 0: "rdgSelect"
// with item 1 looks for "rdgSelect_1". The temporary byte array lives until the whole statement
// ends, so the pointer passed on stays valid.
void chooseRadio(QWidget &dialog, const char *group, int item)
{
    child<QRadioButton>(dialog, (QByteArray(group) + '_' + QByteArray::number(item)).constData())->click();
}

TEST(PromptDialogsTest, EveryPromptAppliesTheLanguageWhenShown)
{
    std::vector<QWidget *> applied;
    SetLanguageApplier([&](QWidget *form) { applied.push_back(form); });
    ScriptedMessageService boxes; // the data picker has no table to open here
    // Declared before the list of dialogs and therefore destroyed after it, so the report options
    // form never outlives the query it was built on.
    DbfQuery qryWork;

    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.emplace_back(new TfrmFindRec);
    dialogs.emplace_back(new TfrmSelData);
    dialogs.emplace_back(new TViewResultStringForm);
    dialogs.emplace_back(new TGetTimeForm);
    dialogs.emplace_back(new TSelectTransactionTypeForm);
    dialogs.emplace_back(new TGetDateRangeForm);
    dialogs.emplace_back(new TGetDateForm);
    dialogs.emplace_back(new TfrmSelRepOpt(qryWork));
    for (auto &dialog : dialogs) {
        // Dropping earlier calls, including one made by a constructor, leaves only what show()
        // causes.
        applied.clear();
        dialog->show();
        EXPECT_EQ(applied, std::vector<QWidget *> { dialog.get() }) << dialog->objectName().toStdString();
        dialog->hide();
    }
    SetLanguageApplier({});
}

TEST(PromptDialogsTest, FindRecordShowsOnlyTheChosenItemsEmptiedEdit)
{
    ModalSafetyNet net;
    TfrmFindRec find;
    EXPECT_EQ(find.windowTitle(), "Find Record");
    EXPECT_EQ(find.rdgSelect()->items(), (QStringList { "Tag Name", "Description" }));

    // Confirmed at once: by name, with the name edit as the opener emptied it.
    onNextModal<TfrmFindRec>([](TfrmFindRec &d) { click(d, "bbnOK"); });
    // exec() blocks until the dialog closes, so the handler that presses the button has to be
    // registered before it.
    ASSERT_EQ(find.exec(), QDialog::Accepted);
    EXPECT_EQ(find.rdgSelect()->itemIndex(), 0);
    EXPECT_TRUE(find.edtName()->text().isEmpty());

    // Text planted in the description edit, so that finding it empty after item 1 is chosen proves
    // that the choice clears it.
    find.edtDesc()->setText(QStringLiteral("left over"));
    onNextModal<TfrmFindRec>([](TfrmFindRec &d) {
        chooseRadio(d, "rdgSelect", 1);
        EXPECT_TRUE(d.edtName()->isHidden());
        EXPECT_FALSE(d.edtDesc()->isHidden());
        EXPECT_TRUE(d.edtDesc()->text().isEmpty());
        // Typed after the choice, because choosing the item empties the edit.
        QTest::keyClicks(d.edtDesc(), QStringLiteral("Sales"));
        click(d, "bbnOK");
    });
    ASSERT_EQ(find.exec(), QDialog::Accepted);
    EXPECT_EQ(find.rdgSelect()->itemIndex(), 1);
    EXPECT_EQ(find.edtDesc()->text(), "Sales");

    // The same dialog still has item 1 selected from the last run, so choosing item 0 has to swap
    // the two edits back.
    onNextModal<TfrmFindRec>([](TfrmFindRec &d) {
        chooseRadio(d, "rdgSelect", 0);
        EXPECT_FALSE(d.edtName()->isHidden());
        EXPECT_TRUE(d.edtDesc()->isHidden());
        click(d, "bbnCancel");
    });
    EXPECT_EQ(find.exec(), QDialog::Rejected);
}

TEST(PromptDialogsTest, TimePromptGivesTheHourAndMinuteOnOkOnly)
{
    ModalSafetyNet net;
    TGetTimeForm prompt;
    EXPECT_EQ(prompt.windowTitle(), "Time Setting");
    EXPECT_EQ(prompt.HH()->maximum(), 23);
    EXPECT_EQ(prompt.MM()->maximum(), 59);
    // The preset is the upper limit of both boxes and differs from what the handler enters, so
    // 07:05 can only come from the dialog run.
    prompt.HH()->setValue(23);
    prompt.MM()->setValue(59);

    onNextModal<TGetTimeForm>([](TGetTimeForm &d) {
        child<QSpinBox>(d, "HH")->setValue(7);
        child<QSpinBox>(d, "MM")->setValue(5);
        click(d, "bbnOK");
    });
    ASSERT_EQ(prompt.exec(), QDialog::Accepted);
    EXPECT_EQ(QString::asprintf("%02d:%02d", prompt.HH()->value(), prompt.MM()->value()), "07:05");

    onNextModal<TGetTimeForm>([](TGetTimeForm &d) { click(d, "bbnCancel"); });
    EXPECT_EQ(prompt.exec(), QDialog::Rejected);
}

// Only moving the start adjusts the other date. With 1 to 10 March, moving the start to the 20th
// makes both dates the 20th; moving it to the 10th equals the end and changes nothing else. An end
// moved before the start stays there, so an opener can receive a reversed range.
TEST(PromptDialogsTest, DateRangeStartPastTheEndDragsTheEndAlong)
{
    struct Case
    {
        const char *name;
        QDate start, end; // preset by the opener
        bool moveStart; // else the end is moved
        QDate moveTo;
        QDate expectStart, expectEnd;
    };
    const QDate d1(2024, 3, 1), d2(2024, 3, 10), d3(2024, 3, 20);
    const Case cases[] = {
        { "start within the range", d1, d3, true, d2, d2, d3 },
        { "start onto the end", d1, d2, true, d2, d2, d2 },
        { "start past the end", d1, d2, true, d3, d3, d3 },
        { "end before the start is allowed", d2, d3, false, d1, d2, d1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TGetDateRangeForm form;
        form.StartDate()->setDate(c.start);
        // Set after the start, so the preset holds even if setting the start has just dragged the
        // end along.
        form.EndDate()->setDate(c.end);
        (c.moveStart ? form.StartDate() : form.EndDate())->setDate(c.moveTo);
        EXPECT_EQ(form.StartDate()->date(), c.expectStart);
        EXPECT_EQ(form.EndDate()->date(), c.expectEnd);
    }
}

TEST(PromptDialogsTest, DatePickersSpanTheCenturyAndStartToday)
{
    FixedClock clock(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
    // The fixed clock has to be in place before the forms are built, as they take their first date
    // from it. Being declared after the clock, this guard is destroyed first and never refers to a
    // dead clock.
    ScopedClock scoped(clock);
    TGetDateRangeForm range;
    TGetDateForm one;
    for (QDateEdit *picker : { range.StartDate(), range.EndDate(), one.DateTimePicker1() }) {
        EXPECT_EQ(picker->minimumDate(), QDate(1900, 1, 1));
        EXPECT_EQ(picker->maximumDate(), QDate(2099, 12, 31));
        EXPECT_TRUE(picker->calendarPopup());
        EXPECT_EQ(picker->date(), QDate(2025, 6, 30));
    }
}

TEST(PromptDialogsTest, DatePromptCardComesFromTheCardUserPicker)
{
    ModalSafetyNet net;
    TGetDateForm form;
    // The card controls start hidden, and an opener that wants a card number shows them itself, as
    // the lines below do.
    EXPECT_TRUE(form.lblCardNo()->isHidden());
    EXPECT_TRUE(form.btnCardNo()->isHidden());
    form.lblCardNo()->show();
    form.btnCardNo()->show();

    // Confirmed without choosing a card.
    onNextModal<TGetDateForm>([](TGetDateForm &d) { click(d, "bbnOK"); });
    ASSERT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.btnCardNo()->text(), "0000000000");

    QStringList asked;
    QString answer;
    // Stands in for the card user list. Returning false means cancelled and leaves the number
    // alone; returning true hands back the number through the last argument. It captures locals by
    // reference and is therefore removed again below.
    SetCardUserPicker([&](QWidget *owner, const QString &index, int tag, QString &cardNo) {
        // The owner comparison is written as 1 or 0, so "1 I_CARDNO 0" says that the form passed
        // itself as owner, the index I_CARDNO and tag 0.
        asked << QStringLiteral("%1 %2 %3").arg(owner == &form).arg(index).arg(tag);
        if (answer.isEmpty())
            return false;
        cardNo = answer;
        return true;
    });
    click(form, "btnCardNo"); // the picker cancelled
    EXPECT_EQ(form.btnCardNo()->text(), "0000000000");
    answer = QStringLiteral("0001234567");
    click(form, "btnCardNo");
    EXPECT_EQ(form.btnCardNo()->text(), "0001234567");
    EXPECT_EQ(asked, (QStringList { "1 I_CARDNO 0", "1 I_CARDNO 0" }));
    SetCardUserPicker({});

    // Set before exec(), so the final check also shows that opening the dialog does not put the
    // date back to today.
    form.DateTimePicker1()->setDate(QDate(2024, 2, 29));
    onNextModal<TGetDateForm>([](TGetDateForm &d) { click(d, "bbnOK"); });
    ASSERT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.DateTimePicker1()->date(), QDate(2024, 2, 29));
}

TEST(PromptDialogsTest, SelectAllTicksOrUnticksEveryTransactionType)
{
    // Marks each text that passes through the translator with angle brackets, so the expected
    // entries show that the description is translated and the code in square brackets is not.
    SetTranslator([](const QString &t) { return u'<' + t + u'>'; });
    TSelectTransactionTypeForm form;
    EXPECT_EQ(form.windowTitle(), "Transaction Type List");
    EXPECT_EQ(form.rdgSelAll()->itemIndex(), 0);

    // An empty list is left alone.
    chooseRadio(form, "rdgSelAll", 1);
    EXPECT_EQ(form.TransactionList()->count(), 0);

    form.addTransactionEntry(QStringLiteral("Sc"), true);
    form.addTransactionEntry(QStringLiteral("Aa"), false);
    form.addTransactionEntry(QStringLiteral("Sk"), true);
    EXPECT_EQ(form.TransactionList()->item(0)->text(), "[Sc] <Application Start Up>");
    EXPECT_EQ(form.TransactionList()->item(1)->text(), "[Aa] <System Alarm Armed>");
    EXPECT_TRUE(form.isTicked(0));
    EXPECT_FALSE(form.isTicked(1));

    // Item 1 was already clicked while the list was empty. Clicking it again still has to tick the
    // entry that was added unticked.
    chooseRadio(form, "rdgSelAll", 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(form.isTicked(i)) << i;
    chooseRadio(form, "rdgSelAll", 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(form.isTicked(i)) << i;
    SetTranslator({});
}

TEST(PromptDialogsTest, ResultViewerShowsTheLinesUnderTheProductName)
{
    ModalSafetyNet net;
    TViewResultStringForm viewer;
    EXPECT_EQ(viewer.windowTitle(), "View Result ");
    // A title given by the opener does not last: the handler below finds the product name once the
    // dialog is on screen.
    viewer.setWindowTitle(QStringLiteral("set by the opener"));
    viewer.ResultMemo()->clear();
    viewer.ResultMemo()->appendPlainText(QStringLiteral("Bus 1 Unit 01 : Done"));
    viewer.ResultMemo()->appendPlainText(QStringLiteral("Bus 1 Unit 02 : Time Out"));

    onNextModal<TViewResultStringForm>([](TViewResultStringForm &d) {
        EXPECT_EQ(d.windowTitle(), "Portalis");
        EXPECT_TRUE(child<QPlainTextEdit>(d, "ResultMemo")->isReadOnly());
        click(d, "BitBtn1");
    });
    EXPECT_EQ(viewer.exec(), QDialog::Accepted);
    EXPECT_EQ(viewer.ResultMemo()->toPlainText(), "Bus 1 Unit 01 : Done\nBus 1 Unit 02 : Time Out");

    // Esc presses the same button.
    onNextModal<TViewResultStringForm>([](TViewResultStringForm &d) { QTest::keyClick(&d, Qt::Key_Escape); });
    // QDialog by itself answers Esc with Rejected, so Accepted here shows that the key went
    // through the button.
    EXPECT_EQ(viewer.exec(), QDialog::Accepted);
}

} // namespace
