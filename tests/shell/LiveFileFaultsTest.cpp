// The files the running station reads and writes, each met missing, damaged,
// unreadable (a folder in its place) or held by another program, through
// the live path that uses it: the alarm sound file on the sounding ticks,
// the settings file at the sound button and the text switch, the day file
// at the acknowledgement, the map picture at a door's alarm and the card
// photo at a swipe. Each path either works, falls back as the station's
// rules say, or tells the operator once; nothing it shows stops or goes
// silent, and no error escapes into the window's event handling.

#include "CardFixtures.h"
#include "StartupStation.h"
#include "TextLog.h"

#include "comm/commsys/OnlineTransaction.h"
#include "dbase/DbfRefusal.h"
#include "platform/IniFile.h"
#include "shell/AlarmSounder.h"
#include "shell/FloorPlanView.h"
#include "shell/TOnlinePhotoForm.h"
#include "store/SystemSound.h"
#include "ui/CardPhoto.h"
#include "ui/PhotoView.h"

#include <QLabel>
#include <QLockFile>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

enum class Fault { ChangedElsewhere, Missing, Damaged, Unreadable, Held };

const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::ChangedElsewhere:
        return "changed by another program";
    case Fault::Missing:
        return "missing";
    case Fault::Damaged:
        return "damaged";
    case Fault::Unreadable:
        return "unreadable";
    case Fault::Held:
        return "held by another program";
    }
    return "";
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Another program's hand on a file that exists: it goes, and in its place
// comes junk, or a folder that nothing can read as a file.
void spoil(const QString &path, Fault fault)
{
    QFile::remove(path);
    if (fault == Fault::Damaged)
        writeBytes(path, QByteArray("\x00\x7f\x7f junk \xff\r\n[Main\r\n=\r\n", 24) + QByteArray(200, '\x7f'));
    else if (fault == Fault::Unreadable)
        ASSERT_TRUE(QDir().mkdir(path));
}

// A station started on a temporary folder, with what the path needs made
// before the start.
std::unique_ptr<StartupStation> startStation(const std::function<void(StartupStation &)> &before = {})
{
    auto station = std::make_unique<StartupStation>();
    if (before)
        before(*station);
    station->scriptOptions({ 0, QString() });
    station->scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
    station->startUp();
    EXPECT_TRUE(station->window().MonitorRunning());
    station->window().BeeperTimer()->stop();
    // The boxes of the start (the tables made) are not the path's.
    station->whole.messages().clear();
    return station;
}

// The lines of the text log that name text.
int timesLogged(StartupStation &station, const QString &text)
{
    const QStringList lines = ReadTextLog(station.station()).split(QStringLiteral("\r\n"));
    return int(std::count_if(
        lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(text, Qt::CaseInsensitive); }));
}

// Runs one action of the operator or of a timer, as the window's event
// handling would: an error that escapes it fails the row.
void act(const char *what, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        ADD_FAILURE() << what << " raised: " << e.what();
    }
}

} // namespace

TEST(LiveFileFaults, TheAlarmSoundIsAlwaysHeard)
{
    for (const Fault fault : { Fault::Missing, Fault::Damaged, Fault::Unreadable }) {
        SCOPED_TRACE(faultName(fault));
        auto station = startStation([](StartupStation &s) {
            s.setParams({ { "T_Beep", "2" } });
            s.ini().writeInteger(QStringLiteral("Main"), QStringLiteral("Beeper"), 1);
        });
        spoil(station->whole.path(QStringLiteral("ALARM.WAV")), fault);
        QStringList standIns;
        SetSystemSoundPlayer([&standIns](const QString &name) { standIns << name; });
        station->comm().LogTransaction(QStringLiteral("Sg"), {}, {}, {}, {}, {}, {}, {});
        for (int tick = 1; tick <= 3; ++tick)
            act("a sounding tick", [&] { station->window().BeeperTimerTimer(); });
        SetSystemSoundPlayer({});
        // Every sounding tick is heard: the stand-in plays, the panel flashes.
        EXPECT_EQ(standIns, QStringList(3, QStringLiteral("SystemExclamation")));
        EXPECT_NE(station->window().alarmSounder().FlashPhase(), 0);
        // A file that is there but cannot be played is told once.
        EXPECT_EQ(timesLogged(*station, QStringLiteral("ALARM.WAV")), fault == Fault::Missing ? 0 : 1);
        EXPECT_TRUE(station->whole.messages().errors().isEmpty());
    }
}

