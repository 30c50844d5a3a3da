// What the station keeps beside a card user row, without the form: the
// holder text in the communication object (none without one), the card's
// fingerprint cells, and the photo file after Save and Delete.

#include "CardStation.h"
#include "TempStation.h"

#include "cards/CardPhotoEdit.h"
#include "cards/CardUserRules.h"
#include "cards/CardUserSteps.h"
#include "comm/commsys/CardHolderLoader.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "ui/CardPhoto.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks what CardUserSteps and CardPhotoEdit leave behind in a station once a card is saved or
// deleted. Holder text goes from the user row through passHolder to the communication object,
// where this function asks for it; fingerprint cells are made and removed by the steps and read
// back through a separate handle. A photo edit gathers what happened to the picture (shown,
// loaded, reset, cleared), and saved then turns that into a file written, removed or left alone.
QString holderOf(Station &station, const char *card)
{
    QString text;
    // The marker keeps a card without a holder apart from one whose holder text is empty.
    return station.comm().FindCardHolder(QLatin1String(card), text) ? text : QStringLiteral("<none>");
}

TEST(CardUserStepsTest, TheHolderTextIsAddedReplacedAndForgotten)
{
    CardStation s;
    s.addCard(
        { { "T_CARDNO", "0000000009" }, { "T_STAFFN", "Ann Lee" }, { "T_TITLE", "Clerk" }, { "T_DEPART", "Sales" } });
    StationTable &users = s.db().UserTable;
    // Puts the handle on the row of card 9, the same row that is edited further down.
    users.first();
    CardUserSteps steps(s.station());
    steps.passHolder(users, QStringLiteral("0000000009"), true);
    EXPECT_EQ(holderOf(s.station(), "0000000009"),
        CardHolderLoader::EditedHolderText(
            QStringLiteral("Ann Lee"), QStringLiteral("Clerk"), QStringLiteral("Sales")));

    // The new name is posted before passHolder runs, so the text is made from the stored row.
    users.edit();
    users.fieldByName(QStringLiteral("T_STAFFN")).setAsString(QStringLiteral("Ann Tan"));
    users.post();
    steps.passHolder(users, QStringLiteral("0000000009"), false);
    // The name fills a fixed width of 35: "Ann Tan" is followed by 28 blanks. A text that was not
    // replaced would still begin with "Ann Lee".
    EXPECT_TRUE(holderOf(s.station(), "0000000009").startsWith(QStringLiteral("Ann Tan").leftJustified(35)));

    steps.forgetHolder(QStringLiteral("0000000009"));
    EXPECT_EQ(holderOf(s.station(), "0000000009"), u"<none>");
}

TEST(CardUserStepsTest, AStationWithoutCommunicationObjectKeepsNoHolder)
{
    TempStation temp;
    temp.makeCommTables();
    DbfTable users;
    users.open(temp.station().portalisDB().SysDataPath(), QStringLiteral("Kx7USER.DBF"));
    CardUserSteps steps(temp.station());
    // Reaching for a communication object the station does not have would stop the program here.
    steps.passHolder(users, QStringLiteral("0000000009"), true);
    steps.forgetHolder(QStringLiteral("0000000009"));
    // Neither call may bring the communication object into being on demand, so it must not appear
    // among the things the station has created.
    EXPECT_FALSE(temp.station().creationOrder().contains(QStringLiteral("communication object")));
}

// The fingerprint cell table through a handle of the test's own, on I_CARDNO.
void openFingers(CardStation &s, DbfTable &fingers)
{
    // Read only, since the rows are written by the steps under test and this handle just looks at
    // them.
    fingers.open(s.db().SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
        DbfTable::ReadOnly);
    fingers.setIndex(QStringLiteral("I_CARDNO"));
}

