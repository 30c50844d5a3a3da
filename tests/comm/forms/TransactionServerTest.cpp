// The transaction server and its window over loopback: the start-up question,
// a port another program holds at start-up, polls from two clients in turn,
// polls that arrive together or in pieces, and the port changes the window
// refuses.

#include "FreePort.h"
#include "HangBound.h"
#include "HostilePeers.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "comm/forms/TTCPConnectionForm.h"
#include "store/Globals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Cuts a text that is too long and pads a short one with blanks, so the result has exactly width
// characters and the offsets the tests count on stay fixed: field("Ca", 3) gives "Ca" and one
// blank.
QString field(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

// Builds a queue entry of 3 + 8 + 6 + 10 + 35 + 12 = 74 characters: code, date, time, card, name
// and door. The answer on the wire is shorter, 69 characters, because the code goes out with two
// characters and the card with its last six.
QString queuedLine(const QString &code, const QString &card, const QString &name, const QString &door)
{
    return field(code, 3) + QStringLiteral("20240305") + QStringLiteral("091502") + field(card, 10) + field(name, 35)
        + field(door, 12);
}

// A polling client on the test's own thread. It must not block while it waits, since the form
// under test lives on this thread too and needs the event loop to answer.
class Client
{
public:
    explicit Client(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket.waitForConnected(kHangBoundMs));
    }
    // Sends text and collects what arrives within waitMs (until want bytes came).
    QString ask(const QString &text, int want, int waitMs = kHangBoundMs)
    {
        socket.write(text.toLatin1());
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        // Ends at want bytes or when the time is up, so the result can be shorter than want, and
        // also longer, as readAll takes whatever has come. Callers therefore compare the text or
        // its size.
        while (got.size() < want && timer.elapsed() < waitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            got += socket.readAll();
        }
        // Latin-1 turns one byte into one character, so sizes and offsets in the returned text are
        // those of the wire.
        return QString::fromLatin1(got);
    }
    QTcpSocket socket;
};

// The form is declared last and so destroyed first, while the message service and the station it
// was built on still exist.
class TransactionServerTest : public ::testing::Test
{
protected:
    // port 0: a free one.
    void makeForm(int answer, quint16 wanted = 0)
    {
        port = wanted ? wanted : FreeFourDigitPort();
        ASSERT_NE(port, 0);
        // Address, port and the scripted answer must be in place before the form is built, because
        // its constructor already asks the question and starts to listen.
        m_station.station().settings().writeString(
            QStringLiteral("TransactionServer"), QStringLiteral("Address"), QStringLiteral("127.0.0.1"));
        m_station.station().settings().writeInteger(QStringLiteral("TransactionServer"), QStringLiteral("Port"), port);
        messages.answer(answer);
        form = std::make_unique<TTCPConnectionForm>();
    }
    // The enabled flag is global and would otherwise carry a Yes from one test into the next.
    ~TransactionServerTest() override { Globals().TransactionServerEnabled = false; }

    TempStation m_station;
    ScriptedMessageService messages;
    quint16 port = 0;
    std::unique_ptr<TTCPConnectionForm> form;
};

TEST_F(TransactionServerTest, StartupQuestionEnablesTheServers)
{
    makeForm(mrYes);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_TRUE(messages.boxes()[0].question);
    EXPECT_EQ(messages.boxes()[0].text(), QStringLiteral("Transaction Server requires Socket enabled.\nContinue?"));
    EXPECT_TRUE(Globals().TransactionServerEnabled);
    EXPECT_TRUE(form->server().isListening());
    EXPECT_EQ(form->server().port(), port);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Transaction Server - On"));
    EXPECT_TRUE(form->bbnStart()->isEnabled());
}

TEST_F(TransactionServerTest, AnyOtherAnswerLeavesEverythingOffForTheRun)
{
    for (int answer : { mrNo, mrCancel }) {
        makeForm(answer);
        EXPECT_FALSE(Globals().TransactionServerEnabled);
        EXPECT_FALSE(form->server().isListening());
        EXPECT_FALSE(form->bbnStart()->isEnabled());
        EXPECT_FALSE(form->medPortNo()->isEnabled());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Transaction Server - Off"));
        // Without this the next makeForm would build the second form while the first still exists,
        // since the assignment destroys the old one last.
        form.reset();
    }
}

