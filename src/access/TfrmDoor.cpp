#include "access/TfrmDoor.h"

#include "comm/commsys/TCommSys.h"
#include "comm/download/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "store/InstallationSettings.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"
#include "ui/PasswordEdit.h"
#include "ui/TableGrid.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kZoneNone = QStringLiteral("000");
const QString kZoneFull = QStringLiteral("001");

SetupFormDescriptor doorDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Door Setting");
    d.component = QStringLiteral("Door");
    d.table = &TPortalisDB::DoorTable;
    d.open = &TPortalisDB::OpenDoorTable;
    d.pack = &TPortalisDB::PackDoorTable;
    d.ownViewFile = QStringLiteral("Kx7DOOR.DBF");
    d.gridColumns = { { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_BUSNO"), QStringLiteral("Bus No") },
        { QStringLiteral("T_ADDR"), QStringLiteral("Unit No") },
        { QStringLiteral("T_DOORNO"), QStringLiteral("Door No") },
        { QStringLiteral("T_INZONE"), QStringLiteral("Entry L.Code") },
        { QStringLiteral("T_OUTZONE"), QStringLiteral("Exit L.Code") } };
    d.reportListBy = true;
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendDoor;
    upload.record = DoorUploadRecord;
    upload.targets = UploadDescriptor::Targets::OwnController;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = 11;
    d.upload = upload;
    d.deleteUploadNamesRow = true;
    return d;
}

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A stored number: its value when all digits, else the default shown for it.
int numberOf(const QString &stored, int fallback)
{
    const QString text = stored.trimmed();
    return allDigits(text) && text.size() <= 9 ? text.toInt() : fallback;
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A stored time zone as its button shows it.
QString zoneShown(const QString &stored, const QString &fallback)
{
    const QString text = stored.trimmed();
    return allDigits(text) && text.size() <= 9 ? padded(text.toInt(), 3) : fallback;
}

QString pinShown(const QString &stored)
{
    const QString text = stored.trimmed();
    return allDigits(text) && text.size() <= 4 ? padded(text.toInt(), 4) : QStringLiteral("0000");
}

// A masked PIN entry as stored: four characters, its blank positions "0".
QString pinStored(const QLineEdit *edit)
{
    QString text = edit->displayText().left(4).leftJustified(4, u' ');
    return text.replace(u' ', u'0');
}

QLabel *caption(QWidget *page, const char *text)
{
    return new QLabel(QLatin1String(text), page);
}

QLabel *panel(QWidget *page, const char *name)
{
    auto *label = new QLabel(page);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(40);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A spin edit: most change by their arrows only; one can be typed into and
// reports a blank entry when it is left.
class DoorSpinEdit : public QSpinBox
{
public:
    DoorSpinEdit(QWidget *parent, bool typed)
        : QSpinBox(parent)
    {
        lineEdit()->setReadOnly(!typed);
    }
    std::function<void()> leaving;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        if (leaving)
            leaving();
        QSpinBox::focusOutEvent(event);
    }
};

} // namespace

TfrmDoor::TfrmDoor(QWidget *owner)
    : SetupForm(doorDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmDoor"));
    buildSetupPage();
    buildDetailPage();
    buildLocalPinPage();
    buildAlarmPage();

    bindKeyEdit(m_edtName, QStringLiteral("T_NAME"));
    addDetailControl(m_edtDesc);
    addDetailControl(m_password);

    // The pattern's Delete, Find and Upload with what a door adds to them.
    disconnect(bbnDel(), &QPushButton::clicked, this, &SetupForm::bbnDelClick);
    connect(bbnDel(), &QPushButton::clicked, this, &TfrmDoor::bbnDelClick);
    disconnect(bbnFind(), &QPushButton::clicked, this, &SetupForm::bbnFindClick);
    connect(bbnFind(), &QPushButton::clicked, this, &TfrmDoor::bbnFindClick);
    disconnect(bbnSend(), &QPushButton::clicked, this, &SetupForm::bbnSendClick);
    connect(bbnSend(), &QPushButton::clicked, this, &TfrmDoor::bbnSendClick);

    lockGroup(DoorGroup::Times, { m_speLcRel, m_speDrOpen, m_bbnSecMode, m_bbnTAttMode });
    lockGroup(DoorGroup::LocationCodes, { m_speInCode, m_speOutCode });
    lockGroup(DoorGroup::Emergency, { m_cmbEmerMode, m_medEmerPIN });
    lockGroup(DoorGroup::PinModes, { m_bbnPINMode, m_bbnCardPINMode, m_bbnCardPINTz, m_bbnExitBTz, m_bbnALcRelTz });
    lockGroup(DoorGroup::CommonPin, { m_bbnUComPIN });
    lockGroup(DoorGroup::DualCardCounter, { m_bbnDCardMode, m_bbnDCountMode, m_bbnDCountTz, m_speDCountMax });
    lockGroup(
        DoorGroup::FingerprintZones, { m_bbnCardTZ, m_bbnPINFPTZ, m_bbnCardFPTZ, m_bbnCardPINFPTZ, m_bbnDualFPTZ });
    for (int n = 0; n < 10; ++n)
        lockGroup(n < 2 ? DoorGroup::LocalPins1To2 : DoorGroup::LocalPins3To10, { m_medLPIN[n], m_bbnLPINTz[n] });
    lockGroup(DoorGroup::FireAlarm, { m_bbnFireAMode });
    lockGroup(DoorGroup::Alarm,
        { m_bbnAlarmMode, m_speArmDura, m_speDisArmDura, m_bbnArmTz, m_bbnOutputTz, m_medAPIN1, m_bbnAPIN1Tz,
            m_medAPIN2, m_bbnAPIN2Tz, m_speAPELimit });
    m_bbnDrInterMode->setEnabled(false);
    applyLocks();
    resize(860, 520);
}

