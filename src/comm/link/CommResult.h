#pragma once
// The one-byte outcome of a controller transaction, as every caller of the
// wire layer receives it: the download dialog turns it into its messages,
// the poll threads count it as an answered or a failed poll.

#include <QtGlobal>

enum CommResult : quint8 {
    CommPortClosed = 0, // the bus port is not open
    CommChecksumError = 1, // a reply arrived with a wrong checksum, or one that never ended
    CommTimeout = 2, // no complete reply within the wait
    CommSuccess = 4, // a valid reply, or a raw frame accepted by the port
    CommConnectionLost = 5, // TCP: the connection dropped after the frame was sent
    CommSendRefused = 6, // the serial port refused the frame
    CommSocketUnavailable = 7, // TCP: poll thread busy, no socket, or not connected
};
