/*
 * Edits car park collection records on a two-page setup form, with the site, bay, card and
 * validity on the first page and money, company and vehicles on the second. The base form drives
 * it through overrides that show a record, empty the entry, switch the pickers, build the key and
 * write the fields. Site, card, name and dates are never typed; they come from the two pickers,
 * which work only while a record is being added. Find and Report replace the base form's handlers
 * and work on the same table, whose current record is what the form shows.
 */
#include "cards/TfrmCarParkSet.h"

#include "cards/TfrmSelRepCarPark.h"
#include "dbase/DbfError.h"
#include "platform/Clock.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/SectionWidth.h"
#include "ui/TableGrid.h"
#include "ui/TfrmFindRec.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

SetupFormDescriptor carParkDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Car Park Collection Setting");
    d.component = QStringLiteral("CarPark");
    d.table = &TPortalisDB::CarParkTable;
    d.open = &TPortalisDB::OpenCarParkTable;
    d.pack = &TPortalisDB::PackCarParkTable;
    // This is the table's working order. The form's own Find switches to another index for its
    // search and has to return to this one.
    d.keyIndex = QStringLiteral("I_FIELD");
    d.descIndex = QStringLiteral("I_CARDNO");
    d.gridColumns = { { QStringLiteral("T_SITE"), QStringLiteral("Site Code") },
        { QStringLiteral("T_CARDNO"), QStringLiteral("Card No") } };
    d.findChoices = { QStringLiteral("Site Code"), QStringLiteral("Card No") };
    return d;
}

// Six blanks and "0.00" make ten characters, the full length a money edit takes. Once set there,
// the blanks turn to zeros and it reads "0000000.00".
const QString kDefaultMoney = QStringLiteral("      0.00");

QLineEdit *makeEdit(QWidget *parent, const char *name, int width, const QString &text = QString())
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(width);
    return edit;
}

QPushButton *makePicker(QWidget *parent, const char *name, const char *hint)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(QLatin1String(hint));
    // Pickers start disabled; SetEditModeExtras enables them while a record is being added.
    button->setEnabled(false);
    return button;
}

QDateEdit *makeDate(QWidget *parent, const char *name)
{
    auto *date = new QDateEdit(Clock::current().today(), parent);
    date->setObjectName(QLatin1String(name));
    date->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    ShowEveryDate(date);
    // Taken from the card picked, never typed.
    date->setEnabled(false);
    return date;
}

// The money edits: up to seven digits, the point and two decimals; every
// blank shows as "0".
QLineEdit *makeMoney(QWidget *parent, const char *name)
{
    QLineEdit *edit = makeEdit(parent, name, 10);
    // The validator lets blanks through as well as digits, because the default text and stored
    // values may hold them; the handler below then turns them into zeros.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,7}\\.?[0-9 ]{0,2}")), edit));
    const auto zeros = [edit] {
        const QString shown = TfrmCarParkSet::ZeroBlanks(edit->text());
        // Setting the text fires textChanged again and so re-enters this handler. The second pass
        // finds no blank left and stops here, which is what ends the recursion.
        if (shown == edit->text())
            return;
        // setText moves the cursor to the end, so its place is kept and put back. It stays valid
        // because each blank is replaced by exactly one "0" and the length does not change.
        const int cursor = edit->cursorPosition();
        edit->setText(shown);
        edit->setCursorPosition(cursor);
    };
    QObject::connect(edit, &QLineEdit::textChanged, edit, zeros);
    QObject::connect(edit, &QLineEdit::editingFinished, edit, zeros);
    // Set only after the handlers are connected, so that the default's blanks are already zeros
    // when the edit first appears.
    edit->setText(kDefaultMoney);
    return edit;
}

QString text(StationTable &t, const char *field)
{
    return t.fieldByName(QLatin1String(field)).asString();
}

void setText(StationTable &t, const char *field, const QString &value)
{
    t.fieldByName(QLatin1String(field)).setAsString(value);
}

} // namespace

