#pragma once
// The simulated controllers' check of the setting records they receive: the
// length of each record they know and which of its characters must be
// digits. A controller takes a malformed record apart wrongly, so the station
// must never send one.

#include <QByteArray>

namespace sim {

// Why the data of a command frame is not a record the controller takes;
// empty when it is, or when the command carries no record the simulator knows.
QByteArray recordFault(const QByteArray &command, const QByteArray &data);

} // namespace sim
