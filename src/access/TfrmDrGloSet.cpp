/*
 * Edits the one settings row of door options on a single page, where the texts on the buttons and
 * edits are the working copy. ShowSettings fills them from ParamTable, clicks change only the
 * texts, and SaveSettings writes them back between one edit and one post. The Modify button serves
 * for starting and for saving, with SettingRowBar telling which press it was, and leaving modify
 * mode fills the page from the row again. An upload reads the row from the table, so it sends what
 * is stored and not what is shown.
 */
#include "access/TfrmDrGloSet.h"

#include "access/TR_GlobalSettingForm.h"
#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/ReportHeader.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/FormParts.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/SettingRowBar.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ten zeros stand for a set without a speed user. A new button and a cleared one show this text,
// and the padding in SaveSettings turns an empty caption into the same value.
const QString kNoSpeedUser = QStringLiteral("0000000000");

QLabel *makeLabel(QWidget *parent, const char *caption)
{
    return new QLabel(QLatin1String(caption), parent);
}

// Blanks (and NULs) of an entry stand for zeros in the stored value.
QString blanksAsZeros(QString text)
{
    // The text came in by value, so only this copy changes and its length stays: "1 3" becomes
    // "103", while an empty text stays empty.
    for (QChar &c : text)
        if (c == u' ' || c == QChar(0))
            c = u'0';
    return text;
}

// The caption carries the state of a flag, so the places that read it back, SaveSettings and
// bbnCardLOClick, must compare with the same translated words.
QString onOff(bool on)
{
    return Translate(on ? QStringLiteral("On") : QStringLiteral("Off"));
}

} // namespace

