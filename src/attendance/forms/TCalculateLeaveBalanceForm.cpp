/*
 * Recomputes leave balances from a grid of card users, either for the user shown or for all of
 * them in turn. Both buttons end in the member RecomputeLeaveBalance, which opens the leave table,
 * drives the progress panel and leaves the arithmetic to the free function of the same name. The
 * "tag" property is the state they share: a click handler sets it before the work and puts it back
 * to 0 afterwards, and the member reads it to decide what to show. The work runs on handles apart
 * from the shared card table, because progress updates process events that may move that table.
 */
#include "attendance/forms/TCalculateLeaveBalanceForm.h"

#include "attendance/LeaveBalanceRecompute.h"
#include "attendance/forms/LeaveFormParts.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "platform/FileLookup.h"
#include "store/HeldRow.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace LeaveForms;

namespace {

TPortalisDB &db()
{
    return Station::current()->portalisDB();
}

} // namespace

TCalculateLeaveBalanceForm::TCalculateLeaveBalanceForm(QWidget *owner)
    : PromptDialog(owner, ResizableFrame)
{
    setObjectName(QStringLiteral("CalculateLeaveBalanceForm"));
    setWindowTitle(QStringLiteral("ReCompute Leave Balance"));
    setProperty("tag", 0);
    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("pnlTopBar"));
    auto *bar = new QHBoxLayout(top);
    QPushButton *one = makeButton(top, "CalOne", "Compute This &One");
    QPushButton *all = makeButton(top, "CalAll", "Compute &All");
    QPushButton *close = makeButton(top, "bbnClose", "&Close");
    for (QPushButton *b : { one, all, close })
        bar->addWidget(b);
    bar->addStretch(1);

    m_dbgLeave = new TableGrid(this);
    m_dbgLeave->setObjectName(QStringLiteral("dbgLeave"));
    m_dbgLeave->gridModel()->setColumns({ { QStringLiteral("T_CARDNO"), QStringLiteral("Card No") },
        { QStringLiteral("T_STAFFC"), QStringLiteral("Staff Code") },
        { QStringLiteral("T_STAFFN"), QStringLiteral("Name") },
        { QStringLiteral("T_LEAVE"), QStringLiteral("Leave Entitlement") },
        { QStringLiteral("T_LFOR"), QStringLiteral("Leave B/F") },
        { QStringLiteral("T_LBAL"), QStringLiteral("Leave Balance") } });
    m_dbgLeave->horizontalHeader()->setStretchLastSection(true);

    m_pnlProgress = new QWidget(this);
    m_pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    m_lblTop = new QLabel(QStringLiteral("Please wait ..."), m_pnlProgress);
    m_lblTop->setObjectName(QStringLiteral("lblTop"));
    m_lblBottom = new QLabel(m_pnlProgress);
    m_lblBottom->setObjectName(QStringLiteral("lblBottom"));
    m_ggeProgress = new QProgressBar(m_pnlProgress);
    m_ggeProgress->setObjectName(QStringLiteral("ggeProgress"));
    auto *pl = new QVBoxLayout(m_pnlProgress);
    pl->addWidget(m_lblTop);
    pl->addWidget(m_lblBottom);
    pl->addWidget(m_ggeProgress);
    m_pnlProgress->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(m_dbgLeave, 1);
    layout->addWidget(m_pnlProgress);
    resize(640, 400);

    connect(one, &QPushButton::clicked, this, &TCalculateLeaveBalanceForm::CalOneClick);
    connect(all, &QPushButton::clicked, this, &TCalculateLeaveBalanceForm::CalAllClick);
    connect(close, &QPushButton::clicked, this, &TCalculateLeaveBalanceForm::bbnCloseClick);
}

// The grid is a child widget and is destroyed only after this body, by the base class. The table
// it shows belongs to the data module, so the link is cut while both are still known to exist.
TCalculateLeaveBalanceForm::~TCalculateLeaveBalanceForm()
{
    m_dbgLeave->setTable(nullptr);
}

