// The rules of the card user quick setting without its window: how each
// field is shown and stored, the save with the master count and the card
// holder entry, the finger ID check, the settings and rights it reads and the
// photo file edit, on a temporary station.

#include "CardFixtures.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "platform/Clock.h"
#include "shell/QInfoCardRules.h"
#include "store/Globals.h"
#include "ui/CardPhoto.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The rules are called directly on the user table's current row, with no dialog between. A test
// puts the table on a card, calls a rule and reads the row back.
class QInfoCardRulesTest : public ::testing::Test
{
protected:
    QInfoCardRulesTest() { makeCardTables(station()); }

    Station &station() { return whole.station(); }
    StationTable &users() { return station().portalisDB().UserTable; }
    QString stored(const QString &card, const char *name)
    {
        // Finding the card also moves the shared table onto its row, so a later call that works on
        // the current row works on this one.
        EXPECT_TRUE(users().findKey(card));
        return users().fieldByName(QLatin1String(name)).asString();
    }

    // Members are built in this order, so the clock stands at 2024/03/05 before the station is
    // made. That date is the today the tests expect for a field without a usable date.
    FixedClock clock { QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)) };
    ScopedClock useClock { clock };
    WholeStation whole;
};

TEST_F(QInfoCardRulesTest, EachKindOfFieldIsShownAndStoredInItsForm)
{
    struct Case
    {
        // A case runs from the stored text to the shown one, then from the entered text to the
        // written one.
        const char *field;
        const char *stored;
        const char *shown;
        const char *entered;
        const char *written;
    };
    // The odd inputs matter most: 30 February is no date and shows today, 4a is no number and
    // shows 0, and a blank card type shows 1 while a stored 0 stays 0. On the way back a match
    // number 7 is padded to 007 and addresses lose their outer spaces.
    const Case cases[] = {
        { "T_STAFFN", "Ann", "Ann", "Ann Lee", "Ann Lee" },
        { "T_SDATE", "2024/01/15", "2024/01/15", "2024/02/01", "2024/02/01" },
        { "T_EDATE", "", "2024/03/05", "2024/03/05", "2024/03/05" }, // no date: today
        { "T_STAFFDOB", "1980/02/30", "2024/03/05", "1980/02/29", "1980/02/29" },
        { "T_ACTIVE", "Y", "1", "0", "N" },
        { "T_OT", "", "0", "1", "Y" },
        { "T_DCMATCHNO", "7", "7", "7", "007" },
        { "T_STAFFAGE", "4a", "0", "42", "42" },
        { "T_CARDTYPE", "", "1", "0", "0" },
        { "T_CARDTYPE", "0", "0", "1", "1" },
        { "T_LEAVE", "", "0", "12.5", "12.5" },
        { "T_STAFFADD", "12 Road", "12 Road", "  12 Road ", "12 Road" },
        { "T_STAFFTEL", "555", "555", " 555", "555" },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\"").arg(QLatin1String(c.field), QLatin1String(c.stored)).toStdString());
        // A running number padded to ten digits gives each case a card of its own, so the two
        // T_CARDTYPE cases do not share a row.
        const QString card = QStringLiteral("%1").arg(++n, 10, 10, QChar(u'0'));
        addCardUser(station(), { { "T_CARDNO", card }, { QLatin1String(c.field), QLatin1String(c.stored) } });
        ASSERT_TRUE(users().findKey(card));
        EXPECT_EQ(ShownCardFields(users()).value(QLatin1String(c.field)), c.shown);
        // WriteCardFields() sets fields only, so the caller opens the edit before it and posts
        // after it.
        users().edit();
        WriteCardFields(users(), { { QLatin1String(c.field), QLatin1String(c.entered) } }, 0);
        users().post();
        EXPECT_EQ(stored(card, c.field), c.written);
    }
}