// ---------------------------------------------------------------- building

QPushButton *TfrmDoor::toggle(QWidget *page, const char *name, bool yesNo)
{
    auto *button = new QPushButton(page);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    if (yesNo)
        m_yesNoButtons << button;
    connect(button, &QPushButton::clicked, this, [this, button] { toggleClick(button); });
    return button;
}

QPushButton *TfrmDoor::zone(QWidget *page, const char *name)
{
    auto *button = new QPushButton(kZoneNone, page);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, button] { zoneClick(button); });
    return button;
}

QLineEdit *TfrmDoor::pin(QWidget *page, const char *name)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(name));
    edit->setInputMask(QStringLiteral("9999"));
    edit->setText(QStringLiteral("0000"));
    return edit;
}

QSpinBox *TfrmDoor::spin(QWidget *page, const char *name, int max, bool typed)
{
    auto *box = new DoorSpinEdit(page, typed);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, max);
    if (typed)
        box->leaving = [this] { speDCountMaxExit(); };
    return box;
}

void TfrmDoor::lockGroup(DoorGroup group, std::initializer_list<QWidget *> controls)
{
    for (QWidget *control : controls)
        m_groups.append({ group, control });
}

void TfrmDoor::buildSetupPage()
{
    QWidget *page = tbsSetup();
    m_edtName = new QLineEdit(page);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->setMaxLength(12);
    m_edtDesc = new QLineEdit(page);
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(30);
    m_edtCtlTag = new QLineEdit(page);
    m_edtCtlTag->setObjectName(QStringLiteral("edtCtlTag"));
    m_edtCtlTag->setReadOnly(true);
    m_edtCtlTag->setFocusPolicy(Qt::NoFocus);
    m_bbnCtlTag = new QPushButton(QStringLiteral("..."), page);
    m_bbnCtlTag->setObjectName(QStringLiteral("bbnCtlTag"));
    m_bbnCtlTag->setToolTip(QStringLiteral("Select Controller"));
    m_bbnCtlTag->setAutoDefault(false);
    m_bbnCtlTag->setMaximumWidth(28);
    connect(m_bbnCtlTag, &QPushButton::clicked, this, &TfrmDoor::bbnCtlTagClick);
    m_lblCModel = new QLabel(page);
    m_lblCModel->setObjectName(QStringLiteral("lblCModel"));
    m_pnlBusNo = panel(page, "pnlBusNo");
    m_pnlUnitNo = panel(page, "pnlUnitNo");
    m_speDoorNo = spin(page, "speDoorNo", 31);
    m_speLcRel = spin(page, "speLcRel", 60);
    m_speDrOpen = spin(page, "speDrOpen", 60);
    m_speInCode = spin(page, "speInCode", 99);
    m_speOutCode = spin(page, "speOutCode", 99);
    m_cmbEmerMode = new QComboBox(page);
    m_cmbEmerMode->setObjectName(QStringLiteral("cmbEmerMode"));
    m_cmbEmerMode->addItems({ QStringLiteral("Lock Release"), QStringLiteral("Facility Code"), QStringLiteral("E-PIN"),
        QStringLiteral("E-Key") });
    m_medEmerPIN = pin(page, "medEmerPIN");
    m_password = new PasswordEdit(page, "PasswordEdit", 10);
    m_password->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), m_password));
    m_bbnSecMode = toggle(page, "bbnSecMode", false);
    m_bbnTAttMode = toggle(page, "bbnTAttMode", true);

    auto *controller = new QHBoxLayout;
    controller->addWidget(m_edtCtlTag, 1);
    controller->addWidget(m_bbnCtlTag);
    controller->addWidget(m_lblCModel, 1);
    auto *address = new QHBoxLayout;
    address->addWidget(caption(page, "Bus No"));
    address->addWidget(m_pnlBusNo);
    address->addWidget(caption(page, "Unit No"));
    address->addWidget(m_pnlUnitNo);
    address->addStretch(1);
    auto *form = new QFormLayout(page);
    form->addRow(caption(page, "Tag Name"), m_edtName);
    form->addRow(caption(page, "Description"), m_edtDesc);
    form->addRow(caption(page, "Controller"), controller);
    form->addRow(address);
    form->addRow(caption(page, "Door No"), m_speDoorNo);
    form->addRow(caption(page, "Lock Release Time (secs.)"), m_speLcRel);
    form->addRow(caption(page, "Door Open Time (secs.)"), m_speDrOpen);
    form->addRow(caption(page, "Entry Location Code"), m_speInCode);
    form->addRow(caption(page, "Exit Location Code"), m_speOutCode);
    form->addRow(caption(page, "Emergency Mode"), m_cmbEmerMode);
    form->addRow(caption(page, "Emergency PIN"), m_medEmerPIN);
    form->addRow(caption(page, "Password"), m_password);
    form->addRow(caption(page, "Security Mode"), m_bbnSecMode);
    form->addRow(caption(page, "Attendance Recording"), m_bbnTAttMode);

    m_toggleFields = { { QStringLiteral("T_SEC"), m_bbnSecMode }, { QStringLiteral("T_TIMEATT"), m_bbnTAttMode } };
}

