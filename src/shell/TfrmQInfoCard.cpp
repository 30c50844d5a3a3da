/*
 * Shows and edits one card user's row in tabbed pages with a photo beside them. build() makes the
 * controls and binds each to a table field through m_fields, so that showing a row and collecting
 * it for a save both run over the bindings. The base dialog supplies the row and the button row,
 * and this class adds the checks, the saving, the pickers and the photo. A loaded photo or a
 * picked name stays in the dialog until SaveRow writes it. m_filling marks changes made by code,
 * so that they are not taken for the operator's.
 */
#include "shell/TfrmQInfoCard.h"

#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/LeaveBalance.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/CardPhoto.h"
#include "ui/FieldControls.h"
#include "ui/OpenerRegistry.h"
#include "ui/PhotoView.h"
#include "ui/TfrmSelData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Tells the base dialog which table, key and rights to work with. The lambdas hold the station by
// reference and ask for the rights anew at each call, so the station must outlive the dialog.
OneRowDescriptor cardDescriptor(Station &station)
{
    OneRowDescriptor d;
    d.caption = QStringLiteral("Card User Setting");
    d.station = &station;
    d.table = &TPortalisDB::UserTable;
    d.keyIndex = QStringLiteral("I_CARDNO");
    d.keyField = QStringLiteral("T_CARDNO");
    d.bar = OneRowDescriptor::Bar::BottomRow;
    d.closeAccepts = true;
    d.modifyRight = [&station] { return ItemGranted(station, 2, 2, 3); };
    // Upload needs both the operator's right and a registered form to open; either one missing
    // turns it off.
    d.uploadRight
        = [&station] { return CardUpdateGranted(station) && ItemOpenerRegistered(TfrmQInfoCard::CardUpdateKey); };
    d.reportRight = [] { return ItemOpenerRegistered(TfrmQInfoCard::CardReportKey); };
    return d;
}

} // namespace

TfrmQInfoCard::TfrmQInfoCard(Station &station, QWidget *owner)
    : OneRowDialog(cardDescriptor(station), owner)
    , m_station(station)
{
    setObjectName(QStringLiteral("frmQInfoCard"));
    build();
}

TfrmQInfoCard::~TfrmQInfoCard() = default;

