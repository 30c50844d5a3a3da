/*
 * Gives the day file report forms their common frame and their conduct during a run. The
 * constructor makes the file list and the time boxes; layOut() must follow, since the progress
 * line that showReading() writes to exists only from then on. Both ways of closing look at
 * m_running, which has to be true for as long as a report is being read.
 */
#include "logs/DayFileReportForm.h"

#include "dbase/DbfError.h"
#include "logs/DayFileChooser.h"
#include "logs/TransLogFilter.h"
#include "store/MessageService.h"
#include "store/Translate.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

DayFileReportForm::DayFileReportForm(QWidget *owner, const QString &name, const QString &title, const char *driveName)
    : FormDialog(owner)
{
    setObjectName(name);
    setWindowTitle(title);
    const DayFileLocation location
        = MakeDayFileLocation(this, driveName, "SourcetDirectoryListBox", "SourceFileListBox");
    m_location = location.group;
    m_files = location.files;
    m_chooser = location.chooser;
    m_time = MakeTimeWindowGroup(this);
}

void DayFileReportForm::layOut(QWidget *criteria, QLayout *buttons)
{
    m_progressPanel = MakeReportProgress(this, m_lblProgress);
    LayOutReportForm(this, m_location, m_time.group, criteria, buttons, m_progressPanel);
}

bool DayFileReportForm::windowChecked()
{
    using F = TransLogFilter::WindowFault;
    const F fault = TransLogFilter::checkWindow(
        m_time.shh->value(), m_time.smm->value(), m_time.ehh->value(), m_time.emm->value());
    if (fault == F::None)
        return true;
    ShowError(QStringLiteral("Invalid data entry!"), this);
    (fault == F::FromHour ? m_time.shh : m_time.smm)->setFocus();
    return false;
}

void DayFileReportForm::showReading(const QString &path)
{
    m_lblProgress->setText(Translate(QStringLiteral("Generating Report ...")) + QFileInfo(path).fileName());
    // Without this the new text might not be painted while the run keeps the thread busy. It also
    // delivers clicks in the middle of the run, which is why closing depends on m_running.
    QApplication::processEvents();
}

void DayFileReportForm::tellUnread(const QList<DbfError> &unread)
{
    for (const DbfError &e : unread)
        ShowError(e.message(), this);
}

void DayFileReportForm::bbnCloseClick()
{
    if (!m_running)
        accept();
}

// In a QDialog both Escape and the window's close button arrive here, so this one test holds the
// form open.
void DayFileReportForm::reject()
{
    if (!m_running)
        QDialog::reject();
}
