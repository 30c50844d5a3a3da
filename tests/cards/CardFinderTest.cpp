// The card user list and the find dialog: the tag filters on the list's own
// view, the two search orders, the answer on double-click and the fields the
// PickCardUser hook gives back.

#include "CardStation.h"

#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/TFindCardForm.h"
#include "ui/TFindSelectCardForm.h"
#include "ui/TableGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CardFinderTest : public ::testing::Test
{
protected:
    CardFinderTest()
    {
        s.addCard({ { "T_CARDNO", "0000000012" }, { "T_STAFFN", "Zed Wong" }, { "T_SMSMODE", "Y" }, { "T_ACTIVE", "Y" },
            { "T_SDATE", "2024/01/01" }, { "T_EDATE", "2025/01/01" } });
        s.addCard({ { "T_CARDNO", "0000000030" }, { "T_STAFFN", "Amy Lim" }, { "T_GTMODE", "Y" } });
        s.addCard({ { "T_CARDNO", "0000000045" }, { "T_STAFFN", "Max Goh" }, { "T_SMSMODE", "N" } });
    }

    QStringList cards(TFindSelectCardForm &form)
    {
        QStringList list;
        auto *model = form.dbgCardList()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            list << model->index(r, 0).data().toString();
        return list;
    }

    CardStation s;
};

TEST_F(CardFinderTest, TagFiltersStayWithTheirListAndTagZeroListsEveryCard)
{
    const struct
    {
        int tag;
        QStringList cards;
    } cases[] = {
        { 2, { "0000000012" } },
        { 1, { "0000000030" } },
        { 0, { "0000000012", "0000000030", "0000000045" } },
    };
    for (const auto &c : cases) {
        TFindSelectCardForm form;
        form.setProperty("tag", c.tag);
        form.show();
        EXPECT_EQ(cards(form), c.cards) << c.tag;
        EXPECT_EQ(form.pnlTotRec()->text(), QString::number(c.cards.size())) << c.tag;
    }
    EXPECT_FALSE(s.db().UserTable.isFiltered());
}

TEST_F(CardFinderTest, ShortAndPaddedCardNumbersLandOnOneRow)
{
    TFindSelectCardForm form;
    form.show();
    for (const char *typed : { "12", "0000000012" }) {
        form.edtCardNo()->clear();
        QTest::keyClicks(form.edtCardNo(), QLatin1String(typed));
        EXPECT_EQ(form.picked().cardNo, u"0000000012") << typed;
        EXPECT_EQ(form.pnlEnFlag()->text(), u"Yes");
        EXPECT_EQ(form.pnlSMSFlag()->text(), u"Yes");
    }
    // A number between two cards: the next one.
    form.edtCardNo()->clear();
    QTest::keyClicks(form.edtCardNo(), QStringLiteral("31"));
    EXPECT_EQ(form.picked().cardNo, u"0000000045");
    EXPECT_EQ(form.pnlSMSFlag()->text(), u"No");
    // Letters are not taken.
    form.edtCardNo()->clear();
    QTest::keyClicks(form.edtCardNo(), QStringLiteral("a4"));
    EXPECT_EQ(form.edtCardNo()->text(), u"4");
}

TEST_F(CardFinderTest, LowerCaseStaffNameIndexListsAndSearchesByName)
{
    TFindSelectCardForm form;
    form.ListIndexName = QStringLiteral("i_staffn");
    form.show();
    EXPECT_TRUE(form.edtStaffN()->isVisible());
    EXPECT_FALSE(form.edtCardNo()->isVisible());
    EXPECT_EQ(cards(form), (QStringList { "0000000030", "0000000045", "0000000012" }));
    QTest::keyClicks(form.edtStaffN(), QStringLiteral("Ma"));
    EXPECT_EQ(form.picked().staffName, u"Max Goh");
}

TEST_F(CardFinderTest, DoubleClickAnswersOkAndTheHookGivesThePickedFields)
{
    InstallCardUserPicker();
    auto watch = whenModal<TFindSelectCardForm>([](TFindSelectCardForm &form) {
        TableGrid *grid = form.dbgCardList();
        const QModelIndex first = grid->model()->index(0, 1);
        grid->setCurrentIndex(first);
        emit grid->doubleClicked(first);
    });
    PickedCardUser picked;
    ASSERT_TRUE(PickCardUser(nullptr, QStringLiteral("I_CARDNO"), 0, picked));
    EXPECT_EQ(picked.cardNo, u"0000000012");
    EXPECT_EQ(picked.staffName, u"Zed Wong");
    EXPECT_EQ(picked.startDate, u"2024/01/01");
    EXPECT_EQ(picked.endDate, u"2025/01/01");

    // Cancel gives nothing; the card number only form answers as well.
    auto cancel = whenModal<TFindSelectCardForm>([](TFindSelectCardForm &form) { form.reject(); });
    QString card;
    EXPECT_FALSE(PickCardUser(nullptr, QStringLiteral("I_CARDNO"), 0, card));
}

TEST_F(CardFinderTest, RegisterCardFormsInstallsTheListAndItsOpener)
{
    EXPECT_TRUE(CardUserPickerInstalled());
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TFindSelectCardForm")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("sbCardDB")));
    EXPECT_TRUE(ItemOpenerRegistered(QStringLiteral("TfrmCardUser")));
}

TEST_F(CardFinderTest, FindDialogShowsOnlyTheChosenEdit)
{
    TFindCardForm form;
    form.show();
    EXPECT_EQ(form.CardNo()->text(), u"0000000000");
    EXPECT_TRUE(form.CardNo()->isVisible());
    EXPECT_FALSE(form.StaffCode()->isVisible());
    form.CardDetailBox()->setItemIndex(2);
    form.CardDetailBoxClick();
    EXPECT_FALSE(form.CardNo()->isVisible());
    EXPECT_TRUE(form.Name()->isVisible());
    form.Name()->setText(QStringLiteral("Amy"));
    EXPECT_EQ(form.key(), u"Amy");
}

} // namespace