void TfrmDoor::buildDetailPage()
{
    m_tbsDetail = new QWidget(pageControl());
    m_tbsDetail->setObjectName(QStringLiteral("tbsDetail"));
    pageControl()->addTab(m_tbsDetail, QStringLiteral("De&tail"));
    QWidget *page = m_tbsDetail;
    m_bbnUComPIN = toggle(page, "bbnUComPIN", true);
    m_bbnPINMode = toggle(page, "bbnPINMode", false);
    m_bbnCardPINMode = toggle(page, "bbnCardPINMode", false);
    m_bbnCardPINTz = zone(page, "bbnCardPINTz");
    m_bbnExitBTz = zone(page, "bbnExitBTz");
    m_bbnALcRelTz = zone(page, "bbnALcRelTz");
    m_bbnDCardMode = toggle(page, "bbnDCardMode", false);
    m_bbnDCountMode = toggle(page, "bbnDCountMode", false);
    m_bbnDCountTz = zone(page, "bbnDCountTz");
    m_speDCountMax = spin(page, "speDCountMax", 9999, true);
    m_bbnDrInterMode = toggle(page, "bbnDrInterMode", false);
    m_pnlDrInterTz = panel(page, "pnlDrInterTz");
    m_bbnCardTZ = zone(page, "bbnCardTZ");
    m_bbnPINFPTZ = zone(page, "bbnPINFPTZ");
    m_bbnCardFPTZ = zone(page, "bbnCardFPTZ");
    m_bbnCardPINFPTZ = zone(page, "bbnCardPINFPTZ");
    m_bbnDualFPTZ = zone(page, "bbnDualFPTZ");

    auto *form = new QFormLayout(page);
    form->addRow(caption(page, "Use Common PIN"), m_bbnUComPIN);
    form->addRow(caption(page, "PIN Mode"), m_bbnPINMode);
    form->addRow(caption(page, "Card + PIN Mode"), m_bbnCardPINMode);
    form->addRow(caption(page, "Card + PIN Time Zone"), m_bbnCardPINTz);
    form->addRow(caption(page, "Exit Button Time Zone"), m_bbnExitBTz);
    form->addRow(caption(page, "Auto-Lock Release Time Zone"), m_bbnALcRelTz);
    form->addRow(caption(page, "Dual-Card Access Mode"), m_bbnDCardMode);
    form->addRow(caption(page, "Door Access Counter Mode"), m_bbnDCountMode);
    form->addRow(caption(page, "Door Access Counter Time Zone"), m_bbnDCountTz);
    form->addRow(caption(page, "Door Access Counter Limit"), m_speDCountMax);
    form->addRow(caption(page, "Door Interlocking Mode"), m_bbnDrInterMode);
    form->addRow(caption(page, "Door Interlocking Group"), m_pnlDrInterTz);
    form->addRow(caption(page, "FP Card Time Zone"), m_bbnCardTZ);
    form->addRow(caption(page, "FID+Finger Print Time Zone"), m_bbnPINFPTZ);
    form->addRow(caption(page, "Card+Finger Print Time Zone"), m_bbnCardFPTZ);
    form->addRow(caption(page, "Card+PIN+Finger Print Time Zone"), m_bbnCardPINFPTZ);
    form->addRow(caption(page, "FID+Finger Time Zone (Dual-Access Mode)"), m_bbnDualFPTZ);

    m_toggleFields += { { QStringLiteral("T_COMM"), m_bbnUComPIN }, { QStringLiteral("T_PINM"), m_bbnPINMode },
        { QStringLiteral("T_CPM"), m_bbnCardPINMode }, { QStringLiteral("T_DCAM"), m_bbnDCardMode },
        { QStringLiteral("T_COUNTM"), m_bbnDCountMode }, { QStringLiteral("T_ILGM"), m_bbnDrInterMode } };
    m_zoneFields += { { QStringLiteral("T_CPINTZ"), m_bbnCardPINTz }, { QStringLiteral("T_EBTZ"), m_bbnExitBTz },
        { QStringLiteral("T_ALRTZ"), m_bbnALcRelTz }, { QStringLiteral("T_COUNTTZ"), m_bbnDCountTz },
        { QStringLiteral("T_CARDTZ"), m_bbnCardTZ }, { QStringLiteral("T_PINFPTZ"), m_bbnPINFPTZ },
        { QStringLiteral("T_CARDFPTZ"), m_bbnCardFPTZ }, { QStringLiteral("T_CARDPINFPTZ"), m_bbnCardPINFPTZ },
        { QStringLiteral("T_DUALPINFPTZ"), m_bbnDualFPTZ } };
}

