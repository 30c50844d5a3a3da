/*
 * Starts an external program on the help file and reports through failed() when that does not
 * work. Show() launches m_process and waits for the start; the finished signal later leads to
 * viewerFinished(), which judges the exit. m_process is kept after the program ends and replaced
 * by the next Show(), so running() tests its state as well as the pointer.
 */
#include "shell/HelpViewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

HelpViewer::HelpViewer(QObject *parent)
    : QObject(parent)
{ }

bool HelpViewer::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool HelpViewer::Show(const QString &filePath)
{
    if (running())
        return false;
    if (!QFileInfo(filePath).isFile()) {
        emit failed(filePath, QStringLiteral("The help file does not exist."), QString());
        return false;
    }
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProgram(m_launcher);
    m_process->setArguments({ filePath });
    QProcess *process = m_process;
    // The comparison drops a finished signal from a process that m_process no longer points to,
    // since viewerFinished() reads its results from m_process.
    connect(process, &QProcess::finished, this, [this, process, filePath] {
        if (process == m_process)
            viewerFinished(filePath);
    });
    m_process->start();
    if (m_process->waitForStarted())
        return true;
    // A process that never started emits no finished signal, so viewerFinished() adds no second
    // report to this one.
    const QString why = m_launcher + QStringLiteral(": ") + m_process->errorString();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(filePath)))
        return true;
    emit failed(filePath, QStringLiteral("No program on this computer can open the help file."), why);
    return false;
}

void HelpViewer::viewerFinished(const QString &filePath)
{
    if (m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0)
        return;
    // The handler's own words are the best reason there is ("no method
    // available for opening ...").
    QString detail;
    const QStringList said = QString::fromLocal8Bit(m_process->readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    if (!said.isEmpty())
        detail = said.constLast().trimmed();
    if (detail.isEmpty())
        detail = m_process->exitStatus() == QProcess::NormalExit
            ? m_launcher + QStringLiteral(" ended with code ") + QString::number(m_process->exitCode())
            : m_launcher + QStringLiteral(" stopped unexpectedly");
    emit failed(filePath, QStringLiteral("The help viewer could not open the help file."), detail);
}
