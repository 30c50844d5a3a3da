#pragma once
// "Daily Time Attendance Setting": the operator's window on the daily
// attendance records of Kx7DTIME. A grid with a three-tab detail pane, a
// sort and a group on the STATUS flags, and the operations Rebuild, Clear
// Table, Find, Post History, View History, Export and the authorisation of
// one record (double-click or Enter). It never edits a row itself.
//
// The sort and the group live on a view of Kx7DTIME of the browser's own:
// the rebuild, the posts and the reports, which read the shared components,
// always see every row. Clear by Date, Post History and Export act on the
// rows the group shows.

#include "store/StationTable.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class TableGrid;
class TPortalisDB;

class TViewTimeAttForm : public QDialog
{
    Q_OBJECT
public:
    explicit TViewTimeAttForm(QWidget *owner = nullptr);
    ~TViewTimeAttForm() override;

    TableGrid *dbgDAtt() const { return m_grid; }
    QTabWidget *pgcDAtt() const { return m_pages; }
    QComboBox *cmbEType() const { return m_eType; }
    QComboBox *cmbSortBy() const { return m_sortBy; }
    QComboBox *cmbGroupBy() const { return m_groupBy; }
    QLabel *ProgressStatus() const { return m_progress; }
    // The browser's own view of the daily table.
    StationTable &view() { return m_view; }
    // The display panel of a field on a tab (0 to 2), e.g. (0, "TIMEIN").
    QLabel *panel(int tab, const QString &field) const;
    QDateEdit *datePicker(int tab, int which) const;
    const QString &title() const { return m_title; }

public slots:
    void RebuildBtnClick();
    void bbnClearClick();
    void FindBtnClick();
    void bbnPostMstClick();
    void bbnViewMstClick();
    void bbnSaveTextClick();
    void cmbSortByChange();
    void cmbGroupByChange();
    void bbnShiftNoClick();
    void dbgDAttDblClick();
    // Refreshes the detail pane from the current row.
    void dscDAttDataChange();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    void openView(const QString &index);
    // The daily tables and the view open again after a step that closed
    // them, whether it did its work or not; a table error is shown.
    void reopenView(const QString &index);
    void reloadGrid();
    QString dialogCaption(const char *word) const;
    QLabel *addPanel(QWidget *parent, int tab, const QString &field);

    TPortalisDB &m_db;
    StationTable m_view { QStringLiteral("TimeAttView") };
    TableGrid *m_grid;
    QTabWidget *m_pages;
    QComboBox *m_eType;
    QComboBox *m_sortBy;
    QComboBox *m_groupBy;
    QLabel *m_progress;
    QHash<QString, QLabel *> m_panels; // "tab:FIELD"
    QDateEdit *m_dates[3][2] = {};
    QString m_title;
    bool m_closed = true; // until shown: the shared tables are not ours to close
};
