/*
 * Lists a table's rows in a grid and keeps the grid, the table's cursor and the detail controls on
 * the same row. Showing the form runs FormActivate, which opens the table, places the cursor by
 * StartValue and reloads the grid; a search moves the cursor and then lets the grid follow it
 * through rowChanged. The grid reads from the table that m_table owns, so it is detached before
 * the table is closed or destroyed. The public settings are read when the table opens, so an
 * opener sets them before showing the picker.
 */
#include "ui/TfrmSelData.h"

#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "ui/FormParts.h"
#include "ui/FormRegistry.h"
#include "ui/TableGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TfrmSelData::TfrmSelData(QWidget *owner)
    : PromptDialog(owner, ResizableFrame)
    , m_table(std::make_unique<DbfTable>())
{
    setObjectName(QStringLiteral("frmSelData"));
    setWindowTitle(QStringLiteral("Data Setting List"));
    if (Station *station = Station::current())
        DatabaseName = station->filePath(QStringLiteral("SYSDATA"));

    m_grid = new TableGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgSelData"));
    m_grid->gridModel()->setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") } });
    m_grid->setColumnWidth(0, 150);
    m_grid->setColumnWidth(1, 320);
    // Only the detail is refreshed here; going through rowChanged would call followTable from
    // inside the grid's own move. ShowDetail is virtual, so the lambda reaches a subclass's
    // override.
    connect(m_grid, &TableGrid::rowMoved, this, [this] { ShowDetail(); });

    m_searchLabel = new QLabel(QStringLiteral("Search for:"), this);
    m_searchLabel->setObjectName(QStringLiteral("Label1"));
    m_edtName = new QLineEdit(this);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->installEventFilter(this);
    connect(m_edtName, &QLineEdit::textChanged, this, &TfrmSelData::edtNameChange);

    m_bbnAdd = new QPushButton(QStringLiteral("&Add New"), this);
    m_bbnAdd->setObjectName(QStringLiteral("bbnAdd"));
    // Push buttons in a dialog are auto-default, so without this Enter could press Add New when it
    // has the focus.
    m_bbnAdd->setAutoDefault(false);
    m_bbnAdd->hide();
    connect(m_bbnAdd, &QPushButton::clicked, this, &TfrmSelData::bbnAddClick);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_searchLabel);
    bottom->addWidget(m_edtName, 1);
    bottom->addWidget(m_bbnAdd);
    bottom->addWidget(makeOkButton());
    bottom->addWidget(makeCancelButton());

    auto *body = new QHBoxLayout;
    // detailArea finds this layout by its name, so the two strings must stay the same.
    body->setObjectName(QStringLiteral("body"));
    body->addWidget(m_grid, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    resize(520, 360);
}

// m_table is destroyed after this body but before the base class deletes the child grid, so
// without the detach the grid would hold a pointer to a freed table for a while.
TfrmSelData::~TfrmSelData()
{
    // The grid lists the table: it lets it go before the table does.
    m_grid->setTable(nullptr);
}

QTableView *TfrmSelData::dbgSelData() const
{
    return m_grid;
}

void TfrmSelData::setColumn(int column, const QString &fieldName, const QString &title)
{
    m_grid->gridModel()->setColumn(column, { fieldName, title });
}

void TfrmSelData::setColumns(const QList<TableGridModel::Column> &columns)
{
    m_grid->gridModel()->setColumns(columns);
}

void TfrmSelData::showAddNew(QChar right)
{
    m_bbnAdd->show();
    m_bbnAdd->setEnabled(RightGranted(right));
}

void TfrmSelData::showAddNew()
{
    m_bbnAdd->show();
    m_bbnAdd->setEnabled(true);
}

void TfrmSelData::setSearchVisible(bool visible)
{
    m_searchLabel->setVisible(visible);
    m_edtName->setVisible(visible);
}

QWidget *TfrmSelData::detailArea()
{
    if (!m_detailArea) {
        // The details scroll where the window is too narrow for them beside
        // the list, which keeps its first column in sight.
        auto *holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("pnlDetailPlace"));
        m_detailArea = ScrolledContent(holder);
        m_detailArea->setObjectName(QStringLiteral("pnlDetail"));
        findChild<QHBoxLayout *>(QStringLiteral("body"))->addWidget(holder);
    }
    return m_detailArea;
}

