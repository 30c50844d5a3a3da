/*
 * Makes and checks stored passwords in two forms told apart by their shape alone. HashPassword
 * draws a salt and derives a key with it; VerifyPassword takes the salt back out of the stored
 * text, derives again and compares. The old reversible form is only compared, by encoding the
 * typed password the same way, and HashPassword does not produce it.
 */
#include "store/PasswordHash.h"

#include "store/TextUtils.h"

#include <QByteArray>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

const QLatin1String kPrefix("$1$");
constexpr int kSaltLength = 6;
constexpr int kKeyBytes = 16;
// 16 key bytes are 128 bits, which at 6 bits a character take 22 base64 characters without
// padding: 3 + 6 + 1 + 22 = 32.
constexpr int kStoredLength = 3 + kSaltLength + 1 + 22;
constexpr char kSaltAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

QString derive(const QString &clear, const QString &salt)
{
    const QByteArray key = Pbkdf2Sha256(clear.toUtf8(), salt.toLatin1(), PasswordHashIterations, kKeyBytes);
    return QString::fromLatin1(key.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

// Takes as long whatever the texts hold, so a wrong guess tells nothing of
// how much of it was right.
bool sameText(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    char16_t diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= a.at(i).unicode() ^ b.at(i).unicode();
    return diff == 0;
}

bool isHashForm(const QString &stored)
{
    return stored.size() == kStoredLength && stored.startsWith(kPrefix) && stored.at(3 + kSaltLength) == u'$';
}

// An empty text passes. A hash cannot, as its '$' (0x24) lies below 0x30.
bool isNibbleForm(const QString &stored)
{
    if (stored.size() % 2 != 0)
        return false;
    for (QChar c : stored)
        if (c.unicode() < 0x30 || c.unicode() > 0x3F)
            return false;
    return true;
}

} // namespace

// One block of the derivation is all a key of up to 32 bytes needs.
QByteArray Pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int keyBytes)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    mac.addData("\0\0\0\1", 4); // block number 1, big-endian
    QByteArray u = mac.result();
    QByteArray key = u;
    // Starts at 1 because the first round is already done above; reset clears the data but keeps
    // the password as the key.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype b = 0; b < key.size(); ++b)
            key[b] = char(key[b] ^ u[b]);
    }
    return key.left(keyBytes);
}

QString HashPassword(const QString &clear)
{
    QString salt;
    salt.reserve(kSaltLength);
    QRandomGenerator *random = QRandomGenerator::system();
    // bounded(64) gives 0 to 63, which covers the alphabet and leaves out its terminating zero.
    for (int i = 0; i < kSaltLength; ++i)
        salt.append(QLatin1Char(kSaltAlphabet[random->bounded(64)]));
    return kPrefix + salt + u'$' + derive(clear, salt);
}

PasswordCheck VerifyPassword(const QString &clear, const QString &storedText)
{
    const QString stored = WithoutTrailingBlanks(storedText);
    if (isHashForm(stored)) {
        const QString salt = stored.mid(3, kSaltLength);
        return { sameText(derive(clear, salt), stored.mid(3 + kSaltLength + 1)), false };
    }
    if (isNibbleForm(stored)) {
        const bool ok = sameText(NibbleEncode(clear), stored);
        return { ok, ok };
    }
    return {};
}
