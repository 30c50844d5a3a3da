/*
 * Builds the two pages of a controller's settings, fills them from a table row, writes them back
 * and sends a stored row to its controller. buildControllerPages has to run before the pages are
 * shown, locked or written, since it creates the widgets those steps use. showControllerFields
 * ends in applyTypeLocks, which reads m_editing and m_oneControllerRules, so the deriving form
 * sets these flags first. Entries stay in the widgets until writeControllerFields copies them into
 * a row. sendControllerSettings reads the table row and not the widgets, so entries not yet
 * written are not sent.
 */
#include "setup/ControllerPages.h"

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
#include "ui/FormParts.h"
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

// Ten zeros fill a phone entry to its full length; the phones show this until a row is loaded.
const QString kZeroPhone = QStringLiteral("0000000000");

// The button belongs to parent. The caller connects its click, since each picker has its own
// handler.
QToolButton *pickButton(QWidget *parent, const char *name, const char *hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    button->setToolTip(QLatin1String(hint));
    return button;
}

// The row starts without a parent and gets one when the form layout holding it is installed on its
// page. Adding field and button to the row's layout moves them under the row; the stretch of 1
// gives the field all spare width.
QWidget *withButton(QWidget *field, QToolButton *button)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

// A list index kept as a digit, or the first entry when the field is not one.
int listIndex(const QString &text, int count)
{
    // The digit test refuses signs that toInt would accept, and ok refuses a number too large for
    // an int. With the eight door entries " 3" gives 3, while "8", "-1" and an empty text give 0.
    const QString t = text.trimmed();
    bool ok = false;
    const int value = t.toInt(&ok);
    const bool digits = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    return digits && ok && value < count ? value : 0;
}

// The number for a spin edit, or 0 when the text is not all digits or exceeds maximum. With a
// maximum of 15, "07" gives 7 and "16" gives 0; without the test setValue would clamp 16 to 15 and
// show another unit's address.
int spinValue(const QString &text, int maximum)
{
    const QString t = text.trimmed();
    const bool digits = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    const int value = digits ? t.toInt() : 0;
    return value <= maximum ? value : 0;
}

// The bus or unit of a row: the number in the field's first two characters,
// -1 when they hold none.
int addressOf(const QString &text)
{
    // The cut comes before the trim, so only the first two places count: " 7" gives 7 and "123"
    // gives 12, but "  5" gives -1 because its digit stands in the third place.
    const QString t = text.left(2).trimmed();
    const bool digits = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    return digits ? t.toInt() : -1;
}

// Only blanks are replaced and nothing is padded: "12 4" becomes "1204", and an empty text stays
// empty.
QString blanksAsZeros(QString text)
{
    return text.replace(u' ', u'0');
}

} // namespace

// Deletes no widget: the pointers are plain references to widgets that their Qt parents own.
ControllerPages::~ControllerPages() = default;

bool ControllerPages::UploadGranted()
{
    // Each row holds the three arguments of one ItemRight; the first right granted ends the
    // search.
    for (const auto &r : kUploadRights)
        if (RightGranted(ItemRight(r[0], r[1], r[2])))
            return true;
    return false;
}

