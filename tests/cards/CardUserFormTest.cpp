// The card user form on a temporary station: Add and Modify with their
// refusals, the fields as stored, the leave balance, the date links, the list
// tabs through the clock, the fingerprint user ID and master rules, the new
// card's fingerprint cells, Delete and the photo file.

#include "CardStation.h"
#include "DrawnPhoto.h"
#include "HangBound.h"

#include "cards/CardUserRules.h"
#include "cards/TBatchAddCardForm.h"
#include "cards/TfrmCardUser.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "shell/CardInfo.h"
#include "store/Translate.h"
#include "ui/CardPhoto.h"
#include "ui/PhotoView.h"
#include "ui/RadioGroup.h"
#include "ui/TFindCardForm.h"
#include "ui/TableGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the card user form on a temporary station and reads the outcome from the files as well as
// from the form. A test typically shows the form, enters data through addCard or the widgets, and
// compares the recorded message boxes with what stored and rows find. Those two open the card
// table afresh and read-only, so they see what was written and not what the form still holds.
// Message answers and modal dialog watchers have to be set up before the click that needs them,
// because that click returns only when its dialogs are done.
class CardUserFormTest : public ::testing::Test
{
protected:
    QString stored(const QString &card, const char *fieldName)
    {
        DbfTable t;
        t.open(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
            DbfTable::ReadOnly);
        t.setIndex(QStringLiteral("I_CARDNO"));
        if (!t.findKey(card))
            return QStringLiteral("<none>");
        return t.fieldByName(QLatin1String(fieldName)).asString();
    }

    int rows()
    {
        DbfTable t;
        t.open(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"), {}, DbfTable::ReadOnly);
        return t.recordCount();
    }

    // The same button starts an entry and saves it: the first click opens a new card, the second
    // stores it. fill runs between the two, after the number is set. The helper does not check the
    // outcome, so it serves refused adds as well.
    void addCard(TfrmCardUser &form, const QString &card, const std::function<void()> &fill = {})
    {
        form.bbnAdd()->click();
        form.medCardNo()->setText(card);
        if (fill)
            fill();
        form.bbnAdd()->click();
    }

    CardStation s;
};

TEST_F(CardUserFormTest, AddPadsTheCardAndASecondAddIsRefusedAndDropped)
{
    TfrmCardUser form;
    form.show();
    // 123 is padded on the left with zeros to the ten digits of the key, 0000000123.
    addCard(form, QStringLiteral("123"), [&] { form.edtStaffN()->setText(QStringLiteral("Ann Lee")); });
    EXPECT_EQ(stored(QStringLiteral("0000000123"), "T_STAFFN"), u"Ann Lee");
    EXPECT_EQ(stored(QStringLiteral("0000000123"), "T_LEXP").toDouble(), 0.0);
    // The holder text in the communication object's card table.
    QString holder;
    ASSERT_TRUE(s.station().comm().FindCardHolder(QStringLiteral("0000000123"), holder));
    // The holder text begins with the name filled up to 35 characters, the same width the name
    // entry is limited to.
    EXPECT_TRUE(holder.startsWith(QStringLiteral("Ann Lee").leftJustified(35)));

    s.messages().clear();
    addCard(form, QStringLiteral("123"), [&] { form.edtStaffN()->setText(QStringLiteral("Typed")); });
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes()[0].lines.Line1, u"Record already existed!");
    EXPECT_EQ(s.messages().boxes()[0].lines.Line2, u"Record : (0000000123)");
    EXPECT_EQ(rows(), 1);
    // The refused entry is dropped: the form shows the stored card's name again instead of
    // "Typed", and the button is back at its idle caption.
    EXPECT_EQ(form.edtStaffN()->text(), u"Ann Lee");
    EXPECT_EQ(form.bbnAdd()->text(), u"&Add");
}

TEST_F(CardUserFormTest, ABlankInsideATypedCardNumberIsRefusedAndNothingStored)
{
    TfrmCardUser form;
    form.show();
    const int before = rows();
    // Each sample has a blank between digits. " 9 9" also has one in front, which shows that
    // trimming the ends does not rescue a number with a blank inside.
    for (const char *typed : { "12 34", " 9 9", "1234567 0" }) {
        SCOPED_TRACE(typed);
        s.messages().clear();
        addCard(form, QLatin1String(typed), [&] { form.edtStaffN()->setText(QStringLiteral("Blank")); });
        EXPECT_EQ(s.messages().errors(), QStringList { "Invalid data entry!" });
        EXPECT_EQ(rows(), before);
    }
    // Blanks around the number are no part of it.
    s.messages().clear();
    // Trimmed to 77, this one is accepted, so the row count rises by exactly one.
    addCard(form, QStringLiteral(" 77 "));
    EXPECT_EQ(s.messages().errors(), QStringList());
    EXPECT_EQ(rows(), before + 1);
}

TEST_F(CardUserFormTest, ANewCardGetsItsDefaultsAndAllItsFingerprintCells)
{
    // A translator that changes just this one word proves that the shift name shown is the
    // translated default. It is set for the whole program, so the guard below takes it out again
    // even when an assertion ends the test early.
    SetTranslator([](const QString &text) { return text == u"Default" ? QStringLiteral("Standaard") : text; });
    const auto untranslated = qScopeGuard([] { SetTranslator({}); });
    TfrmCardUser form;
    form.show();
    form.bbnAdd()->click();
    // A fixed date can be expected here only because the station runs on a set clock and not on
    // the real day.
    EXPECT_EQ(form.dtpEDate()->date(), QDate(2025, 5, 15));
    EXPECT_EQ(form.edtWShiftNo()->text(), u"Standaard");
    EXPECT_EQ(form.cmbOT()->currentText(), u"Yes");
    form.medCardNo()->setText(QStringLiteral("7"));
    form.bbnAdd()->click();
    const QString card = QStringLiteral("0000000007");
    s.expectNewCardDefaults(card);

    DbfTable fingers;
    fingers.open(s.db().SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
        DbfTable::ReadOnly);
    fingers.setIndex(QStringLiteral("I_CARDNO"));
    ASSERT_TRUE(fingers.findKey(card));
    // Two buses of 16 units make 32 cells with four fields each. The name is a letter plus bus and
    // unit in two digits, so the last finger ID field is F0115.
    for (int bus = 0; bus < 2; ++bus)
        for (int unit = 0; unit < 16; ++unit) {
            const QString cell = QString::asprintf("%02d%02d", bus, unit);
            EXPECT_EQ(fingers.fieldByName(u'F' + cell).asString(), u"00000");
            EXPECT_EQ(fingers.fieldByName(u'T' + cell).asString(), u"00000000");
            EXPECT_EQ(fingers.fieldByName(u'E' + cell).asString(), u"0000");
            EXPECT_EQ(fingers.fieldByName(u'R' + cell).asString(), u"00");
        }
    // The same row read through the program's own reader, at the last cell, bus 1 unit 15, where a
    // row built too short would show.
    const FingerCells cells = ReadFingerCells(fingers, card, 1, 15);
    EXPECT_EQ(cells.userId, u"00000");
    EXPECT_EQ(cells.inCount, 0);
}

