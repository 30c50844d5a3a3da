/*
 * Shows, edits and uploads a single door row by joining the shared door pages to the one-row
 * dialog. The dialog supplies the row and the buttons; the pages supply the controls and the
 * reading, writing and sending of the door fields. Upload finds the row again first and then
 * chooses between the two senders by the fingerprint flag.
 */
#include "access/TfrmQInfoDoor.h"

#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

OneRowDescriptor doorDescriptor()
{
    OneRowDescriptor d;
    d.caption = QStringLiteral("Door Setting");
    d.table = &TPortalisDB::DoorTable;
    d.modifyRight = [] { return RightGranted(ItemRight(1, 3, 1)); };
    d.uploadRight = [] { return RightGranted(ItemRight(3, 1, 11)); };
    d.reportListBy = true;
    return d;
}

} // namespace

TfrmQInfoDoor::TfrmQInfoDoor(QWidget *owner)
    : OneRowDialog(doorDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmQInfoDoor"));
    QTabWidget *pages = makePages(QStringLiteral("pgcDoor"));
    // Set ahead of buildDoorPages, so the flag already holds while the pages are being built.
    m_oneDoorRules = true;
    buildDoorPages(this, pages, setupPage());
    m_lblDrInterTz->setText(QStringLiteral("Door Interlocking Group No."));
    m_edtName->setReadOnly(true);
    m_edtDesc->setReadOnly(true);
    m_password->setReadOnly(true);
    setModifyFocus(m_edtDesc);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlControl());
    layout->addWidget(pages, 1);
    resize(560, 600);
}

void TfrmQInfoDoor::ShowRow()
{
    if (!hasRow())
        return;
    try {
        showDoorFields(rowTable());
    } catch (const DbfError &error) {
        // A failed read ends here, so the emergency fields below are not forced on a half-shown
        // door.
        ShowError(error.message(), this);
        return;
    }
    // A fingerprint controller runs its doors with no emergency mode of their own.
    if (DoorKindOf(m_fingerprint, m_lift) == DoorKind::Fingerprint) {
        // Has to follow showDoorFields, which would otherwise overwrite these fixed values with
        // the stored ones.
        m_cmbEmerMode->setCurrentIndex(0);
        m_medEmerPIN->setText(QStringLiteral("0000"));
    }
}

void TfrmQInfoDoor::SetEditMode(bool editing)
{
    m_pageControl->setCurrentWidget(m_tbsSetup);
    // The name stays read-only in both modes, and adding is cleared below because this dialog has
    // no new row. applyLocks comes last, when the flags and read-only states are settled.
    m_edtName->setReadOnly(true);
    m_edtDesc->setReadOnly(!editing);
    m_password->setReadOnly(!editing);
    m_editing = editing;
    m_adding = false;
    applyLocks();
}

void TfrmQInfoDoor::WriteRow(StationTable &t)
{
    writeDoorSettings(t);
}

void TfrmQInfoDoor::Upload()
{
    // Nothing is sent when the row can no longer be found.
    if (!hasRow() || !findRowAgain())
        return;
    if (m_fingerprint)
        SendFPDoorParams();
    else
        SendDoorParams();
}

void TfrmQInfoDoor::SendDoorParams()
{
    if (hasRow())
        sendDoorRow(rowTable(), false, false, OneDoorUploadRecord);
}

void TfrmQInfoDoor::SendFPDoorParams()
{
    // Differs from SendDoorParams only in the first flag, which selects the fingerprint record.
    if (hasRow())
        sendDoorRow(rowTable(), true, false, OneDoorUploadRecord);
}