// Runs once per form: a second call would add another Detail tab and append three more phones to
// m_medEPhone. The owner is also the context of the connections, so Qt drops them when it is
// destroyed.
void ControllerPages::buildControllerPages(QWidget *owner, QTabWidget *pages, QWidget *setupPage)
{
    m_pagesOwner = owner;
    QWidget *setup = setupPage;

    m_edtName = new QLineEdit(setup);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->setMaxLength(12);
    m_edtDesc = new QLineEdit(setup);
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(30);
    m_cmbCType = new QComboBox(setup);
    m_cmbCType->setObjectName(QStringLiteral("cmbCType"));
    // The order must match ControllerType, because the list index is compared with its values and
    // stored as T_TYPE.
    m_cmbCType->addItems(
        { QStringLiteral("Door Access"), QStringLiteral("Finger Print"), QStringLiteral("Lift Access") });
    // activated fires on a choice by the user but not on setCurrentIndex. Loading a row therefore
    // does not run the handler, and showControllerFields applies the locks itself.
    QObject::connect(m_cmbCType, &QComboBox::activated, owner, [this] { cmbCTypeChange(); });
    m_cmbDrMode = new QComboBox(setup);
    m_cmbDrMode->setObjectName(QStringLiteral("cmbDrMode"));
    // The index is stored in T_DMODE, not the number of doors: "4 Doors" is kept as 2. Inserting
    // an entry in the middle would change the meaning of rows already stored.
    m_cmbDrMode->addItems({ QStringLiteral("1 Door"), QStringLiteral("2 Doors"), QStringLiteral("4 Doors"),
        QStringLiteral("8 Doors"), QStringLiteral("12 Doors"), QStringLiteral("16 Doors"), QStringLiteral("24 Doors"),
        QStringLiteral("32 Doors") });
    m_cmbDrMode->setEnabled(false);
    m_cmbCMode = new QComboBox(setup);
    m_cmbCMode->setObjectName(QStringLiteral("cmbCMode"));
    m_cmbCMode->addItems({ QStringLiteral("Normal"), QStringLiteral("Advance") });
    // Arrows only: the number is never typed.
    m_speBusNo = new QSpinBox(setup);
    m_speBusNo->setObjectName(QStringLiteral("speBusNo"));
    // The maximum set here is also the limit that showControllerFields hands to spinValue, so a
    // stored bus above 1 is shown as 0.
    m_speBusNo->setRange(0, 1);
    m_speUnitNo = new QSpinBox(setup);
    m_speUnitNo->setObjectName(QStringLiteral("speUnitNo"));
    m_speUnitNo->setRange(0, 15);
    for (QSpinBox *spin : { m_speBusNo, m_speUnitNo }) {
        // Only the inner line edit is made read-only, which leaves the arrows working. The event
        // filter lets spinExit see the focus leave. No method of this class enables the spin edits
        // again, so the deriving form decides when an address can be chosen.
        spin->findChild<QLineEdit *>()->setReadOnly(true);
        spin->installEventFilter(owner);
        spin->setEnabled(false);
    }
    m_pnlSite = new QLabel(QStringLiteral("Local"), setup);
    m_pnlSite->setObjectName(QStringLiteral("pnlSite"));
    m_pnlSite->setFrameShape(QFrame::Panel);
    m_pnlSite->setFrameShadow(QFrame::Sunken);
    m_bbnSite = pickButton(setup, "bbnSite", "Select Site Code");
    QObject::connect(m_bbnSite, &QToolButton::clicked, owner, [this] { bbnSiteClick(); });

    auto *fields = new QFormLayout;
    fields->addRow(MakeBuddyLabel("lblName", "Tag Name", m_edtName), m_edtName);
    fields->addRow(MakeBuddyLabel("lblDesc", "Description", m_edtDesc), m_edtDesc);
    fields->addRow(MakeBuddyLabel("lblCType", "Controller Type", m_cmbCType), m_cmbCType);
    fields->addRow(MakeBuddyLabel("lblDrMode", "Door Type", m_cmbDrMode), m_cmbDrMode);
    fields->addRow(MakeBuddyLabel("lblCMode", "Controller Mode", m_cmbCMode), m_cmbCMode);
    fields->addRow(MakeBuddyLabel("lblBusNo", "Bus No", m_speBusNo), m_speBusNo);
    fields->addRow(MakeBuddyLabel("lblUnitNo", "Unit No", m_speUnitNo), m_speUnitNo);
    fields->addRow(MakeBuddyLabel("lblSite", "Site Code", m_pnlSite), withButton(m_pnlSite, m_bbnSite));
    auto *setupLayout = new QVBoxLayout(setup);
    setupLayout->addLayout(fields);
    setupLayout->addStretch(1);

    m_tbsDetail = new QWidget(pages);
    m_tbsDetail->setObjectName(QStringLiteral("tbsDetail"));
    pages->addTab(m_tbsDetail, QStringLiteral("De&tail"));
    m_edtCHeader = new QLineEdit(m_tbsDetail);
    m_edtCHeader->setObjectName(QStringLiteral("edtCHeader"));
    m_edtCHeader->setMaxLength(20);
    m_edtEvnRelay = new QLineEdit(m_tbsDetail);
    m_edtEvnRelay->setObjectName(QStringLiteral("edtEvnRelay"));
    m_edtEvnRelay->setReadOnly(true);
    m_bbnEvnRelay = pickButton(m_tbsDetail, "bbnEvnRelay", "Select Event Relay");
    QObject::connect(m_bbnEvnRelay, &QToolButton::clicked, owner, [this] { bbnEvnRelayClick(); });
    m_edtGPRTZ = new QLineEdit(m_tbsDetail);
    m_edtGPRTZ->setObjectName(QStringLiteral("edtGPRTZ"));
    m_edtGPRTZ->setReadOnly(true);
    m_bbnGPRTZ = pickButton(m_tbsDetail, "bbnGPRTZ", "Select Time Zone");
    QObject::connect(m_bbnGPRTZ, &QToolButton::clicked, owner, [this] { bbnGPRTZClick(); });
    m_chbGSM = new QCheckBox(QStringLiteral("GSM Enabled"), m_tbsDetail);
    m_chbGSM->setObjectName(QStringLiteral("chbGSM"));
    // Unlike activated, toggled also fires when setChecked changes the tick, so the phone box
    // follows a row being loaded as well as a click.
    QObject::connect(m_chbGSM, &QCheckBox::toggled, owner, [this] { chbGSMClick(); });
    m_grbGSM = new QGroupBox(m_tbsDetail);
    m_grbGSM->setObjectName(QStringLiteral("grbGSM"));
    auto *phones = new QFormLayout(m_grbGSM);
    // The append order counts: entry 0 of m_medEPhone is "medEPhone1" and is loaded from and
    // stored to T_EPHONE1, and so on up to 3.
    for (int n = 1; n <= 3; ++n) {
        auto *phone = new QLineEdit(m_grbGSM);
        phone->setObjectName(QStringLiteral("medEPhone%1").arg(n));
        phone->setMaxLength(10);
        KeepDigitsOnly(phone);
        phone->setText(kZeroPhone);
        phone->installEventFilter(owner);
        phones->addRow(new QLabel(QStringLiteral("Phone Set #%1").arg(n), m_grbGSM), phone);
        m_medEPhone.append(phone);
    }
    // Matches the tick box, which starts unticked.
    m_grbGSM->setEnabled(false);

    auto *detail = new QFormLayout;
    detail->addRow(MakeBuddyLabel("lblCHeader", "Controller LCD Header", m_edtCHeader), m_edtCHeader);
    detail->addRow(
        MakeBuddyLabel("lblEvnRelay", "Event Relay", m_edtEvnRelay), withButton(m_edtEvnRelay, m_bbnEvnRelay));
    detail->addRow(
        MakeBuddyLabel("lblGPRTZ", "General Purpose Relay Time Zone", m_edtGPRTZ), withButton(m_edtGPRTZ, m_bbnGPRTZ));
    auto *detailLayout = new QVBoxLayout(m_tbsDetail);
    detailLayout->addLayout(detail);
    detailLayout->addWidget(m_chbGSM);
    detailLayout->addWidget(m_grbGSM);
    detailLayout->addStretch(1);
}

