#include "cards/TfrmCardUser.h"

#include "cards/BatchAddCards.h"
#include "cards/CardFind.h"
#include "cards/CardUserRules.h"
#include "cards/TBatchAddCardForm.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/InstallationSettings.h"
#include "store/LeaveBalance.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/CardPhoto.h"
#include "ui/OpenerRegistry.h"
#include "ui/TProgressForm.h"
#include "ui/TSltTagDescForm.h"
#include "ui/TableGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
const QString kUserFile = QStringLiteral("Kx7USER.DBF");

QString field(StationTable &t, const char *name)
{
    return t.fieldByName(QLatin1String(name)).asString();
}

void setField(StationTable &t, const char *name, const QString &value)
{
    t.fieldByName(QLatin1String(name)).setAsString(value);
}

QComboBox *makeCombo(const char *name, const QStringList &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

QLineEdit *makeEdit(const char *name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton *makeButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QString yn(const QComboBox *combo)
{
    return combo->currentIndex() == 1 ? QStringLiteral("Y") : QStringLiteral("N");
}

void setYn(QComboBox *combo, const QString &value)
{
    combo->setCurrentIndex(value == u"Y" ? 1 : 0);
}

int numberOr0(const QString &text)
{
    return !text.isEmpty() && IsAllDigits(text) ? text.toInt() : 0;
}

// The eleven card update and reload rights the Upload button needs.
bool cardUploadGranted()
{
    static const int rights[][3] = { { 3, 1, 24 }, { 3, 1, 25 }, { 3, 2, 1 }, { 3, 2, 2 }, { 3, 2, 6 }, { 3, 2, 7 },
        { 3, 2, 8 }, { 3, 2, 9 }, { 3, 2, 10 }, { 3, 2, 13 }, { 3, 2, 14 } };
    for (const auto &r : rights)
        if (!RightGranted(ItemRight(r[0], r[1], r[2])))
            return false;
    return true;
}

SetupFormDescriptor cardDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Card User Setting");
    d.component = QStringLiteral("CardUser");
    d.table = &TPortalisDB::UserTable;
    d.open = &TPortalisDB::OpenUserTable;
    d.pack = [](TPortalisDB &db) { return db.PackUserTable(); };
    d.keyIndex = QStringLiteral("I_CARDNO");
    d.descIndex = QStringLiteral("I_STAFFN");
    d.gridColumns = { { QStringLiteral("T_CARDNO"), QStringLiteral("Card No") },
        { QStringLiteral("T_STAFFN"), QStringLiteral("Staff Name") } };
    d.ownViewFile = kUserFile;
    UploadDescriptor upload;
    upload.operation = DownloadOp::DeleteCardEverywhere;
    upload.targets = UploadDescriptor::Targets::EveryReadyController;
    upload.record = [](const SettingRow &row, const SettingTarget &, bool) {
        return RecordResult { row.text(QStringLiteral("T_CARDNO")).replace(u' ', u'0'), {} };
    };
    upload.grantedBy = cardUploadGranted;
    d.upload = upload;
    return d;
}

} // namespace

