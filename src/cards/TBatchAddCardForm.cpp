/*
 * Gathers a card number range, validity dates, a shift and an access level, and hands them out as
 * a BatchAddRequest read straight from the widgets. Leaving a number box pads it and puts the
 * range in order, while the two buttons open registered list forms and then read the chosen name
 * from the row the station's table stands on. Pressing OK only checks the two bounds; adding the
 * cards is left to the caller.
 */
#include "cards/TBatchAddCardForm.h"

#include "cards/BatchAddCards.h"
#include "cards/CardUserRules.h"
#include "dbase/DbfError.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// An empty result means a closed table, no current row, an empty name or a DbfError, which is
// shown here; the callers then leave their button as it was.
QString pickedName(StationTable &table)
{
    try {
        if (table.isOpen() && table.hasRecord())
            return table.fieldByName(QStringLiteral("T_NAME")).asString();
    } catch (const DbfError &error) {
        ShowError(error.message());
    }
    return QString();
}

} // namespace

TBatchAddCardForm::TBatchAddCardForm(const QString &caption, QWidget *owner)
    : PromptDialog(owner)
    , m_caption(caption)
{
    setObjectName(QStringLiteral("BatchAddCardForm"));
    setWindowTitle(caption + QStringLiteral(" - ") + Translate(QStringLiteral("Batch Add")));

    auto *setup = new QGroupBox(QStringLiteral("Setup"), this);
    setup->setObjectName(QStringLiteral("grbSetup"));
    auto *setupForm = new QFormLayout(setup);
    const auto cardBox = [&](const char *name, int tag) {
        auto *box = new QLineEdit(QStringLiteral("0000000000"), setup);
        box->setObjectName(QLatin1String(name));
        box->setMaxLength(10);
        // Blanks pass the validator, so a box can still hold a blank inside the number; accept()
        // is where that is refused.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), box));
        box->setProperty("tag", tag);
        connect(box, &QLineEdit::editingFinished, this, [this, box] { FromCardNoExit(box); });
        return box;
    };
    m_fromCardNo = cardBox("FromCardNo", 0);
    m_toCardNo = cardBox("ToCardNo", 1);
    setupForm->addRow(QStringLiteral("From"), m_fromCardNo);
    setupForm->addRow(QStringLiteral("To"), m_toCardNo);
    // Read once, so that both dates count from the same day even if midnight passes while the form
    // is built.
    const QDate today = Clock::current().today();
    m_dtpSDate = makeDatePicker("dtpSDate");
    m_dtpSDate->setDisplayFormat(kDateFormat);
    m_dtpSDate->setDate(today);
    m_dtpEDate = makeDatePicker("dtpEDate");
    m_dtpEDate->setDisplayFormat(kDateFormat);
    m_dtpEDate->setDate(AddWholeYears(today, Globals().ExpiryDuration));
    setupForm->addRow(QStringLiteral("Start Date"), m_dtpSDate);
    setupForm->addRow(QStringLiteral("End Date"), m_dtpEDate);

    auto *detail = new QGroupBox(QStringLiteral("Detail"), this);
    detail->setObjectName(QStringLiteral("grbDetail"));
    auto *detailForm = new QFormLayout(detail);
    m_shiftButton = new QPushButton(QStringLiteral("Default"), detail);
    m_shiftButton->setObjectName(QStringLiteral("ShiftButton"));
    // Qt makes push buttons in a dialog auto-default, and this one would then take the Enter key
    // while it has the focus.
    m_shiftButton->setAutoDefault(false);
    m_shiftButton->setProperty("tag", 99); // a caption of data, not translated
    m_doorAccButton = new QPushButton(QStringLiteral("000"), detail);
    m_doorAccButton->setObjectName(QStringLiteral("DoorAccButton"));
    m_doorAccButton->setAutoDefault(false);
    m_doorAccButton->setProperty("tag", 99);
    detailForm->addRow(QStringLiteral("Working Shift"), m_shiftButton);
    detailForm->addRow(QStringLiteral("Door Accessibility"), m_doorAccButton);
    connect(m_shiftButton, &QPushButton::clicked, this, &TBatchAddCardForm::ShiftButtonClick);
    connect(m_doorAccButton, &QPushButton::clicked, this, &TBatchAddCardForm::DoorAccButtonClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeOkButton());
    buttons->addWidget(makeCancelButton());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(setup);
    layout->addWidget(detail);
    layout->addLayout(buttons);
}

BatchAddRequest TBatchAddCardForm::request() const
{
    BatchAddRequest r;
    r.fromCard = m_fromCardNo->text();
    r.toCard = m_toCardNo->text();
    r.startDate = m_dtpSDate->date();
    r.endDate = m_dtpEDate->date();
    r.shift = m_shiftButton->text();
    r.access = m_doorAccButton->text();
    return r;
}

void TBatchAddCardForm::accept()
{
    // From is checked before To, and the first bad box gets the focus. The base accept() is
    // reached only when both bounds are zero or more.
    for (QLineEdit *box : { m_fromCardNo, m_toCardNo }) {
        if (BatchCardBound(box->text()) < 0) {
            ShowError(QStringLiteral("Invalid data entry!"), this);
            box->setFocus();
            return;
        }
    }
    PromptDialog::accept();
}

void TBatchAddCardForm::FromCardNoExit(QLineEdit *box)
{
    box->setText(PadString(true, 10, box->text().trimmed(), u'0'));
    // Leaving From copies it to To, so a range starts as a single card; a To typed earlier is
    // overwritten and has to be entered again.
    if (box->property("tag").toInt() == 0) {
        m_toCardNo->setText(box->text());
        return;
    }
    // Text order agrees with number order only for digits of equal length, hence the padding
    // first: "0000000020" sorts before "0000000100", but "20" sorts after "100". A To of 20 under
    // a From of 50 is swapped into 20 to 50.
    if (m_toCardNo->text() < m_fromCardNo->text()) {
        const QString to = m_toCardNo->text();
        m_toCardNo->setText(m_fromCardNo->text());
        m_fromCardNo->setText(to);
    }
}

void TBatchAddCardForm::ShiftButtonClick()
{
    // The table is read only after the list form returns true.
    if (OpenRegisteredFor(QStringLiteral("TfrmSltWSData"), this, m_shiftButton->text().trimmed())) {
        const QString name = pickedName(Station::current()->portalisDB().TimeAttSettingListTable);
        if (!name.isEmpty())
            m_shiftButton->setText(name);
    }
}

void TBatchAddCardForm::DoorAccButtonClick()
{
    // The list that shows each level's doors with their time zones.
    if (OpenRegisteredFor(QStringLiteral("TSelectDoorAccessForm"), this, m_doorAccButton->text().trimmed())) {
        const QString name = pickedName(Station::current()->portalisDB().AccessTable);
        if (!name.isEmpty())
            m_doorAccButton->setText(name);
    }
}
