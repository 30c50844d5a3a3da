// Batch add: the generator over a range (cards present passed over, bounds
// swapped or unreadable, the first department and job, the progress
// counter), the rows as an independent reader sees them, the dialog's card
// number boxes, and the card form's loop with its Cancel.

#include "CardStation.h"

#include "cards/BatchAddCards.h"
#include "cards/TBatchAddCardForm.h"
#include "cards/TfrmCardUser.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "platform/IniFile.h"
#include "ui/OpenerRegistry.h"
#include "ui/TProgressForm.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Exercises batch adding of cards at three levels: the generator called directly over a range, the
// dialog that takes the range, and the card form that runs both with a progress window. The
// constructor creates and opens the department and job tables, because the generator is handed
// them as table objects. request() supplies a complete order in which only the bounds vary, and
// cards() or a read-back then tells what was stored. Tests on the form set BatchPause and the
// dialog's handler before clicking the batch button, since the click returns only when the loop
// has ended.
class BatchAddTest : public ::testing::Test
{
protected:
    BatchAddTest()
    {
        TPortalisDB &db = s.db();
        db.CreateDepartTable(db.DepartTable, QStringLiteral("Kx7DEPART"), true);
        db.CreateJobTable(db.JobTable, QStringLiteral("Kx7JOB"), true);
        db.OpenDepartTable();
        db.OpenJobTable();
    }

    // Appends through the station's own table object, the same one the generator is given, so that
    // table must be open already.
    static void addName(StationTable &t, const char *name)
    {
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
        t.post();
    }

    // The loop has no step of its own: it relies on remove() leaving the table on another record
    // as long as there is one.
    static void clear(StationTable &t)
    {
        t.first();
        while (t.hasRecord())
            t.remove();
    }

    // The dates, today's among them, are fixed values, so no stored field depends on the clock of
    // the machine.
    BatchAddRequest request(const char *from, const char *to)
    {
        BatchAddRequest r;
        r.fromCard = QLatin1String(from);
        r.toCard = QLatin1String(to);
        r.startDate = QDate(2024, 5, 15);
        r.endDate = QDate(2025, 5, 15);
        r.shift = QStringLiteral("Default");
        r.access = QStringLiteral("002");
        r.pin = QStringLiteral("4321");
        r.today = QDate(2024, 5, 15);
        return r;
    }

    // Lists the numbers in ascending order by way of the index. It changes the index and the
    // position of the shared user table. Both hasRecord() and eof() are asked, so an empty table
    // gives an empty list.
    QStringList cards()
    {
        QStringList list;
        StationTable &t = s.db().UserTable;
        t.setIndex(QStringLiteral("I_CARDNO"));
        for (t.first(); t.hasRecord() && !t.eof(); t.next())
            list << t.fieldByName(QStringLiteral("T_CARDNO")).asString();
        return list;
    }

    CardStation s;
};

TEST_F(BatchAddTest, TheGeneratorAddsTheCardsOfTheRangeThatAreMissing)
{
    // Card 101 is present in every case, so 100 to 102 adds just 100 and 102, and the same bounds
    // reversed give the same cards in the same ascending order. One unreadable bound voids the
    // range. Blanks around a number are dropped, so "  7 " is card 7.
    const struct
    {
        const char *from;
        const char *to;
        QStringList added;
    } cases[] = {
        { "100", "102", { "0000000100", "0000000102" } },
        { "102", "100", { "0000000100", "0000000102" } },
        { "1x", "1", {} },
        { "12 34", "12034", {} }, // a blank inside a bound names no card
        { "  7 ", "0000000007", { "0000000007" } },
    };
    for (const auto &c : cases) {
        clear(s.db().UserTable);
        // The name "Kept" marks the card that is already there; finding it again at the end of the
        // round shows that passing over a card also leaves its fields alone.
        s.addCard({ { "T_CARDNO", "0000000101" }, { "T_STAFFN", "Kept" } });
        QStringList seen;
        // The result counts cards added and not cards tried: 100 to 102 gives 2. The progress
        // callback is left empty, which the generator accepts.
        const int count = GenerateBatchCards(request(c.from, c.to), s.db().UserTable, s.db().DepartTable,
            s.db().JobTable, {}, [&](const QString &key) { seen << key; });
        EXPECT_EQ(seen, c.added) << c.from << ".." << c.to;
        EXPECT_EQ(count, c.added.size());
        for (const QString &card : c.added) {
            ASSERT_TRUE(s.db().UserTable.findKey(card));
            EXPECT_EQ(
                s.db().UserTable.fieldByName(QStringLiteral("T_STAFFN")).asString(), QStringLiteral("NAME") + card);
            EXPECT_EQ(
                s.db().UserTable.fieldByName(QStringLiteral("T_STAFFC")).asString(), QStringLiteral("STAFF") + card);
        }
        ASSERT_TRUE(s.db().UserTable.findKey(QStringLiteral("0000000101")));
        EXPECT_EQ(s.db().UserTable.fieldByName(QStringLiteral("T_STAFFN")).asString(), u"Kept");
    }
    // -1 stands for a bound that cannot be read, which leaves 0 free as a valid number. Ten nines
    // do not fit in 32 bits, so the bound has to be a 64-bit value.
    EXPECT_EQ(BatchCardBound(QStringLiteral("12a")), -1);
    EXPECT_EQ(BatchCardBound(QStringLiteral("0")), 0);
    EXPECT_EQ(BatchCardBound(QStringLiteral("9999999999")), 9999999999LL);
}

