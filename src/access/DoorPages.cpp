/*
 * Builds the four tabs of door settings, moves their values between the controls and a door
 * table's record, and sends a door to its controller. The captions of the toggle and zone buttons
 * are themselves the state: showing sets them, clicks change them and writing reads them back.
 * buildDoorPages must come first, since it creates the controls and fills the lists that tie
 * buttons to table fields and controls to lock groups. showDoorFields then loads a record and
 * applies the locks for the kind of controller, and writeDoorSettings puts the pages back into the
 * record.
 */
#include "access/DoorPages.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "kit/SendToControllers.h"
#include "store/InstallationSettings.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/FormParts.h"
#include "ui/OpenerRegistry.h"
#include "ui/PasswordEdit.h"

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

#include <functional>

namespace {

// Accepts the characters 0 to 9 only, so a sign, an inner space or a digit of another script
// fails. Empty text fails too, which makes the callers take their fallback.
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
    // Nine digits are the most that surely fit an int (999999999); ten could overflow. " 05 "
    // gives 5, while "-1" and blank text give the fallback.
    const QString text = stored.trimmed();
    return allDigits(text) && text.size() <= 9 ? text.toInt() : fallback;
}

// The width is a minimum and nothing is cut: 7 at width 3 gives "007", 1234 at width 3 stays
// "1234".
QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A stored time zone as its button shows it.
QString zoneShown(const QString &stored, const QString &fallback)
{
    // A stored "7" becomes "007". The rules in toggleClick and zoneClick compare captions as text
    // with kZoneNone and kZoneFull, so they depend on this three-digit form.
    const QString text = stored.trimmed();
    return allDigits(text) && text.size() <= 9 ? padded(text.toInt(), 3) : fallback;
}

QString pinShown(const QString &stored)
{
    // Short PINs are filled on the left, "12" to "0012". A text with other characters or more than
    // four digits shows as "0000", and that is what a later save would write.
    const QString text = stored.trimmed();
    return allDigits(text) && text.size() <= 4 ? padded(text.toInt(), 4) : QStringLiteral("0000");
}

// A masked PIN entry as stored: four characters, its blank positions "0".
QString pinStored(const QLineEdit *edit)
{
    // Exactly four characters come out: left(4) cuts a longer text and the filling goes on the
    // right, so a text of "12" would give "1200".
    return DigitsAsShown(edit).left(4).leftJustified(4, u'0');
}

QLabel *caption(QWidget *page, const char *text)
{
    // The page is the parent and deletes the label with itself.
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
        // Only the inner line edit is made read-only. Making the whole spin box read-only would
        // stop its arrows as well.
        lineEdit()->setReadOnly(!typed);
    }
    // Called when the box loses the focus; empty unless spin() sets it, and cleared again by
    // ~DoorPages.
    std::function<void()> leaving;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // The hook must run before the base class, because QSpinBox puts a valid value back over a
        // blank entry when it loses the focus and the blank could no longer be seen.
        if (leaving)
            leaving();
        QSpinBox::focusOutEvent(event);
    }
};

} // namespace

// Both are compared with button captions as text, so they must keep the three-digit form that
// zoneShown produces. kZoneNone is also the caption of a new zone button and what a blank one is
// saved as.
const QString DoorPages::kZoneNone = QStringLiteral("000");
const QString DoorPages::kZoneFull = QStringLiteral("001");

// Gives code outside this file the same reading of stored numbers that showDoorFields uses.
int DoorPages::storedNumber(const QString &stored, int fallback)
{
    return numberOf(stored, fallback);
}

QString DoorPages::zeroPadded(int value, int width)
{
    return padded(value, width);
}

DoorPages::~DoorPages()
{
    // The form is hidden, and the focus leaves the counter, only after this
    // part of it has gone: its leaving must not reach the pages then.
    if (auto *counter = dynamic_cast<DoorSpinEdit *>(m_speDCountMax))
        counter->leaving = nullptr;
}