TEST(CardUserStepsTest, ANewCardsFingerprintCellsAreMadeAndRemovedWithIt)
{
    CardStation s;
    CardUserSteps steps(s.station());
    steps.initFingerCells(QStringLiteral("0000000009"));
    DbfTable fingers;
    openFingers(s, fingers);
    ASSERT_TRUE(fingers.findKey(QStringLiteral("0000000009")));
    // The zeros fill the width of their cell, five for F0115 down to two for R0007, so a plain "0"
    // or an empty cell would fail.
    const struct
    {
        const char *cell;
        const char *value;
    } zeros[] = { { "F0115", "00000" }, { "T0003", "00000000" }, { "E0100", "0000" }, { "R0007", "00" } };
    for (const auto &z : zeros)
        EXPECT_EQ(fingers.fieldByName(QLatin1String(z.cell)).asString(), QLatin1String(z.value)) << z.cell;
    // The same row through the reader the program uses: the IDs come back as text with their
    // zeros, not as empty strings.
    const FingerCells cells = ReadFingerCells(fingers, QStringLiteral("0000000009"), 1, 15);
    EXPECT_EQ(cells.userId, u"00000");
    EXPECT_EQ(cells.inTemplateId, u"0000");

    // The first handle is still open on the table here, so the removal has to work beside a
    // reader.
    steps.removeFingerCells(QStringLiteral("0000000009"));
    // A card without a row of cells is no error.
    steps.removeFingerCells(QStringLiteral("0000000010"));
    // A new handle, because the first was opened before the row was removed and still stands on
    // it.
    DbfTable after;
    openFingers(s, after);
    EXPECT_FALSE(after.findKey(QStringLiteral("0000000009")));
}

class CardPhotoEditTest : public ::testing::Test
{
protected:
    CardPhotoEditTest()
    {
        // The two pictures differ in size, 6 by 4 and 24 by 16, so the size of the stored file is
        // enough to tell which one it came from.
        small = picture(6, 4, Qt::green);
        large = picture(24, 16, Qt::blue);
        // ASSERT_TRUE cannot be used in a constructor, so a picture that fails to save is only
        // recorded here.
        EXPECT_TRUE(small.save(dir.filePath(QStringLiteral("small.bmp")), "BMP"));
        EXPECT_TRUE(large.save(dir.filePath(QStringLiteral("large.bmp")), "BMP"));
    }

    static QImage picture(int width, int height, Qt::GlobalColor colour)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }
    QString photoPath() { return CardPhotoPath(s.station(), QStringLiteral("0000000009")); }
    // The size of the card's photo file; an empty size when there is none.
    QSize storedSize()
    {
        QImage stored;
        // load fails both for a missing file and for one that is no bitmap; the cases below use
        // the resulting QSize() to mean that no file is left.
        return stored.load(photoPath(), "BMP") ? stored.size() : QSize();
    }

    CardStation s;
    QTemporaryDir dir;
    QImage small;
    QImage large;
};

