// Card holder loading: the card holder table built from the card users, the
// card user fields repaired on the way, the fingerprint master count, and the
// load run at once with the poll threads held when no window is installed
// (the window's own tests are with the communication forms).

#include "CardHolderLoaderFixture.h"

#include "ScriptedMessageService.h"
#include "TextLog.h"
#include "comm/commsys/CardHolderLoader.h"
#include "dbase/DbfRefusal.h"
#include "store/Globals.h"

namespace {

using namespace cardholders;

// Loads over a table that already holds a stale entry, then checks the holders in memory first and
// the repaired rows of the user table second.
TEST_F(CardHolderLoaderTest, LoadsOneHolderPerCardAndRepairsTheCardUsers)
{
    // No card user stands behind this holder, so the load has to drop it; a load that merely added
    // to the table would leave it there.
    comm->AddCardHolder(QStringLiteral("0000000099"), QStringLiteral("gone after the load"));
    PortalisDB().OpenUserTable();
    QStringList cardsSeen;
    const CardHolderLoader::Result result
        = CardHolderLoader::Load(PortalisDB().UserTable, comm->CardHolderTable(), [&](int done, const QString &card) {
              // The count passed in includes the present card, so it is 1 at the first call; the
              // card is therefore appended before the sizes are compared.
              cardsSeen.append(card);
              EXPECT_EQ(done, cardsSeen.size());
          });
    EXPECT_EQ(result.cardUsers, 4);
    EXPECT_EQ(result.masters, 2);
    EXPECT_EQ(cardsSeen, QStringList({ "0000000001", "0000000002", "0000000003", "0000000004" }));

    // A holder is fixed-width text: 35 + 12 + 12 = 59 characters of name, title and department,
    // then 12 + 12 + 10 + 8 = 42 for the last transaction, which reads N/A until there is one.
    EXPECT_EQ(holderText(QStringLiteral("0000000001")),
        QStringLiteral("Ann").leftJustified(35) + QStringLiteral("Title").leftJustified(12)
            + QStringLiteral("Dept").leftJustified(12) + QStringLiteral("N/A").leftJustified(12)
            + QStringLiteral("N/A").leftJustified(12) + QStringLiteral("N/A").leftJustified(10)
            + QStringLiteral("N/A").leftJustified(8));
    EXPECT_TRUE(holderText(QStringLiteral("0000000002")).startsWith("Ben "));
    EXPECT_TRUE(holderText(QStringLiteral("0000000099")).isEmpty());

    PortalisDB().CloseUserTables();
    const QList<Row> repaired = users();
    // The loop below pairs rows with kUsers by position, so a differing row count has to end the
    // test here.
    ASSERT_EQ(repaired.size(), int(std::size(kUsers)));
    // Stops one short: the last row of kUsers is not compared.
    for (int i = 0; i < repaired.size() - 1; ++i) {
        const User &u = kUsers[i];
        SCOPED_TRACE(u.card);
        EXPECT_EQ(repaired[i]["T_FLRACC"], u.wantFloorAccess);
        EXPECT_EQ(repaired[i]["T_OT"], u.wantOvertime);
        EXPECT_EQ(repaired[i]["T_ACCESS"], u.wantAccess);
        EXPECT_EQ(repaired[i]["T_FPMAST"], u.wantMaster);
        EXPECT_EQ(repaired[i]["T_STAFFAGE"], u.wantAge);
    }
}

// Contrasts two refusals: a record that is gone costs that one holder, while a table in use costs
// the repairs but no holder.
TEST_F(CardHolderLoaderTest, ARefusedRepairIsLoggedAndTheLoadGoesOn)
{
    // Ann's row is the first repaired; Ben's the second.
    PortalisDB().OpenUserTable();
    {
        // Another station deleted Ann meanwhile: she is no holder, every other card is.
        DbfRefusal::Scoped gone(QStringLiteral("Kx7USER.DBF"), DbfError::RecordGone);
        const CardHolderLoader::Result result = CardHolderLoader::Load(PortalisDB().UserTable, comm->CardHolderTable());
        // The counts still include the refused card: 4 card users, though just three of them
        // become holders.
        EXPECT_EQ(result.cardUsers, 4);
        EXPECT_EQ(result.masters, 2);
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    EXPECT_TRUE(holderText(QStringLiteral("0000000001")).isEmpty());
    for (const char *card : { "0000000002", "0000000003", "0000000004" })
        EXPECT_FALSE(holderText(QLatin1String(card)).isEmpty()) << card;
    EXPECT_EQ(users().at(1)["T_STAFFAGE"], "034") << "the load goes on repairing";
    EXPECT_TRUE(ReadTextLog(m_station.station()).contains(QStringLiteral("card user 0000000001 not repaired")));

    // Another program holds the table: every card loads, none waits for a repair.
    PortalisDB().CloseUserTables();
    // The first load has already repaired other rows, so a fresh row with an empty T_OT is needed
    // to show whether repairs go on after the refusal.
    addRow(QStringLiteral("Kx7USER.DBF"), { { "T_CARDNO", "0000000008" }, { "T_STAFFN", "Eve" } });
    PortalisDB().OpenUserTable();
    DbfRefusal::Scoped held(QStringLiteral("Kx7USER.DBF"), DbfError::FileInUse);
    CardHolderLoader::Load(PortalisDB().UserTable, comm->CardHolderTable());
    // Ann's row, still unrepaired, meets the refusal. A second attempt, on Eve's row, would have
    // filled her T_OT, as Ben's repair went through after the first refusal above.
    EXPECT_EQ(DbfRefusal::fired(), 1);
    for (const char *card : { "0000000001", "0000000002", "0000000008" })
        EXPECT_FALSE(holderText(QLatin1String(card)).isEmpty()) << card;
    // The refused repair must not leave the table in the middle of an edit.
    EXPECT_EQ(PortalisDB().UserTable.state(), DbfTable::Browse);
    PortalisDB().CloseUserTables();
    EXPECT_EQ(users().at(5)["T_OT"], "") << "no repair after the table was found held";
}

// ShowLoadCardHolders has two ways to go: an installed window gets the holder table and does the
// loading, and without one the call loads by itself before it returns.
TEST_F(CardHolderLoaderTest, WithoutAWindowTheLoadRunsAtOnceWithThePollThreadsHeld)
{
    bool pausedWhileLoading = false;
    SetCardHolderLoadWindow([&](TKitMemDB &holders, QWidget *) {
        pausedWhileLoading = comm->pollPause().paused();
        EXPECT_EQ(&holders, &comm->CardHolderTable());
    });
    comm->ShowLoadCardHolders();
    // The function refers to a local variable of this test, so it has to be taken out before the
    // test ends.
    SetCardHolderLoadWindow({});
    EXPECT_TRUE(pausedWhileLoading);
    EXPECT_TRUE(holderText(QStringLiteral("0000000004")).isEmpty()) << "the installed window loads";

    // A deliberately wrong count, so that the 2 found below can only come from the load.
    Globals().FingerprintMasterCount = 500;
    ScriptedMessageService boxes;
    comm->ShowLoadCardHolders();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_FALSE(comm->pollPause().paused());
    EXPECT_EQ(Globals().FingerprintMasterCount, 2);
    EXPECT_FALSE(holderText(QStringLiteral("0000000004")).isEmpty());
}

} // namespace

namespace {

// StoreCardHolder works on the row the table stands on, so each call is preceded by placing or
// changing that row.
TEST_F(CardHolderLoaderTest, AStoredHolderIsAddedOrGetsItsHolderPartReplaced)
{
    PortalisDB().OpenUserTable();
    StationTable &users = PortalisDB().UserTable;
    // findKey searches by the index in force, so the card number index is chosen first.
    users.setIndex(QStringLiteral("I_CARDNO"));
    ASSERT_TRUE(users.findKey(QStringLiteral("0000000003")));
    ASSERT_TRUE(CardHolderLoader::StoreCardHolder(*comm, users));
    EXPECT_EQ(holderText(QStringLiteral("0000000003")), CardHolderLoader::HolderText("Cid", "Title", "Dept"));

    // A holder that has a last transaction keeps it.
    const QString swiped = CardHolderLoader::HolderText("Cid", "Title", "Dept").left(59)
        + QStringLiteral("2024/03/05").leftJustified(12) + QStringLiteral("09:00").leftJustified(12)
        + QStringLiteral("Front").leftJustified(10) + QStringLiteral("Ca").leftJustified(8);
    // Adding a card that is already there is refused, so the holder stored above goes first.
    ASSERT_TRUE(comm->DeleteCardHolder(QStringLiteral("0000000003")));
    ASSERT_TRUE(comm->AddCardHolder(QStringLiteral("0000000003"), swiped));
    users.edit();
    users.fieldByName(QStringLiteral("T_STAFFN")).setAsString(QStringLiteral("Cid Renamed"));
    users.post();
    ASSERT_TRUE(CardHolderLoader::StoreCardHolder(*comm, users));
    // The cut at 59 separates the two parts: the new name, title and department in front, the old
    // transaction from character 59 on.
    EXPECT_EQ(holderText(QStringLiteral("0000000003")),
        CardHolderLoader::HolderText("Cid Renamed", "Title", "Dept").left(59) + swiped.mid(59));
}

} // namespace
