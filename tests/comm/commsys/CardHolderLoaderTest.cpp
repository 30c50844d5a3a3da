// Card holder loading: the card holder table built from the card users, the
// card user fields repaired on the way, the fingerprint master count, and the
// load run with the poll threads held, behind the progress window or, with
// none installed, at once.

#include "CommSysFixture.h"

#include "ScriptedMessageService.h"
#include "comm/commsys/CardHolderLoader.h"
#include "comm/commsys/TLoadCardHolderForm.h"
#include "store/Globals.h"

#include <QLabel>
#include <QTimer>

namespace {

struct User
{
    const char *card, *name, *floorAccess, *overtime, *access, *master, *dateOfBirth, *age;
    // After the load.
    const char *wantFloorAccess, *wantOvertime, *wantAccess, *wantMaster, *wantAge;
};

// Today is 2024/03/05.
const User kUsers[] = {
    // Blank fields get their defaults; no date of birth is born today.
    { "0000000001", "Ann", "", "", "", "", "", "", "00", "Y", "", "N", "000" },
    { "0000000002", "Ben", "05", "N", "7", "Y", "1990/06/15", "", "05", "N", "007", "Y", "034" },
    { "0000000003", "Cid", "01", "Y", "012", "Y", "2030/01/01", "099", "01", "Y", "012", "Y", "099" },
    // A level that is not a number and a day that does not exist stay as they are.
    { "0000000004", "Dan", "01", "Y", "AB", "N", "1990/04/31", "050", "01", "Y", "AB", "N", "050" },
    // The same card again: only the first row of a card is a holder.
    { "0000000002", "Dup", "", "", "", "Y", "", "", "", "", "", "Y", "" },
};

class CardHolderLoaderTest : public CommSysFixture
{
protected:
    void SetUp() override
    {
        for (const User &u : kUsers)
            addRow(QStringLiteral("Kx7USER.DBF"),
                { { "T_CARDNO", u.card }, { "T_STAFFN", u.name }, { "T_TITLE", "Title" }, { "T_DEPART", "Dept" },
                    { "T_FLRACC", u.floorAccess }, { "T_OT", u.overtime }, { "T_ACCESS", u.access },
                    { "T_FPMAST", u.master }, { "T_STAFFDOB", u.dateOfBirth }, { "T_STAFFAGE", u.age } });
        makeCommSys();
    }

    QString holderText(const QString &card)
    {
        QString text;
        comm->FindCardHolder(card, text);
        return text;
    }

