/*
 * Builds a two-page dialog of card user filters, turns the chosen filters into a database
 * condition and previews one of three reports from it. Each criterion pairs its controls with a
 * "Don't Care" box, and selection() reads those same controls back, so a criterion lives in both a
 * build method and selection(). PresetCard can fill the controls from one card's row before the
 * dialog is shown. OK runs runReport, which either selects rows into the caller's work query or
 * filters the fingerprint form's own table. FormShow must run before a detail report, since it
 * loads the user-defined captions which that report receives.
 */
#include "cards/TfrmSelRepCard.h"

#include "cards/TR_CardDetailForm.h"
#include "cards/TR_CardFPSumForm.h"
#include "cards/TR_CardSumForm.h"
#include "dbase/DbfQuery.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/ReportSelection.h"
#include "ui/SectionWidth.h"
#include "ui/TSltTagDescForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Both the lookup in PresetCard and the selects in runReport name the table through this constant,
// so they read the same file.
const QString kUserFile = QStringLiteral("Kx7USER.DBF");

// Returns the widget with its concrete type, so that creating, naming and storing it fit in one
// expression.
template<typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The current index is set before the combo is returned, so signals which a caller connects
// afterwards do not fire for the initial choice.
QComboBox *makeChoice(QWidget *parent, const char *name, const QStringList &items, int current = 0)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->addItems(items);
    combo->setCurrentIndex(current);
    return combo;
}

// The order matters: yn() and PresetCard treat index 0 as "N" and index 1 as "Y".
QStringList noYes()
{
    return { QStringLiteral("No"), QStringLiteral("Yes") };
}

// Goes by index, not by text, so it also serves the "Normal"/"Master" combo, where "Master" gives
// "Y". A combo without a current item gives "N".
QString yn(const QComboBox *combo)
{
    return combo->currentIndex() == 1 ? QStringLiteral("Y") : QStringLiteral("N");
}

// One row of a group: label, the criterion's controls, its "Don't Care" box.
// The controls of a row share one column, side by side, so that a wide
// control of one row (a whole name) does not widen a column of every other.
void addRow(QGridLayout *grid, const QString &label, const QList<QWidget *> &controls, QCheckBox *box)
{
    // Appends below what the grid already holds. An empty QGridLayout already counts one row, so
    // the first criterion lands in row 1 and row 0 stays empty.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label), row, 0);
    auto *line = new QHBoxLayout;
    for (QWidget *control : controls)
        line->addWidget(control);
    // The stretch takes up the spare width, so the controls stay packed to the left.
    line->addStretch(1);
    grid->addLayout(line, row, 1);
    // Rows without a box of their own pass null, such as the second name row and "List By".
    if (box)
        grid->addWidget(box, row, 2);
}

} // namespace