// The owner is set first because toggle() and zone() use it as the context of their connections.
// buildSetupPage comes before the other builders, since it assigns m_toggleFields where they
// append to it. The setup page is handed in by the caller; the other three tabs are added here in
// the order they are built. The lock groups follow last, as they take the pointers the builders
// have just stored. A second call would add tabs and list entries twice.
void DoorPages::buildDoorPages(QWidget *owner, QTabWidget *pages, QWidget *setupPage)
{
    m_pagesOwner = owner;
    m_pageControl = pages;
    m_tbsSetup = setupPage;
    buildSetupPage();
    buildDetailPage();
    buildLocalPinPage();
    buildAlarmPage();

    // A control in a group is enabled only while editing and only if the kind of controller has
    // that group. A new setting left out of these lists would stay enabled when the pages are only
    // being viewed.
    lockGroup(DoorGroup::Times, { m_speLcRel, m_speDrOpen, m_bbnSecMode, m_bbnTAttMode });
    lockGroup(DoorGroup::LocationCodes, { m_speInCode, m_speOutCode });
    lockGroup(DoorGroup::Emergency, { m_cmbEmerMode, m_medEmerPIN });
    lockGroup(DoorGroup::PinModes, { m_bbnPINMode, m_bbnCardPINMode, m_bbnCardPINTz, m_bbnExitBTz, m_bbnALcRelTz });
    lockGroup(DoorGroup::CommonPin, { m_bbnUComPIN });
    lockGroup(DoorGroup::DualCardCounter, { m_bbnDCardMode, m_bbnDCountMode, m_bbnDCountTz, m_speDCountMax });
    lockGroup(
        DoorGroup::FingerprintZones, { m_bbnCardTZ, m_bbnPINFPTZ, m_bbnCardFPTZ, m_bbnCardPINFPTZ, m_bbnDualFPTZ });
    // n counts from 0 here, so 0 and 1 are Local PIN #1 and #2, and 2 to 9 are #3 to #10. Each PIN
    // is locked together with its time zone.
    for (int n = 0; n < 10; ++n)
        lockGroup(n < 2 ? DoorGroup::LocalPins1To2 : DoorGroup::LocalPins3To10, { m_medLPIN[n], m_bbnLPINTz[n] });
    lockGroup(DoorGroup::FireAlarm, { m_bbnFireAMode });
    lockGroup(DoorGroup::Alarm,
        { m_bbnAlarmMode, m_speArmDura, m_speDisArmDura, m_bbnArmTz, m_bbnOutputTz, m_medAPIN1, m_bbnAPIN1Tz,
            m_medAPIN2, m_bbnAPIN2Tz, m_speAPELimit });
    // This button only shows the mode, so it belongs to no lock group; applyLocks disables it
    // again each time.
    m_bbnDrInterMode->setEnabled(false);
    applyLocks();
    applyLocks();
}

// ---------------------------------------------------------------- building

QPushButton *DoorPages::toggle(QWidget *page, const char *name, bool yesNo)
{
    // The button has no caption until showDoorFields sets one. The name must be plain Latin-1
    // text.
    auto *button = new QPushButton(page);
    button->setObjectName(QLatin1String(name));
    // In a dialog, Enter would otherwise press an auto-default button and switch a setting by
    // accident.
    button->setAutoDefault(false);
    // Membership of this list decides whether the button speaks "Yes"/"No" or "On"/"Off", in
    // showDoorFields as well as in toggleClick.
    if (yesNo)
        m_yesNoButtons << button;
    // With the owner as context the connection ends when the owner is destroyed. The lambda also
    // uses this object, so it relies on both being alive.
    QObject::connect(button, &QPushButton::clicked, m_pagesOwner, [this, button] { toggleClick(button); });
    return button;
}

