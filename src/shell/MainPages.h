#pragma once
// The main window's pages (OnlinePages): "Latest Transaction List", "Latest
// Alarm List", "Door List", "Controller List", "Floor Plan" and "Card User
// Transaction", each with a vertical layout for the piece that fills it.

#include <QTabWidget>

class MainPages : public QTabWidget
{
    Q_OBJECT
public:
    enum Page { Transactions, Alarms, Doors, Controllers, FloorPlan, Cards };

    explicit MainPages(QWidget *parent);

    QWidget *page(Page which) const { return widget(which); }
    // Adds a widget under the ones already on the page.
    void place(Page which, QWidget *piece);
};
