// Starts the real program on a fresh station folder and checks that it makes
// the station's folders, notes its start in the text log and keeps running.
// The program stops at its first question (whether the transaction server may
// run), which nobody answers here: what follows it, the options dialog, the
// tables, the login and the polling, is tested in the same process with the
// dialogs driven (tests/shell), so the program has no way of its own to be
// answered from outside.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(Startup, MakesTheStationFoldersOnAFreshFolder)
{
    QTemporaryDir dir;
    const QString station = dir.filePath(QStringLiteral("station"));
    QProcess program;
    program.setProgram(QStringLiteral(PORTALIS_BINARY_DIR "/portalis"));
    program.setArguments(
        { QStringLiteral("--station"), station, QStringLiteral("-platform"), QStringLiteral("offscreen") });
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));

    const QStringList folders { QStringLiteral("EXPORT"), QStringLiteral("SYSDATA"), QStringLiteral("OLDDATA"),
        QStringLiteral("BACKUP"), QStringLiteral("PHOTO"), QStringLiteral("LOGDATA"), QStringLiteral("FLOORPLAN") };
    bool allThere = false;
    for (int i = 0; i < 200 && !allThere; ++i) {
        allThere = std::all_of(
            folders.begin(), folders.end(), [&](const QString &f) { return QDir(station + u'/' + f).exists(); });
        if (!allThere)
            QThread::msleep(50);
    }
    EXPECT_TRUE(allThere);

    // Exactly one stamped start-up line, written once the station is ready.
    const QRegularExpression startLine(
        QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} \\[Application Start Up\\]\r\n\\z"));
    QByteArray log;
    for (int i = 0; i < 200 && !startLine.match(QString::fromLatin1(log)).hasMatch(); ++i) {
        QThread::msleep(50);
        QFile file(station + QStringLiteral("/Portalisv5.Log"));
        if (file.open(QIODevice::ReadOnly))
            log = file.readAll();
    }
    EXPECT_TRUE(startLine.match(QString::fromLatin1(log)).hasMatch()) << log.toStdString();

    // The communication object, made before the question, noted its start in a day file.
    const QDir logData(station + QStringLiteral("/LOGDATA"));
    bool dayFile = false;
    for (int i = 0; i < 200 && !dayFile; ++i) {
        dayFile = !logData.entryList({ QStringLiteral("TR*.DBF") }, QDir::Files).isEmpty();
        if (!dayFile)
            QThread::msleep(50);
    }
    EXPECT_TRUE(dayFile);
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(5000);
}
