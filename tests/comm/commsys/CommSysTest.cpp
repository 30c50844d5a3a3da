// The communication object's own state: its creation and destruction events,
// the controller and door name tables loaded from the setup tables, the
// readiness of a unit, the card holder table and the poll threads' pause point.

#include "CommSysFixture.h"
#include "SimBus.h"
#include "comm/link/TUnitSocket.h"

#include "comm/link/BusLink.h"
#include "store/Globals.h"

#include <atomic>
#include <thread>

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CommSysTest : public CommSysFixture
{ };

TEST_F(CommSysTest, CreationRecordsScAndDestructionSd)
{
    makeCommSys();
    // One second passes between the two events, so the second record must read 09:00:01.
    m_clock.advanceMs(1000);
    // Destroying the object writes the second record, so the rows are read after this.
    comm.reset();

    const QList<Row> stored = rows(QStringLiteral("TR"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0]["TRANS_CODE"], "Sc");
    EXPECT_EQ(stored[0]["TRANS_DESC"], "Application Start Up");
    // Date, time and code run together without separators: 2024/03/05, 09:00:00 and Sc.
    EXPECT_EQ(stored[0]["IFIELD"], "2024/03/0509:00:00Sc");
    EXPECT_EQ(stored[0]["CARDNO"], "0000000000");
    EXPECT_EQ(stored[1]["TRANS_CODE"], "Sd");
    EXPECT_EQ(stored[1]["TIME"], "09:00:01");
    // Software events are not tracked, but the day's tracking file exists.
    EXPECT_TRUE(rows(QStringLiteral("TK")).isEmpty());
}

