/*
 * Creates the widgets of the card user form and moves one card's data between them and a
 * CardUserEntry. buildPages has to run first, because show, entry, detailControls, setUserCaptions
 * and showPhoto rely on the widget pointers it fills. show writes an entry into the widgets and
 * entry reads it back, both driven by the same three tables of member pointers, so the two
 * directions stay in step. Fields of other types, and those that can be absent, are handled by
 * name beside the tables.
 */
#include "cards/CardUserPages.h"

#include "cards/CardUserRecord.h"
#include "ui/PhotoView.h"
#include "ui/SectionWidth.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

QComboBox *makeCombo(const char *name, const QStringList &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

// maxLength limits typing and also cuts text set from code, so it must cover the longest value the
// field may hold.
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
    // Push buttons in a dialog are auto-default, so Enter in an edit could press one. Switching
    // that off keeps Enter from setting off a button by accident.
    button->setAutoDefault(false);
    return button;
}

// The whole text must match the pattern, not just a part of it. The validator is a child of owner,
// not of the edit, and is freed with owner. It restricts what the user types, while setText from
// code goes through unchecked.
QValidator *onlyMatching(const char *pattern, QObject *owner)
{
    return new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), owner);
}

// The entry's texts and the line edits and buttons that hold them.
const struct
{
    // One pointer to the widget member and one to the entry member, so show and entry can walk the
    // table in opposite directions. A new text field needs one row here; user1 and user2 stay out
    // because they are optional.
    QLineEdit *CardUserPages::*edit;
    QString CardUserEntry::*member;
} kEdits[] = {
    { &CardUserPages::medCardNo, &CardUserEntry::cardNo },
    { &CardUserPages::edtStaffN, &CardUserEntry::staffName },
    { &CardUserPages::edtStaffC, &CardUserEntry::staffCode },
    { &CardUserPages::edtDept, &CardUserEntry::department },
    { &CardUserPages::edtJob, &CardUserEntry::jobTitle },
    { &CardUserPages::edtWShiftNo, &CardUserEntry::workShift },
    { &CardUserPages::medLeave, &CardUserEntry::leave },
    { &CardUserPages::medLFor, &CardUserEntry::leaveForward },
    { &CardUserPages::edtVeh, &CardUserEntry::vehicle },
    { &CardUserPages::edtStaffIC, &CardUserEntry::identification },
    { &CardUserPages::edtAddress, &CardUserEntry::address },
    { &CardUserPages::edtTel, &CardUserEntry::phone },
    { &CardUserPages::edtFPUID, &CardUserEntry::fingerId },
};
// These buttons carry their value as their caption: show sets the button text and entry reads it,
// so changing a caption for any other purpose would change what entry returns.
const struct
{
    QPushButton *CardUserPages::*button;
    QString CardUserEntry::*member;
} kButtons[] = {
    { &CardUserPages::bbnDAccess, &CardUserEntry::doorAccess },
    { &CardUserPages::bbnFAccess, &CardUserEntry::floorAccess },
    { &CardUserPages::bbnGTShiftNo, &CardUserEntry::guardTourShift },
};
// The entry's flags and the combo boxes that hold them (item 1 is yes).
const struct
{
    QComboBox *CardUserPages::*combo;
    bool CardUserEntry::*member;
} kFlags[] = {
    { &CardUserPages::cmbEFlag, &CardUserEntry::enabled },
    { &CardUserPages::cmbSMSEFlag, &CardUserEntry::smsEnabled },
    { &CardUserPages::cmbGTMode, &CardUserEntry::guardTour },
    { &CardUserPages::cmbOT, &CardUserEntry::overtime },
    { &CardUserPages::cmbFPMaster, &CardUserEntry::fingerMaster },
    { &CardUserPages::cmbFPDualType, &CardUserEntry::dualMaster },
};

} // namespace

// The tabs hold no list, only a read-only total. totals[0] to totals[4] follow the order of the
// tabs: all, active, inactive, non-expired, expired.
void CardUserPages::buildListTabs(QWidget *form)
{
    pgcCardList = new QTabWidget(form);
    pgcCardList->setObjectName(QStringLiteral("pgcCardList"));
    const char *tabNames[] = { "All Cards", "Active", "Inactive", "Non-Expired", "Expired" };
    const char *totalNames[] = { "edtTotal", "edtActive", "edtInActive", "edtValids", "edtExpired" };
    for (int i = 0; i < 5; ++i) {
        auto *page = new QWidget(pgcCardList);
        auto *row = new QHBoxLayout(page);
        totals[i] = makeEdit(totalNames[i], 10, page);
        totals[i]->setReadOnly(true);
        row->addWidget(new QLabel(QStringLiteral("Total"), page));
        row->addWidget(totals[i]);
        pgcCardList->addTab(page, QLatin1String(tabNames[i]));
    }
    pgcCardList->setMaximumHeight(70);
}

