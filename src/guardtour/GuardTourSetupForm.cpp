/*
 * Gives the guard tour setup forms their three-digit tag box and their download. Leaving the box
 * pads and checks the tag, and the lookup key is built with the same padding, so 7 and 007 name
 * one row. For a send or a delete the current table row goes to the derived form, which turns it
 * into controller lines; the download runs only when there are lines and no errors.
 */
#include "guardtour/GuardTourSetupForm.h"

#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TextUtils.h"
#include "ui/FormParts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QString kOffered = QStringLiteral("001");
constexpr int kDescLength = 35;

// Gives -1 for anything but a plain number, so callers can refuse a gap between digits, such as "1
// 2", with a range test alone.
int numberOf(const QString &padded)
{
    if (padded.isEmpty() || !IsAllDigits(padded))
        return -1;
    bool ok = false;
    const int value = padded.toInt(&ok);
    return ok ? value : -1;
}

QString paddedShown(const QString &shown)
{
    return PaddedTag(QString(shown).replace(u'_', u' '));
}

} // namespace

GuardTourSetupForm::GuardTourSetupForm(
    SetupFormDescriptor descriptor, DownloadOp send, DownloadOp remove, int rightIndex, QWidget *owner)
    : TagDescSetupForm(
        [&] {
            // The upload part must be in the descriptor before the base class is constructed,
            // hence a lambda in the initializer list.
            UploadDescriptor upload;
            upload.operation = send;
            upload.rightMain = 3;
            upload.rightSub = 1;
            upload.rightIndex = rightIndex;
            descriptor.upload = upload;
            return std::move(descriptor);
        }(),
        QStringLiteral("medName"), kDescLength, owner)
    , m_send(send)
    , m_remove(remove)
{
    m_medName = tagEdit();
    SetDigitMask(m_medName, QStringLiteral("999;_"));
    m_medName->setText(kOffered);
    m_medName->installEventFilter(this);
}

void GuardTourSetupForm::medNameExit()
{
    if (m_medName->isReadOnly() || m_inExit)
        return;
    // The error box and setFocus below can move the focus while this method still runs; the flag
    // turns a nested call into a no-op.
    m_inExit = true;
    const QString padded = paddedShown(m_medName->displayText());
    const int number = numberOf(padded);
    // 0 passes here although KeyInRange starts at 1, so the fixed row's "000" can stand in the
    // box. An empty box also pads to "000".
    if (number < 0 || number > 255) {
        m_medName->setText(kOffered);
        ShowError(QStringLiteral("Invalid data entry!"), this);
        m_medName->setFocus();
    } else {
        m_medName->setText(padded);
    }
    m_inExit = false;
}

bool GuardTourSetupForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_medName && event->type() == QEvent::FocusOut) {
        // A box or another window taking the focus is no leaving of the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            medNameExit();
    }
    return SetupForm::eventFilter(watched, event);
}

void GuardTourSetupForm::ClearEntry()
{
    TagDescSetupForm::ClearEntry();
    m_medName->setText(kOffered);
}

QString GuardTourSetupForm::NormalizedKey() const
{
    const QString shown = QString(m_medName->displayText()).replace(u'_', u' ').trimmed();
    // PaddedTag would make "000" of an empty box, so emptiness is tested first and stays an empty
    // key.
    return shown.isEmpty() ? QString() : PaddedTag(shown);
}

bool GuardTourSetupForm::KeyInRange(const QString &key) const
{
    const int number = numberOf(key);
    return number >= 1 && number <= 255;
}

bool GuardTourSetupForm::IsFixedRow() const
{
    // Blanks become zeros, so an empty key counts as the fixed row too.
    const QString key = currentKey().leftJustified(3, u' ').replace(u' ', u'0');
    return key == QLatin1String("000");
}

void GuardTourSetupForm::SendToControllers(bool deleting)
{
    StationTable &t = table();
    GuardTourLines lines;
    try {
        if (!t.active() || t.recordCount() == 0)
            return;
        lines = UploadLinesFor(SettingRow::fromTable(t), deleting, ControllerRows(), sendDataForm().engine().Sender());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    // One error holds back the whole download, even if lines were made for other controllers.
    if (!lines.errors.isEmpty()) {
        ShowMessageBox(ProductName(), { QStringLiteral("Error :"), lines.errors.join(u'\n') }, 1, this);
        return;
    }
    if (lines.lines.isEmpty()) {
        ShowError(QStringLiteral("No active controller!"), this);
        return;
    }
    RunDownload(deleting ? m_remove : m_send, lines.lines, sendDataForm(), this);
}
