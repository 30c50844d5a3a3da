#pragma once
// "Data File Exporting Tool": shows any of the data tables (ExportDataTypes)
// through a view of its own and writes it out whole as CSV, fixed-width text
// or a dBase copy in EXPORT. It reads only; no data table changes.

#include "ui/PromptDialog.h"

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class StationTable;
class TableGrid;

class TDBExporterForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TDBExporterForm(QWidget *owner = nullptr);
    ~TDBExporterForm() override;

    QComboBox *cmbTblName() const { return m_cmbTblName; }
    QComboBox *cmbEType() const { return m_cmbEType; }
    QLabel *DBname() const { return m_dbName; }
    TableGrid *DBGrid1() const { return m_grid; }
    QPushButton *bbtnExport() const { return m_bbtnExport; }
    QPushButton *bbtnClose() const { return m_bbtnClose; }

public slots:
    void ShowTable();
    void bbtnExportClick();

protected:
    void FormShow() override;

private:
    QComboBox *m_cmbTblName;
    QComboBox *m_cmbEType;
    QLabel *m_dbName;
    TableGrid *m_grid;
    QPushButton *m_bbtnExport;
    QPushButton *m_bbtnClose;
    std::unique_ptr<StationTable> m_query;
};
