#include "kit/NumberKey.h"

#include "store/MessageService.h"
#include "store/TextUtils.h"
#include "ui/FormParts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

NumberKey::NumberKey(QLineEdit *edit, Rule rule, QWidget *owner)
    : QObject(edit)
    , m_edit(edit)
    , m_rule(std::move(rule))
    , m_owner(owner)
{
    // A place skipped over shows "_" and reads as a blank in displayText();
    // text() would drop it and join the digits around it.
    SetDigitMask(m_edit, QStringLiteral("999;_"));
    m_edit->setText(m_rule.offered);
    m_edit->installEventFilter(this);
}

QString NumberKey::Padded(const QString &shown)
{
    const QString trimmed = QString(shown).replace(u'_', u' ').trimmed();
    if (!trimmed.isEmpty() && !IsAllDigits(trimmed))
        return trimmed;
    return trimmed.rightJustified(3, u'0');
}

int NumberKey::NumberOf(const QString &padded)
{
    if (padded.isEmpty() || padded.size() > 9 || !IsAllDigits(padded))
        return -1;
    return padded.toInt();
}

bool NumberKey::IsFixedKey(const QString &stored)
{
    const QString key = stored.leftJustified(3, u' ').replace(u' ', u'0');
    return key == QLatin1String("000") || key == QLatin1String("001");
}

QString NumberKey::key() const
{
    return Padded(m_edit->displayText());
}

bool NumberKey::inRange(const QString &key) const
{
    const int number = NumberOf(key);
    return number >= m_rule.low && number <= m_rule.high;
}

void NumberKey::offer()
{
    m_edit->setText(m_rule.offered);
}

void NumberKey::exit()
{
    if (m_edit->isReadOnly() || !m_edit->isEnabled() || m_inExit)
        return;
    m_inExit = true;
    const QString padded = key();
    const int number = NumberOf(padded);
    if (m_rule.exitLimit > 0 && (number < 0 || number >= m_rule.exitLimit)) {
        // The edit is put right before the box, which takes the focus from it.
        offer();
        ShowError(QStringLiteral("Invalid data entry!"), m_owner);
        m_edit->setFocus();
    } else if (number >= 0) {
        m_edit->setText(padded);
    }
    m_inExit = false;
}

bool NumberKey::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            // Only digits are typed; keys that type nothing (moves, deletes) pass.
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (!text.isEmpty() && text.at(0).isPrint() && !IsAllDigits(text))
                return true;
        } else if (event->type() == QEvent::FocusOut && m_rule.exitLimit > 0) {
            // A box or another window taking the focus is no leaving of the edit.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                exit();
        }
    }
    return QObject::eventFilter(watched, event);
}
