// The SMS assignment form with the download dialog on a scripted sender:
// group and individual uploads, the lines of operation 44, the lift
// controllers left out, the card records that get the tag, the refusals and
// the group list loaded once through the form's own view.

#include "SmsStation.h"

#include "cards/SmsMessageLines.h"
#include "cards/TfrmSMSCardSet.h"
#include "comm/download/SendDataEngine.h"
#include "dbase/DbfRefusal.h"
#include "ui/RadioGroup.h"
#include "ui/TViewResultStringForm.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Row = CardStation::Row;

// Drives the assignment form as a user would and checks what reached the sender and what was
// written to the card records. The text set by openForm goes through the download dialog to the
// scripted sender, which keeps the commands in one growing list. A timer cuts that list into runs
// as result windows appear and closes the windows, so the form can go on to the next user. The
// tests compare the runs, the messages raised and the tag read back from the table. Tests that
// need controllers or other rights set them up before they build the form.
class SmsCardSetTest : public ::testing::Test
{
protected:
    SmsCardSetTest()
    {
        // The cards are added out of order and 0000000200 has T_SMSMODE N, so a group list that is
        // unsorted or unfiltered differs from the expected one.
        const char *users[][3] = { { "0000000300", "Cy", "Y" }, { "0000000100", "Al", "Y" },
            { "0000000200", "Bo", "N" }, { "0000000123", "Di", "Y" }, { "0000000400", "Ed", "Y" } };
        for (const auto &u : users)
            s.addCard(Row { { "T_CARDNO", u[0] }, { "T_STAFFN", u[1] }, { "T_SMSMODE", u[2] } });
        // Every result window is closed as it shows; the commands each run sent are kept.
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            // The cast gives null when no modal window is open or when it is of another kind, so
            // only a result window already on screen is counted and closed.
            auto *view = qobject_cast<TViewResultStringForm *>(QApplication::activeModalWidget());
            if (!view || !view->isVisible())
                return;
            // Takes what was sent since the last window. With two commands per user the first run
            // is entries 0 and 1, m_seen becomes 2, and the next run starts at entry 2.
            runs << s.sender.sent.mid(m_seen);
            m_seen = int(s.sender.sent.size());
            view->accept();
        });
        // A zero interval fires on each pass of the event loop, also in the nested loop of a modal
        // window. Without that, a click that opens a result window would never return.
        m_watch.start(0);
    }

    // The dialog and the message are handed over before the form is shown. The length is derived
    // from the text, untrimmed, so "Hello" gives 5.
    void openForm(TfrmSMSCardSet &form, const QString &text, const QString &tag = QStringLiteral("GREET"))
    {
        form.setSendDataForm(&s.dialog);
        form.MessageTag = tag;
        form.MessageText = text;
        form.MessageLength = int(text.size());
        form.show();
    }
    // The index is set first and the click handler then called directly, so the handler runs with
    // the new choice in place.
    void chooseGroup(TfrmSMSCardSet &form)
    {
        form.rdgSelUser()->setItemIndex(1);
        form.rdgSelUserClick();
    }
    // Looks the card up in the table itself, so the tests see what was stored and not what the
    // form holds.
    QString tagOf(const QString &card) { return s.readBack("Kx7USER.DBF", "T_CARDNO", card, "T_SMSDATA"); }

    SmsStation s;
    ModalSafetyNet net;
    QList<QStringList> runs;

private:
    // Declared after s and runs, which its handler uses, so it is destroyed before them.
    QTimer m_watch;
    // How many entries of the sender's list already belong to a run. Clearing runs leaves it
    // alone, because the sender's list goes on growing.
    int m_seen = 0;
};