TEST_F(BatchAddTest, FieldsAsAnIndependentReaderSeesThemAndTheFirstDepartment)
{
    // The first card is made while both tables are empty and the second after each has one name,
    // so the pair shows the blank fields as well as the first record being taken over.
    clear(s.db().DepartTable);
    clear(s.db().JobTable);
    GenerateBatchCards(request("1", "1"), s.db().UserTable, s.db().DepartTable, s.db().JobTable, {}, {});
    addName(s.db().DepartTable, "SALES");
    addName(s.db().JobTable, "CLERK");
    GenerateBatchCards(request("2", "2"), s.db().UserTable, s.db().DepartTable, s.db().JobTable, {}, {});

    const CardStation::Row first = s.readBackCard(QStringLiteral("Kx7USER.DBF"), QStringLiteral("0000000001"));
    EXPECT_EQ(first.value("T_DEPART"), u"");
    EXPECT_EQ(first.value("T_TITLE"), u"");
    const CardStation::Row row = s.readBackCard(QStringLiteral("Kx7USER.DBF"), QStringLiteral("0000000002"));
    const struct
    {
        const char *field; // as the file keeps it: ten characters at most
        const char *value;
    } expected[] = { { "T_STAFFN", "NAME0000000002" }, { "T_STAFFC", "STAFF0000000002" }, { "T_SDATE", "2024/05/15" },
        { "T_EDATE", "2025/05/15" }, { "T_ACTIVE", "Y" }, { "T_ACCESS", "002" }, { "T_FLRACC", "000" },
        { "T_SMSMODE", "N" }, { "T_GTMODE", "N" }, { "T_FPMAST", "N" }, { "T_DUALFPMAST", "N" }, { "T_DCMATCHNO", "0" },
        { "T_GTSHIFTNO", "000" }, { "T_FPUID", "00000" }, { "T_FPTID", "00000000" }, { "T_CARDTYPE", "1" },
        { "T_PIN", "4321" }, { "T_DEPART", "SALES" }, { "T_TITLE", "CLERK" }, { "T_SHIFT", "Default" }, { "T_OT", "Y" },
        { "T_LEAVE", "0.0" }, { "T_LFOR", "0.0" }, { "T_LBAL", "0.0" }, { "T_STAFFDOB", "2024/05/15" },
        { "T_STAFFAGE", "000" }, { "T_RX7000_FPID", "00000" }, { "T_VEH", "" }, { "T_USER1", "" } };
    // A dBase field name has at most ten characters, so longer names are looked up cut:
    // T_DUALFPMAST as T_DUALFPMA and T_RX7000_FPID as T_RX7000_F.
    for (const auto &e : expected)
        EXPECT_EQ(row.value(QString::fromLatin1(e.field).left(10)), QLatin1String(e.value)) << e.field;
    // Compared as a number, so the decimals the field is written with do not matter.
    EXPECT_EQ(row.value("T_LEXP").toDouble(), 0.0);
}

