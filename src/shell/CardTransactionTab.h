#pragma once
// The main window's page "Card User Transaction": the card users on the left
// (dbgCardUser over CardDBTable) and, on the right, the transactions of the
// selected card on the day chosen in DT1 (dbgCardTran, read-only, over the
// rows of that day's file LOGDATA/TR<yyyymmdd>.DBF whose CARDNO is the
// card's). The transactions follow the card selected in the grid, never the
// card just swiped; the live intake refreshes them while AutoRefresh is
// ticked. A double click on a card user asks the window for the card
// information of that row's card.

#include <QObject>

#include <functional>
#include <memory>

class DbfQuery;
class QCheckBox;
class QDateEdit;
class QFrame;
class QModelIndex;
class QPushButton;
class QTabWidget;
class Station;
class TableGrid;

class CardTransactionTab : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        // MonitorRunning of the main window.
        std::function<bool()> monitorRunning;
        // Whether sbFindCard is enabled.
        std::function<bool()> findCardEnabled;
        // The window's card information of a card number.
        std::function<void(const QString &card)> showCardInfo;
    };

    // Fills page (a page of pages with a vertical layout).
    CardTransactionTab(Station &station, QTabWidget *pages, QWidget *page, Hooks hooks);
    ~CardTransactionTab() override;

    TableGrid *dbgCardUser() const { return m_cardUsers; }
    TableGrid *dbgCardTran() const { return m_cardTrans; }
    QPushButton *bbtnRefresh() const { return m_refresh; }
    QDateEdit *DT1() const { return m_date; }
    QCheckBox *AutoRefresh() const { return m_autoRefresh; }
    QFrame *Panel11() const { return m_panel11; }
    QFrame *Panel18() const { return m_panel18; }
    QWidget *CardTranList() const { return m_page; }

    // The day's transactions of the card CardDBTable stands on.
    void ShowCardTransactions();
    // Column titles translated; the two panels follow the page's size.
    void ArrangeCardTab();
    // The card users read again from CardDBTable (after it was reopened).
    void ReloadCardUsers();
    // The pages' OnChange: the transactions when this page comes up.
    void OnlinePagesChange();
    // The page's OnShow: the card users' column titles translated.
    void CardTranListShow();
    // The window's card information of the card user double-clicked.
    void dbgCardUserDblClick(const QModelIndex &index);

private:
    Station &m_station;
    QTabWidget *m_pages;
    QWidget *m_page;
    Hooks m_hooks;
    std::unique_ptr<DbfQuery> m_query;
    QFrame *m_panel11;
    QFrame *m_panel18;
    TableGrid *m_cardUsers;
    TableGrid *m_cardTrans;
    QPushButton *m_refresh;
    QDateEdit *m_date;
    QCheckBox *m_autoRefresh;
};