TfrmCarParkSet::TfrmCarParkSet(QWidget *owner)
    : SetupForm(carParkDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmCarParkSet"));
    QWidget *setup = tbsSetup();
    m_edtSite = makeEdit(setup, "edtSite", 12, QStringLiteral("Local"));
    m_bbnSite = makePicker(setup, "bbnSite", "Select Site Code");
    m_edtBayStat = makeEdit(setup, "edtBayStat", 20);
    m_edtBayNo = makeEdit(setup, "edtBayNo", 20);
    m_edtCardNo = makeEdit(setup, "edtCardNo", 10, QStringLiteral("0000000000"));
    m_bbnCardNo = makePicker(setup, "bbnCardNo", "Select Card");
    m_edtName = makeEdit(setup, "edtName", 35, QStringLiteral("Unlisted User"));
    // Site and card number make up the record key, and the name belongs to the card, so these
    // change by picker or by code, not by typing.
    for (QLineEdit *fixed : { m_edtSite, m_edtCardNo, m_edtName })
        fixed->setReadOnly(true);
    auto *validity = new QGroupBox(QStringLiteral("Validation Date"), setup);
    validity->setObjectName(QStringLiteral("grbValidDate"));
    m_dtpSDate = makeDate(validity, "dtpSDate");
    m_dtpEDate = makeDate(validity, "dtpEDate");
    auto *dates = new QFormLayout(validity);
    dates->addRow(QStringLiteral("From"), m_dtpSDate);
    dates->addRow(QStringLiteral("To"), m_dtpEDate);

    const auto withPicker = [](QLineEdit *edit, QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(button);
        return row;
    };
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Site Code"), withPicker(m_edtSite, m_bbnSite));
    fields->addRow(QStringLiteral("Bay Station"), m_edtBayStat);
    fields->addRow(QStringLiteral("Bay No"), m_edtBayNo);
    fields->addRow(QStringLiteral("Card No"), withPicker(m_edtCardNo, m_bbnCardNo));
    fields->addRow(QStringLiteral("Card Name"), m_edtName);
    auto *setupLayout = new QVBoxLayout(setup);
    setupLayout->addLayout(fields);
    setupLayout->addWidget(validity);
    setupLayout->addStretch(1);

    auto *detail = new QWidget;
    detail->setObjectName(QStringLiteral("tbsDetail"));
    // The page was made without a parent; the tab widget takes ownership of it here.
    pageControl()->addTab(detail, QStringLiteral("De&tail"));
    m_medFee = makeMoney(detail, "medFee");
    m_medAmount = makeMoney(detail, "medAmount");
    m_edtCoName = makeEdit(detail, "edtCoName", 40, QStringLiteral("N/A"));
    m_edtCarNo1 = makeEdit(detail, "edtCarNo1", 20);
    m_edtCarNo2 = makeEdit(detail, "edtCarNo2", 20);
    m_edtInvNo = makeEdit(detail, "edtInvNo", 20);
    auto *detailFields = new QFormLayout(detail);
    detailFields->addRow(QStringLiteral("Fee"), m_medFee);
    detailFields->addRow(QStringLiteral("Amount"), m_medAmount);
    detailFields->addRow(QStringLiteral("Company"), m_edtCoName);
    detailFields->addRow(QStringLiteral("Vehicle No.1"), m_edtCarNo1);
    detailFields->addRow(QStringLiteral("Vehicle No.2"), m_edtCarNo2);
    detailFields->addRow(QStringLiteral("Invoice No"), m_edtInvNo);

    bindKeyField(QStringLiteral("T_FIELD"));
    // Modify puts the focus on the first of these: the bay station.
    for (QLineEdit *edit :
        { m_edtBayStat, m_edtBayNo, m_medFee, m_medAmount, m_edtCoName, m_edtCarNo1, m_edtCarNo2, m_edtInvNo })
        addDetailControl(edit);

    connect(m_bbnSite, &QPushButton::clicked, this, &TfrmCarParkSet::bbnSiteClick);
    connect(m_bbnCardNo, &QPushButton::clicked, this, &TfrmCarParkSet::bbnCardNoClick);
    // Find and Report are the car park form's own.
    disconnect(bbnFind(), &QPushButton::clicked, nullptr, nullptr);
    connect(bbnFind(), &QPushButton::clicked, this, &TfrmCarParkSet::bbnFindCarParkClick);
    // With no receiver named, this drops every connection of the button's clicked signal. It must
    // therefore come before the connect: without it the base form's handler would run too, and
    // after it the form's own would be lost.
    disconnect(bbnRep(), &QPushButton::clicked, nullptr, nullptr);
    connect(bbnRep(), &QPushButton::clicked, this, &TfrmCarParkSet::bbnRepCarParkClick);
    resize(640, 420);
}

// Site " Local " and card "12345" give "Local0000012345". A card number longer than ten characters
// is kept whole, not cut. Stored keys have this shape, so a change here would no longer match
// existing records.
QString TfrmCarParkSet::CarParkKey(const QString &site, const QString &card)
{
    return site.trimmed() + card.trimmed().rightJustified(10, u'0');
}

// "  12.50" becomes "0012.50": the length stays the same, and blanks after the point turn to zeros
// too. The text is taken by value, so the caller's copy is left alone.
QString TfrmCarParkSet::ZeroBlanks(QString text)
{
    return text.replace(u' ', u'0');
}