TEST_F(BatchAddTest, TheProgressCounterRunsToAHundredThenStartsAtZero)
{
    QList<int> counters;
    // Both bounds count, so 0 to 204 makes 205 steps. The callback returns true each time to let
    // the range run to its end.
    GenerateBatchCards(request("0", "204"), s.db().UserTable, s.db().DepartTable, s.db().JobTable,
        [&](const BatchAddStep &step) {
            counters << step.counter;
            return true;
        },
        {});
    ASSERT_EQ(counters.size(), 205);
    // The counter starts at 1, so the first round reaches 100 after 100 steps, at index 99. The
    // next step shows 0, and from there 0 to 100 takes 101 steps, which puts the second 100 at
    // index 200 and the next 0 at 201.
    EXPECT_EQ(counters.first(), 1);
    EXPECT_EQ(counters[99], 100);
    EXPECT_EQ(counters[100], 0);
    EXPECT_EQ(counters[101], 1);
    // From 0 a round is 101 steps.
    EXPECT_EQ(counters[200], 100);
    EXPECT_EQ(counters[201], 0);
}

TEST_F(BatchAddTest, TheCardNumberBoxesPadCopyAndSwap)
{
    TBatchAddCardForm dialog(QStringLiteral("Card User Setting"));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Card User Setting - Batch Add");
    EXPECT_EQ(dialog.dtpSDate()->date(), QDate(2024, 5, 15));
    EXPECT_EQ(dialog.dtpEDate()->date(), QDate(2025, 5, 15));
    dialog.FromCardNo()->setText(QStringLiteral("50"));
    // Calls the handler for leaving a box directly. The number is filled up to ten digits and
    // copied to the other box, so a single number typed makes a range of one card.
    dialog.FromCardNoExit(dialog.FromCardNo());
    EXPECT_EQ(dialog.FromCardNo()->text(), u"0000000050");
    EXPECT_EQ(dialog.ToCardNo()->text(), u"0000000050");
    dialog.ToCardNo()->setText(QStringLiteral("7"));
    // The same handler serves both boxes and is told which one was left. 7 lies below the 50 in
    // the first box, so the padded numbers change places.
    dialog.FromCardNoExit(dialog.ToCardNo());
    EXPECT_EQ(dialog.FromCardNo()->text(), u"0000000007");
    EXPECT_EQ(dialog.ToCardNo()->text(), u"0000000050");
}