// A line is the name padded to 12 characters, two digits each for bus and address, the card, a
// two-digit text length and the text. Controller B on bus 1, address 15 therefore has 0115 before
// the card. Address 5 on bus 0 is listed as a lift and gets no line.
TEST(SmsMessageLines, LineLayout)
{
    ScriptedSender sender;
    sender.lifts = { { 0, 5 } };
    const QList<SettingRow> controllers = {
        SettingRow { { QStringLiteral("T_NAME"), QStringLiteral("DOOR-A") },
            { QStringLiteral("T_BUSNO"), QStringLiteral("0") }, { QStringLiteral("T_ADDR"), QStringLiteral("3") } },
        SettingRow { { QStringLiteral("T_NAME"), QStringLiteral("LIFT") },
            { QStringLiteral("T_BUSNO"), QStringLiteral("0") }, { QStringLiteral("T_ADDR"), QStringLiteral("5") } },
        SettingRow { { QStringLiteral("T_NAME"), QStringLiteral("B") },
            { QStringLiteral("T_BUSNO"), QStringLiteral("1") }, { QStringLiteral("T_ADDR"), QStringLiteral("15") } },
    };
    // Adjacent literals join into one string, so each case expects two lines, not four. The second
    // case shows that the text is trimmed before it is counted: "  Hi  " gives 02 and "Hi".
    const struct
    {
        const char *text;
        QStringList lines;
    } cases[] = {
        { "Hello",
            { "DOOR-A      00030000000123"
              "05Hello",
                "B           01150000000123"
                "05Hello" } },
        { "  Hi  ",
            { "DOOR-A      00030000000123"
              "02Hi",
                "B           01150000000123"
                "02Hi" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SmsMessageLines(controllers, sender, QStringLiteral("0000000123"), QLatin1String(c.text)), c.lines);
    // Sixty characters are cut to 50, and the length digits give the cut size, 50, not 60.
    const QString sixty(60, u'm');
    const QStringList cut = SmsMessageLines(controllers, sender, QStringLiteral("0000000123"), sixty);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0], QStringLiteral("DOOR-A      00030000000123") + QStringLiteral("50") + QString(50, u'm'));
    // With all three controllers listed as lifts the result is an empty list, not a list of blank
    // lines.
    sender.lifts = { { 0, 3 }, { 0, 5 }, { 1, 15 } };
    EXPECT_TRUE(SmsMessageLines(controllers, sender, QStringLiteral("0000000123"), QStringLiteral("x")).isEmpty());
}

