#pragma once
// Addresses as the station's tables and settings hold them. A site's address
// may be kept in the zero-filled form of the mask "999.999.999.999", so
// "127.000.000.010" is a normal stored form; the network layer would read a
// group with a leading 0 as octal (127.0.0.8) or not at all ("009").
//
// A text names a host only when it reads one way: blanks at either end are
// dropped, but a blank inside, a name (no look-up is made: it could block
// and could name another host tomorrow), a fifth group or a group beyond 255
// name none. Whoever reads an address it cannot use says so, naming the
// entry or setting it came from, rather than talk to another host or to
// every address.

#include <QHostAddress>
#include <QString>

class IniFile;

// The address in the form the network layer reads the same way: each group
// of a dotted IPv4 address (four groups of one to three digits, each at most
// 255) as its decimal number, an IPv6 address as it is, and an IPv4 address
// written as IPv6 ("::ffff:7f00:1") as the IPv4 address it is. Blanks at
// either end are dropped. Empty for anything else.
QString NumericHostAddress(const QString &text);

// The address NumericHostAddress gives, parsed; false (address untouched)
// when there is none.
bool ParseHostAddress(const QString &text, QHostAddress &address);

// Why text is not the address of one host the station may connect to, in
// words for the operator; empty when it is one. Besides a text
// NumericHostAddress cannot read: the unspecified address (0.0.0.0, "::"),
// which the network layer here takes for this machine, and broadcast and
// multicast addresses.
QString HostAddressProblem(const QString &text);

// The address a server listens on, from the Address key of its section of
// the settings: every address when the key is missing or empty, else the
// address it holds. False, with the reason naming the setting and its text
// in problem (address untouched), when the key holds something else.
bool ReadListenAddress(const IniFile &ini, const QString &section, QHostAddress &address, QString &problem);
