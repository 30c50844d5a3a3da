// End to end on a station polling a simulated controller: the card user
// table is backed up, changed, and restored from BACKUP through the data
// maintenance menu; no poll reaches the controller while the form is open,
// and the reopened tables read the restored rows.

#include "DialogTestSupport.h"
#include "SimBus.h"
#include "WaitUntil.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "logs/LogForms.h"
#include "logs/TSaveForm.h"
#include "logs/TfrmTsDataManMenu.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"

#include <QPushButton>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Backs up the card user table while a controller is being polled, changes the row, and restores
// it. The frames seen by the simulated bus show whether polling stopped during each form, and a
// lookup through the station's own table shows whether the restored row is read.
TEST(RestoreSimTest, RestoredTableIsReadAfterTheFormAndNoPollWhileItIsOpen)
{
    // The simulated bus goes last, after the station.
    sim::Bus bus;
    WholeStation s;
    TPortalisDB &db = s.station().portalisDB();
    db.ValidateDataFiles();
    RegisterLogForms();
    const QString rights62 = CurrentUser().item(6, 2);
    CurrentUser().item(6, 2) = QString(50, u'F');
    {
        // The row must be in the table before LoadControllers reads it below. Its bus 0 and
        // address 3 match the simulated controller and the unit waited for; the block closes the
        // file again.
        DbfTable t;
        t.open(db.SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"));
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("DOOR-A"));
        t.fieldByName(QStringLiteral("T_TYPE")).setAsString(QStringLiteral("0"));
        t.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QStringLiteral("0"));
        t.fieldByName(QStringLiteral("T_ADDR")).setAsString(QStringLiteral("3"));
        t.post();
    }
    // Leaves a single row for the card whichever way it goes: the first call finds no such card
    // and appends it, the second finds it and edits the name.
    const auto setName = [&](const QString &name) {
        StationTable &users = db.UserTable;
        users.setIndex(QStringLiteral("I_CARDNO"));
        if (users.findKey(QStringLiteral("0000000001")))
            users.edit();
        else {
            users.append();
            users.fieldByName(QStringLiteral("T_CARDNO")).setAsString(QStringLiteral("0000000001"));
        }
        users.fieldByName(QStringLiteral("T_STAFFN")).setAsString(name);
        users.post();
    };
    const auto nameNow = [&] {
        StationTable &users = db.UserTable;
        users.setIndex(QStringLiteral("I_CARDNO"));
        return users.findKey(QStringLiteral("0000000001")) ? users.fieldByName(QStringLiteral("T_STAFFN")).asString()
                                                           : QStringLiteral("<none>");
    };
    setName(QStringLiteral("Ann Backup"));

    TCommSys &comm = s.station().comm();
    // The port name has to be in the settings before OpenBusPort is called, as the port is to lead
    // to the simulated bus.
    s.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
    bus.addController(3);
    bus.start();
    comm.OpenBusPort(true, 0, 1, 9600);
    comm.SetBusCount(1);
    comm.LoadControllers();
    comm.PollingEnabled = true;
    comm.PollingStarted = true;
    comm.WakePollThreads();
    // Polling must be seen to work first. Otherwise a count of no frames during the form would
    // prove nothing.
    ASSERT_TRUE(waitUntil([&] { return comm.IsUnitReady(0, 3); }));

    ModalSafetyNet net;
    TfrmTsDataManMenu menu;
    menu.show();
    const QString sysData = db.SysDataPath();
    const QString backup = s.station().filePath(QStringLiteral("BACKUP"));
    int framesDuring = -1;
    // One pass through the Backup/Restore form in either direction. The frame count is left in
    // framesDuring, which starts at -1 so that a form that never opened is not taken for a quiet
    // one.
    const auto copyVia = [&](const QString &from, const QString &to, bool overwrite) {
        s.messages().clear();
        s.messages().answer(mrYes); // the suspend question
        onNextModal<TSaveForm>([&, from, to, overwrite](TSaveForm &form) {
            // Counted once the form is up, so frames sent before the threads were held are not
            // charged to it.
            const int before = bus.frameCount();
            form.setSourceFolder(from);
            form.setTargetFolder(to);
            form.selectFiles({ QStringLiteral("Kx7USER.DBF") });
            // A second answer is needed only for the restore, where the file already exists in the
            // target folder.
            if (overwrite)
                s.messages().answer(mrYes);
            form.bbnCopy()->click();
            // Time for several polls, had the threads not been held.
            for (int i = 0; i < 20; ++i) {
                QThread::msleep(25);
                QCoreApplication::processEvents();
            }
            framesDuring = bus.frameCount() - before;
            form.close();
        });
        menu.button(QStringLiteral("spbBakSys"))->click();
    };

    copyVia(sysData, backup, false);
    EXPECT_TRUE(s.messages().errors().isEmpty()) << s.messages().errors().join(u'|').toStdString();
    EXPECT_EQ(framesDuring, 0);
    // The count taken after the form is closed. It has to rise again, which shows that the hold
    // was lifted.
    const int afterBackup = bus.frameCount();
    EXPECT_TRUE(waitUntil([&] { return bus.frameCount() > afterBackup; })) << "polling goes on after the form";

    // Makes the live row differ from the one in BACKUP; otherwise reading Ann Backup at the end
    // would not show that anything was restored.
    setName(QStringLiteral("Changed"));
    ASSERT_EQ(nameNow(), u"Changed");
    copyVia(backup, sysData, true);
    EXPECT_TRUE(s.messages().errors().isEmpty()) << s.messages().errors().join(u'|').toStdString();
    EXPECT_EQ(framesDuring, 0) << "no poll while the form is open";
    // Checked before the lookup, which needs an open table.
    ASSERT_TRUE(db.UserTable.isOpen());
    EXPECT_EQ(nameNow(), u"Ann Backup") << "the reopened table reads the restored row";
    CurrentUser().item(6, 2) = rights62;
}

} // namespace
