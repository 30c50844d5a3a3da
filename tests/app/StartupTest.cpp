// Starts the real program on a fresh station folder and checks that it makes
// the station's folders, notes its start in the text log and keeps running.
// The program stops at its first question (whether the transaction server may
// run), which nobody answers here: what follows it, the options dialog, the
// tables, the login and the polling, is tested in the same process with the
// dialogs driven (tests/shell), so the program has no way of its own to be
// answered from outside.

#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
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
    ASSERT_TRUE(program.waitForStarted(kHangBoundMs));

    const QStringList folders { QStringLiteral("EXPORT"), QStringLiteral("SYSDATA"), QStringLiteral("OLDDATA"),
        QStringLiteral("BACKUP"), QStringLiteral("PHOTO"), QStringLiteral("LOGDATA"), QStringLiteral("FLOORPLAN") };
    EXPECT_TRUE(waitUntil([&] {
        return std::all_of(
            folders.begin(), folders.end(), [&](const QString &f) { return QDir(station + u'/' + f).exists(); });
    }));

    // Exactly one stamped start-up line, written once the station is ready.
    const QRegularExpression startLine(
        QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} \\[Application Start Up\\]\r\n\\z"));
    QByteArray log;
    EXPECT_TRUE(waitUntil([&] {
        QFile file(station + QStringLiteral("/Portalisv5.Log"));
        if (file.open(QIODevice::ReadOnly))
            log = file.readAll();
        return startLine.match(QString::fromLatin1(log)).hasMatch();
    })) << log.toStdString();

    // The communication object, made before the question, noted its start in a day file.
    const QDir logData(station + QStringLiteral("/LOGDATA"));
    EXPECT_TRUE(waitUntil([&] { return !logData.entryList({ QStringLiteral("TR*.DBF") }, QDir::Files).isEmpty(); }));
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(5000);
}
