/*
 * Edits site records whose type, local, modem or network, decides which group of fields is shown,
 * how high the window is and which fields are saved. Records hold the type and terminal as letters
 * while the combo boxes work by position; ShowRecord and WriteRecord translate between the two. An
 * event filter checks the phone number key by key and the prefix on loss of focus, and SaveChecks
 * guards the fixed site and the network address.
 */
#include "setup/TfrmSiteSet.h"

#include "comm/link/HostAddress.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/FormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

SetupFormDescriptor siteDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Site Code Setting");
    d.component = QStringLiteral("Site");
    d.table = &TPortalisDB::SiteTable;
    d.open = &TPortalisDB::OpenSiteTable;
    d.pack = &TPortalisDB::PackSiteTable;
    d.fixedModifyMessage = QStringLiteral("Default Record, cannot modify!");
    d.fixedDeleteMessage = QStringLiteral("Default Record, cannot delete!");
    d.fixedRowErrorBox = true;
    return d;
}

const QString kFixedSite = QStringLiteral("Local");
// T_TYPE by cmbSType entry, T_REMOTE by cmbTermType entry.
const QString kTypeCodes = QStringLiteral("LMN");
// A letter's position is its combo entry, so the letters here and the addItems lists in the
// constructor must keep the same order. Entry 1, "WZ-73", is saved as "C"; reordering either side
// would change what stored records mean.
const QString kTerminalCodes = QStringLiteral("ACE");
constexpr int kLocalHeight = 275;
constexpr int kModemHeight = 377;
constexpr int kNetworkHeight = 400;
// The port a newly made form starts with; ClearEntry puts kClearedPort there instead.
constexpr int kFirstPort = 7257;
constexpr int kClearedPort = 7001;

// Replaces each blank, inner ones included: "12 4" becomes "1204". An empty text stays empty.
QString blanksAsZeros(QString text)
{
    return text.replace(u' ', u'0');
}

} // namespace

