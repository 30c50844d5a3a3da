#pragma once
// What decides a login and a password re-entry, apart from their dialogs:
// the user ID is looked up in the software user table as typed, the typed
// password is checked against the stored one-way form (store/PasswordHash.h),
// and a password still stored in the old reversible form is accepted once
// more and stored as a hash from then on. Each refusal is told in an error box.

#include <QString>

class QWidget;
class TPortalisDB;

class LoginCheck
{
public:
    explicit LoginCheck(TPortalisDB &db);

    // The user ID and password as the login dialog gave them. True when the
    // user exists and the password is the user's: the current user's record
    // then holds the user's identity and rights (LoadUserRights). Otherwise
    // "No record found!" or "Invalid password!" was shown (owned by owner).
    bool Login(const QString &userId, const QString &password, QWidget *owner = nullptr);

    // Whether a password typed again is the one stored for the current user:
    // a blank entry against a blank stored password passes, any other entry
    // must match the stored form as at login.
    static bool PasswordAgain(const QString &entry, const QString &stored);

private:
    void storeAsHash(const QString &password);

    TPortalisDB &m_db;
};