TEST_F(SmsCardSetTest, GroupSendsOneRunPerCheckedUserAndTagsTheirRecords)
{
    s.addControllers();
    TfrmSMSCardSet form;
    openForm(form, QStringLiteral("Hello"));
    EXPECT_EQ(form.height(), TfrmSMSCardSet::IndividualHeight);
    EXPECT_FALSE(form.pnlGroupSet()->isVisible());
    chooseGroup(form);
    EXPECT_EQ(form.height(), TfrmSMSCardSet::GroupHeight);
    EXPECT_TRUE(form.pnlGroupSet()->isVisible());
    EXPECT_FALSE(form.spbUser()->isEnabled());
    QStringList items;
    for (int i = 0; i < form.clbSMSUser()->count(); ++i)
        items << form.clbSMSUser()->item(i)->text();
    EXPECT_EQ(items, (QStringList { "0000000100 - Al", "0000000123 - Di", "0000000300 - Cy", "0000000400 - Ed" }))
        << "SMS users only, in card order";
    EXPECT_FALSE(form.bbnSend()->isEnabled()) << "no item checked";
    // Item 2, card 0000000300, stays unchecked so that the checks below can show it gets neither a
    // run nor a tag.
    for (int i : { 0, 1, 3 })
        form.clbSMSUser()->item(i)->setCheckState(Qt::Checked);
    EXPECT_TRUE(form.bbnSend()->isEnabled());

    // The timer closes each result window, so this single click works through all three users
    // before it returns.
    form.bbnSend()->click();
    ASSERT_EQ(runs.size(), 3) << "one download run and one result window per user";
    const char *cards[] = { "0000000100", "0000000123", "0000000400" };
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(cards[n]);
        ASSERT_EQ(runs[n].size(), 2) << "DOOR-A and FP, not LIFT";
        // The target comes first as bus/address, then the command, the card, the length 05 and the
        // text.
        EXPECT_EQ(runs[n][0], QStringLiteral("0/3 CM:") + QLatin1String(cards[n]) + QStringLiteral("05Hello"));
        EXPECT_EQ(runs[n][1], QStringLiteral("0/4 CM:") + QLatin1String(cards[n]) + QStringLiteral("05Hello"));
        EXPECT_EQ(tagOf(QLatin1String(cards[n])), u"GREET");
    }
    EXPECT_EQ(tagOf(QStringLiteral("0000000300")), u"") << "not checked";
    EXPECT_EQ(s.dialog.engine().OperationCode, DownloadOp::SendSmsMessage);
    // Three users times two controllers. A command sent outside the three runs would raise this
    // total.
    EXPECT_EQ(s.sender.sent.size(), 6);
    EXPECT_TRUE(form.isVisible()) << "the form stays open";
    EXPECT_TRUE(s.messages().errors().isEmpty()) << s.messages().errors().join(u'|').toStdString();

    // Back and forth: the list is loaded once; no filter is left on the shared card table.
    form.rdgSelUser()->setItemIndex(0);
    // Returns to individual mode and then to the group, so a second load would show up as
    // groupLoads() of 2 or as a doubled list.
    form.rdgSelUserClick();
    EXPECT_EQ(form.height(), TfrmSMSCardSet::IndividualHeight);
    chooseGroup(form);
    EXPECT_EQ(form.groupLoads(), 1);
    EXPECT_EQ(form.clbSMSUser()->count(), 4);
    EXPECT_FALSE(s.db().UserTable.isFiltered());
}

TEST_F(SmsCardSetTest, ACardUserAnotherStationDeletedIsToldByItsKeyAndTheOthersAreTagged)
{
    s.addControllers();
    TfrmSMSCardSet form;
    openForm(form, QStringLiteral("Hello"));
    chooseGroup(form);
    for (int i : { 0, 1 })
        form.clbSMSUser()->item(i)->setCheckState(Qt::Checked);
    {
        // Makes an access to the user table fail with RecordGone, as if the record had been
        // deleted elsewhere. It ends with the block, so the reads below are not affected. A
        // fired() count of 1 shows that only the first of the two checked users met it.
        const DbfRefusal::Scoped gone(QStringLiteral("Kx7USER.DBF"), DbfError::RecordGone);
        form.bbnSend()->click();
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes().front().text(), "No record found!\nRecord : (0000000100)");
    EXPECT_EQ(tagOf(QStringLiteral("0000000100")), u"");
    EXPECT_EQ(tagOf(QStringLiteral("0000000123")), u"GREET");
    EXPECT_TRUE(form.isVisible());
}

TEST_F(SmsCardSetTest, SelectAllChecksAndUnchecksEveryItem)
{
    TfrmSMSCardSet form;
    openForm(form, QStringLiteral("Hello"));
    chooseGroup(form);
    // Checking comes first because the items start unchecked; the other order would give the
    // uncheck pass nothing to undo.
    for (int choice : { 1, 0 }) {
        form.rdgSelAll()->setItemIndex(choice);
        form.rdgSelAllClick();
        for (int i = 0; i < form.clbSMSUser()->count(); ++i)
            EXPECT_EQ(form.clbSMSUser()->item(i)->checkState(), choice ? Qt::Checked : Qt::Unchecked);
    }
}

