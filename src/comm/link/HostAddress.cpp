#include "comm/link/HostAddress.h"

#include <QStringList>

QString NumericHostAddress(const QString &text)
{
    const QString address = text.trimmed();
    if (address.contains(u':')) {
        QHostAddress v6;
        return v6.setAddress(address) && v6.protocol() == QAbstractSocket::IPv6Protocol ? address : QString();
    }
    const QStringList groups = address.split(u'.');
    if (groups.size() != 4)
        return QString();
    QStringList numbers;
    for (const QString &group : groups) {
        const QString digits = group.trimmed();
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