TfrmSelRepCard::TfrmSelRepCard(DbfQuery &qryWork, QWidget *owner)
    : PromptDialog(owner)
    , m_qryWork(qryWork)
{
    setObjectName(QStringLiteral("frmSelRepCard"));
    setWindowTitle(QStringLiteral("Card User Report Options Setting"));

    m_pages = named(new QTabWidget(this), "pgcSelRep");
    auto *setup = named(new QWidget, "tbsSetup");
    auto *detail = named(new QWidget, "tbsDetail");
    m_pages->addTab(setup, QStringLiteral("S&etup"));
    m_pages->addTab(detail, QStringLiteral("De&tail"));
    // The Setup page connects cmbReportChange, which uses the fingerprint controls of the Detail
    // page. Both pages must therefore be built before anything changes the report choice.
    buildSetupPage(setup);
    buildDetailPage(detail);

    QPushButton *ok = makeOkButton([this] { bbnOKClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(makeCancelButton());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
}

// The query belongs to the caller and is only borrowed here. Closing it ends the selection
// together with the dialog, so its rows must not be used after that.
TfrmSelRepCard::~TfrmSelRepCard()
{
    m_qryWork.close();
}

// Each criterion follows the same steps: make the box and the controls, tie them with
// BindDontCare, then add the row. The card and name bounds go through a ReportRange, which later
// supplies their condition to selection().
void TfrmSelRepCard::buildSetupPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);

    m_chbSelAllCard = MakeDontCareBox(page, "chbSelAllCard", 1, false);
    m_bbnFrCard = MakeCardBoundButton(page, "bbnFrCard", 1, false);
    m_bbnToCard = MakeCardBoundButton(page, "bbnToCard", 2, true);
    m_cards = new ReportRange(ReportRange::CardNo, m_bbnFrCard, m_bbnToCard, this);
    m_cards->connectPicker(m_bbnFrCard, true);
    m_cards->connectPicker(m_bbnToCard, false);
    BindDontCare(m_chbSelAllCard, { m_bbnFrCard, m_bbnToCard });
    addRow(grid, QStringLiteral("Card No"), { m_bbnFrCard, m_bbnToCard }, m_chbSelAllCard);

    m_chbSelAllCName = MakeDontCareBox(page, "chbSelAllCName", 2);
    m_edtFrCName = named(new QLineEdit(QStringLiteral("Unlisted User"), page), "edtFrCName");
    m_edtToCName = named(new QLineEdit(QStringLiteral("Unlisted User"), page), "edtToCName");
    for (QLineEdit *edit : { m_edtFrCName, m_edtToCName }) {
        // The names are read-only because they come from the pickers or from PresetCard, not from
        // typing.
        edit->setReadOnly(true);
        // A name as long as the card user table holds shows whole.
        ShowWhole(edit, WidestValue(FieldWidth(QStringLiteral("Kx7USER"), QStringLiteral("T_STAFFN"))));
    }
    auto *bbnFrCName = named(new QPushButton(QStringLiteral("..."), page), "bbnFrCName");
    auto *bbnToCName = named(new QPushButton(QStringLiteral("..."), page), "bbnToCName");
    bbnFrCName->setProperty("tag", 3);
    bbnToCName->setProperty("tag", 4);
    m_names = new ReportRange(ReportRange::StaffName, m_edtFrCName, m_edtToCName, this);
    m_names->connectPicker(bbnFrCName, true);
    m_names->connectPicker(bbnToCName, false);
    // The picker buttons are bound rather than the edits, as the edits accept no typing anyway.
    BindDontCare(m_chbSelAllCName, { bbnFrCName, bbnToCName });
    addRow(grid, QStringLiteral("Card Name"), { m_edtFrCName, bbnFrCName }, m_chbSelAllCName);
    addRow(grid, QString(), { m_edtToCName, bbnToCName }, nullptr);

    m_chbSelAllDate = MakeDontCareBox(page, "chbSelAllDate", 3);
    m_dtpFrDate = makeDatePicker("dtpFrDate");
    m_dtpToDate = makeDatePicker("dtpToDate");
    BindDontCare(m_chbSelAllDate, { m_dtpFrDate, m_dtpToDate });
    addRow(grid, QStringLiteral("Validation Date"), { m_dtpFrDate, m_dtpToDate }, m_chbSelAllDate);

    m_cmbListBy = makeChoice(page, "cmbListBy",
        { QStringLiteral("Card No"), QStringLiteral("Staff Code"), QStringLiteral("Staff Name"),
            QStringLiteral("Department"), QStringLiteral("Job Title") });
    addRow(grid, QStringLiteral("List By"), { m_cmbListBy }, nullptr);
    m_cmbReport = makeChoice(
        page, "cmbReport", { QStringLiteral("Summary"), QStringLiteral("Detail"), QStringLiteral("FP Detail") });
    // Both signals are needed: activated also comes when the user picks the same entry again,
    // which restores the "Finger Print" tick after a change by hand, while currentIndexChanged
    // also covers changes made by code.
    connect(m_cmbReport, &QComboBox::activated, this, &TfrmSelRepCard::cmbReportChange);
    connect(m_cmbReport, &QComboBox::currentIndexChanged, this, &TfrmSelRepCard::cmbReportChange);
    addRow(grid, QStringLiteral("Report"), { m_cmbReport }, nullptr);

    m_chbSelAllDrAcc = MakeDontCareBox(page, "chbSelAllDrAcc", 4);
    m_bbnDrAcc = named(new QPushButton(QStringLiteral("000"), page), "bbnDrAcc");
    // The table is passed as a pointer to member, so pickLevel looks it up in the database object
    // at the time of the click.
    connect(m_bbnDrAcc, &QPushButton::clicked, this,
        [this] { pickLevel(QStringLiteral("TfrmSltAccData"), &TPortalisDB::AccessTable, m_bbnDrAcc); });
    BindDontCare(m_chbSelAllDrAcc, { m_bbnDrAcc });
    addRow(grid, QStringLiteral("Door"), { m_bbnDrAcc }, m_chbSelAllDrAcc);
    m_chbSelAllFlrAcc = MakeDontCareBox(page, "chbSelAllFlrAcc", 5);
    m_bbnFlrAcc = named(new QPushButton(QStringLiteral("000"), page), "bbnFlrAcc");
    connect(m_bbnFlrAcc, &QPushButton::clicked, this,
        [this] { pickLevel(QStringLiteral("TfrmSltFaData"), &TPortalisDB::FlrAccTable, m_bbnFlrAcc); });
    BindDontCare(m_chbSelAllFlrAcc, { m_bbnFlrAcc });
    addRow(grid, QStringLiteral("Floor"), { m_bbnFlrAcc }, m_chbSelAllFlrAcc);
}

