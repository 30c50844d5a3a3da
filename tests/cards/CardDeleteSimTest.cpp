// End to end: Delete on the card user form sends the delete-card download to
// both simulated controllers, which drop the card from their card lists,
// whatever access level the card names (one that no longer exists too).

#include "CardSimStation.h"

#include "cards/TfrmCardUser.h"
#include "ui/TViewResultStringForm.h"
#include "ui/TableGrid.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class CardDeleteSimTest : public ::testing::Test
{
protected:
    CardSimStation sim;
};

TEST_F(CardDeleteSimTest, ADeletedCardLeavesEveryControllersCardList)
{
    CardStation &s = sim.s;
    // "015" names no access level: it was deleted after the card was given it.
    s.addCard({ { "T_CARDNO", "0000000055" }, { "T_STAFFN", "Going" }, { "T_ACCESS", "015" } });
    s.addCard({ { "T_CARDNO", "0000000056" }, { "T_STAFFN", "Staying" }, { "T_ACCESS", "001" } });
    s.station().comm().AddCardHolder(QStringLiteral("0000000055"), QStringLiteral("Going"));
    ASSERT_TRUE(sim.startPolling());
    for (int unit : { CardSimStation::kFirst, CardSimStation::kSecond })
        for (const char *card : { "0000000055", "0000000056" })
            ASSERT_TRUE(sim.putCard(unit, QLatin1String(card), "00101012024311220240000"));
    ASSERT_EQ(sim.first->cards().size(), 2);
    ASSERT_EQ(sim.second->cards().size(), 2);

    Globals().RequestUpload = true;
    ModalSafetyNet net;
    int results = 0;
    auto result = whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
        ++results;
        view.accept();
    });
    TfrmCardUser form;
    form.show();
    ASSERT_EQ(form.medCardNo()->text(), u"0000000055");
    s.messages().answers({ mrYes, mrYes });
    form.bbnDel()->click();
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(s.messages().errors().isEmpty()) << s.messages().errors().join(u'|').toStdString();
    for (sim::Controller *controller : { sim.first, sim.second }) {
        const auto cards = controller->cards();
        EXPECT_FALSE(cards.contains(sim.listKey(controller->unit(), QStringLiteral("0000000055"))))
            << controller->unit();
        EXPECT_TRUE(cards.contains(sim.listKey(controller->unit(), QStringLiteral("0000000056"))))
            << controller->unit();
    }
    EXPECT_EQ(form.medCardNo()->text(), u"0000000056");
    QString holder;
    EXPECT_FALSE(s.station().comm().FindCardHolder(QStringLiteral("0000000055"), holder));
}

} // namespace
