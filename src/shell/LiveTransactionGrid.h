#pragma once
// The grid of a live list (the main window's OnlineTransactionScreen and
// OnlineAlarmMonitor): one row per entry of its model under a header row,
// whole rows selected, nothing editable, drawn by LiveListDelegate and
// LiveListHeader. A double click or Enter asks for the card of the current
// row (rowActivated); the header row does not.

#include <QTableView>

class LiveTransactionModel;

class LiveTransactionGrid : public QTableView
{
    Q_OBJECT
public:
    LiveTransactionGrid(LiveTransactionModel *model, const QString &name, QWidget *parent = nullptr);

    LiveTransactionModel *liveModel() const { return m_model; }
    // Header texts (translated) and column widths.
    void SetListHeaders();
    // Row 0 is the first entry; the row is scrolled into view.
    void SelectRow(int row);
    // The current row, -1 when there is none.
    int CurrentRow() const;

signals:
    void rowActivated();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    LiveTransactionModel *m_model;
};