// The setup page already exists and only gets its layout here. The other pages are created and
// added to pageControl in the order detail, personal, finger print. owner becomes the parent of
// the validators.
void CardUserPages::buildPages(
    QWidget *setupPage, QTabWidget *pageControl, const DatePicker &datePicker, QObject *owner)
{
    // ---- Setup page.
    auto *setup = new QFormLayout(setupPage);
    medCardNo = makeEdit("medCardNo", 10, setupPage);
    medCardNo->setValidator(onlyMatching("[0-9 ]*", owner));
    setup->addRow(QStringLiteral("Card No"), medCardNo);
    edtStaffN = makeEdit("edtStaffN", 35, setupPage);
    setup->addRow(QStringLiteral("Staff Name"), edtStaffN);
    dtpSDate = datePicker("dtpSDate");
    dtpSDate->setDisplayFormat(kDateFormat);
    setup->addRow(QStringLiteral("Start Date"), dtpSDate);
    dtpEDate = datePicker("dtpEDate");
    dtpEDate->setDisplayFormat(kDateFormat);
    setup->addRow(QStringLiteral("End Date"), dtpEDate);
    // The order matters: entry reads index 1 as yes, so No must stay first.
    const QStringList noYes { QStringLiteral("No"), QStringLiteral("Yes") };
    cmbEFlag = makeCombo("cmbEFlag", noYes, setupPage);
    setup->addRow(QStringLiteral("Enable Flag"), cmbEFlag);
    // Starts without a caption, since the caption is the chosen level that show fills in.
    bbnDAccess = makeButton("bbnDAccess", QString(), setupPage);
    setup->addRow(QStringLiteral("Door Access Level"), bbnDAccess);
    bbnFAccess = makeButton("bbnFAccess", QString(), setupPage);
    setup->addRow(QStringLiteral("Floor Access Level"), bbnFAccess);
    cmbSMSEFlag = makeCombo("cmbSMSEFlag", noYes, setupPage);
    setup->addRow(QStringLiteral("SMS User Enabled Flag"), cmbSMSEFlag);
    speDCMNo = new QSpinBox(setupPage);
    speDCMNo->setObjectName(QStringLiteral("speDCMNo"));
    // setValue clamps to this range, so a value of 300 would be shown and read back as 255.
    speDCMNo->setRange(0, 255);
    setup->addRow(QStringLiteral("Dual-Card Match No"), speDCMNo);
    cmbCardType
        = makeCombo("cmbCardType", { QStringLiteral("Card Only"), QStringLiteral("Card + Finger Print") }, setupPage);
    setup->addRow(QStringLiteral("Card User Mode"), cmbCardType);
    cmbGTMode = makeCombo("cmbGTMode", noYes, setupPage);
    setup->addRow(QStringLiteral("Guard Tour User"), cmbGTMode);
    bbnGTShiftNo = makeButton("bbnGTShiftNo", QString(), setupPage);
    setup->addRow(QStringLiteral("Guard Tour Shift"), bbnGTShiftNo);

    // ---- Detail page.
    auto *detail = new QWidget(pageControl);
    detail->setObjectName(QStringLiteral("tbsDetail"));
    pageControl->addTab(detail, QStringLiteral("De&tail"));
    auto *detailRow = new QHBoxLayout(detail);
    auto *detailForm = new QFormLayout;
    detailRow->addLayout(detailForm, 1);
    edtStaffC = makeEdit("edtStaffC", 15, detail);
    detailForm->addRow(QStringLiteral("Staff Code"), edtStaffC);
    // Builds an edit with a button beside it and hands both back through the reference parameters,
    // which are the members themselves. width is the character limit as well as the length used
    // for ShowWhole.
    const auto pickRow = [&](const char *editName, int width, QLineEdit *&edit, const char *buttonName,
                             QPushButton *&button, const QString &caption) {
        auto *row = new QHBoxLayout;
        edit = makeEdit(editName, width, detail);
        // The name of a department, job title or shift shows whole beside
        // the photo.
        ShowWhole(edit, WidestValue(width));
        button = makeButton(buttonName, QStringLiteral("..."), detail);
        row->addWidget(edit, 1);
        row->addWidget(button);
        detailForm->addRow(caption, row);
    };
    pickRow("edtDept", 12, edtDept, "bbnDept", bbnDept, QStringLiteral("Department"));
    // The department and job buttons carry tags 1 and 2. The shift button gets none here, so it
    // cannot be told apart by a tag value.
    bbnDept->setProperty("tag", 1);
    pickRow("edtJob", 12, edtJob, "bbnJob", bbnJob, QStringLiteral("Job Title"));
    bbnJob->setProperty("tag", 2);
    pickRow("edtWShiftNo", 12, edtWShiftNo, "bbnWShiftNo", bbnWShiftNo, QStringLiteral("Working Shift"));
    cmbOT = makeCombo("cmbOT", noYes, detail);
    detailForm->addRow(QStringLiteral("Overtime"), cmbOT);
    medLeave = makeEdit("medLeave", 6, detail);
    detailForm->addRow(QStringLiteral("Leave Entitlement"), medLeave);
    medLFor = makeEdit("medLFor", 6, detail);
    detailForm->addRow(QStringLiteral("Leave Brought Forward"), medLFor);
    // A label, not an edit: the balance cannot be typed, yet entry reads its text back like the
    // other fields.
    pnlLBal = new QLabel(detail);
    pnlLBal->setObjectName(QStringLiteral("pnlLBal"));
    detailForm->addRow(QStringLiteral("Leave Balance"), pnlLBal);
    lblUser1 = new QLabel(QStringLiteral("User Define #1"), detail);
    lblUser1->setObjectName(QStringLiteral("lblUser1"));
    edtUser1 = makeEdit("edtUser1", 30, detail);
    detailForm->addRow(lblUser1, edtUser1);
    lblUser2 = new QLabel(QStringLiteral("User Define #2"), detail);
    lblUser2->setObjectName(QStringLiteral("lblUser2"));
    edtUser2 = makeEdit("edtUser2", 30, detail);
    detailForm->addRow(lblUser2, edtUser2);
    // The pattern lets several points through, such as 1.2.3; LeaveTextRefused is the rule that
    // turns down the second one.
    for (QLineEdit *edit : { medLeave, medLFor })
        edit->setValidator(onlyMatching("[0-9. ]*", owner));

    pnlPhoto = new QGroupBox(QStringLiteral("Photo here!"), detail);
    pnlPhoto->setObjectName(QStringLiteral("pnlPhoto"));
    auto *photoLayout = new QVBoxLayout(pnlPhoto);
    imgPhoto = new PhotoView(pnlPhoto);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setMinimumSize(120, 140);
    bbnLoad = makeButton("bbnLoad", QStringLiteral("&Load Photo"), pnlPhoto);
    bbnReset = makeButton("bbnReset", QStringLiteral("&Reset Photo"), pnlPhoto);
    photoLayout->addWidget(imgPhoto, 1);
    photoLayout->addWidget(bbnLoad);
    photoLayout->addWidget(bbnReset);
    // Starts hidden, and neither show nor showPhoto reveals it, so a caller with a photo to
    // display must make the panel visible.
    pnlPhoto->hide();
    detailRow->addWidget(pnlPhoto);

    // ---- Personal page.
    auto *personal = new QWidget(pageControl);
    personal->setObjectName(QStringLiteral("tbsPersonal"));
    pageControl->addTab(personal, QStringLiteral("&Personal Information"));
    auto *personalForm = new QFormLayout(personal);
    edtVeh = makeEdit("edtVeh", 20, personal);
    personalForm->addRow(QStringLiteral("Vehicle No"), edtVeh);
    edtStaffIC = makeEdit("edtStaffIC", 12, personal);
    personalForm->addRow(QStringLiteral("Identification No"), edtStaffIC);
    dtpDOB = datePicker("dtpDOB");
    dtpDOB->setDisplayFormat(kDateFormat);
    dtpDOB->setMaximumDate(QDate(2099, 1, 1));
    personalForm->addRow(QStringLiteral("Date of Birth"), dtpDOB);
    speAge = new QSpinBox(personal);
    speAge->setObjectName(QStringLiteral("speAge"));
    speAge->setRange(0, 99);
    personalForm->addRow(QStringLiteral("Age"), speAge);
    edtAddress = makeEdit("edtAddress", 255, personal);
    personalForm->addRow(QStringLiteral("Address"), edtAddress);
    edtTel = makeEdit("edtTel", 30, personal);
    personalForm->addRow(QStringLiteral("Contact No"), edtTel);

    // ---- Finger print page.
    auto *finger = new QWidget(pageControl);
    finger->setObjectName(QStringLiteral("tbsFinger"));
    pageControl->addTab(finger, QStringLiteral("F&inger Print"));
    auto *fingerForm = new QFormLayout(finger);
    cmbFPMaster = makeCombo("cmbFPMaster", noYes, finger);
    fingerForm->addRow(QStringLiteral("Master Mode"), cmbFPMaster);
    // Shares kFlags with the yes and no boxes: Normal is item 0 and reads as false, Master is item
    // 1 and reads as true.
    cmbFPDualType = makeCombo("cmbFPDualType", { QStringLiteral("Normal"), QStringLiteral("Master") }, finger);
    fingerForm->addRow(QStringLiteral("Dual-Mode User Type"), cmbFPDualType);
    edtFPUID = makeEdit("edtFPUID", 5, finger);
    // edtFPUIDKeyPress: digits only, at most five.
    edtFPUID->setValidator(onlyMatching("[0-9]{0,5}", owner));
    auto *fidGroup = new QGroupBox(QStringLiteral("Finger Print User ID (FID)"), finger);
    (new QVBoxLayout(fidGroup))->addWidget(edtFPUID);
    fingerForm->addRow(fidGroup);
}