    // The card users in file order.
    static QList<Row> users()
    {
        QList<Row> all;
        DbfTable table;
        table.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7USER.DBF"));
        for (table.first(); !table.eof(); table.next()) {
            Row row;
            for (const char *f : { "T_FLRACC", "T_OT", "T_ACCESS", "T_FPMAST", "T_STAFFAGE" })
                row[QLatin1String(f)] = table.fieldByName(QLatin1String(f)).asString();
            all.append(row);
        }
        return all;
    }
};

TEST_F(CardHolderLoaderTest, LoadsOneHolderPerCardAndRepairsTheCardUsers)
{
    comm->AddCardHolder(QStringLiteral("0000000099"), QStringLiteral("gone after the load"));
    PortalisDB().OpenUserTable();
    QStringList cardsSeen;
    const CardHolderLoader::Result result
        = CardHolderLoader::Load(PortalisDB().UserTable, comm->CardHolderTable(), [&](int done, const QString &card) {
              cardsSeen.append(card);
              EXPECT_EQ(done, cardsSeen.size());
          });
    EXPECT_EQ(result.cardUsers, 4);
    EXPECT_EQ(result.masters, 2);
    EXPECT_EQ(cardsSeen, QStringList({ "0000000001", "0000000002", "0000000003", "0000000004" }));

    EXPECT_EQ(holderText(QStringLiteral("0000000001")),
        QStringLiteral("Ann").leftJustified(35) + QStringLiteral("Title").leftJustified(12)
            + QStringLiteral("Dept").leftJustified(12) + QStringLiteral("N/A").leftJustified(12)
            + QStringLiteral("N/A").leftJustified(12) + QStringLiteral("N/A").leftJustified(10)
            + QStringLiteral("N/A").leftJustified(8));
    EXPECT_TRUE(holderText(QStringLiteral("0000000002")).startsWith("Ben "));
    EXPECT_TRUE(holderText(QStringLiteral("0000000099")).isEmpty());

    PortalisDB().CloseUserTables();
    const QList<Row> repaired = users();
    ASSERT_EQ(repaired.size(), int(std::size(kUsers)));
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

TEST_F(CardHolderLoaderTest, TheProgressWindowLoadsWithThePollThreadsHeld)
{
    InstallLoadCardHolderForm();
    TLoadCardHolderForm::setCloseDelay(0);
    Globals().FingerprintMasterCount = 500;
    bool pausedWhileShown = false;
    QTimer::singleShot(0, [&] { pausedWhileShown = comm->pollPause().paused(); });
    comm->ShowLoadCardHolders();
    TLoadCardHolderForm::setCloseDelay(1000);
    SetCardHolderLoadWindow({});

    EXPECT_TRUE(pausedWhileShown);
    EXPECT_FALSE(comm->pollPause().paused());
    EXPECT_EQ(Globals().FingerprintMasterCount, 2);
    EXPECT_FALSE(holderText(QStringLiteral("0000000004")).isEmpty());
}

TEST_F(CardHolderLoaderTest, WithoutAWindowTheLoadRunsAtOnceWithThePollThreadsHeld)
{
    bool pausedWhileLoading = false;
    SetCardHolderLoadWindow([&](TKitMemDB &holders, QWidget *) {
        pausedWhileLoading = comm->pollPause().paused();
        EXPECT_EQ(&holders, &comm->CardHolderTable());
    });
    comm->ShowLoadCardHolders();
    SetCardHolderLoadWindow({});
    EXPECT_TRUE(pausedWhileLoading);
    EXPECT_TRUE(holderText(QStringLiteral("0000000004")).isEmpty()) << "the installed window loads";

    Globals().FingerprintMasterCount = 500;
    ScriptedMessageService boxes;
    comm->ShowLoadCardHolders();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_FALSE(comm->pollPause().paused());
    EXPECT_EQ(Globals().FingerprintMasterCount, 2);
    EXPECT_FALSE(holderText(QStringLiteral("0000000004")).isEmpty());
}

TEST_F(CardHolderLoaderTest, TheWindowShowsTheCount)
{
    TLoadCardHolderForm::setCloseDelay(0);
    TLoadCardHolderForm form;
    form.SetCardHolderTable(&comm->CardHolderTable());
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    TLoadCardHolderForm::setCloseDelay(1000);
    EXPECT_EQ(form.windowTitle(), "Portalis");
    EXPECT_EQ(form.TopMsg()->text(), "Loading Card User List...4 records");
    EXPECT_EQ(form.BtmMsg()->text(), "0000000004");
}

} // namespace

namespace {

TEST_F(CardHolderLoaderTest, AStoredHolderIsAddedOrGetsItsHolderPartReplaced)
{
    PortalisDB().OpenUserTable();
    StationTable &users = PortalisDB().UserTable;
    users.setIndex(QStringLiteral("I_CARDNO"));
    ASSERT_TRUE(users.findKey(QStringLiteral("0000000003")));
    ASSERT_TRUE(CardHolderLoader::StoreCardHolder(*comm, users));
    EXPECT_EQ(holderText(QStringLiteral("0000000003")), CardHolderLoader::HolderText("Cid", "Title", "Dept"));

    // A holder that has a last transaction keeps it.
    const QString swiped = CardHolderLoader::HolderText("Cid", "Title", "Dept").left(59)
        + QStringLiteral("2024/03/05").leftJustified(12) + QStringLiteral("09:00").leftJustified(12)
        + QStringLiteral("Front").leftJustified(10) + QStringLiteral("Ca").leftJustified(8);
    ASSERT_TRUE(comm->DeleteCardHolder(QStringLiteral("0000000003")));
    ASSERT_TRUE(comm->AddCardHolder(QStringLiteral("0000000003"), swiped));
    users.edit();
    users.fieldByName(QStringLiteral("T_STAFFN")).setAsString(QStringLiteral("Cid Renamed"));
    users.post();
    ASSERT_TRUE(CardHolderLoader::StoreCardHolder(*comm, users));
    EXPECT_EQ(holderText(QStringLiteral("0000000003")),
        CardHolderLoader::HolderText("Cid Renamed", "Title", "Dept").left(59) + swiped.mid(59));
}

} // namespace
