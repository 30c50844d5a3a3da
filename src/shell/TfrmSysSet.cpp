/*
 * Shows the single row of ParamTable on four pages and lets an operator with the modify right
 * change it. FormShow sets the caption and the right, then FormActivate opens the row and
 * ShowSettings copies its fields into the controls. The modify button alternates between two
 * steps: the first press unlocks the controls, the second runs SaveSettings and locks them again.
 * What is typed stays in the controls until SaveSettings writes it, so leaving edit mode by Close
 * just reads the row again. Several handlers look at whether a control is enabled to tell editing
 * from browsing, which makes the order of SetEditMode and ShowSettings matter.
 */
#include "shell/TfrmSysSet.h"

#include "dbase/DbfError.h"
#include "shell/TR_SoftSetForm.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/ReportHeader.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/SettingRowBar.h"
#include "ui/TGetTimeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The position carries the meaning: index 1 is Yes both where ShowSettings selects an item and
// where SaveSettings turns the index into Y or N.
const QStringList kNoYes { QStringLiteral("No"), QStringLiteral("Yes") };
// baudIndex yields a position in this list, so its order must agree with the indexes
// ConvertBaudRate returns; SaveSettings stores the text of the item, not its position.
const QStringList kRates { QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
    QStringLiteral("14400"), QStringLiteral("19200") };

// The index of an item equals the port number, with 0 for no port. portIndex relies on this when
// loading and SaveSettings when it stores currentIndex as the port.
QStringList portItems()
{
    QStringList items { QStringLiteral("Not Installed") };
    for (int port = 1; port <= 8; ++port)
        items << QStringLiteral("Serial Com. Port %1").arg(port);
    return items;
}

// Combo boxes start disabled, and makeEdit's fields read-only, so the form opens in browse mode
// without a call to SetEditMode.
QComboBox *makeCombo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setEnabled(false);
    return combo;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    edit->setReadOnly(true);
    return edit;
}