// medCardNo is left out, and so is pnlLBal, which takes no input. A new input widget has to be
// added here by hand, or code that treats the details as a group will miss it.
QList<QWidget *> CardUserPages::detailControls() const
{
    return { edtStaffN, dtpSDate, dtpEDate, cmbEFlag, bbnDAccess, bbnFAccess, cmbSMSEFlag, speDCMNo, cmbCardType,
        cmbGTMode, bbnGTShiftNo, edtStaffC, edtDept, bbnDept, edtJob, bbnJob, edtWShiftNo, bbnWShiftNo, cmbOT, medLeave,
        medLFor, edtUser1, edtUser2, bbnLoad, bbnReset, edtVeh, edtStaffIC, dtpDOB, speAge, edtAddress, edtTel,
        cmbFPMaster, cmbFPDualType, edtFPUID };
}

// Widgets emit their change signals as they are filled, so a slot connected to one can run while
// later widgets still hold the previous card. The birth date is set before the age, which makes
// the entry's own age the last value written.
void CardUserPages::show(const CardUserEntry &e) const
{
    for (const auto &edit : kEdits)
        (this->*edit.edit)->setText(e.*edit.member);
    for (const auto &button : kButtons)
        (this->*button.button)->setText(e.*button.member);
    for (const auto &flag : kFlags)
        (this->*flag.combo)->setCurrentIndex(e.*flag.member ? 1 : 0);
    dtpSDate->setDate(e.startDate);
    dtpEDate->setDate(e.endDate);
    speDCMNo->setValue(e.dualCardMatchNo);
    cmbCardType->setCurrentIndex(e.cardType);
    pnlLBal->setText(e.leaveBalance);
    edtUser1->setText(e.user1.value_or(QString()));
    edtUser2->setText(e.user2.value_or(QString()));
    dtpDOB->setDate(e.birthDate);
    speAge->setValue(e.age);
}

