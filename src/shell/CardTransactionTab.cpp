/*
 * Shows the card users on the left and, on the right, the transactions of the current card on one
 * day. Moving the row, changing the date or pressing Refresh runs ShowCardTransactions(), which
 * takes the card from CardDBTable's current record, selects its rows from that day's file into
 * m_query and gives the query's table to the right grid. Opening the page reloads the card users,
 * and while the monitor runs it refreshes the transactions as well. A double click leaves through
 * the hooks, which the owner supplies and may leave empty.
 */
#include "shell/CardTransactionTab.h"

#include "dbase/DbfError.h"
#include "dbase/DbfQuery.h"
#include "platform/FileLookup.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QList<TableGridModel::Column> kCardUserColumns = {
    { QStringLiteral("T_CARDNO"), QStringLiteral("Card No") },
    { QStringLiteral("T_STAFFN"), QStringLiteral("Name") },
};
// The place of T_CARDNO in kCardUserColumns; the double click reads the card from this column, so
// the two must change together.
constexpr int kCardNoColumn = 0;

const QList<TableGridModel::Column> kTransactionColumns = {
    { QStringLiteral("TIME"), QStringLiteral("Time") },
    { QStringLiteral("CONTNAME"), QStringLiteral("Cont Name") },
    { QStringLiteral("DRNAME"), QStringLiteral("Dr Name") },
    { QStringLiteral("DEPT"), QStringLiteral("Dept") },
    { QStringLiteral("JOB"), QStringLiteral("Job Title") },
    { QStringLiteral("TRANS_DESC"), QStringLiteral("Tr Description") },
};

QFrame *makePanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

} // namespace

CardTransactionTab::CardTransactionTab(Station &station, QTabWidget *pages, QWidget *page, Hooks hooks)
    : QObject(page)
    , m_station(station)
    , m_pages(pages)
    , m_page(page)
    , m_hooks(std::move(hooks))
    , m_query(std::make_unique<DbfQuery>())
{
    setObjectName(QStringLiteral("CardTranList"));
    auto *row = new QWidget(page);
    auto *columns = new QHBoxLayout(row);
    columns->setContentsMargins(0, 0, 0, 0);

    m_panel11 = makePanel(row, "Panel11");
    // The user list keeps this width; the stretch given to Panel18 below lets the transactions
    // take the rest.
    m_panel11->setFixedWidth(300);
    auto *left = new QVBoxLayout(m_panel11);
    left->setContentsMargins(2, 2, 2, 2);
    m_cardUsers = new TableGrid(m_panel11);
    m_cardUsers->setObjectName(QStringLiteral("dbgCardUser"));
    m_cardUsers->gridModel()->setColumns(kCardUserColumns);
    // The grid works on the station's shared table, not a copy, so its current record is also the
    // one ShowCardTransactions() reads.
    m_cardUsers->setTable(&station.portalisDB().CardDBTable);
    left->addWidget(m_cardUsers);
    columns->addWidget(m_panel11);

    m_panel18 = makePanel(row, "Panel18");
    auto *right = new QVBoxLayout(m_panel18);
    right->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    auto *dateLabel = new QLabel(QStringLiteral("Transaction Date"), m_panel18);
    dateLabel->setObjectName(QStringLiteral("Label24"));
    m_date = new QDateEdit(m_panel18);
    m_date->setObjectName(QStringLiteral("DT1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_refresh = new QPushButton(QStringLiteral("&Refresh"), m_panel18);
    m_refresh->setObjectName(QStringLiteral("bbtnRefresh"));
    m_autoRefresh = new QCheckBox(QStringLiteral("Auto-Refresh"), m_panel18);
    m_autoRefresh->setObjectName(QStringLiteral("AutoRefresh"));
    bar->addWidget(dateLabel);
    bar->addWidget(m_date);
    bar->addWidget(m_refresh);
    bar->addWidget(m_autoRefresh);
    bar->addStretch(1);
    right->addLayout(bar);
    m_cardTrans = new TableGrid(m_panel18);
    m_cardTrans->setObjectName(QStringLiteral("dbgCardTran"));
    m_cardTrans->gridModel()->setColumns(kTransactionColumns);
    right->addWidget(m_cardTrans, 1);
    columns->addWidget(m_panel18, 1);
    // The page must already have a layout, since none is created here.
    page->layout()->addWidget(row);

    // Connected after all the widgets exist, so nothing done while building them starts a query.
    connect(m_refresh, &QPushButton::clicked, this, &CardTransactionTab::ShowCardTransactions);
    connect(m_date, &QDateEdit::dateChanged, this, &CardTransactionTab::ShowCardTransactions);
    connect(m_cardUsers, &TableGrid::rowMoved, this, &CardTransactionTab::ShowCardTransactions);
    connect(m_cardUsers, &QAbstractItemView::doubleClicked, this, &CardTransactionTab::dbgCardUserDblClick);
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        // The users are reloaded first, so that the transactions fetched next belong to the record
        // current after the reload.
        if (m_pages->currentWidget() == m_page)
            CardTranListShow();
        OnlinePagesChange();
    });
}

