#include "SimRecords.h"

#include <QList>

namespace sim {

namespace {

// A record layout: 'd' a digit, '.' any character, 'p' a digit or the "N"
// that fills a phone number; any other character stands for itself.
struct Layout
{
    QByteArray pattern;
};

QByteArray repeat(char c, int n)
{
    return QByteArray(n, c);
}

QList<Layout> layoutsOf(const QByteArray &command)
{
    const QByteArray d = "d";
    if (command == "10") // standard, lift, fingerprint door; a deleted door, standard and fingerprint
        return { { repeat('d', 88) }, { repeat('d', 89) }, { repeat('d', 107) + repeat('.', 10) },
            { repeat('d', 2) + repeat('0', 13) + repeat('d', 6) + repeat('0', 77) },
            { repeat('d', 2) + repeat('0', 102) } };
    if (command.size() == 2 && (command[0] == '2' || command[0] == '3' || command[0] == '4')
        && (command[1] == '0' || command[1] == '2' || command[1] == '3')) {
        if (command[0] == '2')
            return { { repeat('d', 26) } };
        if (command[0] == '3')
            return { { repeat('d', 29) } };
        return { { repeat('d', 114) }, { repeat('d', 42) } };
    }
    if (command == "50" || command == "51")
        return { { repeat('d', 200) } };
    if (command == "61")
        return { { repeat('d', 3) } };
    if (command == "B0")
        return { { repeat('d', 4) + repeat('.', 40) + repeat('d', 30) + repeat('.', 4) + repeat('d', 4) },
            { repeat('d', 4) + repeat('.', 100) } };
    if (command == "B2")
        return { { repeat('d', 2) + repeat('p', 10) } };
    if (command == "B3")
        return { { d } };
    // Long card numbers, and the last six digits only: the reload form's
    // records, then the card update form's (door; fingerprint or lift).
    if (command == "CB")
        return { { repeat('d', 24) }, { repeat('d', 26) }, { repeat('d', 20) }, { repeat('d', 22) },
            { repeat('d', 29) }, { repeat('d', 31) }, { repeat('d', 25) }, { repeat('d', 27) } };
    if (command == "CL")
        return { { repeat('d', 10) }, { repeat('d', 6) } };
    if (command == "D2")
        return { { repeat('d', 12) } };
    if (command == "E4")
        return { { repeat('d', 132) } };
    if (command == "E7")
        return { { repeat('d', 67) } };
    if (command == "EA")
        return { { repeat('d', 10) } };
    if (command == "ED")
        return { { repeat('d', 153) } };
    if (command == "G2")
        return { { repeat('d', 3) } };
    if (command == "F1")
        return { { repeat('d', 4) + repeat('.', 40) } };
    // The floor commands lead with a mode: "1" clears the kind, "0" sets the record that follows.
    if (command == "J0")
        return { { "1" }, { "0" + repeat('d', 26) } };
    if (command == "J1")
        return { { "1" }, { "0" + repeat('d', 6) } };
    return {};
}

bool matches(const QByteArray &pattern, const QByteArray &data)
{
    if (pattern.size() != data.size())
        return false;
    for (int i = 0; i < data.size(); ++i) {
        const bool digit = data[i] >= '0' && data[i] <= '9';
        if (pattern[i] == 'd' && !digit)
            return false;
        if (pattern[i] == 'p' && !digit && data[i] != 'N')
            return false;
        if (pattern[i] != 'd' && pattern[i] != 'p' && pattern[i] != '.' && pattern[i] != data[i])
            return false;
    }
    return true;
}

} // namespace

QByteArray recordFault(const QByteArray &command, const QByteArray &data)
{
    if (command == "CM") { // SMS message: card (10, or its last six digits), length, text of that length
        for (int cardLength : { 10, 6 }) {
            const QByteArray head = data.left(cardLength + 2);
            if (matches(repeat('d', cardLength + 2), head)
                && data.size() == cardLength + 2 + data.mid(cardLength, 2).toInt())
                return {};
        }
        return "SMS message record malformed: " + data;
    }
    // The station sends door records with their trailing blanks trimmed, so a
    // fingerprint door record may end early inside its door password.
    if (command == "10" && data.size() >= 107 && data.size() < 117 && matches(repeat('d', 107), data.left(107)))
        return {};
    const QList<Layout> layouts = layoutsOf(command);
    if (layouts.isEmpty())
        return {};
    for (const Layout &layout : layouts)
        if (matches(layout.pattern, data))
            return {};
    return "record of " + command + " malformed (" + QByteArray::number(data.size()) + " characters): " + data;
}

} // namespace sim
