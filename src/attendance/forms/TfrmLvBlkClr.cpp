/*
 * Lists the station's shared leave table in a grid and shows the current row in read-only controls
 * beside it. The form holds no copy of the rows: grid, navigator, detail page and Find work on one
 * LeaveTable, whose current record is the state they share. FormActivate opens and orders the
 * table and attaches the grid, and ShowLeave then copies the current record into the controls.
 * Delete takes the card and a first date from that record, leaves the clearing to the leave
 * service, and runs FormActivate again.
 */
#include "attendance/forms/TfrmLvBlkClr.h"

#include "attendance/forms/LeaveFormParts.h"
#include "dbase/DbfError.h"
#include "kit/TableNavigator.h"
#include "platform/Clock.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/TGetDateForm.h"
#include "ui/TGetDateRangeForm.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace LeaveForms;

namespace {

// Text form of the dates handed to BulkClear and put into the Find key. Year first with padded
// parts, it sorts as the dates do: 5 March 2024 becomes 2024/03/05.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

TPortalisDB &db()
{
    return Station::current()->portalisDB();
}

} // namespace

// Builds and connects the controls only; the grid gets its table in FormActivate. The service is
// bound to the current station here, so a station must exist before the form does.
TfrmLvBlkClr::TfrmLvBlkClr(QWidget *owner)
    : PromptDialog(owner, MaximizableFrame)
    , m_service(*Station::current())
{
    setObjectName(QStringLiteral("frmLvBlkClr"));
    setWindowTitle(QStringLiteral("Bulk Clear Leave Application"));
    BaseCaption = windowTitle();

    QHBoxLayout *bar = nullptr;
    QFrame *top = makeTopBar(this, bar);
    QPushButton *close = makeButton(top, "bbnClose", "&Close");
    // Enter closes the form unless another button has the focus, so a stray key press does not
    // start a delete.
    close->setDefault(true);
    QPushButton *del = makeButton(top, "bbnDel", "&Delete");
    QPushButton *find = makeButton(top, "bbnFind", "&Find");
    for (QPushButton *b : { close, del, find })
        bar->addWidget(b);
    bar->addStretch(1);

    m_dbgLvData = new TableGrid(this);
    m_dbgLvData->setObjectName(QStringLiteral("dbgLvData"));
    m_dbgLvData->gridModel()->setColumns({ { QStringLiteral("T_DATE"), QStringLiteral("Date") },
        { QStringLiteral("T_CARDNO"), QStringLiteral("Card No.") } });
    m_dbgLvData->horizontalHeader()->setStretchLastSection(true);
    // Moves made by the navigator come back through this callback and moves in the grid through
    // rowMoved; both end in ShowLeave, which keeps the details on the current row.
    top->layout()->addWidget(
        new TableNavigator(top, QStringLiteral("dbnLvData"), m_dbgLvData, [this] { ShowLeave(); }));
    connect(m_dbgLvData, &TableGrid::rowMoved, this, &TfrmLvBlkClr::ShowLeave);
    m_cmbListBy = new QComboBox(this);
    m_cmbListBy->setObjectName(QStringLiteral("cmbListBy"));
    // The positions matter: orderIndex and bbnFindClick both read index 1 as date before card.
    m_cmbListBy->addItems({ QStringLiteral("Card No + Date"), QStringLiteral("Date + Card No") });

    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pgcLvData"));
    auto *page = new QWidget(pages);
    page->setObjectName(QStringLiteral("tbsDetail"));
    pages->addTab(page, QStringLiteral("De&tail"));
    m_dtpLvDate = makeDatePicker("dtpLvDate");
    m_dtpLvDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_dtpLvDate->setEnabled(false);
    m_edtCardNo = new QLineEdit(page);
    m_edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    m_edtCardNo->setReadOnly(true);
    m_ledName = new QLineEdit(page);
    m_ledName->setObjectName(QStringLiteral("ledName"));
    m_ledName->setReadOnly(true);
    m_pnlLvType = makePanel(page, "pnlLvType");
    m_pnlAnnualM = makePanel(page, "pnlAnnualM");
    m_cmbPaidM = makePaidBox(page);
    m_cmbPaidM->setEnabled(false);
    m_cmbDayM = makeDayBox(page);
    m_cmbDayM->setEnabled(false);
    m_pnlEXP = makePanel(page, "pnlEXP");
    m_pnlPClinic = makePanel(page, "pnlPClinic");
    m_pnlRemark = makePanel(page, "pnlRemark");
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Leave Aplication Date"), m_dtpLvDate);
    form->addRow(QStringLiteral("Card No"), m_edtCardNo);
    form->addRow(QStringLiteral("Staff Name"), m_ledName);
    form->addRow(QStringLiteral("Leave Type"), m_pnlLvType);
    form->addRow(QStringLiteral("Annual Leave Mode"), m_pnlAnnualM);
    form->addRow(QStringLiteral("Paid Leave"), m_cmbPaidM);
    form->addRow(QStringLiteral("Full/Half Day"), m_cmbDayM);
    form->addRow(QStringLiteral("Medical Fee"), m_pnlEXP);
    form->addRow(QStringLiteral("Panel Clinic"), m_pnlPClinic);
    form->addRow(QStringLiteral("Remarks"), m_pnlRemark);

    auto *left = new QVBoxLayout;
    left->addWidget(m_dbgLvData, 1);
    auto *listBy = new QHBoxLayout;
    listBy->addWidget(new QLabel(QStringLiteral("List By"), this));
    listBy->addWidget(m_cmbListBy, 1);
    left->addLayout(listBy);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addWidget(pages, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addLayout(body, 1);
    resize(760, 460);

    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(del, &QPushButton::clicked, this, &TfrmLvBlkClr::bbnDelClick);
    connect(find, &QPushButton::clicked, this, &TfrmLvBlkClr::bbnFindClick);
    // Connected after the items were added, because filling an empty combo box changes its index
    // and would run cmbListByChange during construction.
    connect(m_cmbListBy, &QComboBox::currentIndexChanged, this, &TfrmLvBlkClr::cmbListByChange);
}

TfrmLvBlkClr::~TfrmLvBlkClr()
{
    // The grid lets go of the table before the order is changed below, as the table outlives this
    // form.
    m_dbgLvData->setTable(nullptr);
    // The leave table goes back to its usual order.
    try {
        // An error is swallowed here because an exception leaving a destructor would end the
        // program.
        if (db().LeaveTable.active())
            db().LeaveTable.setIndex(QStringLiteral("I_Name"));
    } catch (const DbfError &) { }
}

void TfrmLvBlkClr::FormShow()
{
    // Set again at each show, in the current language; Find puts this text in front of its own
    // prompt title.
    BaseCaption = Translate(QStringLiteral("Bulk Clear Leave Application"));
    setWindowTitle(BaseCaption);
    PromptDialog::FormShow();
    FormActivate();
}

// Turns the "List By" choice into an index name; anything but the second entry gives the card
// order. The key built in bbnFindClick must follow the same choice.
QString TfrmLvBlkClr::orderIndex() const
{
    return m_cmbListBy->currentIndex() == 1 ? QStringLiteral("I_Date") : QStringLiteral("I_Name");
}

// Runs at show and again after a delete, so it opens the table only when it is not active yet.
// After an error ShowLeave still runs and returns at once if the table is closed.
void TfrmLvBlkClr::FormActivate()
{
    try {
        if (!db().LeaveTable.active())
            db().OpenLeaveTable();
        // The order is chosen before the grid loads, so the rows arrive in the sequence the combo
        // box shows.
        db().LeaveTable.setIndex(orderIndex());
        m_dbgLvData->setTable(&db().LeaveTable);
        m_dbgLvData->reload();
        // The table is moved first and the grid then follows it; the table's position leads, not
        // the grid's selection.
        db().LeaveTable.first();
        m_dbgLvData->followTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    ShowLeave();
}

// Reads the table's current record rather than the grid, so a caller must have moved the table
// before calling this.
void TfrmLvBlkClr::ShowLeave()
{
    StationTable &t = db().LeaveTable;
    if (!t.active() || !t.hasRecord())
        return;
    m_edtCardNo->setText(fieldText(t, "T_CARDNO"));
    m_ledName->setText(fieldText(t, "T_NAME"));
    showLeaveRow(
        t, { m_dtpLvDate, m_pnlLvType, m_pnlAnnualM, m_cmbPaidM, m_cmbDayM, m_pnlRemark, m_pnlPClinic, m_pnlEXP });
}

// Unlike FormActivate this does not go to the first row: the grid is put on whatever record the
// table stands at after the change of order.
void TfrmLvBlkClr::cmbListByChange()
{
    try {
        if (!db().LeaveTable.active())
            return;
        db().LeaveTable.setIndex(orderIndex());
        m_dbgLvData->reload();
        m_dbgLvData->followTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TfrmLvBlkClr::bbnDelClick()
{
    StationTable &t = db().LeaveTable;
    if (!t.active() || !t.hasRecord()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    // The card of the row chosen is taken before the range is asked: the
    // leave table is shared and may stand elsewhere when the range comes back.
    const QString card = fieldText(t, "T_CARDNO");
    QStringList unreadable;
    // A date that cannot be read is gathered in the list and told to the user before the range is
    // asked.
    const QDate day = ShownYMDDate(fieldText(t, "T_DATE"), QStringLiteral("Leave Aplication Date"), unreadable);
    TellUnreadableDates(unreadable, this);
    TGetDateRangeForm range(this);
    // Both ends start at the chosen row's day, so accepting the range unchanged covers one day: a
    // row of 2024/03/05 gives 2024/03/05 to 2024/03/05.
    range.StartDate()->setDate(day);
    range.EndDate()->setDate(day);
    if (range.exec() != QDialog::Accepted)
        return;
    // Any answer but Yes ends here, before anything is written.
    if (AskYesNo(ProductName(),
            { QStringLiteral("Confirm to delete this record?"),
                Translate(QStringLiteral("Record :")) + QStringLiteral(" (%1)").arg(card) },
            3, this)
        != mrYes)
        return;
    // Painting is held while the service works on the table the grid shows. It is turned on again
    // after the catch, so a DbfError gets there too.
    m_dbgLvData->setUpdatesEnabled(false);
    // Must exist before BulkClear runs, since tell() reports afterwards on writes to these two
    // tables: the leave rows and the card users whose balance and fee change.
    const RefusedWrites refused({ QStringLiteral("Kx7LEAVE.DBF"), QStringLiteral("Kx7USER.DBF") });
    try {
        m_service.BulkClear(
            card, range.StartDate()->date().toString(kDateFormat), range.EndDate()->date().toString(kDateFormat));
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_dbgLvData->setUpdatesEnabled(true);
    refused.tell(this);
    // Reloads after an error as well, so the grid shows what the table holds now.
    FormActivate();
}

void TfrmLvBlkClr::bbnFindClick()
{
    StationTable &t = db().LeaveTable;
    if (!t.active() || !t.hasRecord()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    TGetDateForm prompt(this);
    prompt.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Find")));
    prompt.DateTimePicker1()->setDate(Clock::current().today());
    prompt.lblCardNo()->setVisible(true);
    prompt.btnCardNo()->setVisible(true);
    if (prompt.exec() == QDialog::Accepted) {
        const QString date = prompt.DateTimePicker1()->date().toString(kDateFormat);
        const QString card = prompt.btnCardNo()->text();
        // The parts must stand in the order of the active index. Card 00012 on 5 March 2024 is
        // 000122024/03/05 in card order and 2024/03/0500012 in date order.
        const QString key = m_cmbListBy->currentIndex() == 1 ? date + card : card + date;
        try {
            if (!t.findKey(key)) {
                ShowError(QStringLiteral("No record found!"), this);
                // After a miss the table still moves to the closest key, so the user lands near
                // the place looked for.
                t.findNearest(key);
            }
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
        m_dbgLvData->followTable();
    }
    // Runs after Cancel too, as the shared table may have moved while the prompt was open.
    ShowLeave();
}
