#pragma once
// "Transaction Log Report": the operator picks day files, narrows their
// records by a time window, card and name ranges, transaction types,
// departments, job titles, controllers and doors, and prints them
// (TR_logForm) or writes each file's records to a CSV file. The same form
// opens the log preview and rebuilds the selected past day files. The
// selection itself is TransLogFilter; the run TransLogReport; the rebuild
// DayFileRebuild.

#include "logs/TransLogFilter.h"

#include "logs/LogReportParts.h"

#include <QDialog>

class DayFileChooser;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;
class ReportRange;

class TLogRptForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLogRptForm(QWidget *owner = nullptr);
    ~TLogRptForm() override;

    // The pause before the report is shown (the old form's 800 ms); tests set 0.
    int ReportPauseMs = 800;

    TransLogFilter &filter() { return m_filter; }
    DayFileChooser &files() { return *m_chooser; }
    QListWidget *SourceFileListBox() const { return m_files; }
    bool running() const { return m_running; }

public slots:
    void SourceFileListBoxClick();
    void bbnReportClick();
    void bbnExportLogClick();
    void bbnRebuildClick();
    void bbnPreviewClick();
    void bbnCloseClick();
    void bbnTrnTypeClick();
    void bbnDepartClick();
    void bbnTitleClick();
    void bbnControllerClick();
    void bbnDoorClick();
    // A spin edit left empty: "Invalid blank data entry!" and its default back.
    void spinEditExit(QSpinBox *edit);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void loadNameLists();
    void editNameList(TransLogFilter::NameList &list, const QString &caption);
    // Validates the window and takes the boxes into the filter; false (with
    // the box shown and the focus moved) when To is before From.
    bool prepareFilter();
    void showProgress(bool shown);

    TransLogFilter m_filter;
    DayFileChooser *m_chooser;
    QListWidget *m_files;
    TimeWindowGroup m_time {};
    QPushButton *m_startCard, *m_endCard, *m_startName, *m_endName;
    ReportRange *m_cards;
    ReportRange *m_names;
    QCheckBox *m_allCard, *m_allName, *m_allTypes, *m_allDepart, *m_allJob, *m_allCtrl, *m_allDoor;
    QPushButton *m_report, *m_export, *m_close;
    QWidget *m_progressPanel;
    QLabel *m_lblProgress;
    QProgressBar *m_copyBar;
    QComboBox *m_sortBy;
    bool m_running = false;
    bool m_lastQueryHasRecords = false;
};
