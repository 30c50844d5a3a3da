/*
 * Places the controller entry pages in a dialog for a single row. OneRowDialog calls the hooks for
 * showing, mode changes, writing and upload, and the methods here pass them on to ControllerPages,
 * which fills, reads and sends the fields.
 */
#include "setup/TfrmQInfoCtrl.h"

#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

OneRowDescriptor controllerDescriptor()
{
    OneRowDescriptor d;
    d.caption = QStringLiteral("Controller Setting");
    d.table = &TPortalisDB::ControllerTable;
    d.modifyRight = [] { return RightGranted(ItemRight(1, 2, 1)); };
    d.uploadRight = [] { return ControllerPages::UploadGranted(); };
    return d;
}

} // namespace

TfrmQInfoCtrl::TfrmQInfoCtrl(QWidget *owner)
    : OneRowDialog(controllerDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmQInfoCtrl"));
    m_pgcController = makePages(QStringLiteral("pgcController"));
    // Set before the pages are built, so that it already holds while buildControllerPages runs.
    m_oneControllerRules = true;
    buildControllerPages(this, m_pgcController, setupPage());
    m_edtName->setReadOnly(true);
    SetEditMode(false);
    setModifyFocus(m_edtDesc);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlControl());
    layout->addWidget(m_pgcController, 1);
    resize(520, 420);
}

bool TfrmQInfoCtrl::eventFilter(QObject *watched, QEvent *event)
{
    // The pages see an event first; one they consume does not reach the dialog's own filter.
    return filterPagesEvent(watched, event) || OneRowDialog::eventFilter(watched, event);
}

void TfrmQInfoCtrl::ShowRow()
{
    if (!hasRow())
        return;
    try {
        showControllerFields(rowTable());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TfrmQInfoCtrl::SetEditMode(bool editing)
{
    m_editing = editing;
    m_adding = false;
    m_edtName->setReadOnly(true);
    m_speBusNo->setEnabled(false);
    m_speUnitNo->setEnabled(false);
    // Comes last, when m_editing and m_adding already hold the new mode.
    applyTypeLocks();
}

void TfrmQInfoCtrl::WriteRow(StationTable &t)
{
    writeControllerFields(t);
}

void TfrmQInfoCtrl::Upload()
{
    SendControllerSettings(false);
}

void TfrmQInfoCtrl::SendControllerSettings(bool clearing)
{
    // The order matters: the row is looked up again only if there is one, and if it is not found
    // nothing is sent.
    if (hasRow() && findRowAgain())
        sendControllerSettings(rowTable(), clearing);
}
