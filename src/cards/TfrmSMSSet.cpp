/*
 * Keeps the table of short messages, with a name, a text and a priority for each, and passes the
 * current one on for sending. The SetupForm base handles the key edit and the record steps, while
 * the overrides add the text, the priority and a counter of used and free characters. The base's
 * Close and Upload handlers are replaced by the form's own. Upload copies the current table row
 * into a TfrmSMSCardSet and runs it, so what is sent is the row in the table and not the text in
 * the edits.
 */
#include "cards/TfrmSMSSet.h"

#include "cards/TfrmSMSCardSet.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/FormParts.h"
#include "ui/TableGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

bool smsUploadGranted()
{
    // The same two rights as in TfrmSMSCardSet::uploadGranted; if they differed, Upload could open
    // a form that cannot send.
    return RightGranted(ItemRight(3, 1, 27)) || RightGranted(ItemRight(3, 2, 12));
}

SetupFormDescriptor smsDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("SMS Message Setting");
    d.component = QStringLiteral("SMS");
    d.table = &TPortalisDB::SMSTable;
    d.open = &TPortalisDB::OpenSMSTable;
    d.pack = &TPortalisDB::PackSMSTable;
    d.gridColumns = { { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("DataLen"), QStringLiteral("Size") } };
    // The Upload button is the form's own (it opens the assignment form);
    // the kit's upload step, and so its question after Save and Delete, never runs.
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendSmsMessage;
    upload.grantedBy = [] { return false; };
    d.upload = upload;
    return d;
}

} // namespace

TfrmSMSSet::TfrmSMSSet(QWidget *owner)
    : SetupForm(smsDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmSMSSet"));

    m_edtName = new QLineEdit(tbsSetup());
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->setMaxLength(12);
    m_cmbMType = new QComboBox(tbsSetup());
    m_cmbMType->setObjectName(QStringLiteral("cmbMType"));
    // The position in this list is what T_TYPE stores, so "Warning" is kept as "1". Reordering the
    // items would change the meaning of saved messages.
    m_cmbMType->addItems({ QStringLiteral("Normal"), QStringLiteral("Warning"), QStringLiteral("Important") });
    m_cmbMType->setCurrentIndex(0);

    auto *grbDesc = new QGroupBox(QStringLiteral("Description"), tbsSetup());
    grbDesc->setObjectName(QStringLiteral("grbDesc"));
    // One line of at most 50 characters: the edit takes no line break and no 51st character.
    m_mmoDesc = new QLineEdit(grbDesc);
    m_mmoDesc->setObjectName(QStringLiteral("mmoDesc"));
    m_mmoDesc->setMaxLength(MaxText);
    // textChanged also fires for changes made by code, so the counter follows typing, loading and
    // clearing alike.
    connect(m_mmoDesc, &QLineEdit::textChanged, this, &TfrmSMSSet::UpdateCounter);
    m_pnlCount = new QLabel(QStringLiteral("00"), grbDesc);
    m_pnlCount->setObjectName(QStringLiteral("pnlCount"));
    m_pnlCount->setToolTip(QStringLiteral("Space Usage"));
    m_pnlCount->setFrameShape(QFrame::Panel);
    m_pnlCount->setFrameShadow(QFrame::Sunken);
    m_pnlCount->setAlignment(Qt::AlignCenter);
    m_pnlCount->setMinimumWidth(32);
    m_ggeCount = new QProgressBar(grbDesc);
    m_ggeCount->setObjectName(QStringLiteral("ggeCount"));
    m_ggeCount->setToolTip(QStringLiteral("Free Space"));
    m_ggeCount->setRange(0, MaxText);
    // The bar shows free space, so it starts full for an empty text and falls as characters are
    // added.
    m_ggeCount->setValue(MaxText);
    auto *counter = new QHBoxLayout;
    counter->addWidget(m_pnlCount);
    counter->addWidget(m_ggeCount, 1);
    auto *desc = new QVBoxLayout(grbDesc);
    desc->addWidget(m_mmoDesc);
    desc->addLayout(counter);

    auto *fields = new QFormLayout;
    fields->addRow(MakeBuddyLabel("lblName", "Tag Name", m_edtName), m_edtName);
    fields->addRow(MakeBuddyLabel("lblMType", "Priority", m_cmbMType), m_cmbMType);
    auto *page = new QVBoxLayout(tbsSetup());
    page->addLayout(fields);
    page->addWidget(grbDesc);
    page->addStretch(1);

    bindKeyEdit(m_edtName, QStringLiteral("T_NAME"));
    addDetailControl(m_mmoDesc);
    addDetailControl(m_cmbMType);

    // Close closes in every mode; Upload opens the assignment form.
    disconnect(bbnClose(), &QPushButton::clicked, this, &SetupForm::bbnCloseClick);
    connect(bbnClose(), &QPushButton::clicked, this, &TfrmSMSSet::bbnSMSCloseClick);
    disconnect(bbnSend(), &QPushButton::clicked, this, &SetupForm::bbnSendClick);
    connect(bbnSend(), &QPushButton::clicked, this, &TfrmSMSSet::bbnSMSSendClick);
    bbnSend()->setEnabled(false);
}