TEST(LiveFileFaults, TheSettingsFileKeepsWhatOthersWroteAndAWriteItRefusesIsToldOnce)
{
    for (const Fault fault :
        { Fault::ChangedElsewhere, Fault::Missing, Fault::Damaged, Fault::Unreadable, Fault::Held }) {
        SCOPED_TRACE(faultName(fault));
        auto station = startStation();
        const QString path = station->whole.path(QStringLiteral("TARVIN.INI"));
        std::unique_ptr<QLockFile> held;
        if (fault == Fault::ChangedElsewhere) {
            IniFile other(path);
            ASSERT_TRUE(other.load());
            other.writeString(QStringLiteral("Printer"), QStringLiteral("LPT1"), QStringLiteral("/dev/usb/lp0"));
            ASSERT_TRUE(other.save());
        } else if (fault == Fault::Held) {
            // Another program of the station folder in the middle of its write.
            IniFile::setLockWait(50);
            held = std::make_unique<QLockFile>(IniFile::LockFileName(path));
            ASSERT_TRUE(held->tryLock(0));
        } else {
            spoil(path, fault);
        }

        // Two clicks of the sound button, then the floor plan's text switch.
        TPortalisProMainForm &window = station->window();
        act("the sound button", [&] { window.spbNoBeeper()->click(); });
        act("the sound button", [&] { window.spbBeeper()->click(); });
        window.OnlinePages()->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("OnlineFloorPlan")));
        act("the text switch", [&] { window.floorPlan().TextMsgClick(); });
        // What the operator sees follows the clicks whatever became of the file.
        EXPECT_EQ(window.AlarmSoundMode(), 2);
        EXPECT_EQ(window.floorPlan().TextMsg()->text(), "Text Off");

        const QStringList main = station->sectionOnDisk(QStringLiteral("Main"));
        switch (fault) {
        case Fault::ChangedElsewhere:
            EXPECT_EQ(station->sectionOnDisk(QStringLiteral("Printer")), QStringList { "LPT1=/dev/usb/lp0" });
            [[fallthrough]];
        case Fault::Missing:
        case Fault::Damaged:
            EXPECT_TRUE(main.contains("Beeper=2")) << main.join(u' ').toStdString();
            EXPECT_TRUE(main.contains("TextOn=0")) << main.join(u' ').toStdString();
            EXPECT_EQ(timesLogged(*station, QStringLiteral("TARVIN.INI")), 0);
            break;
        case Fault::Unreadable:
            // Never replaced by what this program holds of it.
            EXPECT_TRUE(QFileInfo(path).isDir());
            EXPECT_EQ(timesLogged(*station, QStringLiteral("TARVIN.INI")), 1);
            break;
        case Fault::Held:
            EXPECT_TRUE(main.contains("Beeper=0")) << main.join(u' ').toStdString();
            EXPECT_EQ(timesLogged(*station, QStringLiteral("TARVIN.INI")), 1);
            // Let go of, the file takes the keys kept back with the next write.
            held.reset();
            act("the sound button", [&] { window.spbBeeper()->click(); });
            EXPECT_TRUE(station->sectionOnDisk(QStringLiteral("Main")).contains("Beeper=3"));
            EXPECT_TRUE(station->sectionOnDisk(QStringLiteral("Main")).contains("TextOn=0"));
            IniFile::setLockWait(IniFile::DefaultLockWaitMs);
            break;
        }
        EXPECT_TRUE(station->whole.messages().errors().isEmpty());
    }
}

TEST(LiveFileFaults, AnAcknowledgementTheDayFileCannotTakeIsToldAtEachPress)
{
    for (const Fault fault : { Fault::Missing, Fault::Damaged, Fault::Unreadable, Fault::Held }) {
        SCOPED_TRACE(faultName(fault));
        auto station = startStation();
        station->comm().LogTransaction(QStringLiteral("Sg"), {}, {}, {}, {}, {}, {}, {});
        ASSERT_TRUE(station->comm().AlarmPending());
        const QString day = station->whole.path(QStringLiteral("LOGDATA/TR20240305.DBF"));
        if (fault != Fault::Held)
            spoil(day, fault);
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE(press);
            station->whole.messages().clear();
            std::optional<DbfRefusal::Scoped> held;
            if (fault == Fault::Held)
                held.emplace(QStringLiteral("TR20240305.DBF"), DbfError::FileInUse);
            act("F8", [&] { station->window().sbAcknowClick(); });
            const QStringList errors = station->whole.messages().errors();
            if (fault == Fault::Missing) {
                // Made again, the file takes the acknowledgement at once.
                EXPECT_FALSE(station->comm().AlarmPending());
                EXPECT_TRUE(errors.isEmpty());
                break;
            }
            EXPECT_TRUE(station->comm().AlarmPending());
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains(QStringLiteral("TR20240305.DBF"), Qt::CaseInsensitive))
                << errors[0].toStdString();
        }
    }
}