TEST_F(SmsCardSetTest, IndividualUploads)
{
    s.addControllers();
    const struct
    {
        const char *name;
        const char *picked; // nullptr: no card picked
        const char *text;
        int runs;
        const char *error;
        const char *tagged; // the card whose record gets the tag, if any
    } cases[] = {
        { "card in the table", "0000000123", "Hello", 1, nullptr, "0000000123" },
        { "card not in the table", "0000009999", "Hello", 1, nullptr, nullptr },
        { "no card picked", nullptr, "Hello", 0, "Nothing to send..", nullptr },
        { "empty message", "0000000123", "", 0, "Nothing to send..", nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the results of the previous case are dropped. The sender's list is kept, which is
        // why sentBefore is taken below.
        runs.clear();
        s.messages().clear();
        // The position in the table gives TAG0 to TAG3, so a tag left by an earlier case cannot
        // pass for this one's.
        const QString tag = QStringLiteral("TAG%1").arg(&c - cases);
        const QString picked = c.picked ? QLatin1String(c.picked) : QString();
        // The picker is called later, from the button's click, so it holds its own copy of the
        // card. The card it fills in stands for the user's choice in the list.
        SetCardUserPicker([picked](QWidget *, const QString &index, int kind, QString &card) {
            EXPECT_EQ(index, "I_CARDNO");
            EXPECT_EQ(kind, 2) << "SMS users only";
            card = picked;
            return true;
        });
        // The first case has already tagged this record with TAG0, so the later cases compare with
        // the value found here, not with an empty one.
        const QString before = tagOf(QStringLiteral("0000000123"));
        const qsizetype sentBefore = s.sender.sent.size();
        TfrmSMSCardSet form;
        openForm(form, QLatin1String(c.text), tag);
        if (c.picked)
            form.spbUser()->click();
        form.bbnSend()->click();
        EXPECT_EQ(runs.size(), c.runs);
        EXPECT_EQ(s.messages().errors(), c.error ? QStringList { QLatin1String(c.error) } : QStringList {});
        if (c.runs) {
            EXPECT_EQ(runs[0][0], QStringLiteral("0/3 CM:") + picked + QStringLiteral("05Hello"));
        } else {
            EXPECT_EQ(s.sender.sent.size(), sentBefore);
        }
        if (c.tagged) {
            EXPECT_EQ(tagOf(QLatin1String(c.tagged)), tag);
        } else {
            EXPECT_EQ(tagOf(QStringLiteral("0000000123")), before) << "no record changes";
        }
        // The five records of the constructor: a card that is not in the table gets its run but is
        // not added.
        EXPECT_EQ(s.readBack("Kx7USER.DBF", "T_CARDNO", {}, "#"), u"5 5");
    }
}

TEST_F(SmsCardSetTest, OnlyLiftControllersGiveNoRunAndNoWindow)
{
    // The only controller is a lift, so no line is built and there is nothing to download.
    s.addController("LIFT", "2", 0, 5);
    SetCardUserPicker([](QWidget *, const QString &, int, QString &card) {
        card = QStringLiteral("0000000123");
        return true;
    });
    TfrmSMSCardSet form;
    openForm(form, QStringLiteral("Hello"));
    form.spbUser()->click();
    form.bbnSend()->click();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(s.sender.sent.isEmpty());
    EXPECT_EQ(tagOf(QStringLiteral("0000000123")), u"GREET") << "the record still gets the tag";
}

TEST_F(SmsCardSetTest, UploadFollowsTheRightsInBothModes)
{
    // Both right strings are zeroed before the form is built, so neither can enable the button.
    CurrentUser().item(3, 1) = QString(50, u'0');
    CurrentUser().item(3, 2) = QString(50, u'0');
    TfrmSMSCardSet form;
    openForm(form, QStringLiteral("Hello"));
    EXPECT_FALSE(form.bbnSend()->isEnabled());
    chooseGroup(form);
    // In the group test a checked item enables Upload; here the missing right must outweigh it.
    form.clbSMSUser()->item(0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(form.bbnSend()->isEnabled()) << "an item checked gives no right";
}

} // namespace
