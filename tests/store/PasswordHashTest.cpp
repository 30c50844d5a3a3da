// The stored form of software users' passwords: the key derivation, the
// hashed form and how it fits T_PASS, and passwords still stored in the old
// reversible form.

#include "store/PasswordHash.h"
#include "dbase/DbfMaintenance.h"
#include "dbase/DbfTable.h"
#include "store/TextUtils.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks how passwords are turned into their stored text and verified against it. Pbkdf2Sha256 is
// compared with known keys, then HashPassword's output is written to a 32 character table field,
// read back and given to VerifyPassword. The last test runs VerifyPassword over both stored forms:
// the hash, and the older one made by NibbleEncode, which is accepted but reported as needing an
// upgrade.
void PrintTo(const QString &text, std::ostream *os);

namespace {

TEST(PasswordHash, KeyDerivationMatchesPublishedVectors)
{
    // PBKDF2-HMAC-SHA256, password "password", salt "salt", 32-byte key.
    const struct
    {
        int iterations;
        const char *key;
    } vectors[] = {
        { 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b" },
        { 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43" },
        { 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a" },
    };
    for (const auto &v : vectors)
        EXPECT_EQ(Pbkdf2Sha256("password", "salt", v.iterations, 32).toHex(), QByteArray(v.key)) << v.iterations;
    // Asking for a shorter key must give the start of the longer one: 16 bytes are the first 32
    // hex digits of the 32-byte key for two iterations.
    EXPECT_EQ(Pbkdf2Sha256("password", "salt", 2, 16).toHex(), QByteArray(vectors[1].key).left(32));
}

TEST(PasswordHash, HashFitsThePasswordFieldAndVerifies)
{
    // Covers an empty password, letters outside ASCII, and one of 260 characters, far longer than
    // the field. Each must still give exactly 32 characters.
    const QString passwords[] = { QStringLiteral("Morvek"), QString(), QStringLiteral("Päss€ 1"), QString(260, u'z') };
    QTemporaryDir dir;
    DbfMaintenance::createTable(dir.filePath(QStringLiteral("Kx7SYSUSER.DBF")),
        { DbfFieldDef::text(QStringLiteral("T_USERID"), 8), DbfFieldDef::text(QStringLiteral("T_PASS"), 32) });
    DbfTable users;
    users.open(dir.path(), QStringLiteral("Kx7SYSUSER.DBF"));
    for (const QString &clear : passwords) {
        const QString stored = HashPassword(clear);
        EXPECT_EQ(stored.size(), 32);
        EXPECT_TRUE(stored.startsWith(QLatin1String("$1$")));
        // A blank in the stored text could be lost at its end, since dBase pads character fields
        // with blanks.
        EXPECT_FALSE(stored.contains(u' '));
        // Every string contains the empty string, so this check would fail for the empty password
        // whatever the hash looks like.
        if (!clear.isEmpty()) {
            EXPECT_FALSE(stored.contains(clear));
        }
        // A fresh salt each time: the same password is stored differently.
        EXPECT_NE(HashPassword(clear), stored);

        users.append();
        users.fieldByName(QStringLiteral("T_PASS")).setAsString(stored);
        users.post();
        const QString readBack = users.fieldByName(QStringLiteral("T_PASS")).asString();
        EXPECT_EQ(readBack, stored);
        const PasswordCheck check = VerifyPassword(clear, readBack);
        EXPECT_TRUE(check.ok);
        EXPECT_FALSE(check.needsUpgrade);
    }
}

TEST(PasswordHash, VerifyAcceptsOnlyTheRightPassword)
{
    const QString hashed = HashPassword(QStringLiteral("Secret8"));
    // Each character becomes two hex digits with the low one first: a is 0x61 and gives 16, b
    // gives 26 and c gives 36.
    const QString old = NibbleEncode(QStringLiteral("abc"));
    ASSERT_EQ(old, QStringLiteral("162636"));
    QString tampered = hashed;
    // Index 31 is the last of the 32 characters. Swapping to B when it is already A makes sure the
    // text really changes.
    tampered[31] = tampered[31] == u'A' ? u'B' : u'A';

    const struct
    {
        const char *what;
        QString clear;
        QString stored;
        bool ok;
        bool needsUpgrade;
    } cases[] = {
        { "hash, right password", QStringLiteral("Secret8"), hashed, true, false },
        { "hash, trailing blanks of the field", QStringLiteral("Secret8"), hashed + QStringLiteral("   "), true,
            false },
        { "hash, other case", QStringLiteral("secret8"), hashed, false, false },
        { "hash, extra blank", QStringLiteral("Secret8 "), hashed, false, false },
        { "hash, empty password", QString(), hashed, false, false },
        { "hash, altered", QStringLiteral("Secret8"), tampered, false, false },
        { "hash, cut short", QStringLiteral("Secret8"), hashed.left(31), false, false },
        { "old form, right password", QStringLiteral("abc"), old, true, true },
        { "old form, wrong password", QStringLiteral("abd"), old, false, false },
        { "old form, password cut", QStringLiteral("ab"), old, false, false },
        { "old form, empty password stored empty", QString(), QString(), true, true },
        { "old form, blank field", QString(), QStringLiteral("    "), true, true },
        { "old form, password against an empty one", QStringLiteral("x"), QString(), false, false },
        { "old form, accented password", QStringLiteral("Dü"), NibbleEncode(QStringLiteral("Dü")), true, true },
        { "clear text stored is no form", QStringLiteral("abc"), QStringLiteral("abc"), false, false },
        { "odd length", QStringLiteral("abc"), old.left(5), false, false },
    };
    // An upgrade is asked for only when an old form matched; a wrong password against an old form
    // must leave the flag false, or a caller could replace the stored text with a password that
    // was refused.
    for (const auto &c : cases) {
        const PasswordCheck check = VerifyPassword(c.clear, c.stored);
        EXPECT_EQ(check.ok, c.ok) << c.what;
        EXPECT_EQ(check.needsUpgrade, c.needsUpgrade) << c.what;
    }
}

} // namespace
