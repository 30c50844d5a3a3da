#pragma once
// A second program that writes a table beside a test (a helper of the test
// folder), run for one command: lines it is told go to its standard input,
// and every number it prints is the row it acknowledged, gathered as
// "who|number". Any other line it prints fails the test.

#include "HangBound.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

class WriterProcess
{
public:
    WriterProcess(const QString &program, const QStringList &arguments)
    {
        m_process.start(program, arguments);
        EXPECT_TRUE(m_process.waitForStarted(kHangBoundMs));
    }
    ~WriterProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kHangBoundMs);
        }
    }
    WriterProcess(const WriterProcess &) = delete;
    WriterProcess &operator=(const WriterProcess &) = delete;

    // The next line it printed.
    QString line()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(kHangBoundMs))
                return QStringLiteral("(no answer: %1)").arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    void say(const char *line)
    {
        m_process.write(line);
        EXPECT_TRUE(m_process.waitForBytesWritten(kHangBoundMs));
    }
    // Rows acknowledged so far ("who|seq"), read from its output.
    QStringList acknowledged(const QString &who)
    {
        while (m_process.canReadLine())
            take(who, QString::fromLatin1(m_process.readLine()).trimmed());
        return m_acked;
    }
    void waitForAcknowledged(const QString &who)
    {
        while (acknowledged(who).isEmpty())
            if (!m_process.waitForReadyRead(kHangBoundMs))
                return;
    }
    // Its output until it ends; the rows it acknowledged.
    QStringList finish(const QString &who)
    {
        if (m_process.state() != QProcess::NotRunning) {
            EXPECT_TRUE(m_process.waitForFinished(kHangBoundMs));
        }
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAllStandardError().toStdString();
        return acknowledged(who);
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(kHangBoundMs);
    }
    qint64 processId() const { return m_process.processId(); }
    bool running() { return m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(0); }
    // Takes in what it printed so far; with a wait, waits until it prints
    // more or ends.
    void poll(int waitMs = 0) { m_process.waitForReadyRead(waitMs); }

private:
    void take(const QString &who, const QString &line)
    {
        bool number = false;
        line.toInt(&number);
        if (number)
            m_acked << who + u'|' + line;
        else
            ADD_FAILURE() << "helper: " << line.toStdString();
    }
    QProcess m_process;
    QStringList m_acked;
};

// "" when found holds each expected row once and nothing else; else the rows
// missing and the rows too many.
inline std::string RowDifferences(QStringList found, const QStringList &expected)
{
    QStringList missing;
    for (const QString &row : expected)
        if (!found.removeOne(row))
            missing << row;
    if (missing.isEmpty() && found.isEmpty())
        return {};
    return QStringLiteral("%1 missing: %2 ...; %3 too many: %4 ...")
        .arg(missing.size())
        .arg(missing.mid(0, 10).join(u' '))
        .arg(found.size())
        .arg(found.mid(0, 10).join(u' '))
        .toStdString();
}
