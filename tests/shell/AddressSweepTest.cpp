// Every entry and setting of the station that takes a host address, given
// the texts of one table (zero-filled groups, blanks at either end and
// inside, a name, five groups, groups out of range, IPv6, nothing): the site
// form's IP address, which a controller of the site then connects to, and
// the address settings of the transaction server and of the remote terminal
// server, which they listen on. The station talks to, or listens on, exactly
// the host the text names, or refuses the text with a word: a box naming the
// entry or setting, and for a stored address it cannot reach, the text log
// and the controller's row in the controller list. Every listener is on a
// 127.0.0.x address, and so is every host a text names.

#include "HangBound.h"
#include "ScriptedMessageService.h"
#include "TextLog.h"
#include "WaitUntil.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TTCPConnectionForm.h"
#include "comm/link/TUnitSocket.h"
#include "comm/remote/TRemoteModule.h"
#include "dbase/DbfTable.h"
#include "setup/TfrmSiteSet.h"
#include "shell/DoorControllerLists.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct AddressText
{
    const char *text;
    const char *host; // the host it names; empty: none, the text is refused
};

// The texts every reader is given.
const AddressText kAddressTexts[] = {
    { "127.0.0.10", "127.0.0.10" }, { "127.000.000.011", "127.0.0.11" }, // zero-filled groups, never octal (127.0.0.9)
    { "127.0.0.1 ", "127.0.0.1" }, // a blank at the end (as a "0": 127.0.0.10)
    { " 127.0.0.12", "127.0.0.12" }, // a blank at the start
    { "127.0. 0.13", "" }, // a blank inside a group
    { "localhost", "" }, // a name
    { "127.0.0.1.5", "" }, // five groups
    { "127.0.0.256", "" }, // a group out of range
    { "999.0.0.1", "" }, { "0x7f.0.0.1", "" }, { "127.0.0.1x", "" },
    { "::ffff:7f00:e", "127.0.0.14" }, // IPv6: the IPv4 address 127.0.0.14 mapped
};

// 127.0.0.1 to 127.0.0.20 listening on one port, so that a connection to any
// of them, named or not, is seen.
class LoopbackListeners
{
public:
    static constexpr int Hosts = 20;

    LoopbackListeners()
    {
        for (int last = 1; last <= Hosts; ++last) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_in at = {};
            at.sin_family = AF_INET;
            at.sin_addr.s_addr = htonl(0x7F000000 | quint32(last));
            at.sin_port = htons(m_port);
            const int on = 1;
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            if (::bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 || ::listen(fd, 8) != 0) {
                ::close(fd);
                return;
            }
            socklen_t length = sizeof at;
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&at), &length);
            m_port = ntohs(at.sin_port);
            m_listeners.push_back(fd);
        }
    }
    ~LoopbackListeners()
    {
        for (const int fd : m_listeners)
            ::close(fd);
        for (const int fd : m_accepted)
            ::close(fd);
    }
    bool ready() const { return m_listeners.size() == Hosts; }
    quint16 port() const { return m_port; }

    // The hosts that took a connection since the last call, each once.
    QStringList reached()
    {
        QStringList hosts;
        for (size_t i = 0; i < m_listeners.size(); ++i) {
            struct pollfd watch = { m_listeners[i], POLLIN, 0 };
            while (::poll(&watch, 1, 0) == 1) {
                const int fd = ::accept(m_listeners[i], nullptr, nullptr);
                if (fd < 0)
                    break;
                m_accepted.push_back(fd); // kept open: the station's socket stays up
                const QString host = QStringLiteral("127.0.0.%1").arg(i + 1);
                if (!hosts.contains(host))
                    hosts << host;
            }
        }
        return hosts;
    }

private:
    quint16 m_port = 0;
    std::vector<int> m_listeners;
    std::vector<int> m_accepted;
};

// What went wrong for one text, a line each.
using Findings = std::map<std::string, QStringList>;