// Runs once, from the constructor. The pages come first, then the photo panel and the buttons,
// then the connections, since those need the controls to exist.
void TfrmQInfoCard::build()
{
    // Sets the object name and hands the same pointer back with its type kept, so it can wrap a
    // new expression.
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    const auto rows = [](QFormLayout *form, std::initializer_list<std::pair<const char *, QWidget *>> list) {
        for (const auto &[label, control] : list)
            form->addRow(QLatin1String(label), control);
    };
    FieldControls &f = m_fields;
    const QStringList noYes { QStringLiteral("No"), QStringLiteral("Yes") };

    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    m_pages = named(new QTabWidget(this), "pgcCard");
    setPages(m_pages);
    body->addWidget(m_pages, 1);

    // Setup.
    auto *setup = named(new QWidget(m_pages), "tbsSetup");
    auto *setupForm = new QFormLayout(setup);
    // The controls bound with false are the ones that are read-only, plain labels, or switched by
    // SetEditMode itself.
    m_cardNo = f.bind("T_CARDNO", new QLineEdit(setup), "edtCardNo", false);
    m_cardNo->setReadOnly(true);
    m_staffN = f.edit(setup, "edtStaffN", "T_STAFFN", 35);
    QDateEdit *sDate = f.date(setup, "dtpSDate", "T_SDATE");
    QDateEdit *eDate = f.date(setup, "dtpEDate", "T_EDATE");
    auto *validation = named(new QGroupBox(QStringLiteral("Validation Date"), setup), "grbValidation");
    rows(new QFormLayout(validation), { { "From", sDate }, { "To", eDate } });
    QComboBox *eFlag = f.list(setup, "cmbEFlag", "T_ACTIVE", noYes);
    // The button's own text is the field's value: it shows the level's name and opens the picker
    // that replaces it.
    m_access = f.bind("T_ACCESS", new QPushButton(setup), "bbnAccess", false);
    m_fAccess = f.bind("T_FLRACC", new QPushButton(setup), "bbnFAccess", false);
    m_fAccess->setToolTip(QStringLiteral("Select Floor Accessibility"));
    QComboBox *smsFlag = f.list(setup, "cmbSMSEFlag", "T_SMSMODE", noYes);
    QSpinBox *dcmNo = f.number(setup, "speDCMNo", "T_DCMATCHNO", 255);
    m_cardType = f.bind("T_CARDTYPE", new QComboBox(setup), "cmbCardType", false);
    m_cardType->addItems({ QStringLiteral("Card Only"), QStringLiteral("Card + Finger Print") });
    QComboBox *gtMode = f.list(setup, "cmbGTMode", "T_GTMODE", noYes);
    m_gtShiftNo = f.bind("T_GTSHIFTNO", new QPushButton(setup), "bbnGTShiftNo", false);
    m_gtShiftNo->setToolTip(QStringLiteral("Select New Guard Tour Shift No."));
    rows(setupForm, { { "Card No", m_cardNo }, { "Staff Name", m_staffN } });
    setupForm->addRow(validation);
    rows(setupForm,
        { { "Enable Flag", eFlag }, { "Door Accessibility Level", m_access }, { "Floor Accessibility", m_fAccess },
            { "SMS User Enabled Flag", smsFlag }, { "Dual-Card Match No.", dcmNo }, { "Card User Mode", m_cardType },
            { "Guard Tour Mode", gtMode }, { "Guard Tour Shift No", m_gtShiftNo } });
    m_pages->addTab(setup, QStringLiteral("S&etup"));

    // Detail.
    auto *detail = named(new QWidget(m_pages), "tbsDetail");
    auto *detailForm = new QFormLayout(detail);
    // A name chosen with the button beside it.
    const auto picked = [&](const char *label, const char *editName, const char *buttonName, const char *field) {
        auto *row = new QHBoxLayout;
        auto *e = f.bind(field, new QLineEdit(detail), editName, false);
        // Cannot be typed into; the text changes through the button beside it or when a row is
        // shown.
        e->setReadOnly(true);
        auto *button = named(new QPushButton(QStringLiteral("..."), detail), buttonName);
        button->setFixedWidth(30);
        row->addWidget(e, 1);
        row->addWidget(button);
        detailForm->addRow(QLatin1String(label), row);
        return std::pair { e, button };
    };
    detailForm->addRow(QStringLiteral("Staff Code"), f.edit(detail, "edtStaffC", "T_STAFFC", 15));
    std::tie(m_dept, m_deptButton) = picked("Department", "edtDept", "bbnDept", "T_DEPART");
    std::tie(m_job, m_jobButton) = picked("Job Title", "edtJob", "bbnJob", "T_TITLE");
    // The edit is needed only in this method, as the target of its picker, so it gets no member;
    // the button does, for SetEditMode.
    const auto [wShiftNo, wShiftButton] = picked("Working Shift", "edtWShiftNo", "bbnWShiftNo", "T_SHIFT");
    m_wShiftButton = wShiftButton;
    m_deptButton->setProperty("tag", 1);
    m_jobButton->setProperty("tag", 2);
    detailForm->addRow(QStringLiteral("Allow Over Time"), f.list(detail, "cmbOTFlag", "T_OT", noYes));
    m_leave = f.edit(detail, "medLeave", "T_LEAVE", 6);
    m_lFor = f.edit(detail, "medLFor", "T_LFOR", 6);
    // A label and not an entry, since the balance is worked out from the two leave entries above.
    auto *lBal = f.bind("T_LBAL", new QLabel(detail), "pnlLBal", false);
    lBal->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lBal->setProperty("tag", 99);
    for (const auto &[label, value] : std::initializer_list<std::pair<const char *, QWidget *>> {
             { "Leave Entitlement", m_leave }, { "Leave B/F", m_lFor }, { "Leave Balance", lBal } }) {
        auto *row = new QHBoxLayout;
        row->addWidget(value);
        row->addWidget(new QLabel(QStringLiteral("Days"), detail));
        detailForm->addRow(QLatin1String(label), row);
    }
    // Made without a text; readSettings gives the caption, or hides the label with its entry when
    // there is none.
    m_user1Label = named(new QLabel(detail), "lblUser1");
    m_user2Label = named(new QLabel(detail), "lblUser2");
    m_user1 = f.edit(detail, "edtUser1", "T_USER1", 30);
    m_user2 = f.edit(detail, "edtUser2", "T_USER2", 30);
    for (QLabel *l : { m_user1Label, m_user2Label })
        l->setProperty("tag", 99);
    detailForm->addRow(m_user1Label, m_user1);
    detailForm->addRow(m_user2Label, m_user2);
    m_pages->addTab(detail, QStringLiteral("De&tail"));

    // Personal information.
    auto *personal = named(new QWidget(m_pages), "tbsPersonalInfo");
    rows(new QFormLayout(personal),
        { { "Date of Birth", f.date(personal, "dtpStaffDOB", "T_STAFFDOB") },
            { "Age", f.number(personal, "speStaffAge", "T_STAFFAGE", 99) },
            { "Address", f.bind("T_STAFFADD", new QPlainTextEdit(personal), "mmoAddress") },
            { "Vehicle No", f.edit(personal, "edtVehNo", "T_VEH", 20) },
            { "Identification No", f.edit(personal, "edtICNo", "T_STAFFIC", 12) },
            { "Contact No", f.edit(personal, "edtTelNo", "T_STAFFTEL", 30) } });
    m_pages->addTab(personal, QStringLiteral("&Personal Information"));

    // Finger print.
    auto *finger = named(new QWidget(m_pages), "tbsFinger");
    auto *fingerForm = new QFormLayout(finger);
    // The list is No, Yes, so index 1 is the one cmbFPMasterChange looks for.
    m_fpMaster = f.list(finger, "cmbFPMaster", "T_FPMAST", noYes);
    QComboBox *fpDualType
        = f.list(finger, "cmbFPDualType", "T_DUALFPMAST", { QStringLiteral("Normal"), QStringLiteral("Master") });
    auto *retrieved = named(new QGroupBox(QStringLiteral("Last Retrieved Detail"), finger), "grbRetrieved");
    m_fpuid = f.bind("T_RX7000_FPID", new QLineEdit(retrieved), "edtFPUID", false);
    m_fpuid->setEnabled(false);
    rows(new QFormLayout(retrieved), { { "Finger Print User ID (FID)", m_fpuid } });
    rows(fingerForm, { { "Finger Print Master Mode", m_fpMaster }, { "Dual-Mode FP User Type", fpDualType } });
    fingerForm->addRow(retrieved);
    m_pages->addTab(finger, QStringLiteral("F&inger Print"));

    // Photo.
    m_photoPanel = named(new QGroupBox(QStringLiteral("Photo here!"), this), "pnlPhoto");
    auto *photoLayout = new QVBoxLayout(m_photoPanel);
    m_imgPhoto = named(new PhotoView(m_photoPanel), "imgPhoto");
    m_imgPhoto->setFixedSize(150, 180);
    m_load = named(new QPushButton(QStringLiteral("&Load Photo"), m_photoPanel), "bbnLoad");
    m_reset = named(new QPushButton(QStringLiteral("&Reset Photo"), m_photoPanel), "bbnReset");
    for (QWidget *w :
        { static_cast<QWidget *>(m_imgPhoto), static_cast<QWidget *>(m_load), static_cast<QWidget *>(m_reset) })
        photoLayout->addWidget(w);
    photoLayout->addStretch(1);
    body->addWidget(m_photoPanel);
    layout->addLayout(body, 1);
    layout->addLayout(makeButtonRow());
    setModifyFocus(m_staffN);

    // Captures its arguments by copy, because the lambda runs on a click, when they are long gone.
    // The last one is the control that receives the chosen name.
    const auto pickOn = [this](QPushButton *button, const char *key, StationTable TPortalisDB::*table, QWidget *into) {
        connect(button, &QPushButton::clicked, this, [=, this] { pick(QLatin1String(key), table, into); });
    };
    pickOn(m_access, "TfrmSltAccData", &TPortalisDB::AccessTable, m_access);
    pickOn(m_fAccess, "TfrmSltFaData", &TPortalisDB::FlrAccTable, m_fAccess);
    pickOn(m_gtShiftNo, "TfrmSltGTShData", &TPortalisDB::GTShiftTable, m_gtShiftNo);
    pickOn(m_wShiftButton, "TfrmSltWSData", &TPortalisDB::TimeAttSettingListTable, wShiftNo);
    connect(m_deptButton, &QPushButton::clicked, this, [this] { bbnDeptClick(1); });
    connect(m_jobButton, &QPushButton::clicked, this, [this] { bbnDeptClick(2); });
    // This signal comes for changes made by code as well as for the operator's, which is why the
    // handler tests m_filling.
    connect(m_fpMaster, &QComboBox::currentIndexChanged, this, &TfrmQInfoCard::cmbFPMasterChange);
    connect(m_load, &QPushButton::clicked, this, &TfrmQInfoCard::bbnLoadClick);
    connect(m_reset, &QPushButton::clicked, this, &TfrmQInfoCard::bbnResetClick);
    // Last, because it switches controls of every kind made above.
    SetEditMode(false);
}