// Reaches the form by another way, from the card information of an unknown card, and holds the
// result to the same defaults as a card added from the form itself.
TEST_F(CardUserFormTest, ACardAddedFromTheCardTabGetsTheNewCardDefaults)
{
    SetTranslator([](const QString &text) { return text == u"Default" ? QStringLiteral("Standaard") : text; });
    // Copied before the change, because the rights belong to the station object and would
    // otherwise stay altered for later code.
    const QString rights = s.station().rights().item(2, 2);
    const auto restore = qScopeGuard([&] {
        SetTranslator({});
        s.station().rights().item(2, 2) = rights;
    });
    s.station().rights().item(2, 2) = QStringLiteral("00F0");
    s.messages().answer(mrYes);
    bool saved = false;
    // The watcher is set before ShowCardInfo, which does not return until the form closes. The
    // saved flag is checked afterwards, so a form that never opened fails the test instead of
    // passing unnoticed.
    auto watch = whenModal<TfrmCardUser>([&](TfrmCardUser &form) {
        EXPECT_EQ(form.medCardNo()->text(), u"0000000008");
        form.bbnAdd()->click();
        // The caption returns to "&Add" only when the entry was stored; it has to be read before
        // the form is closed.
        saved = form.bbnAdd()->text() == u"&Add";
        form.bbnClose()->click();
    });
    ShowCardInfo(s.station(), nullptr, QStringLiteral("8"));
    ASSERT_TRUE(saved);
    s.expectNewCardDefaults(QStringLiteral("0000000008"));
}

TEST_F(CardUserFormTest, LeaveIsStoredWithTheBalanceLessAnnualLeaveTaken)
{
    // With no leave taken yet the balance is the sum of both entries: 12.50 + 3.00 = 15.50. Empty
    // text and a lone point count as zero, so "." with 2 gives 2.00, and each value is stored with
    // two decimals.
    const struct
    {
        const char *leave;
        const char *lFor;
        const char *wantLeave;
        const char *wantLFor;
        const char *wantBal;
    } cases[] = {
        { "12.5", "3", "12.50", "3.00", "15.50" },
        { "", "", "0.00", "0.00", "0.00" },
        { ".", "2", "0.00", "2.00", "2.00" },
    };
    TfrmCardUser form;
    form.show();
    int n = 0;
    for (const auto &c : cases) {
        // A new card number for each case, since a repeated one would be refused as already
        // existing.
        const QString card = QString::number(++n);
        addCard(form, card, [&] {
            form.medLeave()->setText(QLatin1String(c.leave));
            form.medLFor()->setText(QLatin1String(c.lFor));
        });
        const QString padded = card.rightJustified(10, u'0');
        EXPECT_EQ(stored(padded, "T_LEAVE"), QLatin1String(c.wantLeave)) << n;
        EXPECT_EQ(stored(padded, "T_LFOR"), QLatin1String(c.wantLFor)) << n;
        EXPECT_EQ(stored(padded, "T_LBAL"), QLatin1String(c.wantBal)) << n;
    }
}

TEST_F(CardUserFormTest, ASecondDecimalPointEmptiesTheLeaveEdit)
{
    TfrmCardUser form;
    form.show();
    form.bbnAdd()->click();
    form.medLeave()->clear();
    // Real key strokes are needed, as the check acts while typing. "1.2" is taken, the second
    // point brings the message and empties the edit, and the 3 typed after it is all that remains.
    QTest::keyClicks(form.medLeave(), QStringLiteral("1.2.3"));
    EXPECT_TRUE(s.messages().errors().contains(QStringLiteral("Invalid data entry!")));
    EXPECT_EQ(form.medLeave()->text(), u"3");
}

TEST_F(CardUserFormTest, DatesSwapAndAgeAndBirthDateFollowEachOther)
{
    TfrmCardUser form;
    form.show();
    form.bbnAdd()->click();
    // Moving the start date pulls the end date along to the same day, here back from 15 May 2025.
    form.dtpSDate()->setDate(QDate(2024, 5, 10));
    EXPECT_EQ(form.dtpEDate()->date(), QDate(2024, 5, 10));
    // An end date before the start is not refused: the two change places, so 1 May becomes the
    // start and 10 May the end.
    form.dtpEDate()->setDate(QDate(2024, 5, 1));
    EXPECT_EQ(form.dtpSDate()->date(), QDate(2024, 5, 1));
    EXPECT_EQ(form.dtpEDate()->date(), QDate(2024, 5, 10));

    form.dtpDOB()->setDate(QDate(1980, 7, 4));
    EXPECT_EQ(form.speAge()->value(), 44);
    form.speAge()->setValue(30);
    // The age acts on the birth date when the entry is left, so the exit handler is called by
    // hand. 2024 - 30 = 1994 with 4 July kept; further down, 29 February 1980 at age 41 becomes 28
    // February 1983.
    form.speAgeExit();
    EXPECT_EQ(form.dtpDOB()->date(), QDate(1994, 7, 4));
    form.dtpDOB()->setDate(QDate(1980, 2, 29));
    form.speAge()->setValue(41);
    form.speAgeExit();
    EXPECT_EQ(form.dtpDOB()->date(), QDate(1983, 2, 28));
}

TEST_F(CardUserFormTest, EntriesAreHeldToTheLimitsOfTheirFields)
{
    TfrmCardUser form;
    form.show();
    // Each entry gets 300 characters and must store exactly its limit. The edits are found by
    // object name, so a renamed widget has to be renamed here too.
    const struct
    {
        const char *edit;
        const char *field;
        int limit;
    } texts[] = {
        { "edtStaffN", "T_STAFFN", 35 },
        { "edtStaffC", "T_STAFFC", 15 },
        { "edtDept", "T_DEPART", 12 },
        { "edtJob", "T_TITLE", 12 },
        { "edtWShiftNo", "T_SHIFT", 12 },
        { "edtVeh", "T_VEH", 20 },
        { "edtStaffIC", "T_STAFFIC", 12 },
        { "edtAddress", "T_STAFFADD", 255 },
        { "edtTel", "T_STAFFTEL", 30 },
    };
    addCard(form, QStringLiteral("9"), [&] {
        for (const auto &t : texts)
            form.findChild<QLineEdit *>(QLatin1String(t.edit))->setText(QString(300, u'4'));
        // 150 is held at 99. The birth date set next lies in the future and leaves that age alone;
        // it is itself brought back to 1 January 2099, the last day the entry takes.
        form.speAge()->setValue(150);
        form.dtpDOB()->setDate(QDate(2099, 6, 1));
    });
    const QString card = QStringLiteral("0000000009");
    for (const auto &t : texts)
        EXPECT_EQ(stored(card, t.field), QString(t.limit, u'4')) << t.edit;
    EXPECT_EQ(stored(card, "T_STAFFAGE"), u"99");
    EXPECT_EQ(stored(card, "T_STAFFDOB"), u"2099/01/01");
}

// A stored date with a day its month does not have is named when the card is
// shown, and the form goes on: the next card shows, and the date links work.
TEST_F(CardUserFormTest, AStoredDateThatCannotBeReadIsNamedAndTheFormGoesOn)
{
    // April has 30 days, so two of this card's dates cannot be read, while its end date can.
    s.addCard({ { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" }, { "T_SDATE", "2026/04/31" },
        { "T_EDATE", "2026/12/31" }, { "T_STAFFDOB", "1990/04/31" } });
    s.addCard({ { "T_CARDNO", "0000000002" }, { "T_STAFFN", "Bob" }, { "T_SDATE", "2024/01/01" },
        { "T_EDATE", "2024/12/31" } });
    TfrmCardUser form;
    form.show();
    const QStringList errors = s.messages().errors();
    ASSERT_FALSE(errors.isEmpty());
    // Both unreadable dates are named in the first message, and the good end date is not
    // mentioned.
    EXPECT_TRUE(errors[0].contains(u"Start Date") && errors[0].contains(u"2026/04/31")) << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains(u"End Date")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(u"Date of Birth") && errors[0].contains(u"1990/04/31")) << errors[0].toStdString();
    EXPECT_EQ(form.edtStaffN()->text(), u"Ann");
    EXPECT_EQ(form.dtpEDate()->date(), QDate(2026, 12, 31));

    s.messages().clear();
    form.grid()->selectRow(1);
    EXPECT_EQ(form.edtStaffN()->text(), u"Bob");
    EXPECT_TRUE(s.messages().errors().isEmpty());
    form.bbnAdd()->click();
    // The date links still have to answer here. If the bad card had left the form in its showing
    // state, changing the start date would not move the end date.
    form.dtpSDate()->setDate(QDate(2024, 5, 10));
    EXPECT_EQ(form.dtpEDate()->date(), QDate(2024, 5, 10)) << "the form is not left showing";
}

