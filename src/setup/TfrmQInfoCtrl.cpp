#include "setup/TfrmQInfoCtrl.h"

#include "dbase/DbfError.h"
#include "kit/SetupReport.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Controller Setting");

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

TfrmQInfoCtrl::TfrmQInfoCtrl(QWidget *owner)
    : PromptDialog(owner, FixedFrame)
{
    setObjectName(QStringLiteral("frmQInfoCtrl"));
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
    connect(m_bbnClose, &QPushButton::clicked, this, &TfrmQInfoCtrl::bbnCloseClick);
    connect(m_bbnMod, &QPushButton::clicked, this, &TfrmQInfoCtrl::bbnModClick);
    connect(m_bbnRep, &QPushButton::clicked, this, &TfrmQInfoCtrl::bbnRepClick);
    connect(m_bbnSend, &QPushButton::clicked, this, &TfrmQInfoCtrl::bbnSendClick);

    m_pgcController = new QTabWidget(this);
    m_pgcController->setObjectName(QStringLiteral("pgcController"));
    QFont bold = m_pgcController->tabBar()->font();
    bold.setBold(true);
    m_pgcController->tabBar()->setFont(bold);
    m_tbsSetup = new QWidget(m_pgcController);
    m_tbsSetup->setObjectName(QStringLiteral("tbsSetup"));
    m_pgcController->addTab(m_tbsSetup, QStringLiteral("S&etup"));
    m_oneControllerRules = true;
    buildControllerPages(this, m_pgcController, m_tbsSetup);
    m_edtName->setReadOnly(true);
    SetEditMode(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pnlControl);
    layout->addWidget(m_pgcController, 1);
    resize(520, 420);
}

StationTable &TfrmQInfoCtrl::controllers()
{
    StationTable &shared = PortalisDB().ControllerTable;
    if (!m_holdTried) {
        m_holdTried = true;
        try {
            m_row.hold(shared);
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    }
    return m_row.holding() ? m_row.table() : shared;
}

bool TfrmQInfoCtrl::hasRow()
{
    const StationTable &t = controllers();
    return t.active() && t.hasRecord();
}

bool TfrmQInfoCtrl::findRowAgain()
{
    return m_row.findAgainOrTell(this);
}

bool TfrmQInfoCtrl::eventFilter(QObject *watched, QEvent *event)
{
    return filterPagesEvent(watched, event) || PromptDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- showing

void TfrmQInfoCtrl::FormShow()
{
    BaseCaption = Translate(kCaption);
    setWindowTitle(BaseCaption);
    m_bbnMod->setEnabled(RightGranted(ItemRight(1, 2, 1)));
    m_bbnSend->setEnabled(UploadGranted());
    PromptDialog::FormShow();
    FormActivate();
}

void TfrmQInfoCtrl::FormActivate()
{
    m_pgcController->setCurrentWidget(m_tbsSetup);
    ShowRecord();
}

void TfrmQInfoCtrl::ShowRecord()
{
    if (!hasRow())
        return;
    try {
        showControllerFields(controllers());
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
    applyTypeLocks();
}

void TfrmQInfoCtrl::toBrowse()
{
    setWindowTitle(BaseCaption);
    setButton(m_bbnClose, "&Close", 0);
    setButton(m_bbnMod, "&Modify", 0);
    m_bbnRep->setVisible(true);
    m_bbnSend->setVisible(true);
}

// ---------------------------------------------------------------- buttons

void TfrmQInfoCtrl::bbnModClick()
{
    if (m_bbnMod->property("tag").toInt() == 0) {
        setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Modify")));
        setButton(m_bbnClose, "&Cancel", 2);
        setButton(m_bbnMod, "&Save", 1);
        m_bbnRep->setVisible(false);
        m_bbnSend->setVisible(false);
        SetEditMode(true);
        ShowRecord();
        m_edtDesc->setFocus();
        return;
    }
    toBrowse();
    // Asked only where the Upload button is enabled: Save must not upload
    // for a user whom the button would refuse.
    if (SaveRecord() && Globals().RequestUpload && m_bbnSend->isEnabled()
        && AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), QString() }, 3, this)
            == mrYes)
        SendControllerSettings(false);
    ShowRecord();
    SetEditMode(false);
}

void TfrmQInfoCtrl::bbnCloseClick()
{
    if (m_bbnClose->property("tag").toInt() == 0) {
        close();
        return;
    }
    toBrowse();
    SetEditMode(false);
    ShowRecord();
}

bool TfrmQInfoCtrl::SaveRecord()
{
    if (!hasRow() || !findRowAgain())
        return false;
    StationTable &t = controllers();
    try {
        t.edit();
        writeControllerFields(t);
        t.post();
        return true;
    } catch (const DbfError &error) {
        if (t.active() && t.state() != DbfTable::Browse)
            t.cancel();
        ShowError(error.message(), this);
        return false;
    }
}

void TfrmQInfoCtrl::bbnRepClick()
{
    SetupReportOptions options;
    options.caption = BaseCaption;
    if (!findRowAgain())
        return;
    RunSetupReport(controllers(), options, this);
    // The report reads the file through a query of its own: the row stays current.
    ShowRecord();
}

void TfrmQInfoCtrl::bbnSendClick()
{
    if (!hasRow())
        return;
    if (AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), QString() }, 3, this)
        == mrYes)
        SendControllerSettings(false);
}

void TfrmQInfoCtrl::SendControllerSettings(bool clearing)
{
    if (hasRow() && findRowAgain())
        sendControllerSettings(controllers(), clearing);
}