TEST_F(BatchAddTest, ABlankInsideABoundIsRefusedOnOk)
{
    for (const bool from : { true, false }) {
        SCOPED_TRACE(from ? "from" : "to");
        s.messages().clear();
        TBatchAddCardForm dialog(QStringLiteral("Card User Setting"));
        dialog.show();
        QLineEdit *box = from ? dialog.FromCardNo() : dialog.ToCardNo();
        box->setText(QStringLiteral("12 34"));
        // Leaving the box comes before OK, as it does when a user moves on. The handler does not
        // turn the text into a number, so OK still has to refuse it.
        dialog.FromCardNoExit(box);
        dialog.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
        EXPECT_EQ(s.messages().errors(), QStringList { "Invalid data entry!" });
        // A result of 0 is also what a rejected dialog has, so the window being visible is needed
        // to show that it stayed open.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(BatchAddTest, DoorAccessibilityIsChosenInTheListThatShowsTheDoors)
{
    TPortalisDB &db = s.db();
    db.CreateAccessTable(db.AccessTable, QStringLiteral("Kx7DACC"), true);
    db.OpenAccessTable();
    addName(db.AccessTable, "000");
    addName(db.AccessTable, "002");
    // The level list with each level's doors lives with the access forms; the
    // stand-in says which list was asked for and leaves the table on "002".
    QStringList asked;
    // Registers the same answer under the key it is given and notes that key with the level passed
    // in, so the list shows which of the two openers the button used and what it started from.
    const auto standIn = [&](const char *key) {
        RegisterItemOpener(QLatin1String(key), [&asked, key, &db](QWidget *, const QString &start) {
            asked << QLatin1String(key) + u':' + start;
            db.AccessTable.setIndex(QStringLiteral("I_NAME"));
            return db.AccessTable.findKey(QStringLiteral("002"));
        });
    };
    standIn("TSelectDoorAccessForm");
    standIn("TfrmSltAccData");
    // The registered handlers refer to locals of this test. The guard replaces them with empty
    // ones before those locals go, even when an assertion ends the test early.
    const auto unregister = qScopeGuard([] {
        RegisterItemOpener(QStringLiteral("TSelectDoorAccessForm"), {});
        RegisterItemOpener(QStringLiteral("TfrmSltAccData"), {});
    });
    TBatchAddCardForm dialog(QStringLiteral("Card User Setting"));
    dialog.show();
    EXPECT_EQ(dialog.DoorAccButton()->text(), u"000");
    dialog.DoorAccButton()->click();
    EXPECT_EQ(asked, QStringList { "TSelectDoorAccessForm:000" });
    EXPECT_EQ(dialog.DoorAccButton()->text(), u"002");
    EXPECT_EQ(dialog.request().access, u"002");
}

TEST_F(BatchAddTest, ACardAnotherProgramKeepsOutIsToldAndTheRangeGoesOn)
{
    TfrmCardUser form;
    form.show();
    // Replaces the wait between two cards, so the loop runs through without delay.
    form.BatchPause = [](int) {};
    auto dialog = whenModal<TBatchAddCardForm>([](TBatchAddCardForm &d) {
        d.FromCardNo()->setText(QStringLiteral("0000000020"));
        d.ToCardNo()->setText(QStringLiteral("0000000022"));
        d.accept();
    });
    s.messages().clear();
    {
        // The refusal strikes once and falls on 0000000021, the middle card of the three. It is
        // limited to this scope so that the table can be read normally afterwards.
        const DbfRefusal::Scoped held(QStringLiteral("Kx7USER.DBF"), DbfError::FileInUse, 2);
        form.bbnBatch()->click();
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    // 20 and 22 are stored although 21 between them failed: the loop reports the card and goes on
    // with the next, and the total counts only what was added.
    EXPECT_EQ(cards(), (QStringList { "0000000020", "0000000022" }));
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    const QString told = s.messages().boxes().front().text();
    EXPECT_TRUE(told.contains(QStringLiteral("another program holds the table")) && told.contains("0000000021"))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Report to System Support")));
    EXPECT_EQ(form.edtTotal(0)->text(), u"2");
}

TEST_F(BatchAddTest, CancelStopsTheFormsLoopAfterTheCurrentCard)
{
    // Set before the form is built; the PIN comes back at the end of the test in a card the batch
    // made.
    s.station().settings().writeString(
        QStringLiteral("Installation"), QStringLiteral("DefaultCardPin"), QStringLiteral("2468"));
    TfrmCardUser form;
    form.show();
    ASSERT_TRUE(form.bbnBatch()->isVisible());
    int paused = 0;
    // The pause between cards is the place where the test can act while the loop is running. At
    // the second pause card 11 is already stored, so Cancel leaves two of the ten cards asked for
    // and no third pause follows.
    form.BatchPause = [&](int ms) {
        EXPECT_EQ(ms, 100);
        if (++paused != 2)
            return;
        // The progress window belongs to the running loop and is not handed to the test, so it is
        // looked up among the open windows; the visibility check passes over one that is not
        // showing.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<TProgressForm *>(w); progress && progress->isVisible())
                progress->findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click();
    };
    auto dialog = whenModal<TBatchAddCardForm>([](TBatchAddCardForm &d) {
        d.FromCardNo()->setText(QStringLiteral("0000000010"));
        d.ToCardNo()->setText(QStringLiteral("0000000019"));
        d.accept();
    });
    form.bbnBatch()->click();
    EXPECT_EQ(paused, 2);
    EXPECT_EQ(cards(), (QStringList { "0000000010", "0000000011" }));
    EXPECT_EQ(form.edtTotal(0)->text(), u"2");
    DbfTable fingers;
    fingers.open(s.db().SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
        DbfTable::ReadOnly);
    fingers.setIndex(QStringLiteral("I_CARDNO"));
    // A batch card is more than a row in the user table: for both cards the holder must be known
    // to the communication side and a row must be present in Kx7FINGER.DBF.
    for (const char *card : { "0000000010", "0000000011" }) {
        QString holder;
        ASSERT_TRUE(s.station().comm().FindCardHolder(QLatin1String(card), holder)) << card;
        // The name stands at the head of the holder text, padded with blanks to 35 characters;
        // what follows it is not checked.
        EXPECT_TRUE(holder.startsWith((QStringLiteral("NAME") + QLatin1String(card)).leftJustified(35))) << card;
        ASSERT_TRUE(fingers.findKey(QLatin1String(card))) << card;
        EXPECT_EQ(fingers.fieldByName(QStringLiteral("F0115")).asString(), u"00000");
        EXPECT_EQ(fingers.fieldByName(QStringLiteral("T0003")).asString(), u"00000000");
    }
    EXPECT_EQ(s.readBackCard(QStringLiteral("Kx7USER.DBF"), QStringLiteral("0000000011")).value("T_PIN"), u"2468");
    // The form browses again with the button shown.
    EXPECT_TRUE(form.bbnBatch()->isVisible());
    form.bbnAdd()->click();
    EXPECT_FALSE(form.bbnBatch()->isVisible());
    form.bbnClose()->click();
}

} // namespace
