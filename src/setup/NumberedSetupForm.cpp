/*
 * Runs the number and description entries of a numbered setting and prepares its upload. The typed
 * number passes through PaddedNumber both when the edit is left (NumberExit) and when the key is
 * asked for (NormalizedKey), so both see the same text; KeyInRange then applies the narrower range
 * for saving. The upload checks the stored T_NAME again on its own, since it works from a row and
 * not from the edit.
 */
#include "setup/NumberedSetupForm.h"

#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TextUtils.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kOffered = QStringLiteral("002");
constexpr int kDescTyped = 35;
constexpr int kDescKept = 30;

// The number of a padded text; -1 when it is no number.
int numberOf(const QString &padded)
{
    // Refuses signs and inner blanks before converting; ok catches digits too many for an int.
    if (!IsAllDigits(padded))
        return -1;
    bool ok = false;
    const int value = padded.toInt(&ok);
    return ok ? value : -1;
}

} // namespace

NumberedSetupForm::NumberedSetupForm(SetupFormDescriptor descriptor, const QString &numberName, QWidget *owner)
    : SetupForm(std::move(descriptor), owner)
{
    auto *numberLabel = new QLabel(QStringLiteral("Tag Name"), tbsSetup());
    numberLabel->setObjectName(QStringLiteral("lblName"));
    m_number = new QLineEdit(tbsSetup());
    m_number->setObjectName(numberName);
    // Three digit places with "_" for a place not typed; the text of a place
    // skipped over reads as a blank (displayText), which is no number.
    m_number->setInputMask(QStringLiteral("999;_"));
    m_number->setText(kOffered);
    m_number->installEventFilter(this);
    numberLabel->setBuddy(m_number);
    auto *descLabel = new QLabel(QStringLiteral("Description"), tbsSetup());
    descLabel->setObjectName(QStringLiteral("lblDesc"));
    m_edtDesc = new QLineEdit(tbsSetup());
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(kDescTyped);
    descLabel->setBuddy(m_edtDesc);

    m_detailLayout = new QVBoxLayout(tbsSetup());
    m_detailLayout->addWidget(numberLabel);
    m_detailLayout->addWidget(m_number);
    m_detailLayout->addWidget(descLabel);
    m_detailLayout->addWidget(m_edtDesc);

    bindKeyEdit(m_number, QStringLiteral("T_NAME"));
    addDetailControl(m_edtDesc);
}

// Blanks at the ends are dropped before padding: "7__" gives "007" and an empty edit gives "000".
// "1_2" comes back as "1 2", unpadded, so that numberOf refuses it instead of reading 12 or 102.
QString NumberedSetupForm::PaddedNumber(const QString &shown)
{
    const QString trimmed = QString(shown).replace(u'_', u' ').trimmed();
    if (!trimmed.isEmpty() && !IsAllDigits(trimmed))
        return trimmed;
    return trimmed.rightJustified(3, u'0');
}

UploadDescriptor NumberedSetupForm::NumberedUpload(
    DownloadOp operation, RecordResult (*record)(const SettingRow &, int), QString (*cleared)(int), int rightIndex)
{
    UploadDescriptor upload;
    upload.operation = operation;
    upload.typeDigit = true;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = rightIndex;
    // Both function pointers are captured by value, so the descriptor stays usable after this call
    // returns. Deleting goes through the same number check, and 0 and 1 are accepted here although
    // the form does not let them be saved.
    upload.record = [record, cleared](const SettingRow &row, const SettingTarget &, bool deleting) {
        const int number = numberOf(row.text(QStringLiteral("T_NAME")));
        if (number < 0 || number > 255)
            return RecordResult { {}, QStringLiteral("Invalid data entry!") };
        return deleting ? RecordResult { cleared(number), {} } : record(row, number);
    };
    return upload;
}

void NumberedSetupForm::NumberExit()
{
    // m_inExit stops a second run while the error box and setFocus move the focus around.
    if (m_number->isReadOnly() || m_inExit)
        return;
    m_inExit = true;
    const QString padded = PaddedNumber(m_number->displayText());
    const int number = numberOf(padded);
    if (number < 0 || number > 255) {
        // The edit is put right before the box, which takes the focus from it.
        m_number->setText(kOffered);
        ShowError(QStringLiteral("Invalid data entry!"), this);
        m_number->setFocus();
    } else {
        m_number->setText(padded);
    }
    m_inExit = false;
}

bool NumberedSetupForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_number) {
        if (event->type() == QEvent::KeyPress) {
            // Only digits are typed; keys that type nothing (moves, deletes) pass.
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // A text of several characters is refused if any of them is no digit.
            if (!text.isEmpty() && text.at(0).isPrint() && !IsAllDigits(text))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // A box or another window taking the focus is no leaving of the edit.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                NumberExit();
        }
    }
    // The base filter still sees the event, after NumberExit has already put the number in order.
    return SetupForm::eventFilter(watched, event);
}

void NumberedSetupForm::ShowRecord()
{
    // The base runs first; only the description is filled here, as it was added as a detail
    // control and not bound to a field.
    SetupForm::ShowRecord();
    m_edtDesc->setText(table().fieldByName(QStringLiteral("T_DESC")).asString());
}

void NumberedSetupForm::ClearEntry()
{
    SetupForm::ClearEntry();
    m_number->setText(kOffered);
    m_edtDesc->clear();
}

QString NumberedSetupForm::NormalizedKey() const
{
    return PaddedNumber(m_number->displayText());
}

bool NumberedSetupForm::KeyInRange(const QString &key) const
{
    // Narrower than NumberExit, which lets 0 and 1 stand: "001" survives leaving the edit but is
    // refused as a key.
    const int number = numberOf(key);
    return number >= 2 && number <= 255;
}

// Short keys are filled on the right: "00" becomes "000" and is fixed, and so is " 01", read as
// "001".
bool NumberedSetupForm::IsFixedRow() const
{
    // A blank in the stored number counts as "0".
    const QString key = currentKey().leftJustified(3, u' ').replace(u' ', u'0');
    return key == QLatin1String("000") || key == QLatin1String("001");
}

// New and changed rows are treated alike, so the flag is unused. T_NAME is not written here.
void NumberedSetupForm::WriteRecord(StationTable &t, bool)
{
    t.fieldByName(QStringLiteral("T_DESC")).setAsString(m_edtDesc->text().left(kDescKept));
}