TEST_F(QInfoCardRulesTest, TheCardNumberIsNeverWrittenAndAFieldLeftOutKeepsItsValue)
{
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_USER1", "L-7" }, { "T_STAFFN", "Ann" } });
    ASSERT_TRUE(users().findKey(QStringLiteral("0000000001")));
    users().edit();
    // The map names another card number and leaves T_USER1 out. The row must still be found under
    // its own number, with L-7 in place.
    WriteCardFields(users(), { { "T_CARDNO", "0000000099" }, { "T_STAFFN", "Bob" } }, 0);
    users().post();
    EXPECT_EQ(stored(QStringLiteral("0000000001"), "T_STAFFN"), "Bob");
    EXPECT_EQ(stored(QStringLiteral("0000000001"), "T_USER1"), "L-7");
}

TEST_F(QInfoCardRulesTest, SaveKeepsTheMasterCountTheBalanceAndTheCardHolderEntryInStep)
{
    const QString lastUse = QStringLiteral("CTRL-A      Front Door  2024/03/0508:59:30");
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_FPMAST", "N" } });
    // An entry starts with 59 characters of name, title and department, and the last use follows.
    // The old entry is padded to 59 so that the last use begins where the save must leave it.
    station().comm().AddCardHolder(QStringLiteral("0000000001"), QStringLiteral("Old").leftJustified(59) + lastUse);
    GlobalSettings &g = station().globals();
    g.FingerprintMasterCount = 5;
    // The count moves only when the stored flag changes. From 5, setting the master gives 6,
    // saving it again leaves 6, and taking it away gives 5.
    const struct
    {
        const char *master;
        int count;
    } saves[] = { { "1", 6 }, { "1", 6 }, { "0", 5 } };
    for (const auto &save : saves) {
        ASSERT_TRUE(users().findKey(QStringLiteral("0000000001")));
        // The balance passed in must not be stored. It is worked out from the entitlement and the
        // days brought forward, 12.5 + 3, and written with two decimals as 15.50.
        SaveCardRow(station(), users(),
            { { "T_FPMAST", QLatin1String(save.master) }, { "T_STAFFN", "Ann Lee" }, { "T_TITLE", "CLERK" },
                { "T_DEPART", "SALES" }, { "T_LEAVE", "12.5" }, { "T_LFOR", "3" }, { "T_LBAL", "ignored" } });
        EXPECT_EQ(g.FingerprintMasterCount, save.count);
    }
    EXPECT_EQ(stored(QStringLiteral("0000000001"), "T_LBAL"), "15.50");
    QString holder;
    ASSERT_TRUE(station().comm().FindCardHolder(QStringLiteral("0000000001"), holder));
    // The three widths 35, 12 and 12 add up to the 59 characters in front of the last use.
    EXPECT_EQ(holder.left(59),
        QStringLiteral("Ann Lee").leftJustified(35) + QStringLiteral("CLERK").leftJustified(12)
            + QStringLiteral("SALES").leftJustified(12));
    EXPECT_EQ(holder.mid(59, lastUse.size()), lastUse);
}

