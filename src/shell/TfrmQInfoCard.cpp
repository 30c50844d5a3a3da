#include "shell/TfrmQInfoCard.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/LeaveBalance.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/CardPhoto.h"
#include "ui/OpenerRegistry.h"
#include "ui/TfrmSelData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kNoYes[] = { QStringLiteral("No"), QStringLiteral("Yes") };

QString field(StationTable &table, const char *name)
{
    return table.fieldByName(QLatin1String(name)).asString();
}

void setField(StationTable &table, const char *name, const QString &value)
{
    table.fieldByName(QLatin1String(name)).setAsString(value);
}

QString yn(const QComboBox *box)
{
    return box->currentIndex() == 1 ? QStringLiteral("Y") : QStringLiteral("N");
}

QDate storedDate(const QString &text)
{
    try {
        const QDate date = ParseYMDDate(text);
        if (date.isValid())
            return date;
    } catch (const EConvertError &) { }
    return Clock::current().today();
}

int storedNumber(const QString &text)
{
    return IsAllDigits(text) ? StrToIntDefault(text, 0) : 0;
}

bool granted(Station &station, int main, int sub, int index)
{
    const QString &rights = station.rights().item(main, sub);
    return index >= 1 && index <= rights.size() && RightGranted(rights.at(index - 1));
}

} // namespace

TfrmQInfoCard::TfrmQInfoCard(Station &station, QWidget *owner)
    : PromptDialog(owner)
    , m_station(station)
{
    setObjectName(QStringLiteral("frmQInfoCard"));
    setWindowTitle(QStringLiteral("Card User Setting"));
    build();
}

TfrmQInfoCard::~TfrmQInfoCard() = default;

