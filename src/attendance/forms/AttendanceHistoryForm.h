#pragma once
// What the two attendance history viewers (daily and monthly) share: a view
// of the history table of the form's own, shown in the form's grid, so that
// Post History and the history reports always see every row; the history
// closed when the form closes; and the clearing of the whole history.

#include "store/StationTable.h"

#include <QDialog>

#include <functional>

class TableGrid;
class TPortalisDB;

class AttendanceHistoryForm : public QDialog
{
    Q_OBJECT
public:
    ~AttendanceHistoryForm() override;

    StationTable &view() { return m_view; }

protected:
    struct History
    {
        QString viewName; // the view's component name
        QString file; // the history table file
        void (TPortalisDB::*open)();
        void (TPortalisDB::*close)();
        // Makes the history table anew, empty.
        std::function<void(TPortalisDB &)> create;
    };
    AttendanceHistoryForm(QWidget *owner, History history);

    // The view opened afresh, in the order it had (date order at first).
    void openView();
    // The grid on the view, at its row; rowChanged follows.
    void reloadGrid();
    // The boxes of the current row.
    virtual void rowChanged() = 0;
    // "Confirm to clear History Table?"; on Yes the history is made anew,
    // empty (kept and told when another station has it open), and opened
    // (the view stays closed), and true comes back.
    bool clearHistory();

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

    TPortalisDB &m_db;
    StationTable m_view;
    TableGrid *m_grid = nullptr;
    bool m_closed = false;

private:
    void FormClose();

    History m_history;
};
