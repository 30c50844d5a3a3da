/*
 * Shows departments and their card users in a tree, with the monthly and daily records of one card
 * beside it. FormShow() fills the tree from two shared tables. A press on a node moves the shared
 * card table to that card, and showCardRecords() then reads the current row and reloads both
 * grids. A double click opens the card's own form. The monthly and daily tables are held by this
 * form and released by FormClose(), which both done() and the destructor call.
 */
#include "attendance/forms/TViewCardAttForm.h"

#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCardNo = QStringLiteral("T_CARDNO");
// The card number of a card user's node.
constexpr int kCardRole = Qt::UserRole;

} // namespace

// A current station must exist before this form is made, since both its database and its language
// setting are read here.
TViewCardAttForm::TViewCardAttForm(QWidget *owner)
    : QDialog(owner)
    , m_db(Station::current()->portalisDB())
{
    setObjectName(QStringLiteral("TViewCardAttForm"));
    setWindowTitle(QStringLiteral("Card User Time Attendance Compilation List"));
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(QStringLiteral("Card User and Time Attendance Record Listing"), this);
    m_heading->setObjectName(QStringLiteral("pnlHeading"));
    m_heading->setFrameShape(QFrame::Panel);
    layout->addWidget(m_heading);

    auto *body = new QHBoxLayout;
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(m_tree, 1);

    auto *right = new QVBoxLayout;
    auto *monthly = new QGroupBox(QStringLiteral("Monthly Time Attendance Record"), this);
    auto *monthlyLayout = new QVBoxLayout(monthly);
    m_monthGrid = new TableGrid(monthly);
    m_monthGrid->setObjectName(QStringLiteral("dbgMonth"));
    m_monthGrid->setToolTip(QStringLiteral("Monthly Summary"));
    m_monthGrid->gridModel()->setColumns(
        { { QStringLiteral("CMONTH"), QStringLiteral("Month") }, { QStringLiteral("EICOUNT"), QStringLiteral("EI") },
            { QStringLiteral("EOCOUNT"), QStringLiteral("EO") }, { QStringLiteral("LICOUNT"), QStringLiteral("LI") },
            { QStringLiteral("LOCOUNT"), QStringLiteral("LO") }, { QStringLiteral("ICCOUNT"), QStringLiteral("IC") },
            { QStringLiteral("ABCOUNT"), QStringLiteral("AB") }, { QStringLiteral("LVCOUNT"), QStringLiteral("LV") },
            { QStringLiteral("NWCOUNT"), QStringLiteral("NW") }, { QStringLiteral("OTCOUNT"), QStringLiteral("OT") },
            { QStringLiteral("TOTALWH"), QStringLiteral("Total Work") },
            { QStringLiteral("TOTALOT"), QStringLiteral("Total OT") } });
    monthlyLayout->addWidget(m_monthGrid);
    right->addWidget(monthly);

    auto *daily = new QGroupBox(QStringLiteral("Daily Time Attendance Records"), this);
    auto *dailyLayout = new QVBoxLayout(daily);
    m_dailyGrid = new TableGrid(daily);
    m_dailyGrid->setObjectName(QStringLiteral("dbgDaily"));
    m_dailyGrid->setToolTip(QStringLiteral("Daily Summary"));
    // The order matters: STATSTR is column 7 and BSTATSTR column 8, counted from 0, and
    // multi-language mode hides them by those numbers. A column added before them shifts both.
    m_dailyGrid->gridModel()->setColumns({ { QStringLiteral("DATEIN"), QStringLiteral("Date In") },
        { QStringLiteral("TIMEIN"), QStringLiteral("Rec. In") },
        { QStringLiteral("TIMEOUT"), QStringLiteral("Rec.Out") },
        { QStringLiteral("ATIMEIN"), QStringLiteral("Auth. In") },
        { QStringLiteral("ATIMEOUT"), QStringLiteral("Auth. Out") },
        { QStringLiteral("WORKEDH"), QStringLiteral("Work Hour") },
        { QStringLiteral("OTH"), QStringLiteral("OT Time") }, { QStringLiteral("STATSTR"), QStringLiteral("Status") },
        { QStringLiteral("BSTATSTR"), QStringLiteral("Meal Break Status") } });
    dailyLayout->addWidget(m_dailyGrid);
    m_pnlStatStr = new QWidget(daily);
    m_pnlStatStr->setObjectName(QStringLiteral("pnlStatStr"));
    auto *statRow = new QHBoxLayout(m_pnlStatStr);
    statRow->addWidget(new QLabel(QStringLiteral("Status"), m_pnlStatStr));
    m_edtStatStr = new QLineEdit(m_pnlStatStr);
    m_edtStatStr->setObjectName(QStringLiteral("edtStatStr"));
    m_edtStatStr->setReadOnly(true);
    statRow->addWidget(m_edtStatStr);
    dailyLayout->addWidget(m_pnlStatStr);
    right->addWidget(daily);
    body->addLayout(right, 2);
    layout->addLayout(body, 1);
    // Room for a screenful of rows in each list.
    resize(720, 560);

    // Qt sends the press before the double click, so the grids usually show the pressed card by
    // the time the double click is handled.
    connect(m_tree, &QTreeWidget::itemPressed, this, &TViewCardAttForm::TreeView1MouseDown);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TViewCardAttForm::TreeView1DblClick);
    // Keeps the status text below the grid in step with the row the operator moves to.
    connect(m_dailyGrid, &TableGrid::rowMoved, this, &TViewCardAttForm::DetailSourceDataChange);

    // In multi-language mode the status texts are shown
    // translated below the grid instead of in its columns.
    if (Station::current()->globals().LMultiLanguage) {
        m_dailyGrid->setColumnHidden(7, true);
        m_dailyGrid->setColumnHidden(8, true);
        m_pnlStatStr->setVisible(true);
    } else {
        m_pnlStatStr->setVisible(false);
    }
}