QLabel *makeLabel(QWidget *parent, const char *name, const char *caption)
{
    auto *label = new QLabel(QLatin1String(caption), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// An index the combo box does not have selects nothing, as a stored value
// the form does not know shows.
void selectOrNone(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int portIndex(const QString &text)
{
    // Text that is not a port of the list reads as 0, not installed: "3" gives 3, while "9" and
    // "12" give 0. The length test comes before the conversion, so a long run of digits is never
    // converted.
    return IsAllDigits(text) && text.size() <= 2 && text.toInt() <= 8 ? text.toInt() : 0;
}

int baudIndex(const QString &text)
{
    // The result may lie outside kRates, which is why ShowSettings passes it through selectOrNone;
    // text that is not a number selects the first rate.
    return IsAllDigits(text) ? ConvertBaudRate(u'0', text).toInt() : 0;
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

TfrmSysSet::TfrmSysSet(Station &station, QWidget *owner)
    : PromptDialog(owner)
    , m_station(station)
{
    setObjectName(QStringLiteral("frmSysSet"));
    setWindowTitle(QStringLiteral("System Setting"));
    BaseCaption = windowTitle();
    buildTopBar();

    m_pgcSysSet = new QTabWidget(this);
    m_pgcSysSet->setObjectName(QStringLiteral("pgcSysSet"));
    m_tbsSetup = buildSetupPage();
    m_pgcSysSet->addTab(m_tbsSetup, QStringLiteral("Setup"));
    m_pgcSysSet->addTab(buildCommPage(), QStringLiteral("Communication"));
    m_pgcSysSet->addTab(buildCardPage(), QStringLiteral("Card User"));
    m_pgcSysSet->addTab(buildSchedulePage(), QStringLiteral("Schedule"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar->panel);
    layout->addWidget(m_pgcSysSet, 1);
}

// Defined here, where SettingRowBar is a complete type, because destroying the owning pointer
// m_bar needs its full definition.
TfrmSysSet::~TfrmSysSet() = default;

void TfrmSysSet::buildTopBar()
{
    m_bar = std::make_unique<SettingRowBar>(this, false);
    connect(m_bar->close, &QPushButton::clicked, this, &TfrmSysSet::bbnCloseClick);
    connect(m_bar->modify, &QPushButton::clicked, this, &TfrmSysSet::bbnModClick);
    connect(m_bar->report, &QPushButton::clicked, this, &TfrmSysSet::bbnRepClick);
}

QWidget *TfrmSysSet::buildSetupPage()
{
    auto *page = new QWidget(m_pgcSysSet);
    page->setObjectName(QStringLiteral("tbsSetup"));
    m_edtCompName = makeEdit(page, "edtCompName", 50);
    m_cmbCompLogo = makeCombo(page, "cmbCompLogo", kNoYes);
    m_cmbABeepType = makeCombo(page, "cmbABeepType",
        { QStringLiteral("Soft Beep"), QStringLiteral("Continuous Beep"), QStringLiteral("MIDI Beep") });
    m_cmbOnFloor = makeCombo(page, "cmbOnFloor", kNoYes);

    auto *fields = new QFormLayout;
    fields->addRow(makeLabel(page, "lblCompName", "Company Name"), m_edtCompName);
    fields->addRow(makeLabel(page, "lblCompLogo", "Use Own Company Logo"), m_cmbCompLogo);
    fields->addRow(makeLabel(page, "lblABeepType", "PC Alarm Beeper Type"), m_cmbABeepType);
    fields->addRow(makeLabel(page, "lblOnFloor", "Online Floor Plan (Alarm)"), m_cmbOnFloor);

    auto *logoBox = new QGroupBox(QStringLiteral("CompanyLogo.BMP : W(80) x H(80)"), page);
    logoBox->setObjectName(QStringLiteral("grbCompLogo"));
    auto *logoPanel = new QFrame(logoBox);
    logoPanel->setObjectName(QStringLiteral("pnlCompLogo"));
    logoPanel->setFrameShape(QFrame::Panel);
    logoPanel->setFrameShadow(QFrame::Sunken);
    logoPanel->setToolTip(QStringLiteral("Company Logo"));
    m_image1 = new QLabel(logoPanel);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setFixedSize(80, 80);
    auto *panelLayout = new QVBoxLayout(logoPanel);
    panelLayout->addWidget(m_image1, 0, Qt::AlignCenter);
    auto *boxLayout = new QVBoxLayout(logoBox);
    boxLayout->addWidget(logoPanel, 0, Qt::AlignCenter);

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(fields, 1);
    layout->addWidget(logoBox, 0, Qt::AlignTop);
    return page;
}

QWidget *TfrmSysSet::buildCommPage()
{
    auto *page = new QWidget(m_pgcSysSet);
    page->setObjectName(QStringLiteral("tbsComm"));
    m_cmbComBus0 = makeCombo(page, "cmbComBus0", portItems());
    m_cmbBaudBus0 = makeCombo(page, "cmbBaudBus0", kRates);
    m_cmbComBus1 = makeCombo(page, "cmbComBus1", portItems());
    m_cmbBaudBus1 = makeCombo(page, "cmbBaudBus1", kRates);
    m_cmbModem = makeCombo(page, "cmbModem", portItems());
    m_lblModem = makeLabel(page, "lblModem", "Remote Terminal Port");
    // activated fires for a choice made by the user and not for setCurrentIndex, so ShowSettings
    // can load a row without starting the check in cmbComBus1Change. The photo combo box is
    // connected the same way.
    connect(m_cmbComBus1, &QComboBox::activated, this, &TfrmSysSet::cmbComBus1Change);

    auto *fields = new QFormLayout(page);
    fields->addRow(makeLabel(page, "lblComBus0", "Comm. Port (Bus 0)"), m_cmbComBus0);
    fields->addRow(makeLabel(page, "lblBaudBus0", "Baud Rate (Bus 0)"), m_cmbBaudBus0);
    fields->addRow(makeLabel(page, "lblComBus1", "Comm. Port (Bus 1)"), m_cmbComBus1);
    fields->addRow(makeLabel(page, "lblBaudBus1", "Baud Rate (Bus 1)"), m_cmbBaudBus1);
    fields->addRow(m_lblModem, m_cmbModem);
    return page;
}

QWidget *TfrmSysSet::buildCardPage()
{
    auto *page = new QWidget(m_pgcSysSet);
    page->setObjectName(QStringLiteral("tbsCard"));
    m_edtUDef1 = makeEdit(page, "edtUDef1", 12);
    m_edtUDef2 = makeEdit(page, "edtUDef2", 12);
    m_cmbPhoto = makeCombo(page, "cmbPhoto", kNoYes);
    m_chbAPHDisp = new QCheckBox(QStringLiteral("Auto Show/Hide"), page);
    m_chbAPHDisp->setObjectName(QStringLiteral("chbAPHDisp"));
    m_chbAPHDisp->setEnabled(false);
    connect(m_cmbPhoto, &QComboBox::activated, this, &TfrmSysSet::cmbPhotoClick);

    auto *fields = new QFormLayout(page);
    fields->addRow(makeLabel(page, "lblUDef1", "User Defined #1"), m_edtUDef1);
    fields->addRow(makeLabel(page, "lblUDef2", "User Defined #2"), m_edtUDef2);
    fields->addRow(makeLabel(page, "lblPhoto", "Use Photo Image"), m_cmbPhoto);
    fields->addRow(QString(), m_chbAPHDisp);
    return page;
}

QWidget *TfrmSysSet::buildSchedulePage()
{
    auto *page = new QWidget(m_pgcSysSet);
    page->setObjectName(QStringLiteral("tbsSchedule"));
    // The position in this table is the tag of a task, and it also indexes m_scheduleBoxes,
    // m_timeButtons and the flag and time field names in ShowSettings. A task must keep the same
    // position in all of them; tag 2, the import, also governs the source file button.
    const struct
    {
        const char *box;
        const char *caption;
        const char *button;
    } tasks[3] = {
        { "chbAutoTrEx", "Auto Transaction Exporting", "btnAutoTrEx" },
        { "chbAutoCdEx", "Auto Card User Expiry Updating", "btnAutoCdEx" },
        { "chbAutoCdIm", "Auto Card Data Importing", "btnAutoCdIm" },
    };
    auto *grid = new QGridLayout;
    for (int tag = 0; tag < 3; ++tag) {
        auto *box = new QCheckBox(QLatin1String(tasks[tag].caption), page);
        box->setObjectName(QLatin1String(tasks[tag].box));
        box->setProperty("tag", tag);
        box->setEnabled(false);
        QPushButton *button = MakeTagButton(page, tasks[tag].button, QStringLiteral("23:59"), tag);
        button->setEnabled(false);
        m_scheduleBoxes[tag] = box;
        m_timeButtons[tag] = button;
        grid->addWidget(box, tag, 0);
        grid->addWidget(button, tag, 1);
        // toggled fires for setChecked as well as for a click, so loading a row also reaches
        // chbAutoTrExClick. That handler ignores disabled boxes, which keeps the time buttons
        // locked while browsing.
        connect(box, &QCheckBox::toggled, this, [this, box] { chbAutoTrExClick(box); });
        connect(button, &QPushButton::clicked, this, [this, button] { btnAutoTrExClick(button); });
    }

    auto *source = new QGroupBox(QStringLiteral("Card User"), page);
    source->setObjectName(QStringLiteral("grbCardUser"));
    // Not cut by the edit: a path longer than its field is refused at Save
    // with the field named, rather than stored cut and failing every day.
    m_edtCdImFile = makeEdit(source, "edtCdImFile", 32767);
    m_bbnSrcFile = MakeTagButton(source, "bbnSrcFile", QStringLiteral("..."));
    m_bbnSrcFile->setToolTip(QStringLiteral("Select Source File"));
    m_bbnSrcFile->setEnabled(false);
    connect(m_bbnSrcFile, &QPushButton::clicked, this, &TfrmSysSet::bbnSrcFileClick);
    auto *sourceLayout = new QHBoxLayout(source);
    sourceLayout->addWidget(makeLabel(source, "lblCdImFile", "Source File"));
    sourceLayout->addWidget(m_edtCdImFile, 1);
    sourceLayout->addWidget(m_bbnSrcFile);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(source);
    layout->addStretch(1);
    return page;
}

// ---------------------------------------------------------------- opening

void TfrmSysSet::FormShow()
{
    // The translated caption goes into BaseCaption too, because the button bar receives that
    // string on each press of Modify or Close.
    BaseCaption = Translate(QStringLiteral("System Setting"));
    setWindowTitle(BaseCaption);
    const QString &rights = m_station.rights().item(1, 1);
    // An empty rights string is tested as '0', so at(0) is never called on an empty string.
    m_bar->modify->setEnabled(HasAccessRight(u'M', rights.isEmpty() ? QChar(u'0') : rights.at(0)));
    PromptDialog::FormShow();
    FormActivate();
}

void TfrmSysSet::FormActivate()
{
    m_pgcSysSet->setCurrentWidget(m_tbsSetup);
    // When the row cannot be opened the controls keep what they held, and ShowSettings is not
    // reached.
    if (!OpenSettingRow(m_station.portalisDB(), this))
        return;
    m_lblModem->setText(Translate(QStringLiteral("Remote Terminal Port")));
    ShowSettings();
}

// Copies the row into the controls, and is also the way to drop unsaved input. Without an active
// table or a current row it changes nothing.
void TfrmSysSet::ShowSettings()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    if (!param.active() || param.eof())
        return;
    const auto field = [&param](const char *name) { return param.fieldByName(QLatin1String(name)).asString(); };

    m_edtCompName->setText(field("T_COMP"));
    const bool logo = field("T_COMPLOGO").startsWith(u'Y');
    m_cmbCompLogo->setCurrentIndex(logo ? 1 : 0);
    showLogo(logo);
    // A type beyond the list's reads as its first, as one that is no number
    // does: a Save stores the type shown, which its one-character field holds.
    const QString beep = field("T_BEEP");
    const int beepIndex = IsAllDigits(beep) && beep.size() <= 2 ? beep.toInt() : 0;
    // The list has three types, so a stored "2" selects MIDI Beep while "7" selects Soft Beep.
    m_cmbABeepType->setCurrentIndex(beepIndex < m_cmbABeepType->count() ? beepIndex : 0);
    m_cmbOnFloor->setCurrentIndex(field("T_FLRPLAN").trimmed() == u"Y" ? 1 : 0);
    m_cmbComBus0->setCurrentIndex(portIndex(field("T_PORT")));
    m_cmbComBus1->setCurrentIndex(portIndex(field("T_PORT1")));
    m_cmbModem->setCurrentIndex(portIndex(field("T_MODEM")));
    selectOrNone(m_cmbBaudBus0, baudIndex(field("T_BAUD")));
    selectOrNone(m_cmbBaudBus1, baudIndex(field("T_BAUD1")));
    m_edtUDef1->setText(field("T_USERDEF1"));
    m_edtUDef2->setText(field("T_USERDEF2"));
    m_cmbPhoto->setCurrentIndex(field("T_PHOTO").trimmed() == u"Y" ? 1 : 0);
    m_chbAPHDisp->setChecked(field("T_APHDISP") == u"Y");

    const char *flags[3] = { "T_ATREXFLAG", "T_ACDEXFLAG", "T_ACDIMFLAG" };
    const char *times[3] = { "T_ATREXTIME", "T_ACDEXTIME", "T_ACDIMTIME" };
    for (int tag = 0; tag < 3; ++tag) {
        // Changing a box here emits toggled. In edit mode the boxes are already enabled, so the
        // handler brings the time buttons into line with the flags just loaded.
        m_scheduleBoxes[tag]->setChecked(field(flags[tag]).trimmed() == u"Y");
        m_timeButtons[tag]->setText(field(times[tag]));
    }
    m_edtCdImFile->setText(field("T_ACDIMPATH").trimmed());
}

void TfrmSysSet::showLogo(bool wanted)
{
    // Cleared first, so that an unwanted, absent or unreadable logo leaves the frame empty and not
    // with the previous picture. An absent file passes silently; one that cannot be decoded gives
    // a message with the reader's reason.
    m_image1->clear();
    if (!wanted)
        return;
    const QString path = m_station.filePath(QStringLiteral("COMPANYLOGO.BMP"));
    if (!QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Error :") + u' ' + reader.errorString(),
                Translate(QStringLiteral("Unable to load image!")) + u' ' + QStringLiteral("(%1)").arg(path) },
            1, this);
        return;
    }
    // The picture is drawn unscaled and centred in the 80 by 80 label. It follows the stored
    // setting: changing the combo box while editing has no effect on it until the row is saved and
    // shown again.
    m_image1->setPixmap(QPixmap::fromImage(picture));
}

// ---------------------------------------------------------------- modes

void TfrmSysSet::SetEditMode(bool on)
{
    m_pgcSysSet->setCurrentWidget(m_tbsSetup);
    for (QLineEdit *edit : { m_edtCompName, m_edtUDef1, m_edtUDef2 })
        edit->setReadOnly(!on);
    for (QWidget *control : std::initializer_list<QWidget *> { m_cmbCompLogo, m_cmbABeepType, m_cmbOnFloor, m_cmbModem,
             m_cmbPhoto, m_scheduleBoxes[0], m_scheduleBoxes[1], m_scheduleBoxes[2] })
        control->setEnabled(on);
    // Without a second bus configured at start-up its port stays as it was made: disabled.
    if (m_station.globals().SecondBusState != 0)
        m_cmbComBus1->setEnabled(on);
    // These two copy the state of a control set above and must come after it: the speed of bus 1
    // follows its port, and the auto show box follows the photo setting.
    m_cmbBaudBus1->setEnabled(m_cmbComBus1->isEnabled());
    m_chbAPHDisp->setEnabled(m_cmbPhoto->isEnabled());
    // Bus 0 is chosen in the start-up options dialog only.
    m_cmbComBus0->setEnabled(false);
    m_cmbBaudBus0->setEnabled(false);
    for (int tag = 0; tag < 3; ++tag) {
        // A time can be changed only while its task is ticked and the form is in edit mode. Off
        // first and then on if both hold, so a button left enabled by the last edit is locked
        // again.
        m_timeButtons[tag]->setEnabled(false);
        if (m_scheduleBoxes[tag]->isEnabled())
            m_timeButtons[tag]->setEnabled(m_scheduleBoxes[tag]->isChecked());
    }
    // The file picker follows the import's time button and so must be set after the loop.
    m_bbnSrcFile->setEnabled(btnAutoCdIm()->isEnabled());
}

void TfrmSysSet::bbnModClick()
{
    using Press = SettingRowBar::ModifyPress;
    StationTable &param = m_station.portalisDB().ParamTable;
    const Press press = m_bar->pressModify(this, BaseCaption, param);
    if (press == Press::Ignored)
        return;
    if (press == Press::Modify) {
        // Enable before loading: the boxes have to be enabled when ShowSettings sets them, or
        // chbAutoTrExClick would ignore the change and leave a time button in the wrong state.
        SetEditMode(true);
        ShowSettings();
        m_edtCompName->setFocus();
        return;
    }
    m_bar->toBrowse(this, BaseCaption);
    // The controls must be saved before ShowSettings below overwrites them. If the write fails,
    // SaveSettings reports it and returns, and the form still goes back to browsing with the
    // stored values.
    SaveSettings();
    SetEditMode(false);
    param.first();
    ShowSettings();
}

void TfrmSysSet::bbnCloseClick()
{
    // Only a true result continues, and then the edit is given up: nothing has been written to the
    // table yet, so reading the row again discards the input.
    if (!m_bar->pressClose(this, BaseCaption))
        return;
    SetEditMode(false);
    StationTable &param = m_station.portalisDB().ParamTable;
    if (param.active())
        param.first();
    ShowSettings();
}

void TfrmSysSet::SaveSettings()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    const auto set = [&param](const char *name, const QString &value) {
        param.fieldByName(QLatin1String(name)).setAsString(value);
    };
    // A task whose time moved runs again at the new time the same day; the
    // export keeps its date so that a day is never exported twice.
    const auto setTaskTime = [&](QCheckBox *box, QPushButton *button, const char *date, const char *time) {
        // The stored time is compared before it is overwritten below. With 08:00 stored and 14:00
        // on the button of a ticked task, the date is emptied and the task becomes due again; with
        // the time unchanged, or the task not ticked, the date stays.
        if (box->isChecked() && param.fieldByName(QLatin1String(time)).asString() != button->text())
            set(date, QString());
        set(time, button->text());
    };
    try {
        // While this object lives, text too long for its field raises a DbfError instead of being
        // cut. It covers all the assignments and the post, and ends with the try block.
        const DbfWholeTextOnly whole(param);
        param.edit();
        set("T_COMP", m_edtCompName->text());
        set("T_COMPLOGO", yesNo(m_cmbCompLogo->currentIndex() == 1));
        set("T_BEEP", QString::number(m_cmbABeepType->currentIndex()));
        set("T_FLRPLAN", yesNo(m_cmbOnFloor->currentIndex() == 1));
        set("T_PORT", QString::number(m_cmbComBus0->currentIndex()));
        set("T_BAUD", m_cmbBaudBus0->currentText());
        set("T_PORT1", QString::number(m_cmbComBus1->currentIndex()));
        set("T_BAUD1", m_cmbBaudBus1->currentText());
        set("T_MODEM", QString::number(m_cmbModem->currentIndex()));
        set("T_ATREXFLAG", yesNo(chbAutoTrEx()->isChecked()));
        set("T_ATREXTIME", btnAutoTrEx()->text());
        set("T_ACDEXFLAG", yesNo(chbAutoCdEx()->isChecked()));
        // The expiry update and the import go through setTaskTime, while the export's time above
        // is written with set alone and so leaves its date untouched.
        setTaskTime(chbAutoCdEx(), btnAutoCdEx(), "T_ACDEXDATE", "T_ACDEXTIME");
        set("T_ACDIMFLAG", yesNo(chbAutoCdIm()->isChecked()));
        setTaskTime(chbAutoCdIm(), btnAutoCdIm(), "T_ACDIMDATE", "T_ACDIMTIME");
        set("T_ACDIMPATH", m_edtCdImFile->text().trimmed());
        set("T_USERDEF1", m_edtUDef1->text());
        set("T_USERDEF2", m_edtUDef2->text());
        set("T_PHOTO", yesNo(m_cmbPhoto->currentIndex() == 1));
        set("T_APHDISP", yesNo(m_chbAPHDisp->isChecked()));
        param.post();
    } catch (const DbfError &error) {
        // Gives up the half-filled edit, so that none of the new values stay pending in the row
        // when one of them is refused.
        if (param.active())
            param.cancel();
        ShowError(error.message(), this);
        return;
    }
    // Reached only after a successful post, so the running program takes on the new setting
    // without a restart and never one that failed to save.
    m_station.globals().AutoPhotoDisplay = m_chbAPHDisp->isChecked();
}

// ---------------------------------------------------------------- controls

void TfrmSysSet::chbAutoTrExClick(QCheckBox *sender)
{
    // A disabled box means the change came from ShowSettings in browse mode, where the time button
    // has to stay locked.
    if (!sender->isEnabled())
        return;
    const int tag = TagOf(sender);
    if (tag < 0 || tag > 2)
        return;
    m_timeButtons[tag]->setEnabled(sender->isChecked());
    if (tag == 2)
        m_bbnSrcFile->setEnabled(btnAutoCdIm()->isEnabled());
}

void TfrmSysSet::btnAutoTrExClick(QPushButton *sender)
{
    const int tag = TagOf(sender);
    if (tag < 0 || tag > 2)
        return;
    QPushButton *button = m_timeButtons[tag];
    const QString caption = button->text();
    // Default for a caption that cannot be used. Hour and minute are judged separately, so "08:75"
    // opens the prompt at 08:59 and an empty caption at 23:59.
    int hour = 23;
    int minute = 59;
    if (!caption.trimmed().isEmpty()) {
        const QString hh = caption.mid(0, 2);
        const QString mm = caption.mid(3, 2);
        // Comparing as text works because both sides are two digits: "07" sorts before "24", and
        // "24" itself is refused and leaves 23.
        if (IsAllDigits(hh) && hh < QLatin1String("24"))
            hour = hh.toInt();
        if (IsAllDigits(mm) && mm < QLatin1String("60"))
            minute = mm.toInt();
    }
    TGetTimeForm prompt(this);
    prompt.HH()->setValue(hour);
    prompt.MM()->setValue(minute);
    if (prompt.exec() != QDialog::Accepted)
        return;
    hour = prompt.HH()->value();
    minute = prompt.MM()->value();
    // Zero padding keeps the fixed layout that the parsing above depends on, with the minutes at
    // position 3: 7 and 5 become "07:05". The new time is on the button alone until SaveSettings
    // stores it.
    button->setText(hour > 23 || minute > 59 ? QStringLiteral("23:59") : QString::asprintf("%02d:%02d", hour, minute));
}

void TfrmSysSet::cmbPhotoClick()
{
    // Automatic display has no use without photos, so choosing No also clears its box.
    if (m_cmbPhoto->currentIndex() == 0)
        m_chbAPHDisp->setChecked(false);
}

void TfrmSysSet::bbnSrcFileClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Files copied from Windows stations keep whatever case they had.
    dialog.setNameFilter(QStringLiteral("Text File (*.TXT *.txt)"));
    dialog.setDirectory(m_station.filePath(QStringLiteral("EXPORT")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Stored as an absolute path, so the file found later does not depend on the program's working
    // directory. Cancelling the dialog leaves the former path in place.
    m_edtCdImFile->setText(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

void TfrmSysSet::cmbComBus1Change()
{
    // The two buses cannot share a port: with bus 0 on port 3, choosing port 3 here gives the
    // message and puts bus 1 back to Not Installed. That reset does not emit activated, so the
    // check does not run twice.
    if (m_cmbComBus1->currentIndex() != m_cmbComBus0->currentIndex())
        return;
    ShowError(QStringLiteral("Invalid data entry!"), this);
    m_cmbComBus1->setCurrentIndex(0);
}

void TfrmSysSet::bbnRepClick()
{
    PreviewSettingReport(
        [this] {
            // The report is built on the table, not on the controls, so input that has not been
            // saved is not part of it. It is a local object and lives until Preview returns.
            TR_SoftSetForm report(m_station.portalisDB().ParamTable, this);
            SetReportHeader(report);
            report.Preview(this);
        },
        this);
}
