/*
 * Keeps the leave applications of card users: one grid lists the users, a second the leave rows of
 * the current user, and a page beside them shows or edits one row. Both grids work on the
 * station's shared UserTable and LeaveTable, so moving to another user puts a filter on LeaveTable
 * that the destructor has to lift. The tags of the buttons hold the mode: Add and Modify start an
 * entry at tag 0 and save it at tag 1. The keys of the rows on show are remembered, and
 * findHeldRows goes back to them before a write, which then runs through LeaveService inside
 * written(). Apart from a file in use, which leaves the entry open, a save ends in toBrowse and
 * toFirstRows, in that order.
 */
#include "attendance/forms/TfrmLvApply.h"

#include "attendance/forms/LeaveFormParts.h"
#include "attendance/forms/TLeaveReportForm.h"
#include "attendance/forms/TSelectLeaveSlipForm.h"
#include "attendance/forms/TfrmSltLvTypData.h"
#include "dbase/DbfError.h"
#include "kit/TableNavigator.h"
#include "platform/Clock.h"
#include "store/HeldRow.h"
#include "store/LeaveBalance.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/FormParts.h"
#include "ui/RadioGroup.h"
#include "ui/TFindCardForm.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace LeaveForms;

namespace {

// Year first and zero-padded, for example 2024/03/05. This is the form entry() hands to the
// service and to LeaveKey, and it differs from the day-first form the date box shows.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
// Kept untranslated, because entry() hands on this text itself; the widgets show its translation.
const QString kNone = QStringLiteral("N/A");

TPortalisDB &db()
{
    return Station::current()->portalisDB();
}

} // namespace

// Station::current() is dereferenced here and in db(), so a current station must exist before the
// form is built and for as long as it is used.
TfrmLvApply::TfrmLvApply(QWidget *owner)
    : PromptDialog(owner, MaximizableFrame)
    , m_service(*Station::current())
{
    setObjectName(QStringLiteral("frmLvApply"));
    setWindowTitle(QStringLiteral("Leave Application Setting"));
    BaseCaption = windowTitle();
    buildForm();
}

TfrmLvApply::~TfrmLvApply()
{
    // Other forms see every leave row again.
    m_dbgLvApply->setTable(nullptr);
    m_dbgCardUser->setTable(nullptr);
    // An exception that leaves a destructor ends the program, so a DbfError from lifting the
    // filter is caught and shown here. The message gets no parent, since the form is already being
    // destroyed.
    try {
        m_service.LiftLeaveFilter();
    } catch (const DbfError &error) {
        ShowError(error.message());
    }
}

