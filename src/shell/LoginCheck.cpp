#include "shell/LoginCheck.h"

#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/PasswordHash.h"
#include "store/TPortalisDB.h"

LoginCheck::LoginCheck(TPortalisDB &db)
    : m_db(db)
{ }

bool LoginCheck::Login(const QString &userId, const QString &password, QWidget *owner)
{
    StationTable &users = m_db.SysUserTable;
    if (!users.isOpen())
        m_db.OpenSysUserTable();
    users.setIndexName(QStringLiteral("I_USERID"));
    // A blank key would find a row whose user ID was never filled in.
    if (userId.trimmed().isEmpty() || !users.findKey(userId)) {
        ShowError(QStringLiteral("No record found!"), owner);
        return false;
    }
    const PasswordCheck check = VerifyPassword(password, users.fieldByName(QStringLiteral("T_PASS")).asString());
    if (!check.ok) {
        ShowError(QStringLiteral("Invalid password!"), owner);
        return false;
    }
    if (check.needsUpgrade)
        storeAsHash(password);
    LoadUserRights(userId);
    return true;
}

void LoginCheck::storeAsHash(const QString &password)
{
    StationTable &users = m_db.SysUserTable;
    try {
        users.edit();
        users.fieldByName(QStringLiteral("T_PASS")).setAsString(HashPassword(password));
        users.post();
    } catch (const DbfError &) {
        // The row is being edited elsewhere or the disk refused it: the old
        // form stays, and the next login tries again. The password was right,
        // so the login goes on.
        if (users.state() == DbfTable::Edit)
            users.cancel();
    }
}

bool LoginCheck::PasswordAgain(const QString &entry, const QString &stored)
{
    if (stored.trimmed().isEmpty() && entry.trimmed().isEmpty())
        return true;
    return VerifyPassword(entry, stored).ok;
}
