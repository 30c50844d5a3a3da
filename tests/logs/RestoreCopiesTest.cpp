// Every table the station keeps a copy of, restored from BACKUP through the
// data maintenance menu's Backup/Restore form with a row the live table does
// not have: once the form closes, every copy the station keeps (the
// configuration caches, the communication object's controllers, door names,
// card holders and login users) equals its table as restored.

#include "DialogTestSupport.h"
#include "StationCopies.h"
#include "WholeStation.h"

#include "comm/forms/TLoadSysUserForm.h"
#include "dbase/DbfTable.h"
#include "logs/LogForms.h"
#include "logs/TSaveForm.h"
#include "logs/TfrmTsDataManMenu.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Fields = QList<std::pair<const char *, QString>>;

// For each of ten tables the live file is copied to BACKUP, one row of that copy is added or
// changed, and the copy is restored through the form. The station's copies are compared with the
// tables before the first restore and after each one, so a difference points to the table just
// restored.
TEST(RestoreCopiesTest, EveryCopyOfARestoredTableEqualsItsTable)
{
    WholeStation s;
    Station &station = s.station();
    TPortalisDB &db = station.portalisDB();
    db.ValidateDataFiles();
    RegisterLogForms();
    TLoadSysUserForm::setCloseDelay(0);
    const QString rights62 = CurrentUser().item(6, 2);
    CurrentUser().item(6, 2) = QString(50, u'F');

    // What the start-up and the setup menus load.
    TCommSys &comm = station.comm();
    // The copies have to be filled before anything is restored: the test is about copies that were
    // right once and must follow the table.
    comm.LoadControllers();
    comm.LoadDoorNames();
    comm.ShowLoadCardHolders();
    TLoadSysUserForm::Run(comm.LoginUserTable());
    TPortalisUtil &caches = station.portalisUtil();
    caches.TimeSetCache(1);
    caches.TimeZoneCache(1);
    caches.Holiday1Cache(1);
    caches.Holiday2Cache(1);
    caches.AccessGroupCache(1);
    caches.LoadSystemParams();
    // The starting point: nothing differs yet, so a difference found in the loop was caused by a
    // restore.
    ASSERT_EQ(StaleStationCopies(station).join(u'\n').toStdString(), "");

    const QString sysData = db.SysDataPath();
    const QString backup = station.filePath(QStringLiteral("BACKUP"));
    // Writes to the file in BACKUP, never to the live table. The new values can therefore reach
    // the station only through the restore.
    const auto write = [&](const QString &file, bool append, const Fields &fields) {
        DbfTable t;
        t.open(backup, file);
        if (append)
            t.append();
        else
            t.edit();
        for (const auto &[field, value] : fields)
            t.fieldByName(QLatin1String(field)).setAsString(value);
        t.post();
    };
    const struct
    {
        const char *file;
        bool append; // else the first row is changed
        // The first pair is read back after the restore to show that the row arrived, so it has to
        // hold a value the live table does not have in that place.
        Fields fields;
    } restores[] = {
        { "Kx7TIMESET.DBF", true, { { "T_NAME", "7" }, { "T_START01", "0700" }, { "T_END01", "1100" } } },
        { "Kx7TIMEZONE.DBF", true,
            { { "T_NAME", "9" }, { "T_SUN", "0" }, { "T_MON", "7" }, { "T_TUE", "0" }, { "T_WED", "0" },
                { "T_THU", "0" }, { "T_FRI", "0" }, { "T_SAT", "0" }, { "T_HL1", "7" }, { "T_HL2", "0" } } },
        { "Kx7HOLIDAY1.DBF", true, { { "T_DATE", "12/25" }, { "T_DESC", "Restored" } } },
        { "Kx7HOLIDAY2.DBF", true, { { "T_DATE", "05/01" }, { "T_DESC", "Restored" } } },
        { "Kx7DACC.DBF", true, { { "T_NAME", "5" }, { "C0000", QStringLiteral("007").repeated(32) } } },
        { "Kx7PARAM.DBF", false, { { "T_FACCODE", "4321" }, { "T_PIN1", "9999" } } },
        { "Kx7CTRLER.DBF", true,
            { { "T_NAME", "RESTORED" }, { "T_TYPE", "0" }, { "T_BUSNO", "0" }, { "T_ADDR", "5" } } },
        { "Kx7DOOR.DBF", true, { { "T_NAME", "RDOOR" }, { "T_BUSNO", "0" }, { "T_ADDR", "5" }, { "T_DOORNO", "0" } } },
        { "Kx7USER.DBF", true, { { "T_CARDNO", "0000000077" }, { "T_STAFFN", "RESTORED" } } },
        { "Kx7SYSUSER.DBF", true, { { "T_USERID", "RESTOR" }, { "T_USERN", "Restored" } } },
    };

    ModalSafetyNet net;
    TfrmTsDataManMenu menu;
    menu.show();
    // The restores build on each other, since each BACKUP file is made from the live table of that
    // moment. The controller at bus 0, address 5 is thus already in place when the door naming the
    // same bus and address is restored.
    for (const auto &r : restores) {
        const QString file = QLatin1String(r.file);
        SCOPED_TRACE(r.file);
        // QFile::copy does not overwrite an existing file, so a file left in BACKUP would make the
        // copy fail.
        QFile::remove(QDir(backup).filePath(file));
        ASSERT_TRUE(QFile::copy(QDir(sysData).filePath(file), QDir(backup).filePath(file)));
        write(file, r.append, r.fields);

        s.messages().clear();
        s.messages().answers({ mrYes, mrYes }); // the suspend question, then the overwrite
        // The handler is set before the click below, which returns only after the form is closed.
        // It picks the folders and the one file, copies, and closes the form; the copies are
        // compared after that.
        onNextModal<TSaveForm>([&](TSaveForm &form) {
            form.setSourceFolder(backup);
            form.setTargetFolder(sysData);
            form.selectFiles({ file });
            form.bbnCopy()->click();
            form.close();
        });
        menu.button(QStringLiteral("spbBakSys"))->click();
        EXPECT_TRUE(s.messages().errors().isEmpty()) << s.messages().errors().join(u'|').toStdString();
        {
            // Opened and closed again within this block. An added row is the last one in the
            // table; the changed row of Kx7PARAM.DBF is the first.
            DbfTable restored;
            restored.open(sysData, file, {}, DbfTable::ReadOnly);
            if (r.append)
                restored.last();
            else
                restored.first();
            // Without this check a restore that did nothing would pass, because copies and tables
            // would still agree on the old rows.
            ASSERT_EQ(restored.fieldByName(QLatin1String(r.fields[0].first)).asString(), r.fields[0].second)
                << "the table is restored";
        }
        EXPECT_EQ(StaleStationCopies(station).join(u'\n').toStdString(), "");
    }
    CurrentUser().item(6, 2) = rights62;
}

} // namespace
