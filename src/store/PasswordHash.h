#pragma once
// The stored form of a software user's password (T_PASS of Kx7SYSUSER, 32
// characters): a salted one-way hash, so that neither the table nor a copy of
// it gives the passwords away.
//
//   "$1$" + salt (6 characters) + "$" + key (22 characters)  = 32 characters
//
// The key is PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes with the salt,
// PasswordHashIterations rounds, cut to 16 bytes and written in base64 without
// padding; the salt is 6 random characters of the base64 alphabet.
//
// Tables written before hashing hold the old reversible form (NibbleEncode of
// store/TextUtils.h: two characters 0x30..0x3F per byte, an empty password an
// empty text). VerifyPassword still accepts a password stored that way and
// says so, so that the login rewrites it as a hash.
//
// Nothing here writes a password, clear or stored, anywhere.

#include <QByteArray>
#include <QString>

inline constexpr int PasswordHashIterations = 60000;

// PBKDF2-HMAC-SHA256 (RFC 8018) of password and salt, cut to keyBytes (1..32).
QByteArray Pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int keyBytes);

// A new stored form of the password; a fresh salt each time.
QString HashPassword(const QString &clear);

struct PasswordCheck
{
    bool ok = false; // the password is the stored one
    bool needsUpgrade = false; // ok, but stored in the old form: store HashPassword(clear)
};

// Compares a typed password with a stored form (trailing blanks of the stored
// text are ignored, as the table reads it). A stored text in neither form
// matches nothing.
PasswordCheck VerifyPassword(const QString &clear, const QString &stored);
