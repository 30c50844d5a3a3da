#pragma once
// The communication object's picture of the installation: one TController
// slot per bus address (bus 0..1, unit 0..15) and one door name entry per
// door (door 0..31 of each unit). The communication object fills them from
// the controller, site and door tables at log-in and after setup changes; the
// poll threads, the download operations and the main window read them, and
// the poll threads keep the pointer and counters. They are handed out as
// copies under the communication object's lock, never shared.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct TController
{
    QString Name; // T_NAME of the controller row, up to 12 characters
    quint8 AddrNormal = 0x88; // a unit without long card numbers
    quint8 AddrCMode = 0x89; // a unit with long card numbers
    bool Configured = false; // a controller row with a valid bus and address
    bool Initialised = false; // pointer and counters set up; kept across reloads
    bool LongCardNumbers = false; // T_CMODE "1"
    bool LiftController = false; // controller type code "LF"
    bool FingerprintModel = false; // controller type code "FP"
    bool TcpLink = false; // reached over TCP
    QString CType; // the controller type text
    QString SiteType; // "L", "M", "N"
    QString SiteName;
    QString IPAddress;
    // Why IPAddress names no host the station may connect to; empty when it names one.
    QString AddressProblem;
    QString RemoteType; // "C": every command goes over TCP
    int DMode = 0; // highest door index
    int TransPointer = 999999; // sent with each poll
    int TransPointerMax = 999999;
    int FailCount = 0; // failed polls in a row; 20 or more is offline
    int SkipCount = 0; // polling passes still to skip
    // The last poll reply refused for a record that cannot be read, and how
    // many times in a row the controller has sent it exactly so.
    QByteArray RefusedReply;
    int RefusedCount = 0;
    int SocketIndex = -1; // the unit's TCP socket, -1 for none
    int TcpPort = 7257;
};

struct TDoorNameEntry
{
    QString Name; // T_NAME of the door row, up to 12 characters
    bool Configured = false;
    bool AlarmFlag = false; // kept by the main window's live display
};
