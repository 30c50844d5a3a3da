#include "access/TfrmQInfoDoor.h"

#include "dbase/DbfError.h"
#include "kit/SetupReport.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Door Setting");

QPushButton *makeButton(QWidget *parent, const char *name, const char *text)
{
    auto *button = new QPushButton(QLatin1String(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setProperty("tag", 0);
    return button;
}

void setButton(QPushButton *button, const char *text, int tag)
{
    button->setText(Translate(QLatin1String(text)));
    button->setProperty("tag", tag);
}

} // namespace

TfrmQInfoDoor::TfrmQInfoDoor(QWidget *owner)
    : PromptDialog(owner, FixedFrame)
{
    setObjectName(QStringLiteral("frmQInfoDoor"));
    setWindowTitle(kCaption);
    BaseCaption = kCaption;

    m_pnlControl = new QFrame(this);
    m_pnlControl->setObjectName(QStringLiteral("pnlControl"));
    m_pnlControl->setFrameShape(QFrame::Panel);
    m_pnlControl->setFrameShadow(QFrame::Raised);
    auto *buttons = new QHBoxLayout(m_pnlControl);
    m_bbnClose = makeButton(m_pnlControl, "bbnClose", "&Close");
    m_bbnClose->setDefault(true);
    m_bbnMod = makeButton(m_pnlControl, "bbnMod", "&Modify");
    m_bbnRep = makeButton(m_pnlControl, "bbnRep", "&Report");
    m_bbnSend = makeButton(m_pnlControl, "bbnSend", "&Upload");
    for (QPushButton *button : { m_bbnClose, m_bbnMod, m_bbnRep, m_bbnSend })
        buttons->addWidget(button);
    buttons->addStretch(1);
    connect(m_bbnClose, &QPushButton::clicked, this, &TfrmQInfoDoor::bbnCloseClick);
    connect(m_bbnMod, &QPushButton::clicked, this, &TfrmQInfoDoor::bbnModClick);
    connect(m_bbnRep, &QPushButton::clicked, this, &TfrmQInfoDoor::bbnRepClick);
    connect(m_bbnSend, &QPushButton::clicked, this, &TfrmQInfoDoor::bbnSendClick);

    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pgcDoor"));
    QFont bold = pages->tabBar()->font();
    bold.setBold(true);
    pages->tabBar()->setFont(bold);
    auto *setup = new QWidget(pages);
    setup->setObjectName(QStringLiteral("tbsSetup"));
    pages->addTab(setup, QStringLiteral("S&etup"));
    m_oneDoorRules = true;
    buildDoorPages(this, pages, setup);
    m_lblDrInterTz->setText(QStringLiteral("Door Interlocking Group No."));
    m_edtName->setReadOnly(true);
    m_edtDesc->setReadOnly(true);
    m_password->setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pnlControl);
    layout->addWidget(pages, 1);
    resize(560, 600);
}

StationTable &TfrmQInfoDoor::doors()
{
    StationTable &shared = PortalisDB().DoorTable;
    if (!m_holdTried) {
        m_holdTried = true;
        try {
            m_door.hold(shared);
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    }
    return m_door.holding() ? m_door.table() : shared;
}

bool TfrmQInfoDoor::hasDoor()
{
    const StationTable &t = doors();
    return t.active() && t.hasRecord();
}

bool TfrmQInfoDoor::findDoorAgain()
{
    return m_door.findAgainOrTell(this);
}

// ---------------------------------------------------------------- showing

void TfrmQInfoDoor::FormShow()
{
    BaseCaption = Translate(kCaption);
    setWindowTitle(BaseCaption);
    m_bbnMod->setEnabled(RightGranted(ItemRight(1, 3, 1)));
    m_bbnSend->setEnabled(RightGranted(ItemRight(3, 1, 11)));
    PromptDialog::FormShow();
    FormActivate();
}

void TfrmQInfoDoor::FormActivate()
{
    m_pageControl->setCurrentWidget(m_tbsSetup);
    ShowDoorRecord();
}

void TfrmQInfoDoor::ShowDoorRecord()
{
    if (!hasDoor())
        return;
    try {
        showDoorFields(doors());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    // A fingerprint controller runs its doors with no emergency mode of their own.
    if (DoorKindOf(m_fingerprint, m_lift) == DoorKind::Fingerprint) {
        m_cmbEmerMode->setCurrentIndex(0);
        m_medEmerPIN->setText(QStringLiteral("0000"));
    }
}

void TfrmQInfoDoor::SetEditMode(bool editing)
{
    m_pageControl->setCurrentWidget(m_tbsSetup);
    m_edtName->setReadOnly(true);
    m_edtDesc->setReadOnly(!editing);
    m_password->setReadOnly(!editing);
    m_editing = editing;
    m_adding = false;
    applyLocks();
}

void TfrmQInfoDoor::toBrowse()
{
    setWindowTitle(BaseCaption);
    setButton(m_bbnClose, "&Close", 0);
    setButton(m_bbnMod, "&Modify", 0);
    m_bbnRep->setVisible(true);
    m_bbnSend->setVisible(true);
}

// ---------------------------------------------------------------- buttons

void TfrmQInfoDoor::bbnModClick()
{
    if (m_bbnMod->property("tag").toInt() == 0) {
        setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Modify")));
        setButton(m_bbnClose, "&Cancel", 2);
        setButton(m_bbnMod, "&Save", 1);
        m_bbnRep->setVisible(false);
        m_bbnSend->setVisible(false);
        ShowDoorRecord();
        SetEditMode(true);
        m_edtDesc->setFocus();
        return;
    }
    toBrowse();
    // Asked only where the Upload button is enabled: Save must not upload
    // for a user whom the button would refuse.
    if (SaveDoorRecord() && Globals().RequestUpload && m_bbnSend->isEnabled()
        && AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), QString() }, 3, this)
            == mrYes)
        sendDoor();
    ShowDoorRecord();
    SetEditMode(false);
}

void TfrmQInfoDoor::bbnCloseClick()
{
    if (m_bbnClose->property("tag").toInt() == 0) {
        close();
        return;
    }
    toBrowse();
    SetEditMode(false);
    ShowDoorRecord();
}

bool TfrmQInfoDoor::SaveDoorRecord()
{
    if (!hasDoor() || !findDoorAgain())
        return false;
    StationTable &t = doors();
    try {
        t.edit();
        writeDoorSettings(t);
        t.post();
        return true;
    } catch (const DbfError &error) {
        if (t.active() && t.state() != DbfTable::Browse)
            t.cancel();
        ShowError(error.message(), this);
        return false;
    }
}

void TfrmQInfoDoor::bbnRepClick()
{
    SetupReportOptions options;
    options.caption = BaseCaption;
    options.listBy = true;
    if (!findDoorAgain())
        return;
    RunSetupReport(doors(), options, this);
    // The report reads the file through a query of its own: the row stays current.
    ShowDoorRecord();
}

void TfrmQInfoDoor::bbnSendClick()
{
    if (!hasDoor())
        return;
    if (AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), QString() }, 3, this)
        == mrYes)
        sendDoor();
}

void TfrmQInfoDoor::sendDoor()
{
    if (!hasDoor() || !findDoorAgain())
        return;
    if (m_fingerprint)
        SendFPDoorParams();
    else
        SendDoorParams();
}

void TfrmQInfoDoor::SendDoorParams()
{
    if (hasDoor())
        sendDoorRow(doors(), false, false, OneDoorUploadRecord);
}

void TfrmQInfoDoor::SendFPDoorParams()
{
    if (hasDoor())
        sendDoorRow(doors(), true, false, OneDoorUploadRecord);
}