void TfrmSelRepCard::buildDetailPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    // Builds one read-only text row with its picker button. The box and the edit come back through
    // reference parameters, which fill the members, and the button is returned so that the caller
    // can connect its own picker. Capturing by reference is fine here because the lambda runs only
    // within this method; the click handlers below outlive it and so capture only this.
    const auto textWithPicker = [&](const char *check, int tag, const char *edit, const char *button,
                                    const QString &label, QCheckBox *&box, QLineEdit *&text) {
        box = MakeDontCareBox(page, check, tag);
        text = named(new QLineEdit(QStringLiteral("N/A"), page), edit);
        text->setReadOnly(true);
        auto *picker = named(new QPushButton(QStringLiteral("..."), page), button);
        BindDontCare(box, { picker });
        addRow(grid, label, { text, picker }, box);
        return picker;
    };
    QPushButton *bbnSelDept = textWithPicker(
        "chbSelAllDept", 6, "edtDept", "bbnSelDept", QStringLiteral("Department"), m_chbSelAllDept, m_edtDept);
    bbnSelDept->setProperty("tag", 1);
    // The picker starts from the department now shown; cancelling it leaves the text as it was.
    connect(bbnSelDept, &QPushButton::clicked, this, [this] {
        TSltTagDescForm picker(this);
        picker.bindTo(TSltTagDescForm::List::Departments, m_edtDept->text());
        if (picker.exec() == QDialog::Accepted)
            m_edtDept->setText(picker.fieldValue(QStringLiteral("T_NAME")));
    });
    QPushButton *bbnSelJob = textWithPicker(
        "chbSelAllJob", 7, "edtJob", "bbnSelJob", QStringLiteral("Job Title"), m_chbSelAllJob, m_edtJob);
    bbnSelJob->setProperty("tag", 2);
    connect(bbnSelJob, &QPushButton::clicked, this, [this] {
        TSltTagDescForm picker(this);
        picker.bindTo(TSltTagDescForm::List::JobTitles, m_edtJob->text());
        if (picker.exec() == QDialog::Accepted)
            m_edtJob->setText(picker.fieldValue(QStringLiteral("T_NAME")));
    });
    QPushButton *bbnSelWShift = textWithPicker("chbSelAllWShift", 8, "edtWShift", "bbnSelWShift",
        QStringLiteral("Working Shift"), m_chbSelAllWShift, m_edtWShift);
    // This picker is opened by its registered key, so the choice is not read from the dialog but
    // from the row on which the shared table stands afterwards.
    connect(bbnSelWShift, &QPushButton::clicked, this, [this] {
        if (!OpenRegisteredFor(QStringLiteral("TfrmSltWSData"), this, m_edtWShift->text().trimmed()))
            return;
        StationTable &t = PortalisDB().TimeAttSettingListTable;
        if (t.isOpen() && t.hasRecord())
            m_edtWShift->setText(t.fieldByName(QStringLiteral("T_NAME")).asString());
    });

    m_chbSelCardStatus = MakeDontCareBox(page, "chbSelCardStatus", 9);
    m_cmbCardStatus = makeChoice(page, "cmbCardStatus", noYes());
    BindDontCare(m_chbSelCardStatus, { m_cmbCardStatus });
    addRow(grid, QStringLiteral("Card Enabled Flag"), { m_cmbCardStatus }, m_chbSelCardStatus);
    m_chbSelSMS = MakeDontCareBox(page, "chbSelSMS", 10);
    m_cmbSelSMS = makeChoice(page, "cmbSelSMS", noYes());
    BindDontCare(m_chbSelSMS, { m_cmbSelSMS });
    addRow(grid, QStringLiteral("SMS User Enabled Flag"), { m_cmbSelSMS }, m_chbSelSMS);
    m_chbSelDualCard = MakeDontCareBox(page, "chbSelDualCard", 11);
    m_speDualNo = named(new QSpinBox(page), "speDualNo");
    // The top value of 255 fits the three digits to which selection() pads the number.
    m_speDualNo->setRange(0, 255);
    // Needed for the blank check: eventFilter must see the focus leave before the spin box handles
    // it.
    m_speDualNo->installEventFilter(this);
    BindDontCare(m_chbSelDualCard, { m_speDualNo });
    addRow(grid, QStringLiteral("Dual-Card Match No"), { m_speDualNo }, m_chbSelDualCard);
    m_chbSelCardType = MakeDontCareBox(page, "chbSelCardType", 0);
    // The index itself is the value compared with T_CARDTYPE, 0 or 1, so entries must not be
    // reordered. The initial choice is the second entry.
    m_cmbCardType
        = makeChoice(page, "cmbCardType", { QStringLiteral("Card Only"), QStringLiteral("Card + Finger Print") }, 1);
    BindDontCare(m_chbSelCardType, { m_cmbCardType });
    addRow(grid, QStringLiteral("Card User Mode"), { m_cmbCardType }, m_chbSelCardType);

    // The tick does two jobs: it shows the group, and it makes selection() apply the group's
    // conditions. The mode combo therefore needs no "Don't Care" box of its own.
    m_chbSelGTour = named(new QCheckBox(QStringLiteral("Guard Tour"), page), "chbSelGTour");
    m_chbSelGTour->setChecked(true);
    m_grbGTour = named(new QGroupBox(page), "grbGTour");
    m_cmbSelGTour = makeChoice(m_grbGTour, "cmbSelGTour", noYes());
    m_chbSelAllGTShift = MakeDontCareBox(m_grbGTour, "chbSelAllGTShift", 12);
    m_bbnGTShift = named(new QPushButton(QStringLiteral("000"), m_grbGTour), "bbnGTShift");
    connect(m_bbnGTShift, &QPushButton::clicked, this,
        [this] { pickLevel(QStringLiteral("TfrmSltGTShData"), &TPortalisDB::GTShiftTable, m_bbnGTShift); });
    BindDontCare(m_chbSelAllGTShift, { m_bbnGTShift });
    auto *gtour = new QGridLayout(m_grbGTour);
    addRow(gtour, QStringLiteral("Guard Tour Mode"), { m_cmbSelGTour }, nullptr);
    addRow(gtour, QStringLiteral("Guard Tour Shift No"), { m_bbnGTShift }, m_chbSelAllGTShift);
    connect(m_chbSelGTour, &QCheckBox::toggled, m_grbGTour, &QWidget::setVisible);

    m_chbFPrint = named(new QCheckBox(QStringLiteral("Finger Print"), page), "chbFPrint");
    m_chbFPrint->setChecked(true);
    m_grbFPrint = named(new QGroupBox(page), "grbFPrint");
    m_cmbFMaster = makeChoice(m_grbFPrint, "cmbFMaster", noYes());
    // selection() compares this choice as "Y" or "N", with "Master" as "Y".
    m_cmbFDUal = makeChoice(m_grbFPrint, "cmbFDUal", { QStringLiteral("Normal"), QStringLiteral("Master") });
    auto *fprint = new QGridLayout(m_grbFPrint);
    addRow(fprint, QStringLiteral("Master Mode"), { m_cmbFMaster }, nullptr);
    addRow(fprint, QStringLiteral("Dual-Mode User Type"), { m_cmbFDUal }, nullptr);
    connect(m_chbFPrint, &QCheckBox::toggled, m_grbFPrint, &QWidget::setVisible);

    // Taken once, since rowCount grows as the widgets below are added.
    const int row = grid->rowCount();
    grid->addWidget(m_chbSelGTour, row, 0);
    grid->addWidget(m_grbGTour, row + 1, 0, 1, 5);
    grid->addWidget(m_chbFPrint, row + 2, 0);
    grid->addWidget(m_grbFPrint, row + 3, 0, 1, 5);
}

