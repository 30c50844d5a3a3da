#pragma once
// Addresses as the station's tables and settings hold them. A site's address
// is kept as it was typed in the mask "999.999.999.999", every blank a "0",
// so "127.000.000.010" is the normal form; the network layer would read a
// group with a leading 0 as octal (127.0.0.8) or not at all ("009").

#include <QHostAddress>
#include <QString>

// The address in the form the network layer reads the same way: each group
// of a dotted IPv4 address (four groups of one to three digits, each at most
// 255) as its decimal number, an IPv6 address as it is. Empty for anything
// else.
QString NumericHostAddress(const QString &text);

// The address NumericHostAddress gives, parsed; false (address untouched)
// when there is none.
bool ParseHostAddress(const QString &text, QHostAddress &address);