TfrmSiteSet::TfrmSiteSet(QWidget *owner)
    : SetupForm(siteDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmSiteSet"));

    m_edtName = new QLineEdit(tbsSetup());
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->setMaxLength(12);
    m_edtDesc = new QLineEdit(tbsSetup());
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(35);
    m_cmbSType = new QComboBox(tbsSetup());
    m_cmbSType->setObjectName(QStringLiteral("cmbSType"));
    m_cmbSType->addItems({ QStringLiteral("Local"), QStringLiteral("Modem"), QStringLiteral("Network") });
    // The activated signal comes only from the operator's choice, not from setCurrentIndex.
    // ShowRecord and ClearEntry can therefore set the type without ShowSiteGroup resetting the
    // group's entries.
    connect(m_cmbSType, &QComboBox::activated, this, &TfrmSiteSet::cmbSTypeChange);

    m_grbModem = new QGroupBox(QStringLiteral("Modem"), tbsSetup());
    m_grbModem->setObjectName(QStringLiteral("grbModem"));
    m_medPhoneNo = new QLineEdit(m_grbModem);
    m_medPhoneNo->setObjectName(QStringLiteral("medPhoneNo"));
    m_medPhoneNo->setMaxLength(35);
    KeepDigitsOnly(m_medPhoneNo);
    m_medPhoneNo->installEventFilter(this);
    m_chbPrefix = new QCheckBox(QStringLiteral("Require Prefix Dialing"), m_grbModem);
    m_chbPrefix->setObjectName(QStringLiteral("chbPrefix"));
    connect(m_chbPrefix, &QCheckBox::clicked, this, &TfrmSiteSet::chbPrefixClick);
    m_spePrefix = new QSpinBox(m_grbModem);
    m_spePrefix->setObjectName(QStringLiteral("spePrefix"));
    m_spePrefix->setRange(0, 9);
    m_spePrefix->installEventFilter(this);
    m_spePrefix->hide();
    auto *modem = new QFormLayout(m_grbModem);
    modem->addRow(MakeBuddyLabel("lblPhoneNo", "Phone No.", m_medPhoneNo), m_medPhoneNo);
    modem->addRow(m_chbPrefix, m_spePrefix);

    m_grbNetwork = new QGroupBox(QStringLiteral("Network"), tbsSetup());
    m_grbNetwork->setObjectName(QStringLiteral("grbNetwork"));
    m_medIPAddr = new QLineEdit(m_grbNetwork);
    m_medIPAddr->setObjectName(QStringLiteral("medIPAddr"));
    m_medIPAddr->setMaxLength(15);
    m_cmbTermType = new QComboBox(m_grbNetwork);
    m_cmbTermType->setObjectName(QStringLiteral("cmbTermType"));
    m_cmbTermType->addItems({ QStringLiteral("AGENT"), QStringLiteral("WZ-73"), QStringLiteral("EM-100") });
    m_spePortNo = new QSpinBox(m_grbNetwork);
    m_spePortNo->setObjectName(QStringLiteral("spePortNo"));
    m_spePortNo->setRange(0, 65535);
    m_spePortNo->setValue(kFirstPort);
    m_spePortNo->installEventFilter(this);
    auto *network = new QFormLayout(m_grbNetwork);
    network->addRow(MakeBuddyLabel("lblIPAddr", "IP Address", m_medIPAddr), m_medIPAddr);
    network->addRow(MakeBuddyLabel("lblTermType", "Terminal Type", m_cmbTermType), m_cmbTermType);
    network->addRow(MakeBuddyLabel("lblPortNo", "Port No.", m_spePortNo), m_spePortNo);

    auto *fields = new QFormLayout;
    fields->addRow(MakeBuddyLabel("lblName", "Tag Name", m_edtName), m_edtName);
    fields->addRow(MakeBuddyLabel("lblDesc", "Description", m_edtDesc), m_edtDesc);
    fields->addRow(MakeBuddyLabel("lblSType", "Site Type", m_cmbSType), m_cmbSType);
    auto *layout = new QVBoxLayout(tbsSetup());
    layout->addLayout(fields);
    layout->addWidget(m_grbModem);
    layout->addWidget(m_grbNetwork);
    layout->addStretch(1);
    m_grbModem->hide();
    m_grbNetwork->hide();

    bindKeyEdit(m_edtName, QStringLiteral("T_NAME"));
    addDetailControl(m_edtDesc);
    addDetailControl(m_cmbSType);
    addDetailControl(m_grbModem);
    addDetailControl(m_grbNetwork);
    resize(640, kLocalHeight);
}

// ---------------------------------------------------------------- groups

void TfrmSiteSet::setFormHeight(int height)
{
    // The room of a group just hidden is given back first, so that the window may shrink.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    resize(width(), height);
}

// Switches to the group of the given type. With editing true the group also starts from default
// entries; with editing false only visibility, enabling and height change, and the fields keep
// what ShowRecord put there.
void TfrmSiteSet::ShowSiteGroup(bool editing, int type)
{
    switch (type) {
    case Modem:
        m_grbNetwork->hide();
        m_grbModem->show();
        m_grbModem->setEnabled(editing);
        if (editing) {
            m_medPhoneNo->clear();
            m_chbPrefix->setChecked(false);
            m_spePrefix->hide();
            m_spePrefix->setValue(0);
        }
        // The height is set after the groups are shown and hidden, because setFormHeight settles
        // the layout as it then stands before it resizes.
        setFormHeight(kModemHeight);
        break;
    case Network:
        m_grbModem->hide();
        m_grbNetwork->show();
        m_grbNetwork->setEnabled(editing);
        m_spePortNo->setReadOnly(false);
        if (editing) {
            m_medIPAddr->setText(QStringLiteral("0.0.0.0"));
            m_cmbTermType->setCurrentIndex(0);
        }
        setFormHeight(kNetworkHeight);
        break;
    // Local lands here, and so does an index of -1 from a combo without a selection.
    default:
        m_grbModem->hide();
        m_grbNetwork->hide();
        setFormHeight(kLocalHeight);
        break;
    }
}