TViewCardAttForm::~TViewCardAttForm()
{
    // Covers a form destroyed without passing through done(). After a normal close this call
    // returns at once.
    FormClose();
}

void TViewCardAttForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system shows the form again when a window that covered it
    // closes (a preview, a box): no new opening, and what the operator chose
    // stays.
    if (event->spontaneous())
        return;
    FormShow();
}

void TViewCardAttForm::done(int result)
{
    // Qt's accept(), reject() and the window's close button all end in done(), so the tables are
    // released however the dialog is closed.
    FormClose();
    QDialog::done(result);
}

void TViewCardAttForm::FormClose()
{
    if (m_closed)
        return;
    // Set first, so that a second call does nothing. The grids then let go of their tables before
    // those are closed, so that neither grid is left pointing at a closed table.
    m_closed = true;
    m_monthGrid->setTable(nullptr);
    m_dailyGrid->setTable(nullptr);
    m_month.close();
    m_daily.close();
}

void TViewCardAttForm::FormShow()
{
    // Lets FormClose() work again when the same form object is opened another time.
    m_closed = false;
    StationTable &cards = m_db.CardDispTable;
    if (!cards.active()) {
        // An empty name means the card display table was never set up, so the database opens it; a
        // table that has its name is only opened again.
        if (cards.tableName().isEmpty())
            m_db.OpenCardDisplayTables();
        else
            cards.open();
    }
    if (!m_db.DepartTable.active())
        m_db.OpenDepartTable();
    StationTable &departs = m_db.DepartTable;
    cards.first();
    departs.first();
    m_tree->clear();
    // The whole card table is walked again for each department, so 10 departments and 500 cards
    // mean 5000 rows read. Names must match exactly, and a card whose department is not in the
    // table gets no node.
    for (; !departs.eof() && departs.hasRecord(); departs.next()) {
        const QString name = departs.fieldByName(QStringLiteral("T_NAME")).asString();
        auto *node = new QTreeWidgetItem(m_tree, { name });
        for (cards.first(); !cards.eof() && cards.hasRecord(); cards.next()) {
            if (cards.fieldByName(QStringLiteral("T_DEPART")).asString() != name)
                continue;
            const QString card = cards.fieldByName(kCardNo).asString();
            // The node text starts with the card number, which the press handler cuts out again as
            // its search key. The role data holds the number alone, for the double click. A change
            // to this text must keep the number in front.
            auto *item = new QTreeWidgetItem(
                node, { card + QLatin1Char(' ') + cards.fieldByName(QStringLiteral("T_STAFFN")).asString() });
            item->setData(0, kCardRole, card);
        }
    }
    showCardRecords();
    ApplyLanguage(this);
}