// ---------------------------------------------------------------- locks

void ControllerPages::applyTypeLocks()
{
    if (m_oneControllerRules) {
        // The one-controller dialog locks by mode only; its door list
        // follows the type chosen (cmbCTypeChange).
        for (QWidget *control : { static_cast<QWidget *>(m_cmbCType), static_cast<QWidget *>(m_cmbCMode),
                 static_cast<QWidget *>(m_bbnSite), static_cast<QWidget *>(m_bbnEvnRelay),
                 static_cast<QWidget *>(m_bbnGPRTZ), static_cast<QWidget *>(m_chbGSM) })
            control->setEnabled(m_editing);
        // Read-only instead of disabled, so the text can still be selected and copied outside
        // editing.
        m_edtDesc->setReadOnly(!m_editing);
        m_edtCHeader->setReadOnly(!m_editing);
        chbGSMClick();
        return;
    }
    const int type = m_cmbCType->currentIndex();
    // Finger Print forces entry 0 ("1 Door") and Lift Access entry 1 ("2 Doors"), replacing
    // whatever the row held; Door Access keeps the loaded choice and opens the list while editing.
    // The type, mode, site and text entries are not touched on this path, so their locks are left
    // to the form.
    switch (type) {
    case FingerPrint:
        m_cmbDrMode->setCurrentIndex(0);
        m_cmbDrMode->setEnabled(false);
        m_bbnEvnRelay->setEnabled(m_editing);
        m_bbnGPRTZ->setEnabled(m_editing);
        m_chbGSM->setEnabled(false);
        break;
    case LiftAccess:
        m_cmbDrMode->setCurrentIndex(1);
        m_cmbDrMode->setEnabled(false);
        m_bbnEvnRelay->setEnabled(false);
        m_bbnGPRTZ->setEnabled(false);
        m_chbGSM->setEnabled(false);
        break;
    default:
        m_cmbDrMode->setEnabled(m_editing);
        m_bbnEvnRelay->setEnabled(m_editing);
        m_bbnGPRTZ->setEnabled(m_editing);
        m_chbGSM->setEnabled(m_editing);
        break;
    }
    // Has to come last, because the phone box depends on whether the GSM tick box was enabled just
    // above.
    chbGSMClick();
}