// The order matters: the layout needs the bar and the page, and EnableEntry follows the control
// pointers that buildSetupPage sets. The station is kept by reference and must outlive the form.
TfrmDrGloSet::TfrmDrGloSet(Station &station, QWidget *owner)
    : PromptDialog(owner, MaximizableFrame)
    , m_station(station)
{
    setObjectName(QStringLiteral("frmDrGloSet"));
    setWindowTitle(QStringLiteral("Global Door Setting"));
    BaseCaption = windowTitle();
    buildTopBar();
    m_pgcGlobal = new QTabWidget(this);
    m_pgcGlobal->setObjectName(QStringLiteral("pgcGlobal"));
    m_tbsSetup = buildSetupPage();
    m_pgcGlobal->addTab(m_tbsSetup, QStringLiteral("S&etup"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar->panel);
    layout->addWidget(m_pgcGlobal, 1);
    // The whole page where the screen allows.
    resize(540, 630);
    EnableEntry(false);
}

TfrmDrGloSet::~TfrmDrGloSet() = default;

// Built anew on each call, so the check of the right on showing, the one after Save and the
// sending itself all use one description.
UploadDescriptor TfrmDrGloSet::Upload()
{
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendGlobalDoorToEach;
    // The record is made per target, as the fingerprint flag decides its form. The last argument
    // is ignored: SendGlobalSetting passes false for it.
    upload.record = [](const SettingRow &row, const SettingTarget &target, bool) {
        return globalDoorRecord(row, target.fingerprint);
    };
    upload.targets = UploadDescriptor::Targets::EveryReadyController;
    // These three numbers together name the right that granted() looks up.
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = 10;
    return upload;
}

// Has to run before the layout takes the bar's panel and before any button accessor is called, as
// those follow m_bar without a check.
void TfrmDrGloSet::buildTopBar()
{
    m_bar = std::make_unique<SettingRowBar>(this, true);
    connect(m_bar->close, &QPushButton::clicked, this, &TfrmDrGloSet::bbnCloseClick);
    connect(m_bar->modify, &QPushButton::clicked, this, &TfrmDrGloSet::bbnModClick);
    connect(m_bar->report, &QPushButton::clicked, this, &TfrmDrGloSet::bbnRepClick);
    connect(m_bar->upload, &QPushButton::clicked, this, &TfrmDrGloSet::bbnSendClick);
}

// Object names and tags count the sets from 1, the member arrays from 0, so set 3 is kept at index
// 2.
QWidget *TfrmDrGloSet::buildSetupPage()
{
    auto *page = new QWidget(m_pgcGlobal);
    page->setObjectName(QStringLiteral("tbsSetup"));

    auto *flags = new QGridLayout;
    // The address of each member lets one loop create the four buttons. The captions below are
    // matched by position only, so both lists must keep the same order and length.
    const std::pair<QPushButton **, const char *> flagButtons[] = {
        { &m_bbnCardLO, "bbnCardLO" },
        { &m_bbnCardAPB, "bbnCardAPB" },
        { &m_bbnCardExp, "bbnCardExp" },
        { &m_bbnGTMode, "bbnGTMode" },
    };
    const char *flagCaptions[]
        = { "Detect Card Locked-Out", "Detect Anti-Passback", "Detect Expired Card (Date)", "Guard Tour Mode" };
    int row = 0;
    for (const auto &[button, name] : flagButtons) {
        *button = MakeTagButton(page, QLatin1String(name), QStringLiteral("Off"));
        // A copy of the pointer for the lambda, since the array behind the loop variable is gone
        // when the button is clicked.
        QPushButton *made = *button;
        connect(made, &QPushButton::clicked, this, [this, made] { bbnCardLOClick(made); });
        flags->addWidget(makeLabel(page, flagCaptions[row]), row, 0);
        flags->addWidget(made, row, 1);
        ++row;
    }
    m_bbnGTTz = MakeTagButton(page, QStringLiteral("bbnGTTz"), QStringLiteral("000"));
    connect(m_bbnGTTz, &QPushButton::clicked, this, [this] { bbnGTTzClick(m_bbnGTTz); });
    // The loop leaves the counter at 4, so the time zone goes into grid row 4 and the facility
    // code into row 5.
    flags->addWidget(makeLabel(page, "Guard Tour Time Zone"), row, 0);
    flags->addWidget(m_bbnGTTz, row++, 1);
    m_edtFacCode = new QLineEdit(QStringLiteral("0000"), page);
    m_edtFacCode->setObjectName(QStringLiteral("edtFacCode"));
    m_edtFacCode->setMaxLength(4);
    KeepDigitsOnly(m_edtFacCode);
    // The filter sees a key press before the edit does, so eventFilter can drop it.
    m_edtFacCode->installEventFilter(this);
    flags->addWidget(makeLabel(page, "Facility Code"), row, 0);
    flags->addWidget(m_edtFacCode, row++, 1);

    auto *pins = new QGroupBox(QStringLiteral("Auto-PIN Group Set"), page);
    pins->setObjectName(QStringLiteral("grbAutoPin"));
    auto *pinGrid = new QGridLayout(pins);
    pinGrid->addWidget(makeLabel(pins, "PIN"), 0, 1);
    pinGrid->addWidget(makeLabel(pins, "Time Zone"), 0, 2);
    auto *users = new QGroupBox(QStringLiteral("Finger Print Speed User Set"), page);
    users->setObjectName(QStringLiteral("grbFPUser"));
    auto *userGrid = new QGridLayout(users);
    userGrid->addWidget(makeLabel(users, "Card User"), 0, 1);
    // One pass builds row n of both groups, row 0 being taken by the headings.
    for (int n = 1; n <= kGroups; ++n) {
        const QString setLabel = QStringLiteral("Set #%1").arg(n);
        auto *pin = new QLineEdit(pins);
        pin->setObjectName(QStringLiteral("medAPin%1").arg(n));
        // Optional digits, a position left blank shown as "_" and stored as the "0" it stands for.
        SetDigitMask(pin, QStringLiteral("0000;_"));
        pin->setText(QStringLiteral("0000"));
        m_medAPin[n - 1] = pin;
        QPushButton *zone = MakeTagButton(pins, QStringLiteral("bbnAPin%1Tz").arg(n), QStringLiteral("000"), n);
        // The handler of the guard tour button serves the ten sets too, as it works only on the
        // sender's text.
        connect(zone, &QPushButton::clicked, this, [this, zone] { bbnGTTzClick(zone); });
        m_bbnAPinTz[n - 1] = zone;
        pinGrid->addWidget(new QLabel(setLabel, pins), n, 0);
        pinGrid->addWidget(pin, n, 1);
        pinGrid->addWidget(zone, n, 2);

        QPushButton *user = MakeTagButton(users, QStringLiteral("bbnFPUser%1").arg(n), kNoSpeedUser, n);
        connect(user, &QPushButton::clicked, this, [this, user] { bbnFPUser1Click(user); });
        m_bbnFPUser[n - 1] = user;
        auto *clear = new QToolButton(users);
        clear->setObjectName(QStringLiteral("spbClear%1").arg(n));
        clear->setText(QStringLiteral("X"));
        clear->setToolTip(QStringLiteral("Clear Data Entry"));
        clear->setProperty("tag", n);
        connect(clear, &QToolButton::clicked, this, [this, clear] { spbClear1Click(clear); });
        m_spbClear[n - 1] = clear;
        userGrid->addWidget(new QLabel(setLabel, users), n, 0);
        userGrid->addWidget(user, n, 1);
        userGrid->addWidget(clear, n, 2);
    }

    auto *groups = new QHBoxLayout;
    groups->addWidget(pins);
    groups->addWidget(users);
    // It scrolls where the screen is too small for it.
    auto *layout = new QVBoxLayout(ScrolledContent(page));
    layout->addLayout(flags);
    layout->addLayout(groups);
    layout->addStretch(1);
    return page;
}

// ---------------------------------------------------------------- opening

void TfrmDrGloSet::FormShow()
{
    BaseCaption = Translate(QStringLiteral("Global Door Setting"));
    setWindowTitle(BaseCaption);
    // The right is looked up on each showing, and bbnModClick looks it up again before it offers
    // an upload.
    m_bar->upload->setEnabled(Upload().granted());
    PromptDialog::FormShow();
    FormActivate();
}

// The row has to be open before the controls can be filled. When OpenSettingRow returns false,
// they keep the texts they had.
void TfrmDrGloSet::FormActivate()
{
    m_pgcGlobal->setCurrentWidget(m_tbsSetup);
    if (!OpenSettingRow(m_station.portalisDB(), this))
        return;
    ShowSettings();
}

// Puts the cursor back on the settings row before ShowSettings reads it. A closed table is passed
// over and a table error is shown here, not passed on, so the callers go on either way.
void TfrmDrGloSet::firstRow()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    try {
        if (param.active())
            param.first();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

// Replaces whatever the controls held. With the table closed or at its end nothing is touched.
void TfrmDrGloSet::ShowSettings()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    if (!param.active() || param.eof())
        return;
    const auto field = [&param](const QString &name) { return param.fieldByName(name).asString(); };
    // Only a stored "Y" counts as on. A blank or any other value shows as off, and the next Save
    // then writes it as "N".
    m_bbnCardLO->setText(onOff(field(QStringLiteral("T_LO")) == u"Y"));
    m_bbnCardAPB->setText(onOff(field(QStringLiteral("T_ANTIPB")) == u"Y"));
    m_bbnCardExp->setText(onOff(field(QStringLiteral("T_CHKEXPR")) == u"Y"));
    m_bbnGTMode->setText(onOff(field(QStringLiteral("T_GTMODE")) == u"Y"));
    m_edtFacCode->setText(field(QStringLiteral("T_FACCODE")));
    m_bbnGTTz->setText(field(QStringLiteral("T_GTTZ")));
    for (int n = 1; n <= kGroups; ++n) {
        m_medAPin[n - 1]->setText(field(QStringLiteral("T_PIN%1").arg(n)));
        m_bbnAPinTz[n - 1]->setText(field(QStringLiteral("T_PIN%1TZ").arg(n)));
        m_bbnFPUser[n - 1]->setText(field(QStringLiteral("T_FPUSER%1").arg(n)));
    }
}

// The facility code is made read-only rather than disabled, so its text can still be selected and
// copied while browsing.
void TfrmDrGloSet::EnableEntry(bool editing)
{
    m_pgcGlobal->setCurrentWidget(m_tbsSetup);
    for (QWidget *control :
        std::initializer_list<QWidget *> { m_bbnCardLO, m_bbnCardAPB, m_bbnCardExp, m_bbnGTMode, m_bbnGTTz })
        control->setEnabled(editing);
    for (int n = 0; n < kGroups; ++n) {
        m_medAPin[n]->setEnabled(editing);
        m_bbnAPinTz[n]->setEnabled(editing);
        m_bbnFPUser[n]->setEnabled(editing);
        m_spbClear[n]->setEnabled(editing);
    }
    m_edtFacCode->setReadOnly(!editing);
}

// ---------------------------------------------------------------- modes

void TfrmDrGloSet::bbnModClick()
{
    using Press = SettingRowBar::ModifyPress;
    // A press that is neither ignored nor the start of a modification falls through as the Save
    // press.
    const Press press = m_bar->pressModify(this, BaseCaption, m_station.portalisDB().ParamTable);
    if (press == Press::Ignored)
        return;
    if (press == Press::Modify) {
        EnableEntry(true);
        // Editing starts from the row as it is now, not from texts filled in earlier.
        ShowSettings();
        m_bbnCardLO->setFocus();
        return;
    }
    // A row the table refused stays in modify mode, with what was typed.
    if (!SaveSettings())
        return;
    // Reached only once the row is posted. The entry controls are locked further down, after the
    // question about the upload.
    m_bar->toBrowse(this, BaseCaption);
    // Asked only where the Upload button is enabled: Save must not upload
    // for a user whom the button would refuse.
    if (Globals().RequestUpload && Upload().granted()
        && AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), QString() }, 3, this)
            == mrYes)
        SendGlobalSetting();
    // Runs whether or not the upload was wanted. Filling the page again shows the values as
    // stored, such as a card number padded to ten digits.
    EnableEntry(false);
    firstRow();
    ShowSettings();
}