QPushButton *DoorPages::zone(QWidget *page, const char *name)
{
    // The caption is the chosen zone itself: zoneClick hands it to the picker as the start, and
    // writeDoorSettings stores it.
    auto *button = new QPushButton(kZoneNone, page);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, m_pagesOwner, [this, button] { zoneClick(button); });
    return button;
}

QLineEdit *DoorPages::pin(QWidget *page, const char *name)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(name));
    // Four optional digits, a position left blank shown as "_": the "0" it
    // is stored as was seen.
    SetDigitMask(edit, QStringLiteral("0000;_"));
    edit->setText(QStringLiteral("0000"));
    return edit;
}

// A typed box gets the check of speDCountMaxExit, which looks at m_speDCountMax and no other box.
// Another typed box would therefore need a hook of its own.
QSpinBox *DoorPages::spin(QWidget *page, const char *name, int max, bool typed)
{
    auto *box = new DoorSpinEdit(page, typed);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, max);
    if (typed)
        box->leaving = [this] { speDCountMaxExit(); };
    return box;
}

void DoorPages::lockGroup(DoorGroup group, std::initializer_list<QWidget *> controls)
{
    // Only notes the pairs; nothing is enabled or disabled until applyLocks runs.
    for (QWidget *control : controls)
        m_groups.append({ group, control });
}

void DoorPages::buildSetupPage()
{
    QWidget *page = m_tbsSetup;
    m_edtName = new QLineEdit(page);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->setMaxLength(12);
    m_edtDesc = new QLineEdit(page);
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(30);
    m_edtCtlTag = new QLineEdit(page);
    m_edtCtlTag->setObjectName(QStringLiteral("edtCtlTag"));
    // The tag is not typed: the entry is read-only and takes no focus, and the button beside it
    // stands for the choice of controller.
    m_edtCtlTag->setReadOnly(true);
    m_edtCtlTag->setFocusPolicy(Qt::NoFocus);
    m_bbnCtlTag = new QPushButton(QStringLiteral("..."), page);
    m_bbnCtlTag->setObjectName(QStringLiteral("bbnCtlTag"));
    m_bbnCtlTag->setToolTip(QStringLiteral("Select Controller"));
    m_bbnCtlTag->setAutoDefault(false);
    m_bbnCtlTag->setMaximumWidth(28);
    m_lblCModel = new QLabel(page);
    m_lblCModel->setObjectName(QStringLiteral("lblCModel"));
    m_pnlBusNo = panel(page, "pnlBusNo");
    m_pnlUnitNo = panel(page, "pnlUnitNo");
    // Doors are numbered 0 to 31 on a controller.
    m_speDoorNo = spin(page, "speDoorNo", 31);
    m_speLcRel = spin(page, "speLcRel", 60);
    m_speDrOpen = spin(page, "speDrOpen", 60);
    m_speInCode = spin(page, "speInCode", 99);
    m_speOutCode = spin(page, "speOutCode", 99);
    m_cmbEmerMode = new QComboBox(page);
    m_cmbEmerMode->setObjectName(QStringLiteral("cmbEmerMode"));
    // The position of an item is the number stored in T_EMER, 0 to 3, so the order must not change
    // and a new item belongs at the end. The limit of 3 in showDoorFields would have to follow.
    m_cmbEmerMode->addItems({ QStringLiteral("Lock Release"), QStringLiteral("Facility Code"), QStringLiteral("E-PIN"),
        QStringLiteral("E-Key") });
    m_medEmerPIN = pin(page, "medEmerPIN");
    m_password = new PasswordEdit(page, "PasswordEdit", 10);
    // Up to ten digits, or none: an entry left empty is replaced by the default password in
    // writeDoorSettings.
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

    // Loading and saving both loop over this list, so a toggle entered here needs no line of its
    // own in showDoorFields or writeDoorSettings. The plain assignment drops earlier entries,
    // which is why this page is built first.
    m_toggleFields = { { QStringLiteral("T_SEC"), m_bbnSecMode }, { QStringLiteral("T_TIMEATT"), m_bbnTAttMode } };
}