// Under the ordinary rules a new type simply reapplies all the type locks; the one-controller
// dialog changes nothing but its door list.
void ControllerPages::cmbCTypeChange()
{
    if (!m_oneControllerRules) {
        applyTypeLocks();
        return;
    }
    const int type = m_cmbCType->currentIndex();
    if (type == FingerPrint)
        m_cmbDrMode->setCurrentIndex(0);
    else if (type == LiftAccess)
        m_cmbDrMode->setCurrentIndex(1);
    // Finger Print preselects "1 Door" but leaves the list open here, while Lift Access both sets
    // and locks it.
    m_cmbDrMode->setEnabled(type != LiftAccess);
}

// Disabling the group box disables the three phones inside it, so they need no locks of their own.
// A ticked GSM box that is itself locked keeps them closed too.
void ControllerPages::chbGSMClick()
{
    // The phones are typed only while the GSM box is open and ticked.
    m_grbGSM->setEnabled(m_chbGSM->isEnabled() && m_chbGSM->isChecked());
}

// ---------------------------------------------------------------- entries

bool ControllerPages::phoneKeyPress(QLineEdit *phone, int key, const QString &text)
{
    // True lets the key through to the edit. The comparison with '0' to '9' admits ASCII digits
    // only, and a refused key clears the whole number: typing "x" after "12345" leaves the entry
    // empty, not "12345".
    const bool backspace = key == Qt::Key_Backspace;
    if (!backspace && (text.isEmpty() || !text.at(0).isPrint()))
        return true; // moves, Tab, Enter and the like are no typing
    if (backspace || (text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9'))
        return true;
    ShowError(QStringLiteral("Invalid data entry!"), m_pagesOwner);
    phone->clear();
    phone->setFocus();
    return false;
}

void ControllerPages::spinExit(QSpinBox *spin)
{
    // The text is asked and not the value, since value() still returns a number while the edit
    // shows a blank. A disabled spin edit is skipped.
    if (!spin->isEnabled() || !spin->text().trimmed().isEmpty())
        return;
    ShowError(QStringLiteral("Invalid blank data entry!"), m_pagesOwner);
    // setValue does not redraw an unchanged value: the text is put back too.
    spin->setValue(1);
    // From a value of 0 the step to 1 is the change that makes this call write "0" into the edit
    // again. Both numbers lie within the range of either spin edit.
    spin->setValue(0);
}

// The deriving form calls this from its eventFilter and returns true when this does, which keeps
// the refused key from reaching the phone. Losing the focus is only observed: the result stays
// false, so the spin edit still handles the event itself.
bool ControllerPages::filterPagesEvent(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit *phone : std::as_const(m_medEPhone))
            if (watched == phone) {
                const auto *key = static_cast<QKeyEvent *>(event);
                if (!phoneKeyPress(phone, key->key(), key->text()))
                    return true;
            }
    } else if (event->type() == QEvent::FocusOut) {
        // Comparing the pointers first establishes that watched is a spin edit, which the
        // static_cast relies on.
        if (watched == m_speBusNo || watched == m_speUnitNo)
            spinExit(static_cast<QSpinBox *>(watched));
    }
    return false;
}