void report(const Findings &wrong)
{
    for (const auto &[text, lines] : wrong)
        ADD_FAILURE() << "\"" << text << "\": " << lines.join(QStringLiteral("; ")).toStdString();
}

// The site form's IP address: each text typed into a new network site with a
// WZ-73 terminal, saved, and a controller of the site loaded and connected
// as the socket poll thread's reconnection pass connects it. Besides the
// table's texts: "0.0.0.0", which a new network site shows first and which
// names no host, and nothing, which puts the site's controllers on their bus.
TEST(AddressSweep, AControllerOfASiteTalksToTheHostItsAddressNamesOrTheStationSaysWhyNot)
{
    std::vector<AddressText> texts(std::begin(kAddressTexts), std::end(kAddressTexts));
    texts.push_back({ "0.0.0.0", "" });
    texts.push_back({ "", "" });
    Findings wrong;
    for (const AddressText &c : texts) {
        QStringList &lines = wrong[c.text];
        const QString text = QLatin1String(c.text);
        const QString host = QLatin1String(c.host);
        // A station of its own for each text: the sockets of a run keep their addresses.
        LoopbackListeners listeners;
        if (!listeners.ready())
            GTEST_SKIP() << "127.0.0.1 to 127.0.0.20 cannot all be bound here";
        WholeStation whole;
        Station &station = whole.station();
        TPortalisDB &db = station.portalisDB();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.CheckSiteTable();
        whole.messages().clear();

        TfrmSiteSet form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kHangBoundMs));
        form.bbnAdd()->click();
        QTest::keyClicks(form.edtName(), QStringLiteral("NET"));
        form.cmbSType()->setCurrentIndex(TfrmSiteSet::Network);
        form.cmbSTypeChange();
        form.cmbTermType()->setCurrentIndex(1); // WZ-73
        form.spePortNo()->setValue(listeners.port());
        form.medIPAddr()->selectAll();
        QTest::keyClick(form.medIPAddr(), Qt::Key_Backspace);
        QTest::keyClicks(form.medIPAddr(), text);
        form.bbnAdd()->click();
        if (!whole.messages().boxes().empty()) {
            const QString said = whole.messages().boxes().front().text();
            if (!host.isEmpty())
                lines << QStringLiteral("refused at Save: ") + said;
            else if (!said.contains(QStringLiteral("IP Address")))
                lines << QStringLiteral("refused at Save without naming the entry: ") + said;
            continue;
        }

        DbfTable controllers;
        controllers.open(
            db.SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"), FindTableDef(QStringLiteral("Kx7CTRLER"))->indexes);
        controllers.append();
        for (const auto &[field, value] : { std::pair { "T_NAME", "CTRL" }, { "T_BUSNO", "0" }, { "T_ADDR", "01" },
                 { "T_TYPE", "0" }, { "T_DMODE", "2" }, { "T_SITE", "NET" } })
            controllers.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        controllers.post();
        controllers.close();
        station.comm().LoadControllers();
        station.comm().Sockets().ReconnectSockets();
        // A connection made reaches its listener at once; one more look a
        // moment later for a loaded machine.
        QStringList reached = listeners.reached();
        QThread::msleep(100);
        reached += listeners.reached();
        reached.removeDuplicates();
        if (!host.isEmpty()) {
            if (reached != QStringList { host })
                lines << QStringLiteral("reached \"%1\" instead of %2").arg(reached.join(u','), host);
            continue;
        }
        if (!reached.isEmpty())
            lines << QStringLiteral("reached ") + reached.join(u',');
        if (text.isEmpty()) {
            // No address: the site's controllers stay on their bus.
            if (station.comm().Controller(0, 1).TcpLink)
                lines << QStringLiteral("linked over TCP without an address");
            continue;
        }
        const QString logged = ReadTextLog(station);
        if (!logged.contains(u'"' + text.trimmed() + u'"') || !logged.contains(QStringLiteral("CTRL")))
            lines << QStringLiteral("not told in the text log");
        DoorControllerLists lists(station);
        lists.ShapeControllerList();
        lists.ShowControllerList();
        const QTableWidgetItem *connection = lists.ControllerListGrid()->item(1, 8);
        if (!connection || connection->text() != Translate(QStringLiteral("Bad IP Address")))
            lines
                << QStringLiteral("the controller list shows \"%1\"").arg(connection ? connection->text() : QString());
    }
    for (auto it = wrong.begin(); it != wrong.end();)
        it = it->second.isEmpty() ? wrong.erase(it) : std::next(it);
    report(wrong);
}