void DoorPages::buildDetailPage()
{
    m_tbsDetail = new QWidget(m_pageControl);
    m_tbsDetail->setObjectName(QStringLiteral("tbsDetail"));
    m_pageControl->addTab(m_tbsDetail, QStringLiteral("De&tail"));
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
    // The only counter that can be typed into, and so the only one whose entry can be left blank.
    m_speDCountMax = spin(page, "speDCountMax", 9999, true);
    m_bbnDrInterMode = toggle(page, "bbnDrInterMode", false);
    m_pnlDrInterTz = panel(page, "pnlDrInterTz");
    m_bbnCardTZ = zone(page, "bbnCardTZ");
    m_bbnPINFPTZ = zone(page, "bbnPINFPTZ");
    m_bbnCardFPTZ = zone(page, "bbnCardFPTZ");
    m_bbnCardPINFPTZ = zone(page, "bbnCardPINFPTZ");
    m_bbnDualFPTZ = zone(page, "bbnDualFPTZ");

    // The longest page: it scrolls where the screen is too small for it.
    auto *form = new QFormLayout(ScrolledContent(page));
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
    m_lblDrInterTz = caption(page, "Door Interlocking Group");
    m_lblDrInterTz->setObjectName(QStringLiteral("lblDrInterTz"));
    form->addRow(m_lblDrInterTz, m_pnlDrInterTz);
    form->addRow(caption(page, "FP Card Time Zone"), m_bbnCardTZ);
    form->addRow(caption(page, "FID+Finger Print Time Zone"), m_bbnPINFPTZ);
    form->addRow(caption(page, "Card+Finger Print Time Zone"), m_bbnCardFPTZ);
    form->addRow(caption(page, "Card+PIN+Finger Print Time Zone"), m_bbnCardPINFPTZ);
    form->addRow(caption(page, "FID+Finger Time Zone (Dual-Access Mode)"), m_bbnDualFPTZ);

    // T_ILGM is loaded like the others, but writeDoorSettings writes it only for a door being
    // added.
    m_toggleFields += { { QStringLiteral("T_COMM"), m_bbnUComPIN }, { QStringLiteral("T_PINM"), m_bbnPINMode },
        { QStringLiteral("T_CPM"), m_bbnCardPINMode }, { QStringLiteral("T_DCAM"), m_bbnDCardMode },
        { QStringLiteral("T_COUNTM"), m_bbnDCountMode }, { QStringLiteral("T_ILGM"), m_bbnDrInterMode } };
    // T_EBTZ is the one zone field that falls back to "001" instead of "000" when the record holds
    // no number; showDoorFields picks it out by this name.
    m_zoneFields += { { QStringLiteral("T_CPINTZ"), m_bbnCardPINTz }, { QStringLiteral("T_EBTZ"), m_bbnExitBTz },
        { QStringLiteral("T_ALRTZ"), m_bbnALcRelTz }, { QStringLiteral("T_COUNTTZ"), m_bbnDCountTz },
        { QStringLiteral("T_CARDTZ"), m_bbnCardTZ }, { QStringLiteral("T_PINFPTZ"), m_bbnPINFPTZ },
        { QStringLiteral("T_CARDFPTZ"), m_bbnCardFPTZ }, { QStringLiteral("T_CARDPINFPTZ"), m_bbnCardPINFPTZ },
        { QStringLiteral("T_DUALPINFPTZ"), m_bbnDualFPTZ } };
}