// ---------------------------------------------------------------- pickers

void ControllerPages::bbnSiteClick()
{
    // A false result leaves the entry as it was. Otherwise the choice is read from the row on
    // which the shared SiteTable now stands, so nothing may move that table between the picker
    // closing and the read. The other two pickers work the same way with their own tables.
    if (!OpenRegistered(QStringLiteral("TfrmSltSiteData"), m_pagesOwner))
        return;
    m_pnlSite->setText(PortalisDB().SiteTable.fieldByName(QStringLiteral("T_NAME")).asString());
}

void ControllerPages::bbnEvnRelayClick()
{
    if (!OpenRegistered(QStringLiteral("TfrmSltEvnData"), m_pagesOwner))
        return;
    m_edtEvnRelay->setText(PortalisDB().EventRelayTable.fieldByName(QStringLiteral("T_NAME")).asString());
}

void ControllerPages::bbnGPRTZClick()
{
    // The zone now shown is handed to the picker as well, which the site and relay pickers do not
    // need.
    if (!OpenRegisteredFor(QStringLiteral("TfrmSltTzData"), m_pagesOwner, m_edtGPRTZ->text().trimmed()))
        return;
    m_edtGPRTZ->setText(PortalisDB().TimeZoneTable.fieldByName(QStringLiteral("T_NAME")).asString());
}

// ---------------------------------------------------------------- showing, writing, upload

void ControllerPages::showControllerFields(StationTable &t)
{
    m_edtName->setText(t.fieldByName(QStringLiteral("T_NAME")).asString());
    m_edtDesc->setText(t.fieldByName(QStringLiteral("T_DESC")).asString());
    m_edtCHeader->setText(t.fieldByName(QStringLiteral("T_CHEADER")).asString());
    const auto text = [&t](const char *field) { return t.fieldByName(QLatin1String(field)).asString(); };
    // Fields that hold no valid index fall back to the first entry, so a damaged or empty row
    // still shows a complete page.
    m_cmbCType->setCurrentIndex(listIndex(text("T_TYPE"), m_cmbCType->count()));
    m_cmbCMode->setCurrentIndex(listIndex(text("T_CMODE"), m_cmbCMode->count()));
    m_cmbDrMode->setCurrentIndex(listIndex(text("T_DMODE"), m_cmbDrMode->count()));
    m_speBusNo->setValue(spinValue(text("T_BUSNO"), m_speBusNo->maximum()));
    m_speUnitNo->setValue(spinValue(text("T_ADDR"), m_speUnitNo->maximum()));
    m_pnlSite->setText(text("T_SITE"));
    m_edtEvnRelay->setText(text("T_EVNRELAY"));
    m_edtGPRTZ->setText(text("T_GPRTZ"));
    // Only an exact "Y" ticks the box; an empty field or a "y" counts as off.
    m_chbGSM->setChecked(text("T_GSMMODE") == QLatin1String("Y"));
    for (int n = 0; n < 3; ++n)
        m_medEPhone.at(n)->setText(text(QStringLiteral("T_EPHONE%1").arg(n + 1).toLatin1().constData()));
    // Must follow the loading of T_TYPE and T_DMODE: under the ordinary rules the locks read the
    // type and may replace the door entry just loaded.
    applyTypeLocks();
}

