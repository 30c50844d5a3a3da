#include "ui/TfrmSelData.h"

#include "dbase/DbfTable.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "ui/FormRegistry.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <vector>

// The rows of the listed table in the order of its sort field, as the grid
// shows them: each row's place in the file, its sort key and the texts of the
// two columns.
class SelDataModel : public QAbstractTableModel
{
public:
    struct Column
    {
        QString fieldName;
        QString title;
    };
    struct Row
    {
        int recNo = 0;
        QString sortKey;
        std::array<QString, 2> texts;
    };

    explicit SelDataModel(QObject *parent)
        : QAbstractTableModel(parent)
    { }

    std::array<Column, 2> columns { Column { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        Column { QStringLiteral("T_DESC"), QStringLiteral("Description") } };

    void setRows(std::vector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_rowOf.clear();
        for (size_t i = 0; i < m_rows.size(); ++i)
            m_rowOf.insert(m_rows[i].recNo, int(i));
        endResetModel();
    }
    const Row &row(int index) const { return m_rows.at(size_t(index)); }
    int rowOf(int recNo) const { return m_rowOf.value(recNo, -1); }
    void columnsChanged() { emit headerDataChanged(Qt::Horizontal, 0, 1); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_rows.at(size_t(index.row())).texts.at(size_t(index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2)
            return columns.at(size_t(section)).title;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    std::vector<Row> m_rows;
    QHash<int, int> m_rowOf;
};

TfrmSelData::TfrmSelData(QWidget *owner)
    : PromptDialog(owner, ResizableFrame)
    , m_table(std::make_unique<DbfTable>())
{
    setObjectName(QStringLiteral("frmSelData"));
    setWindowTitle(QStringLiteral("Data Setting List"));
    if (Station *station = Station::current())
        DatabaseName = station->filePath(QStringLiteral("SYSDATA"));

    m_model = new SelDataModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("dbgSelData"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 150);
    m_grid->setColumnWidth(1, 320);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    m_grid->setPalette(palette);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { gridRowChanged(current.row()); });

    auto *search = new QLabel(QStringLiteral("Search for:"), this);
    search->setObjectName(QStringLiteral("Label1"));
    m_edtName = new QLineEdit(this);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->installEventFilter(this);
    connect(m_edtName, &QLineEdit::textChanged, this, &TfrmSelData::edtNameChange);

    m_bbnAdd = new QPushButton(QStringLiteral("&Add New"), this);
    m_bbnAdd->setObjectName(QStringLiteral("bbnAdd"));
    m_bbnAdd->setAutoDefault(false);
    m_bbnAdd->hide();
    connect(m_bbnAdd, &QPushButton::clicked, this, &TfrmSelData::bbnAddClick);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(search);
    bottom->addWidget(m_edtName, 1);
    bottom->addWidget(m_bbnAdd);
    bottom->addWidget(makeOkButton());
    bottom->addWidget(makeCancelButton());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(520, 360);
}

TfrmSelData::~TfrmSelData() = default;

void TfrmSelData::setColumn(int column, const QString &fieldName, const QString &title)
{
    if (column < 0 || column > 1)
        return;
    m_model->columns.at(size_t(column)) = SelDataModel::Column { fieldName, title };
    m_model->columnsChanged();
}

void TfrmSelData::showAddNew(QChar rightsDigit)
{
    m_bbnAdd->show();
    m_bbnAdd->setEnabled(rightsDigit != u'0');
}

QString TfrmSelData::fieldValue(const QString &fieldName)
{
    if (!m_table->isOpen() || !m_table->hasRecord())
        return {};
    return m_table->fieldByName(fieldName).asString();
}

void TfrmSelData::FormShow()
{
    FormActivate();
    PromptDialog::FormShow();
}

void TfrmSelData::FormActivate()
{
    try {
        openTable();
        m_table->first();
        reload();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TfrmSelData::openTable()
{
    // Indexes are declared when a table opens: a table open on another sort
    // field is opened again on this one.
    if (m_table->isOpen() && m_table->indexName().compare(SortFieldName, Qt::CaseInsensitive) == 0)
        return;
    m_table->close();
    m_table->open(DatabaseName, TableName, { DbfIndexDef { SortFieldName, SortFieldName, false } }, DbfTable::ReadOnly);
    m_table->setIndex(SortFieldName);
}

void TfrmSelData::reload()
{
    const int current = m_table->hasRecord() ? m_table->recNo() : 0;
    std::vector<SelDataModel::Row> rows;
    for (m_table->first(); !m_table->eof(); m_table->next()) {
        SelDataModel::Row row;
        row.recNo = m_table->recNo();
        row.sortKey = m_table->fieldByName(SortFieldName).asString();
        for (size_t c = 0; c < 2; ++c)
            row.texts[c] = m_table->fieldByName(m_model->columns[c].fieldName).asString();
        rows.push_back(std::move(row));
    }
    m_model->setRows(std::move(rows));
    const int row = m_model->rowOf(current);
    if (row >= 0)
        moveTableToRow(row);
    else
        m_table->first();
    followTable();
}

void TfrmSelData::edtNameChange()
{
    findNearest(m_edtName->text());
}

void TfrmSelData::findNearest(const QString &text)
{
    if (text.trimmed().isEmpty() || !m_table->isOpen())
        return;
    try {
        m_table->findNearest(text);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    followTable();
}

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
    if (const SetupFormFactory factory = FindSetupForm(TableName)) {
        std::unique_ptr<QDialog> form(factory(this));
        if (form)
            form->exec();
    }
    if (!m_table->isOpen())
        return;
    try {
        reload();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TfrmSelData::moveTableToRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const SelDataModel::Row &target = m_model->row(row);
    // The key finds the first row of its value; rows of equal keys follow in order.
    m_table->findNearest(target.sortKey);
    while (!m_table->eof() && m_table->recNo() != target.recNo)
        m_table->next();
}

void TfrmSelData::followTable()
{
    const int row = m_table->hasRecord() ? m_model->rowOf(m_table->recNo()) : -1;
    m_following = true;
    if (row >= 0)
        m_grid->selectRow(row);
    else
        m_grid->clearSelection();
    m_following = false;
}

void TfrmSelData::gridRowChanged(int row)
{
    if (m_following)
        return;
    try {
        moveTableToRow(row);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}