// Built from what the edits show, not from the table, so the pickers must have filled site and
// card before the key is asked for.
QString TfrmCarParkSet::NormalizedKey() const
{
    return CarParkKey(m_edtSite->text(), m_edtCardNo->text());
}

// Copies the table's current record into the edits. The caller must make sure there is one, as
// Find does with hasRecord.
void TfrmCarParkSet::ShowRecord()
{
    StationTable &t = table();
    m_edtSite->setText(text(t, "T_SITE"));
    m_edtBayStat->setText(text(t, "T_BAYSTAT"));
    m_edtBayNo->setText(text(t, "T_BAYNO"));
    m_edtCardNo->setText(text(t, "T_CARDNO"));
    m_edtName->setText(text(t, "T_NAME"));
    // Both dates add to one list, and the operator is told after all fields are filled, so a bad
    // date does not leave the rest of the form showing the previous record.
    QStringList unreadable;
    m_dtpSDate->setDate(ShownYMDDate(text(t, "T_SDATE"), QStringLiteral("From"), unreadable));
    m_dtpEDate->setDate(ShownYMDDate(text(t, "T_EDATE"), QStringLiteral("To"), unreadable));
    m_edtCoName->setText(text(t, "T_CONAME"));
    m_edtCarNo1->setText(text(t, "T_CARNO1"));
    m_edtCarNo2->setText(text(t, "T_CARNO2"));
    m_medFee->setText(ZeroBlanks(text(t, "T_FEE")));
    m_medAmount->setText(ZeroBlanks(text(t, "T_AMOUNT")));
    m_edtInvNo->setText(text(t, "T_INVOICE"));
    TellUnreadableDates(unreadable, this);
}

// Empties the entry and returns to the first page, where the pickers are. Site and card get
// placeholders instead of blanks, so an untouched entry still yields a complete key, such as
// "Local0000000000".
void TfrmCarParkSet::ClearEntry()
{
    pageControl()->setCurrentWidget(tbsSetup());
    m_edtSite->setText(Translate(QStringLiteral("Local")));
    for (QLineEdit *edit : { m_edtBayStat, m_edtBayNo, m_edtName, m_edtCoName, m_edtCarNo1, m_edtCarNo2, m_edtInvNo })
        edit->clear();
    // An emptied money edit shows its mask's blanks, as zeros.
    m_medFee->setText(kDefaultMoney);
    m_medAmount->setText(kDefaultMoney);
    m_edtCardNo->setText(QStringLiteral("0000000000"));
    // Both dates start at today, and picking a card replaces them with that card's own period.
    m_dtpSDate->setDate(Clock::current().today());
    m_dtpEDate->setDate(Clock::current().today());
}

// Both flags are needed: Modify comes with editing set but adding clear, and a picker enabled then
// could change the site or card under a key that was already made.
void TfrmCarParkSet::SetEditModeExtras(bool editing, bool adding)
{
    m_bbnSite->setEnabled(editing && adding);
    m_bbnCardNo->setEnabled(editing && adding);
    if (editing && adding)
        m_bbnSite->setFocus();
}

// Writes the same fields whether the record is new or modified, so the second argument is left
// unnamed. T_FIELD, the key, is not written here.
void TfrmCarParkSet::WriteRecord(StationTable &t, bool)
{
    // Taken once, so that the text field and the number field below are made from the same string.
    const QString fee = ZeroBlanks(m_medFee->text());
    const QString amount = ZeroBlanks(m_medAmount->text());
    setText(t, "T_SITE", m_edtSite->text());
    setText(t, "T_BAYSTAT", m_edtBayStat->text());
    setText(t, "T_BAYNO", m_edtBayNo->text());
    setText(t, "T_CARDNO", m_edtCardNo->text());
    setText(t, "T_NAME", m_edtName->text());
    // Year first and zero-padded, so the stored texts sort in date order.
    setText(t, "T_SDATE", m_dtpSDate->date().toString(QStringLiteral("yyyy/MM/dd")));
    setText(t, "T_EDATE", m_dtpEDate->date().toString(QStringLiteral("yyyy/MM/dd")));
    setText(t, "T_CONAME", m_edtCoName->text());
    setText(t, "T_CARNO1", m_edtCarNo1->text());
    setText(t, "T_CARNO2", m_edtCarNo2->text());
    setText(t, "T_FEE", fee);
    // Each sum is stored twice, as text and as a number: "0000012.50" is kept as it stands in
    // T_FEE and as 12.5 in FEE. Text that is no number, such as an empty edit, gives 0. Code that
    // changes one must change the other.
    t.fieldByName(QStringLiteral("FEE")).setAsFloat(fee.toDouble());
    setText(t, "T_AMOUNT", amount);
    t.fieldByName(QStringLiteral("AMOUNT")).setAsFloat(amount.toDouble());
    setText(t, "T_INVOICE", m_edtInvNo->text());
    // The site and bay key is the program's, made of two texts the operator
    // typed whole; together they may pass its width, and it keeps what fits.
    DbfField siteAndBay = t.fieldByName(QStringLiteral("T_FIELD2"));
    // The edits take up to 12 and 20 characters, so the joined text can reach 32. Unlike the parts
    // of T_FIELD, neither part is trimmed here.
    siteAndBay.setAsString((m_edtSite->text() + m_edtBayNo->text()).left(siteAndBay.def().width));
}

