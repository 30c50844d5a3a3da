// The current user's rights loaded from the software user and role tables.

#include "TempStation.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"

#include <gtest/gtest.h>

namespace {

// Builds the user, role and menu item tables in a temporary station and checks the record that
// LoadUserRights fills from them. A user row names its role in T_MENU; that name leads to the
// role's row of menu texts and to its item rows, one for each main and sub number. The tables must
// be created and opened before the helpers append to them, which the fixture's constructor does
// for each test.
class LoadUserRightsTest : public ::testing::Test
{
protected:
    LoadUserRightsTest()
    {
        TPortalisDB &db = PortalisDB();
        db.CreateSysUserTable(db.SysUserTable, QStringLiteral("Kx7SYSUSER"), true);
        db.CreateMenuTable(db.MenuTable, QStringLiteral("Kx7MENU"), true);
        db.CreateMenuItemTable(db.MenuItemTable, QStringLiteral("Kx7MENUITEM"), true);
        db.OpenSysUserTable();
        db.OpenMenuTable();
        db.OpenMenuItemTable();
    }

    void addUser(const QString &id, const QString &role)
    {
        StationTable &t = PortalisDB().SysUserTable;
        t.append();
        t.fieldByName(QStringLiteral("T_USERID")).setAsString(id);
        t.fieldByName(QStringLiteral("T_USERN")).setAsString(id + QStringLiteral(" the operator"));
        t.fieldByName(QStringLiteral("T_MENU")).setAsString(role);
        t.fieldByName(QStringLiteral("T_PASS")).setAsString(QStringLiteral("stored-form"));
        t.post();
    }

    void addRole(const QString &role, const QString &menus)
    {
        StationTable &t = PortalisDB().MenuTable;
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(role);
        // The same text goes into all seven menu fields, so a test that checks the first and the
        // last can expect one value for both.
        for (int m = 1; m <= 7; ++m)
            t.fieldByName(QStringLiteral("T_MENU%1").arg(m)).setAsString(menus);
        t.post();
    }

    void addItems(const QString &role, int main, int sub, const QString &items)
    {
        StationTable &t = PortalisDB().MenuItemTable;
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(role);
        t.fieldByName(QStringLiteral("T_MAIN")).setAsString(QString::number(main));
        t.fieldByName(QStringLiteral("T_SUB")).setAsString(QString::number(sub));
        t.fieldByName(QStringLiteral("T_ITEMS")).setAsString(items);
        // The key is the first eight characters of the role followed by both numbers, as in
        // SYSADM32 for role SYSADM, main 3, sub 2. Two roles that share their first eight
        // characters would get equal keys.
        t.fieldByName(QStringLiteral("T_FIELD"))
            .setAsString(role.left(8) + QString::number(main) + QString::number(sub));
        t.post();
    }

    // As a member it is constructed before the constructor body creates the tables, and destroyed
    // after the test is done with them.
    TempStation m_station;
};

} // namespace

// Loads several users one after another into the same current record. Their order matters: QUOTE
// comes after NIGHT, so item 3,2 must fall back from 1248 to zeros, and NOBODY comes after LOST,
// so the name and password must be emptied again.
TEST_F(LoadUserRightsTest, RightsFollowTheUsersRole)
{
    addRole(QStringLiteral("SYSADM"), QString(20, u'F'));
    addRole(QStringLiteral("GUARD"), QStringLiteral("F0A"));
    addRole(QStringLiteral("O'BRIEN"), QStringLiteral("F"));
    addItems(QStringLiteral("SYSADM"), 3, 2, QString(50, u'F'));
    addItems(QStringLiteral("GUARD"), 3, 2, QStringLiteral("1248"));
    addItems(QStringLiteral("GUARD"), 9, 2, QStringLiteral("FFFF")); // no place in the record
    addItems(QStringLiteral("O'BRIEN"), 1, 1, QStringLiteral("3"));
    addItems(QStringLiteral("O"), 1, 1, QStringLiteral("F")); // what a filter text cut at the quote would pick
    addUser(QStringLiteral("ADMIN"), QStringLiteral("SYSADM"));
    addUser(QStringLiteral("NIGHT"), QStringLiteral("GUARD"));
    addUser(QStringLiteral("QUOTE"), QStringLiteral("O'BRIEN"));
    // This user exists but the role does not: the user's own fields load, while the rights stay at
    // their defaults of 20 zeros for a menu and 50 for an item.
    addUser(QStringLiteral("LOST"), QStringLiteral("NOROLE"));

    const struct
    {
        const char *user;
        const char *expectedId;
        const char *menu1;
        const char *item32;
        const char *item11;
    } cases[] = {
        { "ADMIN", "ADMIN", "FFFFFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
            "00000000000000000000000000000000000000000000000000" },
        { "NIGHT", "NIGHT", "F0A", "1248", "00000000000000000000000000000000000000000000000000" },
        { "QUOTE", "QUOTE", "F", "00000000000000000000000000000000000000000000000000", "3" },
        { "LOST", "LOST", "00000000000000000000", "00000000000000000000000000000000000000000000000000",
            "00000000000000000000000000000000000000000000000000" },
        { "NOBODY", "", "00000000000000000000", "00000000000000000000000000000000000000000000000000",
            "00000000000000000000000000000000000000000000000000" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        LoadUserRights(QString::fromLatin1(c.user));
        const RightsRecord &r = CurrentUser();
        EXPECT_EQ(r.userId, QLatin1String(c.expectedId));
        EXPECT_EQ(r.menu(1), QLatin1String(c.menu1));
        EXPECT_EQ(r.menu(7), QLatin1String(c.menu1));
        EXPECT_EQ(r.item(3, 2), QLatin1String(c.item32));
        EXPECT_EQ(r.item(1, 1), QLatin1String(c.item11));
        // An empty expected id marks the user with no row in the table, for whom the name and
        // password must be empty too.
        if (*c.expectedId) {
            EXPECT_EQ(r.userName, QLatin1String(c.user) + QStringLiteral(" the operator"));
            EXPECT_EQ(r.password, QStringLiteral("stored-form"));
        } else {
            EXPECT_TRUE(r.userName.isEmpty());
            EXPECT_TRUE(r.password.isEmpty());
        }
    }
}
