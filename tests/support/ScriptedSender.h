#pragma once
// A communication object for the download tests: commands are answered from
// a script and recorded, controllers are ready unless listed otherwise.

#include "comm/download/CommandSender.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <set>
#include <vector>

// Answers commands from a script of replies, one character each:
// a status digit ("1" taken, "0", "2", "5"...) with the command's echo,
// "T" no reply, "S" a reply too short to judge, "E" the echo of another
// command. Commands past the script are taken ("1").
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
        default:
            reply = head + command + how + tail;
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
    QStringList sent;
    std::vector<bool> retries;
    QList<QStringList> events;
};