TCalculateLeaveBalanceForm &TCalculateLeaveBalanceForm::instance()
{
    Station &station = *Station::current();
    // The cast gives null both when the station has no form and when it holds a widget of another
    // type; either way a new form is made. The station takes ownership through the unique_ptr, and
    // the static_cast below relies on it handing back that same widget.
    if (auto *form = qobject_cast<TCalculateLeaveBalanceForm *>(station.leaveBalanceForm()))
        return *form;
    return static_cast<TCalculateLeaveBalanceForm &>(
        station.adoptLeaveBalanceForm(std::unique_ptr<QWidget>(new TCalculateLeaveBalanceForm)));
}

// Resets what an earlier run may have left, the tag and the panel, before the table is touched. A
// table that fails to open is told, and the form still shows.
void TCalculateLeaveBalanceForm::FormShow()
{
    setProperty("tag", 0);
    m_pnlProgress->hide();
    try {
        if (!db().UserTable.active())
            db().OpenUserTable();
        m_dbgLeave->setTable(&db().UserTable);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    toFirstUser();
    PromptDialog::FormShow();
}

// The grid is reloaded before the table moves to its first row, and followTable comes last,
// outside the try, so the grid is matched to the table's position even after an error was told.
void TCalculateLeaveBalanceForm::toFirstUser()
{
    try {
        m_dbgLeave->reload();
        if (db().UserTable.active())
            db().UserTable.first();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_dbgLeave->followTable();
}

void TCalculateLeaveBalanceForm::showProgress(bool shown)
{
    m_pnlProgress->setVisible(shown);
    // The work that follows runs on this same thread, so without this the panel would not be
    // painted until the work was over. Hiding needs no such push, as the return to the event loop
    // repaints.
    if (shown)
        QCoreApplication::processEvents();
}

// Works on the row users stands on and never moves it by itself. A closed table or one without a
// current row counts as success, since there is nothing to compute. A DbfError is not caught here
// but goes up to the click handler.
bool TCalculateLeaveBalanceForm::RecomputeLeaveBalance(DbfTable &users, QString *refusal)
{
    if (!users.isOpen() || !users.hasRecord())
        return true;
    // The whole leave table, whatever a form left on the data module's.
    DbfTable leave;
    const QString folder = db().SysDataPath();
    // Without the file, leave stays closed and is passed on closed; the gauge below allows for
    // that with a maximum of 0.
    if (FileLookup::exists(folder, QStringLiteral("Kx7LEAVE.DBF")))
        leave.open(folder, QStringLiteral("Kx7LEAVE.DBF"), FindTableDef(QStringLiteral("Kx7LEAVE"))->indexes,
            DbfTable::ReadOnly);
    // Read once and captured by value, so one run keeps one mode from its first label to its last
    // message.
    const int m = mode();
    if (m != 0) {
        // The gauge counts leave rows, not card users: with 250 leave rows it runs to 250 for each
        // user. A maximum of 0 makes a QProgressBar show its busy state.
        m_ggeProgress->setMaximum(leave.isOpen() ? leave.recordCount() : 0);
        if (m == 1)
            m_lblTop->setText(users.fieldByName(QStringLiteral("T_CARDNO")).asString());
        showProgress(true);
    }
    const LeaveBalanceResult result = ::RecomputeLeaveBalance(
        users, leave,
        [this, m](int position, const QString &card) {
            if (m == 0)
                return;
            // From the first call on, the card number moves to the lower label and the upper one
            // turns to the waiting text. Handling events here keeps the panel painted during the
            // run.
            m_ggeProgress->setValue(position);
            m_lblBottom->setText(card);
            m_lblTop->setText(Translate(QStringLiteral("Please wait...")));
            QCoreApplication::processEvents();
        },
        refusal);
    // Only a single run reports and hides the panel here. In a run over all users CalAllClick does
    // both once at the end, so the panel does not flicker between users.
    if (m == 1) {
        if (result == LeaveBalanceResult::Written)
            ShowInfo(QStringLiteral("Process completed!"), QString(), this);
        showProgress(false);
    }
    // NoCardUser counts as success, so a run over all users does not list it among the refusals.
    return result == LeaveBalanceResult::Written || result == LeaveBalanceResult::NoCardUser;
}

void TCalculateLeaveBalanceForm::CalOneClick()
{
    // The card shown is held by its number on a handle of the form's own: the
    // question and the progress let the station's other work move the shared
    // card table.
    HeldRow card(QStringLiteral("I_CARDNO"), QStringLiteral("T_CARDNO"));
    try {
        // Taken before the question is asked, so the answer applies to the card the user saw,
        // whatever row the shared table has moved to by then.
        card.hold(db().UserTable);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    if (AskYesNo(ProductName(), { QStringLiteral("Recompute leave balance for this record?"), QString() }, 3, this)
        != mrYes)
        return;
    // No card user: nothing to compute.
    if (!card.holding())
        return;
    if (!card.findAgainOrTell(this))
        return;
    // Must be set before the call, because RecomputeLeaveBalance takes its mode from it; at 0 the
    // run would show neither progress nor the closing message.
    setProperty("tag", 1);
    try {
        RecomputeLeaveBalance(card.table());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    setProperty("tag", 0);
    // The balance was written through the held row's own handle, so the grid has to read its rows
    // again to show it.
    m_dbgLeave->reload();
    m_dbgLeave->followTable();
}

void TCalculateLeaveBalanceForm::CalAllClick()
{
    if (AskYesNo(ProductName(), { QStringLiteral("Recompute leave balance for all?"), QString() }, 3, this) != mrYes) {
        toFirstUser();
        return;
    }
    setProperty("tag", 2);
    showProgress(true);
    // Painting is held back during the walk and restored after the outer catch, so a DbfError
    // cannot leave the grid frozen.
    m_dbgLeave->setUpdatesEnabled(false);
    // A card user whose balance is refused, or whose rows fail, does not stop
    // the others; the refusals are told together at the end.
    QStringList refused;
    // Tells a finished walk from a broken one. Refusals are listed in either case; without any,
    // the closing message appears only when the walk was not broken off, as its error has already
    // been told.
    bool walked = true;
    try {
        // The card users are walked on a handle of the form's own, in the
        // order the grid shows: the progress lets the station's other work
        // move the shared card table.
        const StationTable &shared = db().UserTable;
        if (shared.active()) {
            DbfTable users;
            // Opened with the shared table's folder, file and indexes but not read-only, because
            // the new balances are written through this handle.
            users.open(shared.fileFolder(), shared.fileName(), shared.indexDefsForOpen());
            users.setIndex(shared.indexName());
            for (users.first(); !users.eof() && users.hasRecord(); users.next()) {
                const QString card = users.fieldByName(QStringLiteral("T_CARDNO")).asString();
                m_lblTop->setText(card);
                m_lblBottom->clear();
                QString reason;
                try {
                    // Passing reason keeps a refusal from opening a box per user. The continue
                    // still runs users.next(), so success and refusal both move on to the next
                    // card.
                    if (RecomputeLeaveBalance(users, &reason))
                        continue;
                } catch (const DbfError &error) {
                    // A row left in edit would be posted again by the move
                    // to the next card user.
                    users.cancel();
                    reason = error.message();
                }
                // Card 00123 with the reason "locked" becomes "00123 (locked)". Both values go
                // into one arg call, so a percent sign in the card cannot be taken for a place
                // marker.
                refused << QStringLiteral("%1 (%2)").arg(card, reason);
            }
        }
    } catch (const DbfError &error) {
        // The walk itself failed: the card users after this one were not
        // reached.
        walked = false;
        ShowError(error.message(), this);
    }
    m_dbgLeave->setUpdatesEnabled(true);
    if (!refused.isEmpty())
        ShowMessageBox(ProductName(),
            { QStringLiteral("Leave balance not recomputed for:"), refused.join(QStringLiteral(", ")) }, 1, this);
    else if (walked)
        ShowInfo(QStringLiteral("Process completed!"), QString(), this);
    showProgress(false);
    setProperty("tag", 0);
    // Reloads the grid with the new balances and puts the shared table back on its first row;
    // answering No above ends the same way.
    toFirstUser();
}

void TCalculateLeaveBalanceForm::bbnCloseClick()
{
    close();
}
