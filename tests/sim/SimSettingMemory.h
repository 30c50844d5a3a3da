#pragma once
// What a simulated controller keeps of the settings the station sends it, as
// a real controller keeps them in its memory: for each kind of setting, its
// records by key. A test that downloads settings can then check that the
// controller ends with the station's settings.
//
// A record is kept as the station builds it: the frame's data, except that
// time sets, time zones and door access levels get back in front the type
// digit their command carries ("20" + "05..." is the record "005..."), and
// floor zones and floor access levels lose the mode character "0" in front.
//
//   kind                  set by         key                          deleted by / cleared by
//   "clock"               "00"           -                            (kept by a memory clear)
//   "door"                "10"           door number as sent ("01")     "10" of 98 or 104 characters
//   "door isolation"      "11"           door number
//   "door security mode"  "60"           door number
//   "security mode"       "61"           -
//   "fire alarm mode"     "62"           door number
//   "time set"            "20" "22" "23" type digit and number ("002", "210", "355")   "21"
//   "time zone"           "30" "32" "33" type digit and number                          "31"
//   "access level"        "40" "42" "43" type digit and number                          "41"
//   "holiday 1"           "50"           -
//   "holiday 2"           "51"           -
//   "global door"         "B0"           -
//   "lcd header"          "B1"           -
//   "gsm phone"           "B2"           entry ("01".."03")
//   "gsm mode"            "B3"           -
//   "sms user"            "CL"           card (six or ten digits)     "CK" / "CJ"
//   "sms message"         "CM"           card                         "CJ"
//   "interlock"           "D2"           group ("01")                 "D1" / "D0"
//   "gt time set"         "E4"           number and half ("0021")     "E3" (both halves) / "E2"
//   "gt route"            "E7"           number ("005")               "E5" with a number / "E5" without
//   "gt shift"            "EA"           number                       "E9" / "E8"
//   "gt schedule"         "ED"           number (one digit)           "EC" / "EB"
//   "event relay"         "F1"           -
//   "gp relay mode"       "G1"           -
//   "gp relay time zone"  "G2"           -
//   "floor zone"          "J0" "0"+rec   zone ("01")                  "J0" "1"
//   "floor access"        "J1" "0"+rec   level ("02")                 "J1" "1"
//
// A kind marked "-" holds one record, under the empty key; a later one
// replaces it. A delete removes every record whose key starts with the key
// it names. "80" (clear memory) empties every kind but the clock. The clears
// that only reset a state ("CD" anti-passback, "CO" lock-out, "CS"
// fingerprint templates, "E0" guard tour users) change no kind; every clear
// is logged. A card is six digits for frames with the address byte 0x88 and
// ten for 0x89.

#include <QByteArray>
#include <QByteArrayList>
#include <QMap>

namespace sim {

class SettingMemory
{
public:
    // Takes the data of one command frame the controller accepted.
    void take(const QByteArray &command, const QByteArray &data, bool longCards);

    // Key to record of one kind; empty for a kind never set.
    QMap<QByteArray, QByteArray> settings(const QByteArray &kind) const { return m_kinds.value(kind); }
    // The kinds that hold at least one record.
    QByteArrayList kinds() const;
    // The commands of the clears received, in order ("80", "21", "CD", "J0"...).
    QByteArrayList clears() const { return m_clears; }

private:
    QMap<QByteArray, QMap<QByteArray, QByteArray>> m_kinds;
    QByteArrayList m_clears;
};

} // namespace sim
