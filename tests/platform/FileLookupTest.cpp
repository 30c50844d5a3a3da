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
    EXPECT_EQ(FileLookup::resolve(dir.path(), QStringLiteral("SYSDATA/Kx7DOOR.DBF")),
        dir.path() + QStringLiteral("/sysdata/Kx7DOOR.DBF"));
    EXPECT_EQ(FileLookup::resolve(dir.path(), QStringLiteral("LOGDATA/TR20260101.DBF")),
        dir.path() + QStringLiteral("/LOGDATA/TR20260101.DBF"));
}

TEST(CodePage, Windows1252RoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(CodePage::encode(CodePage::decode(all)), all);
    EXPECT_EQ(CodePage::decode(QByteArray("\x80\xE9\x9C")), QString::fromUtf8("€éœ"));
    EXPECT_EQ(CodePage::encode(QString::fromUtf8("ő€")), QByteArray("?\x80"));
}
