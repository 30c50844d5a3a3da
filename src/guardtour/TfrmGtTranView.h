#pragma once
// "Guard Tour Log Transaction Data List": the summary and the checkpoints of
// the last guard tour log rebuild, read only, on the pages "&Summary"
// (dbgGTSum) and "&Detail" (dbgGTLog), codes shown as stored. It opens the
// data module's two tables when they are closed.

#include "ui/PromptDialog.h"

class QTabWidget;
class TableGrid;

class TfrmGtTranView : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmGtTranView(QWidget *owner = nullptr);

    QTabWidget *pgcView() const { return m_pages; }
    TableGrid *dbgGTSum() const { return m_dbgGTSum; }
    TableGrid *dbgGTLog() const { return m_dbgGTLog; }

protected:
    void FormShow() override;

private:
    QTabWidget *m_pages;
    TableGrid *m_dbgGTSum;
    TableGrid *m_dbgGTLog;
};