// Expects t to stand on the row being edited and only sets its fields; storing the row and setting
// the name are left to the caller.
void ControllerPages::writeControllerFields(StationTable &t) const
{
    const auto set
        = [&t](const char *field, const QString &value) { t.fieldByName(QLatin1String(field)).setAsString(value); };
    const int type = m_cmbCType->currentIndex();
    const int bus = m_speBusNo->value();
    const int unit = m_speUnitNo->value();
    set("T_DESC", m_edtDesc->text().trimmed());
    set("T_CHEADER", m_edtCHeader->text().trimmed());
    set("T_TYPE", QString::number(type));
    set("T_DMODE", QString::number(m_cmbDrMode->currentIndex()));
    set("T_CMODE", QString::number(m_cmbCMode->currentIndex()));
    set("T_SITE", m_pnlSite->text().trimmed());
    // A controller saved keeps its place on the file's row: another station
    // may have moved it meanwhile.
    if (m_adding) {
        set("T_BUSNO", QString::number(bus));
        set("T_ADDR", QString::number(unit));
    }
    set("T_EVNRELAY", m_edtEvnRelay->text());
    set("T_GPRTZ", m_edtGPRTZ->text());
    set("T_GSMMODE", m_chbGSM->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    // The Latin-1 copy of the field name lives until the end of the whole statement, so the
    // pointer passed to set stays valid during the call.
    for (int n = 0; n < 3; ++n)
        set(QStringLiteral("T_EPHONE%1").arg(n + 1).toLatin1().constData(), blanksAsZeros(m_medEPhone.at(n)->text()));
}

void ControllerPages::sendControllerSettings(StationTable &t, bool clearing)
{
    if (!t.active() || !t.hasRecord())
        return;
    // The dialog and its engine belong to the station and outlast this call, so lines, single data
    // and replies of an earlier transfer are cleared before anything can return early.
    TSendDataForm &dialog = Station::current()->sendDataForm();
    SendDataEngine &engine = dialog.engine();
    engine.ControllerLines.clear();
    engine.SingleData.clear();
    engine.ReplyText.clear();
    engine.OperationCode = DownloadOp::SendControllerSettings;

    SettingRow row;
    // The row is read before the address check, as the target is taken from it; a table error is
    // shown and ends the upload.
    try {
        row = SettingRow::fromTable(t);
    } catch (const DbfError &error) {
        ShowError(error.message(), m_pagesOwner);
        return;
    }
    SettingTarget target;
    target.name = row.text(QStringLiteral("T_NAME"));
    target.bus = addressOf(row.text(QStringLiteral("T_BUSNO")));
    target.unit = addressOf(row.text(QStringLiteral("T_ADDR")));
    // The sign tests come first, so a field without a number (-1) is refused before IsUnitReady is
    // asked about it.
    if (target.bus < 0 || target.unit < 0 || !engine.Sender().IsUnitReady(target.bus, target.unit)) {
        ShowError(QStringLiteral("No active controller!"), m_pagesOwner);
        return;
    }

    // The relay table is read through a handle of its own: an open relay
    // form or picker may stand on the data module's one.
    QStringList lines;
    try {
        DbfTable relays;
        // The table is opened at the first lookup, so a controller whose lines need no relay opens
        // no file. Later lookups reuse the open handle, and a DbfError from opening or searching
        // is meant for the catch below.
        const auto relayByName = [&relays](const QString &number) -> std::optional<SettingRow> {
            if (!relays.isOpen()) {
                relays.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7EVNRELAY.DBF"),
                    FindTableDef(QStringLiteral("Kx7EVNRELAY.DBF"))->indexes);
                // findKey searches the active index, so the name index has to be chosen before the
                // first search.
                relays.setIndex(QStringLiteral("I_NAME"));
            }
            // A relay not found is reported as no value and not as an error;
            // controllerSettingLines decides what to send then.
            if (!relays.findKey(number))
                return std::nullopt;
            return SettingRow::fromTable(relays);
        };
        lines = controllerSettingLines(target, row, clearing, relayByName);
    } catch (const DbfError &error) {
        ShowError(error.message(), m_pagesOwner);
        return;
    }
    // Handed over only after all lines were built, so a failed build leaves the engine's list
    // empty.
    engine.ControllerLines = lines;
    engine.ResultLines.clear();
    dialog.exec();

    // exec returns once the dialog is closed; without result lines no result window is opened.
    if (engine.ResultLines.isEmpty())
        return;
    TViewResultStringForm result(m_pagesOwner);
    result.ResultMemo()->clear();
    for (const QString &line : std::as_const(engine.ResultLines))
        result.ResultMemo()->appendPlainText(line);
    result.exec();
}