void TfrmSiteSet::cmbSTypeChange()
{
    // The type combo is a detail control, so its enabled state tells whether the form is being
    // edited.
    ShowSiteGroup(m_cmbSType->isEnabled(), m_cmbSType->currentIndex());
}

void TfrmSiteSet::chbPrefixClick()
{
    m_spePrefix->setVisible(m_chbPrefix->isChecked());
    // The enabled state counts beyond looks: spePrefixExit skips its check while the prefix is
    // disabled.
    m_spePrefix->setEnabled(m_chbPrefix->isChecked());
}

void TfrmSiteSet::spePrefixExit()
{
    if (!m_spePrefix->isEnabled() || !m_spePrefix->text().trimmed().isEmpty())
        return;
    ShowError(QStringLiteral("Invalid blank data entry!"), this);
    // setValue does not redraw an unchanged value: the text is put back too.
    m_spePrefix->setValue(1);
    m_spePrefix->setValue(0);
    if (m_spePrefix->isVisible())
        m_spePrefix->setFocus();
}

// Returns true when the key may go on to the edit. A refused key costs the whole number, not just
// one character: with "555" entered, typing "a" leaves the field empty.
bool TfrmSiteSet::medPhoneNoKeyPress(int key, const QString &text)
{
    // Backspace carries a control character as its text, which the printable test would let
    // through as a move key, so it is singled out by key code and refused like a letter.
    const bool backspace = key == Qt::Key_Backspace;
    if (!backspace && (text.isEmpty() || !text.at(0).isPrint()))
        return true; // moves, Tab, Enter and the like are no typing
    // Compared with "0" to "9" directly, since QChar's isDigit would also accept the digits of
    // other scripts.
    if (!backspace && text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9')
        return true;
    ShowError(QStringLiteral("Invalid data entry!"), this);
    m_medPhoneNo->clear();
    m_medPhoneNo->setFocus();
    return false;
}

bool TfrmSiteSet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_medPhoneNo && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Consuming the event keeps the refused character out of the field that has just been
        // cleared.
        if (!medPhoneNoKeyPress(key->key(), key->text()))
            return true;
    } else if ((watched == m_spePrefix || watched == m_spePortNo) && event->type() == QEvent::FocusOut) {
        // The filter runs before the spin box handles the event itself; the box would then turn a
        // blank text back into a number, and the blank could no longer be noticed.
        spePrefixExit();
    }
    return SetupForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- hooks

void TfrmSiteSet::ShowRecord()
{
    SetupForm::ShowRecord();
    StationTable &t = table();
    const auto text = [&t](const char *field) { return t.fieldByName(QLatin1String(field)).asString(); };
    m_edtDesc->setText(text("T_DESC"));
    // Only the first letter counts. A type other than L, M or N leaves the combo and the groups as
    // they were.
    const QString type = text("T_TYPE").left(1);
    if (type == u'L') {
        m_cmbSType->setCurrentIndex(Local);
        m_grbModem->hide();
        m_grbNetwork->hide();
        setFormHeight(kLocalHeight);
    } else if (type == u'M') {
        m_cmbSType->setCurrentIndex(Modem);
        m_grbNetwork->hide();
        m_grbModem->show();
        m_medPhoneNo->setText(blanksAsZeros(text("T_PHONE")));
        m_chbPrefix->setChecked(text("T_DIALMODE") == u'Y');
        // setChecked emits no clicked signal, so the handler is called by hand to show or hide the
        // prefix.
        chbPrefixClick();
        const QString prefix = text("T_PREFIX").trimmed();
        // Only a single digit is taken as a prefix: "7" gives 7, while "12" or a blank field gives
        // 0.
        m_spePrefix->setValue(prefix.size() == 1 && prefix.at(0).isDigit() ? prefix.toInt() : 0);
        setFormHeight(kModemHeight);
    } else if (type == u'N') {
        m_cmbSType->setCurrentIndex(Network);
        m_grbModem->hide();
        m_grbNetwork->show();
        m_medIPAddr->setText(text("T_IPADDR"));
        const qsizetype terminal = kTerminalCodes.indexOf(text("T_REMOTE").left(1));
        // The empty text needs its own test because indexOf finds it at 0, which would select
        // "AGENT". An unknown letter gives -1; in both cases the combo is left alone.
        if (!text("T_REMOTE").isEmpty() && terminal >= 0)
            m_cmbTermType->setCurrentIndex(int(terminal));
        m_spePortNo->setValue(t.fieldByName(QStringLiteral("T_PORTNO")).asInteger());
        setFormHeight(kNetworkHeight);
    }
}

