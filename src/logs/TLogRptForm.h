#pragma once
// "Transaction Log Report": the operator picks day files, narrows their
// records by a time window, card and name ranges, transaction types,
// departments, job titles, controllers and doors, and prints them
// (TR_logForm) or writes each file's records to a CSV file. The same form
// opens the log preview and rebuilds the selected past day files. The
// selection itself is TransLogFilter; the run TransLogReport; the rebuild
// DayFileRebuild.

#include "logs/DayFileReportForm.h"
#include "logs/TransLogFilter.h"

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QSpinBox;
class ReportRange;

class TLogRptForm : public DayFileReportForm
{
    Q_OBJECT
public:
    explicit TLogRptForm(QWidget *owner = nullptr);
    ~TLogRptForm() override;

    // The pause before the report is shown (the old form's 800 ms); tests set 0.
    int ReportPauseMs = 800;

    TransLogFilter &filter() { return m_filter; }

public slots:
    void SourceFileListBoxClick();
    void bbnReportClick();
    void bbnExportLogClick();
    void bbnRebuildClick();
    void bbnPreviewClick();
    void bbnTrnTypeClick();
    void bbnDepartClick();
    void bbnTitleClick();
    void bbnControllerClick();
    void bbnDoorClick();
    // A spin edit left empty: "Invalid blank data entry!" and its default back.
    void spinEditExit(QSpinBox *edit);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadNameLists();
    void editNameList(TransLogFilter::NameList &list, const QString &caption);
    // Validates the window and takes the boxes into the filter; false (with
    // the box shown and the focus moved) when To is before From.
    bool prepareFilter();
    void showProgress(bool shown);

    TransLogFilter m_filter;
    QPushButton *m_startCard, *m_endCard, *m_startName, *m_endName;
    ReportRange *m_cards;
    ReportRange *m_names;
    QCheckBox *m_allCard, *m_allName, *m_allTypes, *m_allDepart, *m_allJob, *m_allCtrl, *m_allDoor;
    QPushButton *m_report, *m_export, *m_close;
    QProgressBar *m_copyBar;
    QComboBox *m_sortBy;
    bool m_lastQueryHasRecords = false;
};