TfrmSMSSet::~TfrmSMSSet()
{
    // The grid belongs to the base and is destroyed after this body, so it has to let go of the
    // table before the table is closed.
    grid()->setTable(nullptr);
    PortalisDB().CloseSMSTable();
}

void TfrmSMSSet::FormShow()
{
    SetupForm::FormShow();
    // Set after the base call so that the form's own rights have the last word; the descriptor's
    // grantedBy returns false and would not allow the upload.
    bbnSend()->setEnabled(smsUploadGranted());
}

void TfrmSMSSet::UpdateCounter()
{
    // With seven characters the label reads "07" and the bar stands at 43 of 50.
    const int length = int(m_mmoDesc->text().size());
    m_pnlCount->setText(QStringLiteral("%1").arg(length, 2, 10, QLatin1Char('0')));
    m_ggeCount->setValue(MaxText - length);
}

void TfrmSMSSet::ShowRecord()
{
    SetupForm::ShowRecord();
    StationTable &t = table();
    m_mmoDesc->setText(t.fieldByName(QStringLiteral("T_DESC")).asString());
    // Called directly because textChanged does not fire when the new record has the same text as
    // the one before.
    UpdateCounter();
    // A priority that is no digit below 3 leaves the combo where it was.
    const QString type = t.fieldByName(QStringLiteral("T_TYPE")).asString();
    // Exactly one character from "0" to "2" is accepted, which also rules out an empty field. "2"
    // gives index 2, "Important".
    if (type.size() == 1 && type.at(0) >= u'0' && type.at(0) <= u'2')
        m_cmbMType->setCurrentIndex(type.at(0).unicode() - u'0');
}

void TfrmSMSSet::ClearEntry()
{
    SetupForm::ClearEntry();
    m_mmoDesc->clear();
    m_cmbMType->setCurrentIndex(0);
    UpdateCounter();
}

void TfrmSMSSet::WriteRecord(StationTable &t, bool adding)
{
    SetupForm::WriteRecord(t, adding);
    // Blanks at both ends are dropped, so the stored text can be shorter than the counter showed.
    t.fieldByName(QStringLiteral("T_DESC")).setAsString(m_mmoDesc->text().trimmed());
    // A combo with no selection has index -1; qMax stores that as "0", the normal priority.
    t.fieldByName(QStringLiteral("T_TYPE")).setAsString(QString::number(qMax(0, m_cmbMType->currentIndex())));
}

void TfrmSMSSet::bbnSMSCloseClick()
{
    close();
}

void TfrmSMSSet::bbnSMSSendClick()
{
    try {
        TfrmSMSCardSet form(this);
        StationTable &t = table();
        // Without a current row the three message members keep their empty defaults, and the
        // assignment form answers Upload with "Nothing to send..".
        if (t.active() && t.hasRecord()) {
            form.MessageTag = t.fieldByName(QStringLiteral("T_NAME")).asString().trimmed();
            form.MessageText = t.fieldByName(QStringLiteral("T_DESC")).asString().trimmed();
        }
        // Measured after trimming, so the length fits the text that is passed on.
        form.MessageLength = int(form.MessageText.size());
        form.exec();
    } catch (const std::exception &e) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Error :") + u' ' + QString::fromLocal8Bit(e.what()),
                QStringLiteral("Report to System Support!") },
            1, this);
    }
}
