/*
 * Shows two tables in grids on two tab pages, one row per day and shift on the first and one per
 * checkpoint on the second. The constructor builds only widgets and column lists; the data arrives
 * in FormShow, which opens the tables if needed, attaches them to the grids and reloads both. The
 * tables belong to the shared data module, and the form does not close them.
 */
#include "guardtour/TfrmGtTranView.h"

#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmGtTranView::TfrmGtTranView(QWidget *owner)
    : PromptDialog(owner, ResizableFrame)
{
    setObjectName(QStringLiteral("frmGtTranView"));
    setWindowTitle(QStringLiteral("Guard Tour Log Transaction Data List"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcGTView"));
    m_dbgGTSum = new TableGrid(m_pages);
    m_dbgGTSum->setObjectName(QStringLiteral("dbgGTSum"));
    // The field names must match those GuardTourLogBuilder writes. A/B, S/C, E/C and L/C count the
    // shift's checkpoints that ended Absent, Checked, Early and Late; D/A is the sum of their
    // dCount.
    m_dbgGTSum->gridModel()->setColumns({ { QStringLiteral("T_DATE"), QStringLiteral("Date") },
        { QStringLiteral("T_GTSCNO"), QStringLiteral("Schedule Set") },
        { QStringLiteral("T_GTSHNO"), QStringLiteral("Shift Set") },
        { QStringLiteral("T_GTSHDESC"), QStringLiteral("Description") },
        { QStringLiteral("T_ABCOUNT"), QStringLiteral("A/B") }, { QStringLiteral("T_SCCOUNT"), QStringLiteral("S/C") },
        { QStringLiteral("T_ECCOUNT"), QStringLiteral("E/C") }, { QStringLiteral("T_LCCOUNT"), QStringLiteral("L/C") },
        { QStringLiteral("T_DACOUNT"), QStringLiteral("D/A") } });
    m_dbgGTLog = new TableGrid(m_pages);
    m_dbgGTLog->setObjectName(QStringLiteral("dbgGTLog"));
    // Start and End hold the due window as the builder formats it, "0815" as "08:15"; both read
    // 00:00 when the shift's time set is not found.
    m_dbgGTLog->gridModel()->setColumns({ { QStringLiteral("T_DATE"), QStringLiteral("Date") },
        { QStringLiteral("T_GTSCNO"), QStringLiteral("Schedule Set") },
        { QStringLiteral("T_GTSHNO"), QStringLiteral("Shift Set") },
        { QStringLiteral("T_GTRTNO"), QStringLiteral("Route Set") },
        { QStringLiteral("T_BUSNO"), QStringLiteral("Bus No") },
        { QStringLiteral("T_UNITNO"), QStringLiteral("Unit No") },
        { QStringLiteral("T_CTLTAG"), QStringLiteral("Controller") },
        { QStringLiteral("T_DOORNO"), QStringLiteral("Door No") },
        { QStringLiteral("T_DOORTAG"), QStringLiteral("Door Name") },
        { QStringLiteral("T_GTTSNO"), QStringLiteral("GT Time Set") },
        { QStringLiteral("T_GTSCSTIME"), QStringLiteral("Start") },
        { QStringLiteral("T_GTSCETIME"), QStringLiteral("End") },
        { QStringLiteral("T_TIME"), QStringLiteral("Tr. Time") },
        { QStringLiteral("T_STATUS"), QStringLiteral("Status") },
        { QStringLiteral("T_CARDNO"), QStringLiteral("Card No") },
        { QStringLiteral("T_STAFFN"), QStringLiteral("Card Name") },
        { QStringLiteral("T_DTIME"), QStringLiteral("Duress Alarm") },
        { QStringLiteral("T_DCOUNT"), QStringLiteral("D/A") } });
    // The grids sit on live tables, so no click or key may start a cell edit.
    for (TableGrid *grid : { m_dbgGTSum, m_dbgGTLog })
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Adding a grid to its page's layout moves it from m_pages to that page, which then owns it.
    auto *summary = new QWidget(m_pages);
    summary->setObjectName(QStringLiteral("tbsSummary"));
    (new QVBoxLayout(summary))->addWidget(m_dbgGTSum);
    auto *detail = new QWidget(m_pages);
    detail->setObjectName(QStringLiteral("tbsDetail"));
    (new QVBoxLayout(detail))->addWidget(m_dbgGTLog);
    m_pages->addTab(summary, QStringLiteral("&Summary"));
    m_pages->addTab(detail, QStringLiteral("&Detail"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("bbnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(900, 500);
    m_pages->setCurrentIndex(0);
}

void TfrmGtTranView::FormShow()
{
    TPortalisDB &db = PortalisDB();
    try {
        // Both tables are opened before either grid is attached: if one fails to open, this call
        // attaches neither.
        for (StationTable *t : { &db.GTSumTable, &db.GTLogTable })
            if (!t->active())
                t->open();
        m_dbgGTSum->setTable(&db.GTSumTable);
        m_dbgGTLog->setTable(&db.GTLogTable);
        m_dbgGTSum->reload();
        m_dbgGTLog->reload();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    // Runs after a DbfError too, since the catch only reports it.
    PromptDialog::FormShow();
}