// The dates lie one day either side of 15 May 2024: card 2 starts the day after and card 3 ended
// the day before, so a comparison that is off by a day changes the totals.
TEST_F(CardUserFormTest, ListTabsFilterTheFormsOwnViewByTheClock)
{
    s.addCard({ { "T_CARDNO", "0000000001" }, { "T_ACTIVE", "Y" }, { "T_SDATE", "2024/01/01" },
        { "T_EDATE", "2024/12/31" } });
    s.addCard({ { "T_CARDNO", "0000000002" }, { "T_ACTIVE", "N" }, { "T_SDATE", "2024/05/16" },
        { "T_EDATE", "2024/12/31" } });
    s.addCard({ { "T_CARDNO", "0000000003" }, { "T_ACTIVE", "Y" }, { "T_SDATE", "2023/01/01" },
        { "T_EDATE", "2024/05/14" } });
    TfrmCardUser form;
    form.show();
    // Tab 1 lists the active cards (1 and 3), tab 2 the inactive one (2). Tab 3 lists cards within
    // their dates, only card 1, and tab 4 those outside them, which takes in card 2, not yet
    // started, as well as the expired card 3. Tab 0 lists all three.
    const struct
    {
        int tab;
        int total;
    } cases[] = { { 1, 2 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 0, 3 } };
    for (const auto &c : cases) {
        form.pgcCardList()->setCurrentIndex(c.tab);
        EXPECT_EQ(form.edtTotal(c.tab)->text(), QString::number(c.total)) << c.tab;
        EXPECT_EQ(form.grid()->model()->rowCount(), c.total) << c.tab;
    }
    // The filter belongs to the form's own view; the station's shared table must stay whole for
    // its other users.
    EXPECT_FALSE(s.db().UserTable.isFiltered());

    // A delete on the Active tab leaves the tab filtered.
    form.pgcCardList()->setCurrentIndex(1);
    s.messages().answer(mrYes);
    form.bbnDel()->click();
    EXPECT_EQ(form.grid()->model()->rowCount(), 1);
    EXPECT_EQ(form.edtTotal(1)->text(), u"1");
}

// A card the list tab shown hides is still a card of the table: Add with its
// number and a Batch Add over it leave its row, its fingerprint cells and its
// holder text as they were.
TEST_F(CardUserFormTest, AddAndBatchAddOnAListTabLeaveACardTheTabHides)
{
    // Card 1 is inactive and not expired, card 2 active and expired.
    s.addCard({ { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" }, { "T_ACTIVE", "N" }, { "T_SDATE", "2024/01/01" },
        { "T_EDATE", "2024/12/31" } });
    s.addCard({ { "T_CARDNO", "0000000002" }, { "T_STAFFN", "Bob" }, { "T_ACTIVE", "Y" }, { "T_SDATE", "2023/01/01" },
        { "T_EDATE", "2024/05/14" } });
    TPortalisDB &db = s.db();
    db.CreateDepartTable(db.DepartTable, QStringLiteral("Kx7DEPART"), true);
    db.CreateJobTable(db.JobTable, QStringLiteral("Kx7JOB"), true);
    db.OpenFingerTable();
    for (const char *card : { "0000000001", "0000000002" }) {
        db.FingerIDTable.append();
        db.FingerIDTable.fieldByName(QStringLiteral("T_CARDNO")).setAsString(QLatin1String(card));
        // 00042 and the "Kept" text differ from what a new card would get, so cells or a holder
        // text written again would be noticed.
        db.FingerIDTable.fieldByName(QStringLiteral("F0115")).setAsString(QStringLiteral("00042"));
        db.FingerIDTable.post();
        s.station().comm().AddCardHolder(QLatin1String(card), QStringLiteral("Kept ") + QLatin1String(card));
    }
    // Walks the whole file without an index, because a key lookup finds one row and would not
    // reveal a second with the same number.
    const auto rowsOf = [&](const QString &card) {
        DbfTable t;
        t.open(db.SysDataPath(), QStringLiteral("Kx7USER.DBF"), {}, DbfTable::ReadOnly);
        int n = 0;
        for (t.first(); t.hasRecord() && !t.eof(); t.next())
            n += t.fieldByName(QStringLiteral("T_CARDNO")).asString() == card;
        return n;
    };
    const auto expectKept = [&](const QString &card, const QString &name) {
        EXPECT_EQ(rowsOf(card), 1);
        EXPECT_EQ(stored(card, "T_STAFFN"), name);
        DbfTable fingers;
        fingers.open(db.SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
            DbfTable::ReadOnly);
        fingers.setIndex(QStringLiteral("I_CARDNO"));
        ASSERT_TRUE(fingers.findKey(card));
        EXPECT_EQ(fingers.fieldByName(QStringLiteral("F0115")).asString(), u"00042");
        QString holder;
        ASSERT_TRUE(s.station().comm().FindCardHolder(card, holder));
        EXPECT_TRUE(holder.startsWith(QStringLiteral("Kept ") + card)) << holder.toStdString();
    };
    // Each tab is paired with the card it leaves out: the active and the outside-dates tab hide
    // Ann, the inactive and the within-dates tab hide Bob.
    const struct
    {
        int tab;
        const char *card;
        const char *name;
    } cases[] = { { 1, "0000000001", "Ann" }, { 2, "0000000002", "Bob" }, { 3, "0000000002", "Bob" },
        { 4, "0000000001", "Ann" } };
    TfrmCardUser form;
    form.show();
    // Replaces the pause between batch cards with nothing, so the test does not wait.
    form.BatchPause = [](int) {};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        ModalSafetyNet net;
        const QString card = QLatin1String(c.card);
        form.pgcCardList()->setCurrentIndex(c.tab);
        const QAbstractItemModel *grid = form.grid()->model();
        // Confirms the starting point: if the tab did show the card, the rest of the round would
        // prove nothing about hidden ones.
        for (int row = 0; row < grid->rowCount(); ++row)
            ASSERT_NE(grid->index(row, 0).data().toString(), card) << "the tab hides the card";
        s.messages().clear();
        addCard(form, card.right(1), [&] { form.edtStaffN()->setText(QStringLiteral("Typed")); });
        ASSERT_EQ(s.messages().boxes().size(), 1u);
        EXPECT_EQ(s.messages().boxes()[0].lines.Line1, u"Record already existed!");
        EXPECT_EQ(s.messages().boxes()[0].lines.Line2, QStringLiteral("Record : (%1)").arg(card));
        expectKept(card, QLatin1String(c.name));

        // Of the range 1 to 3 only card 3 is missing. The first round adds it and the later ones
        // pass over all three without a message, so there are still three rows at the end.
        auto dialog = whenModal<TBatchAddCardForm>([](TBatchAddCardForm &d) {
            d.FromCardNo()->setText(QStringLiteral("0000000001"));
            d.ToCardNo()->setText(QStringLiteral("0000000003"));
            d.accept();
        });
        s.messages().clear();
        form.bbnBatch()->click();
        EXPECT_EQ(s.messages().boxes().size(), 0u);
        expectKept(card, QLatin1String(c.name));
        EXPECT_EQ(rowsOf(QStringLiteral("0000000003")), 1) << "the missing card is added";
    }
    EXPECT_EQ(rows(), 3);
}

