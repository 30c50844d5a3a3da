/*
 * Edits the rows of the controller table, with SetupForm running the record handling and
 * ControllerPages supplying the widgets and the copying between them and the fields. Each record
 * hook here calls the SetupForm version first and then adds the controller part: showing a row
 * fills the pages, clearing sets the defaults, and writing stores the pages and then updates the
 * live controller slot. A save must first pass SaveChecks, which guards the bus and site rule and,
 * for a new row, the name and the address. Locks that depend on the type are worked out again
 * after a change of mode and after clearing.
 */
#include "setup/TfrmController.h"

#include "comm/commsys/TCommSys.h"
#include "comm/download/CommandSender.h"
#include "comm/download/ControllerSettingLines.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"
#include "ui/TViewResultStringForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both the site a new entry starts with and the text refuseLocalOnBus1 compares with, so the two
// uses must keep one spelling.
const QString kLocalSite = QStringLiteral("Local");
const QString kDefaultHeader = QStringLiteral("TARVIN CONTROLS");
const QString kNoNumber = QStringLiteral("000");
const QString kZeroPhone = QStringLiteral("0000000000");

SetupFormDescriptor controllerDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Controller Setting");
    d.component = QStringLiteral("Controller");
    d.table = &TPortalisDB::ControllerTable;
    d.open = &TPortalisDB::OpenControllerTables;
    d.pack = &TPortalisDB::PackControllerTable;
    d.gridColumns = { { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_BUSNO"), QStringLiteral("Bus No") },
        { QStringLiteral("T_ADDR"), QStringLiteral("Unit No") } };
    // The form sends its own lines (SendToControllers); the descriptor only
    // gives the Upload button and the right it answers to: the first of the
    // rights the user holds, so that any of them enables it.
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendControllerSettings;
    upload.targets = UploadDescriptor::Targets::OwnController;
    // Starting at the first entry keeps the pointer valid when no right is granted; the button
    // then answers to a right the user does not hold.
    const auto *right = &ControllerPages::kUploadRights[0];
    for (const auto &r : ControllerPages::kUploadRights)
        if (RightGranted(ItemRight(r[0], r[1], r[2]))) {
            right = &r;
            break;
        }
    upload.rightMain = (*right)[0];
    upload.rightSub = (*right)[1];
    upload.rightIndex = (*right)[2];
    d.upload = upload;
    return d;
}

} // namespace

TfrmController::TfrmController(QWidget *owner)
    : SetupForm(controllerDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmController"));
    // Creates the widgets bound below, so it has to run before the bind calls.
    buildControllerPages(this, pageControl(), tbsSetup());

    bindKeyEdit(m_edtName, QStringLiteral("T_NAME"));
    // The description first: Modify gives it the focus.
    bindDetailEdit(m_edtDesc, QStringLiteral("T_DESC"));
    bindDetailEdit(m_edtCHeader, QStringLiteral("T_CHEADER"));
    // The casts give the list one element type, which the loop needs. The bus and unit boxes are
    // not added, because SetEditModeExtras decides about them itself.
    for (QWidget *control : { static_cast<QWidget *>(m_cmbCType), static_cast<QWidget *>(m_cmbCMode),
             static_cast<QWidget *>(m_bbnSite), static_cast<QWidget *>(m_bbnEvnRelay),
             static_cast<QWidget *>(m_bbnGPRTZ), static_cast<QWidget *>(m_chbGSM) })
        addDetailControl(control);
    resize(760, 440);
}

// ---------------------------------------------------------------- locks

void TfrmController::SetEditModeExtras(bool editing, bool adding)
{
    m_editing = editing;
    // Adding counts only while editing, so leaving edit mode clears it whatever the caller passes.
    m_adding = adding && editing;
    // The address can be entered for a new row only. SaveChecks relies on this when it skips the
    // address lookup for a modified row.
    m_speUnitNo->setEnabled(m_adding);
    m_speBusNo->setEnabled(m_adding && Globals().SecondBusState.load() != 0);
    applyTypeLocks();
}