CardUserEntry CardUserPages::entry() const
{
    CardUserEntry e;
    for (const auto &edit : kEdits)
        e.*edit.member = (this->*edit.edit)->text();
    for (const auto &button : kButtons)
        e.*button.member = (this->*button.button)->text();
    // A box without a selection has index -1 and therefore reads as false.
    for (const auto &flag : kFlags)
        e.*flag.member = (this->*flag.combo)->currentIndex() == 1;
    e.startDate = dtpSDate->date();
    e.endDate = dtpEDate->date();
    e.dualCardMatchNo = speDCMNo->value();
    e.cardType = cmbCardType->currentIndex();
    e.leaveBalance = pnlLBal->text();
    // isHidden is true only when the edit itself was hidden, as setUserCaptions does for an empty
    // caption. isVisible would also be false while another tab is in front, and the text would
    // then be taken as absent.
    e.user1 = edtUser1->isHidden() ? std::nullopt : std::optional(edtUser1->text());
    e.user2 = edtUser2->isHidden() ? std::nullopt : std::optional(edtUser2->text());
    e.birthDate = dtpDOB->date();
    e.age = speAge->value();
    return e;
}

void CardUserPages::setUserCaptions(const QString &first, const QString &second) const
{
    // An empty caption hides the edit, which makes entry return no value for it, while the label
    // stays and shows its fallback text. show does not change this visibility, so the captions
    // have to be set before entry is relied on.
    const auto userDefined = [](const QString &caption, QLabel *label, QLineEdit *edit, const char *fallback) {
        edit->setVisible(!caption.isEmpty());
        label->setText(caption.isEmpty() ? QLatin1String(fallback) : caption);
    };
    userDefined(first, lblUser1, edtUser1, "User Define #1");
    userDefined(second, lblUser2, edtUser2, "User Define #2");
}

void CardUserPages::showPhoto(const QImage &photo) const
{
    imgPhoto->setPhoto(photo);
}