// Builds and connects everything but attaches no table; that waits for FormActivate, once the
// tables are open. It finishes in browse mode.
void TfrmLvApply::buildForm()
{
    QHBoxLayout *bar = nullptr;
    QFrame *top = makeTopBar(this, bar);
    m_bbnClose = makeButton(top, "bbnClose", "&Close");
    m_bbnClose->setDefault(true);
    m_bbnAdd = makeButton(top, "bbnAdd", "&Add");
    m_bbnMod = makeButton(top, "bbnMod", "&Modify");
    m_bbnDel = makeButton(top, "bbnDel", "&Delete");
    m_bbnRep = makeButton(top, "bbnRep", "&Report");
    m_bbnLvSlip = makeButton(top, "bbnLvSlip", "&Leave Slip");
    m_bbnFind = makeButton(top, "bbnFind", "&Find");
    for (QPushButton *b : { m_bbnClose, m_bbnAdd, m_bbnMod, m_bbnDel, m_bbnRep, m_bbnLvSlip, m_bbnFind })
        bar->addWidget(b);
    bar->addStretch(1);

    m_dbgCardUser = new TableGrid(this);
    m_dbgCardUser->setObjectName(QStringLiteral("dbgCardUser"));
    m_dbgCardUser->gridModel()->setColumns({ { QStringLiteral("T_CARDNO"), QStringLiteral("Card No") },
        { QStringLiteral("T_STAFFN"), QStringLiteral("Staff Name") } });
    m_dbgCardUser->horizontalHeader()->setStretchLastSection(true);
    m_dbgLvApply = new TableGrid(this);
    m_dbgLvApply->setObjectName(QStringLiteral("dbgLvApply"));
    m_dbgLvApply->gridModel()->setColumns({ { QStringLiteral("T_DATE"), QStringLiteral("Trans. Date") },
        { QStringLiteral("T_TYPE"), QStringLiteral("Leave Type") } });
    m_dbgLvApply->horizontalHeader()->setStretchLastSection(true);
    m_dbnLvApply = new TableNavigator(top, QStringLiteral("dbnLvApply"), m_dbgCardUser, [this] { ShowLeave(false); });
    top->layout()->addWidget(m_dbnLvApply);
    // The flag tells ShowLeave which grid moved. A new card user means loading the card and
    // filtering the leave rows again.
    connect(m_dbgCardUser, &TableGrid::rowMoved, this, [this] { ShowLeave(false); });
    // Only the entry page follows here. Passing false would filter again and put LeaveTable back
    // on its first row, so the operator could not move down the list.
    connect(m_dbgLvApply, &TableGrid::rowMoved, this, [this] { ShowLeave(true); });
    // The tag is checked because bbnModClick saves when it is not 0; a double click may only start
    // an entry.
    connect(m_dbgLvApply, &QTableView::doubleClicked, this, [this] {
        if (m_dbgLvApply->isEnabled() && tagOf(m_bbnMod) == 0)
            bbnModClick();
    });

    m_pgcLvApply = new QTabWidget(this);
    m_pgcLvApply->setObjectName(QStringLiteral("pgcLvApply"));
    m_tbsSetup = new QWidget(m_pgcLvApply);
    m_tbsSetup->setObjectName(QStringLiteral("tbsSetup"));
    m_pgcLvApply->addTab(m_tbsSetup, QStringLiteral("S&etup"));
    QWidget *page = m_tbsSetup;
    m_edtCardNo = new QLineEdit(page);
    m_edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    m_edtCardNo->setReadOnly(true);
    m_edtStaffN = new QLineEdit(page);
    m_edtStaffN->setObjectName(QStringLiteral("edtStaffN"));
    m_edtStaffN->setReadOnly(true);
    m_pnlLeave = makePanel(page, "pnlLeave");
    m_pnlLFor = makePanel(page, "pnlLFor");
    m_pnlLBal = makePanel(page, "pnlLBal");
    m_dtpLvDate = makeDatePicker("dtpLvDate");
    // Display only: 5 March 2024 reads 05/03/2024 here but goes to the service as 2024/03/05.
    m_dtpLvDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_bbnLvType = makeButton(page, "bbnLvType", "N/A");
    m_pnlAnnualLvM = makePanel(page, "pnlAnnualLvM");
    m_cmbPaidM = makePaidBox(page);
    m_cmbDayM = makeDayBox(page);
    m_medExpenses = new QLineEdit(page);
    m_medExpenses->setObjectName(QStringLiteral("medExpenses"));
    m_medExpenses->setPlaceholderText(QStringLiteral("0.00"));
    // The checks on the fee run from eventFilter: one after each key, one when the box loses the
    // focus.
    m_medExpenses->installEventFilter(this);
    m_edtPClinic = new QLineEdit(page);
    m_edtPClinic->setObjectName(QStringLiteral("edtPClinic"));
    m_edtPClinic->setMaxLength(30);
    m_edtRemark = new QLineEdit(page);
    m_edtRemark->setObjectName(QStringLiteral("edtRemark"));
    m_edtRemark->setMaxLength(30);
    // Never shown: its action runs after every save and delete.
    m_spbReCompute = makeButton(page, "spbReCompute", "Refresh Medical Fee");
    m_spbReCompute->setVisible(false);

    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Card No"), m_edtCardNo);
    form->addRow(QStringLiteral("Staff Name"), m_edtStaffN);
    form->addRow(QStringLiteral("Leave Entitlement"), m_pnlLeave);
    form->addRow(QStringLiteral("Leave B/F"), m_pnlLFor);
    form->addRow(QStringLiteral("Leave Balance"), m_pnlLBal);
    form->addRow(QStringLiteral("Leave Aplication Date"), m_dtpLvDate);
    form->addRow(QStringLiteral("Leave Type"), m_bbnLvType);
    form->addRow(QStringLiteral("Annual Leave Mode"), m_pnlAnnualLvM);
    form->addRow(QStringLiteral("Paid Leave"), m_cmbPaidM);
    form->addRow(QStringLiteral("Full/Half Day"), m_cmbDayM);
    form->addRow(QStringLiteral("Medical Fee"), m_medExpenses);
    form->addRow(QStringLiteral("Panel Clinic"), m_edtPClinic);
    form->addRow(QStringLiteral("Remarks"), m_edtRemark);

    auto *grids = new QVBoxLayout;
    grids->addWidget(m_dbgCardUser, 3);
    grids->addWidget(m_dbgLvApply, 2);
    auto *body = new QHBoxLayout;
    body->addLayout(grids, 2);
    body->addWidget(m_pgcLvApply, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addLayout(body, 1);
    resize(820, 520);

    connect(m_bbnClose, &QPushButton::clicked, this, &TfrmLvApply::bbnCloseClick);
    connect(m_bbnAdd, &QPushButton::clicked, this, &TfrmLvApply::bbnAddClick);
    connect(m_bbnMod, &QPushButton::clicked, this, &TfrmLvApply::bbnModClick);
    connect(m_bbnDel, &QPushButton::clicked, this, &TfrmLvApply::bbnDelClick);
    connect(m_bbnRep, &QPushButton::clicked, this, &TfrmLvApply::bbnRepClick);
    connect(m_bbnLvSlip, &QPushButton::clicked, this, &TfrmLvApply::bbnLvSlipClick);
    connect(m_bbnFind, &QPushButton::clicked, this, &TfrmLvApply::bbnFindClick);
    connect(m_bbnLvType, &QPushButton::clicked, this, &TfrmLvApply::bbnLvTypeClick);
    connect(m_spbReCompute, &QPushButton::clicked, this, &TfrmLvApply::spbReComputeClick);
    SetEditMode(false, false);
}

// Runs work and turns a DbfError into a message and a false result. Steps of work after the
// failing one are skipped and those before it are not undone, so writes go through written()
// instead. Other exceptions pass through.
bool TfrmLvApply::guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return false;
    }
}