void TfrmDoor::buildLocalPinPage()
{
    m_tbsLPIN = new QWidget(pageControl());
    m_tbsLPIN->setObjectName(QStringLiteral("tbsLPIN"));
    pageControl()->addTab(m_tbsLPIN, QStringLiteral("L&ocal PIN"));
    QWidget *page = m_tbsLPIN;
    auto *grid = new QGridLayout(page);
    for (int n = 1; n <= 10; ++n) {
        const QByteArray pinName = n == 1 ? QByteArray("medLPIN1") : "medLPin" + QByteArray::number(n);
        const QByteArray zoneName = "bbnLPIN" + QByteArray::number(n) + "Tz";
        m_medLPIN << pin(page, pinName.constData());
        m_bbnLPINTz << zone(page, zoneName.constData());
        grid->addWidget(new QLabel(QStringLiteral("Local PIN #%1").arg(n), page), n - 1, 0);
        grid->addWidget(m_medLPIN.last(), n - 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Local PIN #%1 Time Zone").arg(n), page), n - 1, 2);
        grid->addWidget(m_bbnLPINTz.last(), n - 1, 3);
        m_zoneFields.append({ QStringLiteral("T_PIN%1TZ").arg(n), m_bbnLPINTz.last() });
    }
    grid->setRowStretch(10, 1);
}

void TfrmDoor::buildAlarmPage()
{
    m_tbsAlarm = new QWidget(pageControl());
    m_tbsAlarm->setObjectName(QStringLiteral("tbsAlarm"));
    pageControl()->addTab(m_tbsAlarm, QStringLiteral("A&larm"));
    QWidget *page = m_tbsAlarm;
    m_bbnFireAMode = toggle(page, "bbnFireAMode", false);
    m_bbnAlarmMode = toggle(page, "bbnAlarmMode", false);
    m_speArmDura = spin(page, "speArmDura", 60);
    m_speDisArmDura = spin(page, "speDisArmDura", 60);
    m_bbnArmTz = zone(page, "bbnArmTz");
    m_bbnOutputTz = zone(page, "bbnOutputTz");
    m_medAPIN1 = pin(page, "medAPIN1");
    m_bbnAPIN1Tz = zone(page, "bbnAPIN1Tz");
    m_medAPIN2 = pin(page, "medAPIN2");
    m_bbnAPIN2Tz = zone(page, "bbnAPIN2Tz");
    m_speAPELimit = spin(page, "speAPELimit", 10);

    auto *form = new QFormLayout(page);
    form->addRow(caption(page, "Fire Alarm Mode"), m_bbnFireAMode);
    form->addRow(caption(page, "Alarm Mode"), m_bbnAlarmMode);
    form->addRow(caption(page, "Armed Delay (secs.)"), m_speArmDura);
    form->addRow(caption(page, "Disarmed Delay (secs.)"), m_speDisArmDura);
    form->addRow(caption(page, "Arming Time Zone"), m_bbnArmTz);
    form->addRow(caption(page, "Output Time Zone"), m_bbnOutputTz);
    form->addRow(caption(page, "Alarm PIN #1"), m_medAPIN1);
    form->addRow(caption(page, "Alarm PIN #1 Time Zone"), m_bbnAPIN1Tz);
    form->addRow(caption(page, "Alarm PIN #2"), m_medAPIN2);
    form->addRow(caption(page, "Alarm PIN #2 Time Zone"), m_bbnAPIN2Tz);
    form->addRow(caption(page, "Alarm PIN Error Limit"), m_speAPELimit);

    m_toggleFields += { { QStringLiteral("T_FIREALM"), m_bbnFireAMode }, { QStringLiteral("T_ALM"), m_bbnAlarmMode } };
    m_zoneFields += { { QStringLiteral("T_ARMTZ"), m_bbnArmTz }, { QStringLiteral("T_ALOTZ"), m_bbnOutputTz },
        { QStringLiteral("T_APIN1TZ"), m_bbnAPIN1Tz }, { QStringLiteral("T_APIN2TZ"), m_bbnAPIN2Tz } };
}

// ---------------------------------------------------------------- toggles

void TfrmDoor::setOnOff(QPushButton *button, bool on)
{
    button->setText(Translate(on ? QStringLiteral("On") : QStringLiteral("Off")));
}

void TfrmDoor::setYesNo(QPushButton *button, bool yes)
{
    button->setText(Translate(yes ? QStringLiteral("Yes") : QStringLiteral("No")));
}

bool TfrmDoor::isOn(const QPushButton *button)
{
    const QString text = button->text();
    return text == Translate(QStringLiteral("On")) || text == Translate(QStringLiteral("Yes"));
}

bool TfrmDoor::isYesNo(const QPushButton *button) const
{
    return m_yesNoButtons.contains(const_cast<QPushButton *>(button));
}

void TfrmDoor::toggleClick(QPushButton *button)
{
    // Any caption but "Off" ("No") counts as on.
    const bool yesNo = isYesNo(button);
    const bool wasOff = button->text() == Translate(yesNo ? QStringLiteral("No") : QStringLiteral("Off"));
    if (yesNo)
        setYesNo(button, wasOff);
    else
        setOnOff(button, wasOff);
    const bool turnedOn = wasOff;
    if (!turnedOn)
        return;
    if (button == m_bbnSecMode && m_bbnALcRelTz->text() == kZoneFull)
        m_bbnALcRelTz->setText(kZoneNone);
    else if (button == m_bbnPINMode)
        setYesNo(m_bbnUComPIN, false);
    else if (button == m_bbnUComPIN)
        setOnOff(m_bbnPINMode, false);
    else if (button == m_bbnCardPINMode)
        setOnOff(m_bbnDCardMode, false);
    else if (button == m_bbnDCardMode) {
        setOnOff(m_bbnCardPINMode, false);
        m_bbnCardPINTz->setText(kZoneNone);
    }
}

void TfrmDoor::zoneClick(QPushButton *button)
{
    if (OpenRegisteredFor(QStringLiteral("TfrmSltTzData"), this, button->text())) {
        StationTable &zones = PortalisDB().TimeZoneTable;
        try {
            if (zones.active() && zones.hasRecord())
                button->setText(zones.fieldByName(QStringLiteral("T_NAME")).asString());
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    }
    // Whether or not a zone was picked.
    if (button == m_bbnCardPINTz) {
        if (button->text() != kZoneNone)
            setOnOff(m_bbnDCardMode, false);
    } else if (button == m_bbnALcRelTz) {
        if (button->text() != kZoneFull)
            setOnOff(m_bbnSecMode, true);
        else
            setOnOff(m_bbnSecMode, !isOn(m_bbnSecMode));
    }
}

void TfrmDoor::speDCountMaxExit()
{
    if (!m_speDCountMax->text().trimmed().isEmpty())
        return;
    ShowError(QStringLiteral("Invalid data entry!"), this);
    m_speDCountMax->setValue(0);
    if (auto *entry = m_speDCountMax->findChild<QLineEdit *>())
        entry->setText(QStringLiteral("0"));
    m_speDCountMax->setFocus();
}

// ---------------------------------------------------------------- showing

bool TfrmDoor::tableEmpty() const
{
    const StationTable &t = table();
    return !t.active() || !t.hasRecord();
}

void TfrmDoor::PresetController(const QString &name, const QString &typeText, int bus, int unit)
{
    setProperty("tag", 1);
    m_presetName = name;
    m_presetType = typeText;
    m_presetBus = bus;
    m_presetUnit = unit;
}

void TfrmDoor::takeSlotFlags(int bus, int unit)
{
    m_fingerprint = false;
    m_lift = false;
    Station *station = Station::current();
    if (!station || !station->creationOrder().contains(QStringLiteral("communication object")))
        return;
    if (bus < 0 || bus > 1 || unit < 0 || unit > 15)
        return;
    const TController slot = station->comm().Controller(bus, unit);
    m_fingerprint = slot.FingerprintModel;
    m_lift = slot.LiftController;
}

void TfrmDoor::FormShow()
{
    m_fingerprint = false;
    m_preset = property("tag").toInt() == 1;
    // Door look-ups and the pack go through the data module's component.
    try {
        if (!PortalisDB().DoorTable.active())
            PortalisDB().OpenDoorTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    SetupForm::FormShow();
    applyLocks();
}

void TfrmDoor::ShowRecord()
{
    ShowDoorRecord();
}

void TfrmDoor::ShowDoorRecord()
{
    StationTable &t = table();
    const auto field = [&t](const char *name) { return t.fieldByName(QLatin1String(name)).asString(); };
    m_edtName->setText(field("T_NAME"));
    m_edtDesc->setText(field("T_DESC"));
    m_edtCtlTag->setText(field("T_CTRLTAG"));
    const int bus = numberOf(field("T_BUSNO"), 0);
    const int unit = numberOf(field("T_ADDR"), 0);
    m_pnlBusNo->setText(QString::number(bus));
    m_pnlUnitNo->setText(QString::number(unit));
    takeSlotFlags(bus, unit);
    Station *station = Station::current();
    m_lblCModel->setText(station && station->creationOrder().contains(QStringLiteral("communication object"))
            ? station->comm().Controller(bus, unit).CType
            : QString());
    m_speDoorNo->setRange(0, 31);
    m_speDoorNo->setValue(numberOf(field("T_DOORNO"), 0));
    m_speLcRel->setValue(numberOf(field("T_LOCK"), 10));
    m_speDrOpen->setValue(numberOf(field("T_OPEN"), 10));
    m_speInCode->setValue(numberOf(field("T_INZONE"), 0));
    m_speOutCode->setValue(numberOf(field("T_OUTZONE"), 0));
    const int emergency = numberOf(field("T_EMER"), 0);
    m_cmbEmerMode->setCurrentIndex(emergency <= 3 ? emergency : 0);
    m_medEmerPIN->setText(pinShown(field("T_EPIN")));
    const QString password = field("T_PASSWORD").trimmed();
    m_password->setText(allDigits(password) ? password : DefaultDoorPassword());
    for (const auto &[name, button] : std::as_const(m_toggleFields)) {
        const bool on = t.fieldByName(name).asString() == QLatin1String("Y");
        if (isYesNo(button))
            setYesNo(button, on);
        else
            setOnOff(button, on);
    }
    for (const auto &[name, button] : std::as_const(m_zoneFields))
        button->setText(
            zoneShown(t.fieldByName(name).asString(), name == QLatin1String("T_EBTZ") ? kZoneFull : kZoneNone));
    m_speDCountMax->setValue(numberOf(field("T_MAXCOUNT"), 0));
    m_pnlDrInterTz->setText(field("T_INTER"));
    for (int n = 1; n <= 10; ++n)
        m_medLPIN[n - 1]->setText(pinShown(t.fieldByName(QStringLiteral("T_PIN%1").arg(n)).asString()));
    m_speArmDura->setValue(numberOf(field("T_ARMD"), 0));
    m_speDisArmDura->setValue(numberOf(field("T_DARMD"), 0));
    m_medAPIN1->setText(pinShown(field("T_APIN1")));
    m_medAPIN2->setText(pinShown(field("T_APIN2")));
    m_speAPELimit->setValue(numberOf(field("T_APEL"), 0));
    applyLocks();
}

void TfrmDoor::ClearEntry()
{
    ClearDoorRecord();
}

void TfrmDoor::ClearDoorRecord()
{
    pageControl()->setCurrentWidget(tbsSetup());
    m_edtName->clear();
    m_edtDesc->clear();
    if (m_preset) {
        m_edtCtlTag->setText(m_presetName);
        m_lblCModel->setText(m_presetType);
        m_pnlBusNo->setText(QString::number(m_presetBus));
        m_pnlUnitNo->setText(QString::number(m_presetUnit));
        takeSlotFlags(m_presetBus, m_presetUnit);
        Station *station = Station::current();
        m_maxDoor = station && station->creationOrder().contains(QStringLiteral("communication object"))
            ? qBound(0, station->comm().Controller(m_presetBus, m_presetUnit).DMode, 31)
            : 0;
    } else {
        m_edtCtlTag->setText(Translate(QStringLiteral("N/A")));
        m_lblCModel->setText(Translate(QStringLiteral("N/A")));
        m_pnlBusNo->setText(QStringLiteral("0"));
        m_pnlUnitNo->setText(QStringLiteral("0"));
        m_maxDoor = 31;
        // With no row there is no controller whose flags could stand.
        if (tableEmpty()) {
            m_fingerprint = false;
            m_lift = false;
        }
    }
    m_speDoorNo->setRange(0, m_maxDoor);
    m_speDoorNo->setValue(0);
    m_speLcRel->setValue(10);
    m_speDrOpen->setValue(15);
    m_speInCode->setValue(0);
    m_speOutCode->setValue(0);
    m_cmbEmerMode->setCurrentIndex(0);
    m_medEmerPIN->setText(QStringLiteral("0000"));
    m_password->setText(DefaultDoorPassword());
    for (const auto &[name, button] : std::as_const(m_toggleFields)) {
        const bool on = button == m_bbnSecMode || button == m_bbnTAttMode;
        if (isYesNo(button))
            setYesNo(button, on);
        else
            setOnOff(button, on);
    }
    for (const auto &[name, button] : std::as_const(m_zoneFields))
        button->setText(button == m_bbnExitBTz ? kZoneFull : kZoneNone);
    m_speDCountMax->setValue(0);
    m_pnlDrInterTz->setText(kZoneNone);
    for (QLineEdit *edit : std::as_const(m_medLPIN))
        edit->setText(QStringLiteral("0000"));
    m_speArmDura->setValue(0);
    m_speDisArmDura->setValue(0);
    m_medAPIN1->setText(QStringLiteral("0000"));
    m_medAPIN2->setText(QStringLiteral("0000"));
    m_speAPELimit->setValue(0);
    if (m_preset && m_fingerprint)
        ApplyControllerType(true);
}

// ---------------------------------------------------------------- modes and controller

void TfrmDoor::SetEditModeExtras(bool editing, bool adding)
{
    m_editing = editing;
    m_adding = adding;
    applyLocks();
}

void TfrmDoor::applyLocks()
{
    const DoorKind kind = DoorKindOf(m_fingerprint, m_lift);
    for (const auto &[group, control] : std::as_const(m_groups))
        control->setEnabled(m_editing && DoorGroupEditable(group, kind));
    const bool adding = m_editing && m_adding;
    m_bbnCtlTag->setEnabled(adding && !m_preset);
    m_speDoorNo->setEnabled(adding && m_maxDoor > 0);
    m_bbnDrInterMode->setEnabled(false);
    // A fingerprint controller runs its doors with no emergency mode of their own.
    if (m_editing && kind == DoorKind::Fingerprint) {
        m_cmbEmerMode->setCurrentIndex(0);
        m_medEmerPIN->setText(QStringLiteral("0000"));
    }
}

void TfrmDoor::ApplyControllerType(bool fingerprint)
{
    if (fingerprint) {
        m_cmbEmerMode->setCurrentIndex(0);
        m_medEmerPIN->setText(QStringLiteral("0000"));
        m_bbnExitBTz->setText(kZoneNone);
        m_speDCountMax->setValue(0);
        m_bbnPINFPTZ->setText(kZoneNone);
        m_bbnCardPINFPTZ->setText(kZoneNone);
        m_bbnDualFPTZ->setText(kZoneNone);
    }
    applyLocks();
}

void TfrmDoor::bbnCtlTagClick()
{
    if (!(m_editing && m_adding) || m_preset)
        return;
    if (!OpenRegistered(QStringLiteral("TfrmSltCtrData"), this))
        return;
    StationTable &controllers = PortalisDB().ControllerTable;
    try {
        if (!controllers.active() || !controllers.hasRecord())
            return;
        const auto field
            = [&controllers](const char *name) { return controllers.fieldByName(QLatin1String(name)).asString(); };
        m_edtCtlTag->setText(field("T_NAME"));
        m_lblCModel->setText(field("CTYPE"));
        m_pnlBusNo->setText(field("T_BUSNO"));
        m_pnlUnitNo->setText(field("T_ADDR"));
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    const int bus = numberOf(m_pnlBusNo->text(), -1);
    const int unit = numberOf(m_pnlUnitNo->text(), -1);
    Station *station = Station::current();
    m_maxDoor
        = station && station->creationOrder().contains(QStringLiteral("communication object")) && bus >= 0 && unit >= 0
        ? qBound(0, station->comm().Controller(bus, unit).DMode, 31)
        : 0;
    m_speDoorNo->setRange(0, m_maxDoor);
    m_speDoorNo->setValue(0);
    takeSlotFlags(bus, unit);
    ApplyControllerType(m_fingerprint);
}

// ---------------------------------------------------------------- saving

bool TfrmDoor::SaveChecks(bool adding)
{
    if (!adding)
        return true;
    const QString name = m_edtName->text().trimmed();
    const int bus = numberOf(m_pnlBusNo->text(), 0);
    const int unit = numberOf(m_pnlUnitNo->text(), 0);
    const int door = m_speDoorNo->value();
    try {
        // The name test sees every door, whatever order the grid is in.
        StationTable &t = table();
        if (t.indexName().compare(QStringLiteral("I_NAME"), Qt::CaseInsensitive) != 0)
            t.setIndex(QStringLiteral("I_NAME"));
        if (t.findKey(name)) {
            ShowMessageBox(ProductName(), { QStringLiteral("Record already existed!"), recordLine(name) }, 1, this);
            return false;
        }
        TPortalisDB &db = PortalisDB();
        if (!db.DoorTable.active())
            db.OpenDoorTable();
        if (db.DoorExists(quint8(bus), quint8(unit), quint8(door))) {
            ShowMessageBox(ProductName(),
                { QStringLiteral("Record already existed!"),
                    Translate(QStringLiteral("Record :"))
                        + QStringLiteral(" (%1, %2, %3, %4)").arg(name).arg(bus).arg(unit).arg(door) },
                1, this);
            return false;
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return false;
    }
    if (m_edtCtlTag->text() == Translate(QStringLiteral("N/A"))) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        return false;
    }
    return true;
}

void TfrmDoor::WriteRecord(StationTable &t, bool adding)
{
    const auto set = [&t](const QString &name, const QString &value) { t.fieldByName(name).setAsString(value); };
    const int bus = numberOf(m_pnlBusNo->text(), 0);
    const int unit = numberOf(m_pnlUnitNo->text(), 0);
    if (adding)
        set(QStringLiteral("T_FIELD"), padded(bus, 2) + padded(unit, 2) + padded(m_speDoorNo->value(), 2));
    const bool fingerprint = DoorKindOf(m_fingerprint, m_lift) == DoorKind::Fingerprint;
    set(QStringLiteral("T_DESC"), m_edtDesc->text().trimmed());
    set(QStringLiteral("T_CTRLTAG"), m_edtCtlTag->text());
    set(QStringLiteral("T_BUSNO"), m_pnlBusNo->text());
    set(QStringLiteral("T_ADDR"), m_pnlUnitNo->text());
    set(QStringLiteral("T_DOORNO"), QString::number(m_speDoorNo->value()));
    set(QStringLiteral("T_LOCK"), QString::number(m_speLcRel->value()));
    set(QStringLiteral("T_OPEN"), QString::number(m_speDrOpen->value()));
    set(QStringLiteral("T_INZONE"), padded(m_speInCode->value(), 2));
    set(QStringLiteral("T_OUTZONE"), padded(m_speOutCode->value(), 2));
    set(QStringLiteral("T_EMER"), fingerprint ? QStringLiteral("0") : QString::number(m_cmbEmerMode->currentIndex()));
    set(QStringLiteral("T_EPIN"), fingerprint ? QStringLiteral("0000") : pinStored(m_medEmerPIN));
    set(QStringLiteral("T_MASTER"), DoorMasterPIN());
    const QString password = m_password->text().trimmed();
    set(QStringLiteral("T_PASSWORD"), password.isEmpty() ? DefaultDoorPassword() : m_password->text());
    for (const auto &[name, button] : std::as_const(m_toggleFields))
        set(name, isOn(button) ? QStringLiteral("Y") : QStringLiteral("N"));
    for (const auto &[name, button] : std::as_const(m_zoneFields))
        set(name, button->text().trimmed().isEmpty() ? kZoneNone : button->text());
    set(QStringLiteral("T_MAXCOUNT"), padded(m_speDCountMax->value(), 4));
    set(QStringLiteral("T_INTER"), m_pnlDrInterTz->text().trimmed().rightJustified(3, u'0'));
    for (int n = 1; n <= 10; ++n)
        set(QStringLiteral("T_PIN%1").arg(n), pinStored(m_medLPIN[n - 1]));
    set(QStringLiteral("T_ARMD"), QString::number(m_speArmDura->value()));
    set(QStringLiteral("T_DARMD"), QString::number(m_speDisArmDura->value()));
    set(QStringLiteral("T_APIN1"), pinStored(m_medAPIN1));
    set(QStringLiteral("T_APIN2"), pinStored(m_medAPIN2));
    set(QStringLiteral("T_APEL"), QString::number(m_speAPELimit->value()));
    set(QStringLiteral("T_FIELD1"),
        t.fieldByName(QStringLiteral("T_FIELD")).asString() + padded(m_speInCode->value(), 2)
            + padded(m_speOutCode->value(), 2));
}

// ---------------------------------------------------------------- delete, find, upload

void TfrmDoor::bbnDelClick()
{
    m_deleting.reset();
    if (!tableEmpty()) {
        try {
            StationTable &t = table();
            m_deleting = DoorPlace { numberOf(t.fieldByName(QStringLiteral("T_BUSNO")).asString(), -1),
                numberOf(t.fieldByName(QStringLiteral("T_ADDR")).asString(), -1),
                numberOf(t.fieldByName(QStringLiteral("T_DOORNO")).asString(), -1) };
        } catch (const DbfError &) {
            m_deleting.reset();
        }
    }
    SetupForm::bbnDelClick();
    m_deleting.reset();
}

void TfrmDoor::AfterDelete(const QString &)
{
    if (m_deleting && m_deleting->bus >= 0 && m_deleting->unit >= 0 && m_deleting->door >= 0)
        ClearDoorFromAccessLevels(m_deleting->bus, m_deleting->unit, m_deleting->door);
}

void TfrmDoor::ClearDoorFromAccessLevels(int bus, int unit, int door)
{
    TPortalisDB &db = PortalisDB();
    StationTable &levels = db.AccessTable;
    const QString column = AccessLevelColumn(bus, unit);
    try {
        if (!levels.active())
            db.OpenAccessTable();
        if (!levels.hasField(column))
            return;
        for (levels.first(); !levels.eof(); levels.next()) {
            QString value = levels.fieldByName(column).asString();
            if (!ClearDoorInColumn(value, door))
                continue;
            levels.edit();
            levels.fieldByName(column).setAsString(value);
            levels.post();
        }
    } catch (const DbfError &error) {
        if (levels.active() && levels.state() != DbfTable::Browse)
            levels.cancel();
        ShowError(error.message(), this);
    }
}

void TfrmDoor::bbnFindClick()
{
    SetupForm::bbnFindClick();
    // The grid then lists the doors by bus, unit and door number; the row found stays current.
    StationTable &t = table();
    if (tableEmpty())
        return;
    try {
        t.setIndex(QStringLiteral("I_FIELD"));
        grid()->reload();
        grid()->followTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TfrmDoor::bbnSendClick()
{
    if (tableEmpty())
        return;
    try {
        if (ControllerRows().isEmpty())
            return;
    } catch (const DbfError &) {
        return;
    }
    SetupForm::bbnSendClick();
}

void TfrmDoor::SendDoorParams(bool deleting)
{
    sendDoor(false, deleting);
}

void TfrmDoor::SendFPDoorParams(bool deleting)
{
    sendDoor(true, deleting);
}

void TfrmDoor::sendDoor(bool fingerprint, bool deleting)
{
    if (tableEmpty())
        return;
    UploadDescriptor upload = *descriptor().upload;
    upload.record = [fingerprint](const SettingRow &row, const SettingTarget &target, bool deleting) {
        SettingTarget kind = target;
        kind.fingerprint = fingerprint;
        return DoorUploadRecord(row, kind, deleting);
    };
    SettingRow row;
    try {
        row = SettingRow::fromTable(table());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    ::SendToControllers(upload, row, deleting, Station::current()->sendDataForm(), this);
}
