// Loading the logged-in user's identity and the rights of the user's role
// from the role tables.

#include "store/Globals.h"
#include "store/TPortalisDB.h"

namespace {

QString cut(const QString &text, int length)
{
    return text.left(length);
}

// A one-digit field as a number, or 0.
int digit(const QString &text)
{
    return text.size() == 1 && text[0].isDigit() ? text[0].digitValue() : 0;
}

} // namespace

void LoadUserRights(const QString &userId)
{
    RightsRecord &rights = CurrentUser();
    rights.reset();

    TPortalisDB &db = PortalisDB();
    if (!db.MenuTable.isOpen())
        db.OpenMenuTable();
    if (!db.MenuItemTable.isOpen())
        db.OpenMenuItemTable();
    if (!db.SysUserTable.isOpen())
        db.OpenSysUserTable();

    db.SysUserTable.setIndexName(QStringLiteral("I_USERID"));
    if (userId.isEmpty() || !db.SysUserTable.findKey(userId))
        return; // nobody: every rights test fails
    rights.userId = cut(db.SysUserTable.fieldByName(QStringLiteral("T_USERID")).asString(), RightsRecord::UserIdLength);
    rights.userName
        = cut(db.SysUserTable.fieldByName(QStringLiteral("T_USERN")).asString(), RightsRecord::UserNameLength);
    rights.password
        = cut(db.SysUserTable.fieldByName(QStringLiteral("T_PASS")).asString(), RightsRecord::PasswordLength);
    const QString role = db.SysUserTable.fieldByName(QStringLiteral("T_MENU")).asString();

    db.MenuTable.setIndexName(QStringLiteral("I_NAME"));
    if (role.isEmpty() || !db.MenuTable.findKey(role))
        return;
    for (int m = 1; m <= RightsRecord::MenuCount; ++m)
        rights.menu(m) = cut(
            db.MenuTable.fieldByName(QStringLiteral("T_MENU%1").arg(m)).asString(), RightsRecord::MenuRightsLength);

    // The role's item rows are picked by comparing the role name as a value,
    // never by a filter text, so that a name with a quote loads its own rows
    // and nothing else. The filter stays set; other users of the table set
    // their own.
    db.MenuItemTable.setFilter(
        [role](DbfTable &t) { return t.fieldByName(QStringLiteral("T_NAME")).asString() == role; });
    for (db.MenuItemTable.first(); !db.MenuItemTable.eof(); db.MenuItemTable.next()) {
        const int main = digit(db.MenuItemTable.fieldByName(QStringLiteral("T_MAIN")).asString());
        const int sub = digit(db.MenuItemTable.fieldByName(QStringLiteral("T_SUB")).asString());
        // The role editor never writes a row outside the record; such a row is passed over.
        if (main < 1 || main > RightsRecord::ItemMenuCount || sub < 1 || sub > RightsRecord::SubMenuCount)
            continue;
        rights.item(main, sub)
            = cut(db.MenuItemTable.fieldByName(QStringLiteral("T_ITEMS")).asString(), RightsRecord::ItemRightsLength);
    }
}
