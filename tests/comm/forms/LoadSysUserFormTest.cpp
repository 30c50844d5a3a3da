// The software users copied into the login table behind their progress
// window: the records, the count shown at the end, and a remote terminal
// logging in once the station has loaded them.

#include "HangBound.h"
#include "LoopbackTerminalSettings.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "comm/commsys/TKitMemDB.h"
#include "comm/forms/TLoadSysUserForm.h"
#include "comm/remote/TRemoteModule.h"
#include "dbase/DbfTable.h"
#include "store/Globals.h"
#include "store/PasswordHash.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QNetworkDatagram>
#include <QProgressBar>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a temporary station with a newly created user table on disk and an allocated
// login table in memory. Tests write users to the first, run the form, and read the second back
// through records().
class LoadSysUserFormTest : public ::testing::Test
{
protected:
    LoadSysUserFormTest()
    {
        TPortalisDB &db = station.station().portalisDB();
        db.CreateSysUserTable(db.SysUserTable, QStringLiteral("Kx7SYSUSER"), true);
        TLoadSysUserForm::setCloseDelay(0);
        TKitMemRecord allocation(QString(), QStringLiteral("100"));
        logins.Execute(TKitMemDB::OpAllocate, allocation);
    }
    ~LoadSysUserFormTest() override { TLoadSysUserForm::setCloseDelay(800); }

    // Stores the password text exactly as given, so the caller does the hashing and can also store
    // an empty password.
    void addUser(const QString &id, const QString &storedPassword, const QString &remote = QStringLiteral("Y"))
    {
        DbfTable table;
        table.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7SYSUSER.DBF"),
            FindTableDef(QStringLiteral("Kx7SYSUSER.DBF"))->indexes);
        table.append();
        table.fieldByName(QStringLiteral("T_USERID")).setAsString(id);
        table.fieldByName(QStringLiteral("T_REMOTE")).setAsString(remote);
        table.fieldByName(QStringLiteral("T_PASS")).setAsString(storedPassword);
        table.post();
    }

    // "key|text" of every record in key order.
    QStringList records()
    {
        // The count comes back in the text of the record that was passed in.
        TKitMemRecord count;
        logins.Execute(TKitMemDB::OpCount, count);
        QStringList all;
        for (int i = 1; i <= count.Text().trimmed().toInt(); ++i) {
            // Positions start at 1 and are passed as text, right-aligned to ten characters:
            // position 1 is nine spaces and a 1. The text read back is not trimmed, so the
            // comparisons include its padding.
            TKitMemRecord r(QString(), QString::number(i).rightJustified(10, u' '));
            logins.Execute(TKitMemDB::OpGetByPosition, r);
            all << r.Key() + u'|' + r.Text();
        }
        return all;
    }

    // Declared first, so the station exists before the message boxes and the login table and is
    // destroyed after them.
    TempStation station;
    ScriptedMessageService boxes;
    TKitMemDB logins;
};

TEST_F(LoadSysUserFormTest, FillsTheLoginTableAndShowsTheCount)
{
    const QString hashA = HashPassword(QStringLiteral("abc"));
    struct Case
    {
        const char *name;
        QList<std::pair<QString, QString>> users; // ID, stored password
        QStringList records;
        const char *top;
    };
    // The cases share one user table, so the case without users has to come first. ZED is added
    // before AL but expected after it, in key order, and the empty password becomes 35 spaces.
    const Case cases[] = {
        { "no users", {}, {}, "Loading System User...0 records" },
        { "two users", { { "ZED", hashA }, { "AL", "" } },
            { "AL|" + QString(35, u' '), "ZED|" + hashA.leftJustified(35, u' ') }, "Loading System User...2 records" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &[id, stored] : c.users)
            addUser(id, stored);
        // What an earlier load left goes first.
        TKitMemRecord stale(QStringLiteral("OLD"), QStringLiteral("x"));
        // The expected lists do not contain OLD, so a load that only added to the table would fail
        // even with no users.
        logins.Execute(TKitMemDB::OpInsert, stale);

        TLoadSysUserForm form;
        form.SetLoginUserTable(&logins);
        EXPECT_EQ(form.exec(), QDialog::Accepted) << "it closes itself";
        EXPECT_EQ(records(), c.records);
        EXPECT_EQ(form.TopMsg()->text(), QLatin1String(c.top));
        EXPECT_EQ(form.windowTitle(), "Portalis");
        EXPECT_EQ(form.ProgressBar1()->value(), int(c.users.size()));
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// Cuts or pads to an exact width: ALICE in 12 characters gets seven trailing spaces.
QString field(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

// Follows a password from the table on disk through the load to a login over UDP: the stored hash
// must accept the plain password that the terminal sends.
TEST_F(LoadSysUserFormTest, ARemoteTerminalLogsInWithTheLoadedUsersPassword)
{
    constexpr quint8 key = 0x3C;
    addUser(QStringLiteral("ALICE"), HashPassword(QStringLiteral("secret")));
    TLoadSysUserForm::Run(logins);
    ASSERT_EQ(records().size(), 1);

    QUdpSocket terminal;
    // Port 0 lets the system choose a free port. The socket is bound before the settings are made
    // because they need the port it got.
    ASSERT_TRUE(terminal.bind(QHostAddress::LocalHost, 0));
    const RemoteTerminalSettings settings = loopbackTerminalSettings(terminal.localPort(), key);
    Globals().TransactionServerEnabled = true;
    TRemoteModule module(settings);
    ASSERT_TRUE(module.listening());
    module.setWrongLoginDelay(0); // the right password at once after a wrong one

    // Sends one login of 25 characters, an X and two fields of 12, and returns the unscrambled
    // reply, or a null string if none came in time.
    const auto login = [&](const char *password) {
        const QString request = u'X' + field(QStringLiteral("ALICE"), 12) + field(QLatin1String(password), 12);
        terminal.writeDatagram(
            TRemoteModule::ScrambleText(request.toLatin1(), key), QHostAddress::LocalHost, module.mainPort());
        QDeadlineTimer deadline(kHangBoundMs);
        // Events are processed during the wait because sockets in this thread are served by its
        // event loop; the deadline turns a missing reply into a failed comparison instead of a
        // hang.
        while (!terminal.hasPendingDatagrams() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!terminal.hasPendingDatagrams())
            return QString();
        // The same call with the same key that scrambled the request turns the reply back into
        // plain text.
        return QString::fromLatin1(TRemoteModule::ScrambleText(terminal.receiveDatagram().data(), key));
    };
    // The wrong password goes first, so the second login also shows that a refusal does not block
    // the right one.
    EXPECT_EQ(login("wrong"), "WP");
    EXPECT_EQ(login("secret"), "OK0");
    Globals().TransactionServerEnabled = false;
}

} // namespace