// A single load of good rows mixed with rows that must be left out, followed by checks of the
// slots, the bus links' address bytes and the sockets given out.
TEST_F(CommSysTest, ControllerTableFromTheControllerAndSiteTables)
{
    // The three sites cover the cases for a link: type C with address and port, type C with
    // neither, and another remote type.
    addRow(QStringLiteral("Kx7SITE.DBF"),
        { { "T_NAME", "NET" }, { "T_TYPE", "N" }, { "T_REMOTE", "C" }, { "T_IPADDR", "10.0.0.5" },
            { "T_PORTNO", "7000" } });
    addRow(QStringLiteral("Kx7SITE.DBF"), { { "T_NAME", "NOIP" }, { "T_TYPE", "N" }, { "T_REMOTE", "C" } });
    addRow(QStringLiteral("Kx7SITE.DBF"), { { "T_NAME", "MODEM" }, { "T_TYPE", "M" }, { "T_REMOTE", "A" } });
    addController("0", "07", "SEVEN", "0", "MODEM");
    // This row and the next two must be skipped: buses run from 0 to 1, units from 0 to 15, and an
    // address has to be a number.
    addController("2", "01", "BUS2");
    addController("0", "16", "UNIT16");
    addController("0", "x1", "NOTNUM");
    addController("1", "15", "LIFT", "2");
    addController("1", "03", "TCP", "1", "NET");
    addController("1", "04", "TCPNOIP", "0", "NOIP");
    // The unit is written "2" here and "07" above; both forms must be read as numbers.
    addRow(QStringLiteral("Kx7CTRLER.DBF"),
        { { "T_NAME", "LONG" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" }, { "T_TYPE", "0" }, { "T_CMODE", "1" } });
    makeCommSys();
    comm->LoadControllers();

    const TController seven = comm->Controller(0, 7);
    EXPECT_TRUE(seven.Configured);
    EXPECT_TRUE(seven.Initialised);
    EXPECT_EQ(seven.Name, "SEVEN");
    EXPECT_EQ(seven.DMode, 3);
    // The pointer and the fail count are the start values of a freshly loaded controller. A count
    // of 5 does not make a unit offline, as the readiness check on unit 4 of bus 1 shows.
    EXPECT_EQ(seven.TransPointer, 999999);
    EXPECT_EQ(seven.FailCount, 5);
    EXPECT_EQ(seven.SiteType, "M");
    EXPECT_EQ(seven.CType, ControllerTypeText("0", "2"));
    EXPECT_FALSE(seven.TcpLink);

    int configured = 0;
    for (int bus = 0; bus < 2; ++bus)
        for (int unit = 0; unit < 16; ++unit)
            configured += comm->Controller(bus, unit).Configured ? 1 : 0;
    // The five are SEVEN and LONG on bus 0 and LIFT, TCP and TCPNOIP on bus 1.
    EXPECT_EQ(configured, 5); // not bus 2, unit 16 nor "x1"

    const TController lift = comm->Controller(1, 15);
    EXPECT_TRUE(lift.LiftController);
    // The load also has to tell the bus link what kind of unit it talks to, since the address byte
    // it sends depends on that.
    EXPECT_EQ(comm->busLink(1).AddressByte(15), BusLink::AddrLift);
    EXPECT_TRUE(comm->Controller(0, 2).LongCardNumbers);
    EXPECT_EQ(comm->busLink(0).AddressByte(2), BusLink::AddrCMode);

    const TController tcp = comm->Controller(1, 3);
    EXPECT_TRUE(tcp.TcpLink);
    EXPECT_TRUE(tcp.FingerprintModel);
    EXPECT_EQ(tcp.IPAddress, "10.0.0.5");
    EXPECT_EQ(tcp.TcpPort, 7000);
    // Remote type "C" without an address: neither serial nor TCP, yet ready.
    const TController noIp = comm->Controller(1, 4);
    EXPECT_FALSE(noIp.TcpLink);
    EXPECT_EQ(noIp.RemoteType, "C");
    // The site has no port number, so the default port is filled in.
    EXPECT_EQ(noIp.TcpPort, 7257);
    EXPECT_TRUE(comm->IsUnitReady(1, 4));

    // Sockets: the TCP unit got the first one, with its site's port; units
    // without an address or on another remote type get none.
    EXPECT_EQ(tcp.SocketIndex, 0);
    EXPECT_EQ(comm->Sockets().socket(0).Address(), "10.0.0.5");
    EXPECT_EQ(comm->Sockets().socket(0).Port(), 7000);
    EXPECT_EQ(noIp.SocketIndex, -1);
    EXPECT_EQ(seven.SocketIndex, -1);
    // The result is the index of the unit's socket, or -1 for a unit that has none and for a bus
    // or unit below zero.
    EXPECT_EQ(comm->ConnectUnitSocket(1, 3), 0);
    EXPECT_EQ(comm->ConnectUnitSocket(1, 4), -1);
    EXPECT_EQ(comm->ConnectUnitSocket(0, 7), -1);
    EXPECT_EQ(comm->ConnectUnitSocket(-1, 3), -1);
    EXPECT_EQ(comm->ConnectUnitSocket(1, -1), -1);
    EXPECT_FALSE(comm->Sockets().socket(1).InUse());
    // A TCP unit whose socket is down is answered 7 at once.
    QByteArray reply;
    EXPECT_EQ(comm->SendCommand(1, 3, false, false, false, reply, "", 0x55, 0xAA, "C0"), CommSocketUnavailable);
}

// A reload keeps the running state of a controller that is still in the table, but a controller
// that was missing during one load loses it.
TEST_F(CommSysTest, ReloadsKeepThePointerOfAControllerThatStays)
{
    addController("0", "07", "SEVEN");
    makeCommSys();
    comm->LoadControllers();
    // Both values differ from the start values of 999999 and 5, so a reset by the reload would
    // show.
    comm->EditController(0, 7, [](TController &slot) {
        slot.TransPointer = 123;
        slot.FailCount = 0;
    });
    comm->LoadControllers();
    EXPECT_EQ(comm->Controller(0, 7).TransPointer, 123);

    // Taken out of the table and put back: it starts afresh.
    PortalisDB().CreateControllerTable(PortalisDB().ControllerTable, QStringLiteral("Kx7CTRLER"), true);
    comm->LoadControllers();
    EXPECT_FALSE(comm->Controller(0, 7).Configured);
    EXPECT_FALSE(comm->Controller(0, 7).Initialised);
    // The same name and address as before, yet the pointer must be 999999 and not the 123 set
    // earlier, because the load in between cleared the slot.
    addController("0", "07", "SEVEN");
    comm->LoadControllers();
    EXPECT_EQ(comm->Controller(0, 7).TransPointer, 999999);
}

// A serial unit needs an open bus port and a low fail count; units on remote type C need no port
// but still go offline by fail count.
TEST_F(CommSysTest, UnitReadiness)
{
    addController("0", "07", "SEVEN");
    addRow(QStringLiteral("Kx7SITE.DBF"),
        { { "T_NAME", "NET" }, { "T_TYPE", "N" }, { "T_REMOTE", "C" }, { "T_IPADDR", "10.0.0.5" } });
    addRow(QStringLiteral("Kx7SITE.DBF"), { { "T_NAME", "NOIP" }, { "T_TYPE", "N" }, { "T_REMOTE", "C" } });
    addController("0", "03", "TCP", "0", "NET");
    addController("0", "04", "NOIP", "0", "NOIP");
    // The simulated line provides a real device name for COM1, which the settings must hold before
    // the port is opened below.
    sim::Bus line;
    m_station.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), line.deviceName());
    makeCommSys();
    comm->LoadControllers();

    struct Case
    {
        const char *what;
        int bus, unit;
        bool portOpen;
        int failCount;
        bool ready;
    };
    // The columns are description, bus, unit, port open, fail count and expected readiness. The
    // last three rows lie outside the table and must give false even with the port open.
    const Case cases[] = {
        { "serial, port open", 0, 7, true, 0, true },
        { "serial, port closed", 0, 7, false, 0, false },
        { "serial, offline", 0, 7, true, 20, false },
        { "not configured", 0, 8, true, 0, false },
        { "TCP, port closed", 0, 3, false, 0, true },
        { "TCP, offline", 0, 3, true, 20, false },
        { "remote type C without an address, port closed", 0, 4, false, 0, true },
        { "bus 2", 2, 7, true, 0, false },
        { "unit 16", 0, 16, true, 0, false },
        { "bus -1", -1, 0, true, 0, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Port and fail count are both set afresh for each case, so no case depends on the one
        // before it.
        comm->OpenBusPort(c.portOpen, 0, 1, 9600);
        ASSERT_EQ(comm->busLink(0).port().IsOpen(), c.portOpen);
        // Also called for bus 2, unit 16 and bus -1, so it has to cope with addresses outside the
        // table.
        comm->EditController(c.bus, c.unit, [&](TController &slot) { slot.FailCount = c.failCount; });
        EXPECT_EQ(comm->IsUnitReady(c.bus, c.unit), c.ready);
    }
}

// The count is 0 until it is first set; after that, 3 and 0 are ignored and the 2 stays in force.
TEST_F(CommSysTest, BusCountIsOneOrTwo)
{
    makeCommSys();
    EXPECT_EQ(comm->BusCount(), 0);
    comm->SetBusCount(2);
    comm->SetBusCount(3);
    comm->SetBusCount(0);
    EXPECT_EQ(comm->BusCount(), 2);
    comm->SetBusCount(1);
    EXPECT_EQ(comm->BusCount(), 1);
}

TEST_F(CommSysTest, DoorNamesFromTheDoorTable)
{
    addDoor("0", "01", "10", "FRONT");
    // The highest bus, unit and door that fit; door 32 in the next row is one too many.
    addDoor("1", "15", "31", "LAST");
    addDoor("0", "01", "32", "DOOR32");
    addDoor("2", "01", "01", "BUS2");
    addDoor("0", "01", "A", "NOTNUM");
    makeCommSys();
    comm->LoadDoorNames();
    EXPECT_EQ(comm->DoorName(0, 1, 10).Name, "FRONT");
    EXPECT_TRUE(comm->DoorName(1, 15, 31).Configured);
    int configured = 0;
    for (int bus = 0; bus < 2; ++bus)
        for (int unit = 0; unit < 16; ++unit)
            for (int door = 0; door < 32; ++door)
                configured += comm->DoorName(bus, unit, door).Configured ? 1 : 0;
    EXPECT_EQ(configured, 2);

    // The alarm flag is not kept in the door table, so loading the names again clears it.
    comm->SetDoorAlarmFlag(0, 1, 10, true);
    EXPECT_TRUE(comm->DoorName(0, 1, 10).AlarmFlag);
    comm->LoadDoorNames();
    EXPECT_FALSE(comm->DoorName(0, 1, 10).AlarmFlag);
}

TEST_F(CommSysTest, CardHolderTableOperations)
{
    makeCommSys();
    // The negative widths pad on the right: 35 + 12 + 12 makes the holder part 59 characters long.
    const QString holder = QStringLiteral("%1%2%3")
                               .arg(QStringLiteral("Alice"), -35)
                               .arg(QStringLiteral("Eng"), -12)
                               .arg(QStringLiteral("R&D"), -12);
    const QString last = QStringLiteral("CTRL        DOOR        2024/03/0509:00:00");
    EXPECT_TRUE(comm->AddCardHolder(QStringLiteral("0000012345"), holder + last));
    EXPECT_FALSE(comm->AddCardHolder(QStringLiteral("0000012345"), holder));

    // The holder part changes; the last transaction stays where it was.
    EXPECT_TRUE(comm->UpdateCardHolder(QStringLiteral("0000012345"), QStringLiteral("Bob")));
    QString text;
    ASSERT_TRUE(comm->FindCardHolder(QStringLiteral("0000012345"), text));
    // The short text is padded to the full 59, so nothing of Alice's title or department is left
    // and the transaction does not shift.
    EXPECT_EQ(text, QStringLiteral("Bob").leftJustified(59) + last);

    EXPECT_FALSE(comm->UpdateCardHolder(QStringLiteral("0000099999"), holder));
    EXPECT_FALSE(comm->FindCardHolder(QStringLiteral("0000099999"), text));
    // The text still held Bob's entry from the lookup before, so a failed lookup has to empty it.
    EXPECT_TRUE(text.isEmpty());

    EXPECT_TRUE(comm->DeleteCardHolder(QStringLiteral("0000012345")));
    EXPECT_FALSE(comm->FindCardHolder(QStringLiteral("0000012345"), text));
}

// Flags steer the two threads: the first pass is kept open until the test has seen that pause()
// waits for it.
TEST(PollPause, PauseWaitsForTheRunningPassAndHoldsNewOnes)
{
    PollPause pause;
    std::atomic<int> passes { 0 };
    std::atomic<bool> inPass { false };
    std::atomic<bool> stop { false };
    std::atomic<bool> releaseFirst { false };
    std::thread poll([&] {
        while (!stop) {
            pause.enterPass();
            inPass = true;
            // Only the first pass waits here; once passes is above 0 the later ones run straight
            // through.
            while (passes == 0 && !releaseFirst)
                std::this_thread::yield();
            // Counted before leavePass, so the number is settled by the time pause() returns.
            ++passes;
            inPass = false;
            pause.leavePass();
        }
    });
    // Without this wait pause() could come before the first pass and return at once, with nothing
    // to wait for.
    while (!inPass)
        std::this_thread::yield();

    std::atomic<bool> paused { false };
    // pause() blocks until the pass ends, and the pass ends only after releaseFirst is set further
    // down, so calling it on the test's own thread would hang.
    std::thread pauser([&] {
        pause.pause();
        paused = true;
    });
    // Gives a pause() that fails to wait the time to return and set the flag.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(paused); // the pass under way finishes first
    releaseFirst = true;
    pauser.join();
    EXPECT_TRUE(paused);
    EXPECT_FALSE(inPass);
    const int held = passes;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(passes, held); // no pass while paused

    // Set before resume, so that a poll thread held in enterPass makes at most the pass it was
    // waiting for and then ends. Without the resume, join would wait for ever on a held thread.
    stop = true;
    pause.resume();
    poll.join();
    EXPECT_FALSE(pause.paused());
}

} // namespace