void TfrmSiteSet::ClearEntry()
{
    SetupForm::ClearEntry();
    m_edtDesc->clear();
    // Only a group on screen is cleared. isVisible is also false for both groups while the window
    // itself is not shown.
    if (m_grbModem->isVisible()) {
        m_medPhoneNo->clear();
        m_chbPrefix->setChecked(false);
        m_spePrefix->setValue(0);
    }
    if (m_grbNetwork->isVisible()) {
        m_cmbTermType->setCurrentIndex(0);
        m_spePortNo->setValue(kClearedPort);
    }
    m_cmbSType->setCurrentIndex(Local);
}

void TfrmSiteSet::SetEditModeExtras(bool editing, bool)
{
    ShowSiteGroup(editing, m_cmbSType->currentIndex());
}

bool TfrmSiteSet::SaveChecks(bool adding)
{
    // Checked again on Save: the row may have changed under a form left in modify mode.
    if (!adding && IsFixedRow()) {
        refuseFixedRow(true);
        return false;
    }
    // The address is a free text, kept as typed: a blank in it would not
    // stand for a "0" the operator saw, and a text that names no host is
    // refused here rather than found out as a controller that is down.
    const QString address = m_medIPAddr->text().trimmed();
    // The address matters only for a network site, the one type that saves it. A blank address
    // passes; any other must give a non-empty result from NumericHostAddress.
    if (m_cmbSType->currentIndex() == Network && !address.isEmpty() && NumericHostAddress(address).isEmpty()) {
        RefuseEntry(m_medIPAddr, m_medIPAddr->text(), this);
        return false;
    }
    return true;
}

void TfrmSiteSet::WriteRecord(StationTable &t, bool adding)
{
    const auto set
        = [&t](const char *field, const QString &value) { t.fieldByName(QLatin1String(field)).setAsString(value); };
    if (adding) {
        set("T_PHONE", QString());
        set("T_DIALMODE", QStringLiteral("N"));
        set("T_PREFIX", QString());
        set("T_IPADDR", QStringLiteral("0.0.0.0"));
        set("T_REMOTE", QString());
        t.fieldByName(QStringLiteral("T_PORTNO")).clear();
    }
    set("T_DESC", m_edtDesc->text());
    // The position picks the letter: Network is entry 2, and mid(2, 1) of "LMN" gives "N".
    const int type = m_cmbSType->currentIndex();
    set("T_TYPE", kTypeCodes.mid(type, 1));
    // The prefix is saved whether or not the box is ticked; T_DIALMODE decides if ShowRecord
    // displays it.
    if (type == Modem) {
        set("T_PHONE", m_medPhoneNo->text().trimmed());
        set("T_DIALMODE", m_chbPrefix->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        set("T_PREFIX", blanksAsZeros(m_spePrefix->text()));
    } else if (type == Network) {
        set("T_IPADDR", m_medIPAddr->text().trimmed());
        set("T_REMOTE", kTerminalCodes.mid(m_cmbTermType->currentIndex(), 1));
        t.fieldByName(QStringLiteral("T_PORTNO")).setAsInteger(m_spePortNo->value());
    }
}

bool TfrmSiteSet::IsFixedRow() const
{
    // Blanks around the key are ignored, but case counts: a site named "LOCAL" is an ordinary row.
    return currentKey().trimmed() == kFixedSite;
}