TEST_F(CardUserFormTest, FingerIdRulesAsATable)
{
    s.addCard({ { "T_CARDNO", "0000000001" }, { "T_RX7000_FPID", "12345" }, { "T_ACTIVE", "N" } });
    s.addCard({ { "T_CARDNO", "0000000002" }, { "T_RX7000_FPID", "00000" } });
    s.addCard({ { "T_CARDNO", "0000000003" }, { "T_RX7000_FPID", "00123" } });
    // Kept as it was typed, short.
    s.addCard({ { "T_CARDNO", "0000000004" }, { "T_RX7000_FPID", "77" } });
    // An ID is compared at five digits but stored as typed: "123" collides with 00123 and "00077"
    // with the stored 77, yet "7" stays "7". 59999 is the highest ID accepted, and blank or 00000
    // is free to be used again.
    const struct
    {
        const char *fid;
        const char *message; // empty: accepted
        const char *kept = ""; // what an accepted ID is stored as
    } cases[] = {
        { "00000", "", "00000" },
        { "12345", "Finger ID Record already existed!" },
        { "60000", "Finger ID Number cannot large then 59999!" },
        { "59999", "", "59999" },
        { "7", "", "7" },
        { "", "", "" },
        { "123", "Finger ID Record already existed!" },
        { "00077", "Finger ID Record already existed!" },
        { "42", "", "42" },
    };
    TfrmCardUser form;
    form.show();
    // The Active tab hides the card holding 12345; it is still found.
    form.pgcCardList()->setCurrentIndex(1);
    int n = 10;
    for (const auto &c : cases) {
        s.messages().clear();
        const QString card = QString::number(++n);
        addCard(form, card, [&] { form.edtFPUID()->setText(QLatin1String(c.fid)); });
        // An empty message marks an accepted case. Only then is there a stored ID to compare; a
        // refused card must not exist at all.
        const bool accepted = QLatin1String(c.message).isEmpty();
        EXPECT_EQ(stored(card.rightJustified(10, u'0'), "T_CARDNO") != u"<none>", accepted) << c.fid;
        if (accepted)
            EXPECT_EQ(stored(card.rightJustified(10, u'0'), "T_RX7000_FPID"), QLatin1String(c.kept)) << c.fid;
        if (!accepted) {
            ASSERT_EQ(s.messages().boxes().size(), 1u) << c.fid;
            EXPECT_EQ(s.messages().boxes()[0].lines.Line1, QLatin1String(c.message));
        }
    }
    // The numbers start at 11, so card 16 belongs to the sixth case, the blank ID, which must not
    // turn into 00000.
    EXPECT_EQ(stored(QStringLiteral("0000000016"), "T_RX7000_FPID"), u"") << "stored as the entry shows it";
}

// A Modify that leaves the fingerprint user ID alone stores it byte for byte
// as it was: four digits a controller reported stay four, an ID typed short
// stays short, a blank one blank; the restore line then carries it as stored.
TEST_F(CardUserFormTest, AnUnrelatedModifyLeavesTheFingerprintUserIdAsItWas)
{
    const char *ids[] = { "0012", "00042", "7", "" };
    int n = 0;
    for (const char *id : ids)
        s.addCard({ { "T_CARDNO", QStringLiteral("000000000%1").arg(++n) }, { "T_STAFFN", "Before" },
            { "T_CARDTYPE", "1" }, { "T_RX7000_FPID", QLatin1String(id) } });
    TfrmCardUser form;
    form.show();
    n = 0;
    for (const char *id : ids) {
        SCOPED_TRACE(id);
        const QString card = QStringLiteral("000000000%1").arg(++n);
        // Moves the form's own view, not the shared table, to the wanted card. followTable then
        // makes the grid and the entries catch up, which has to happen before Modify takes the
        // current card.
        DbfTable *view = form.grid()->table();
        for (view->first(); !view->eof() && view->fieldByName(QStringLiteral("T_CARDNO")).asString() != card;)
            view->next();
        form.grid()->followTable();
        form.bbnMod()->click();
        ASSERT_EQ(form.medCardNo()->text(), card);
        EXPECT_EQ(form.edtFPUID()->text(), QLatin1String(id));
        form.edtStaffN()->setText(QStringLiteral("After"));
        // The second click saves. The ID is compared as text, since 0012 and 00012 would be equal
        // as numbers.
        form.bbnMod()->click();
        EXPECT_EQ(stored(card, "T_STAFFN"), u"After");
        EXPECT_EQ(stored(card, "T_RX7000_FPID"), QLatin1String(id));
    }
}

TEST_F(CardUserFormTest, ARefusedModifyStaysInModifyMode)
{
    s.addCard({ { "T_CARDNO", "0000000001" }, { "T_RX7000_FPID", "12345" } });
    s.addCard({ { "T_CARDNO", "0000000002" }, { "T_STAFFN", "Bob" }, { "T_RX7000_FPID", "00000" } });
    TfrmCardUser form;
    form.show();
    form.pgcCardList()->setCurrentIndex(0);
    // The shared table stands on the first card while the form's view goes to the last, so a
    // Modify that took its card from the wrong one would be caught by the assertion below.
    s.db().UserTable.first();
    form.grid()->table()->last();
    form.grid()->followTable();
    form.bbnMod()->click();
    ASSERT_EQ(form.medCardNo()->text(), u"0000000002");
    form.edtStaffN()->setText(QStringLiteral("Typed"));
    // This ID belongs to card 1, so the save is refused.
    form.edtFPUID()->setText(QStringLiteral("12345"));
    form.bbnMod()->click();
    // Unlike a refused Add, which drops what was typed, a refused Modify keeps it and stays ready
    // to save; after the ID is put right, the next click stores the typed name.
    EXPECT_EQ(form.bbnMod()->text(), u"&Save");
    EXPECT_EQ(form.edtStaffN()->text(), u"Typed");
    EXPECT_EQ(stored(QStringLiteral("0000000002"), "T_STAFFN"), u"Bob");
    form.edtFPUID()->setText(QStringLiteral("00000"));
    form.bbnMod()->click();
    EXPECT_EQ(stored(QStringLiteral("0000000002"), "T_STAFFN"), u"Typed");
}

TEST_F(CardUserFormTest, MasterLimitIsTestedWhenYesIsChosen)
{
    Globals().FingerprintMasterCount = 1000;
    TfrmCardUser form;
    form.show();
    form.bbnAdd()->click();
    form.cmbFPMaster()->setCurrentIndex(1);
    // setCurrentIndex does not raise activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand to run the limit check.
    emit form.cmbFPMaster()->activated(1);
    ASSERT_FALSE(s.messages().boxes().empty());
    EXPECT_EQ(s.messages().boxes().back().lines.Line1, u"Maximum Finger Print Master User limit exceeded!");
    EXPECT_EQ(s.messages().boxes().back().lines.Line2, u"Total: 1000");
    // The refused choice goes back to No, and closing without saving leaves the count at 1000.
    EXPECT_EQ(form.cmbFPMaster()->currentIndex(), 0);
    form.bbnClose()->click();
    EXPECT_EQ(Globals().FingerprintMasterCount, 1000);

    Globals().FingerprintMasterCount = 5;
    // Below the limit, saving a new master raises the count from 5 to 6.
    addCard(form, QStringLiteral("9"), [&] { form.cmbFPMaster()->setCurrentIndex(1); });
    EXPECT_EQ(Globals().FingerprintMasterCount, 6);
}

