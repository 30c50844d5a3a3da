/*
 * Keeps the setting records that the station's commands would leave in a controller, grouped by
 * kind and, within a kind, by a key cut from the record. The Rules table says what each command
 * does; take looks a frame up there, derives record and key, and stores, deletes or clears in
 * m_kinds. Commands that clear or reset are also logged in m_clears. kinds then reports which
 * kinds still hold something.
 */
#include "SimSettingMemory.h"

namespace sim {

namespace {

enum class Action {
    Set,
    Delete,
    Clear, // empties its kind
    ClearAll, // empties every kind but the clock
    Reset, // resets a state the memory does not keep
};

// How the record is taken from the frame's data.
enum class Record {
    AsSent,
    TypeDigitFirst, // the command's second character, then the data
    AfterMode, // the data after its first character
};

struct Slice
{
    int from = 0;
    int length = 0; // 0: none; CardLength: six or ten characters by the frame
};

// QByteArray::mid reads a length of -1 as everything to the end, so cut has to replace this marker
// before calling it.
constexpr int CardLength = -1;

bool anyData(const QByteArray &)
{
    return true;
}

bool noData(const QByteArray &data)
{
    return data.isEmpty();
}

bool withData(const QByteArray &data)
{
    return !data.isEmpty();
}

// A door record is 88, 89 or 107 to 117 characters; a deleted door's is 98 or 104.
bool doorDeleted(const QByteArray &data)
{
    return data.size() == 98 || data.size() == 104;
}

// The exact complement of doorDeleted, so each "10" frame fires one of its two rules, never both.
bool doorSet(const QByteArray &data)
{
    return !doorDeleted(data);
}

bool modeClear(const QByteArray &data)
{
    return data == "1";
}

// Data that is neither "1" alone nor starts with "0" meets neither mode test, and the floor
// command then changes nothing.
bool modeSet(const QByteArray &data)
{
    return data.startsWith('0');
}

// One row of the table. The kind may stay null just for ClearAll and Reset, whose branches in take
// don't read it.
struct Rule
{
    const char *command;
    bool (*when)(const QByteArray &data);
    Action action;
    const char *kind = nullptr;
    Record record = Record::AsSent;
    Slice key {}; // in the record; none: the kind holds one record
    Slice keyTail {}; // appended to the key
};

using enum Action;
using enum Record;

// Every matching row is applied, not just the first: "CJ" has two rows and empties both SMS kinds.
// Rows that share a command but exclude each other need tests that can't both hold, as for "E5".
const Rule Rules[] = {
    { "00", anyData, Set, "clock" },
    { "10", doorSet, Set, "door", AsSent, { 0, 2 } },
    { "10", doorDeleted, Delete, "door", AsSent, { 0, 2 } },
    { "11", anyData, Set, "door isolation", AsSent, { 0, 2 } },
    { "60", anyData, Set, "door security mode", AsSent, { 0, 2 } },
    { "61", anyData, Set, "security mode" },
    { "62", anyData, Set, "fire alarm mode", AsSent, { 0, 2 } },
    { "20", anyData, Set, "time set", TypeDigitFirst, { 0, 3 } },
    { "22", anyData, Set, "time set", TypeDigitFirst, { 0, 3 } },
    { "23", anyData, Set, "time set", TypeDigitFirst, { 0, 3 } },
    { "21", anyData, Clear, "time set" },
    { "30", anyData, Set, "time zone", TypeDigitFirst, { 0, 3 } },
    { "32", anyData, Set, "time zone", TypeDigitFirst, { 0, 3 } },
    { "33", anyData, Set, "time zone", TypeDigitFirst, { 0, 3 } },
    { "31", anyData, Clear, "time zone" },
    { "40", anyData, Set, "access level", TypeDigitFirst, { 0, 3 } },
    { "42", anyData, Set, "access level", TypeDigitFirst, { 0, 3 } },
    { "43", anyData, Set, "access level", TypeDigitFirst, { 0, 3 } },
    { "41", anyData, Clear, "access level" },
    { "50", anyData, Set, "holiday 1" },
    { "51", anyData, Set, "holiday 2" },
    { "80", anyData, ClearAll },
    { "B0", anyData, Set, "global door" },
    { "B1", anyData, Set, "lcd header" },
    { "B2", anyData, Set, "gsm phone", AsSent, { 0, 2 } },
    { "B3", anyData, Set, "gsm mode" },
    { "CA", anyData, Reset }, // the card list is the controller's own
    { "CD", anyData, Reset },
    { "CO", anyData, Reset },
    { "CS", anyData, Reset },
    { "CJ", anyData, Clear, "sms user" },
    { "CJ", anyData, Clear, "sms message" },
    { "CK", anyData, Delete, "sms user", AsSent, { 0, CardLength } },
    { "CL", anyData, Set, "sms user", AsSent, { 0, CardLength } },
    { "CM", anyData, Set, "sms message", AsSent, { 0, CardLength } },
    { "D0", anyData, Clear, "interlock" },
    { "D1", anyData, Delete, "interlock", AsSent, { 0, 2 } },
    { "D2", anyData, Set, "interlock", AsSent, { 0, 2 } },
    { "E0", anyData, Reset },
    { "E2", anyData, Clear, "gt time set" },
    { "E3", anyData, Delete, "gt time set", AsSent, { 0, 3 } },
    { "E4", anyData, Set, "gt time set", AsSent, { 1, 3 }, { 0, 1 } },
    // Without a number "E5" clears every route; with one it deletes that route.
    { "E5", noData, Clear, "gt route" },
    { "E5", withData, Delete, "gt route", AsSent, { 0, 3 } },
    { "E7", anyData, Set, "gt route", AsSent, { 0, 3 } },
    { "E8", anyData, Clear, "gt shift" },
    { "E9", anyData, Delete, "gt shift", AsSent, { 0, 3 } },
    { "EA", anyData, Set, "gt shift", AsSent, { 0, 3 } },
    { "EB", anyData, Clear, "gt schedule" },
    { "EC", anyData, Delete, "gt schedule", AsSent, { 0, 1 } },
    { "ED", anyData, Set, "gt schedule", AsSent, { 0, 1 } },
    { "F1", anyData, Set, "event relay" },
    { "G1", anyData, Set, "gp relay mode" },
    { "G2", anyData, Set, "gp relay time zone" },
    { "J0", modeClear, Clear, "floor zone" },
    { "J0", modeSet, Set, "floor zone", AfterMode, { 0, 2 } },
    { "J1", modeClear, Clear, "floor access" },
    { "J1", modeSet, Set, "floor access", AfterMode, { 0, 2 } },
};

// A slice of length 0 yields an empty key, which is how a kind comes to hold a single record.
QByteArray cut(const QByteArray &record, Slice slice, bool longCards)
{
    const int length = slice.length == CardLength ? (longCards ? 10 : 6) : slice.length;
    return record.mid(slice.from, length);
}

} // namespace

// A command without a matching row leaves the memory as it was. The data is not validated here.
void SettingMemory::take(const QByteArray &command, const QByteArray &data, bool longCards)
{
    bool cleared = false;
    for (const Rule &rule : Rules) {
        if (command != rule.command || !rule.when(data))
            continue;
        QByteArray record = data;
        // Commands of one family share a kind, and the prepended digit keeps their keys apart:
        // "22" with data starting "05" is stored under "205", while "20" with the same data goes
        // under "005".
        if (rule.record == TypeDigitFirst)
            record.prepend(command.mid(1, 1));
        else if (rule.record == AfterMode)
            record.remove(0, 1);
        const QByteArray key = cut(record, rule.key, longCards) + cut(record, rule.keyTail, longCards);
        switch (rule.action) {
        case Set:
            m_kinds[rule.kind].insert(key, record);
            break;
        case Delete: {
            auto found = m_kinds.find(rule.kind);
            // Every key starts with an empty prefix, so without this test a delete lacking its key
            // would wipe the whole kind.
            if (found == m_kinds.end() || key.isEmpty())
                break;
            // Deletes by prefix because stored keys can be longer than the one sent. "E4" data
            // starting "1012" is stored under "0121", the tail digit last, so "E3" with "012"
            // removes it along with the other records of that number.
            for (auto it = found->begin(); it != found->end();)
                it = it.key().startsWith(key) ? found->erase(it) : std::next(it);
            break;
        }
        case Clear:
            m_kinds.remove(rule.kind);
            cleared = true;
            break;
        case ClearAll:
            for (auto it = m_kinds.begin(); it != m_kinds.end();)
                it = it.key() == "clock" ? std::next(it) : m_kinds.erase(it);
            cleared = true;
            break;
        // No stored record changes, but the command still counts as a clear.
        case Reset:
            cleared = true;
            break;
        }
    }
    // Logged after the loop, so a command with two clearing rows appears once per frame. Deletes
    // aren't logged: "E5" is when it comes without data, but not with a number.
    if (cleared)
        m_clears.append(command);
}

QByteArrayList SettingMemory::kinds() const
{
    QByteArrayList out;
    // Deleting the last record leaves an empty entry behind in m_kinds, which must not be reported
    // as a kind still held.
    for (auto it = m_kinds.begin(); it != m_kinds.end(); ++it)
        if (!it->isEmpty())
            out.append(it.key());
    return out;
}

} // namespace sim