void DoorPages::buildLocalPinPage()
{
    m_tbsLPIN = new QWidget(m_pageControl);
    m_tbsLPIN->setObjectName(QStringLiteral("tbsLPIN"));
    m_pageControl->addTab(m_tbsLPIN, QStringLiteral("L&ocal PIN"));
    QWidget *page = m_tbsLPIN;
    auto *grid = new QGridLayout(page);
    for (int n = 1; n <= 10; ++n) {
        // The first PIN's object name is spelled "medLPIN1" and the others "medLPin2" to
        // "medLPin10"; a lookup by name has to follow the difference.
        const QByteArray pinName = n == 1 ? QByteArray("medLPIN1") : "medLPin" + QByteArray::number(n);
        const QByteArray zoneName = "bbnLPIN" + QByteArray::number(n) + "Tz";
        m_medLPIN << pin(page, pinName.constData());
        m_bbnLPINTz << zone(page, zoneName.constData());
        grid->addWidget(new QLabel(QStringLiteral("Local PIN #%1").arg(n), page), n - 1, 0);
        grid->addWidget(m_medLPIN.last(), n - 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Local PIN #%1 Time Zone").arg(n), page), n - 1, 2);
        grid->addWidget(m_bbnLPINTz.last(), n - 1, 3);
        // Only the zones, T_PIN1TZ to T_PIN10TZ, go through the list. The PINs T_PIN1 to T_PIN10
        // are loaded and saved by loops of their own.
        m_zoneFields.append({ QStringLiteral("T_PIN%1TZ").arg(n), m_bbnLPINTz.last() });
    }
    // Row 10 is the empty one below the ten PINs in rows 0 to 9; it takes the spare height and
    // keeps them together at the top.
    grid->setRowStretch(10, 1);
}

void DoorPages::buildAlarmPage()
{
    m_tbsAlarm = new QWidget(m_pageControl);
    m_tbsAlarm->setObjectName(QStringLiteral("tbsAlarm"));
    m_pageControl->addTab(m_tbsAlarm, QStringLiteral("A&larm"));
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

    // Appended, like the zones below, to what the earlier pages entered.
    m_toggleFields += { { QStringLiteral("T_FIREALM"), m_bbnFireAMode }, { QStringLiteral("T_ALM"), m_bbnAlarmMode } };
    m_zoneFields += { { QStringLiteral("T_ARMTZ"), m_bbnArmTz }, { QStringLiteral("T_ALOTZ"), m_bbnOutputTz },
        { QStringLiteral("T_APIN1TZ"), m_bbnAPIN1Tz }, { QStringLiteral("T_APIN2TZ"), m_bbnAPIN2Tz } };
}

// ---------------------------------------------------------------- toggles

void DoorPages::setOnOff(QPushButton *button, bool on)
{
    // The caption is the only place the state is kept, and it is translated; whoever reads it must
    // compare with translated text, as isOn does.
    button->setText(Translate(on ? QStringLiteral("On") : QStringLiteral("Off")));
}

void DoorPages::setYesNo(QPushButton *button, bool yes)
{
    button->setText(Translate(yes ? QStringLiteral("Yes") : QStringLiteral("No")));
}

bool DoorPages::isOn(const QPushButton *button)
{
    // Either word counts, so the caller need not know which kind of button it has. An empty or
    // unknown caption reads as off.
    const QString text = button->text();
    return text == Translate(QStringLiteral("On")) || text == Translate(QStringLiteral("Yes"));
}

bool DoorPages::isYesNo(const QPushButton *button) const
{
    // The cast only matches the element type of the list; the button is not changed.
    return m_yesNoButtons.contains(const_cast<QPushButton *>(button));
}

void DoorPages::toggleClick(QPushButton *button)
{
    // Any caption but "Off" ("No") counts as on.
    const bool yesNo = isYesNo(button);
    // An unknown caption is not "Off", so a click turns it off. isOn reads the same caption as
    // off, so the two differ until a proper caption is set.
    const bool wasOff = button->text() == Translate(yesNo ? QStringLiteral("No") : QStringLiteral("Off"));
    if (yesNo)
        setYesNo(button, wasOff);
    else
        setOnOff(button, wasOff);
    const bool turnedOn = wasOff;
    // Turning a setting off has no effect on others; the rules below apply only to one just turned
    // on. They set captions directly and never call toggleClick, so one rule cannot set off
    // another.
    if (!turnedOn)
        return;
    // Only the zone "001" gives way to security mode and goes back to "000"; a zone such as "005"
    // stays.
    if (button == m_bbnSecMode && m_bbnALcRelTz->text() == kZoneFull)
        m_bbnALcRelTz->setText(kZoneNone);
    else if (button == m_bbnPINMode)
        setYesNo(m_bbnUComPIN, false);
    else if (button == m_bbnUComPIN) {
        // Common PIN and PIN mode exclude each other, and the one turned on last wins. Under the
        // one-door rules common PIN also ends card + PIN, with its zone.
        setOnOff(m_bbnPINMode, false);
        if (m_oneDoorRules) {
            setOnOff(m_bbnCardPINMode, false);
            m_bbnCardPINTz->setText(kZoneNone);
        }
    } else if (button == m_bbnCardPINMode)
        setOnOff(m_bbnDCardMode, false);
    else if (button == m_bbnDCardMode) {
        // Dual-card access and card + PIN exclude each other too. The zone has to be reset along
        // with the mode, or a card + PIN zone would remain beside dual-card access.
        setOnOff(m_bbnCardPINMode, false);
        m_bbnCardPINTz->setText(kZoneNone);
    }
}

void DoorPages::zoneClick(QPushButton *button)
{
    // The picker starts on the zone in the caption. Once it is accepted, the choice is read from
    // the record on which the data module's time zone table stands.
    if (OpenRegisteredFor(QStringLiteral("TfrmSltTzData"), m_pagesOwner, button->text())) {
        StationTable &zones = PortalisDB().TimeZoneTable;
        try {
            // Without an open table or a current record the caption keeps the old zone.
            if (zones.active() && zones.hasRecord())
                button->setText(zones.fieldByName(QStringLiteral("T_NAME")).asString());
        } catch (const DbfError &error) {
            ShowError(error.message(), m_pagesOwner);
        }
    }
    // Whether or not a zone was picked.
    if (button == m_bbnCardPINTz) {
        // Zone "005" turns dual-card access off and, under the one-door rules, card + PIN on. Zone
        // "000" leaves dual-card access alone but turns card + PIN off under those rules.
        const bool zoned = button->text() != kZoneNone;
        if (zoned)
            setOnOff(m_bbnDCardMode, false);
        // The one-door dialog lets the zone decide the mode as well.
        if (m_oneDoorRules)
            setOnOff(m_bbnCardPINMode, zoned);
    } else if (button == m_bbnALcRelTz) {
        if (button->text() != kZoneFull)
            setOnOff(m_bbnSecMode, true);
        else
            setOnOff(m_bbnSecMode, !isOn(m_bbnSecMode));
    }
}

void DoorPages::speDCountMaxExit()
{
    // Tests the text and not value(), since the box keeps a number even while its entry is blank.
    if (!m_speDCountMax->text().trimmed().isEmpty())
        return;
    ShowError(QStringLiteral("Invalid data entry!"), m_pagesOwner);
    m_speDCountMax->setValue(0);
    // lineEdit() is protected in QSpinBox, so from here the entry is found as a child of the box.
    if (auto *entry = m_speDCountMax->findChild<QLineEdit *>())
        entry->setText(QStringLiteral("0"));
    m_speDCountMax->setFocus();
}

// ---------------------------------------------------------------- showing and writing

void DoorPages::takeSlotFlags(int bus, int unit)
{
    // Cleared first, so that each early return leaves a door that is neither fingerprint nor lift,
    // not the flags of the door shown before.
    m_fingerprint = false;
    m_lift = false;
    Station *station = Station::current();
    // comm() is asked only when the communication object is in the station's creation order.
    if (!station || !station->creationOrder().contains(QStringLiteral("communication object")))
        return;
    // The address comes from stored text and can be any number; bus 7, for instance, leaves both
    // flags false.
    if (bus < 0 || bus > 1 || unit < 0 || unit > 15)
        return;
    const TController slot = station->comm().Controller(bus, unit);
    m_fingerprint = slot.FingerprintModel;
    m_lift = slot.LiftController;
}

// Fills the pages from the table's current record and changes nothing in it. Numbers that cannot
// be read get a default, and a spin box pulls a value into its range, so a T_LOCK of "90" shows as
// 60 and would be saved as 60.
void DoorPages::showDoorFields(StationTable &t)
{
    const auto field = [&t](const char *name) { return t.fieldByName(QLatin1String(name)).asString(); };
    m_edtName->setText(field("T_NAME"));
    m_edtDesc->setText(field("T_DESC"));
    m_edtCtlTag->setText(field("T_CTRLTAG"));
    const int bus = numberOf(field("T_BUSNO"), 0);
    const int unit = numberOf(field("T_ADDR"), 0);
    m_pnlBusNo->setText(QString::number(bus));
    m_pnlUnitNo->setText(QString::number(unit));
    // Must come before applyLocks at the end, which works out the kind of door from these flags.
    takeSlotFlags(bus, unit);
    Station *station = Station::current();
    // A door whose controller has gone has no type to show.
    const QString type = station && station->creationOrder().contains(QStringLiteral("communication object"))
        ? station->comm().Controller(bus, unit).CType
        : QString();
    m_lblCModel->setText(type.trimmed().isEmpty() ? Translate(QStringLiteral("N/A")) : type);
    // The range is opened fully before the value is set, as a narrower one would pull the stored
    // door number down to its limit.
    m_speDoorNo->setRange(0, 31);
    m_speDoorNo->setValue(numberOf(field("T_DOORNO"), 0));
    m_speLcRel->setValue(numberOf(field("T_LOCK"), 10));
    m_speDrOpen->setValue(numberOf(field("T_OPEN"), 10));
    m_speInCode->setValue(numberOf(field("T_INZONE"), 0));
    m_speOutCode->setValue(numberOf(field("T_OUTZONE"), 0));
    const int emergency = numberOf(field("T_EMER"), 0);
    // A stored number above 3 has no item in the list and shows the first one.
    m_cmbEmerMode->setCurrentIndex(emergency <= 3 ? emergency : 0);
    m_medEmerPIN->setText(pinShown(field("T_EPIN")));
    const QString password = field("T_PASSWORD").trimmed();
    // An empty password, or one with other characters than digits, is shown as the default.
    m_password->setText(allDigits(password) ? password : DefaultDoorPassword());
    for (const auto &[name, button] : std::as_const(m_toggleFields)) {
        // Exactly "Y" is on; "N", a blank field or a small "y" is off.
        const bool on = t.fieldByName(name).asString() == QLatin1String("Y");
        if (isYesNo(button))
            setYesNo(button, on);
        else
            setOnOff(button, on);
    }
    // A stored "5" shows as "005". A field without a usable number shows "000", or "001" for the
    // exit button.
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
    // Comes last because, while a fingerprint door is edited, it resets the emergency mode and
    // PIN; run earlier, the stored values loaded above would overwrite that.
    applyLocks();
}

void DoorPages::applyLocks()
{
    // Has to run again whenever the editing state, the adding state or the slot flags change,
    // since the controls do not follow them by themselves.
    const DoorKind kind = DoorKindOf(m_fingerprint, m_lift);
    for (const auto &[group, control] : std::as_const(m_groups))
        control->setEnabled(m_editing && DoorGroupEditable(group, kind));
    // The controller and door number can be set only for a new door. The controller button also
    // stays disabled with m_preset, and the door number when m_maxDoor is 0, which leaves no
    // choice.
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

// Sets fields of the table's current record without posting it, and leaves out the name, the
// controller's tag and address and the door number. T_FIELD1 is joined from the record's own
// T_FIELD and the two location codes, two digits each: codes 5 and 12 add "0512". T_FIELD must
// therefore be in the record before this is called.
void DoorPages::writeDoorSettings(StationTable &t) const
{
    const auto set = [&t](const QString &name, const QString &value) { t.fieldByName(name).setAsString(value); };
    // For a fingerprint door the emergency mode and PIN are written as "0" and "0000" whatever the
    // controls hold.
    const bool fingerprint = DoorKindOf(m_fingerprint, m_lift) == DoorKind::Fingerprint;
    set(QStringLiteral("T_DESC"), m_edtDesc->text().trimmed());
    set(QStringLiteral("T_LOCK"), QString::number(m_speLcRel->value()));
    set(QStringLiteral("T_OPEN"), QString::number(m_speDrOpen->value()));
    set(QStringLiteral("T_INZONE"), padded(m_speInCode->value(), 2));
    set(QStringLiteral("T_OUTZONE"), padded(m_speOutCode->value(), 2));
    set(QStringLiteral("T_EMER"), fingerprint ? QStringLiteral("0") : QString::number(m_cmbEmerMode->currentIndex()));
    set(QStringLiteral("T_EPIN"), fingerprint ? QStringLiteral("0000") : pinStored(m_medEmerPIN));
    set(QStringLiteral("T_MASTER"), DoorMasterPIN());
    // Trimmed only to find an empty entry.
    const QString password = m_password->text().trimmed();
    set(QStringLiteral("T_PASSWORD"), password.isEmpty() ? DefaultDoorPassword() : m_password->text());
    // The interlock form keeps a door's group and mode: a door saved here
    // stays in the group the file holds it in, whatever the pages showed.
    const auto interlock
        = [](const QString &name) { return name == QLatin1String("T_INTER") || name == QLatin1String("T_ILGM"); };
    // For a door being modified T_ILGM is passed over here, as T_INTER is below.
    for (const auto &[name, button] : std::as_const(m_toggleFields))
        if (m_adding || !interlock(name))
            set(name, isOn(button) ? QStringLiteral("Y") : QStringLiteral("N"));
    // A blank caption is stored as "000", so the field always receives a zone.
    for (const auto &[name, button] : std::as_const(m_zoneFields))
        set(name, button->text().trimmed().isEmpty() ? kZoneNone : button->text());
    set(QStringLiteral("T_MAXCOUNT"), padded(m_speDCountMax->value(), 4));
    // A group "7" is stored as "007" and an empty panel as "000".
    if (m_adding)
        set(QStringLiteral("T_INTER"), m_pnlDrInterTz->text().trimmed().rightJustified(3, u'0'));
    // The PINs are numbered from 1 in the table and from 0 in the list, hence n - 1.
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

// Takes a copy of the table's current record and sends that, so the table must stand on the door
// meant. The caller gives the fingerprint flag, and m_fingerprint is not consulted.
void DoorPages::sendDoorRow(StationTable &t, bool fingerprint, bool deleting, const DoorRecordBuilder &builder)
{
    // Operation 1 to the door's own controller, with the door form's upload right.
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendDoor;
    // Limits the upload to the controller the door belongs to.
    upload.targets = UploadDescriptor::Targets::OwnController;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = 11;
    // The builder and the flag are captured by value, so the descriptor does not depend on this
    // call's arguments. The lambda's own deleting parameter hides the outer one.
    upload.record = [fingerprint, builder](const SettingRow &row, const SettingTarget &target, bool deleting) {
        // The target arrives const; the copy carries the caller's fingerprint flag to the builder
        // in place of the target's own.
        SettingTarget kind = target;
        kind.fingerprint = fingerprint;
        return builder(row, kind, deleting);
    };
    SettingRow row;
    try {
        // The record is read completely before anything is sent. A table error is shown and ends
        // the call with no upload.
        row = SettingRow::fromTable(t);
    } catch (const DbfError &error) {
        ShowError(error.message(), m_pagesOwner);
        return;
    }
    ::SendToControllers(upload, row, deleting, Station::current()->sendDataForm(), m_pagesOwner);
}
