#pragma once
// The report forms over the day files (the transaction log report, the
// distribution report) are one shape: the day file location on the left, the
// "Time" group over the form's own criteria on the right, its buttons under
// both and the hidden progress panel last. While a report runs, Close and the
// window's close button do nothing.

#include "logs/LogReportParts.h"
#include "ui/FormDialog.h"

#include <QList>

class DayFileChooser;
class DbfError;
class QLabel;
class QLayout;
class QListWidget;
class QGroupBox;

class DayFileReportForm : public FormDialog
{
    Q_OBJECT
public:
    QListWidget *SourceFileListBox() const { return m_files; }
    DayFileChooser &files() { return *m_chooser; }
    bool running() const { return m_running; }

public slots:
    void bbnCloseClick();

protected:
    // The location and the time group; driveName names the location's drive box.
    DayFileReportForm(QWidget *owner, const QString &name, const QString &title, const char *driveName);

    void reject() override;
    // The progress panel and the form's layout, around the form's criteria and buttons.
    void layOut(QWidget *criteria, QLayout *buttons);
    // To before From: "Invalid data entry!", the focus on the From box at fault, and false.
    bool windowChecked();
    // The progress line names the day file being read; the window is redrawn.
    void showReading(const QString &path);
    // Each day file a run could not read, with its reason, one box each.
    void tellUnread(const QList<DbfError> &unread);

    DayFileChooser *m_chooser;
    QListWidget *m_files;
    QGroupBox *m_location;
    TimeWindowGroup m_time {};
    QWidget *m_progressPanel = nullptr;
    QLabel *m_lblProgress = nullptr;
    bool m_running = false;
};