void TfrmQInfoCard::FormActivate()
{
    // The row and the settings are read when the dialog is first shown.
    if (m_activated)
        return;
    // Set before the reading starts, so an activation that follows an error box from readSettings
    // does not read everything again.
    m_activated = true;
    // Goes before the base call, since ShowRow needs to know whether photos are shown.
    readSettings();
    OneRowDialog::FormActivate();
}

void TfrmQInfoCard::readSettings()
{
    // When the settings cannot be read, the error is shown and the dialog goes on with the values
    // of a fresh QuickCardSettings.
    QuickCardSettings settings;
    try {
        settings = ReadQuickCardSettings(m_station.portalisDB().ParamTable);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    const std::tuple<QLabel *, QLineEdit *, QString> users[]
        = { { m_user1Label, m_user1, settings.user1 }, { m_user2Label, m_user2, settings.user2 } };
    for (const auto &[label, edit, caption] : users) {
        label->setText(caption);
        // A caption that is empty or only spaces means the field is not in use, so its label and
        // entry both disappear. The entry remains bound to its field.
        label->setVisible(!caption.trimmed().isEmpty());
        edit->setVisible(!caption.trimmed().isEmpty());
    }
    m_photoShown = settings.photos;
    m_photoPanel->setVisible(m_photoShown);
}

void TfrmQInfoCard::ShowRow()
{
    StationTable &t = rowTable();
    if (!t.isOpen() || !t.hasRecord())
        return;
    // On a database error the photo is left alone too, so the picture is not changed for a card
    // whose fields could not be shown.
    try {
        showFields();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    // Uses the card number that showFields has just put into the control, so it has to come after
    // it. With photos turned off, any picture still held is dropped.
    if (m_photoShown)
        m_photo.show(m_station, m_cardNo->text().trimmed());
    else
        m_photo.clear();
    showPicture();
}

void TfrmQInfoCard::showFields(const QStringList &fields)
{
    // Read before the flag is set, so an error from the table leaves m_filling as it was.
    const CardFieldTexts texts = ShownCardFields(rowTable());
    // The earlier value is put back instead of false, so a call made while filling is already
    // under way does not end it too soon.
    const bool filling = m_filling;
    m_filling = true;
    m_fields.show(texts, fields);
    m_filling = filling;
}

// Brings the view in line with m_photo; it has to follow each load, reset or change of row.
// Without an image the view is hidden, not shown empty.
void TfrmQInfoCard::showPicture()
{
    if (m_photo.image().isNull()) {
        m_imgPhoto->clear();
        m_imgPhoto->hide();
    } else {
        m_imgPhoto->setPhoto(m_photo.image());
        m_imgPhoto->show();
    }
}

void TfrmQInfoCard::SetEditMode(bool editing)
{
    // Each change of mode goes back to the Setup page.
    m_pages->setCurrentIndex(0);
    // Comes before the single lines below, which then have the last word on their own controls.
    m_fields.setEditing(editing);
    m_deptButton->setEnabled(editing);
    m_jobButton->setEnabled(editing);
    // The pickers of forms not yet in the program stay disabled.
    m_access->setEnabled(editing && OpenerRegistered(QStringLiteral("TfrmSltAccData")));
    // A picker needs edit mode and a registered opener; without the opener its button would have
    // nothing to open.
    m_fAccess->setEnabled(editing && OpenerRegistered(QStringLiteral("TfrmSltFaData")));
    m_gtShiftNo->setEnabled(editing && OpenerRegistered(QStringLiteral("TfrmSltGTShData")));
    m_wShiftButton->setEnabled(editing && OpenerRegistered(QStringLiteral("TfrmSltWSData")));
    // With photos turned off in the settings the panel is hidden, and its buttons stay disabled in
    // edit mode as well.
    m_load->setEnabled(editing && m_photoShown);
    m_reset->setEnabled(editing && m_photoShown);
    // These two are disabled in both modes: the operator can see the card type and the finger ID
    // here but not change them.
    m_cardType->setEnabled(false);
    m_fpuid->setEnabled(false);
}

// ---------------------------------------------------------------- Save

bool TfrmQInfoCard::SaveChecks()
{
    // Leave texts that are no numbers are refused before anything changes,
    // the entry named.
    const auto refuse = [this](QLineEdit *e, const QString &why) {
        ShowError(why, this);
        // The entry's parent is its tab page. The page is brought to the front first, so that the
        // operator sees the entry that gets the focus.
        m_pages->setCurrentWidget(e->parentWidget());
        e->setFocus();
        return false;
    };
    const std::pair<QLineEdit *, const char *> leaves[] = { { m_leave, "Leave Entitlement" }, { m_lFor, "Leave B/F" } };
    // Past this loop both texts are known to be numbers, which is what allows the results to be
    // dereferenced below without another test.
    for (const auto &[e, caption] : leaves)
        if (!ParseLeaveDays(e->text()))
            return refuse(e,
                Translate(QStringLiteral("Invalid data entry!"))
                    + QStringLiteral(" (%1)").arg(Translate(QLatin1String(caption))));
    // The balance is written from both: one its field cannot hold refuses
    // them, both named, instead of a field the operator never typed in.
    StationTable &t = rowTable();
    if (!t.isOpen())
        return true; // Save tells of the table
    try {
        // Worked out here as a trial from the entitlement, the days brought forward and the leave
        // already taken; nothing is written yet.
        const QString balance = LeaveBalanceText(*ParseLeaveDays(m_leave->text()), *ParseLeaveDays(m_lFor->text()),
            AnnualLeaveTaken(m_station.portalisDB().SysDataPath(), m_cardNo->text().trimmed()));
        // An empty answer means the balance fits its field. Otherwise the message names the whole
        // sum: a balance text of 1200 reads "(Leave Entitlement + Leave B/F = Leave Balance
        // 1200)", in the operator's language.
        if (!t.fieldByName(QStringLiteral("T_LBAL")).def().wholeTextFault(balance).isEmpty())
            return refuse(m_leave,
                Translate(QStringLiteral("Invalid data entry!"))
                    + QStringLiteral(" (%1 + %2 = %3 %4)")
                          .arg(Translate(QStringLiteral("Leave Entitlement")), Translate(QStringLiteral("Leave B/F")),
                              Translate(QStringLiteral("Leave Balance")), balance));
    } catch (const DbfError &error) {
        // A balance that could not be checked stops the save, just as a wrong one does.
        ShowError(error.message(), this);
        return false;
    }
    return true;
}

// Goes in the order of finding the row, checking the finger ID, writing the row and writing the
// photo. Each of the first three steps can end the save before the photo is touched.
OneRowDialog::Saved TfrmQInfoCard::SaveRow()
{
    // The table is shared and may stand on another row by now, so the card is looked up before
    // anything else.
    if (!findRowAgain())
        return Saved::RowGone;
    QString holder;
    try {
        // Looks for another card that has this finger ID; the card's own number is passed along so
        // that its own row is not taken for a clash.
        holder = FingerIdHolder(rowTable(), m_fpuid->text().trimmed(), m_cardNo->text().trimmed());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return Saved::No;
    }
    if (!holder.isEmpty()) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Finger ID Record already existed!"), QStringLiteral("Record : (") + holder + u')' }, 1,
            this);
        return Saved::No;
    }
    StationTable &t = rowTable();
    try {
        // The search above was given the same table and may have moved it, so the row is found
        // once more just before the write.
        if (!findRowAgain())
            return Saved::RowGone;
        // Lives until the end of the try block and so covers the whole of SaveCardRow.
        const DbfWholeTextOnly whole(t);
        SaveCardRow(m_station, t, m_fields.collect(), &shownRow());
    } catch (const DbfError &error) {
        return saveFailed(t, error);
    }
    // Follows the row, so no photo is stored for a card that failed to save. A photo that cannot
    // be written is reported, but the result is still Yes because the row has been stored. The
    // file goes under the card number filled with zeros to ten characters.
    if (m_photoShown && !m_photo.save(m_station, PadString(true, 10, m_cardNo->text().trimmed(), u'0')))
        ShowError(QStringLiteral("Unable to save image!"), this);
    return Saved::Yes;
}

// ---------------------------------------------------------------- Report and Upload

void TfrmQInfoCard::Report()
{
    StationTable &t = rowTable();
    // A closed or empty table gets a message; a row that is merely gone ends below without one
    // from this method.
    if (!t.isOpen() || t.recordCount() == 0) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    // Also puts the table on this card's row, from which the card number is read next.
    if (!findRowAgain())
        return;
    // The report options open preset from this card, captioned after this dialog.
    OpenRegisteredFor(CardReportKey, this, t.fieldByName(QStringLiteral("T_CARDNO")).asString());
}

void TfrmQInfoCard::Upload()
{
    StationTable &t = rowTable();
    // Tested from left to right, so the row is looked up only in an open table that has a record.
    if (!t.isOpen() || !t.hasRecord() || !findRowAgain())
        return;
    OpenRegisteredFor(CardUpdateKey, this, t.fieldByName(QStringLiteral("T_CARDNO")).asString());
}

void TfrmQInfoCard::AfterUpload()
{
    // The card update may have retrieved the finger ID.
    try {
        // Limited to the three finger print fields, so the other controls keep what they show.
        showFields({ QStringLiteral("T_FPMAST"), QStringLiteral("T_DUALFPMAST"), QStringLiteral("T_RX7000_FPID") });
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

// ---------------------------------------------------------------- pickers

void TfrmQInfoCard::pick(const QString &key, StationTable TPortalisDB::*table, QWidget *target)
{
    // The table comes as a pointer to a member of the database object, so one method serves all
    // four pickers.
    StationTable &picked = m_station.portalisDB().*table;
    // An opener that takes an item is preferred and gets the current name to start from; otherwise
    // the form opens without one.
    const bool ok = ItemOpenerRegistered(key) ? OpenRegisteredFor(key, this, FieldControls::text(target).trimmed())
                                              : OpenRegistered(key, this);
    // The picker's choice is taken from the table's current row, so nothing may move that table in
    // between. When the picker reports no success, the control keeps its text.
    if (ok && picked.isOpen() && picked.hasRecord())
        FieldControls::setText(target, picked.fieldByName(QStringLiteral("T_NAME")).asString());
}

// One dialog serves both lists: tag 1 is the department, any other value the job title.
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
    // The right to add a name is the first character of the rights text for departments and the
    // second for job titles. A text that is too short counts as "0".
    picker.showAddNew(index <= rights.size() ? rights.at(index - 1) : QChar(u'0'));
    if (picker.exec() != QDialog::Accepted)
        return;
    const QString name = picker.fieldValue(QStringLiteral("T_NAME"));
    (dept ? m_dept : m_job)->setText(name);
}

void TfrmQInfoCard::cmbFPMasterChange()
{
    // Goes on only when the operator has just chosen Yes; rows being filled in and a change back
    // to No pass freely.
    if (m_filling || m_fpMaster->currentIndex() != 1)
        return;
    const int count = m_station.globals().FingerprintMasterCount;
    // The count is that of the masters already there, so a count equal to the limit already
    // refuses one more.
    if (count < FingerprintMasterLimit)
        return;
    ShowMessageBox(ProductName(),
        { QStringLiteral("Maximum Finger Print Master User limit exceeded!"),
            Translate(QStringLiteral("Total:")) + u' ' + QString::number(count) },
        1, this);
    // Setting the index raises the same signal again; the flag makes that inner call return at
    // once.
    m_filling = true;
    m_fpMaster->setCurrentIndex(0);
    m_filling = false;
    m_fpMaster->setFocus();
}

// ---------------------------------------------------------------- photo

void TfrmQInfoCard::bbnLoadClick()
{
    // An empty path means no file was chosen, and the present photo stays.
    const QString path = ChoosePictureFile(this);
    if (!path.isEmpty())
        LoadPhotoFile(path);
}

void TfrmQInfoCard::LoadPhotoFile(const QString &path)
{
    // The image is only held in memory here; SaveRow stores it. After a failed load the view is
    // not refreshed.
    if (!m_photo.load(path)) {
        ShowError(QStringLiteral("Unable to load image!"), this);
        return;
    }
    showPicture();
}

void TfrmQInfoCard::bbnResetClick()
{
    // Like a load, this affects the dialog's own copy; the stored photo is dealt with when SaveRow
    // calls save.
    m_photo.reset();
    showPicture();
}