// Runs a write and tidies up if it fails. The key only names the row in the message. inUse is set
// on failure alone, so the caller must start it at false; when it comes back true the caller can
// keep the entry open for another try.
bool TfrmLvApply::written(const QString &key, const std::function<void()> &work, bool *inUse)
{
    try {
        work();
        return true;
    } catch (const DbfError &error) {
        // A write that breaks off may leave either table in the middle of an edit or insert. Both
        // are taken back to Browse before the operator is told, so no half-made row is pending
        // when the form moves on.
        for (StationTable *t : { &db().LeaveTable, &db().UserTable })
            if (t->active() && t->state() != DbfTable::Browse)
                t->cancel();
        // A card user that has gone is named by its card, a leave row by its key.
        const bool cardGone
            = QFileInfo(error.fileName()).fileName().compare(db().UserTable.fileName(), Qt::CaseInsensitive) == 0;
        // The failing file decides the name: if the error comes from the users' file, compared
        // without its folder and without regard to case, the message gives the held card,
        // otherwise the key passed in.
        TellWriteError(error, cardGone ? m_heldCard : key, this);
        if (inUse)
            *inUse = error.code() == DbfError::FileInUse;
        return false;
    }
}

// ---------------------------------------------------------------- showing

void TfrmLvApply::FormShow()
{
    // Translated anew at each show. The entry modes and the other forms build their titles from
    // BaseCaption, as in "... - Add", so it must hold the bare title.
    BaseCaption = Translate(QStringLiteral("Leave Application Setting"));
    setWindowTitle(BaseCaption);
    m_decimalPoints = 0;
    PromptDialog::FormShow();
    FormActivate();
}

