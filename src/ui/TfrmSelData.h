#pragma once
// The "Data Setting List": the picker through which a form chooses a row of
// a setup table (a department, a job title, a tag name for a report range).
// The opener sets the caption, the table (TableName, the file name of the
// data module's table, in the folder DatabaseName), SortFieldName (the field
// the rows are listed and searched by, "T_NAME"), empties edtName, and where
// the operator may add a row from here shows "&Add New" by the rights digit
// of that setting. Typing in edtName moves to the nearest row at or after the
// text. On OK tblSelData stands on the chosen row, whose T_NAME the opener
// reads. The picker opens its own read-only handle on the table and closes
// it when it is freed.

#include "ui/PromptDialog.h"

#include <QChar>
#include <QString>

#include <memory>

class DbfTable;
class QLineEdit;
class QPushButton;
class QTableView;
class SelDataModel;

class TfrmSelData : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmSelData(QWidget *owner = nullptr);
    ~TfrmSelData() override;

    // The folder of the table: the station's SYSDATA unless the opener says otherwise.
    QString DatabaseName;
    QString TableName;
    QString SortFieldName = QStringLiteral("T_NAME");

    DbfTable &tblSelData() { return *m_table; }
    QTableView *dbgSelData() const { return m_grid; }
    QLineEdit *edtName() const { return m_edtName; }
    QPushButton *bbnAdd() const { return m_bbnAdd; }

    // Grid column 0 or 1: the field it shows and its title (T_NAME "Tag Name"
    // and T_DESC "Description" unless set).
    void setColumn(int column, const QString &fieldName, const QString &title);
    // Shows "&Add New", enabled unless rightsDigit is "0".
    void showAddNew(QChar rightsDigit);
    // A field of the row tblSelData stands on; empty when there is none.
    QString fieldValue(const QString &fieldName);

public slots:
    // Opens the table on its sort field when it is closed and goes to its first row.
    void FormActivate();
    void edtNameChange();
    // The setup form of the listed table, when it has one; the list is read again after.
    void bbnAddClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openTable();
    void reload();
    void findNearest(const QString &text);
    void moveTableToRow(int row);
    void followTable();
    void gridRowChanged(int row);

    std::unique_ptr<DbfTable> m_table;
    SelDataModel *m_model;
    QTableView *m_grid;
    QLineEdit *m_edtName;
    QPushButton *m_bbnAdd;
    bool m_following = false;
};