TfrmCardUser::TfrmCardUser(QWidget *owner)
    : SetupForm(cardDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmCardUser"));

    // The list tabs above the grid, each with its total.
    m_pgcCardList = new QTabWidget(this);
    m_pgcCardList->setObjectName(QStringLiteral("pgcCardList"));
    const char *tabNames[] = { "All Cards", "Active", "Inactive", "Non-Expired", "Expired" };
    const char *totalNames[] = { "edtTotal", "edtActive", "edtInActive", "edtValids", "edtExpired" };
    for (int i = 0; i < 5; ++i) {
        auto *page = new QWidget(m_pgcCardList);
        auto *row = new QHBoxLayout(page);
        m_totals[i] = makeEdit(totalNames[i], 10, page);
        m_totals[i]->setReadOnly(true);
        row->addWidget(new QLabel(QStringLiteral("Total"), page));
        row->addWidget(m_totals[i]);
        m_pgcCardList->addTab(page, QLatin1String(tabNames[i]));
    }
    m_pgcCardList->setMaximumHeight(70);
    connect(m_pgcCardList, &QTabWidget::currentChanged, this, &TfrmCardUser::pgcCardListChange);
    if (auto *layout = qobject_cast<QVBoxLayout *>(this->layout()))
        layout->insertWidget(1, m_pgcCardList);

    m_bbnBatch = makeButton("bbnBatch", QStringLiteral("&Batch Add"), bbnAdd()->parentWidget());
    if (auto *buttons = qobject_cast<QBoxLayout *>(bbnAdd()->parentWidget()->layout()))
        buttons->insertWidget(buttons->indexOf(bbnAdd()) + 1, m_bbnBatch);
    connect(m_bbnBatch, &QPushButton::clicked, this, &TfrmCardUser::bbnBatchClick);

    // Find and Report are the card form's own.
    disconnect(bbnFind(), &QPushButton::clicked, nullptr, nullptr);
    connect(bbnFind(), &QPushButton::clicked, this, &TfrmCardUser::bbnFindCardClick);
    disconnect(bbnRep(), &QPushButton::clicked, nullptr, nullptr);
    connect(bbnRep(), &QPushButton::clicked, this, &TfrmCardUser::bbnRepCardClick);

    // ---- Setup page.
    auto *setup = new QFormLayout(tbsSetup());
    m_medCardNo = makeEdit("medCardNo", 10, tbsSetup());
    m_medCardNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), this));
    bindKeyEdit(m_medCardNo, QStringLiteral("T_CARDNO"));
    setup->addRow(QStringLiteral("Card No"), m_medCardNo);
    m_edtStaffN = makeEdit("edtStaffN", 35, tbsSetup());
    setup->addRow(QStringLiteral("Staff Name"), m_edtStaffN);
    m_dtpSDate = makeDatePicker("dtpSDate");
    m_dtpSDate->setDisplayFormat(kDateFormat);
    setup->addRow(QStringLiteral("Start Date"), m_dtpSDate);
    m_dtpEDate = makeDatePicker("dtpEDate");
    m_dtpEDate->setDisplayFormat(kDateFormat);
    setup->addRow(QStringLiteral("End Date"), m_dtpEDate);
    const QStringList noYes { QStringLiteral("No"), QStringLiteral("Yes") };
    m_cmbEFlag = makeCombo("cmbEFlag", noYes, tbsSetup());
    setup->addRow(QStringLiteral("Enable Flag"), m_cmbEFlag);
    m_bbnDAccess = makeButton("bbnDAccess", QString(), tbsSetup());
    setup->addRow(QStringLiteral("Door Access Level"), m_bbnDAccess);
    m_bbnFAccess = makeButton("bbnFAccess", QString(), tbsSetup());
    setup->addRow(QStringLiteral("Floor Access Level"), m_bbnFAccess);
    m_cmbSMSEFlag = makeCombo("cmbSMSEFlag", noYes, tbsSetup());
    setup->addRow(QStringLiteral("SMS User Enabled Flag"), m_cmbSMSEFlag);
    m_speDCMNo = new QSpinBox(tbsSetup());
    m_speDCMNo->setObjectName(QStringLiteral("speDCMNo"));
    m_speDCMNo->setRange(0, 255);
    setup->addRow(QStringLiteral("Dual-Card Match No"), m_speDCMNo);
    m_cmbCardType
        = makeCombo("cmbCardType", { QStringLiteral("Card Only"), QStringLiteral("Card + Finger Print") }, tbsSetup());
    setup->addRow(QStringLiteral("Card User Mode"), m_cmbCardType);
    m_cmbGTMode = makeCombo("cmbGTMode", noYes, tbsSetup());
    setup->addRow(QStringLiteral("Guard Tour User"), m_cmbGTMode);
    m_bbnGTShiftNo = makeButton("bbnGTShiftNo", QString(), tbsSetup());
    setup->addRow(QStringLiteral("Guard Tour Shift"), m_bbnGTShiftNo);

    // ---- Detail page.
    auto *detail = new QWidget(pageControl());
    detail->setObjectName(QStringLiteral("tbsDetail"));
    pageControl()->addTab(detail, QStringLiteral("De&tail"));
    auto *detailRow = new QHBoxLayout(detail);
    auto *detailForm = new QFormLayout;
    detailRow->addLayout(detailForm, 1);
    m_edtStaffC = makeEdit("edtStaffC", 15, detail);
    detailForm->addRow(QStringLiteral("Staff Code"), m_edtStaffC);
    const auto pickRow = [&](const char *editName, int width, QLineEdit *&edit, const char *buttonName,
                             QPushButton *&button, const QString &caption) {
        auto *row = new QHBoxLayout;
        edit = makeEdit(editName, width, detail);
        button = makeButton(buttonName, QStringLiteral("..."), detail);
        row->addWidget(edit, 1);
        row->addWidget(button);
        detailForm->addRow(caption, row);
    };
    pickRow("edtDept", 12, m_edtDept, "bbnDept", m_bbnDept, QStringLiteral("Department"));
    m_bbnDept->setProperty("tag", 1);
    pickRow("edtJob", 12, m_edtJob, "bbnJob", m_bbnJob, QStringLiteral("Job Title"));
    m_bbnJob->setProperty("tag", 2);
    pickRow("edtWShiftNo", 12, m_edtWShiftNo, "bbnWShiftNo", m_bbnWShiftNo, QStringLiteral("Working Shift"));
    m_cmbOT = makeCombo("cmbOT", noYes, detail);
    detailForm->addRow(QStringLiteral("Overtime"), m_cmbOT);
    m_medLeave = makeEdit("medLeave", 6, detail);
    detailForm->addRow(QStringLiteral("Leave Entitlement"), m_medLeave);
    m_medLFor = makeEdit("medLFor", 6, detail);
    detailForm->addRow(QStringLiteral("Leave Brought Forward"), m_medLFor);
    m_pnlLBal = new QLabel(detail);
    m_pnlLBal->setObjectName(QStringLiteral("pnlLBal"));
    detailForm->addRow(QStringLiteral("Leave Balance"), m_pnlLBal);
    m_lblUser1 = new QLabel(QStringLiteral("User Define #1"), detail);
    m_lblUser1->setObjectName(QStringLiteral("lblUser1"));
    m_edtUser1 = makeEdit("edtUser1", 30, detail);
    detailForm->addRow(m_lblUser1, m_edtUser1);
    m_lblUser2 = new QLabel(QStringLiteral("User Define #2"), detail);
    m_lblUser2->setObjectName(QStringLiteral("lblUser2"));
    m_edtUser2 = makeEdit("edtUser2", 30, detail);
    detailForm->addRow(m_lblUser2, m_edtUser2);
    for (QLineEdit *edit : { m_medLeave, m_medLFor }) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9. ]*")), this));
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { leaveEdited(edit); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { leaveExit(edit); });
    }

    m_pnlPhoto = new QGroupBox(QStringLiteral("Photo here!"), detail);
    m_pnlPhoto->setObjectName(QStringLiteral("pnlPhoto"));
    auto *photoLayout = new QVBoxLayout(m_pnlPhoto);
    m_imgPhoto = new QLabel(m_pnlPhoto);
    m_imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    m_imgPhoto->setAlignment(Qt::AlignCenter);
    m_imgPhoto->setMinimumSize(120, 140);
    m_bbnLoad = makeButton("bbnLoad", QStringLiteral("&Load Photo"), m_pnlPhoto);
    m_bbnReset = makeButton("bbnReset", QStringLiteral("&Reset Photo"), m_pnlPhoto);
    photoLayout->addWidget(m_imgPhoto, 1);
    photoLayout->addWidget(m_bbnLoad);
    photoLayout->addWidget(m_bbnReset);
    m_pnlPhoto->hide();
    detailRow->addWidget(m_pnlPhoto);

    // ---- Personal page.
    auto *personal = new QWidget(pageControl());
    personal->setObjectName(QStringLiteral("tbsPersonal"));
    pageControl()->addTab(personal, QStringLiteral("&Personal Information"));
    auto *personalForm = new QFormLayout(personal);
    m_edtVeh = makeEdit("edtVeh", 20, personal);
    personalForm->addRow(QStringLiteral("Vehicle No"), m_edtVeh);
    m_edtStaffIC = makeEdit("edtStaffIC", 12, personal);
    personalForm->addRow(QStringLiteral("Identification No"), m_edtStaffIC);
    m_dtpDOB = makeDatePicker("dtpDOB");
    m_dtpDOB->setDisplayFormat(kDateFormat);
    m_dtpDOB->setMaximumDate(QDate(2099, 1, 1));
    personalForm->addRow(QStringLiteral("Date of Birth"), m_dtpDOB);
    m_speAge = new QSpinBox(personal);
    m_speAge->setObjectName(QStringLiteral("speAge"));
    m_speAge->setRange(0, 99);
    personalForm->addRow(QStringLiteral("Age"), m_speAge);
    m_edtAddress = makeEdit("edtAddress", 255, personal);
    personalForm->addRow(QStringLiteral("Address"), m_edtAddress);
    m_edtTel = makeEdit("edtTel", 30, personal);
    personalForm->addRow(QStringLiteral("Contact No"), m_edtTel);

    // ---- Finger print page.
    auto *finger = new QWidget(pageControl());
    finger->setObjectName(QStringLiteral("tbsFinger"));
    pageControl()->addTab(finger, QStringLiteral("F&inger Print"));
    auto *fingerForm = new QFormLayout(finger);
    m_cmbFPMaster = makeCombo("cmbFPMaster", noYes, finger);
    fingerForm->addRow(QStringLiteral("Master Mode"), m_cmbFPMaster);
    m_cmbFPDualType = makeCombo("cmbFPDualType", { QStringLiteral("Normal"), QStringLiteral("Master") }, finger);
    fingerForm->addRow(QStringLiteral("Dual-Mode User Type"), m_cmbFPDualType);
    m_edtFPUID = makeEdit("edtFPUID", 5, finger);
    // edtFPUIDKeyPress: digits only, at most five.
    m_edtFPUID->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
    auto *fidGroup = new QGroupBox(QStringLiteral("Finger Print User ID (FID)"), finger);
    (new QVBoxLayout(fidGroup))->addWidget(m_edtFPUID);
    fingerForm->addRow(fidGroup);

    for (QWidget *control : std::initializer_list<QWidget *> { m_edtStaffN, m_dtpSDate, m_dtpEDate, m_cmbEFlag,
             m_bbnDAccess, m_bbnFAccess, m_cmbSMSEFlag, m_speDCMNo, m_cmbCardType, m_cmbGTMode, m_bbnGTShiftNo,
             m_edtStaffC, m_edtDept, m_bbnDept, m_edtJob, m_bbnJob, m_edtWShiftNo, m_bbnWShiftNo, m_cmbOT, m_medLeave,
             m_medLFor, m_edtUser1, m_edtUser2, m_bbnLoad, m_bbnReset, m_edtVeh, m_edtStaffIC, m_dtpDOB, m_speAge,
             m_edtAddress, m_edtTel, m_cmbFPMaster, m_cmbFPDualType, m_edtFPUID })
        addDetailControl(control);

    connect(m_dtpSDate, &QDateEdit::userDateChanged, this, &TfrmCardUser::dtpSDateChange);
    connect(m_dtpEDate, &QDateEdit::userDateChanged, this, &TfrmCardUser::dtpEDateExit);
    connect(m_dtpEDate, &QDateEdit::editingFinished, this, &TfrmCardUser::dtpEDateExit);
    connect(m_dtpDOB, &QDateEdit::userDateChanged, this, &TfrmCardUser::dtpDOBChange);
    connect(m_speAge, &QSpinBox::editingFinished, this, &TfrmCardUser::speAgeExit);
    connect(m_cmbCardType, &QComboBox::activated, this, &TfrmCardUser::cmbCardTypeChange);
    connect(m_cmbFPMaster, &QComboBox::activated, this, &TfrmCardUser::cmbFPMasterChange);
    connect(m_bbnDAccess, &QPushButton::clicked, this, &TfrmCardUser::bbnDAccessClick);
    connect(m_bbnFAccess, &QPushButton::clicked, this, &TfrmCardUser::bbnFAccessClick);
    connect(m_bbnGTShiftNo, &QPushButton::clicked, this, &TfrmCardUser::bbnGTShiftNoClick);
    connect(m_bbnDept, &QPushButton::clicked, this, &TfrmCardUser::bbnDeptClick);
    connect(m_bbnJob, &QPushButton::clicked, this, &TfrmCardUser::bbnJobClick);
    connect(m_bbnWShiftNo, &QPushButton::clicked, this, &TfrmCardUser::bbnWShiftNoClick);
    connect(m_bbnLoad, &QPushButton::clicked, this, &TfrmCardUser::bbnLoadClick);
    connect(m_bbnReset, &QPushButton::clicked, this, &TfrmCardUser::bbnResetClick);
    resize(900, 560);
}