bool TfrmController::eventFilter(QObject *watched, QEvent *event)
{
    // An event the pages consume ends here; the base filter sees only those for which
    // filterPagesEvent returned false.
    return filterPagesEvent(watched, event) || SetupForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- hooks

void TfrmController::ShowRecord()
{
    SetupForm::ShowRecord();
    showControllerFields(table());
}

void TfrmController::ClearEntry()
{
    SetupForm::ClearEntry();
    // The type's enum value is used as the index in the combo box, here and in WriteRecord, so the
    // order of the entries must match the enum.
    m_cmbCType->setCurrentIndex(DoorAccess);
    m_cmbCMode->setCurrentIndex(0);
    m_pnlSite->setText(kLocalSite);
    m_speBusNo->setValue(0);
    m_speUnitNo->setValue(0);
    m_edtCHeader->setText(kDefaultHeader);
    m_edtEvnRelay->setText(kNoNumber);
    m_edtGPRTZ->setText(kNoNumber);
    m_chbGSM->setChecked(false);
    for (QLineEdit *phone : std::as_const(m_medEPhone))
        phone->setText(kZeroPhone);
    // Runs last, so that the locks follow the type set above and not that of the row shown before.
    applyTypeLocks();
}

// Returns true when the entry is refused, after telling the user. Bus 1 with "Local" is refused,
// also with blanks around the word; bus 0 with "Local" and bus 1 with another site pass.
bool TfrmController::refuseLocalOnBus1()
{
    if (m_speBusNo->value() != 1 || m_pnlSite->text().trimmed() != kLocalSite)
        return false;
    ShowError(QStringLiteral("Bus 1 cannot set to [Local] site Code!"), this);
    return true;
}

bool TfrmController::SaveChecks(bool adding)
{
    // The blank name was refused before; the name itself is looked up here,
    // so that a taken name is named before a taken address.
    if (refuseLocalOnBus1())
        return false;
    // A modified row needs no lookups: it would find itself under its own name and address.
    if (!adding)
        return true;
    const QString name = NormalizedKey();
    try {
        if (KeyStored(name)) {
            ShowMessageBox(ProductName(), { QStringLiteral("Record already existed!"), recordLine(name) }, 1, this);
            return false;
        }
        const int bus = m_speBusNo->value();
        const int unit = m_speUnitNo->value();
        // The address is looked up as two bytes, so both boxes must stay within 0 to 255; 256
        // would be looked up as 0.
        if (PortalisDB().ControllerExists(quint8(bus), quint8(unit))) {
            ShowMessageBox(ProductName(),
                { QStringLiteral("Record already existed!"),
                    Translate(QStringLiteral("Record :"))
                        + QStringLiteral(" (%1, %2, %3)").arg(name).arg(bus).arg(unit) },
                1, this);
            return false;
        }
    } catch (const DbfError &error) {
        // When a lookup fails, nothing proves the name and address to be free, so the save is
        // refused.
        ShowError(error.message(), this);
        return false;
    }
    return true;
}

void TfrmController::WriteRecord(StationTable &t, bool adding)
{
    SetupForm::WriteRecord(t, adding);
    writeControllerFields(t);
    // The poll threads read the slot: it is changed under the table's lock.
    // Its other values follow at the opener's controller reload.
    const bool fingerprint = m_cmbCType->currentIndex() == FingerPrint;
    // The combo box is read before this call, so the function run on the slot uses only its own
    // copy of the flag and no widget.
    Station::current()->comm().EditController(m_speBusNo->value(), m_speUnitNo->value(),
        [fingerprint](TController &slot) { slot.FingerprintModel = fingerprint; });
}

void TfrmController::bbnModClick()
{
    // Both on entering modify mode and on saving; a refused save stays in
    // modify mode with the entries as typed.
    const StationTable &t = table();
    // Without an open table or a current row there is nothing to check and the base method
    // decides. Returning here skips the base method, so the mode stays as it was.
    if (t.active() && t.hasRecord() && refuseLocalOnBus1())
        return;
    SetupForm::bbnModClick();
}

// ---------------------------------------------------------------- upload

void TfrmController::SendToControllers(bool deleting)
{
    SendControllerSettings(deleting);
}

void TfrmController::SendControllerSettings(bool clearing)
{
    sendControllerSettings(table(), clearing);
}
