/*
 * Lets the operator narrow a leave slip report by card user, department and date range, then
 * previews it. FormShow opens two tables owned by the dialog and gives them to the grids, so the
 * current record of each table is the operator's choice. On OK, selection() turns those records
 * and the check boxes into one LeaveSlipSelection, which bbnOKClick hands to the report. A limit
 * that is switched off is left unset in that selection.
 */
#include "attendance/forms/TSelectLeaveSlipForm.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "platform/FileLookup.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// Opens one table read-only in the given index order. When the file does not exist the table
// simply stays closed, so callers have to test isOpen() afterwards. The def argument must name a
// table that FindTableDef knows, since its indexes are used directly.
void openOwn(DbfTable &t, const char *file, const char *def, const char *index)
{
    const QString folder = Station::current()->portalisDB().SysDataPath();
    if (!FileLookup::exists(folder, QLatin1String(file)))
        return;
    t.open(folder, QLatin1String(file), FindTableDef(QLatin1String(def))->indexes, DbfTable::ReadOnly);
    // The index is set before first(), so that the cursor lands on the first record in index order
    // and not in file order.
    t.setIndex(QLatin1String(index));
    t.first();
}

} // namespace

TSelectLeaveSlipForm::TSelectLeaveSlipForm(QWidget *owner)
    : PromptDialog(owner)
    , m_users(std::make_unique<DbfTable>())
    , m_departs(std::make_unique<DbfTable>())
{
    setObjectName(QStringLiteral("SelectLeaveSlipForm"));
    setWindowTitle(QStringLiteral("Staff Leave Application"));

    auto *cardGroup = new QGroupBox(QStringLiteral("Card User List"), this);
    cardGroup->setObjectName(QStringLiteral("grbCardUser"));
    m_dbgCardUser = new TableGrid(cardGroup);
    m_dbgCardUser->setObjectName(QStringLiteral("dbgCardUser"));
    m_dbgCardUser->gridModel()->setColumns({ { QStringLiteral("T_CARDNO"), QStringLiteral("Card No") },
        { QStringLiteral("T_STAFFC"), QStringLiteral("Staff Code") },
        { QStringLiteral("T_STAFFN"), QStringLiteral("Name") } });
    m_dbgCardUser->horizontalHeader()->setStretchLastSection(true);
    m_chbAllCard = new QCheckBox(QStringLiteral("All Card Users"), cardGroup);
    m_chbAllCard->setObjectName(QStringLiteral("chbAllCard"));
    auto *cl = new QVBoxLayout(cardGroup);
    cl->addWidget(m_dbgCardUser);
    cl->addWidget(m_chbAllCard);

    auto *deptGroup = new QGroupBox(QStringLiteral("Department List"), this);
    deptGroup->setObjectName(QStringLiteral("grbDept"));
    m_dbgDept = new TableGrid(deptGroup);
    m_dbgDept->setObjectName(QStringLiteral("dbgDept"));
    m_dbgDept->gridModel()->setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Department") } });
    m_dbgDept->horizontalHeader()->setStretchLastSection(true);
    m_chbAllDept = new QCheckBox(QStringLiteral("All Departments"), deptGroup);
    m_chbAllDept->setObjectName(QStringLiteral("chbAllDept"));
    auto *dl = new QVBoxLayout(deptGroup);
    dl->addWidget(m_dbgDept);
    dl->addWidget(m_chbAllDept);

    auto *dateGroup = new QGroupBox(QStringLiteral("Transaction Date"), this);
    dateGroup->setObjectName(QStringLiteral("grbDate"));
    // The pickers are made without naming dateGroup; adding them to its layout below makes the
    // group their parent.
    m_SDate = makeDatePicker("SDate");
    m_EDate = makeDatePicker("EDate");
    m_chbDate = new QCheckBox(QStringLiteral("Date Selection"), dateGroup);
    m_chbDate->setObjectName(QStringLiteral("chbDate"));
    auto *tl = new QHBoxLayout(dateGroup);
    tl->addWidget(m_chbDate);
    tl->addWidget(new QLabel(QStringLiteral("Start Date"), dateGroup));
    tl->addWidget(m_SDate);
    tl->addWidget(new QLabel(QStringLiteral("End Date"), dateGroup));
    tl->addWidget(m_EDate);

    // Each "all" box disables its grid, since the grid's current record plays no part in the
    // selection while the box is ticked.
    connect(m_chbAllCard, &QCheckBox::toggled, m_dbgCardUser, [this](bool all) { m_dbgCardUser->setEnabled(!all); });
    connect(m_chbAllDept, &QCheckBox::toggled, m_dbgDept, [this](bool all) { m_dbgDept->setEnabled(!all); });
    connect(m_chbDate, &QCheckBox::toggled, this, [this](bool dated) {
        m_SDate->setEnabled(dated);
        m_EDate->setEnabled(dated);
    });
    m_chbAllDept->setChecked(true);
    m_dbgDept->setEnabled(false);
    // The date box starts unticked and so sends no toggled signal here; the pickers have to be
    // disabled by hand to match it.
    m_SDate->setEnabled(false);
    m_EDate->setEnabled(false);

    QPushButton *ok = makeOkButton([this] { bbnOKClick(); });
    QPushButton *cancel = makeCancelButton();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *lists = new QHBoxLayout;
    lists->addWidget(cardGroup, 3);
    lists->addWidget(deptGroup, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(dateGroup);
    layout->addLayout(buttons);
    resize(700, 460);
}

TSelectLeaveSlipForm::~TSelectLeaveSlipForm()
{
    // The tables are members and are destroyed right after this body, while the grids are child
    // widgets that live until the QWidget base is destroyed. Detaching them first keeps the grids
    // from pointing at tables that are gone.
    m_dbgCardUser->setTable(nullptr);
    m_dbgDept->setTable(nullptr);
}

void TSelectLeaveSlipForm::FormShow()
{
    m_SDate->setDate(Clock::current().today());
    m_EDate->setDate(Clock::current().today());
    try {
        // Both tables are closed first, so that a dialog shown again opens the files anew.
        m_users->close();
        m_departs->close();
        openOwn(*m_users, "Kx7USER.DBF", "Kx7USER", "I_CARDNO");
        openOwn(*m_departs, "Kx7DEPART.DBF", "Kx7DEPART", "I_NAME");
        // A table whose file was missing is still closed here; its grid gets no table and stays
        // empty.
        m_dbgCardUser->setTable(m_users->isOpen() ? m_users.get() : nullptr);
        m_dbgDept->setTable(m_departs->isOpen() ? m_departs.get() : nullptr);
        m_dbgCardUser->reload();
        m_dbgDept->reload();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    // Stands outside the try block, so the base class does its part of the showing even after a
    // table failed to open.
    PromptDialog::FormShow();
}

// Reads the choice from the controls and the current records without changing anything. If a list
// has no record, its limit stays unset, just as when its "all" box is ticked.
LeaveSlipSelection TSelectLeaveSlipForm::selection() const
{
    LeaveSlipSelection s;
    if (!m_chbAllCard->isChecked() && m_users->isOpen() && m_users->hasRecord()) {
        const QString card = m_users->fieldByName(QStringLiteral("T_CARDNO")).asString();
        // The selection takes a range of cards, so one card is given as both ends: card 0000000012
        // becomes the pair 0000000012, 0000000012.
        s.cards = std::pair { card, card };
    }
    if (!m_chbAllDept->isChecked() && m_departs->isOpen() && m_departs->hasRecord())
        s.department = m_departs->fieldByName(QStringLiteral("T_NAME")).asString();
    if (m_chbDate->isChecked()) {
        s.startDate = m_SDate->date().toString(kDateFormat);
        s.endDate = m_EDate->date().toString(kDateFormat);
    }
    return s;
}

void TSelectLeaveSlipForm::bbnOKClick()
{
    try {
        // The report lives on the stack and has to last until Preview returns. The selection is
        // set before the header is filled and the preview starts.
        TR_LeaveSlipForm report;
        report.select(selection());
        FillReportHeader(report);
        report.Preview(this);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    // Reached after a table error too: the operator sees the message, then the dialog closes.
    accept();
}
