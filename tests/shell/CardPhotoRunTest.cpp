// A run of the program's main window with a simulated controller: a card
// swipe opens the photo window with the card's photo, which counts down and
// closes itself, and refreshes the card tab, whose transactions follow the
// card selected there; a card of Fs does neither.

#include "CardFixtures.h"
#include "StartupStation.h"

#include "comm/commsys/OnlineTransaction.h"
#include "shell/CardTransactionTab.h"
#include "shell/TOnlinePhotoForm.h"
#include "ui/PhotoView.h"
#include "ui/TableGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

namespace {

class CardPhotoRunTest : public ::testing::Test, protected StartupStation
{
protected:
    void addUserRow(const QString &card, const QString &name)
    {
        if (!QFile::exists(db().SysDataPath() + QStringLiteral("/Kx7USER.DBF")))
            db().CreateUserTable(db().UserTable, QStringLiteral("Kx7USER"), true);
        DbfTable table;
        table.open(
            db().SysDataPath(), QStringLiteral("Kx7USER.DBF"), FindTableDef(QStringLiteral("Kx7USER.DBF"))->indexes);
        table.append();
        table.fieldByName(QStringLiteral("T_CARDNO")).setAsString(card);
        table.fieldByName(QStringLiteral("T_STAFFN")).setAsString(name);
        table.post();
    }

    void addDayRow(const QString &card, const QString &time)
    {
        DbfTable table;
        table.open(folder + QStringLiteral("/LOGDATA"), QStringLiteral("TR20240305.DBF"));
        table.append();
        table.fieldByName(QStringLiteral("CARDNO")).setAsString(card);
        table.fieldByName(QStringLiteral("TIME")).setAsString(time);
        table.post();
    }

    static QStringList times(const TableGrid *grid)
    {
        QStringList texts;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            texts << grid->model()->index(r, 0).data().toString();
        return texts;
    }
};

TEST_F(CardPhotoRunTest, ASwipeShowsThePhotoCountsDownAndRefreshesTheCardTab)
{
    addControllerRow("0", "01", "CTRL-A");
    addUserRow(QStringLiteral("0000012345"), QStringLiteral("Ann Lee"));
    addUserRow(QStringLiteral("0000099999"), QStringLiteral("Bob Tan"));
    setParams({ { "T_PHOTO", "Y" }, { "T_APHDISP", "Y" } });
    writeCardPhoto(station(), QStringLiteral("0000012345"), Qt::red);
    sim::Bus bus;
    sim::Controller &unit = bus.addController(1);
    unit.addEvent({ QDateTime(QDate(2024, 3, 5), QTime(8, 59, 30)), "12345", "0000", "01", "Ca" });
    bus.start();
    usePort(1, bus);
    ini().writeInteger(QStringLiteral("Main"), QStringLiteral("CommPort"), 1);

    auto *photo = qobject_cast<TOnlinePhotoForm *>(station().onlinePhotoForm());
    ASSERT_TRUE(photo);
    photo->setCountdownInterval(3600 * 1000);
    CardTransactionTab &tab = window().cardTab();
    tab.AutoRefresh()->setChecked(true);
    scriptOptions({});
    scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
    startUp();
    ASSERT_TRUE(window().MonitorRunning());
    EXPECT_FALSE(photo->isVisible());
    EXPECT_EQ(tab.DT1()->date(), QDate(2024, 3, 5));

    // The swipe: the window opens by itself with the card's photo.
    ASSERT_TRUE(waitUntil([&] { return photo->isVisible() && !photo->PhotoImage()->isHidden(); }));
    EXPECT_EQ(photo->Tag, 1);
    EXPECT_EQ(photo->CardNo()->text(), "0000012345");
    EXPECT_EQ(photo->CardName()->text(), "Ann Lee");
    ASSERT_TRUE(photo->Timer1()->isActive());
    // The card tab stands on the first card, the one swiped: its row is listed.
    EXPECT_EQ(times(tab.dbgCardTran()), QStringList { "08:59:30" });

    for (int tick = 1; tick <= 10; ++tick) {
        photo->Timer1Timer();
        EXPECT_EQ(photo->Label1()->text(),
            tick >= 5 ? QString::number(10 - tick) + QStringLiteral(" secs remaining ..") : QString())
            << tick;
        EXPECT_TRUE(photo->isVisible()) << tick;
    }
    photo->Timer1Timer();
    EXPECT_FALSE(photo->isVisible());

    // Another card selected: a card transaction lists that card's rows, not the one swiped.
    addDayRow(QStringLiteral("0000099999"), QStringLiteral("07:00:00"));
    tab.dbgCardUser()->selectRow(1);
    EXPECT_EQ(times(tab.dbgCardTran()), QStringList { "07:00:00" });
    addDayRow(QStringLiteral("0000099999"), QStringLiteral("07:30:00"));
    OnlineTransactionRecord swipe;
    swipe.Date = QStringLiteral("2024/03/05");
    swipe.Time = QStringLiteral("09:10:00");
    swipe.Code = QStringLiteral("Ca");
    swipe.Card = QStringLiteral("0000012345");
    swipe.Holder = QStringLiteral("Ann Lee");
    window().intake().ProcessOnlineTransaction(swipe, false);
    EXPECT_EQ(times(tab.dbgCardTran()), QStringList({ "07:00:00", "07:30:00" }));
    ASSERT_TRUE(photo->isVisible());
    photo->close();

    // A card of Fs: neither a refresh nor a photo.
    addDayRow(QStringLiteral("0000099999"), QStringLiteral("08:00:00"));
    swipe.Time = QStringLiteral("09:11:00");
    swipe.Card = QStringLiteral("FFFFFFFFFF");
    window().intake().ProcessOnlineTransaction(swipe, false);
    EXPECT_EQ(times(tab.dbgCardTran()), QStringList({ "07:00:00", "07:30:00" }));
    EXPECT_FALSE(photo->isVisible());
}

} // namespace
