#pragma once
// One simulated door controller: its unit number, the log of events it
// reports when polled, and the scripts that say how it answers each command.
//
// Polls ("A0" with a six-digit pointer) are answered from the event log:
//     STX, byte, unit byte, "A0", N (one digit), N records of 34 characters,
//     the next pointer (six digits), checksum, ETX
// a record being yyyymmddhhnnss, the card (10), aux (4), reader (2) and the
// transaction code as the hexadecimal of its two characters. Log position i
// is record number i. An event without a time is stamped when the first
// reply that carries it is made, and keeps that time when the reply is sent
// again; no two are stamped with the same second (see addSwipes). A pointer
// this controller has handed over (0 up to the highest of its replies)
// acknowledges every record before it. Any other pointer is past the events
// of a controller whose memory starts empty, as a new run's does: the
// station's 999999 after a start or an outage, or the pointer an earlier
// run handed over when the station did not see the line drop. It asks the
// controller to go on from its own position. Records are sent from the first
// unacknowledged one, at most recordsPerReply (up to 9) per reply, so a reply
// that is lost is sent again.
//
// Every other command gets a download reply: STX, byte, unit byte, the
// command's echo, the status ("1" by default) and the script's data.
// The byte after STX echoes the frame's address byte. The version command
// "90" is answered as a controller answers it: no status, the version right
// after the echo, the firmware version (kVersion) unless a reply of its own
// is scripted for it (its data, the status left out).
//
// The controller keeps a card list: "CB" (card and data) adds a card, "CC"
// (card) deletes it and "CF" (card and PIN) changes its PIN, whatever the
// reply script says; "CA" (clear the card database) and "80" (clear memory)
// empty it. A card is six digits for frames with the address byte 0x88 and
// ten for 0x89.
//
// It keeps the other settings it is sent in the same way, whatever the reply
// script says: the kinds, keys and clears are those of SimSettingMemory.h. A
// record the controller finds malformed (SimRecords.h) is not kept; polls and
// frames for another unit change nothing.

#include "SimFrame.h"
#include "SimSettingMemory.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <deque>
#include <functional>
#include <mutex>

namespace sim {

struct Event
{
    QDateTime at; // null: the time the poll reply that first carries it is made
    QByteArray card; // right-aligned with "0" to 10 characters
    QByteArray aux = "0000";
    QByteArray reader = "01";
    QByteArray code = "Ca"; // two characters

    // The 34 characters of the event in a poll reply.
    QByteArray record() const;
};

class Controller
{
public:
    // The firmware version a controller reports to "90".
    static constexpr const char *kVersion = "SIM 1.00";

    explicit Controller(int unit)
        : m_unit(unit)
    { }

    int unit() const { return m_unit; }

    void addEvent(const Event &event);
    // Card swipes to report (code "Ca", cards 1000 and up) on reader "00",
    // the first door's, which a controller of any door count has. Each is
    // stamped when it is handed over, at most one a second: the station's key
    // of a transaction holds its time to the second but not its card, so two
    // swipes of one reader in one second would be stored as one. With
    // startedAt (the time the simulator's run began), none is stamped in
    // that second or before: a run that follows another on the same bus
    // within a second never reuses a second the earlier run may have used.
    void addSwipes(int count, const QDateTime &startedAt = {});
    int eventCount() const;
    // The clock that stamps the events handed over (the computer's by default).
    void setClock(std::function<QDateTime()> clock);
    // The first record the station has not acknowledged.
    int nextRecord() const;
    void setRecordsPerReply(int count);

    // How frames of commands without a reply of their own are answered.
    void setDefaultReply(const Reply &reply);
    // How every later frame of the command is answered.
    void setReply(const QByteArray &command, const Reply &reply);
    // How the next frame of the command is answered; queued answers come
    // before the standing one, in order.
    void queueReply(const QByteArray &command, const Reply &reply);

    // The answer to a command frame addressed to this unit: how to deliver
    // it, and the text from the byte after STX up to the checksum.
    Reply answer(const Frame &frame, QByteArray &text);
    // What was wrong with the setting records received so far (SimRecords.h).
    QList<QByteArray> recordFaults() const;

    // The card list: card number to the data that came with it ("CB") or
    // its PIN ("CF").
    QMap<QByteArray, QByteArray> cards() const;

    // The settings memory: the records of a kind by key, one record (under
    // the empty key for a kind that holds one), the kinds that hold records,
    // and the commands of the clears received, in order.
    QMap<QByteArray, QByteArray> settings(const QByteArray &kind) const;
    QByteArray setting(const QByteArray &kind, const QByteArray &key = {}) const;
    QByteArrayList settingKinds() const;
    QByteArrayList clears() const;

private:
    QByteArray pollText(const Frame &frame);
    void keepCards(const Frame &frame);

    const int m_unit;
    mutable std::mutex m_lock;
    QList<Event> m_events;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    QDateTime m_lastStamp;
    QDateTime m_runStart; // to the second; generated swipes are stamped after it
    int m_next = 0;
    int m_handedOver = 0; // the highest pointer a poll reply has carried
    int m_recordsPerReply = 9;
    Reply m_default;
    QHash<QByteArray, Reply> m_standing;
    QHash<QByteArray, std::deque<Reply>> m_queued;
    QMap<QByteArray, QByteArray> m_cards;
    SettingMemory m_settings;
    QList<QByteArray> m_recordFaults;
};

} // namespace sim