void TfrmQInfoCard::holdCard()
{
    try {
        m_card.hold(m_station.portalisDB().UserTable);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

bool TfrmQInfoCard::findCardAgain()
{
    return m_card.findAgainOrTell(this);
}

void TfrmQInfoCard::build()
{
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    const auto combo = [&](QWidget *parent, const char *name, const QStringList &items) {
        auto *box = named(new QComboBox(parent), name);
        box->addItems(items);
        return box;
    };
    const QStringList noYes { kNoYes[0], kNoYes[1] };

    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    m_pages = named(new QTabWidget(this), "pgcCard");
    body->addWidget(m_pages, 1);

    // Setup.
    auto *setup = named(new QWidget(m_pages), "tbsSetup");
    auto *setupForm = new QFormLayout(setup);
    m_cardNo = named(new QLineEdit(setup), "edtCardNo");
    m_cardNo->setReadOnly(true);
    m_staffN = named(new QLineEdit(setup), "edtStaffN");
    m_staffN->setMaxLength(35);
    m_sDate = named(new QDateEdit(setup), "dtpSDate");
    m_eDate = named(new QDateEdit(setup), "dtpEDate");
    for (QDateEdit *d : { m_sDate, m_eDate }) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    auto *validation = named(new QGroupBox(QStringLiteral("Validation Date"), setup), "grbValidation");
    auto *validationForm = new QFormLayout(validation);
    validationForm->addRow(QStringLiteral("From"), m_sDate);
    validationForm->addRow(QStringLiteral("To"), m_eDate);
    m_eFlag = combo(setup, "cmbEFlag", noYes);
    m_access = named(new QPushButton(setup), "bbnAccess");
    m_fAccess = named(new QPushButton(setup), "bbnFAccess");
    m_fAccess->setToolTip(QStringLiteral("Select Floor Accessibility"));
    m_smsFlag = combo(setup, "cmbSMSEFlag", noYes);
    m_dcmNo = named(new QSpinBox(setup), "speDCMNo");
    m_dcmNo->setRange(0, 255);
    m_cardType = combo(setup, "cmbCardType", { QStringLiteral("Card Only"), QStringLiteral("Card + Finger Print") });
    m_cardType->setEnabled(false);
    m_gtMode = combo(setup, "cmbGTMode", noYes);
    m_gtShiftNo = named(new QPushButton(setup), "bbnGTShiftNo");
    m_gtShiftNo->setToolTip(QStringLiteral("Select New Guard Tour Shift No."));
    setupForm->addRow(QStringLiteral("Card No"), m_cardNo);
    setupForm->addRow(QStringLiteral("Staff Name"), m_staffN);
    setupForm->addRow(validation);
    setupForm->addRow(QStringLiteral("Enable Flag"), m_eFlag);
    setupForm->addRow(QStringLiteral("Door Accessibility Level"), m_access);
    setupForm->addRow(QStringLiteral("Floor Accessibility"), m_fAccess);
    setupForm->addRow(QStringLiteral("SMS User Enabled Flag"), m_smsFlag);
    setupForm->addRow(QStringLiteral("Dual-Card Match No."), m_dcmNo);
    setupForm->addRow(QStringLiteral("Card User Mode"), m_cardType);
    setupForm->addRow(QStringLiteral("Guard Tour Mode"), m_gtMode);
    setupForm->addRow(QStringLiteral("Guard Tour Shift No"), m_gtShiftNo);
    m_pages->addTab(setup, QStringLiteral("S&etup"));

    // Detail.
    auto *detail = named(new QWidget(m_pages), "tbsDetail");
    auto *detailForm = new QFormLayout(detail);
    m_staffC = named(new QLineEdit(detail), "edtStaffC");
    m_staffC->setMaxLength(15);
    const auto picked = [&](const char *editName, const char *buttonName, QLineEdit *&edit, QPushButton *&button) {
        auto *row = new QHBoxLayout;
        edit = named(new QLineEdit(detail), editName);
        edit->setReadOnly(true);
        button = named(new QPushButton(QStringLiteral("..."), detail), buttonName);
        button->setFixedWidth(30);
        row->addWidget(edit, 1);
        row->addWidget(button);
        return row;
    };
    detailForm->addRow(QStringLiteral("Staff Code"), m_staffC);
    detailForm->addRow(QStringLiteral("Department"), picked("edtDept", "bbnDept", m_dept, m_deptButton));
    detailForm->addRow(QStringLiteral("Job Title"), picked("edtJob", "bbnJob", m_job, m_jobButton));
    detailForm->addRow(
        QStringLiteral("Working Shift"), picked("edtWShiftNo", "bbnWShiftNo", m_wShiftNo, m_wShiftButton));
    m_deptButton->setProperty("tag", 1);
    m_jobButton->setProperty("tag", 2);
    m_otFlag = combo(detail, "cmbOTFlag", noYes);
    detailForm->addRow(QStringLiteral("Allow Over Time"), m_otFlag);
    m_leave = named(new QLineEdit(detail), "medLeave");
    m_lFor = named(new QLineEdit(detail), "medLFor");
    m_lBal = named(new QLabel(detail), "pnlLBal");
    m_lBal->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_lBal->setProperty("tag", 99);
    for (QLineEdit *e : { m_leave, m_lFor })
        e->setMaxLength(6);
    const auto days = [&](QWidget *value) {
        auto *row = new QHBoxLayout;
        row->addWidget(value);
        row->addWidget(new QLabel(QStringLiteral("Days"), detail));
        return row;
    };
    detailForm->addRow(QStringLiteral("Leave Entitlement"), days(m_leave));
    detailForm->addRow(QStringLiteral("Leave B/F"), days(m_lFor));
    detailForm->addRow(QStringLiteral("Leave Balance"), days(m_lBal));
    m_user1Label = named(new QLabel(detail), "lblUser1");
    m_user2Label = named(new QLabel(detail), "lblUser2");
    m_user1 = named(new QLineEdit(detail), "edtUser1");
    m_user2 = named(new QLineEdit(detail), "edtUser2");
    for (QLabel *l : { m_user1Label, m_user2Label })
        l->setProperty("tag", 99);
    for (QLineEdit *e : { m_user1, m_user2 })
        e->setMaxLength(30);
    detailForm->addRow(m_user1Label, m_user1);
    detailForm->addRow(m_user2Label, m_user2);
    m_pages->addTab(detail, QStringLiteral("De&tail"));

    // Personal information.
    auto *personal = named(new QWidget(m_pages), "tbsPersonalInfo");
    auto *personalForm = new QFormLayout(personal);
    m_dob = named(new QDateEdit(personal), "dtpStaffDOB");
    m_dob->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_dob->setCalendarPopup(true);
    m_age = named(new QSpinBox(personal), "speStaffAge");
    m_age->setRange(0, 99);
    m_address = named(new QPlainTextEdit(personal), "mmoAddress");
    m_vehNo = named(new QLineEdit(personal), "edtVehNo");
    m_vehNo->setMaxLength(20);
    m_icNo = named(new QLineEdit(personal), "edtICNo");
    m_icNo->setMaxLength(12);
    m_telNo = named(new QLineEdit(personal), "edtTelNo");
    m_telNo->setMaxLength(30);
    personalForm->addRow(QStringLiteral("Date of Birth"), m_dob);
    personalForm->addRow(QStringLiteral("Age"), m_age);
    personalForm->addRow(QStringLiteral("Address"), m_address);
    personalForm->addRow(QStringLiteral("Vehicle No"), m_vehNo);
    personalForm->addRow(QStringLiteral("Identification No"), m_icNo);
    personalForm->addRow(QStringLiteral("Contact No"), m_telNo);
    m_pages->addTab(personal, QStringLiteral("&Personal Information"));

    // Finger print.
    auto *finger = named(new QWidget(m_pages), "tbsFinger");
    auto *fingerForm = new QFormLayout(finger);
    m_fpMaster = combo(finger, "cmbFPMaster", noYes);
    m_fpDualType = combo(finger, "cmbFPDualType", { QStringLiteral("Normal"), QStringLiteral("Master") });
    auto *retrieved = named(new QGroupBox(QStringLiteral("Last Retrieved Detail"), finger), "grbRetrieved");
    auto *retrievedForm = new QFormLayout(retrieved);
    m_fpuid = named(new QLineEdit(retrieved), "edtFPUID");
    m_fpuid->setEnabled(false);
    retrievedForm->addRow(QStringLiteral("Finger Print User ID (FID)"), m_fpuid);
    fingerForm->addRow(QStringLiteral("Finger Print Master Mode"), m_fpMaster);
    fingerForm->addRow(QStringLiteral("Dual-Mode FP User Type"), m_fpDualType);
    fingerForm->addRow(retrieved);
    m_pages->addTab(finger, QStringLiteral("F&inger Print"));

    // Photo.
    m_photoPanel = named(new QGroupBox(QStringLiteral("Photo here!"), this), "pnlPhoto");
    auto *photoLayout = new QVBoxLayout(m_photoPanel);
    m_imgPhoto = named(new QLabel(m_photoPanel), "imgPhoto");
    m_imgPhoto->setFixedSize(150, 180);
    m_imgPhoto->setScaledContents(true);
    m_load = named(new QPushButton(QStringLiteral("&Load Photo"), m_photoPanel), "bbnLoad");
    m_reset = named(new QPushButton(QStringLiteral("&Reset Photo"), m_photoPanel), "bbnReset");
    photoLayout->addWidget(m_imgPhoto);
    photoLayout->addWidget(m_load);
    photoLayout->addWidget(m_reset);
    photoLayout->addStretch(1);
    body->addWidget(m_photoPanel);
    layout->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    m_close = named(new QPushButton(QStringLiteral("&Close"), this), "bbnClose");
    m_mod = named(new QPushButton(QStringLiteral("&Modify"), this), "bbnMod");
    m_rep = named(new QPushButton(QStringLiteral("&Report"), this), "bbnRep");
    m_send = named(new QPushButton(QStringLiteral("&Upload"), this), "bbnSend");
    for (QPushButton *b : { m_close, m_mod })
        b->setProperty("tag", 0);
    for (QPushButton *b : { m_mod, m_rep, m_send, m_close })
        buttons->addWidget(b);
    buttons->insertStretch(0, 1);
    layout->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &TfrmQInfoCard::bbnCloseClick);
    connect(m_mod, &QPushButton::clicked, this, &TfrmQInfoCard::bbnModClick);
    connect(m_rep, &QPushButton::clicked, this, &TfrmQInfoCard::bbnRepClick);
    connect(m_send, &QPushButton::clicked, this, &TfrmQInfoCard::bbnSendClick);
    connect(m_access, &QPushButton::clicked, this, &TfrmQInfoCard::bbnAccessClick);
    connect(m_fAccess, &QPushButton::clicked, this, &TfrmQInfoCard::bbnFAccessClick);
    connect(m_gtShiftNo, &QPushButton::clicked, this, &TfrmQInfoCard::bbnGTShiftNoClick);
    connect(m_wShiftButton, &QPushButton::clicked, this, &TfrmQInfoCard::bbnWShiftNoClick);
    connect(m_deptButton, &QPushButton::clicked, this, [this] { bbnDeptClick(1); });
    connect(m_jobButton, &QPushButton::clicked, this, [this] { bbnDeptClick(2); });
    connect(m_fpMaster, &QComboBox::currentIndexChanged, this, &TfrmQInfoCard::cmbFPMasterChange);
    connect(m_load, &QPushButton::clicked, this, &TfrmQInfoCard::bbnLoadClick);
    connect(m_reset, &QPushButton::clicked, this, &TfrmQInfoCard::bbnResetClick);
    SetEditMode(false);
}

StationTable &TfrmQInfoCard::users()
{
    // Without a card to hold (an empty table) the shared table shows nothing either.
    return m_card.holding() ? m_card.table() : m_station.portalisDB().UserTable;
}

void TfrmQInfoCard::FormShow()
{
    BaseCaption = Translate(QStringLiteral("Card User Setting"));
    m_mod->setEnabled(granted(m_station, 2, 2, 3));
    // The card update form's rights: what the run of rights it visits comes to.
    m_send->setEnabled(granted(m_station, 3, 1, 25) && granted(m_station, 3, 2, 2) && granted(m_station, 3, 2, 10)
        && granted(m_station, 3, 2, 14) && ItemOpenerRegistered(CardUpdateKey));
    m_rep->setEnabled(ItemOpenerRegistered(CardReportKey));
    PromptDialog::FormShow();
    if (!m_activated) {
        m_activated = true;
        holdCard();
        FormActivate();
    }
}

void TfrmQInfoCard::FormActivate()
{
    m_pages->setCurrentIndex(0);
    readSettings();
    ShowCard();
}

void TfrmQInfoCard::readSettings()
{
    QString user1, user2, photo;
    try {
        StationTable &param = m_station.portalisDB().ParamTable;
        if (param.isOpen()) {
            param.first();
            if (param.hasRecord()) {
                user1 = field(param, "T_USERDEF1");
                user2 = field(param, "T_USERDEF2");
                photo = field(param, "T_PHOTO");
            }
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_user1Label->setText(user1);
    m_user2Label->setText(user2);
    m_user1Label->setVisible(!user1.trimmed().isEmpty());
    m_user1->setVisible(!user1.trimmed().isEmpty());
    m_user2Label->setVisible(!user2.trimmed().isEmpty());
    m_user2->setVisible(!user2.trimmed().isEmpty());
    m_photoShown = photo == u"Y";
    m_photoPanel->setVisible(m_photoShown);
}

void TfrmQInfoCard::ShowCard()
{
    StationTable &t = users();
    if (!t.isOpen() || !t.hasRecord())
        return;
    m_filling = true;
    try {
        m_cardNo->setText(field(t, "T_CARDNO"));
        m_staffN->setText(field(t, "T_STAFFN"));
        m_sDate->setDate(storedDate(field(t, "T_SDATE")));
        m_eDate->setDate(storedDate(field(t, "T_EDATE")));
        m_eFlag->setCurrentIndex(field(t, "T_ACTIVE") == u"Y" ? 1 : 0);
        m_access->setText(field(t, "T_ACCESS"));
        m_fAccess->setText(field(t, "T_FLRACC"));
        m_smsFlag->setCurrentIndex(field(t, "T_SMSMODE") == u"Y" ? 1 : 0);
        m_dcmNo->setValue(storedNumber(field(t, "T_DCMATCHNO")));
        m_cardType->setCurrentIndex(field(t, "T_CARDTYPE") == u"0" ? 0 : 1);
        m_gtMode->setCurrentIndex(field(t, "T_GTMODE") == u"Y" ? 1 : 0);
        m_gtShiftNo->setText(field(t, "T_GTSHIFTNO"));

        m_staffC->setText(field(t, "T_STAFFC"));
        m_dept->setText(field(t, "T_DEPART"));
        m_job->setText(field(t, "T_TITLE"));
        m_wShiftNo->setText(field(t, "T_SHIFT"));
        m_otFlag->setCurrentIndex(field(t, "T_OT") == u"Y" ? 1 : 0);
        m_leave->setText(LeaveDaysText(field(t, "T_LEAVE")));
        m_lFor->setText(LeaveDaysText(field(t, "T_LFOR")));
        m_lBal->setText(field(t, "T_LBAL"));
        m_user1->setText(field(t, "T_USER1"));
        m_user2->setText(field(t, "T_USER2"));

        m_dob->setDate(storedDate(field(t, "T_STAFFDOB")));
        m_age->setValue(storedNumber(field(t, "T_STAFFAGE")));
        m_address->setPlainText(field(t, "T_STAFFADD"));
        m_vehNo->setText(field(t, "T_VEH"));
        m_icNo->setText(field(t, "T_STAFFIC"));
        m_telNo->setText(field(t, "T_STAFFTEL"));
        fillFingerPage();
    } catch (const DbfError &error) {
        m_filling = false;
        ShowError(error.message(), this);
        return;
    }
    m_filling = false;
    showPhoto();
}

void TfrmQInfoCard::fillFingerPage()
{
    StationTable &t = users();
    const bool filling = m_filling;
    m_filling = true;
    m_fpMaster->setCurrentIndex(field(t, "T_FPMAST") == u"Y" ? 1 : 0);
    m_fpDualType->setCurrentIndex(field(t, "T_DUALFPMAST") == u"Y" ? 1 : 0);
    m_fpuid->setText(field(t, "T_RX7000_FPID"));
    m_filling = filling;
}

void TfrmQInfoCard::showPhoto()
{
    m_photoReset = false;
    m_photoLoaded = false;
    setPhoto(QImage());
    if (!m_photoShown)
        return;
    QImage image;
    if (LoadCardPhotoCopy(m_station, m_cardNo->text().trimmed(), QStringLiteral("_ABC.BMP"), image))
        setPhoto(image);
}

void TfrmQInfoCard::setPhoto(const QImage &image)
{
    m_photo = image;
    if (image.isNull()) {
        m_imgPhoto->clear();
        m_imgPhoto->hide();
    } else {
        m_imgPhoto->setPixmap(QPixmap::fromImage(image));
        m_imgPhoto->show();
    }
}

void TfrmQInfoCard::SetEditMode(bool editing)
{
    m_pages->setCurrentIndex(0);
    m_cardNo->setReadOnly(true);
    for (QLineEdit *e : { m_staffN, m_staffC, m_leave, m_lFor, m_user1, m_user2, m_vehNo, m_icNo, m_telNo })
        e->setReadOnly(!editing);
    m_address->setReadOnly(!editing);
    for (QWidget *w : std::initializer_list<QWidget *> { m_sDate, m_eDate, m_eFlag, m_smsFlag, m_dcmNo, m_gtMode,
             m_otFlag, m_dob, m_age, m_fpMaster, m_fpDualType, m_deptButton, m_jobButton })
        w->setEnabled(editing);
    // The pickers of forms not yet in the program stay disabled.
    m_access->setEnabled(editing && OpenerRegistered(QStringLiteral("TfrmSltAccData")));
    m_fAccess->setEnabled(editing && OpenerRegistered(QStringLiteral("TfrmSltFaData")));
    m_gtShiftNo->setEnabled(editing && OpenerRegistered(QStringLiteral("TfrmSltGTShData")));
    m_wShiftButton->setEnabled(editing && OpenerRegistered(QStringLiteral("TfrmSltWSData")));
    m_load->setEnabled(editing && m_photoShown);
    m_reset->setEnabled(editing && m_photoShown);
    m_cardType->setEnabled(false);
    m_fpuid->setEnabled(false);
}

void TfrmQInfoCard::browseButtons()
{
    setWindowTitle(BaseCaption);
    m_close->setText(Translate(QStringLiteral("&Close")));
    m_close->setProperty("tag", 0);
    m_mod->setText(Translate(QStringLiteral("&Modify")));
    m_mod->setProperty("tag", 0);
    m_rep->show();
    m_send->show();
}

void TfrmQInfoCard::bbnModClick()
{
    if (m_mod->property("tag").toInt() == 0) {
        setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Modify")));
        m_close->setText(Translate(QStringLiteral("&Cancel")));
        m_close->setProperty("tag", 2);
        m_mod->setText(Translate(QStringLiteral("&Save")));
        m_mod->setProperty("tag", 1);
        m_rep->hide();
        m_send->hide();
        SetEditMode(true);
        ShowCard();
        m_staffN->setFocus();
        return;
    }

    // Leave texts that are no numbers are refused before anything changes.
    for (QLineEdit *e : { m_leave, m_lFor }) {
        if (!ParseLeaveDays(e->text())) {
            ShowError(QStringLiteral("Invalid data entry!"), this);
            m_pages->setCurrentWidget(e->parentWidget());
            e->setFocus();
            return;
        }
    }
    browseButtons();
    if (!findCardAgain()) {
        SetEditMode(false);
        return;
    }
    bool inUse = false;
    try {
        inUse = FingerIdInUse();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        SetEditMode(false);
        ShowCard();
        return;
    }
    if (inUse) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Finger ID Record already existed!"),
                QStringLiteral("Record : (") + m_fingerIdHolder + u')' },
            1, this);
        SetEditMode(false);
        ShowCard();
        return;
    }
    try {
        if (!findCardAgain()) {
            SetEditMode(false);
            return;
        }
        SaveCard();
    } catch (const DbfError &error) {
        if (users().state() != DbfTable::Browse)
            users().cancel();
        ShowError(error.message(), this);
        SetEditMode(false);
        ShowCard();
        return;
    }
    // Asked only where the Upload button is enabled: Save must not upload
    // for a user whom the button would refuse.
    if (m_station.globals().RequestUpload && m_send->isEnabled()
        && AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), QString() }, 3, this)
            == mrYes)
        UploadCard();
    SetEditMode(false);
    ShowCard();
}