TEST(LiveFileFaults, AnAlarmedDoorsMapWithoutAUsablePictureShowsNoMapInstalled)
{
    for (const Fault fault : { Fault::Missing, Fault::Damaged, Fault::Unreadable }) {
        SCOPED_TRACE(faultName(fault));
        auto station = startStation([](StartupStation &s) {
            s.setParams({ { "T_FlrPlan", "Y" } });
            TPortalisDB &db = s.db();
            db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
            db.CreateMapTable(db.MapTable, QStringLiteral("Kx7MAP"), true);
            s.addRow("Kx7DOOR.DBF",
                { { "T_NAME", "MainDoor" }, { "T_BUSNO", "0" }, { "T_ADDR", "1" }, { "T_DOORNO", "3" } });
            s.addRow("Kx7MAP.DBF", { { "MAPID", "LOBBY" }, { "DEV03", "MainDoor" }, { "X03", "4" }, { "Y03", "4" } });
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::green);
            picture.save(s.whole.path(QStringLiteral("FLOORPLAN/LOBBY.CDM")), "BMP");
        });
        spoil(station->whole.path(QStringLiteral("FLOORPLAN/LOBBY.CDM")), fault);
        OnlineTransactionRecord alarm;
        alarm.Date = QStringLiteral("2024/03/05");
        alarm.Time = QStringLiteral("09:00:00");
        alarm.Code = QStringLiteral("Ag");
        alarm.Bus = QStringLiteral("0");
        alarm.Unit = QStringLiteral("01");
        alarm.Reader = QStringLiteral("03");
        alarm.Door = QStringLiteral("MainDoor");
        act("a door alarm", [&] { station->window().intake().ProcessOnlineTransaction(alarm, false); });
        TPortalisProMainForm &window = station->window();
        EXPECT_EQ(window.OnlinePages()->currentWidget()->objectName(), "OnlineFloorPlan");
        EXPECT_EQ(window.floorPlan().MapID()->currentText(), "LOBBY");
        EXPECT_FALSE(window.findChild<QLabel *>(QStringLiteral("NoMapInstalled"))->isHidden());
        EXPECT_TRUE(station->whole.messages().errors().isEmpty());
    }
}

TEST(LiveFileFaults, ASwipeWhosePhotoCannotBeReadShowsThePhotoWindowWithoutIt)
{
    const QString card = QStringLiteral("0000012345");
    for (const Fault fault : { Fault::Missing, Fault::Damaged, Fault::Unreadable }) {
        SCOPED_TRACE(faultName(fault));
        auto station = startStation([&](StartupStation &s) {
            s.setParams({ { "T_PHOTO", "Y" }, { "T_APHDISP", "Y" } });
            s.db().CreateUserTable(s.db().UserTable, QStringLiteral("Kx7USER"), true);
            s.addRow("Kx7USER.DBF", { { "T_CARDNO", card }, { "T_STAFFN", "Ann Lee" } });
            writeCardPhoto(s.station(), card, Qt::red);
        });
        spoil(CardPhotoPath(station->station(), card), fault);
        auto *photo = qobject_cast<TOnlinePhotoForm *>(station->station().onlinePhotoForm());
        ASSERT_TRUE(photo);
        OnlineTransactionRecord swipe;
        swipe.Date = QStringLiteral("2024/03/05");
        swipe.Time = QStringLiteral("09:10:00");
        swipe.Code = QStringLiteral("Ca");
        swipe.Card = card;
        swipe.Holder = QStringLiteral("Ann Lee");
        act("a swipe", [&] { station->window().intake().ProcessOnlineTransaction(swipe, false); });
        // The window still comes, without a picture and with its card panels empty.
        EXPECT_TRUE(photo->isVisible());
        EXPECT_TRUE(photo->PhotoImage()->isHidden());
        EXPECT_EQ(photo->CardNo()->text(), "");
        EXPECT_TRUE(station->whole.messages().errors().isEmpty());
        photo->close();
    }
}
