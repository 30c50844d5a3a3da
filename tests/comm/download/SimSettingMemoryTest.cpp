// The simulated controller's memory of the settings it is sent: what each
// command sets, deletes or clears, whatever the controller answers.

#include "SimController.h"

#include <gtest/gtest.h>

namespace {

using Records = QMap<QByteArray, QByteArray>;
using Memory = QMap<QByteArray, Records>;

// The simulated controller is created with this unit number and frames carry it unless a case says
// otherwise, so Unit + 1, which is 4, stands for a frame meant for another controller.
constexpr int Unit = 3;

struct Sent
{
    QByteArray command;
    QByteArray data;
    // One case overrides this: a ten-digit card number goes out with 0x89, where the six-digit
    // ones use 0x88, and it is expected back under all ten digits.
    quint8 address = 0x88;
    int unit = Unit;
};

// Builds a frame as if it had already been received and checked: both check flags are set by hand,
// so these tests exercise the handling of commands and not the parsing of bytes.
sim::Frame frame(const Sent &sent)
{
    sim::Frame f;
    f.kind = sim::Frame::Command;
    f.address = sent.address;
    f.unit = sent.unit;
    f.unitByteOk = true;
    f.checksumOk = true;
    f.command = sent.command;
    f.data = sent.data;
    return f;
}

// Sends the frames in list order, which matters because later ones replace, delete or clear what
// earlier ones stored. The reply text is dropped; only the memory is examined.
void feed(sim::Controller &controller, const QList<Sent> &frames)
{
    for (const Sent &sent : frames) {
        QByteArray text;
        controller.answer(frame(sent), text);
    }
}

// Copies the whole memory so that one comparison also catches kinds nobody expected. A kind that
// is still listed after its last record went would show up as an empty entry and fail the
// comparison.
Memory memoryOf(const sim::Controller &controller)
{
    Memory memory;
    for (const QByteArray &kind : controller.settingKinds())
        memory.insert(kind, controller.settings(kind));
    return memory;
}

QByteArray digits(int n, char c = '1')
{
    return QByteArray(n, c);
}

// Well-formed data of a few commands.
const QByteArray TimeSet5 = "05" + digits(24);
const QByteArray TimeZone7 = "07" + digits(27);
// 88 characters in all. The malformed case sends the first 87 of them and expects nothing to be
// stored.
const QByteArray Door1 = "01" + digits(86);
const QByteArray Door2 = "02" + digits(86);
const QByteArray Group1 = "010203000000";
// The record as it is remembered, 26 characters. On the wire a mode digit comes before it; sent
// without one, its own leading 0 stands in the place of the mode and leaves 25 characters, which
// is not kept.
const QByteArray FloorZone1 = "01" + digits(24);
const QByteArray Holidays = digits(200, '0');

// The half comes first in the data but last in the key: half 1 of number 002 is stored under 0021,
// with the data kept whole. Deleting 002 therefore has to remove both 0021 and 0022.
QByteArray gtHalf(char half, const QByteArray &number)
{
    return half + number + digits(128);
}

QByteArray route(const QByteArray &number)
{
    return number + digits(64);
}

TEST(SimSettingMemory, CommandsSetDeleteAndClearTheirKind)
{
    struct Case
    {
        const char *what;
        QList<Sent> frames;
        Memory expected;
        // The clear and reset commands expected in the log, in order. Left empty, it demands that
        // none was logged, so the cases that delete single records also show that a deletion is
        // not logged as a clear.
        QByteArrayList clears {};
    };
    // For time sets the second character of the command leads the key and the record: 20 with data
    // 05... gives 005, and 22 gives 205, so the two stand side by side while the second 20
    // replaces the first. For doors, zeros alone do not mean deletion: 88 characters of number and
    // zeros are stored as a record, while the longer forms of 98 and 104 characters delete the
    // door.
    const Case cases[] = {
        { "a record by key, the type digit from the command, a later one replaces it",
            { { "20", TimeSet5 }, { "22", "05" + digits(24, '2') }, { "20", "05" + digits(24, '3') } },
            { { "time set", { { "005", "005" + digits(24, '3') }, { "205", "205" + digits(24, '2') } } } } },
        { "doors by number", { { "10", Door1 }, { "10", Door2 }, { "10", "01" + digits(86, '0') } },
            { { "door", { { "01", "01" + digits(86, '0') }, { "02", Door2 } } } } },
        { "a deleted door is forgotten, standard and fingerprint",
            { { "10", Door1 }, { "10", Door2 }, { "10", "03" + digits(86) }, { "10", "01" + digits(96, '0') },
                { "10", "03" + digits(102, '0') } },
            { { "door", { { "02", Door2 } } } } },
        { "a single-valued kind keeps the last one", { { "B3", "1" }, { "B3", "0" }, { "50", Holidays } },
            { { "gsm mode", { { "", "0" } } }, { "holiday 1", { { "", Holidays } } } } },
        { "a clear empties only its own kind", { { "20", TimeSet5 }, { "30", TimeZone7 }, { "21", "" } },
            { { "time zone", { { "007", "0" + TimeZone7 } } } }, { "21" } },
        { "floor records lose their mode; mode 1 clears", { { "J0", "0" + FloorZone1 }, { "J1", "0020304" } },
            { { "floor zone", { { "01", FloorZone1 } } }, { "floor access", { { "02", "020304" } } } } },
        { "floor clear", { { "J0", "0" + FloorZone1 }, { "J1", "0020304" }, { "J0", "1" } },
            { { "floor access", { { "02", "020304" } } } }, { "J0" } },
        { "guard tour time set halves, deleted together",
            { { "E4", gtHalf('1', "002") }, { "E4", gtHalf('2', "002") }, { "E4", gtHalf('1', "003") },
                { "E3", "002" } },
            { { "gt time set", { { "0031", gtHalf('1', "003") } } } } },
        { "a route deleted by its number", { { "E7", route("001") }, { "E7", route("002") }, { "E5", "001" } },
            { { "gt route", { { "002", route("002") } } } } },
        { "E5 without a number", { { "E7", route("001") }, { "E5", "" } }, {}, { "E5" } },
        { "SMS users and mailbox by card; CK deletes a user",
            { { "CL", "123456" }, { "CL", "0000654321", 0x89 }, { "CM", "12345602Hi" }, { "CK", "123456" } },
            { { "sms user", { { "0000654321", "0000654321" } } }, { "sms message", { { "123456", "12345602Hi" } } } } },
        { "SMS clear", { { "CL", "123456" }, { "CM", "12345602Hi" }, { "D2", Group1 }, { "CJ", "" } },
            { { "interlock", { { "01", Group1 } } } }, { "CJ" } },
        { "state resets are logged and keep every record",
            { { "D2", Group1 }, { "CD", "" }, { "CO", "" }, { "E0", "" } }, { { "interlock", { { "01", Group1 } } } },
            { "CD", "CO", "E0" } },
        { "malformed records are not kept",
            { { "D2", "01020300000a" }, { "10", Door1.left(87) }, { "J0", FloorZone1 }, { "J1", "2" } }, {} },
        { "polls and frames of another unit change nothing",
            { { "A0", "999999" }, { "D2", Group1, 0x88, Unit + 1 }, { "80", "", 0x88, Unit + 1 } }, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new controller for each case, since both the memory and the log of clears build up
        // over its life.
        sim::Controller controller(Unit);
        feed(controller, c.frames);
        EXPECT_EQ(memoryOf(controller), c.expected);
        EXPECT_EQ(controller.clears(), c.clears);
    }
}

// One command gets a refusal and the other no answer at all, yet both settings must be remembered.
TEST(SimSettingMemory, MemoryIsKeptWhateverTheReply)
{
    sim::Controller controller(Unit);
    sim::Reply refused;
    refused.status = '0';
    controller.setReply("D2", refused);
    sim::Reply silent;
    silent.silent = true;
    controller.queueReply("B1", silent);
    feed(controller, { { "D2", Group1 }, { "B1", "FRONT GATE" } });
    EXPECT_EQ(controller.setting("interlock", "01"), Group1);
    EXPECT_EQ(controller.setting("lcd header"), "FRONT GATE");
}

TEST(SimSettingMemory, ClearMemoryEmptiesEverythingButTheClock)
{
    sim::Controller controller(Unit);
    // Seven frames but six kinds of setting: the CB frame adds to the card list, which is counted
    // apart from the kinds.
    const QList<Sent> everything = { { "00", "20240315083000" }, { "10", Door1 }, { "20", TimeSet5 }, { "D2", Group1 },
        { "B3", "1" }, { "CL", "123456" },
        { "CB",
            "123456"
            "002"
                + digits(11, '0') } };
    feed(controller, everything);
    // Checked first because the emptiness expected later would prove nothing if the frames had not
    // been stored.
    ASSERT_EQ(controller.settingKinds().size(), 6);
    ASSERT_EQ(controller.cards().size(), 1);

    // The card database clear empties the card list alone.
    feed(controller, { { "CA", "" } });
    EXPECT_TRUE(controller.cards().isEmpty());
    EXPECT_EQ(controller.settingKinds().size(), 6);

    // Fills the card list again after CA emptied it, so that the next clear has cards to remove as
    // well as settings.
    feed(controller, everything);
    feed(controller, { { "80", "" } });
    EXPECT_EQ(memoryOf(controller), (Memory { { "clock", { { "", "20240315083000" } } } }));
    EXPECT_TRUE(controller.cards().isEmpty());
    EXPECT_EQ(controller.clears(), (QByteArrayList { "CA", "80" }));
}

} // namespace