// Opens the tables only if they are not open yet, since they are shared with other forms. If
// opening fails, hasCardUser and hasLeave see an inactive table and the page is shown without a
// row.
void TfrmLvApply::FormActivate()
{
    m_pgcLvApply->setCurrentWidget(m_tbsSetup);
    guarded([this] {
        if (!db().UserTable.active())
            db().OpenUserTable();
        if (!db().LeaveTable.active())
            db().OpenLeaveTable();
        m_dbgCardUser->setTable(&db().UserTable);
        m_dbgLvApply->setTable(&db().LeaveTable);
    });
    toFirstRows();
}

// Puts both grids back at the top and shows that row. The order matters: ShowLeave reads the card
// from the current row of UserTable, so the users must be positioned first, and the leave rows can
// only be placed once they are filtered for that card.
void TfrmLvApply::toFirstRows()
{
    guarded([this] {
        m_dbgCardUser->reload();
        db().UserTable.first();
        m_dbgCardUser->followTable();
    });
    ShowLeave(false);
    guarded([this] {
        db().LeaveTable.first();
        m_dbgLvApply->followTable();
    });
}

// Asks for a record only once the table is known to be open.
bool TfrmLvApply::hasCardUser() const
{
    const StationTable &users = db().UserTable;
    return users.active() && users.hasRecord();
}

// Needs a card user as well, since a leave row is shown only under its card.
bool TfrmLvApply::hasLeave() const
{
    const StationTable &leave = db().LeaveTable;
    return hasCardUser() && leave.active() && leave.hasRecord();
}

QString TfrmLvApply::cardNo() const
{
    return m_edtCardNo->text();
}

// Loads the current card user and filters the leave rows to match; false means there is none and
// nothing was changed. m_heldCard is the key by which findHeldRows returns to this user later,
// even if the shared table has moved in the meantime.
bool TfrmLvApply::LoadCardUser()
{
    if (!hasCardUser())
        return false;
    StationTable &users = db().UserTable;
    m_heldCard = fieldText(users, "T_CARDNO");
    m_edtCardNo->setText(m_heldCard);
    m_edtStaffN->setText(fieldText(users, "T_STAFFN"));
    m_pnlLeave->setText(LeaveDaysText(fieldText(users, "T_LEAVE")));
    m_pnlLFor->setText(LeaveDaysText(fieldText(users, "T_LFOR")));
    m_pnlLBal->setText(LeaveDaysText(fieldText(users, "T_LBAL")));
    // Must come after the card box is filled, because the filter takes its card from that box.
    FilterLeaveByCard();
    return true;
}

// The filter is set on the shared LeaveTable itself, so it outlasts this call: it is replaced when
// another card is loaded and lifted in the destructor.
void TfrmLvApply::FilterLeaveByCard()
{
    guarded([this] {
        m_service.FilterLeaveByCard(m_edtCardNo->text());
        m_dbgLvApply->reload();
        db().LeaveTable.first();
        m_dbgLvApply->followTable();
    });
}

// Brings the page in line with the current rows. Without a card user both held keys are dropped;
// with a user but no leave only the leave key is. An empty held key makes findHeldRows refuse, so
// a key left from an earlier row can't lead to a write.
void TfrmLvApply::ShowLeave(bool fromLeaveGrid)
{
    if (!fromLeaveGrid && !LoadCardUser()) {
        m_heldCard.clear();
        m_heldLeave.clear();
        m_edtCardNo->clear();
        m_edtStaffN->clear();
        for (QLabel *p : { m_pnlLeave, m_pnlLFor, m_pnlLBal })
            p->clear();
        ClearLeaveEntry();
        return;
    }
    if (!hasLeave()) {
        m_heldLeave.clear();
        ClearLeaveEntry();
        return;
    }
    // Remembered for Modify and Delete, which look the row up again by this key instead of relying
    // on the table's position.
    m_heldLeave = fieldText(db().LeaveTable, "T_INDEX");
    showLeaveRow(db().LeaveTable,
        { m_dtpLvDate, m_bbnLvType, m_pnlAnnualLvM, m_cmbPaidM, m_cmbDayM, m_edtRemark, m_edtPClinic, m_medExpenses });
}