// The toggled connections act only when a tick changes, so the visibility of both groups is set
// here to match the ticks as they stand.
void TfrmSelRepCard::FormShow()
{
    m_pages->setCurrentIndex(0);
    m_grbGTour->setVisible(m_chbSelGTour->isChecked());
    m_grbFPrint->setVisible(m_chbFPrint->isChecked());
    PromptDialog::FormShow();
    FormActivate();
}

void TfrmSelRepCard::FormActivate()
{
    // Cleared first, so that a closed table, an absent field, an empty table or an error leaves
    // both flags off.
    UserDef = TUserDefRec();
    try {
        StationTable &params = PortalisDB().ParamTable;
        if (!params.isOpen() || !params.hasField(QStringLiteral("T_USERDEF1")))
            return;
        params.first();
        if (params.eof())
            return;
        UserDef.Caption1 = params.fieldByName(QStringLiteral("T_USERDEF1")).asString();
        UserDef.Caption2 = params.fieldByName(QStringLiteral("T_USERDEF2")).asString();
        // Flags are set only after both captions have been read, so an error in either read leaves
        // both off. A caption of blanks alone counts as none.
        UserDef.Flag1 = !UserDef.Caption1.trimmed().isEmpty();
        UserDef.Flag2 = !UserDef.Caption2.trimmed().isEmpty();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

bool TfrmSelRepCard::eventFilter(QObject *watched, QEvent *event)
{
    // Before the spin box puts its last value back into a blank text.
    if (watched == m_speDualNo && event->type() == QEvent::FocusOut)
        speDualNoExit();
    // The event is passed on even after a blank was reported, so the spin box still does its own
    // focus handling.
    return PromptDialog::eventFilter(watched, event);
}

void TfrmSelRepCard::speDualNoExit()
{
    // The inner line edit is searched for as a child because QAbstractSpinBox keeps its lineEdit()
    // accessor protected. The text must be examined directly, since value() still returns a number
    // when the text is blank.
    auto *edit = m_speDualNo->findChild<QLineEdit *>();
    if (!edit || !edit->text().trimmed().isEmpty())
        return;
    ShowError(QStringLiteral("Invalid blank data entry!"), this);
    m_speDualNo->setValue(0);
    // The text is written as well as the value, so the field shows 0 even where the value was 0
    // already.
    edit->setText(QStringLiteral("0"));
    m_speDualNo->setFocus();
}

void TfrmSelRepCard::cmbReportChange()
{
    m_chbFPrint->setChecked(m_cmbReport->currentIndex() == 2);
    // Set directly as well, because toggled stays silent when the tick does not change.
    m_grbFPrint->setVisible(m_chbFPrint->isChecked());
}

// The picker reports its choice through the table's current row, whose T_NAME becomes the button
// text. That text is what selection() compares, so the button is the store of the value and not
// just its display. If the picker returns false, the old text stays.
void TfrmSelRepCard::pickLevel(const QString &key, StationTable TPortalisDB::*table, QPushButton *button)
{
    if (!OpenRegistered(key, this))
        return;
    StationTable &t = PortalisDB().*table;
    try {
        if (t.isOpen() && t.hasRecord())
            button->setText(t.fieldByName(QStringLiteral("T_NAME")).asString());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

// The lookup is finished before any control is touched, so a card that is not found, or a database
// error, returns false with the dialog unchanged. A table object of its own, opened read-only,
// does the search.
bool TfrmSelRepCard::PresetCard(const QString &cardNo)
{
    DbfTable users;
    // The index is searched with ten characters, zero-filled on the left: "12345" becomes
    // "0000012345". A longer number is not cut.
    const QString card = cardNo.trimmed().rightJustified(10, u'0');
    try {
        users.open(PortalisDB().SysDataPath(), kUserFile, FindTableDef(kUserFile)->indexes, DbfTable::ReadOnly);
        users.setIndex(QStringLiteral("I_CARDNO"));
        if (!users.findKey(card))
            return false;
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return false;
    }
    const auto text = [&](const char *name) { return users.fieldByName(QLatin1String(name)).asString(); };
    // Only exactly "Y" selects the second entry; a blank or other value counts as No.
    const auto yes = [&](const char *name) { return text(name) == u"Y" ? 1 : 0; };
    // The same value at both ends narrows the range to this one card; the names are treated
    // likewise.
    m_cards->setBounds(text("T_CARDNO"), text("T_CARDNO"));
    m_names->setBounds(text("T_STAFFN"), text("T_STAFFN"));
    // Both dates add to one list, so unreadable ones are reported together after the two controls
    // are set.
    QStringList unreadable;
    m_dtpFrDate->setDate(ShownYMDDate(text("T_SDATE"), QStringLiteral("Validation Date"), unreadable));
    m_dtpToDate->setDate(ShownYMDDate(text("T_EDATE"), QStringLiteral("Validation Date"), unreadable));
    TellUnreadableDates(unreadable, this);
    m_bbnDrAcc->setText(text("T_ACCESS"));
    m_bbnFlrAcc->setText(text("T_FLRACC"));
    m_edtDept->setText(text("T_DEPART"));
    m_edtJob->setText(text("T_TITLE"));
    m_edtWShift->setText(text("T_SHIFT"));
    m_cmbCardStatus->setCurrentIndex(yes("T_ACTIVE"));
    m_cmbSelSMS->setCurrentIndex(yes("T_SMSMODE"));
    const QString match = text("T_DCMATCHNO").trimmed();
    // A blank or non-numeric match number leaves the spin box as it was. "007" sets 7, and a
    // number above 255 is held at 255 by the spin box.
    if (!match.isEmpty() && IsAllDigits(match))
        m_speDualNo->setValue(match.toInt());
    m_cmbSelGTour->setCurrentIndex(yes("T_GTMODE"));
    m_bbnGTShift->setText(text("T_GTSHIFTNO"));
    m_cmbFMaster->setCurrentIndex(yes("T_FPMAST"));
    m_cmbFDUal->setCurrentIndex(yes("T_DUALFPMAST"));
    m_cmbListBy->setCurrentIndex(0);
    return true;
}

// Starts from a condition without restrictions and joins on one part for each criterion that
// applies, so a record must meet them all. The && here is the one defined for DbfCondition and
// builds a larger condition; runReport asks isEvery() to learn whether anything was restricted.
DbfCondition TfrmSelRepCard::selection() const
{
    DbfCondition where;
    if (!m_chbSelAllCard->isChecked())
        where = where && m_cards->condition(QStringLiteral("T_CARDNO"));
    if (!m_chbSelAllCName->isChecked())
        where = where && m_names->condition(QStringLiteral("T_STAFFN"));
    // The card's whole validity must lie inside the range, as start and end are tested separately.
    // With 1 January to 31 December, a card valid from 1 March to 30 June is listed, but one that
    // starts in March and ends the following January is not.
    if (!m_chbSelAllDate->isChecked())
        where = where && DbfCondition::greaterOrEqual(QStringLiteral("T_SDATE"), SelectionDate(m_dtpFrDate->date()))
            && DbfCondition::lessOrEqual(QStringLiteral("T_EDATE"), SelectionDate(m_dtpToDate->date()));
    // Adds an equality to the condition built so far, unless the criterion's "Don't Care" box is
    // ticked.
    const auto equal = [&](QCheckBox *box, const char *field, const QString &value) {
        if (!box->isChecked())
            where = where && DbfCondition::equal(QLatin1String(field), value);
    };
    equal(m_chbSelAllDrAcc, "T_ACCESS", m_bbnDrAcc->text());
    equal(m_chbSelAllFlrAcc, "T_FLRACC", m_bbnFlrAcc->text());
    equal(m_chbSelAllDept, "T_DEPART", m_edtDept->text());
    equal(m_chbSelAllJob, "T_TITLE", m_edtJob->text());
    equal(m_chbSelAllWShift, "T_SHIFT", m_edtWShift->text());
    equal(m_chbSelCardStatus, "T_ACTIVE", yn(m_cmbCardStatus));
    equal(m_chbSelSMS, "T_SMSMODE", yn(m_cmbSelSMS));
    // Compared as text, so the number is padded to three digits with zeros: 7 is looked for as
    // "007".
    equal(m_chbSelDualCard, "T_DCMATCHNO", QStringLiteral("%1").arg(m_speDualNo->value(), 3, 10, QLatin1Char('0')));
    equal(m_chbSelCardType, "T_CARDTYPE", QString::number(m_cmbCardType->currentIndex()));
    // With the group unticked neither of its fields is tested. When ticked, the mode always
    // counts, and the shift number only if its own box is clear.
    if (m_chbSelGTour->isChecked()) {
        where = where && DbfCondition::equal(QStringLiteral("T_GTMODE"), yn(m_cmbSelGTour));
        equal(m_chbSelAllGTShift, "T_GTSHIFTNO", m_bbnGTShift->text());
    }
    // Both fingerprint fields apply together or not at all, as they have no "Don't Care" boxes.
    if (m_chbFPrint->isChecked())
        where = where && DbfCondition::equal(QStringLiteral("T_FPMAST"), yn(m_cmbFMaster))
            && DbfCondition::equal(QStringLiteral("T_DUALFPMAST"), yn(m_cmbFDUal));
    return where;
}

QStringList TfrmSelRepCard::ordering() const
{
    // One row for each "List By" entry, in the same order as the combo. The chosen field leads and
    // the others break ties: "Department" is index 3 and sorts by T_DEPART, then T_CARDNO,
    // T_STAFFC, T_STAFFN and T_TITLE.
    static const QStringList fields[] = {
        { "T_CARDNO", "T_STAFFC", "T_STAFFN", "T_DEPART", "T_TITLE" },
        { "T_STAFFC", "T_CARDNO", "T_STAFFN", "T_DEPART", "T_TITLE" },
        { "T_STAFFN", "T_CARDNO", "T_STAFFC", "T_DEPART", "T_TITLE" },
        { "T_DEPART", "T_CARDNO", "T_STAFFC", "T_STAFFN", "T_TITLE" },
        { "T_TITLE", "T_CARDNO", "T_STAFFC", "T_STAFFN", "T_DEPART" },
    };
    // The clamp keeps the lookup inside the table; an index of -1, for no current entry, falls
    // back to the card number order.
    return fields[std::clamp(m_cmbListBy->currentIndex(), 0, 4)];
}

void TfrmSelRepCard::bbnOKClick()
{
    try {
        runReport();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    accept();
}

// The condition is built once and serves whichever report is chosen. The form is held by
// unique_ptr although the dialog is its parent: it is destroyed when this method returns, and Qt
// then removes it from the dialog's children, so it is not deleted twice.
void TfrmSelRepCard::runReport()
{
    const DbfCondition where = selection();
    std::unique_ptr<ReportForm> form;
    switch (m_cmbReport->currentIndex()) {
    case 2: {
        // The concrete pointer is kept to reach tblCardUser(), while ownership passes to form at
        // once, so an exception from setting the filter still frees the form.
        auto *fp = new TR_CardFPSumForm(this);
        form.reset(fp);
        // An unrestricted selection sets no filter. This branch uses neither the work query nor
        // the "List By" order.
        if (!where.isEvery())
            fp->tblCardUser().setFilter(DbfQuery::filterOf(where));
        // Moves to the first record that passes the filter, so it must come after setFilter.
        fp->tblCardUser().first();
        break;
    }
    case 1:
        // The query is filled before the form is made, as the form is handed the query in its
        // constructor. Only this report also receives the user-defined captions.
        m_qryWork.select(PortalisDB().SysDataPath(), kUserFile, where, ordering());
        form = std::make_unique<TR_CardDetailForm>(m_qryWork, UserDef, this);
        break;
    // Covers "Summary" and also a combo without a current entry.
    default:
        m_qryWork.select(PortalisDB().SysDataPath(), kUserFile, where, ordering());
        form = std::make_unique<TR_CardSumForm>(m_qryWork, this);
        break;
    }
    // The header has to be in place before the preview is shown.
    FillReportHeader(*form);
    form->Preview(this);
}
