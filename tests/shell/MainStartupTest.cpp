// The start-up steps that need no widget, on a whole station without a main
// window: the [Main] section, the options dialog's outcome and the switches
// of the system settings row.

#include "StartupStation.h"

#include "platform/IniFile.h"
#include "shell/MainStartup.h"
#include "store/Globals.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"

namespace {

WholeStation::Options noWindow()
{
    WholeStation::Options o;
    o.mainWindow = false;
    return o;
}

class MainStartupTest : public ::testing::Test
{
protected:
    Station &station() { return whole.station(); }
    QString iniPath() { return whole.station().folder() + QStringLiteral("/TARVIN.INI"); }
    void writeParams(const Row &fields)
    {
        TPortalisDB &db = station().portalisDB();
        db.CheckParamTable();
        db.OpenParamTable();
        StationTable &t = db.ParamTable;
        t.first();
        t.edit();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    WholeStation whole { noWindow() };
    MainStartup start { whole.station() };
};

// A port or sound mode this program does not know is taken as none, but the
// port is written back as it stood until the options dialog's outcome is stored.
TEST_F(MainStartupTest, MainSettingsThenTheOptionsOutcome)
{
    const TfrmStartupOp::Choice chosen { 5, 19200, true, false, true };
    const struct
    {
        const char *name;
        int iniPort, iniBeeper, iniBaud;
        int port, sound;
        const TfrmStartupOp::Choice *choice;
        int storedPort, storedBaud;
    } cases[] = {
        { "cancelled, port 9", 9, 7, 4800, 0, 0, nullptr, 0, 4800 },
        { "cancelled, port 3", 3, 2, 9600, 3, 2, nullptr, 3, 9600 },
        { "accepted", 3, 0, 1200, 3, 0, &chosen, 5, 19200 },
    };
    IniFile &ini = station().settings();
    const QString main = QStringLiteral("Main");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ini.writeInteger(main, QStringLiteral("CommPort"), c.iniPort);
        ini.writeInteger(main, QStringLiteral("Beeper"), c.iniBeeper);
        ini.writeInteger(main, QStringLiteral("CommBaud"), c.iniBaud);
        MainStartup s(station());
        s.loadMainSettings();
        EXPECT_EQ(s.CommPort(), c.port);
        EXPECT_EQ(s.AlarmSoundMode(), c.sound);
        QStringList onDisk = iniSectionOnDisk(iniPath(), main);
        EXPECT_TRUE(onDisk.contains(QStringLiteral("Beeper=%1").arg(c.sound)));
        EXPECT_TRUE(onDisk.contains(QStringLiteral("CommPort=%1").arg(c.iniPort)));

        s.storeOptions(c.choice);
        onDisk = iniSectionOnDisk(iniPath(), main);
        EXPECT_TRUE(onDisk.contains(QStringLiteral("CommPort=%1").arg(c.storedPort)));
        EXPECT_TRUE(onDisk.contains(QStringLiteral("CommBaud=%1").arg(c.storedBaud)));
        EXPECT_EQ(s.BackupOnExit(), c.choice != nullptr);
        EXPECT_EQ(station().portalisDB().ValidateOnStart, c.choice != nullptr);
    }
}

TEST_F(MainStartupTest, SwitchesOfTheSystemSettingsRow)
{
    // Before the row is read: no beep mode yet, and nothing to reload.
    EXPECT_EQ(start.BeepMode(), -1);
    EXPECT_FALSE(start.reloadAfterSystemSetting().has_value());

    const struct
    {
        Row row;
        int beep;
        bool floorPlan;
        bool photo;
        bool autoPhoto;
    } cases[] = {
        { { { "T_Beep", "2" }, { "T_FlrPlan", "Y" }, { "T_PHOTO", "Y" }, { "T_APHDISP", "Y" } }, 2, true, true, true },
        { { { "T_Beep", "x" }, { "T_FlrPlan", "N" }, { "T_PHOTO", "N" }, { "T_APHDISP", "N" } }, 0, false, false,
            false },
    };
    for (const auto &c : cases) {
        writeParams(c.row);
        EXPECT_EQ(start.readParams(), c.photo);
        EXPECT_EQ(start.BeepMode(), c.beep);
        EXPECT_EQ(start.FloorPlanOnAlarm(), c.floorPlan);
        EXPECT_EQ(station().globals().AutoPhotoDisplay, c.autoPhoto);

        // After the settings form the same switches, the automatic photo aside.
        station().globals().AutoPhotoDisplay = !c.autoPhoto;
        start.setFloorPlanOnAlarm(!c.floorPlan);
        EXPECT_EQ(start.reloadAfterSystemSetting(), std::optional<bool>(c.photo));
        EXPECT_EQ(start.BeepMode(), c.beep);
        EXPECT_EQ(start.FloorPlanOnAlarm(), c.floorPlan);
        EXPECT_EQ(station().globals().AutoPhotoDisplay, !c.autoPhoto);
    }
}

} // namespace