void TfrmLvApply::ClearLeaveEntry()
{
    m_pgcLvApply->setCurrentWidget(m_tbsSetup);
    if (!hasCardUser())
        return;
    m_dtpLvDate->setDate(Clock::current().today());
    m_bbnLvType->setText(Translate(kNone));
    m_pnlAnnualLvM->setText(Translate(kNone));
    // Entry 0 stands for unpaid and, in the box below, for not a full day: entry() takes only
    // index 1 as true. The fee is left blank, which feeRefused accepts.
    m_cmbPaidM->setCurrentIndex(0);
    m_cmbDayM->setCurrentIndex(0);
    m_edtRemark->clear();
    m_edtPClinic->clear();
    m_medExpenses->clear();
}

// Switches the page between browsing and entry; adding matters only together with editing.
void TfrmLvApply::SetEditMode(bool editing, bool adding)
{
    // The leave day is chosen when a row is added; a row keeps its day.
    m_dtpLvDate->setEnabled(editing && adding);
    m_dtpLvDate->setFocusPolicy(editing && adding ? Qt::StrongFocus : Qt::NoFocus);
    // The grids and the navigator are locked during an entry, because moving to another row runs
    // ShowLeave, which would overwrite the boxes and the held keys.
    m_dbgLvApply->setEnabled(!editing);
    m_dbgCardUser->setEnabled(!editing);
    m_dbnLvApply->setEnabled(!editing);
    for (QWidget *w :
        std::initializer_list<QWidget *> { m_bbnLvType, m_cmbPaidM, m_cmbDayM, m_medExpenses, m_spbReCompute })
        w->setEnabled(editing);
    // For the fee this flag also switches off the checks in eventFilter, so merely passing through
    // the box while browsing can't alter what it shows.
    for (QLineEdit *e : { m_edtRemark, m_edtPClinic, m_medExpenses })
        e->setReadOnly(!editing);
}

// ---------------------------------------------------------------- entry

void TfrmLvApply::bbnLvTypeClick()
{
    // The annual leave mode can't be typed in; it follows from the chosen leave type, where "Y" in
    // T_LTYPE gives Yes and anything else No. Leaving the picker without a choice keeps both
    // texts.
    TfrmSltLvTypData picker(this);
    if (picker.exec() != QDialog::Accepted)
        return;
    m_bbnLvType->setText(picker.fieldValue(QStringLiteral("T_NAME")));
    m_pnlAnnualLvM->setText(
        Translate(picker.fieldValue(QStringLiteral("T_LTYPE")) == u"Y" ? QStringLiteral("Yes") : QStringLiteral("No")));
}

// Collects the page into the form the service takes. It reads the widgets at the moment of the
// call and checks nothing, so feeRefused and EntriesHoldWhatTheyShow have to run first.
LeaveEntry TfrmLvApply::entry() const
{
    LeaveEntry e;
    e.date = m_dtpLvDate->date().toString(kDateFormat);
    // What is stored does not depend on the language shown.
    e.type = m_bbnLvType->text() == Translate(kNone) ? kNone : m_bbnLvType->text();
    // The panel holds translated text, so it is compared with the translated word; it has to be
    // filled through Translate, as the leave type button does.
    e.annual = m_pnlAnnualLvM->text() == Translate(QStringLiteral("Yes"));
    e.paid = m_cmbPaidM->currentIndex() == 1;
    e.full = m_cmbDayM->currentIndex() == 1;
    e.remark = m_edtRemark->text();
    e.clinic = m_edtPClinic->text();
    e.fee = m_medExpenses->text();
    return e;
}

