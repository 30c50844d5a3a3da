#pragma once
// "Door List (for Attendance)": the doors whose swipes count for attendance
// under "Selected Doors", numbered from 1, read-only.

#include <QDialog>
#include <QStringList>

class QTableWidget;

class TViewListForm : public QDialog
{
    Q_OBJECT
public:
    TViewListForm(const QStringList &doors, QWidget *owner = nullptr);

    QTableWidget *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTableWidget *m_grid;
};
