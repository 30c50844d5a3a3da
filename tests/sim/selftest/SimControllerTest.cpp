// The swipes portalis-sim generates: stamped when handed over, never two of a
// reader in one second, on a reader every door count has; and scripted
// events keep the times they were given.

#include "SimController.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

namespace {

class SimSwipes : public ::testing::Test
{
protected:
    // The records of the reply to a poll with the station's pointer
    // ("999999" after a start, else the record it expects next), each as
    // "time card reader code".
    QStringList poll(const QByteArray &pointer)
    {
        sim::Frame frame;
        frame.kind = sim::Frame::Command;
        frame.address = 0x88;
        frame.unit = 2;
        frame.unitByteOk = true;
        frame.command = "A0";
        frame.data = pointer;
        frame.checksumOk = true;
        QByteArray text;
        unit.answer(frame, text);
        QStringList records;
        for (int i = 0; i < text.at(4) - '0'; ++i) {
            const QByteArray r = text.mid(5 + 34 * i, 34);
            records << QString::fromLatin1(
                r.left(14) + ' ' + r.mid(14, 10) + ' ' + r.mid(28, 2) + ' ' + QByteArray::fromHex(r.mid(30, 4)));
        }
        return records;
    }

    sim::Controller unit { 2 };
    QDateTime now { QDate(2031, 7, 9), QTime(14, 5, 30, 250) };
};

TEST_F(SimSwipes, GeneratedSwipesAreStampedOneASecondAsTheyAreHandedOver)
{
    unit.setClock([this] { return now; });
    unit.addSwipes(3);

    EXPECT_EQ(poll("999999"), QStringList({ "20310709140530 0000001000 00 Ca" }));
    // Within the same second nothing more is handed over.
    now = now.addMSecs(700);
    EXPECT_EQ(poll("000001"), QStringList());
    // A swipe waiting since then takes the time of the reply that carries it.
    now = now.addSecs(40);
    EXPECT_EQ(poll("000001"), QStringList({ "20310709140610 0000001001 00 Ca" }));
    // That reply lost and asked for again later: the same swipe at the same
    // time, and the next one stamped now.
    now = now.addSecs(5);
    EXPECT_EQ(poll("000001"), QStringList({ "20310709140610 0000001001 00 Ca", "20310709140615 0000001002 00 Ca" }));
    EXPECT_EQ(poll("000003"), QStringList());
}

TEST_F(SimSwipes, ScriptedEventsKeepTheirTimesAndComeTogether)
{
    unit.setClock([this] { return now; });
    const QDateTime at(QDate(2024, 3, 5), QTime(8, 59, 30));
    unit.addEvent({ at, "12345", "0000", "01", "Ca" });
    unit.addEvent({ at, "12346", "0000", "02", "Cb" });
    unit.addSwipes(2);

    // The scripted two as given, then one generated swipe of this second.
    EXPECT_EQ(poll("999999"),
        QStringList({ "20240305085930 0000012345 01 Ca", "20240305085930 0000012346 02 Cb",
            "20310709140530 0000001000 00 Ca" }));
}

// A run of the simulator started in the second another one ended: none of
// its swipes takes that second (the station would store such a swipe of the
// same reader as the earlier run's), the first comes in the next one.
TEST_F(SimSwipes, ARunStampsNothingInTheSecondItStarted)
{
    unit.setClock([this] { return now; });
    unit.addSwipes(2, now);
    const QDateTime scripted(QDate(2031, 7, 9), QTime(14, 5, 29));
    unit.addEvent({ scripted, "12345", "0000", "01", "Cb" });

    EXPECT_EQ(poll("999999"), QStringList());
    now = now.addMSecs(749);
    EXPECT_EQ(poll("999999"), QStringList());
    now = now.addMSecs(1);
    EXPECT_EQ(poll("999999"), QStringList({ "20310709140531 0000001000 00 Ca" }));
    now = now.addSecs(1);
    EXPECT_EQ(poll("000001"), QStringList({ "20310709140532 0000001001 00 Ca", "20310709140529 0000012345 01 Cb" }));
}

// A new run of the simulator is polled with the pointer the earlier run
// handed over. Like a controller whose memory was emptied, asked for a
// pointer past its events, it goes on from its own position; the pointers it
// has handed over acknowledge as ever.
TEST_F(SimSwipes, ANewRunTakesNoPointerItNeverHandedOver)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(8, 59, 30));
    for (int i = 0; i < 3; ++i)
        unit.addEvent({ at.addSecs(i), QByteArray::number(12345 + i), "0000", "01", "Ca" });
    unit.setRecordsPerReply(2);
    const QString first = "20240305085930 0000012345 01 Ca";
    const QString second = "20240305085931 0000012346 01 Ca";
    const QString third = "20240305085932 0000012347 01 Ca";

    // The earlier run's pointer, inside this run's log but never handed over.
    EXPECT_EQ(poll("000002"), QStringList({ first, second }));
    // Past the two handed over: from the first record not acknowledged.
    EXPECT_EQ(poll("000003"), QStringList({ first, second }));
    EXPECT_EQ(poll("000002"), QStringList({ third }));
    EXPECT_EQ(poll("000003"), QStringList());
    EXPECT_EQ(unit.nextRecord(), 3);
}

// The version command: the version where other replies carry the status,
// as a controller answers it, unless the test scripts a reply of its own.
TEST(SimController, TheVersionReplyCarriesTheVersionInPlaceOfAStatus)
{
    sim::Frame frame;
    frame.kind = sim::Frame::Command;
    frame.address = 0x88;
    frame.unit = 3;
    frame.unitByteOk = true;
    frame.command = "90";
    frame.checksumOk = true;
    sim::Reply plain;
    // Every other reply's status as with --status 7.
    sim::Reply seven;
    seven.status = '7';
    sim::Reply version;
    version.data = "V5.80";
    const struct
    {
        const char *what;
        std::optional<sim::Reply> scripted;
        QByteArray text;
    } cases[] = {
        { "as the simulator answers", std::nullopt,
            QByteArray("\x88\x83"
                       "90")
                + sim::Controller::kVersion },
        { "scripted", version,
            "\x88\x83"
            "90V5.80" },
        { "scripted without data", plain,
            "\x88\x83"
            "90" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sim::Controller unit(3);
        unit.setDefaultReply(seven);
        if (c.scripted)
            unit.setReply("90", *c.scripted);
        QByteArray text;
        unit.answer(frame, text);
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