// Runs after a key is released, when the typed character is already in the box. "12.5" has one
// point and stays; "12.5." has two, so the box is emptied after a message.
void TfrmLvApply::medExpensesKeyUp()
{
    if (m_medExpenses->text().count(u'.') < 2) {
        m_decimalPoints = int(m_medExpenses->text().count(u'.'));
        return;
    }
    ShowError(QStringLiteral("Invalid data entry!"), this);
    m_medExpenses->clear();
    m_medExpenses->setFocus();
    m_decimalPoints = 0;
}

// A rough check on leaving the box: digits and points only. "12a" or a blank box becomes "0.00"
// and false is returned. It lets "." through, which feeRefused then stops on saving.
bool TfrmLvApply::medExpensesExit()
{
    static const QRegularExpression digitsAndPoints(QStringLiteral("^[0-9.]+$"));
    if (digitsAndPoints.match(m_medExpenses->text()).hasMatch())
        return true;
    m_medExpenses->setText(QStringLiteral("0.00"));
    // The focus is on its way to another widget at this moment, so it is called back only after
    // the event has been dealt with. Tying the timer to the box drops the call if the box is
    // destroyed first.
    QTimer::singleShot(0, m_medExpenses, [edit = m_medExpenses] { edit->setFocus(); });
    return false;
}

