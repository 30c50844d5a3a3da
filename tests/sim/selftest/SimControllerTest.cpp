// The swipes portalis-sim generates: stamped when handed over, never two of a
// reader in one second, on a reader every door count has; and scripted
// events keep the times they were given.

#include "SimController.h"

#include <gtest/gtest.h>

namespace {

// The records of a poll reply's text, each cut into what the station reads.
struct Record
{
    QByteArray at, card, reader, code;
};

QList<Record> records(const QByteArray &text)
{
    QList<Record> out;
    const int count = text.at(4) - '0';
    for (int i = 0; i < count; ++i) {
        const QByteArray r = text.mid(5 + 34 * i, 34);
        out.append({ r.left(14), r.mid(14, 10), r.mid(28, 2), QByteArray::fromHex(r.mid(30, 4)) });
    }
    return out;
}

class SimSwipes : public ::testing::Test
{
protected:
    // The poll with the station's pointer: "999999" after a start, else the
    // record it expects next.
    QList<Record> poll(const QByteArray &pointer)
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
        return records(text);
    }

    sim::Controller unit { 2 };
    QDateTime now { QDate(2031, 7, 9), QTime(14, 5, 30, 250) };
};

TEST_F(SimSwipes, GeneratedSwipesAreStampedOneASecondAsTheyAreHandedOver)
{
    unit.setClock([this] { return now; });
    unit.addSwipes(3);

    QList<Record> got = poll("999999");
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].at, "20310709140530");
    EXPECT_EQ(got[0].card, "0000001000");
    EXPECT_EQ(got[0].reader, "00");
    EXPECT_EQ(got[0].code, "Ca");

    // Within the same second nothing more is handed over.
    now = now.addMSecs(700);
    EXPECT_TRUE(poll("000001").isEmpty());

    // A swipe waiting since then takes the time of the reply that carries it.
    now = now.addSecs(40);
    got = poll("000001");
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].at, "20310709140610");
    EXPECT_EQ(got[0].card, "0000001001");
    EXPECT_EQ(got[0].reader, "00");

    // The reply lost and asked for again a second later: the same swipe at
    // the same time, and the next one stamped now.
    now = now.addSecs(5);
    got = poll("000001");
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].at, "20310709140610");
    EXPECT_EQ(got[0].card, "0000001001");
    EXPECT_EQ(got[1].at, "20310709140615");
    EXPECT_EQ(got[1].card, "0000001002");
    EXPECT_TRUE(poll("000003").isEmpty());
}

TEST_F(SimSwipes, ScriptedEventsKeepTheirTimesAndComeTogether)
{
    unit.setClock([this] { return now; });
    const QDateTime at(QDate(2024, 3, 5), QTime(8, 59, 30));
    unit.addEvent({ at, "12345", "0000", "01", "Ca" });
    unit.addEvent({ at, "12346", "0000", "02", "Cb" });
    unit.addSwipes(2);

    // The scripted two as given, then one generated swipe of this second.
    const QList<Record> got = poll("999999");
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].at, "20240305085930");
    EXPECT_EQ(got[0].reader, "01");
    EXPECT_EQ(got[1].at, "20240305085930");
    EXPECT_EQ(got[1].reader, "02");
    EXPECT_EQ(got[1].code, "Cb");
    EXPECT_EQ(got[2].at, "20310709140530");
    EXPECT_EQ(got[2].reader, "00");
}

} // namespace