// The table stays open after OK, so the opener can read the chosen row once exec has returned. A
// DbfError from the read is left to the caller.
QString TfrmSelData::fieldValue(const QString &fieldName)
{
    if (!m_table->isOpen() || !m_table->hasRecord())
        return {};
    return m_table->fieldByName(fieldName).asString();
}

// The minimum width is worked out from the current first column. With a column of 150, a scroll
// bar of 17 and a frame of 1 it is 150 + 17 + 2 = 169.
void TfrmSelData::FormShow()
{
    FormActivate();
    PromptDialog::FormShow();
    // However narrow the window, the list keeps its first column (the key) in sight.
    m_grid->setMinimumWidth(
        m_grid->columnWidth(0) + m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth());
}

void TfrmSelData::FormActivate()
{
    try {
        openTable();
        // Clearing can emit textChanged, but findNearest ignores blank text, so this does not move
        // the cursor.
        m_edtName->clear();
        goToStart();
        reload();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

// Only the index name is compared, without regard to case. A new table name, folder or row filter
// therefore takes effect at the next real open, not while the table stays open on the same field.
// The grid is attached last, when the index and the filter are in place.
void TfrmSelData::openTable()
{
    // Indexes are declared when a table opens: a table open on another sort
    // field is opened again on this one.
    if (m_table->isOpen() && m_table->indexName().compare(SortFieldName, Qt::CaseInsensitive) == 0)
        return;
    m_grid->setTable(nullptr);
    m_table->close();
    m_table->open(DatabaseName, TableName, { DbfIndexDef { SortFieldName, SortFieldName, false } }, DbfTable::ReadOnly);
    m_table->setIndex(SortFieldName);
    if (m_rowFilter)
        m_table->setFilter(m_rowFilter);
    m_grid->setTable(m_table.get());
}

void TfrmSelData::goToStart()
{
    m_table->first();
    if (StartValue.isEmpty())
        return;
    if (StartMatch == Match::Exact)
        m_table->findKey(StartValue);
    else
        m_table->findNearest(StartValue);
}

void TfrmSelData::reload()
{
    m_grid->reload();
    rowChanged();
}

// Also called after a failed search, so the grid and the detail match wherever the cursor was
// left.
void TfrmSelData::rowChanged()
{
    m_grid->followTable();
    ShowDetail();
}

void TfrmSelData::edtNameChange()
{
    findNearest(m_edtName->text());
}

void TfrmSelData::findNearest(const QString &text)
{
    // Blank text leaves the current row alone, so emptying the search edit does not jump to the
    // top. The trim is for this test only; the search uses the text as typed.
    if (text.trimmed().isEmpty() || !m_table->isOpen())
        return;
    try {
        m_table->findNearest(text);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    rowChanged();
}

// Typing C after AB looks up AB here and then ABC through edtNameChange. Keys that carry no text,
// such as the arrows, start no search.
bool TfrmSelData::eventFilter(QObject *watched, QEvent *event)
{
    // A key typed into the search edit looks up the text as it stood before
    // the key; the change that follows looks up the new text.
    if (watched == m_edtName && event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty())
        findNearest(m_edtName->text());
    return PromptDialog::eventFilter(watched, event);
}

void TfrmSelData::bbnAddClick()
{
    if (FindSetupForm(TableName)) {
        // Taken before the table closes, because its position is lost then. After the reopening
        // the same key is looked up exactly, and if the form deleted or renamed that row, the
        // nearest one is taken. AddNewDone runs while this table is still closed, so an override
        // cannot read the row from it.
        const QString current = fieldValue(SortFieldName);
        // The form packs the table after a delete, which needs the file to
        // itself: the picker lets go of it meanwhile.
        m_grid->setTable(nullptr);
        m_table->close();
        OpenSetupForm(TableName, this, m_prepareAddNew);
        AddNewDone();
        try {
            openTable();
            m_table->first();
            if (!current.isEmpty() && !m_table->findKey(current))
                m_table->findNearest(current);
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    } else {
        AddNewDone();
    }
    // A failed reopening has been reported by now and leaves no rows to reload.
    if (!m_table->isOpen())
        return;
    try {
        reload();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

// The buttons are found by object name, and one that is not found is skipped. With OK hidden,
// Close becomes the default so that Enter still has a button to press.
void TfrmSelData::showAsListOnly()
{
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("bbnOK")))
        ok->hide();
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("bbnCancel"))) {
        cancel->setText(QStringLiteral("&Close"));
        cancel->setDefault(true);
    }
}