void TViewCardAttForm::showCardRecords()
{
    StationTable &cards = m_db.CardDispTable;
    if (!cards.active())
        return;
    // The card comes from the current row of the shared table, so callers must place that row
    // first. It is also remembered for a double click on an empty department. Without a current
    // record the card is an empty string.
    const QString card = cards.hasRecord() ? cards.fieldByName(kCardNo).asString() : QString();
    m_shownCard = card;
    // The grid lets go of the old table before select() replaces its contents, and takes it back
    // only once the new rows are ready.
    m_monthGrid->setTable(nullptr);
    try {
        m_month.select(m_db.SysDataPath(), QStringLiteral("Kx7MTIME.DBF"),
            DbfCondition::equal(QStringLiteral("CARDNO"), card), { QStringLiteral("IFIELD") });
        m_monthGrid->setTable(&m_month.table());
        m_monthGrid->reload();
    } catch (const DbfError &error) {
        // No monthly table yet is an empty grid; any other failure (a work
        // table the disk refused) would show too few months without a word.
        m_month.close();
        m_monthGrid->gridModel()->clear();
        if (error.code() != DbfError::FileNotFound)
            ShowError(error.message(), this);
    }
    m_dailyGrid->setTable(nullptr);
    try {
        // The table is closed and set up anew for each card, so the new filter never meets a table
        // left open for the previous one.
        m_daily.close();
        m_daily.setDatabasePath(m_db.SysDataPath());
        m_daily.setTableName(QStringLiteral("Kx7DTIME.DBF"));
        m_daily.setIndexName(QStringLiteral("I_DATE"));
        m_daily.open();
        // The card is captured by value because the table goes on using the filter after this
        // function has returned.
        m_daily.setFilter([card](DbfTable &t) { return t.fieldByName(QStringLiteral("CARDNO")).asString() == card; });
        m_dailyGrid->setTable(&m_daily);
        m_dailyGrid->reload();
        m_dailyGrid->followTable();
    } catch (const DbfError &) {
        m_daily.close();
        m_dailyGrid->gridModel()->clear();
    }
    // Called directly so that the status text matches the newly loaded rows without waiting for
    // the operator to move in the grid.
    DetailSourceDataChange();
    m_heading->setText(Translate(QStringLiteral("Card User Time Attendance Summary Record")) + QStringLiteral(" [")
        + card + QLatin1Char(']'));
}

void TViewCardAttForm::TreeView1MouseDown(QTreeWidgetItem *item)
{
    StationTable &cards = m_db.CardDispTable;
    if (!item || !cards.active())
        return;
    // The table is shared, so the index in use is put back whether or not the card is found. The
    // found row must still be current after that, because showCardRecords() reads it from there.
    const QString index = cards.indexName();
    cards.setIndexName(QStringLiteral("I_CARDNO"));
    // The key is the first ten characters of the node text: "0000012345" followed by a space and a
    // staff name gives 0000012345. A department's name is looked up the same way, and when no card
    // matches, the grids stay as they are.
    const bool found = cards.findKey(item->text(0).left(10));
    cards.setIndexName(index);
    if (found)
        showCardRecords();
}

void TViewCardAttForm::TreeView1DblClick(QTreeWidgetItem *item)
{
    // A node with children is a department with card users, where a double click only does the
    // tree's usual expanding or collapsing.
    if (!item || item->childCount() > 0)
        return;
    // The card of the node itself: the card display table is shared, and a
    // timer, an import or another window may have moved it since the press.
    // A department without card users stands for the card user shown. A card
    // deleted meanwhile is told by the opener.
    const QString card = item->parent() ? item->data(0, kCardRole).toString() : m_shownCard;
    // Happens on a department without card users when no card has been shown either.
    if (card.isEmpty())
        return;
    OpenRegisteredFor(QStringLiteral("TfrmQInfoCard"), this, card);
}

void TViewCardAttForm::DetailSourceDataChange()
{
    // isHidden() reports the explicit hiding done in the constructor. Outside multi-language mode
    // this therefore returns at once, and the grid's own column shows the status.
    if (m_pnlStatStr->isHidden() || !m_daily.active() || !m_daily.hasRecord())
        return;
    m_edtStatStr->setText(Translate(m_daily.fieldByName(QStringLiteral("STATSTR")).asString()));
}