Station &TfrmCardUser::station() const
{
    return *Station::current();
}

// ---------------------------------------------------------------- showing

void TfrmCardUser::FormShow()
{
    TPortalisDB &db = station().portalisDB();
    try {
        if (!db.ParamTable.isOpen())
            db.OpenParamTable();
        db.ParamTable.first();
        const auto userDefined = [&](const char *name, QLabel *label, QLineEdit *edit, const char *fallback) {
            const QString caption = field(db.ParamTable, name).trimmed();
            edit->setVisible(!caption.isEmpty());
            label->setText(caption.isEmpty() ? QLatin1String(fallback) : caption);
        };
        userDefined("T_USERDEF1", m_lblUser1, m_edtUser1, "User Define #1");
        userDefined("T_USERDEF2", m_lblUser2, m_edtUser2, "User Define #2");
        m_photoShown = field(db.ParamTable, "T_PHOTO") == u"Y";
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_pnlPhoto->setVisible(m_photoShown);
    {
        const QSignalBlocker block(m_pgcCardList);
        m_pgcCardList->setCurrentIndex(0);
    }
    SetupForm::FormShow();
    updateTotals();
    if (property("tag").toInt() == 1) {
        bbnAdd()->setProperty("tag", 0);
        bbnAddClick();
        if (!PresetCardNo.trimmed().isEmpty()) {
            m_medCardNo->setText(PadString(true, 10, PresetCardNo.trimmed(), u'0'));
            m_edtStaffN->setFocus();
        }
    }
}

void TfrmCardUser::updateTotals()
{
    StationTable &t = table();
    if (!t.active())
        return;
    m_totals[m_pgcCardList->currentIndex()]->setText(QString::number(grid()->model()->rowCount()));
}

void TfrmCardUser::applyTabFilter()
{
    StationTable &t = table();
    if (!t.active())
        return;
    const QString today = Clock::current().today().toString(kDateFormat);
    const auto text = [](DbfTable &row, const char *name) { return row.fieldByName(QLatin1String(name)).asString(); };
    switch (m_pgcCardList->currentIndex()) {
    case 1:
        t.setFilter([text](DbfTable &row) { return text(row, "T_ACTIVE") == u"Y"; });
        break;
    case 2:
        t.setFilter([text](DbfTable &row) { return text(row, "T_ACTIVE") != u"Y"; });
        break;
    case 3:
        t.setFilter(
            [text, today](DbfTable &row) { return text(row, "T_SDATE") <= today && text(row, "T_EDATE") >= today; });
        break;
    case 4:
        // A card not yet valid counts as expired.
        t.setFilter(
            [text, today](DbfTable &row) { return text(row, "T_SDATE") > today || text(row, "T_EDATE") < today; });
        break;
    default:
        t.clearFilter();
        break;
    }
}

void TfrmCardUser::pgcCardListChange()
{
    try {
        applyTabFilter();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    FormActivate();
    updateTotals();
}

void TfrmCardUser::ClearEntry()
{
    m_showing = true;
    const QDate today = Clock::current().today();
    m_medCardNo->clear();
    m_edtStaffN->clear();
    m_dtpSDate->setDate(today);
    m_dtpEDate->setDate(AddWholeYears(today, Globals().ExpiryDuration));
    m_cmbEFlag->setCurrentIndex(1);
    m_bbnDAccess->setText(QStringLiteral("001"));
    m_bbnFAccess->setText(QStringLiteral("001"));
    m_cmbSMSEFlag->setCurrentIndex(0);
    m_speDCMNo->setValue(0);
    m_cmbCardType->setCurrentIndex(1);
    m_cmbGTMode->setCurrentIndex(0);
    m_bbnGTShiftNo->setText(QStringLiteral("001"));
    for (QLineEdit *edit :
        { m_edtStaffC, m_edtDept, m_edtJob, m_edtUser1, m_edtUser2, m_edtVeh, m_edtStaffIC, m_edtAddress, m_edtTel })
        edit->clear();
    // A new card works the default shift and may earn overtime, so that the
    // attendance rebuild has a shift for every day of it.
    m_edtWShiftNo->setText(Translate(QStringLiteral("Default")));
    m_cmbOT->setCurrentIndex(1);
    m_medLeave->setText(QStringLiteral("0.00"));
    m_medLFor->setText(QStringLiteral("0.00"));
    m_pnlLBal->setText(QStringLiteral("0.00"));
    m_dtpDOB->setDate(today);
    m_speAge->setValue(0);
    m_cmbFPMaster->setCurrentIndex(0);
    m_cmbFPDualType->setCurrentIndex(0);
    m_edtFPUID->setText(QStringLiteral("00000"));
    m_shownMaster.clear();
    m_photo = QImage();
    m_imgPhoto->clear();
    m_photoReset = false;
    m_photoLoaded = false;
    m_showing = false;
}

void TfrmCardUser::ShowRecord()
{
    StationTable &t = table();
    // The view is opened again after a delete's pack: the tab's filter with it.
    if (m_pgcCardList->currentIndex() != 0 && !t.isFiltered()) {
        applyTabFilter();
        grid()->reload();
        grid()->followTable();
        updateTotals();
        if (!t.hasRecord()) {
            ClearEntry();
            return;
        }
    }
    // Rows come and go by Save and Delete too.
    updateTotals();
    m_showing = true;
    m_medCardNo->setText(PadString(true, 10, field(t, "T_CARDNO").trimmed(), u'0'));
    m_edtStaffN->setText(field(t, "T_STAFFN"));
    m_dtpSDate->setDate(ParseYMDDate(field(t, "T_SDATE")));
    m_dtpEDate->setDate(ParseYMDDate(field(t, "T_EDATE")));
    setYn(m_cmbEFlag, field(t, "T_ACTIVE"));
    m_bbnDAccess->setText(field(t, "T_ACCESS"));
    m_bbnFAccess->setText(field(t, "T_FLRACC"));
    setYn(m_cmbSMSEFlag, field(t, "T_SMSMODE"));
    m_speDCMNo->setValue(numberOr0(field(t, "T_DCMATCHNO")));
    m_cmbCardType->setCurrentIndex(field(t, "T_CARDTYPE") == u"0" ? 0 : 1);
    setYn(m_cmbGTMode, field(t, "T_GTMODE"));
    m_bbnGTShiftNo->setText(field(t, "T_GTSHIFTNO"));
    m_edtStaffC->setText(field(t, "T_STAFFC"));
    m_edtDept->setText(field(t, "T_DEPART"));
    m_edtJob->setText(field(t, "T_TITLE"));
    m_edtWShiftNo->setText(field(t, "T_SHIFT"));
    setYn(m_cmbOT, field(t, "T_OT"));
    m_medLeave->setText(field(t, "T_LEAVE"));
    m_medLFor->setText(field(t, "T_LFOR"));
    m_pnlLBal->setText(field(t, "T_LBAL"));
    m_edtUser1->setText(field(t, "T_USER1"));
    m_edtUser2->setText(field(t, "T_USER2"));
    m_edtVeh->setText(field(t, "T_VEH"));
    m_edtStaffIC->setText(field(t, "T_STAFFIC"));
    m_dtpDOB->setDate(ParseYMDDate(field(t, "T_STAFFDOB")));
    m_speAge->setValue(numberOr0(field(t, "T_STAFFAGE")));
    m_edtAddress->setText(field(t, "T_STAFFADD"));
    m_edtTel->setText(field(t, "T_STAFFTEL"));
    m_shownMaster = field(t, "T_FPMAST");
    setYn(m_cmbFPMaster, m_shownMaster);
    m_cmbFPDualType->setCurrentIndex(field(t, "T_DUALFPMAST") == u"Y" ? 1 : 0);
    m_edtFPUID->setText(field(t, "T_RX7000_FPID"));
    m_photoReset = false;
    m_photoLoaded = false;
    showPhotoOf(m_medCardNo->text());
    m_showing = false;
}

void TfrmCardUser::showPhotoOf(const QString &card)
{
    m_photo = QImage();
    m_imgPhoto->clear();
    if (!m_photoShown)
        return;
    const QString path = CardPhotoPath(station(), card);
    if (path.isEmpty() || !QFile::exists(path))
        return;
    if (!LoadCardPhoto(station(), card, m_photo)) {
        ShowMessageBox(ProductName(),
            { Translate(QStringLiteral("Error :")),
                Translate(QStringLiteral("Unable to load image!")) + QStringLiteral(" (%1)").arg(path) },
            1, this);
        return;
    }
    m_imgPhoto->setPixmap(QPixmap::fromImage(m_photo));
}

void TfrmCardUser::SetEditModeExtras(bool editing, bool adding)
{
    Q_UNUSED(adding);
    m_pgcCardList->setEnabled(!editing);
    m_bbnBatch->setVisible(!editing);
    if (editing) {
        // Entering edit mode enables the fingerprint controls whatever the mode.
        for (QWidget *control : { static_cast<QWidget *>(m_edtFPUID), static_cast<QWidget *>(m_cmbFPMaster),
                 static_cast<QWidget *>(m_cmbFPDualType) })
            control->setEnabled(true);
        m_edtFPUID->setReadOnly(false);
    } else {
        m_edtFPUID->setEnabled(true);
    }
    m_bbnLoad->setEnabled(editing && m_photoShown);
    m_bbnReset->setEnabled(editing && m_photoShown);
}

// ---------------------------------------------------------------- saving

QString TfrmCardUser::NormalizedKey() const
{
    return PadString(true, 10, m_medCardNo->text().trimmed(), u'0');
}

bool TfrmCardUser::fingerIdRefused(bool adding)
{
    const QString fid = m_edtFPUID->text();
    bool taken = false;
    try {
        taken = IsFingerIdTaken(station().portalisDB().SysDataPath(),
            fid.trimmed().isEmpty() ? QStringLiteral("00000") : fid,
            adding ? QString() : m_medCardNo->text().trimmed());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return true;
    }
    if (taken) {
        ShowMessageBox(ProductName(), { QStringLiteral("Finger ID Record already existed!"), QString() }, 1, this);
        return true;
    }
    if (fid.trimmed().toInt() > MaxFingerId) {
        ShowMessageBox(
            ProductName(), { QStringLiteral("Finger ID Number cannot large then 59999!"), QString() }, 1, this);
        return true;
    }
    return false;
}

bool TfrmCardUser::SaveChecks(bool adding)
{
    if (!adding)
        return true;
    // A card that exists is refused for that first; the base form says so.
    StationTable &t = table();
    try {
        if (t.indexName().compare(QStringLiteral("I_CARDNO"), Qt::CaseInsensitive) != 0)
            t.setIndex(QStringLiteral("I_CARDNO"));
        if (t.findKey(NormalizedKey()))
            return true;
    } catch (const DbfError &) {
        return true;
    }
    return !fingerIdRefused(true);
}

void TfrmCardUser::bbnModClick()
{
    // A refused Save stays in modify mode with the entries as typed.
    if (bbnMod()->property("tag").toInt() == 1 && table().active() && table().hasRecord() && fingerIdRefused(false))
        return;
    SetupForm::bbnModClick();
}

void TfrmCardUser::WriteRecord(StationTable &t, bool adding)
{
    setField(t, "T_STAFFN", m_edtStaffN->text().trimmed());
    setField(t, "T_SDATE", m_dtpSDate->date().toString(kDateFormat));
    setField(t, "T_EDATE", m_dtpEDate->date().toString(kDateFormat));
    setField(t, "T_ACTIVE", yn(m_cmbEFlag));
    setField(t, "T_SMSMODE", yn(m_cmbSMSEFlag));
    setField(t, "T_GTMODE", yn(m_cmbGTMode));
    setField(t, "T_ACCESS", m_bbnDAccess->text());
    setField(t, "T_FLRACC", m_bbnFAccess->text());
    setField(t, "T_DCMATCHNO", QString::asprintf("%03d", m_speDCMNo->value()));
    const QString gtShift = m_bbnGTShiftNo->text().trimmed();
    setField(t, "T_GTSHIFTNO", gtShift.isEmpty() ? QStringLiteral("000") : gtShift);
    setField(t, "T_CARDTYPE", QString::number(m_cmbCardType->currentIndex()));

    setField(t, "T_STAFFC", m_edtStaffC->text().trimmed());
    setField(t, "T_DEPART", m_edtDept->text().trimmed());
    setField(t, "T_TITLE", m_edtJob->text().trimmed());
    setField(t, "T_SHIFT", m_edtWShiftNo->text().trimmed());
    setField(t, "T_OT", yn(m_cmbOT));
    // A leave text that is no number counts 0 and is written so.
    const auto leave = [](const QLineEdit *edit) { return ParseLeaveDays(edit->text()).value_or(0); };
    const double entitlement = leave(m_medLeave);
    const double broughtForward = leave(m_medLFor);
    setField(t, "T_LEAVE", QString::asprintf("%03.2f", entitlement));
    setField(t, "T_LFOR", QString::asprintf("%03.2f", broughtForward));
    const QString card = adding ? NormalizedKey() : field(t, "T_CARDNO");
    const double taken = AnnualLeaveTaken(station().portalisDB().SysDataPath(), card);
    setField(t, "T_LBAL", LeaveBalanceText(entitlement, broughtForward, taken));
    // The leave application keeps T_LEXP; a new card starts at 0.
    if (adding)
        t.fieldByName(QStringLiteral("T_LEXP")).setAsString(QStringLiteral("0"));
    if (!m_edtUser1->isHidden())
        setField(t, "T_USER1", m_edtUser1->text().trimmed());
    if (!m_edtUser2->isHidden())
        setField(t, "T_USER2", m_edtUser2->text().trimmed());

    setField(t, "T_VEH", m_edtVeh->text().trimmed());
    setField(t, "T_STAFFIC", m_edtStaffIC->text().trimmed());
    setField(t, "T_STAFFDOB", m_dtpDOB->date().toString(kDateFormat));
    setField(t, "T_STAFFAGE", QString::number(m_speAge->value()));
    setField(t, "T_STAFFADD", m_edtAddress->text().trimmed());
    setField(t, "T_STAFFTEL", m_edtTel->text().trimmed());

    setField(t, "T_FPMAST", yn(m_cmbFPMaster));
    setField(t, "T_DUALFPMAST", m_cmbFPDualType->currentIndex() == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
    // Five digits wide, as every reader and the controllers take it; an empty ID is none.
    setField(t, "T_RX7000_FPID", FingerIdText(m_edtFPUID->text()));
}

void TfrmCardUser::AfterSave(bool adding, const QString &key)
{
    StationTable &t = table();
    // The master count follows what was stored.
    GlobalSettings &g = Globals();
    const QString master = field(t, "T_FPMAST");
    const QString before = adding ? QString() : m_shownMaster;
    if (master == u"Y" && before != u"Y")
        ++g.FingerprintMasterCount;
    else if (master != u"Y" && before == u"Y" && g.FingerprintMasterCount > 0)
        --g.FingerprintMasterCount;

    const QString holder = CardHolderText(field(t, "T_STAFFN"), field(t, "T_TITLE"), field(t, "T_DEPART"));
    const QString card = key.trimmed();
    if (station().creationOrder().contains(QStringLiteral("communication object"))) {
        if (adding)
            station().comm().AddCardHolder(card, holder);
        else
            station().comm().UpdateCardHolder(card, holder);
    }

    if (m_photoShown) {
        const QString path = CardPhotoPath(station(), key);
        if (!path.isEmpty()) {
            if (!m_photo.isNull() && (m_photoLoaded || !QFile::exists(path)))
                SaveBitmapFile(m_photo, path);
            else if (m_photo.isNull() && m_photoReset)
                QFile::remove(path);
        }
    }

    if (adding) {
        TPortalisDB &db = station().portalisDB();
        db.SetFingerCells(0, key, QStringLiteral("00000"));
        db.SetFingerCells(1, key, QStringLiteral("00000000"));
        db.SetFingerCells(2, key, QStringLiteral("00000000"));
        db.SetFingerCells(3, key, QStringLiteral("00"));
    }
}

// ---------------------------------------------------------------- delete, find, report, upload

void TfrmCardUser::AfterDelete(const QString &key)
{
    GlobalSettings &g = Globals();
    if (m_shownMaster == u"Y" && g.FingerprintMasterCount > 0)
        --g.FingerprintMasterCount;
    if (station().creationOrder().contains(QStringLiteral("communication object")))
        station().comm().DeleteCardHolder(key.trimmed());
    TPortalisDB &db = station().portalisDB();
    try {
        if (!db.FingerIDTable.isOpen())
            db.OpenFingerTable();
        if (db.FingerIDTable.findKey(key))
            db.FingerIDTable.remove();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    const QString path = CardPhotoPath(station(), key);
    if (!path.isEmpty())
        QFile::remove(path);
}

void TfrmCardUser::SendToControllers(bool deleting)
{
    if (deleting) {
        SetupForm::SendToControllers(true);
        return;
    }
    if (!table().active() || !table().hasRecord())
        return;
    OpenRegisteredFor(QStringLiteral("TfrmUpdCard.Card"), this, field(table(), "T_CARDNO"));
}

void TfrmCardUser::bbnFindCardClick()
{
    if (FindCardUserOnForm(*this))
        ShowRecord();
}

void TfrmCardUser::bbnBatchClick()
{
    TBatchAddCardForm dialog(BaseCaption, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    BatchAddRequest request = dialog.request();
    request.pin = DefaultCardPin();
    request.today = Clock::current().today();

    TProgressForm progress(this);
    // A range may be large: the operator can stop it after any card.
    auto *cancel = new QPushButton(Translate(QStringLiteral("&Cancel")), &progress);
    cancel->setObjectName(QStringLiteral("bbnCancel"));
    progress.layout()->addWidget(cancel);
    progress.setFixedSize(400, 160);
    bool cancelled = false;
    connect(cancel, &QPushButton::clicked, &progress, [&cancelled] { cancelled = true; });
    progress.ProgressBar()->setRange(0, 100);
    progress.show();

    const bool withComm = station().creationOrder().contains(QStringLiteral("communication object"));
    const auto pause = BatchPause ? BatchPause : [](int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, ms);
            QThread::msleep(5);
        }
    };
    TPortalisDB &db = station().portalisDB();
    try {
        if (!db.DepartTable.isOpen())
            db.OpenDepartTable();
        if (!db.JobTable.isOpen())
            db.OpenJobTable();
        GenerateBatchCards(
            request, table(), db.DepartTable, db.JobTable,
            [&](const BatchAddStep &step) {
                if (cancelled)
                    return false;
                progress.TopMsg()->setText(Translate(QStringLiteral("Auto-Generating Card ...")));
                progress.ProgressBar()->setValue(step.counter);
                progress.BottomMsg()->setText(step.key);
                progress.repaint();
                return true;
            },
            [&](const QString &key) {
                StationTable &t = table();
                if (withComm)
                    station().comm().AddCardHolder(
                        key, CardHolderText(field(t, "T_STAFFN"), field(t, "T_TITLE"), field(t, "T_DEPART")));
                pause(100);
                station().portalisUtil().InitCardFingerCells(key);
            });
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    progress.hide();
    FormActivate();
    updateTotals();
}

void TfrmCardUser::bbnRepCardClick()
{
    StationTable &t = table();
    if (!t.active() || !t.hasRecord()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    OpenRegisteredFor(QStringLiteral("TfrmSelRepCard"), this, field(t, "T_CARDNO"));
    FormActivate();
}

// ---------------------------------------------------------------- field links

void TfrmCardUser::dtpSDateChange()
{
    if (m_showing)
        return;
    const QSignalBlocker block(m_dtpEDate);
    m_dtpEDate->setDate(m_dtpSDate->date());
}

void TfrmCardUser::dtpEDateExit()
{
    if (m_showing || m_dtpEDate->date() >= m_dtpSDate->date())
        return;
    const QDate end = m_dtpEDate->date();
    const QSignalBlocker blockStart(m_dtpSDate);
    const QSignalBlocker blockEnd(m_dtpEDate);
    m_dtpEDate->setDate(m_dtpSDate->date());
    m_dtpSDate->setDate(end);
}

void TfrmCardUser::dtpDOBChange()
{
    if (m_showing)
        return;
    const int year = Clock::current().today().year();
    if (m_dtpDOB->date().year() <= year) {
        const QSignalBlocker block(m_speAge);
        m_speAge->setValue(year - m_dtpDOB->date().year());
    }
}

void TfrmCardUser::speAgeExit()
{
    if (m_speAge->cleanText().trimmed().isEmpty()) {
        ShowError(QStringLiteral("Invalid blank data entry!"), this);
        m_speAge->setValue(0);
        return;
    }
    const int year = Clock::current().today().year();
    const int age = m_speAge->value();
    if (age > year)
        return;
    const QDate dob = m_dtpDOB->date();
    const QSignalBlocker block(m_dtpDOB);
    m_dtpDOB->setDate(AddWholeYears(dob, (year - age) - dob.year()));
}

void TfrmCardUser::leaveEdited(QLineEdit *edit)
{
    if (edit->text().count(u'.') >= 2) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        edit->clear();
        edit->setFocus();
    }
}

void TfrmCardUser::leaveExit(QLineEdit *edit)
{
    if (edit->isReadOnly())
        return;
    const QString text = edit->text();
    bool plain = !text.trimmed().isEmpty();
    for (QChar c : text)
        if (!c.isDigit() && c != u'.')
            plain = false;
    if (!plain)
        edit->setText(QStringLiteral("0.00"));
}

void TfrmCardUser::cmbCardTypeChange()
{
    const bool finger = m_cmbCardType->currentIndex() == 1;
    m_edtFPUID->setEnabled(finger);
    m_cmbFPMaster->setEnabled(finger);
    m_cmbFPDualType->setEnabled(finger);
}

void TfrmCardUser::cmbFPMasterChange()
{
    GlobalSettings &g = Globals();
    // A card stored as a master keeps its place when chosen again.
    const bool storedMaster = bbnMod()->property("tag").toInt() == 1 && m_shownMaster == u"Y";
    if (m_cmbFPMaster->currentIndex() == 1 && !storedMaster) {
        if (g.FingerprintMasterCount >= FingerprintMasterLimit) {
            ShowMessageBox(ProductName(),
                { Translate(QStringLiteral("Maximum Finger Print Master User limit exceeded!")),
                    Translate(QStringLiteral("Total:")) + QStringLiteral(" %1").arg(g.FingerprintMasterCount) },
                1, this);
            m_cmbFPMaster->setCurrentIndex(0);
            m_cmbFPMaster->setFocus();
        }
    }
}

void TfrmCardUser::pickInto(const QString &key, StationTable &t, QPushButton *button)
{
    if (!OpenRegistered(key, this))
        return;
    try {
        if (t.isOpen() && t.hasRecord())
            button->setText(field(t, "T_NAME"));
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TfrmCardUser::bbnDAccessClick()
{
    pickInto(QStringLiteral("TfrmSltAccData"), station().portalisDB().AccessTable, m_bbnDAccess);
}

void TfrmCardUser::bbnFAccessClick()
{
    pickInto(QStringLiteral("TfrmSltFaData"), station().portalisDB().FlrAccTable, m_bbnFAccess);
}

void TfrmCardUser::bbnGTShiftNoClick()
{
    pickInto(QStringLiteral("TfrmSltGTShData"), station().portalisDB().GTShiftTable, m_bbnGTShiftNo);
}

void TfrmCardUser::bbnDeptClick()
{
    TSltTagDescForm picker(this);
    picker.bindTo(TSltTagDescForm::List::Departments, m_edtDept->text());
    picker.showAddNew(ItemRight(2, 2, 1));
    if (picker.exec() == QDialog::Accepted)
        m_edtDept->setText(picker.fieldValue(QStringLiteral("T_NAME")));
}

void TfrmCardUser::bbnJobClick()
{
    TSltTagDescForm picker(this);
    picker.bindTo(TSltTagDescForm::List::JobTitles, m_edtJob->text());
    picker.showAddNew(ItemRight(2, 2, 2));
    if (picker.exec() == QDialog::Accepted)
        m_edtJob->setText(picker.fieldValue(QStringLiteral("T_NAME")));
}

void TfrmCardUser::bbnWShiftNoClick()
{
    if (!OpenRegisteredFor(QStringLiteral("TfrmSltWSData"), this, m_edtWShiftNo->text().trimmed()))
        return;
    StationTable &t = station().portalisDB().TimeAttSettingListTable;
    if (t.isOpen() && t.hasRecord())
        m_edtWShiftNo->setText(field(t, "T_NAME"));
}

// ---------------------------------------------------------------- photo

void TfrmCardUser::LoadPhotoFile(const QString &path)
{
    QImage image;
    QString error;
    if (!LoadPictureFile(path, image, error)) {
        ShowMessageBox(ProductName(),
            { Translate(QStringLiteral("Error :")) + u' ' + error,
                Translate(QStringLiteral("Unable to load image!")) + QStringLiteral(" (%1)").arg(path) },
            1, this);
        return;
    }
    m_photo = image;
    m_photoLoaded = true;
    m_photoReset = false;
    m_imgPhoto->setPixmap(QPixmap::fromImage(m_photo));
}

void TfrmCardUser::bbnLoadClick()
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

void TfrmCardUser::bbnResetClick()
{
    m_photo = QImage();
    m_imgPhoto->clear();
    m_photoReset = true;
    m_photoLoaded = false;
}
