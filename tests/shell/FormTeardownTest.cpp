// Forms destroyed while they are shown, with the focus in an edit whose end of
// editing the form acts on: the forms that connect a slot to the end of an
// edit's editing, the door form's counter limit (a hook of its pages) and the
// time boxes of the day file reports. QDialog's destructor hides the window,
// the focus leaves the edit and the edit ends its editing: by then the form's
// own part is gone, so nothing of the form may answer. Each case puts the
// edit in a state where the form's answer would show (a padded number, a swap
// of dates, a box), and a watcher connected after the form's own connections
// looks as the edit ends its editing during the destruction.

#include "FreePort.h"
#include "HangBound.h"
#include "ScriptedMessageService.h"
#include "WholeStation.h"

#include "access/TfrmDoor.h"
#include "attendance/forms/TTAttClearForm.h"
#include "cards/TBatchAddCardForm.h"
#include "cards/TfrmCardUser.h"
#include "comm/forms/TTCPConnectionForm.h"
#include "logs/TLogRptForm.h"
#include "setup/TfrmEvnRelay.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "ui/RadioGroup.h"

#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What a case does: makes the form, puts the edit in its state (the form
// shown, the edit not yet focused), and tells whether the form has answered.
struct TeardownCase
{
    const char *name;
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<QWidget *(QWidget &form)> prepare; // returns the edit
    std::function<bool()> answered;
};

class FormTeardownTest : public ::testing::Test
{
protected:
    FormTeardownTest()
    {
        TPortalisDB &db = whole.station().portalisDB();
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.OpenUserTable();
        db.CreateFingerTable(db.FingerIDTable, QStringLiteral("Kx7FINGER"), true);
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.CheckParamTable();
        if (!db.ParamTable.isOpen())
            db.OpenParamTable();
        db.CheckEventRelayTable();
        whole.messages().clear();
    }
    ~FormTeardownTest() override { Globals().TransactionServerEnabled = false; }

    bool boxShown(const QString &text)
    {
        for (const auto &box : whole.messages().boxes())
            if (box.lines.Line1 == text || box.lines.Line2 == text)
                return true;
        return false;
    }

    WholeStation whole;
};

// Types text into a line edit as the operator does.
void type(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// A "to" date before the "from" date, set as they stand (the form's own
// answers to a date change are not what is looked at).
void setDates(QDateEdit *from, QDateEdit *to)
{
    const QSignalBlocker holdFrom(from);
    const QSignalBlocker holdTo(to);
    from->setDate(QDate(2024, 5, 10));
    to->setDate(QDate(2024, 5, 1));
}

TEST_F(FormTeardownTest, NoSlotOfAFormRunsWhenItIsDestroyedWithTheFocusInAnEdit)
{
    QLineEdit *line = nullptr;
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
    QSpinBox *spin = nullptr;
    const TeardownCase cases[] = {
        { "event relay, Tag Name", [] { return std::make_unique<TfrmEvnRelay>(); },
            [&](QWidget &w) -> QWidget * {
                auto &form = static_cast<TfrmEvnRelay &>(w);
                form.bbnAdd()->click();
                line = form.medEvnNo();
                type(line, QStringLiteral("5"));
                return line;
            },
            [&] { return line->text() == u"005"; } },
        { "card user, leave", [] { return std::make_unique<TfrmCardUser>(); },
            [&](QWidget &w) -> QWidget * {
                auto &form = static_cast<TfrmCardUser &>(w);
                form.bbnAdd()->click();
                line = form.medLeave();
                line->clear();
                return line;
            },
            [&] { return line->text() == u"0.00"; } },
        { "card user, end date", [] { return std::make_unique<TfrmCardUser>(); },
            [&](QWidget &w) -> QWidget * {
                auto &form = static_cast<TfrmCardUser &>(w);
                form.bbnAdd()->click();
                from = form.dtpSDate();
                to = form.dtpEDate();
                setDates(from, to);
                return to;
            },
            [&] { return from->date() == QDate(2024, 5, 1); } },
        { "batch add, from card",
            [] { return std::make_unique<TBatchAddCardForm>(QStringLiteral("Card User Setting")); },
            [&](QWidget &w) -> QWidget * {
                line = static_cast<TBatchAddCardForm &>(w).FromCardNo();
                type(line, QStringLiteral("5"));
                return line;
            },
            [&] { return line->text() == u"0000000005"; } },
        { "transaction server, port",
            [this] {
                // Listening, so that the port may be edited.
                IniFile &ini = whole.station().settings();
                ini.writeString(
                    QStringLiteral("TransactionServer"), QStringLiteral("Address"), QStringLiteral("127.0.0.1"));
                ini.writeInteger(QStringLiteral("TransactionServer"), QStringLiteral("Port"), FreeFourDigitPort());
                whole.messages().answer(mrYes);
                return std::make_unique<TTCPConnectionForm>();
            },
            [&](QWidget &w) -> QWidget * {
                line = static_cast<TTCPConnectionForm &>(w).medPortNo();
                type(line, QStringLiteral("81"));
                return line;
            },
            [&] { return line->text() == u"0081"; } },
        { "attendance clear, to", [] { return std::make_unique<TTAttClearForm>(); },
            [&](QWidget &w) -> QWidget * {
                auto &form = static_cast<TTAttClearForm &>(w);
                form.RadioGroup1()->findChildren<QRadioButton *>().at(1)->click(); // "Clear by Date"
                from = form.startDateTimePicker();
                to = form.endDateTimePicker();
                setDates(from, to);
                return to;
            },
            [&] { return from->date() == QDate(2024, 5, 1); } },
        { "door, counter limit", [] { return std::make_unique<TfrmDoor>(); },
            [&](QWidget &w) -> QWidget * {
                static_cast<TfrmDoor &>(w).bbnAdd()->click();
                spin = w.findChild<QSpinBox *>(QStringLiteral("speDCountMax"));
                spin->clear();
                return spin;
            },
            [&] { return boxShown(QStringLiteral("Invalid data entry!")); } },
        { "transaction log report, start hour", [] { return std::make_unique<TLogRptForm>(); },
            [&](QWidget &w) -> QWidget * {
                spin = w.findChild<QSpinBox *>(QStringLiteral("SHH"));
                spin->clear();
                return spin;
            },
            [&] { return boxShown(QStringLiteral("Invalid blank data entry!")); } },
    };
    for (const TeardownCase &c : cases) {
        SCOPED_TRACE(c.name);
        whole.messages().clear();
        std::unique_ptr<QWidget> form = c.make();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), kHangBoundMs));
        QWidget *edit = c.prepare(*form);
        edit->setFocus();
        if (!edit->hasFocus() || c.answered()) {
            ADD_FAILURE() << "the edit has no focus, or the form answered before it went";
            continue;
        }

        bool ended = false;
        bool answered = false;
        const auto watch = [&] {
            ended = true;
            answered = answered || c.answered();
        };
        if (auto *box = qobject_cast<QAbstractSpinBox *>(edit))
            QObject::connect(box, &QAbstractSpinBox::editingFinished, watch);
        else
            QObject::connect(static_cast<QLineEdit *>(edit), &QLineEdit::editingFinished, watch);
        form.reset();
        EXPECT_TRUE(ended) << "the edit did not finish its editing as the form went";
        EXPECT_FALSE(answered) << "the form answered while it was being destroyed";
    }
}

} // namespace