TEST_F(CardUserFormTest, DeleteWithoutAReadyControllerRemovesEverythingOfTheCard)
{
    s.setParam(QStringLiteral("T_PHOTO"), QStringLiteral("N"));
    TfrmCardUser form;
    form.show();
    addCard(form, QStringLiteral("55"), [&] { form.cmbFPMaster()->setCurrentIndex(1); });
    const QString card = QStringLiteral("0000000055");
    const QString photo = CardPhotoPath(s.station(), card);
    // A small picture is put where the card's photo belongs, although photos are switched off for
    // this station: Delete has to remove the file all the same.
    QImage(4, 3, QImage::Format_RGB32).save(photo, "BMP");
    // The count comes from the card just added as a master, and deleting it must bring it back to
    // 0.
    ASSERT_EQ(Globals().FingerprintMasterCount, 1);

    Globals().RequestUpload = true;
    s.messages().clear();
    // Both answers are queued ahead, because the click asks its questions before it returns.
    s.messages().answers({ mrYes, mrYes });
    form.bbnDel()->click();
    // The missing controller is reported but does not stop the delete; card, holder text, photo,
    // master count and fingerprint row all go.
    EXPECT_TRUE(s.messages().errors().contains(QStringLiteral("No active controller!")));
    EXPECT_EQ(stored(card, "T_CARDNO"), u"<none>");
    QString holder;
    EXPECT_FALSE(s.station().comm().FindCardHolder(card, holder));
    EXPECT_FALSE(QFile::exists(photo));
    EXPECT_EQ(Globals().FingerprintMasterCount, 0);
    DbfTable fingers;
    fingers.open(s.db().SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
        DbfTable::ReadOnly);
    fingers.setIndex(QStringLiteral("I_CARDNO"));
    EXPECT_FALSE(fingers.findKey(card));
}

// A card and its row of fingerprint cells are stored and deleted together:
// when another program holds the fingerprint table, Add stores no card and
// Delete keeps the card, either saying so, and the same Add or Delete then
// does both; a fingerprint row another program deleted meanwhile is passed
// over in silence. Batch Add adds each card with its row or lists it as not
// added.
TEST_F(CardUserFormTest, ACardAndItsFingerprintCellsAreStoredAndDeletedTogether)
{
    const QString card = QStringLiteral("0000000055");
    const auto hasFingerRow = [&](const QString &key) {
        DbfTable fingers;
        fingers.open(s.db().SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
            DbfTable::ReadOnly);
        fingers.setIndex(QStringLiteral("I_CARDNO"));
        return fingers.findKey(key);
    };
    // What the operator was told, questions aside.
    const auto told = [&] {
        // Questions are left out, so an empty list means that nothing went wrong, even when Delete
        // asked for confirmation.
        QStringList shown;
        for (const auto &box : s.messages().boxes())
            if (!box.question)
                shown << box.text();
        return shown;
    };
    const QString held = QStringLiteral("Kx7FINGER.DBF: another program holds the table");
    TPortalisDB &db = s.db();
    db.CreateDepartTable(db.DepartTable, QStringLiteral("Kx7DEPART"), true);
    db.CreateJobTable(db.JobTable, QStringLiteral("Kx7JOB"), true);
    TfrmCardUser form;
    form.show();
    form.BatchPause = [](int) {};

    // One refusal to provoke: which action, which error on the fingerprint table, and which
    // occurrence of the refused operation it hits. The batch uses 2, so card 81 goes through and
    // card 82 is the one refused.
    struct Case
    {
        const char *action; // "add", "delete" or "batch"
        DbfError::Code code;
        int nth;
    };
    for (const Case &c : { Case { "add", DbfError::FileInUse, 1 }, Case { "delete", DbfError::FileInUse, 1 },
             Case { "delete", DbfError::RecordGone, 1 }, Case { "batch", DbfError::FileInUse, 2 } }) {
        const std::string action = c.action;
        SCOPED_TRACE(action + " " + DbfError::codeName(c.code));
        // Delete needs a card to work on, and each earlier case ends without one, so it is added
        // here before the refusal is set.
        if (action == "delete") {
            addCard(form, card.right(2));
            ASSERT_EQ(stored(card, "T_CARDNO"), card);
        }
        s.messages().clear();
        const auto act = [&] {
            if (action == "add") {
                addCard(form, card.right(2));
            } else if (action == "delete") {
                ASSERT_EQ(form.medCardNo()->text(), card);
                s.messages().answer(mrYes);
                form.bbnDel()->click();
            } else {
                auto dialog = whenModal<TBatchAddCardForm>([](TBatchAddCardForm &d) {
                    d.FromCardNo()->setText(QStringLiteral("0000000081"));
                    d.ToCardNo()->setText(QStringLiteral("0000000082"));
                    d.accept();
                });
                form.bbnBatch()->click();
            }
        };
        {
            // The refusal lasts only for this block, which is why the repeated action further down
            // can succeed. The count of one proves that the action really met it; otherwise a pass
            // could mean that the table was never touched.
            ModalSafetyNet net;
            const DbfRefusal::Scoped refused(QStringLiteral("Kx7FINGER.DBF"), c.code, c.nth);
            act();
            EXPECT_EQ(DbfRefusal::fired(), 1);
        }
        if (action == "batch") {
            ASSERT_EQ(told().size(), 1);
            EXPECT_TRUE(told()[0].contains(held)) << told()[0].toStdString();
            EXPECT_TRUE(told()[0].endsWith(QStringLiteral("Not added : 0000000082"))) << told()[0].toStdString();
            EXPECT_TRUE(hasFingerRow(QStringLiteral("0000000081")));
            EXPECT_EQ(stored(QStringLiteral("0000000082"), "T_CARDNO"), u"<none>");
            EXPECT_FALSE(hasFingerRow(QStringLiteral("0000000082")));
            s.messages().clear();
            // The same range again: 81 exists and is passed over, 82 is added with its fingerprint
            // row this time.
            act();
            EXPECT_TRUE(told().isEmpty()) << told().join(u'|').toStdString();
            EXPECT_TRUE(hasFingerRow(QStringLiteral("0000000082")));
            continue;
        }
        // The row was to be deleted anyway, so finding it gone is no failure: no message, the card
        // is deleted, and there is nothing left to repeat.
        if (c.code == DbfError::RecordGone) {
            EXPECT_TRUE(told().isEmpty()) << told().join(u'|').toStdString();
            EXPECT_EQ(stored(card, "T_CARDNO"), u"<none>");
            continue;
        }
        ASSERT_EQ(told().size(), 1);
        EXPECT_TRUE(told()[0].contains(held)) << told()[0].toStdString();
        // Expectations mirror each other. After the refusal an add leaves neither card nor row and
        // a delete leaves both; after the repeat it is the other way round.
        const bool adding = action == "add";
        EXPECT_EQ(stored(card, "T_CARDNO"), adding ? QStringLiteral("<none>") : card) << "the card as before";
        EXPECT_EQ(hasFingerRow(card), !adding) << "its fingerprint row as before";
        s.messages().clear();
        act();
        EXPECT_TRUE(told().isEmpty()) << told().join(u'|').toStdString();
        EXPECT_EQ(stored(card, "T_CARDNO"), adding ? card : QStringLiteral("<none>"));
        EXPECT_EQ(hasFingerRow(card), adding);
        // Removes the added card again, since the next case adds the same number itself.
        if (adding) {
            s.messages().answer(mrYes);
            form.bbnDel()->click();
        }
    }
}

