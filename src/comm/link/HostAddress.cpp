/*
 * Rewrites address text into one unambiguous form before the network classes parse it.
 * NumericHostAddress does the rewriting, ParseHostAddress builds on it, and the connect and listen
 * checks both go through ParseHostAddress, so they accept the same spellings.
 */
#include "comm/link/HostAddress.h"

#include "platform/IniFile.h"

#include <QStringList>

namespace {

const QString kNotNumeric = QStringLiteral("\"%1\" is not a numeric IP address");

} // namespace

QString NumericHostAddress(const QString &text)
{
    const QString address = text.trimmed();
    if (address.contains(u':')) {
        QHostAddress v6;
        if (!v6.setAddress(address) || v6.protocol() != QAbstractSocket::IPv6Protocol)
            return QString();
        bool mapped = false;
        const quint32 v4 = v6.toIPv4Address(&mapped);
        return mapped ? QHostAddress(v4).toString() : address;
    }
    const QStringList groups = address.split(u'.');
    if (groups.size() != 4)
        return QString();
    QStringList numbers;
    for (const QString &digits : groups) {
        // The length limit also keeps toInt below from overflowing. Comparing with '0' to '9'
        // refuses signs and the digits of other scripts.
        if (digits.isEmpty() || digits.size() > 3)
            return QString();
        for (const QChar c : digits)
            if (c < u'0' || c > u'9')
                return QString();
        const int value = digits.toInt();
        if (value > 255)
            return QString();
        numbers << QString::number(value);
    }
    return numbers.join(u'.');
}

bool ParseHostAddress(const QString &text, QHostAddress &address)
{
    const QString numeric = NumericHostAddress(text);
    QHostAddress parsed;
    if (numeric.isEmpty() || !parsed.setAddress(numeric))
        return false;
    address = parsed;
    return true;
}

QString HostAddressProblem(const QString &text)
{
    QHostAddress address;
    if (!ParseHostAddress(text, address))
        return kNotNumeric.arg(text.trimmed());
    // An IPv4 address written as IPv6 is already IPv4 here, so "::ffff:0:0" is caught as 0.0.0.0.
    if (address.isEqual(QHostAddress::AnyIPv4) || address.isEqual(QHostAddress::AnyIPv6))
        return QStringLiteral("\"%1\" names no host").arg(text.trimmed());
    if (address.isBroadcast() || address.isMulticast())
        return QStringLiteral("\"%1\" is not the address of one host").arg(text.trimmed());
    return QString();
}

bool ReadListenAddress(const IniFile &ini, const QString &section, QHostAddress &address, QString &problem)
{
    const QString text = ini.readString(section, QStringLiteral("Address"));
    if (text.trimmed().isEmpty()) {
        address = QHostAddress(QHostAddress::Any);
        return true;
    }
    if (ParseHostAddress(text, address))
        return true;
    problem = QStringLiteral("[%1] Address ").arg(section) + kNotNumeric.arg(text.trimmed());
    return false;
}
