#include "shell/HelpViewer.h"

#include <QDesktopServices>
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
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProgram(m_launcher);
    m_process->setArguments({ filePath });
    m_process->start();
    if (m_process->waitForStarted())
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}