// The two servers' address settings in the settings file, each text in turn
// with the other server on 127.0.0.1; the station made as the program makes
// it, the servers allowed to run. A server whose setting names a host listens
// there and nowhere else; one whose setting names none does not listen, and
// a box and the text log name the setting. (An empty setting keeps the
// default, every address, which no test opens.)
TEST(AddressSweep, EachServerListensOnTheHostItsSettingNamesOrTheStationSaysWhyNot)
{
    Findings wrong;
    for (const char *section : { "TransactionServer", "RemoteTerminal" }) {
        for (const AddressText &c : kAddressTexts) {
            QStringList &lines = wrong[std::string(section) + " " + c.text];
            const QString text = QLatin1String(c.text);
            const QString host = QLatin1String(c.host);
            WholeStation::Options options;
            options.transactionServer = true;
            options.settings
                = [&](IniFile &ini) { ini.writeString(QLatin1String(section), QStringLiteral("Address"), text); };
            WholeStation whole(options);
            Station &station = whole.station();
            const QString setting = QStringLiteral("[%1] Address").arg(QLatin1String(section));
            bool listening = false;
            QHostAddress address;
            if (QLatin1String(section) == u"TransactionServer") {
                TransactionServer &server = station.transactionServer().server();
                listening = server.isListening();
                address = server.findChild<QTcpServer *>()->serverAddress();
                if (listening && !host.isEmpty()) {
                    // Served at the host it names.
                    QTcpSocket client;
                    client.connectToHost(QHostAddress(host), server.port());
                    client.waitForConnected(kHangBoundMs);
                    client.write("P");
                    QByteArray answer;
                    waitUntil([&] {
                        QCoreApplication::processEvents();
                        answer += client.readAll();
                        return answer.size() >= 2;
                    });
                    if (answer != "XX")
                        lines << QStringLiteral("a poll at %1 got \"%2\"").arg(host, QString::fromLatin1(answer));
                }
            } else if (TRemoteModule *remote = station.remoteModule()) {
                listening = remote->listening();
                for (const char *name : { "MainUDP", "TransUDP", "CmdUDP" }) {
                    const auto *socket = remote->findChild<QUdpSocket *>(QLatin1String(name));
                    if (socket && socket->state() == QAbstractSocket::BoundState
                        && (address.isNull() || !socket->localAddress().isEqual(address)))
                        address = socket->localAddress();
                }
            } else {
                lines << QStringLiteral("no remote terminal server made");
                continue;
            }
            if (!host.isEmpty()) {
                if (!listening || !address.isEqual(QHostAddress(host), QHostAddress::ConvertV4MappedToIPv4))
                    lines << QStringLiteral("listens on %1 (%2) instead of %3")
                                 .arg(address.toString(), listening ? "listening" : "not listening", host);
                continue;
            }
            if (listening)
                lines << QStringLiteral("listens on ") + address.toString();
            const std::vector<ScriptedMessageService::Box> &boxes = whole.messages().boxes();
            const bool boxed = std::any_of(boxes.begin(), boxes.end(), [&](const ScriptedMessageService::Box &b) {
                return b.text().contains(setting) && b.text().contains(text);
            });
            if (!boxed)
                lines << QStringLiteral("no box names ") + setting;
            if (!ReadTextLog(station).contains(setting))
                lines << QStringLiteral("the text log does not name ") + setting;
        }
    }
    for (auto it = wrong.begin(); it != wrong.end();)
        it = it->second.isEmpty() ? wrong.erase(it) : std::next(it);
    report(wrong);
}

} // namespace
