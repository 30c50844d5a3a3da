#pragma once
// "Card User Time Attendance Compilation List": for one card user at a
// time, that user's monthly attendance rows (Kx7MTIME) and daily rows
// (Kx7DTIME), the user chosen in a tree of departments and their card users.
// The card user shown is the current row of the card display table; a
// double-click opens the quick card setting for the card of the node
// clicked. It changes no data; the daily rows are read through a view of
// its own.

#include "dbase/DbfQuery.h"
#include "store/StationTable.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TableGrid;
class TPortalisDB;

class TViewCardAttForm : public QDialog
{
    Q_OBJECT
public:
    explicit TViewCardAttForm(QWidget *owner = nullptr);
    ~TViewCardAttForm() override;

    QTreeWidget *TreeView1() const { return m_tree; }
    TableGrid *monthGrid() const { return m_monthGrid; }
    TableGrid *dailyGrid() const { return m_dailyGrid; }
    QWidget *pnlStatStr() const { return m_pnlStatStr; }
    QLineEdit *edtStatStr() const { return m_edtStatStr; }
    QLabel *heading() const { return m_heading; }
    DbfQuery &MonthQuery() { return m_month; }
    StationTable &dailyView() { return m_daily; }

    // Builds the tree and shows the records of the current card user.
    void FormShow();
    // Shows the records of the card user current in the card display table.
    void showCardRecords();

public slots:
    void TreeView1MouseDown(QTreeWidgetItem *item);
    void TreeView1DblClick(QTreeWidgetItem *item);
    void DetailSourceDataChange();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormClose();

    TPortalisDB &m_db;
    DbfQuery m_month;
    StationTable m_daily { QStringLiteral("CardAttDailyView") };
    QTreeWidget *m_tree;
    TableGrid *m_monthGrid;
    TableGrid *m_dailyGrid;
    QWidget *m_pnlStatStr;
    QLineEdit *m_edtStatStr;
    QLabel *m_heading;
    // The card whose records are shown.
    QString m_shownCard;
    bool m_closed = false;
};