TEST_F(TransactionServerTest, PortTakenAtStartUpIsReportedAndTheServersStayOff)
{
    QTcpServer holder; // another program holds the port
    const quint16 taken = FreeFourDigitPort();
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, taken));
    makeForm(mrYes, taken);

    // The first box is the start-up question, the second the failure to listen. A fatal check,
    // because the lines below index the second box.
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[1].lines.Line1, QStringLiteral("Error :"));
    const QString reason = messages.boxes()[1].lines.Line2;
    // Just the port number is looked for, which leaves the rest of the wording free.
    EXPECT_TRUE(reason.contains(QString::number(taken))) << reason.toStdString();
    EXPECT_FALSE(Globals().TransactionServerEnabled);
    EXPECT_FALSE(form->server().isListening());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Transaction Server - Off"));
    EXPECT_FALSE(form->bbnStart()->isEnabled());
}

TEST_F(TransactionServerTest, EveryPollOfTheStreamIsAnsweredOnce)
{
    makeForm(mrYes);
    for (const QString &name : { QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") })
        form->QueueTransaction(
            queuedLine(QStringLiteral("Ca"), QStringLiteral("0001234567"), name, QStringLiteral("Main Door")));
    Client client(port);

    // Two polls in one write, as TCP may deliver them: two answers.
    const QString two = client.ask(QStringLiteral("PP"), 2 * 69);
    ASSERT_EQ(two.size(), 2 * 69);
    // The name starts at 22, after code 2, date 8, time 6 and card 6. In the second answer it
    // starts at 69 + 22 = 91.
    EXPECT_EQ(two.mid(22, 3), QStringLiteral("One"));
    EXPECT_EQ(two.mid(69 + 22, 3), QStringLiteral("Two"));

    // A poll whose text comes in two pieces is answered once.
    client.socket.write("P");
    // Pushes the "P" out now; otherwise it would wait in the socket's buffer and leave together
    // with the "X".
    client.socket.flush();
    EXPECT_EQ(client.ask(QStringLiteral("X"), 69).mid(22, 5), QStringLiteral("Three"));
    // A poll after text that is none ("Q") is still answered; a second answer
    // to the poll before would have come first.
    EXPECT_EQ(client.ask(QStringLiteral("QP"), 2), QStringLiteral("XX"));
    // Two answers to "PP", one to "P" with "X", one to "QP". With the queue empty a surplus answer
    // would also read "XX", so this count is what gives it away.
    EXPECT_EQ(form->Memo1()->toPlainText().count(QStringLiteral("T >>")), 4);
}

// What the station holds for the clients: replies not yet taken, requests
// not yet read.
qint64 heldForClients(TTCPConnectionForm &form)
{
    qint64 held = 0;
    // QTcpServer makes the sockets it accepts its own children, which is how they are found here.
    // The sum covers Qt's buffers, not those of the operating system.
    for (const QTcpSocket *client : form.server().findChildren<QTcpSocket *>())
        held += client->bytesToWrite() + client->bytesAvailable();
    return held;
}

TEST_F(TransactionServerTest, AClientThatPollsAndNeverReadsIsHeldToABoundedBacklog)
{
    makeForm(mrYes);
    RawTcpClient client(port, "P", 2 << 20);
    ASSERT_TRUE(client.connected());
    MainThreadGapWatch watch;
    qint64 held = 0;
    // The backlog can rise and fall, so its peak over 30 samples is kept; one reading at the end
    // could miss it.
    for (int i = 0; i < 30; ++i) {
        watch.run(100);
        held = std::max(held, heldForClients(*form));
    }
    // Shows that polls really went out; an idle client would meet the bound below with nothing
    // held.
    EXPECT_GT(client.sent(), 0);
    EXPECT_LE(held, TransactionServer::HeldPerClient);
    EXPECT_LT(watch.longestMs(), 100);
}

TEST_F(TransactionServerTest, AMegabyteOfPollsAtOnceKeepsTheMainThreadTurning)
{
    makeForm(mrYes);
    RawTcpClient client(port, QByteArray(1 << 20, 'P'), 1 << 20, true);
    ASSERT_TRUE(client.connected());
    MainThreadGapWatch watch;
    QElapsedTimer running;
    running.start();
    // The queue is empty, so a poll of one byte brings two back: 1048576 polls make 2097152 bytes.
    // The loop gives up after 30 seconds and leaves the verdict to the checks below.
    while (client.received() < 2 * (1 << 20) && running.elapsed() < 30000)
        watch.run(50);
    EXPECT_LT(watch.longestMs(), 100);
    EXPECT_EQ(client.received(), 2 * (1 << 20)) << "every poll answered \"XX\" in the end";
}

TEST_F(TransactionServerTest, TwoClientsInTurnDrainTheQueueInTheWireLayout)
{
    makeForm(mrYes);
    form->QueueTransaction(queuedLine(
        QStringLiteral("Ca"), QStringLiteral("0001234567"), QStringLiteral("John Smith"), QStringLiteral("Main Door")));
    form->QueueTransaction(queuedLine(
        QStringLiteral("Cb"), QStringLiteral("0007654321"), QStringLiteral("Mary Jones"), QStringLiteral("Back Door")));

    Client first(port);
    const QString one = first.ask(QStringLiteral("P"), 69);
    // Card "0001234567" arrives as "234567", and the blank that filled the code to three
    // characters is gone: 2 + 14 + 6 + 35 + 12 = 69.
    EXPECT_EQ(one,
        QStringLiteral("Ca20240305091502234567") + field(QStringLiteral("John Smith"), 35)
            + field(QStringLiteral("Main Door"), 12));
    EXPECT_TRUE(form->lblStatus()->text().endsWith(QStringLiteral("Connected to: 127.0.0.1")));

    Client second(port);
    const QString two = second.ask(QStringLiteral("PX"), 69); // any text starting with "P" is a poll
    EXPECT_EQ(two.left(22), QStringLiteral("Cb20240305091502654321"));
    EXPECT_EQ(two.size(), 69);

    // Both entries are gone, one to either client: the queue is shared, and an entry taken by one
    // is not offered to the other.
    EXPECT_EQ(first.ask(QStringLiteral("P"), 2), QStringLiteral("XX"));
    // No answer is expected, so the whole wait passes; 200 ms keeps it short.
    EXPECT_EQ(second.ask(QStringLiteral("Q"), 1, 200), QString()); // logged, not answered

    EXPECT_EQ(form->Memo1()->toPlainText(),
        QStringLiteral("R <<P\nT >>") + one + QStringLiteral("\nR <<PX\nT >>") + two
            + QStringLiteral("\nR <<P\nT >>XX\nR <<Q"));
    // Matches the four texts received, "Q" included, and not the three answers sent.
    EXPECT_EQ(form->pgbStatus()->value(), 4);
}

TEST_F(TransactionServerTest, TrafficLogStartsAgainOnceItHoldsMoreThanFifteenLines)
{
    makeForm(mrYes);
    Client client(port);
    for (int i = 0; i < 8; ++i) // 16 lines
        client.ask(QStringLiteral("P"), 2);
    // A poll logs two lines, so eight give 16. The log is still whole here: its length is looked
    // at when the next text comes, not after a line is added.
    EXPECT_EQ(form->Memo1()->blockCount(), 16);
    // The ninth poll finds 16 lines, clears the log and then writes its own two; the progress bar
    // starts again with it.
    client.ask(QStringLiteral("P"), 2);
    EXPECT_EQ(form->Memo1()->toPlainText(), QStringLiteral("R <<P\nT >>XX"));
    EXPECT_EQ(form->pgbStatus()->value(), 0);
}

TEST_F(TransactionServerTest, StartRefusesBadPortsWithTheMessageAndKeepsServing)
{
    makeForm(mrYes);
    QTcpServer holder; // another program holds this port
    const quint16 taken = FreeFourDigitPort();
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, taken));

    // Three refusals: port zero, the port the server is already using, and one that is held
    // elsewhere.
    for (const QString &text : { QStringLiteral("0000"), QString::number(port), QString::number(taken) }) {
        // Drops the start-up question and the error of the round before, so that exactly one error
        // can be expected.
        messages.clear();
        form->medPortNo()->setText(text);
        form->bbnStartClick();
        EXPECT_EQ(messages.errors(), QStringList { QStringLiteral("Invalid data entry!") }) << text.toStdString();
        EXPECT_EQ(form->medPortNo()->text(), QStringLiteral("0000"));
        // A refused change must leave the running server on its old port, not stop it first and
        // then fail.
        EXPECT_TRUE(form->server().isListening());
        EXPECT_EQ(form->server().port(), port);
    }
    Client client(port);
    EXPECT_EQ(client.ask(QStringLiteral("P"), 2), QStringLiteral("XX"));
}

TEST_F(TransactionServerTest, StopStartAndClose)
{
    makeForm(mrYes);
    form->bbnStopClick();
    EXPECT_FALSE(form->server().isListening());
    // A stopped server reports port 0, so the port set before is no longer in use when Start is
    // pressed.
    EXPECT_EQ(form->server().port(), 0);

    const quint16 next = FreeFourDigitPort();
    form->medPortNo()->setText(QString::number(next));
    form->bbnStartClick();
    EXPECT_TRUE(messages.errors().isEmpty());
    EXPECT_TRUE(form->server().isListening());
    EXPECT_EQ(form->server().port(), next);
    Client client(next);
    EXPECT_EQ(client.ask(QStringLiteral("P"), 2), QStringLiteral("XX"));

    // Close has to stop the listening as Stop does, here with a client still connected.
    form->bbnCloseClick();
    EXPECT_FALSE(form->server().isListening());
    EXPECT_EQ(form->server().port(), 0);
}

} // namespace