// The check that decides on saving; true means the save must stop. The caller returns with its
// button tags untouched, so the entry stays open with the focus on the fee.
bool TfrmLvApply::feeRefused()
{
    // Accepts "12", "12.", "12.50" and ".5"; refuses ".", "1.2.3" and "1 2".
    static const QRegularExpression number(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    // The fee is a free text: blanks at either end are dropped, and a blank
    // inside stands for no "0" the operator saw.
    const QString fee = m_medExpenses->text().trimmed();
    if (fee.isEmpty() || number.match(fee).hasMatch())
        return false;
    ShowError(Translate(QStringLiteral("Invalid data entry!"))
            + QStringLiteral(" (%1)").arg(Translate(QStringLiteral("Medical Fee"))),
        this);
    m_medExpenses->setFocus();
    return true;
}

bool TfrmLvApply::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only watched and goes on to the base class, so the box still handles its own
    // keys and focus.
    if (watched == m_medExpenses && !m_medExpenses->isReadOnly()) {
        if (event->type() == QEvent::KeyRelease)
            medExpensesKeyUp();
        else if (event->type() == QEvent::FocusOut)
            medExpensesExit();
    }
    return PromptDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- saving

bool TfrmLvApply::findHeldRows(bool leaveToo)
{
    // Goes back to the rows on show by their keys, since the shared tables may have moved or lost
    // a row. False means the operator has already been told, either of a table error or of the row
    // that is gone.
    bool cardFound = false;
    // Starts as found when no leave row is asked for, so that adding depends on the card alone.
    bool leaveFound = !leaveToo;
    if (!guarded([&] {
            cardFound = !m_heldCard.isEmpty() && m_service.LocateCardUser(m_heldCard);
            if (cardFound && leaveToo)
                leaveFound = !m_heldLeave.isEmpty() && m_service.LocateLeave(m_heldLeave);
        }))
        return false;
    if (cardFound && leaveFound)
        return true;
    // The card is looked for first, and the leave row only if the card is there, so the message
    // names the first of the two that is missing.
    TellRowGone(cardFound ? m_heldLeave : m_heldCard, this);
    return false;
}

void TfrmLvApply::spbReComputeClick()
{
    // The card user must be found first; if the card is gone, no fee is recomputed.
    if (findHeldRows(false))
        written(m_heldCard, [this] { m_service.RecomputeFees(); });
}

// Sets the three tags back to 0, so the next click on Add or Modify starts an entry instead of
// saving. The boxes still hold the abandoned or saved entry; callers run toFirstRows next to show
// stored data again.
void TfrmLvApply::toBrowse()
{
    setWindowTitle(BaseCaption);
    setButton(m_bbnClose, "&Close", 0);
    setButton(m_bbnAdd, "&Add", 0);
    setButton(m_bbnMod, "&Modify", 0);
    for (QPushButton *b : { m_bbnAdd, m_bbnMod, m_bbnDel, m_bbnRep, m_bbnLvSlip, m_bbnFind })
        b->setVisible(true);
    SetEditMode(false, false);
}

void TfrmLvApply::bbnAddClick()
{
    // The first click starts an entry, the second, with tag 1, saves it. The other buttons are
    // hidden in between, which leaves Save and Cancel.
    if (tagOf(m_bbnAdd) == 0) {
        setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Add")));
        setButton(m_bbnClose, "&Cancel", 1);
        setButton(m_bbnAdd, "&Save", 1);
        for (QPushButton *b : { m_bbnMod, m_bbnDel, m_bbnRep, m_bbnFind, m_bbnLvSlip })
            b->setVisible(false);
        ClearLeaveEntry();
        SetEditMode(true, true);
        m_dtpLvDate->setFocus();
        m_decimalPoints = 0;
        return;
    }
    if (feeRefused())
        return;
    setWindowTitle(BaseCaption);
    const QString card = m_edtCardNo->text().trimmed();
    // The checks run from the cheapest to the table lookups, and the write is reached only when
    // all of them pass. A refusal in this chain falls through to toBrowse and ends the entry,
    // unlike a refused fee above.
    if (!EntriesHoldWhatTheyShow(this)) {
        // Refused with its box.
    } else if (card.isEmpty() || !hasCardUser()) {
        ShowError(QStringLiteral("Invalid blank data entry!"), this);
    } else {
        // Taken once, so the key that is checked and the row that is written rest on the same
        // date.
        const LeaveEntry e = entry();
        // The key is made of card and date, so a card can have one leave row for a day; a second
        // one for the same day is refused as existing.
        const QString key = LeaveService::LeaveKey(m_edtCardNo->text(), e.date);
        // Starts as true so that a lookup broken off by an error counts against the write.
        bool exists = true;
        guarded([&] { exists = m_service.LeaveExists(key); });
        if (exists) {
            ShowMessageBox(ProductName(),
                { QStringLiteral("Record already existed!"),
                    Translate(QStringLiteral("Record :")) + QStringLiteral(" (%1)").arg(key) },
                1, this);
        } else if (findHeldRows(false)) {
            // Only a file in use keeps the entry open: the tags are still 1, so the next click
            // saves again. Other failures fall through to browsing.
            bool inUse = false;
            if (!written(
                    key, [&] { m_service.ChangeLeave(LeaveService::Change::Add, e); }, &inUse)
                && inUse) {
                // The entry stays for a second Save.
                setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Add")));
                return;
            }
        }
    }
    toBrowse();
    toFirstRows();
}

void TfrmLvApply::bbnModClick()
{
    // Works like bbnAddClick with its own tag, but needs a leave row, which must still be found
    // both when the entry starts and when it is saved.
    if (tagOf(m_bbnMod) == 0) {
        if (!hasLeave()) {
            ShowError(QStringLiteral("No record found!"), this);
            return;
        }
        if (!findHeldRows(true)) {
            // The row on show has gone or couldn't be read, so the grids are read again instead of
            // opening an entry on it.
            toFirstRows();
            return;
        }
        setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Modify")));
        // The 2 sets a change apart from an add, which uses 1; bbnCloseClick treats both as
        // Cancel.
        setButton(m_bbnClose, "&Cancel", 2);
        setButton(m_bbnMod, "&Save", 1);
        for (QPushButton *b : { m_bbnAdd, m_bbnDel, m_bbnRep, m_bbnFind, m_bbnLvSlip })
            b->setVisible(false);
        // The date stays locked because the key of the row is built from it.
        SetEditMode(true, false);
        m_bbnLvType->setFocus();
        m_decimalPoints = 0;
        return;
    }
    if (feeRefused())
        return;
    setWindowTitle(BaseCaption);
    // findHeldRows comes last so that both tables stand on the held rows when the write begins.
    if (EntriesHoldWhatTheyShow(this) && hasLeave() && findHeldRows(true)) {
        bool inUse = false;
        if (!written(
                m_heldLeave, [&] { m_service.ChangeLeave(LeaveService::Change::Modify, entry()); }, &inUse)
            && inUse) {
            // The entry stays for a second Save.
            setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Modify")));
            return;
        }
    }
    toBrowse();
    toFirstRows();
}

void TfrmLvApply::bbnDelClick()
{
    if (!hasLeave()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    // The question names the row held; the delete finds it again after it.
    if (!findHeldRows(true)) {
        toFirstRows();
        return;
    }
    // Read after findHeldRows has moved the table, so the question names the row that is held and
    // not whichever one was current.
    const QString index2 = fieldText(db().LeaveTable, "T_INDEX2");
    if (AskYesNo(ProductName(),
            { QStringLiteral("Confirm to delete this record?"),
                Translate(QStringLiteral("Record :")) + QStringLiteral(" (%1)").arg(index2) },
            3, this)
        != mrYes)
        return;
    m_decimalPoints = 0;
    if (findHeldRows(true))
        written(m_heldLeave, [this] {
            m_service.ChangeLeave(LeaveService::Change::Delete);
            // Runs in the same guarded write: if the delete fails, the filter and the grid are
            // left alone. The held card is used, as it is the one the rows were located by.
            m_service.FilterLeaveByCard(m_heldCard);
            m_dbgLvApply->reload();
        });
    toFirstRows();
}

void TfrmLvApply::bbnCloseClick()
{
    // At tag 0 the button closes the form. At 1 or 2 it is Cancel: the entry is dropped without a
    // write and the stored rows are shown again.
    if (tagOf(m_bbnClose) == 0) {
        close();
        return;
    }
    toBrowse();
    toFirstRows();
}

// ---------------------------------------------------------------- other forms

void TfrmLvApply::bbnRepClick()
{
    TLeaveReportForm report(this);
    report.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Report")));
    TLeaveReportForm::Preset preset;
    // The report starts from what the page shows, taken from the widgets and not from the tables,
    // so the type and date are those of the leave row on show.
    preset.date = m_dtpLvDate->date();
    preset.cardNo = m_edtCardNo->text();
    preset.staffName = m_edtStaffN->text();
    preset.leaveType = m_bbnLvType->text();
    preset.fullDay = m_cmbDayM->currentIndex() == 1;
    preset.paid = m_cmbPaidM->currentIndex() == 1;
    report.preset(preset);
    report.exec();
}

void TfrmLvApply::bbnLvSlipClick()
{
    TSelectLeaveSlipForm slip(this);
    slip.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Leave Slip")));
    slip.exec();
    // The slip's tables are its own; the card users' grid reads its rows again.
    toFirstRows();
}

void TfrmLvApply::bbnFindClick()
{
    if (!hasCardUser()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    StationTable &users = db().UserTable;
    // Each kind of search needs the table in the order of its own key, so the index in use is
    // remembered here and put back after the search.
    const QString index = users.indexName();
    TFindCardForm find(this);
    find.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Find")));
    if (find.exec() == QDialog::Accepted) {
        guarded([&] {
            QString key = find.key();
            switch (find.CardDetailBox()->itemIndex()) {
            case 0:
                users.setIndex(QStringLiteral("I_CARDNO"));
                // Card numbers are searched as ten digits: "123" becomes "0000000123". A longer
                // key is not cut.
                key = key.trimmed().rightJustified(10, u'0');
                break;
            case 1:
                users.setIndex(QStringLiteral("I_STAFFC"));
                key = ReplaceChar(key, u' ', u'0');
                break;
            default:
                users.setIndex(QStringLiteral("I_STAFFN"));
                break;
            }
            if (!users.findKey(key)) {
                ShowError(QStringLiteral("No record found!"), this);
                // After the message the table goes to the nearest key, so the operator lands close
                // to what was looked for.
                users.findNearest(key);
            }
            users.setIndex(index);
            m_dbgCardUser->reload();
            m_dbgCardUser->followTable();
        });
    }
    // Runs after a cancelled search too, and brings the page and the leave filter in line with the
    // current card user.
    ShowLeave(false);
}
