#pragma once
// The station's fixed code tables: every transaction code a controller or the
// station itself can report, the error codes under which a failed download or
// scheduled task is logged, and the names of the begin/end events of remote
// commands. Transaction storage describes and classifies each transaction with
// them, the live views colour by class, and the relay and report forms list
// the transaction rows directly by row order, so that order is fixed.
//
// The tables are constant data and the look-ups keep no state, so every
// thread may call them without a lock. Texts are returned untranslated;
// callers that show them pass them through Translate().

#include <QString>
#include <array>

// One transaction code: an upper-case family letter and a lower-case letter,
// its text (at most 30 characters) and its class with DoorLeftOpenAlarm off.
struct TransCodeRow
{
    QLatin1StringView Code;
    QLatin1StringView Text;
    quint8 Class;
};

// One error code, "x01" to "x74"; every error code is of class 1.
struct ErrorCodeRow
{
    QLatin1StringView Code;
    QLatin1StringView Text;
};

// One remote command event: "B?" marks the begin, "E?" the end.
struct RemoteCodeRow
{
    QLatin1StringView Name;
    qint32 Value;
};

// Classes of transaction codes.
enum TransClass : quint8 { ClassNormal = 0, ClassWarning = 1, ClassAlarm = 2 };

extern const std::array<TransCodeRow, 166> TransCodeTable;
extern const std::array<ErrorCodeRow, 74> ErrorCodeTable;
extern const std::array<RemoteCodeRow, 38> RemoteCodeTable;

// The text of a transaction or error code, or "Unknown Trans Code" /
// "Unknown Error Code". A code starting with a lower-case "x" is an error
// code. The code must match exactly: no trimming, no case folding.
QString DescribeCode(const QString &code);

// The name of the begin (begin true) or end event of remote command number,
// or "XX" when there is none.
QString GetRemoteCodeName(int number, bool begin);

// The class of a transaction code (0 normal, 1 warning, 2 alarm), after
// blanks and control characters are trimmed from both ends. "De" (door left
// open) is an alarm only while doorLeftOpenAlarm, the run-wide setting
// DoorLeftOpenAlarm, is on; callers pass its current value.
quint8 TransCodeClass(const QString &code, bool doorLeftOpenAlarm);