bool TfrmQInfoCard::FingerIdInUse()
{
    m_fingerIdHolder.clear();
    const QString id = m_fpuid->text().trimmed();
    // "00000" (and a blank) is no finger ID.
    if (id.isEmpty() || id == u"00000")
        return false;
    StationTable &t = users();
    const int position = t.hasRecord() ? t.recNo() : 0;
    const QString own = m_cardNo->text().trimmed();
    bool inUse = false;
    const auto back = [&] {
        t.first();
        while (position && !t.eof() && t.recNo() != position)
            t.next();
    };
    try {
        for (t.first(); !t.eof(); t.next()) {
            const QString fid = field(t, "T_RX7000_FPID");
            if (fid != u"00000" && fid == id && field(t, "T_CARDNO").trimmed() != own) {
                m_fingerIdHolder = field(t, "T_CARDNO");
                inUse = true;
                break;
            }
        }
    } catch (...) {
        back();
        throw;
    }
    back();
    return inUse;
}

void TfrmQInfoCard::SaveCard()
{
    StationTable &t = users();
    const QString storedMaster = field(t, "T_FPMAST");
    const double entitlement = ParseLeaveDays(m_leave->text()).value_or(0);
    const double broughtForward = ParseLeaveDays(m_lFor->text()).value_or(0);
    const double taken = AnnualLeaveTaken(m_station.portalisDB().SysDataPath(), field(t, "T_CARDNO"));
    const QString dateFormat = QStringLiteral("yyyy/MM/dd");

    t.edit();
    setField(t, "T_STAFFN", m_staffN->text());
    setField(t, "T_SDATE", m_sDate->date().toString(dateFormat));
    setField(t, "T_EDATE", m_eDate->date().toString(dateFormat));
    setField(t, "T_ACTIVE", yn(m_eFlag));
    setField(t, "T_ACCESS", m_access->text());
    setField(t, "T_FLRACC", m_fAccess->text());
    setField(t, "T_SMSMODE", yn(m_smsFlag));
    setField(t, "T_DCMATCHNO", QString::asprintf("%03d", m_dcmNo->value()));
    setField(t, "T_CARDTYPE", QString::number(m_cardType->currentIndex()));
    setField(t, "T_GTMODE", yn(m_gtMode));
    setField(t, "T_GTSHIFTNO", m_gtShiftNo->text());
    setField(t, "T_STAFFC", m_staffC->text());
    setField(t, "T_DEPART", m_dept->text());
    setField(t, "T_TITLE", m_job->text());
    setField(t, "T_SHIFT", m_wShiftNo->text());
    setField(t, "T_OT", yn(m_otFlag));
    setField(t, "T_LEAVE", LeaveDaysText(m_leave->text()));
    setField(t, "T_LFOR", LeaveDaysText(m_lFor->text()));
    setField(t, "T_LBAL", LeaveBalanceText(entitlement, broughtForward, taken));
    // T_LEXP keeps the sum the leave application keeps.
    if (!m_user1->isHidden())
        setField(t, "T_USER1", m_user1->text());
    if (!m_user2->isHidden())
        setField(t, "T_USER2", m_user2->text());
    setField(t, "T_STAFFDOB", m_dob->date().toString(dateFormat));
    setField(t, "T_STAFFAGE", QString::number(m_age->value()));
    setField(t, "T_STAFFADD", m_address->toPlainText().trimmed());
    setField(t, "T_VEH", m_vehNo->text());
    setField(t, "T_STAFFIC", m_icNo->text());
    setField(t, "T_STAFFTEL", m_telNo->text().trimmed());
    setField(t, "T_FPMAST", yn(m_fpMaster));
    setField(t, "T_DUALFPMAST", yn(m_fpDualType));
    setField(t, "T_RX7000_FPID", m_fpuid->text());
    t.post();

    // The master count follows what was stored, by the one card saved.
    GlobalSettings &g = m_station.globals();
    const QString master = field(t, "T_FPMAST");
    if (master == u"Y" && storedMaster != u"Y")
        ++g.FingerprintMasterCount;
    else if (master != u"Y" && storedMaster == u"Y" && g.FingerprintMasterCount > 0)
        --g.FingerprintMasterCount;

    // "%-35s%-12s%-12s%-12s%-12s%-10s%-8s": name, job title, department and
    // four empty texts; the card holder table keeps the last-use part.
    const QString holder = field(t, "T_STAFFN").leftJustified(35) + field(t, "T_TITLE").leftJustified(12)
        + field(t, "T_DEPART").leftJustified(12) + QString(12 + 12 + 10 + 8, u' ');
    m_station.comm().UpdateCardHolder(field(t, "T_CARDNO").trimmed(), holder);

    if (m_photoShown)
        SavePhoto(PadString(true, 10, field(t, "T_CARDNO").trimmed(), u'0'));
}

