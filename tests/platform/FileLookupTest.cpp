/*
 * Checks that file names find their file on a case-sensitive disk whatever their case, and that
 * Windows-1252 text converts both ways. The look-up tests fill a temporary folder with empty files
 * and ask for them in other spellings. The one-off functions take the folder's path at each call,
 * while a Listing is built once for a folder and is held to the same answers.
 */
#include "platform/FileLookup.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileLookup, FindsExistingNamesRegardlessOfCaseAndKeepsNewNamesAsGiven)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("sysdata"));
    QFile f(dir.filePath(QStringLiteral("sysdata/kx7user.dbf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_EQ(FileLookup::resolve(dir.path(), QStringLiteral("SYSDATA/Kx7USER.DBF")),
        dir.path() + QStringLiteral("/sysdata/kx7user.dbf"));
    EXPECT_TRUE(FileLookup::exists(dir.path(), QStringLiteral("SysData\\KX7USER.dbf")));
    // The folder is there in lower case but the file is not, so the path takes the folder's
    // spelling from disk and the file name as asked. With no LOGDATA folder at all, the next path
    // comes back as given.
    EXPECT_EQ(FileLookup::resolve(dir.path(), QStringLiteral("SYSDATA/Kx7DOOR.DBF")),
        dir.path() + QStringLiteral("/sysdata/Kx7DOOR.DBF"));
    EXPECT_EQ(FileLookup::resolve(dir.path(), QStringLiteral("LOGDATA/TR20260101.DBF")),
        dir.path() + QStringLiteral("/LOGDATA/TR20260101.DBF"));
}

// A run's listing finds what the one-off look-up finds: the exact spelling
// first, else the first other spelling, else the name as given; and it gives
// every spelling of a name.
TEST(FileLookup, AListingAnswersAsTheLookUpDoes)
{
    QTemporaryDir dir;
    for (const char *name : { "TR20240513.DBF", "tr20240513.dbf", "Tr20240513.DBF", "tk20240514.dbf" }) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const FileLookup::Listing listing(dir.path());
    for (const char *name : { "TR20240513.DBF", "tR20240513.dbf", "TK20240514.DBF", "TC20240513.DBF" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(listing.resolve(QLatin1String(name)), FileLookup::resolve(dir.path(), QLatin1String(name)));
        EXPECT_EQ(listing.exists(QLatin1String(name)), FileLookup::exists(dir.path(), QLatin1String(name)));
    }
    EXPECT_EQ(listing.resolve(QStringLiteral("tR20240513.dbf")), dir.filePath(QStringLiteral("TR20240513.DBF")));
    QStringList every = FileLookup::spellings(dir.path(), QStringLiteral("tr20240513.DBF"));
    // Just the one-off result is sorted here, so the listing has to give its spellings in sorted
    // order by itself.
    every.sort();
    EXPECT_EQ(every.size(), 3);
    EXPECT_EQ(listing.spellings(QStringLiteral("TR20240513.DBF")), every);
    EXPECT_TRUE(listing.spellings(QStringLiteral("TC20240513.DBF")).isEmpty());

    // A file made after the listing in the spelling asked for is found.
    QFile later(dir.filePath(QStringLiteral("TC20240513.DBF")));
    ASSERT_TRUE(later.open(QIODevice::WriteOnly));
    EXPECT_TRUE(listing.exists(QStringLiteral("TC20240513.DBF")));
}

TEST(CodePage, Windows1252RoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 byte values have to survive, including the five that Windows-1252 leaves undefined
    // (81, 8D, 8F, 90 and 9D hex).
    EXPECT_EQ(CodePage::encode(CodePage::decode(all)), all);
    EXPECT_EQ(CodePage::decode(QByteArray("\x80\xE9\x9C")), QString::fromUtf8("€éœ"));
    // The first letter has no place in Windows-1252 and becomes a question mark; the euro sign
    // becomes byte 80 hex.
    EXPECT_EQ(CodePage::encode(QString::fromUtf8("ő€")), QByteArray("?\x80"));
}
