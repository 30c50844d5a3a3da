#pragma once
// The "Data Setting List": the picker through which a form chooses a row of
// a setup table (a department, a job title, a tag name for a report range),
// and the base of the pickers of every setup table (TfrmSltXData), each a
// small configured subclass named after its setting.
//
// The opener sets the caption, the table (TableName, the file name of the
// data module's table, in the folder DatabaseName), SortFieldName (the field
// the rows are listed and searched by, "T_NAME"), and where the operator may
// add a row from here shows "&Add New" by the rights character of that
// setting. The picker opens its own read-only handle on the table, on the
// row of StartValue (exactly or the nearest at or after it, as StartMatch
// says) or on the first row, and closes it when it is freed. Typing in the
// search edit moves to the nearest row at or after the text. On OK the
// picker stands on the chosen row, whose fields the opener reads with
// fieldValue().
//
// What a member may add: more grid columns, its own name for the search edit
// (edtSKey, ledSKey), a read-only detail area beside the grid that follows
// the current row (ShowDetail), a restriction of the rows listed, a hook
// after Add New (a cache reload) and what it hands the setup form Add New
// opens beyond its owner.

#include "dbase/DbfTable.h"
#include "ui/PromptDialog.h"
#include "ui/TableGridModel.h"

#include <QChar>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TableGrid;

class TfrmSelData : public PromptDialog
{
    Q_OBJECT
public:
    enum class Match { Exact, Nearest };

    explicit TfrmSelData(QWidget *owner = nullptr);
    ~TfrmSelData() override;

    // The folder of the table: the station's SYSDATA unless the opener says otherwise.
    QString DatabaseName;
    QString TableName;
    QString SortFieldName = QStringLiteral("T_NAME");
    // The row the picker opens on: the row whose sort field is StartValue
    // (Exact; the first row when none is) or the first at or after it
    // (Nearest). None: the first row.
    QString StartValue;
    Match StartMatch = Match::Nearest;

    DbfTable &tblSelData() { return *m_table; }
    QTableView *dbgSelData() const;
    QLineEdit *edtName() const { return m_edtName; }
    // The search edit, whatever the member calls it.
    QLineEdit *searchEdit() const { return m_edtName; }
    QPushButton *bbnAdd() const { return m_bbnAdd; }

    // Grid column `column` (T_NAME "Tag Name" and T_DESC "Description"
    // unless set); the next free index adds a column.
    void setColumn(int column, const QString &fieldName, const QString &title);
    void setColumns(const QList<TableGridModel::Column> &columns);
    // Shows "&Add New", enabled when right grants it ("1".."9", "A".."F").
    void showAddNew(QChar right);
    // Shows "&Add New" always enabled (a member whose Add New needs no right).
    void showAddNew();
    // The list to look at only: "&OK" hidden and "&Cancel" turned into "&Close".
    void showAsListOnly();
    // The label "Search for:" and the search edit (hidden by lists without a search).
    void setSearchVisible(bool visible);
    // Only the rows the filter lets through are listed (none: every row).
    void setRowFilter(DbfTable::Filter filter) { m_rowFilter = std::move(filter); }
    // Called with the setup form Add New opens, before it is shown.
    void setAddNewPreparer(std::function<void(QDialog &form)> prepare) { m_prepareAddNew = std::move(prepare); }
    // A field of the row the picker stands on; empty when there is none.
    QString fieldValue(const QString &fieldName);

public slots:
    // Opens the table on its sort field when it is closed, empties the search
    // edit and goes to the start row.
    void FormActivate();
    void edtNameChange();
    // The setup form registered for the listed table, when it has one; then
    // the member's hook and the rows read again.
    void bbnAddClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // An area right of the grid for a member's read-only detail controls;
    // made on first use.
    QWidget *detailArea();
    // The current row changed: a member shows its detail (the table stands
    // on the row; it has none when the list is empty).
    virtual void ShowDetail() { }
    // After Add New's form has closed: a member reloads what it caches of the table.
    virtual void AddNewDone() { }

private:
    void openTable();
    void goToStart();
    void reload();
    void findNearest(const QString &text);
    void rowChanged();

    std::unique_ptr<DbfTable> m_table;
    TableGrid *m_grid;
    QLabel *m_searchLabel;
    QLineEdit *m_edtName;
    QPushButton *m_bbnAdd;
    QWidget *m_detailArea = nullptr;
    DbfTable::Filter m_rowFilter;
    std::function<void(QDialog &)> m_prepareAddNew;
};
