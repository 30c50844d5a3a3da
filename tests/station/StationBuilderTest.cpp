// The whole station as main() makes it: which run-wide objects it holds, in
// which order they are made, and that they go in the reverse order.

#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TSendDataForm.h"
#include "comm/forms/TTCPConnectionForm.h"
#include "comm/poll/CommThreads.h"
#include "comm/remote/TRemoteModule.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "ui/TGetTimeForm.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Puts a list into one string, so that a single EXPECT_EQ checks the names and their order
// together and a failure prints both lists whole.
std::string joined(const QStringList &names)
{
    return names.join(QStringLiteral(", ")).toStdString();
}

// The transaction codes of a day file, in file order.
QStringList storedCodes(const QString &logData)
{
    QStringList codes;
    DbfTable table;
    // The name carries the date the test's FixedClock is set to, 5 March 2024; a change to that
    // date has to be made here too.
    table.open(logData, QStringLiteral("TR20240305.DBF"));
    for (table.first(); !table.eof(); table.next())
        codes << table.fieldByName(QStringLiteral("TRANS_CODE")).asString().trimmed();
    return codes;
}

TEST(StationBuilderTest, ObjectsAreMadeInTheCreationOrderAndGoInReverse)
{
    // The clock is replaced before the station is made and, being declared first, is put back only
    // after the station has gone, so start and end fall on the same day.
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)));
    ScopedClock useClock(clock);
    for (const bool servers : { true, false }) {
        SCOPED_TRACE(servers ? "servers allowed" : "servers refused");
        WholeStation whole({ servers, true });
        Station &station = whole.station();

        // The full order, with servers allowed. Refusing them takes out the remote terminal module
        // alone: the transaction server is still made, with TransactionServerEnabled false.
        QStringList expected { "main window", "data module", "download dialog", "communication object",
            "transaction server", "remote terminal module", "configuration caches", "time prompt" };
        if (!servers)
            expected.removeAll(QStringLiteral("remote terminal module"));
        EXPECT_EQ(joined(station.creationOrder()), joined(expected));
        EXPECT_EQ(station.globals().TransactionServerEnabled, servers);
        EXPECT_EQ(station.remoteModule() != nullptr, servers);
        // ASSERT, not EXPECT, as the next line reads element 0 and must not run on an empty list.
        ASSERT_EQ(whole.messages().boxes().size(), 1u);
        EXPECT_TRUE(whole.messages().boxes()[0].question);
        EXPECT_EQ(station.mainWindow()->objectName(), QStringLiteral("frmMain"));

        // The destroyed handlers write to this list by reference. It is declared after whole and
        // so would go before it, which is why tearDown() has to run inside the loop body while the
        // list still exists.
        QStringList gone;
        const auto watch = [&gone](QObject *object, const char *name) {
            // destroyed comes from the QObject destructor, when the derived part of the object is
            // already gone, so the handler uses only the name it captured and never the object.
            QObject::connect(object, &QObject::destroyed, [&gone, name] { gone << QLatin1String(name); });
        };
        watch(station.mainWindow(), "main window");
        watch(&station.sendDataForm(), "download dialog");
        watch(&station.comm().Signals(), "communication object");
        watch(&station.transactionServer(), "transaction server");
        if (station.remoteModule())
            watch(station.remoteModule(), "remote terminal module");
        watch(&station.getTimeForm(), "time prompt");

        // Polling on: the threads run their passes when the station goes, and still end.
        station.comm().SetBusCount(1);
        station.comm().PollingEnabled = true;
        station.comm().PollingStarted = true;

        // The file is read only after tearDown(), since the second code is stored while the
        // station goes.
        const QString logData = whole.path(QStringLiteral("LOGDATA"));
        whole.tearDown();
        QStringList reversed;
        // The two names left out have no watch() and never reach gone. Prepending turns the rest
        // round: with servers refused the result is time prompt, transaction server, communication
        // object, download dialog, main window.
        for (const QString &name : expected)
            if (name != QLatin1String("data module") && name != QLatin1String("configuration caches"))
                reversed.prepend(name);
        EXPECT_EQ(joined(gone), joined(reversed));
        // The communication object noted its start and its end.
        EXPECT_EQ(joined(storedCodes(logData)), "Sc, Sd");
    }
}

TEST(StationBuilderTest, TheOnlinePhotoWindowIsMadeRightAfterTheCommunicationObject)
{
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)));
    ScopedClock useClock(clock);
    WholeStation::Options options;
    options.makeOnlinePhotoForm = [](Station &) {
        // Made without a parent, so the unique_ptr returned is its sole owner and hands it to the
        // caller.
        auto photo = std::make_unique<QWidget>();
        photo->setObjectName(QStringLiteral("OnlinePhotoForm"));
        return photo;
    };
    WholeStation whole(options);
    const QStringList order = whole.station().creationOrder();
    const qsizetype comm = order.indexOf(QStringLiteral("communication object"));
    // indexOf gives -1 for a missing name; comm + 1 would then be 0 and the check below would look
    // at the first object made.
    ASSERT_GE(comm, 0);
    ASSERT_LT(comm + 1, order.size());
    EXPECT_EQ(order.at(comm + 1), QStringLiteral("online photo window"));
    ASSERT_TRUE(whole.station().onlinePhotoForm());
    EXPECT_EQ(whole.station().onlinePhotoForm()->objectName(), QStringLiteral("OnlinePhotoForm"));
    whole.tearDown();
}

TEST(StationBuilderTest, TheLeaveBalanceFormIsMadeBetweenThePhotoWindowAndTheTransactionServer)
{
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)));
    ScopedClock useClock(clock);
    WholeStation::Options options;
    // The photo window is made here as well, so that the form has a neighbour on both sides: with
    // the photo window at n, the form is at n + 1 and the transaction server at n + 2.
    options.makeOnlinePhotoForm = [](Station &) { return std::make_unique<QWidget>(); };
    options.makeLeaveBalanceForm = [](Station &) {
        auto form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("CalculateLeaveBalanceForm"));
        return form;
    };
    WholeStation whole(options);
    const QStringList order = whole.station().creationOrder();
    const qsizetype photo = order.indexOf(QStringLiteral("online photo window"));
    ASSERT_GE(photo, 0);
    ASSERT_LT(photo + 2, order.size());
    EXPECT_EQ(order.at(photo + 1), QStringLiteral("leave balance form"));
    EXPECT_EQ(order.at(photo + 2), QStringLiteral("transaction server"));
    ASSERT_TRUE(whole.station().leaveBalanceForm());
    EXPECT_FALSE(whole.station().leaveBalanceForm()->isVisible()) << "made hidden";
    whole.tearDown();
}

} // namespace