TEST_F(CardUserFormTest, UploadNeedsEveryOneOfTheElevenRights)
{
    // Pairs of rights string and position, counted from 1, hence the index less one below. One
    // digit at a time is set to 0, so each right is shown to be needed by itself.
    const struct
    {
        int sub;
        int index;
    } digits[] = { { 1, 24 }, { 1, 25 }, { 2, 1 }, { 2, 2 }, { 2, 6 }, { 2, 7 }, { 2, 8 }, { 2, 9 }, { 2, 10 },
        { 2, 13 }, { 2, 14 } };
    for (const auto &d : digits) {
        // A reference to the current user's own rights, so the change is live for the form built
        // below and has to be put back before the next pair is tried.
        QString &rights = CurrentUser().item(3, d.sub);
        const QString kept = rights;
        rights[d.index - 1] = u'0';
        TfrmCardUser form;
        form.show();
        EXPECT_FALSE(form.bbnSend()->isEnabled()) << d.sub << "," << d.index;
        rights = kept;
    }
    // The counterpart: with all digits restored the button works, so the refusals above came from
    // the digits and nothing else.
    TfrmCardUser form;
    form.show();
    EXPECT_TRUE(form.bbnSend()->isEnabled());
}

TEST_F(CardUserFormTest, PhotosAreStoredAsBitmapsAndAResetRemovesTheFile)
{
    s.setParam(QStringLiteral("T_PHOTO"), QStringLiteral("Y"));
    QTemporaryDir dir;
    QImage source(6, 4, QImage::Format_RGB32);
    source.fill(QColor(10, 200, 30));
    const QString gif = dir.filePath(QStringLiteral("p.gif"));
    const QString png = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(source.save(png, "BMP"));
    // Whether a GIF can be written depends on the image plugins of the Qt in use, so that format
    // joins the loop only when it worked.
    const bool gifWritten = source.save(gif, "GIF");
    const QString broken = dir.filePath(QStringLiteral("bad.jpg"));
    {
        // The block closes the file before the form tries to load it. It has a picture's extension
        // and no picture behind it.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF\xE0 not a picture");
    }
    TfrmCardUser form;
    form.show();
    EXPECT_FALSE(form.pnlPhoto()->isHidden());
    for (const QString &file : gifWritten ? QStringList { png, gif } : QStringList { png }) {
        s.messages().clear();
        form.bbnAdd()->click();
        const QString card = QString::number(file.size());
        form.medCardNo()->setText(card);
        form.LoadPhotoFile(file);
        form.bbnAdd()->click();
        const QString path = CardPhotoPath(s.station(), card.rightJustified(10, u'0'));
        QImage saved;
        // Naming the format makes the load fail if the stored file is anything but a bitmap.
        ASSERT_TRUE(saved.load(path, "BMP")) << file.toStdString();
        EXPECT_EQ(saved.size(), source.size());
        EXPECT_EQ(saved.pixelColor(2, 2), QColor(10, 200, 30));
    }
    s.messages().clear();
    form.bbnAdd()->click();
    form.LoadPhotoFile(broken);
    // One box for the failed load, and no photo is kept from it.
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_TRUE(s.messages().boxes()[0].lines.Line2.startsWith(QStringLiteral("Unable to load image!")));
    EXPECT_TRUE(form.photo().isNull());
    form.bbnClose()->click();
}

