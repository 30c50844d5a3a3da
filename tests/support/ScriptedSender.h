#pragma once
// A communication object for the download tests: commands are answered from
// a script and recorded, controllers are ready unless listed otherwise.

#include "comm/download/CommandSender.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <deque>
#include <set>
#include <vector>

// Answers commands from a script of replies, one character each:
// a status digit ("1" taken, "0", "2", "5"...) with the command's echo,
// "T" no reply, "S" a reply too short to judge, "E" the echo of another
// command, "W" the echo of another command with the tail after it. Commands past the script are taken ("1"). What follows the status
// of a full reply is the tail of the command's data, else tail.
class ScriptedSender : public CommandSender
{
public:
    bool IsUnitReady(int bus, int unit) const override { return !notReady.count({ bus, unit }); }
    bool LongCardNumbers(int bus, int unit) const override { return longCards.count({ bus, unit }) > 0; }
    bool LiftController(int bus, int unit) const override { return lifts.count({ bus, unit }) > 0; }
    bool FingerprintModel(int bus, int unit) const override { return fingerprints.count({ bus, unit }) > 0; }
    CommResult SendCommand(
        int bus, int unit, const QByteArray &command, const QByteArray &data, bool retry, QByteArray &reply) override
    {
        sent << QStringLiteral("%1/%2 %3:%4").arg(bus).arg(unit).arg(QLatin1String(command), QLatin1String(data));
        retries.push_back(retry);
        const char how = script.empty() ? '1' : script.front();
        if (!script.empty())
            script.pop_front();
        const QByteArray head = QByteArray("\x02\x88") + char(0x80 | unit);
        reply.clear();
        switch (how) {
        case 'T':
            return CommTimeout;
        case 'S':
            reply = head + command; // five characters
            return CommSuccess;
        case 'E':
            reply = head + "ZZ1";
            return CommSuccess;
        case 'W':
            reply = head + "ZZ1" + tails.value(data, tail);
            return CommSuccess;
        default:
            reply = head + command + how + tails.value(data, tail);
            return CommSuccess;
        }
    }
    void LogTransaction(const QString &code, const QString &card, const QString &bus, const QString &unit) override
    {
        events << QStringList { code, card, bus, unit };
    }

    std::set<std::pair<int, int>> notReady;
    std::set<std::pair<int, int>> longCards;
    std::set<std::pair<int, int>> lifts;
    std::set<std::pair<int, int>> fingerprints;
    std::deque<char> script;
    QByteArray tail = "ABCD"; // what follows the status of a full reply
    QHash<QByteArray, QByteArray> tails; // by command data, in place of tail
    QStringList sent;
    std::vector<bool> retries;
    QList<QStringList> events;
};
