#pragma once
// The grid of a live list (the main window's OnlineTransactionScreen and
// OnlineAlarmMonitor): one row per entry of its model under a header row,
// whole rows selected, nothing editable, drawn by LiveListDelegate and
// LiveListHeader. A double click or Enter asks for the card of the current
// row (rowActivated); the header row does not.

#include <QTableView>

class LiveTransactionModel;
class QFontMetrics;

class LiveTransactionGrid : public QTableView
{
    Q_OBJECT
public:
    LiveTransactionGrid(LiveTransactionModel *model, const QString &name, QWidget *parent = nullptr);

    LiveTransactionModel *liveModel() const { return m_model; }
    // Header texts (translated) and column widths: each column at least as
    // wide as its set width, and wide enough in the fonts in use for its
    // header and, where its values have one length, for any value. A column
    // then grows for a longer text of a new entry (a transaction's
    // description, a name), so that no entry is cut.
    void SetListHeaders();
    // Space a cell's text needs besides its own width: the 2 pixels before
    // it, a little room after it and the grid line.
    static constexpr int TextMargin = 6;
    // The widest a fixed-width value of the column draws in this font.
    static int SampleWidth(const QFontMetrics &metrics, int column);
    // Row 0 is the first entry; the row is scrolled into view.
    void SelectRow(int row);
    // The current row, -1 when there is none.
    int CurrentRow() const;

signals:
    void rowActivated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Widens the columns that the texts of entries first to last do not fit.
    void fitEntries(int first, int last);
    void fitNewestEntry();

    LiveTransactionModel *m_model;
};