// The photo is scaled into its panel: no edit of the Detail page changes
// width when a photo is loaded or cleared, whatever the photo's size.
TEST_F(CardUserFormTest, APhotoLoadedOrClearedLeavesTheDetailEditsTheirWidths)
{
    s.setParam(QStringLiteral("T_PHOTO"), QStringLiteral("Y"));
    QTemporaryDir dir;
    TfrmCardUser form;
    form.resize(800, 560);
    form.show();
    // Widths mean something only once the window is on the screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kHangBoundMs));
    QWidget *detail = form.findChild<QWidget *>(QStringLiteral("tbsDetail"));
    ASSERT_TRUE(detail);
    // The page has to be the current one, because a hidden tab page is not given its real size.
    form.pageControl()->setCurrentWidget(detail);
    const QList<QWidget *> edits { form.edtStaffC(), form.edtDept(), form.edtJob(), form.edtWShiftNo(), form.cmbOT(),
        form.medLeave(), form.medLFor(), form.edtUser1(), form.edtUser2() };
    // Pending events are handled first, so a layout change that loading or clearing set off has
    // taken effect before the widths are read.
    const auto widths = [&] {
        QCoreApplication::processEvents();
        QList<int> w;
        for (const QWidget *edit : edits)
            w << edit->width();
        return w;
    };
    const QList<int> before = widths();
    // Guards the comparison: edits already squeezed below their minimum would pass as unchanged.
    for (const QWidget *edit : edits)
        EXPECT_GE(edit->width(), edit->minimumSizeHint().width()) << edit->objectName().toStdString();

    // One photo far larger than the panel, one small and one of a very different shape, so that
    // neither size nor proportion may push the edits aside.
    const struct
    {
        const char *name;
        QSize size;
    } photos[] = {
        { "a large photo", QSize(1600, 1200) },
        { "a small photo", QSize(24, 32) },
        { "a tall photo", QSize(200, 900) },
    };
    for (const auto &p : photos) {
        SCOPED_TRACE(p.name);
        const QString file = dir.filePath(QLatin1String(p.name) + QStringLiteral(".bmp"));
        QImage picture(p.size, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        ASSERT_TRUE(picture.save(file, "BMP"));
        form.LoadPhotoFile(file);
        EXPECT_EQ(widths(), before);
        ExpectPhotoDrawnToFit(form.imgPhoto(), p.size, QColor(10, 200, 30));
        form.bbnResetClick();
        EXPECT_EQ(widths(), before);
    }
    form.bbnClose()->click();
}

// A date box left showing a month it could not take ("13" typed, "1" kept)
// still holds the date before it: Save, adding or modifying, refuses with a
// box naming the entry and stores nothing of it.
TEST_F(CardUserFormTest, ADateLeftShowingWhatItCannotHoldIsRefusedNamingIt)
{
    s.addCard({ { "T_CARDNO", "0000000001" }, { "T_SDATE", "2024/02/01" } });
    TfrmCardUser form;
    form.show();
    // Types into the month section alone. "1" is accepted as a possible start and the 3 is not,
    // since 13 is no month, so the box is left showing an unfinished month. The text shown is
    // returned because the message has to repeat it.
    const auto typeMonth13 = [&form] {
        form.dtpSDate()->setFocus();
        form.dtpSDate()->setSelectedSection(QDateTimeEdit::MonthSection);
        QTest::keyClicks(form.dtpSDate(), QStringLiteral("13"));
        return form.dtpSDate()->text();
    };
    // The same check for both ways of saving: Modify on the stored card first, then Add for a
    // second one.
    for (QPushButton *save : { form.bbnMod(), form.bbnAdd() }) {
        SCOPED_TRACE(save->objectName().toStdString());
        save->click();
        if (save == form.bbnAdd())
            form.medCardNo()->setText(QStringLiteral("0000000002"));
        const QString shown = typeMonth13();
        // Makes sure that the box really is in the unfinished state; if it held a valid date, the
        // refusal below would not be tested.
        ASSERT_FALSE(form.dtpSDate()->hasAcceptableInput()) << shown.toStdString();
        s.messages().clear();
        save->click();
        ASSERT_EQ(s.messages().boxes().size(), 1u);
        EXPECT_EQ(s.messages().boxes()[0].text(), QStringLiteral("Invalid data entry!\nStart Date : ") + shown);
        EXPECT_EQ(stored(QStringLiteral("0000000001"), "T_SDATE"), u"2024/02/01");
        // Still one row: neither the changed card nor the new one was written.
        EXPECT_EQ(rows(), 1);
    }
}

TEST_F(CardUserFormTest, FieldsStoredAreShownAndSavedBackUnchanged)
{
    s.setParam(QStringLiteral("T_USERDEF1"), QStringLiteral("Locker"));
    s.setParam(QStringLiteral("T_USERDEF2"), QStringLiteral("Car Park"));
    // Most values differ from what a new card would get, so a field that is not loaded or not
    // saved back shows up.
    const CardStation::Row fields { { "T_CARDNO", "0000000077" }, { "T_STAFFN", "Lee Mei Ling" },
        { "T_SDATE", "2024/02/01" }, { "T_EDATE", "2026/01/31" }, { "T_ACTIVE", "N" }, { "T_ACCESS", "015" },
        { "T_FLRACC", "003" }, { "T_SMSMODE", "Y" }, { "T_DCMATCHNO", "012" }, { "T_CARDTYPE", "0" },
        { "T_GTMODE", "Y" }, { "T_GTSHIFTNO", "004" }, { "T_STAFFC", "EMP-77" }, { "T_DEPART", "Sales" },
        { "T_TITLE", "Clerk" }, { "T_SHIFT", "Night" }, { "T_OT", "Y" }, { "T_LEAVE", "14.00" }, { "T_LFOR", "2.50" },
        { "T_LBAL", "16.50" }, { "T_USER1", "L-12" }, { "T_USER2", "B2-07" }, { "T_VEH", "WXY 123" },
        { "T_STAFFIC", "800101-14" }, { "T_STAFFDOB", "1980/01/01" }, { "T_STAFFAGE", "44" },
        { "T_STAFFADD", "1 Jalan Satu, Kuala Lumpur" }, { "T_STAFFTEL", "03-1234567" }, { "T_FPMAST", "Y" },
        { "T_DUALFPMAST", "Y" }, { "T_RX7000_FPID", "00123" }, { "T_PIN", "4321" } };
    s.addCard(fields);
    {
        StationTable &t = s.db().UserTable;
        t.first();
        t.edit();
        // The expired leave is set directly in the table, apart from the list above, and compared
        // as a number at the end, so the way its decimals are written does not matter.
        t.fieldByName(QStringLiteral("T_LEXP")).setAsString(QStringLiteral("3"));
        t.post();
    }
    // Set to match the one master card stored, as the form only adjusts the count; it must still
    // be 1 after a save that changes nothing.
    Globals().FingerprintMasterCount = 1;
    TfrmCardUser form;
    form.show();
    // Shown.
    EXPECT_EQ(form.medCardNo()->text(), u"0000000077");
    EXPECT_EQ(form.edtStaffN()->text(), u"Lee Mei Ling");
    EXPECT_EQ(form.dtpSDate()->date(), QDate(2024, 2, 1));
    EXPECT_EQ(form.dtpEDate()->date(), QDate(2026, 1, 31));
    // The Yes/No lists hold No at 0 and Yes at 1, so "N" is index 0 here and "Y" is index 1 for
    // the message flag below.
    EXPECT_EQ(form.cmbEFlag()->currentIndex(), 0);
    EXPECT_EQ(form.bbnDAccess()->text(), u"015");
    EXPECT_EQ(form.bbnFAccess()->text(), u"003");
    EXPECT_EQ(form.cmbSMSEFlag()->currentIndex(), 1);
    EXPECT_EQ(form.speDCMNo()->value(), 12);
    EXPECT_EQ(form.cmbCardType()->currentIndex(), 0);
    EXPECT_EQ(form.cmbGTMode()->currentIndex(), 1);
    EXPECT_EQ(form.bbnGTShiftNo()->text(), u"004");
    EXPECT_EQ(form.edtStaffC()->text(), u"EMP-77");
    EXPECT_EQ(form.edtDept()->text(), u"Sales");
    EXPECT_EQ(form.edtJob()->text(), u"Clerk");
    EXPECT_EQ(form.edtWShiftNo()->text(), u"Night");
    EXPECT_EQ(form.cmbOT()->currentIndex(), 1);
    EXPECT_EQ(form.medLeave()->text(), u"14.00");
    EXPECT_EQ(form.medLFor()->text(), u"2.50");
    EXPECT_EQ(form.pnlLBal()->text(), u"16.50");
    EXPECT_EQ(form.edtUser1()->text(), u"L-12");
    EXPECT_EQ(form.edtUser2()->text(), u"B2-07");
    EXPECT_EQ(form.edtVeh()->text(), u"WXY 123");
    EXPECT_EQ(form.edtStaffIC()->text(), u"800101-14");
    EXPECT_EQ(form.dtpDOB()->date(), QDate(1980, 1, 1));
    EXPECT_EQ(form.speAge()->value(), 44);
    EXPECT_EQ(form.edtAddress()->text(), u"1 Jalan Satu, Kuala Lumpur");
    EXPECT_EQ(form.edtTel()->text(), u"03-1234567");
    EXPECT_EQ(form.cmbFPMaster()->currentIndex(), 1);
    EXPECT_EQ(form.cmbFPDualType()->currentIndex(), 1);
    EXPECT_EQ(form.edtFPUID()->text(), u"00123");

    // Saved unchanged: an independent reader finds every field as it was.
    form.bbnMod()->click();
    form.bbnMod()->click();
    EXPECT_TRUE(s.messages().boxes().empty());
    const CardStation::Row back = s.readBackCard(QStringLiteral("Kx7USER.DBF"), QStringLiteral("0000000077"));
    // The file keeps field names of up to ten characters.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        EXPECT_EQ(back.value(it.key().left(10)), it.value()) << it.key().toStdString();
    EXPECT_EQ(back.value(QStringLiteral("T_LEXP")).toDouble(), 3.0);
    EXPECT_EQ(Globals().FingerprintMasterCount, 1);
}

// The cards are entered so that card, staff code and name order all differ, which shows that each
// search goes by its own key.
TEST_F(CardUserFormTest, FindByStaffCodeAndNameAndAMissStandsOnTheNearestRow)
{
    s.addCard({ { "T_CARDNO", "0000000001" }, { "T_STAFFC", "EMP03" }, { "T_STAFFN", "Cara Tan" } });
    s.addCard({ { "T_CARDNO", "0000000002" }, { "T_STAFFC", "EMP01" }, { "T_STAFFN", "Abu Bakar" } });
    s.addCard({ { "T_CARDNO", "0000000003" }, { "T_STAFFC", "EMP07" }, { "T_STAFFN", "Ben Ong" } });
    // A miss lands on the next higher key: EMP02 on EMP03, and "Bz", which sorts after "Ben Ong",
    // on "Cara Tan". Card 0000000000 comes before them all and lands on the first.
    const struct
    {
        int choice; // 0 card, 1 staff code, 2 name
        const char *typed;
        const char *card; // the row shown afterwards
        bool found;
    } cases[] = {
        { 0, "3", "0000000003", true },
        { 1, "EMP01", "0000000002", true },
        { 2, "Ben Ong", "0000000003", true },
        { 1, "EMP02", "0000000001", false }, // nearest: EMP03
        { 2, "Bz", "0000000001", false }, // nearest: Cara Tan
        { 0, "0000000000", "0000000001", false },
    };
    TfrmCardUser form;
    form.show();
    for (const auto &c : cases) {
        s.messages().clear();
        // Set before the click, since bbnFind does not return until the dialog is closed. The
        // choice handler is called by hand after the index is set, before the matching edit is
        // filled.
        auto find = whenModal<TFindCardForm>([&c](TFindCardForm &dialog) {
            dialog.CardDetailBox()->setItemIndex(c.choice);
            dialog.CardDetailBoxClick();
            QLineEdit *edit = c.choice == 0 ? dialog.CardNo() : c.choice == 1 ? dialog.StaffCode() : dialog.Name();
            edit->setText(QLatin1String(c.typed));
            dialog.accept();
        });
        form.bbnFind()->click();
        EXPECT_EQ(form.medCardNo()->text(), QLatin1String(c.card)) << c.typed;
        EXPECT_EQ(s.messages().errors().contains(QStringLiteral("No record found!")), !c.found) << c.typed;
        // The grid's table has to stand on the same card as the entries; otherwise a following
        // Modify or Delete could act on another one.
        EXPECT_EQ(form.grid()->table()->fieldByName(QStringLiteral("T_CARDNO")).asString(), QLatin1String(c.card))
            << c.typed;
        // The card order stays for the grid.
        EXPECT_EQ(form.grid()->model()->index(0, 0).data().toString(), u"0000000001");
    }
}

TEST_F(CardUserFormTest, JpegBitmapAndGifPhotosAreSavedAsBitmapsOfTheirSize)
{
    s.setParam(QStringLiteral("T_PHOTO"), QStringLiteral("Y"));
    QTemporaryDir dir;
    // Two colour halves, so that a picture turned or mirrored does not pass.
    QImage source(24, 16, QImage::Format_RGB32);
    source.fill(QColor(20, 60, 200));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 12; ++x)
            source.setPixelColor(x, y, QColor(230, 200, 20));
    const QString bmp = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(source.save(bmp, "BMP"));
    const struct
    {
        const char *name;
        const char *reference; // the pixels expected: the JPEG as ImageMagick decodes it
        int tolerance; // between two JPEG decoders
    } fixtures[] = { { "p.bmp", "p.bmp", 0 }, { "p.jpg", "p-jpg.bmp", 8 }, { "p.gif", "p.bmp", 0 } };
    // Runs an outside converter, so the test needs ImageMagick at this path. format is a prefix to
    // the target name, as in BMP3:, which fixes the kind of bitmap written.
    const auto convert = [&](const char *from, const char *to, const QString &format = QString()) {
        return QProcess::execute(QStringLiteral("/usr/bin/convert"),
            { dir.filePath(QLatin1String(from)), format + dir.filePath(QLatin1String(to)) });
    };
    ASSERT_EQ(convert("p.bmp", "p.jpg"), 0);
    ASSERT_EQ(convert("p.bmp", "p.gif"), 0);
    // JPEG loses detail, so its result is compared with another decoder's reading of the same file
    // and not with the source picture.
    ASSERT_EQ(convert("p.jpg", "p-jpg.bmp", QStringLiteral("BMP3:")), 0);

    TfrmCardUser form;
    form.show();
    int n = 100;
    for (const auto &f : fixtures) {
        s.messages().clear();
        // Cards 101, 102 and 103, one for each picture, so that no photo file overwrites another.
        const QString card = QString::number(++n).rightJustified(10, u'0');
        addCard(form, card, [&] { form.LoadPhotoFile(dir.filePath(QLatin1String(f.name))); });
        EXPECT_TRUE(s.messages().boxes().empty()) << f.name;
        const QString path = CardPhotoPath(s.station(), card);
        QProcess identify;
        // Format and size are asked from a program other than Qt, so an error that Qt makes both
        // in writing and in reading back would still be seen.
        identify.start(
            QStringLiteral("/usr/bin/identify"), { QStringLiteral("-format"), QStringLiteral("%m %w %h"), path });
        ASSERT_TRUE(identify.waitForFinished(kHangBoundMs));
        // A Windows bitmap (ImageMagick names the version: BMP3 for the usual one) of the picture's size.
        const QString seen = QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^BMP[0-9]? 24 16$")).match(seen).hasMatch())
            << f.name << ": " << seen.toStdString();
        QImage saved;
        ASSERT_TRUE(saved.load(path, "BMP")) << f.name;
        ASSERT_EQ(saved.size(), source.size());
        QImage reference;
        ASSERT_TRUE(reference.load(dir.filePath(QLatin1String(f.reference)), "BMP")) << f.reference;
        // The largest difference of any colour channel over all pixels: one wrong pixel is enough
        // to fail, where an average would hide it. Bitmap and GIF must match exactly, and the JPEG
        // may be off by up to 8.
        int worst = 0;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const QColor a = reference.pixelColor(x, y);
                const QColor b = saved.pixelColor(x, y);
                worst = std::max({ worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                    std::abs(a.blue() - b.blue()) });
            }
        EXPECT_LE(worst, f.tolerance) << f.name;
    }

    // A photo folder that cannot be written: the card is saved, and the box says the photo was not.
    const QString folder = QFileInfo(CardPhotoPath(s.station(), QStringLiteral("0000000998"))).absolutePath();
    const QString aside = folder + QStringLiteral(".aside");
    // The real folder is moved aside and a plain file takes its name, so nothing can be created
    // inside it. This works for any user, whereas taking away write permission would not stop an
    // administrator.
    ASSERT_TRUE(QDir().rename(folder, aside));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    s.messages().clear();
    addCard(form, QStringLiteral("998"), [&] { form.LoadPhotoFile(bmp); });
    EXPECT_EQ(stored(QStringLiteral("0000000998"), "T_CARDNO"), u"0000000998");
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes()[0].lines.Line2,
        QStringLiteral("Unable to save image! (%1)").arg(CardPhotoPath(s.station(), QStringLiteral("0000000998"))));
    // The blocking file has to go before the folder can have its name back, and the last part
    // needs the folder in place.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(aside, folder));

    // A damaged JPEG: the box, no photo, and the form goes on to save the card without one.
    const QString broken = dir.filePath(QStringLiteral("bad.jpg"));
    {
        QFile whole(dir.filePath(QStringLiteral("p.jpg")));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile cut(broken);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // Only the first third is copied: the file begins as a real JPEG and breaks off in the
        // middle.
        cut.write(whole.read(whole.size() / 3));
    }
    s.messages().clear();
    addCard(form, QStringLiteral("999"), [&] { form.LoadPhotoFile(broken); });
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_TRUE(s.messages().boxes()[0].lines.Line2.startsWith(QStringLiteral("Unable to load image!")));
    EXPECT_EQ(stored(QStringLiteral("0000000999"), "T_CARDNO"), u"0000000999");
    // The card is saved without leaving a partial or empty photo file behind.
    EXPECT_FALSE(QFile::exists(CardPhotoPath(s.station(), QStringLiteral("0000000999"))));
}

} // namespace