// The picker form returns no value of its own: the choice is read from the record the shared
// SiteTable stands on afterwards. If the picker is not accepted, or the table is closed or has no
// record, the site stays as it was.
void TfrmCarParkSet::bbnSiteClick()
{
    if (!OpenRegistered(QStringLiteral("TfrmSltSiteData"), this))
        return;
    StationTable &sites = PortalisDB().SiteTable;
    try {
        if (sites.isOpen() && sites.hasRecord())
            m_edtSite->setText(text(sites, "T_NAME"));
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

// Number, name and validity dates are replaced together, so they belong to the same card;
// cancelling leaves all of them unchanged.
void TfrmCarParkSet::bbnCardNoClick()
{
    PickedCardUser picked;
    if (!PickCardUser(this, QStringLiteral("I_CARDNO"), 0, picked))
        return;
    m_edtCardNo->setText(picked.cardNo);
    m_edtName->setText(picked.staffName);
    QStringList unreadable;
    m_dtpSDate->setDate(ShownYMDDate(picked.startDate, QStringLiteral("From"), unreadable));
    m_dtpEDate->setDate(ShownYMDDate(picked.endDate, QStringLiteral("To"), unreadable));
    TellUnreadableDates(unreadable, this);
}

void TfrmCarParkSet::bbnFindCarParkClick()
{
    StationTable &t = table();
    if (!t.active() || !t.hasRecord()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    TfrmFindRec dialog(this);
    // The order matters: choice 0 searches by site and choice 1 by card, and the test after the
    // dialog relies on these positions.
    dialog.rdgSelect()->setItems({ QStringLiteral("Site Code"), QStringLiteral("Card No") });
    dialog.rdgSelect()->setItemIndex(0);
    dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Find")));
    dialog.edtName()->clear();
    dialog.edtDesc()->clear();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool byCard = dialog.rdgSelect()->itemIndex() == 1;
    // Each choice has its own edit in the dialog: the name edit holds the site, the description
    // edit the card number.
    const QString key = byCard ? dialog.edtDesc()->text() : dialog.edtName()->text();
    try {
        // The index has to fit the kind of key typed, so it is switched before the search.
        t.setIndex(byCard ? QStringLiteral("I_CARDNO") : QStringLiteral("I_SITE"));
        if (!t.findKey(key)) {
            ShowError(QStringLiteral("No record found!"), this);
            // After a miss the table moves to the nearest key, so the form shows a neighbouring
            // record instead of staying where it was.
            t.findNearest(key);
        }
        // The record found stays current.
        t.setIndex(QStringLiteral("I_FIELD"));
        // Reloaded only once the key order is back, so the grid lists the records in its usual
        // order and then goes to the record found.
        grid()->reload();
        grid()->followTable();
        // The nearest search may end with no current record; the edits then keep what they showed.
        if (t.hasRecord())
            ShowRecord();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

// Opens the report options filled in from the current record. The values are read from the table
// and not from the edits.
void TfrmCarParkSet::bbnRepCarParkClick()
{
    StationTable &t = table();
    if (!t.active() || !t.hasRecord()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    {
        // The dialog works on the shared work query. The surrounding block destroys it before
        // FormActivate runs, so the form is refreshed only when the dialog is gone.
        TfrmSelRepCarPark dialog(PortalisDB().qryWork, this);
        dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Report")));
        QStringList unreadable;
        try {
            dialog.Preset(text(t, "T_CARDNO"), text(t, "T_NAME"),
                ShownYMDDate(text(t, "T_SDATE"), QStringLiteral("From"), unreadable),
                ShownYMDDate(text(t, "T_EDATE"), QStringLiteral("To"), unreadable), text(t, "T_SITE"),
                text(t, "T_BAYNO"), text(t, "T_CONAME"));
        } catch (const DbfError &error) {
            // If the record cannot be read, the dialog is dropped without being shown.
            ShowError(error.message(), this);
            return;
        }
        TellUnreadableDates(unreadable, this);
        dialog.exec();
    }
    FormActivate();
}