void TfrmQInfoCard::SavePhoto(const QString &cardNo)
{
    const QString path = CardPhotoPath(m_station, cardNo);
    if (path.isEmpty())
        return;
    // Only what the operator did changes the file: a photo that could not be
    // shown stays as it is.
    if (m_photo.isNull()) {
        if (m_photoReset)
            QFile::remove(path);
        return;
    }
    if (m_photoLoaded && !SaveBitmapFile(m_photo, path))
        ShowError(QStringLiteral("Unable to save image!"), this);
}

void TfrmQInfoCard::bbnCloseClick()
{
    if (m_close->property("tag").toInt() != 2) {
        accept();
        return;
    }
    browseButtons();
    SetEditMode(false);
    ShowCard();
}

void TfrmQInfoCard::bbnRepClick()
{
    StationTable &t = users();
    if (!t.isOpen() || t.recordCount() == 0) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    if (!findCardAgain())
        return;
    // The report options open preset from this card, captioned after this dialog.
    OpenRegisteredFor(CardReportKey, this, field(t, "T_CARDNO"));
}

void TfrmQInfoCard::bbnSendClick()
{
    if (AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), QString() }, 3, this)
        != mrYes)
        return;
    UploadCard();
    try {
        fillFingerPage();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TfrmQInfoCard::UploadCard()
{
    StationTable &t = users();
    if (!t.isOpen() || !t.hasRecord() || !findCardAgain())
        return;
    OpenRegisteredFor(CardUpdateKey, this, field(t, "T_CARDNO"));
}

bool TfrmQInfoCard::pickName(const QString &key, StationTable &table, const QString &start, QString &name)
{
    const bool ok
        = ItemOpenerRegistered(key) ? OpenRegisteredFor(key, this, start.trimmed()) : OpenRegistered(key, this);
    if (!ok || !table.isOpen() || !table.hasRecord())
        return false;
    name = table.fieldByName(QStringLiteral("T_NAME")).asString();
    return true;
}

void TfrmQInfoCard::bbnAccessClick()
{
    QString name;
    if (pickName(QStringLiteral("TfrmSltAccData"), m_station.portalisDB().AccessTable, m_access->text(), name))
        m_access->setText(name);
}

void TfrmQInfoCard::bbnFAccessClick()
{
    QString name;
    if (pickName(QStringLiteral("TfrmSltFaData"), m_station.portalisDB().FlrAccTable, m_fAccess->text(), name))
        m_fAccess->setText(name);
}

void TfrmQInfoCard::bbnGTShiftNoClick()
{
    QString name;
    if (pickName(QStringLiteral("TfrmSltGTShData"), m_station.portalisDB().GTShiftTable, m_gtShiftNo->text(), name))
        m_gtShiftNo->setText(name);
}

void TfrmQInfoCard::bbnWShiftNoClick()
{
    QString name;
    if (pickName(
            QStringLiteral("TfrmSltWSData"), m_station.portalisDB().TimeAttSettingListTable, m_wShiftNo->text(), name))
        m_wShiftNo->setText(name);
}

void TfrmQInfoCard::bbnDeptClick(int tag)
{
    const bool dept = tag == 1;
    TfrmSelData picker(this);
    picker.setObjectName(QStringLiteral("frmSelData"));
    picker.setWindowTitle(Translate(dept ? QStringLiteral("Department List") : QStringLiteral("Job Title List")));
    picker.TableName = dept ? QStringLiteral("Kx7DEPART.DBF") : QStringLiteral("Kx7JOB.DBF");
    picker.SortFieldName = QStringLiteral("T_NAME");
    const QString &rights = m_station.rights().item(2, 2);
    const int index = dept ? 1 : 2;
    picker.showAddNew(index <= rights.size() ? rights.at(index - 1) : QChar(u'0'));
    if (picker.exec() != QDialog::Accepted)
        return;
    const QString name = picker.fieldValue(QStringLiteral("T_NAME"));
    (dept ? m_dept : m_job)->setText(name);
}

void TfrmQInfoCard::cmbFPMasterChange()
{
    if (m_filling || m_fpMaster->currentIndex() != 1)
        return;
    const int count = m_station.globals().FingerprintMasterCount;
    if (count < FingerprintMasterLimit)
        return;
    ShowMessageBox(ProductName(),
        { QStringLiteral("Maximum Finger Print Master User limit exceeded!"),
            Translate(QStringLiteral("Total:")) + u' ' + QString::number(count) },
        1, this);
    m_filling = true;
    m_fpMaster->setCurrentIndex(0);
    m_filling = false;
    m_fpMaster->setFocus();
}

void TfrmQInfoCard::bbnLoadClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({ QStringLiteral("Bitmaps (*.bmp *.BMP)"), QStringLiteral("JPeg (*.jpg *.JPG)"),
        QStringLiteral("GIF (*.gif *.GIF)") });
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    LoadPhotoFile(dialog.selectedFiles().first());
}

void TfrmQInfoCard::LoadPhotoFile(const QString &path)
{
    QImage image;
    QString error;
    if (!LoadPictureFile(path, image, error) || image.isNull()) {
        ShowError(QStringLiteral("Unable to load image!"), this);
        return;
    }
    setPhoto(image);
    m_photoLoaded = true;
    m_photoReset = false;
}

void TfrmQInfoCard::bbnResetClick()
{
    setPhoto(QImage());
    m_photoReset = true;
    m_photoLoaded = false;
}