TEST_F(QInfoCardRulesTest, AFingerIdHeldByAnotherCardNamesItAndTheTableStaysOnItsRow)
{
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_RX7000_FPID", "12345" } });
    addCardUser(station(), { { "T_CARDNO", "0000000002" }, { "T_RX7000_FPID", "12345" } });
    addCardUser(station(), { { "T_CARDNO", "0000000003" }, { "T_RX7000_FPID", "00000" } });
    // Cards 1 and 2 both hold 12345, and each is told of the other and not of itself. The ID 00000
    // is held by card 3 and still names nobody, as do an empty ID and one that no card has.
    const struct
    {
        const char *id;
        const char *own;
        const char *holder;
    } cases[] = { { "12345", "0000000001", "0000000002" }, { "12345", "0000000002", "0000000001" },
        { "00000", "0000000001", "" }, { "", "0000000001", "" }, { "54321", "0000000001", "" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // The table is put on a card that is neither the asking one nor the expected holder, so a
        // search that left it elsewhere would show in the check after the call.
        ASSERT_TRUE(users().findKey(QStringLiteral("0000000003")));
        EXPECT_EQ(FingerIdHolder(users(), QLatin1String(c.id), QLatin1String(c.own)), c.holder);
        EXPECT_EQ(users().fieldByName(QStringLiteral("T_CARDNO")).asString(), "0000000003");
    }
}

TEST_F(QInfoCardRulesTest, TheSettingsRowAndTheRightsSayWhatTheDialogShowsAndMayDo)
{
    // Read before the settings are written, to show that photos are off by default.
    EXPECT_FALSE(ReadQuickCardSettings(station().portalisDB().ParamTable).photos);
    setParams(station(), { { "T_PHOTO", "Y" }, { "T_USERDEF1", "Locker" }, { "T_USERDEF2", "" } });
    const QuickCardSettings settings = ReadQuickCardSettings(station().portalisDB().ParamTable);
    EXPECT_TRUE(settings.photos);
    EXPECT_EQ(settings.user1, "Locker");
    EXPECT_TRUE(settings.user2.isEmpty());

    station().rights().item(3, 1) = QString(25, u'F');
    station().rights().item(3, 2) = QString(14, u'F');
    EXPECT_TRUE(CardUpdateGranted(station()));
    // Indexes count from 1, so right 10 is character 9. Each right is taken away alone and given
    // back, so each of the three is shown to be needed by itself.
    for (int index : { 2, 10, 14 }) {
        SCOPED_TRACE(index);
        station().rights().item(3, 2)[index - 1] = u'0';
        EXPECT_FALSE(CardUpdateGranted(station()));
        station().rights().item(3, 2)[index - 1] = u'F';
    }
    // With 24 characters left, the 25th right lies past the end of the text and must count as not
    // held.
    station().rights().item(3, 1).chop(1);
    EXPECT_FALSE(CardUpdateGranted(station())) << "an index past the rights is not held";
}

TEST_F(QInfoCardRulesTest, ThePhotoFileChangesOnlyByWhatTheOperatorDid)
{
    const QString card = QStringLiteral("0000000001");
    const QString file = writeCardPhoto(station(), card, Qt::red);
    QTemporaryDir pictures;
    const QString blue = pictures.filePath(QStringLiteral("blue.bmp"));
    const QString broken = pictures.filePath(QStringLiteral("broken.jpg"));
    ASSERT_TRUE(solidImage(Qt::blue).save(blue, "BMP"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    // One object goes through show, load and reset, with a save after each. The save has to tell a
    // picture merely shown from one loaded or removed, and leave, write or delete the file to
    // match.
    QuickCardPhoto photo;
    photo.show(station(), card);
    EXPECT_EQ(photo.image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(photo.save(station(), card));
    EXPECT_EQ(bitmapColour(file), QColor(Qt::red)) << "shown only: the file stays";

    EXPECT_TRUE(photo.load(blue));
    EXPECT_FALSE(photo.load(broken));
    EXPECT_EQ(photo.image().pixelColor(0, 0), QColor(Qt::blue)) << "a picture that cannot be read changes nothing";
    EXPECT_TRUE(photo.save(station(), card));
    EXPECT_EQ(bitmapColour(file), QColor(Qt::blue));

    photo.reset();
    EXPECT_TRUE(photo.image().isNull());
    EXPECT_TRUE(photo.save(station(), card));
    // Saving after a reset deletes the file, whereas an empty picture that was never reset leaves
    // the disk alone, as the last block shows.
    EXPECT_FALSE(QFile::exists(file));

    // A card without a photo file shows none, and Save writes none.
    photo.show(station(), QStringLiteral("0000000002"));
    EXPECT_TRUE(photo.image().isNull());
    EXPECT_TRUE(photo.save(station(), QStringLiteral("0000000002")));
    EXPECT_FALSE(QFile::exists(CardPhotoPath(station(), QStringLiteral("0000000002"))));
}

} // namespace
