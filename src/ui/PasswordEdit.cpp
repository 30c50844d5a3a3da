/*
 * Configures a masked, length-limited line edit once, in its constructor.
 */
#include "ui/PasswordEdit.h"

PasswordEdit::PasswordEdit(QWidget *parent, const char *objectName, int maxLength)
    : QLineEdit(parent)
{
    setObjectName(QLatin1String(objectName));
    setMaxLength(maxLength);
    setEchoMode(QLineEdit::Password);
    // The property takes a character code, so '@' goes in as 64.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int(u'@')));
}