// Defaulted here, where DbfQuery is a complete type, as the unique_ptr needs in order to delete
// it.
CardTransactionTab::~CardTransactionTab() = default;

void CardTransactionTab::ShowCardTransactions()
{
    // The old result is taken off the grid first, so a closed card table or a day without a file
    // leaves it empty instead of showing the previous card's rows.
    m_cardTrans->setTable(nullptr);
    m_query->close();
    StationTable &cards = m_station.portalisDB().CardDBTable;
    if (!cards.isOpen())
        return;
    const QString logData = m_station.filePath(QStringLiteral("LOGDATA"));
    // Each day has its own file: "TR", then year, month and day as eight digits without
    // separators.
    const QString fileName
        = QStringLiteral("TR") + m_date->date().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DBF");
    try {
        // A day without a file is no error: no message comes and the list stays empty.
        if (FileLookup::exists(logData, fileName)) {
            const QString card
                = cards.hasRecord() ? cards.fieldByName(QStringLiteral("T_CARDNO")).asString() : QString();
            m_query->select(logData, fileName, DbfCondition::equal(QStringLiteral("CARDNO"), card));
            m_cardTrans->setTable(&m_query->table());
            m_cardTrans->reload();
        }
    } catch (const DbfError &error) {
        // The failure may come after the grid was given the table, so both the query and the grid
        // are cleared before the message.
        m_query->close();
        m_cardTrans->setTable(nullptr);
        ShowError(error.message(), m_page->window());
    }
    // Also reached after an error or without a day file, so the headings are in place over an
    // empty list too.
    ArrangeCardTab();
}

void CardTransactionTab::ArrangeCardTab()
{
    m_cardTrans->gridModel()->setColumns(kTransactionColumns);
    // The panels take their sizes from the page's layout: Panel18 the width
    // Panel11 leaves, both the page's height. None is fixed from the pages'
    // size of the moment, which may be one the window had before it was fitted
    // to the screen; the window could then never be narrower again.
}

void CardTransactionTab::ReloadCardUsers()
{
    // Called from a signal handler, and Qt does not support exceptions passing through its signal
    // delivery, so the error is shown here.
    try {
        m_cardUsers->reload();
    } catch (const DbfError &error) {
        ShowError(error.message(), m_page->window());
    }
}

void CardTransactionTab::OnlinePagesChange()
{
    // The page is recognised by its translated caption, so the tab's text must be the translation
    // of exactly this string. An empty monitorRunning hook counts as not running, and the
    // currentWidget() test covers a tab widget without pages.
    if (m_hooks.monitorRunning && m_hooks.monitorRunning() && m_pages->currentWidget()
        && m_pages->tabText(m_pages->currentIndex()) == Translate(QStringLiteral("Card User Transaction")))
        ShowCardTransactions();
}

void CardTransactionTab::CardTranListShow()
{
    // The columns are set before the reload, so the rows are read for the right fields.
    m_cardUsers->gridModel()->setColumns(kCardUserColumns);
    ReloadCardUsers();
}

void CardTransactionTab::dbgCardUserDblClick(const QModelIndex &index)
{
    // All the hooks are needed: with one missing, or finding cards disabled, the double click does
    // nothing.
    if (!m_hooks.findCardEnabled || !m_hooks.findCardEnabled() || !m_hooks.showCardInfo)
        return;
    // The card of the row clicked, as the grid lists it: CardDBTable is
    // shared, and an import or another window may have moved it since the
    // press. A card deleted meanwhile is told by the card information.
    const TableGridModel *model = m_cardUsers->gridModel();
    // The index may be older than the last reload, which can have left fewer rows.
    if (!index.isValid() || index.row() >= model->rowCount())
        return;
    const QString card = model->row(index.row()).texts.value(kCardNoColumn);
    // A row without a card number opens nothing.
    if (!card.isEmpty())
        m_hooks.showCardInfo(card);
}
