// The station's alarm sound file as the real outputs meet it on the sounding
// ticks of a pending alarm: a file that plays goes to the media player; one
// that is missing, is no wave, holds no sound or cannot be read gives way to
// the system sound on every sounding tick, and the text log says once which
// file and why.

#include "SineWave.h"
#include "TempStation.h"
#include "TextLog.h"

#include "shell/AlarmSoundOutput.h"
#include "shell/AlarmSounder.h"
#include "store/SystemSound.h"

#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

AlarmSounder::Inputs soundingAlarm()
{
    AlarmSounder::Inputs in;
    in.monitorRunning = true;
    in.alarmPending = true;
    in.alarmSoundMode = 1; // "Sound on": every tick sounds
    in.beepMode = 2; // the sound file device
    return in;
}

struct FileCase
{
    const char *what;
    // Writes the file into the folder; nothing for a missing one.
    std::function<void(const QString &folder)> make;
    bool plays;
    bool told; // the text log names the file
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(AlarmSoundFile, AFileThatCannotBePlayedGivesWayToTheSystemSoundAndIsToldOnce)
{
    const QByteArray sound = SineWav(700, 2);
    const FileCase cases[] = {
        { "a sound file", [&](const QString &f) { writeFile(f + "/ALARM.WAV", sound); }, true, false },
        { "spelt in other case", [&](const QString &f) { writeFile(f + "/alarm.wav", sound); }, true, false },
        { "missing", [](const QString &) {}, false, false },
        { "plain text", [](const QString &f) { writeFile(f + "/ALARM.WAV", "this is not a sound\r\n"); }, false, true },
        { "cut short after its header", [&](const QString &f) { writeFile(f + "/ALARM.WAV", sound.left(44)); }, false,
            true },
        { "cut short in its header", [&](const QString &f) { writeFile(f + "/ALARM.WAV", sound.left(30)); }, false,
            true },
        { "empty", [](const QString &f) { writeFile(f + "/ALARM.WAV", {}); }, false, true },
        { "unreadable", [](const QString &f) { QDir(f).mkdir("ALARM.WAV"); }, false, true },
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.what);
        TempStation temp;
        c.make(temp.folder());
        QStringList sounds;
        SetSystemSoundPlayer([&sounds](const QString &name) { sounds << name; });
        {
            QWidget window;
            QWidget panel(&window);
            AlarmSoundOutput output(temp.folder(), &window, &panel);
            AlarmSounder sounder(output);
            for (int tick = 1; tick <= 3; ++tick) {
                SCOPED_TRACE(tick);
                const qsizetype before = sounds.size();
                sounder.tick(soundingAlarm());
                EXPECT_EQ(sounds.size() - before, c.plays ? 0 : 1);
                if (c.plays)
                    EXPECT_FALSE(output.MediaPlayer1()->source().isEmpty());
            }
        }
        SetSystemSoundPlayer({});
        for (const QString &name : sounds)
            EXPECT_EQ(name, "SystemExclamation");
        const QString log = ReadTextLog(temp.station());
        EXPECT_EQ(log.count(QStringLiteral("ALARM.WAV")), c.told ? 1 : 0) << log.toStdString();
    }
}

TEST(AlarmSoundFile, AFileMendedWhileTheAlarmSoundsPlaysAtTheNextTickAndANewFaultIsToldAgain)
{
    TempStation temp;
    const QString path = temp.folder() + "/ALARM.WAV";
    QStringList sounds;
    SetSystemSoundPlayer([&sounds](const QString &name) { sounds << name; });
    {
        QWidget window;
        QWidget panel(&window);
        AlarmSoundOutput output(temp.folder(), &window, &panel);
        AlarmSounder sounder(output);
        const struct
        {
            QByteArray bytes;
            bool plays;
        } steps[] = { { "RIFF", false }, { SineWav(700, 2), true }, { "RIFF", false } };
        for (const auto &step : steps) {
            writeFile(path, step.bytes);
            const qsizetype before = sounds.size();
            sounder.tick(soundingAlarm());
            EXPECT_EQ(sounds.size() - before, step.plays ? 0 : 1);
        }
    }
    SetSystemSoundPlayer({});
    EXPECT_EQ(ReadTextLog(temp.station()).count(QStringLiteral("ALARM.WAV")), 2);
}
