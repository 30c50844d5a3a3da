/*
 * Fills a two-column table that cannot be edited with the door names handed to the constructor,
 * one row for each in the order given, and applies the language whenever the window is shown. The
 * names are copied once, so a later change to the caller's list does not reach the open window.
 */
#include "attendance/forms/TViewListForm.h"

#include "ui/ApplyLanguage.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TViewListForm::TViewListForm(const QStringList &doors, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("ViewListForm"));
    setWindowTitle(QStringLiteral("Door List (for Attendance)"));
    m_grid = new QTableWidget(int(doors.size()), 2, this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("No."), QStringLiteral("Door Name") });
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnWidth(0, 64);
    m_grid->setColumnWidth(1, 137);
    for (int row = 0; row < doors.size(); ++row) {
        // The number is the row index plus one, so row 0 reads 1.
        m_grid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        m_grid->setItem(row, 1, new QTableWidgetItem(doors.at(row)));
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    resize(240, 300);
}

void TViewListForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyLanguage(this);
}