void TfrmDrGloSet::bbnCloseClick()
{
    // When pressClose returns true, the page is locked and filled from the row again, which drops
    // changes that were not saved.
    if (!m_bar->pressClose(this, BaseCaption))
        return;
    EnableEntry(false);
    firstRow();
    ShowSettings();
}

// The fields are set within one edit, so a refusal at any of them lands in the one handler below,
// and bbnModClick learns of it from the result.
bool TfrmDrGloSet::SaveSettings()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    const auto set
        = [&param](const QString &name, const QString &value) { param.fieldByName(name).setAsString(value); };
    // The flags are read from the captions, so this must be the word onOff puts there. Any other
    // caption is stored as "N".
    const QString on = Translate(QStringLiteral("On"));
    const auto flag
        = [&on](const QPushButton *button) { return button->text() == on ? QStringLiteral("Y") : QStringLiteral("N"); };
    try {
        param.edit();
        set(QStringLiteral("T_LO"), flag(m_bbnCardLO));
        set(QStringLiteral("T_CHKEXPR"), flag(m_bbnCardExp));
        set(QStringLiteral("T_ANTIPB"), flag(m_bbnCardAPB));
        set(QStringLiteral("T_GTMODE"), flag(m_bbnGTMode));
        // Each kind of text has its own filling: a card number is padded on the left, so "12345"
        // is stored as "0000012345", while blanks inside a time zone become zeros in their place.
        for (int n = 1; n <= kGroups; ++n) {
            set(QStringLiteral("T_PIN%1").arg(n), DigitsAsShown(m_medAPin[n - 1]));
            set(QStringLiteral("T_PIN%1TZ").arg(n), blanksAsZeros(m_bbnAPinTz[n - 1]->text()));
            set(QStringLiteral("T_FPUSER%1").arg(n), m_bbnFPUser[n - 1]->text().rightJustified(10, u'0'));
        }
        set(QStringLiteral("T_FACCODE"), blanksAsZeros(m_edtFacCode->text()));
        // An empty zone needs its own case, since blanksAsZeros would hand it back empty.
        const QString zone = m_bbnGTTz->text();
        set(QStringLiteral("T_GTTZ"), zone.trimmed().isEmpty() ? QStringLiteral("000") : blanksAsZeros(zone));
        param.post();
    } catch (const DbfError &error) {
        // Takes the table out of edit mode, so that the next Save can call edit() afresh. A table
        // that is no longer active is left alone.
        if (param.active())
            param.cancel();
        ShowError(error.message(), this);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- controls

void TfrmDrGloSet::bbnCardLOClick(QPushButton *sender)
{
    // Shared by the four flag buttons. A caption other than the translated "Off" turns to "Off",
    // and the row is not touched before Save.
    const bool off = sender->text() == Translate(QStringLiteral("Off"));
    sender->setText(onOff(off));
}

void TfrmDrGloSet::bbnGTTzClick(QPushButton *sender)
{
    // The selection form gets the present zone as its argument and leaves its choice as the
    // current row of TimeZoneTable. If it returns false, the button keeps its zone.
    if (!OpenRegisteredFor(QStringLiteral("TfrmSltTzData"), this, sender->text()))
        return;
    StationTable &zones = m_station.portalisDB().TimeZoneTable;
    if (zones.active() && !zones.eof())
        sender->setText(zones.fieldByName(QStringLiteral("T_NAME")).asString());
}

void TfrmDrGloSet::bbnFPUser1Click(QPushButton *sender)
{
    QString cardNo;
    // The number is shown as picked; the padding to ten digits waits for SaveSettings.
    if (PickCardUser(this, QStringLiteral("I_CARDNO"), 0, cardNo))
        sender->setText(cardNo);
}

void TfrmDrGloSet::spbClear1Click(QToolButton *sender)
{
    const int n = TagOf(sender);
    // A tag outside 1 to 10 is ignored rather than used as an index.
    if (n >= 1 && n <= kGroups)
        m_bbnFPUser[n - 1]->setText(kNoSpeedUser);
}

// Only digits reach the facility code; every other typed character, the
// backspace included, is dropped. Keys that type nothing (arrows, Delete)
// work as usual.
bool TfrmDrGloSet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edtFacCode && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Tested by key, because the text of Backspace is a control character, which the test for
        // printable characters below would let through.
        if (key->key() == Qt::Key_Backspace)
            return true;
        // Returning true swallows the key press: "7" goes on to the edit, "a" and a blank do not.
        // Keys with no text or with a control character, such as Tab, go on.
        if (key->key() != Qt::Key_Delete && !text.isEmpty() && text.at(0).isPrint()
            && !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9'))
            return true;
    }
    return PromptDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- report, upload

void TfrmDrGloSet::bbnRepClick()
{
    PreviewSettingReport(
        [this] {
            // The report lives for one preview and is handed the table, not the controls, so it
            // does not depend on unsaved texts.
            TR_GlobalSettingForm report(m_station.portalisDB().ParamTable, this);
            SetReportHeader(report);
            report.Preview(this);
        },
        this);
}

void TfrmDrGloSet::bbnSendClick()
{
    // Without a row there is nothing to send, so the question is not asked. The path after Save
    // needs no such test, having just posted the row.
    if (SettingRowMissing(m_station.portalisDB().ParamTable))
        return;
    if (AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), QString() }, 3, this)
        == mrYes)
        SendGlobalSetting();
}

void TfrmDrGloSet::SendGlobalSetting()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    SettingRow row;
    try {
        // The cursor is set here because bbnModClick calls this before its own firstRow. A table
        // error ends the upload before the dialog is fetched.
        param.first();
        row = SettingRow::fromTable(param);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    TSendDataForm &dialog = m_sendDataForm ? *m_sendDataForm : m_station.sendDataForm();
    ::SendToControllers(Upload(), row, false, dialog, this);
}
