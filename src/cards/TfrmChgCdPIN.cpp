/*
 * Lets an operator pick a card user, change that user's four-digit PIN and send card numbers with
 * their PINs to the controllers. A descriptor tells the SetupForm base which table, indexes and
 * upload to use, and the overrides supply the parts that belong to the PIN. PinText is the single
 * rule for the shape of a PIN, so the box, the stored field and the upload record agree. The table
 * row moves through ShowRecord into the edits, and WriteRecord takes only the PIN back.
 */
#include "cards/TfrmChgCdPIN.h"

#include "cards/CardFind.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "ui/PasswordEdit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

QString field(StationTable &t, const char *name)
{
    return t.fieldByName(QLatin1String(name)).asString();
}

SetupFormDescriptor pinDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Card PIN Setting");
    d.component = QStringLiteral("CardUser");
    d.table = &TPortalisDB::UserTable;
    d.open = &TPortalisDB::OpenUserTable;
    d.pack = [](TPortalisDB &db) { return db.PackUserTable(); };
    d.keyIndex = QStringLiteral("I_CARDNO");
    d.descIndex = QStringLiteral("I_STAFFN");
    d.gridColumns = { { QStringLiteral("T_CARDNO"), QStringLiteral("Card No.") } };
    d.ownViewFile = QStringLiteral("Kx7USER.DBF");
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendCardPin;
    upload.targets = UploadDescriptor::Targets::EveryReadyController;
    // The record is the card number followed directly by the PIN with no separator, so both parts
    // need a fixed width. PinText runs again here because a stored PIN may be blank or short.
    upload.record = [](const SettingRow &row, const SettingTarget &, bool) {
        return RecordResult { PadString(true, 10, row.text(QStringLiteral("T_CARDNO")).trimmed(), u'0')
                + TfrmChgCdPIN::PinText(row.text(QStringLiteral("T_PIN"))),
            {} };
    };
    // The menu grants the form as a whole; its Upload needs nothing more.
    upload.grantedBy = [] { return true; };
    d.upload = upload;
    return d;
}

QLineEdit *readOnlyEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TfrmChgCdPIN::TfrmChgCdPIN(QWidget *owner)
    : SetupForm(pinDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmChgCdPIN"));
    auto *setup = new QFormLayout(tbsSetup());
    m_ledCardNo = readOnlyEdit("ledCardNo", tbsSetup());
    bindKeyEdit(m_ledCardNo, QStringLiteral("T_CARDNO"));
    setup->addRow(QStringLiteral("Card No"), m_ledCardNo);
    m_ledStaffC = readOnlyEdit("ledStaffC", tbsSetup());
    setup->addRow(QStringLiteral("Staff Code"), m_ledStaffC);
    m_ledStaffN = readOnlyEdit("ledStaffN", tbsSetup());
    setup->addRow(QStringLiteral("Staff Name"), m_ledStaffN);
    m_medPINNo = new PasswordEdit(tbsSetup(), "medPINNo", 4);
    // Blanks are accepted while typing because PinText turns them into zeros later; letters and a
    // fifth character are refused.
    m_medPINNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,4}")), this));
    setup->addRow(QStringLiteral("Card PIN"), m_medPINNo);
    addDetailControl(m_medPINNo);
    m_medPINNo->setEnabled(false);

    // Passing nullptr for receiver and slot drops every connection of the click signal. Without
    // this the base's own find would run as well as bbnFindPinClick.
    disconnect(bbnFind(), &QPushButton::clicked, nullptr, nullptr);
    connect(bbnFind(), &QPushButton::clicked, this, &TfrmChgCdPIN::bbnFindPinClick);
    hideOtherButtons();
    resize(520, 420);
}

QString TfrmChgCdPIN::PinText(const QString &typed)
{
    // Cuts to four characters, pads on the right, then turns each blank into a zero. "12" becomes
    // "1200", " 7" becomes "0700" and an empty entry becomes "0000".
    return typed.left(4).leftJustified(4, u' ').replace(u' ', u'0');
}

void TfrmChgCdPIN::hideOtherButtons()
{
    for (QPushButton *button : { bbnAdd(), bbnDel(), bbnRep() })
        button->hide();
}

void TfrmChgCdPIN::FormShow()
{
    SetupForm::FormShow();
    // Hidden again after the base has shown the form, so that Add, Delete and Report stay out of
    // sight whatever the base does to its buttons.
    hideOtherButtons();
}

void TfrmChgCdPIN::ShowRecord()
{
    StationTable &t = table();
    m_ledCardNo->setText(field(t, "T_CARDNO"));
    m_ledStaffC->setText(field(t, "T_STAFFC"));
    m_ledStaffN->setText(field(t, "T_STAFFN"));
    m_medPINNo->setText(PinText(field(t, "T_PIN")));
}

// The card number edit is left out of this loop because it is bound as the key edit in the
// constructor.
void TfrmChgCdPIN::ClearEntry()
{
    SetupForm::ClearEntry();
    for (QLineEdit *edit : { m_ledStaffC, m_ledStaffN, m_medPINNo })
        edit->clear();
}

void TfrmChgCdPIN::SetEditModeExtras(bool editing, bool)
{
    // The PIN box is the only entry, and only while modifying.
    m_medPINNo->setEnabled(editing);
    hideOtherButtons();
}

void TfrmChgCdPIN::WriteRecord(StationTable &t, bool)
{
    // Only T_PIN is written; the staff fields are for display, and the card user form keeps them.
    t.fieldByName(QStringLiteral("T_PIN")).setAsString(PinText(m_medPINNo->text()));
}

void TfrmChgCdPIN::bbnFindPinClick()
{
    // The record is shown again only after a successful find; otherwise the edits keep what they
    // had.
    if (FindCardUserOnForm(*this))
        ShowRecord();
}