// The last of load and reset decides: a picture loaded after a reset is written, and a reset after
// a load removes the file. Showing or clearing alone changes nothing on disk, and with photos not
// kept saved neither writes nor removes.
TEST_F(CardPhotoEditTest, SaveWritesALoadedPictureAndRemovesTheFileOnlyAfterAReset)
{
    enum Step { Load, ShowStored, Reset, Clear };
    const struct
    {
        const char *name;
        bool kept;
        bool fileBefore; // a small picture stored
        std::vector<Step> steps; // a large picture loaded
        QSize after;
    } cases[] = {
        { "loaded, no file yet", true, false, { Load }, QSize(24, 16) },
        { "loaded over a file", true, true, { ShowStored, Load }, QSize(24, 16) },
        { "shown, not loaded", true, true, { ShowStored }, QSize(6, 4) },
        { "reset", true, true, { ShowStored, Reset }, QSize() },
        { "loaded, then reset", true, true, { Load, Reset }, QSize() },
        { "cleared entry keeps the file", true, true, { Clear }, QSize(6, 4) },
        { "reset, then loaded", true, true, { Reset, Load }, QSize(24, 16) },
        { "no photos kept", false, false, { Load }, QSize() },
        { "no photos kept, reset", false, true, { Reset }, QSize(6, 4) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one photo path, and QFile::copy refuses to replace an existing file, so
        // what the case before left has to go first.
        QFile::remove(photoPath());
        if (c.fileBefore)
            ASSERT_TRUE(QFile::copy(file("small.bmp"), photoPath()));
        CardPhotoEdit photo;
        // Comes before the steps because showStored shows nothing while photos are not kept.
        photo.setKept(c.kept);
        for (Step step : c.steps) {
            QString text;
            if (step == Load)
                ASSERT_TRUE(photo.load(file("large.bmp"), text)) << text.toStdString();
            else if (step == ShowStored)
                photo.showStored(s.station(), QStringLiteral("0000000009"), text);
            else if (step == Reset)
                photo.reset();
            else
                photo.clear();
        }
        QString path;
        // Having nothing to write or remove also counts as success, as in the cases without kept
        // photos.
        EXPECT_TRUE(photo.saved(s.station(), QStringLiteral("0000000009"), path));
        EXPECT_EQ(storedSize(), c.after);
    }
}

TEST_F(CardPhotoEditTest, AShownPhotoIsNotWrittenOverAFileStoredMeanwhile)
{
    ASSERT_TRUE(QFile::copy(file("small.bmp"), photoPath()));
    CardPhotoEdit photo;
    photo.setKept(true);
    QString path;
    ASSERT_EQ(photo.showStored(s.station(), QStringLiteral("0000000009"), path), CardPhotoEdit::Stored::Shown);
    EXPECT_EQ(photo.photo().size(), QSize(6, 4));
    // Removed first because QFile::copy does not overwrite. The file now holds the 24 by 16
    // picture while the edit still shows the 6 by 4 one; writing the shown picture back would
    // bring the small size into the file again.
    QFile::remove(photoPath());
    ASSERT_TRUE(QFile::copy(file("large.bmp"), photoPath()));
    EXPECT_TRUE(photo.saved(s.station(), QStringLiteral("0000000009"), path));
    EXPECT_EQ(storedSize(), QSize(24, 16));
}

TEST_F(CardPhotoEditTest, APhotoThatCannotBeWrittenIsToldWithItsPath)
{
    // A file where the photo folder should be: nothing can be written there.
    const QString folder = QFileInfo(photoPath()).absolutePath();
    // With the folder gone and a plain file under its name, the folder cannot be made again, so
    // the write has to fail.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    CardPhotoEdit photo;
    photo.setKept(true);
    QString text;
    ASSERT_TRUE(photo.load(file("large.bmp"), text)) << text.toStdString();
    QString path;
    EXPECT_FALSE(photo.saved(s.station(), QStringLiteral("0000000009"), path));
    // On failure the path comes back filled, so the caller can name the file in its message.
    EXPECT_EQ(path, photoPath());
}

TEST_F(CardPhotoEditTest, StoredPhotosShownAndFilesThatCannotBeRead)
{
    CardPhotoEdit photo;
    QString path;
    ASSERT_TRUE(QFile::copy(file("small.bmp"), photoPath()));
    // The file is there, but a new edit does not keep photos until setKept is called, so nothing
    // is shown.
    EXPECT_EQ(photo.showStored(s.station(), QStringLiteral("0000000009"), path), CardPhotoEdit::Stored::None);
    photo.setKept(true);
    EXPECT_EQ(photo.showStored(s.station(), QStringLiteral("0000000008"), path), CardPhotoEdit::Stored::None);
    // A card number that is not all digits names no file.
    EXPECT_EQ(photo.showStored(s.station(), QStringLiteral("../0009"), path), CardPhotoEdit::Stored::None);

    QFile::remove(photoPath());
    {
        // The block closes the file, so its bytes are on disk before showStored reads them.
        QFile broken(photoPath());
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("BM not a bitmap");
    }
    // A file that is there but cannot be read is told apart from no file, and its path is handed
    // back for the message.
    EXPECT_EQ(photo.showStored(s.station(), QStringLiteral("0000000009"), path), CardPhotoEdit::Stored::Unreadable);
    EXPECT_EQ(path, photoPath());
    EXPECT_TRUE(photo.photo().isNull());

    // A picture that cannot be read leaves the photo as it was.
    QString error;
    ASSERT_TRUE(photo.load(file("small.bmp"), error));
    {
        QFile bad(file("bad.jpg"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("\xFF\xD8\xFF\xE0 not a picture");
    }
    EXPECT_FALSE(photo.load(file("bad.jpg"), error));
    EXPECT_FALSE(error.isEmpty());
    // The size is still that of small.bmp, loaded before the failed attempt.
    EXPECT_EQ(photo.photo().size(), QSize(6, 4));
}

TEST_F(CardPhotoEditTest, DeleteRemovesTheFileEvenWhenNoPhotosAreKept)
{
    ASSERT_TRUE(QFile::copy(file("small.bmp"), photoPath()));
    // Called without an edit object, so no kept setting can hold it back, whereas saved leaves the
    // file in place when photos are not kept.
    CardPhotoEdit::deleted(s.station(), QStringLiteral("0000000009"));
    EXPECT_FALSE(QFile::exists(photoPath()));
}

} // namespace
