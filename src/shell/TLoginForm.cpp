/*
 * Asks for a user ID and password, repeating until the ID is not blank or the dialog is given up.
 * AskUser keeps one form for the whole loop, so FormShow, not the constructor, does the work that
 * belongs to a fresh showing: title, version text, empty fields and focus. The entries are handed
 * back as typed; checking them against the users is left to the caller.
 */
#include "shell/TLoginForm.h"

#include "shell/Backdrop.h"
#include "shell/TitleText.h"
#include "store/MessageService.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/PasswordEdit.h"
#include "ui/TDBLabel3D.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TDBLabel3D *makeBanner(QWidget *parent, const char *name, int pixelSize)
{
    auto *label = new TDBLabel3D(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextStyle(TDBLabel3D::tsRaised);
    label->setTransparent(true);
    label->setAlignment(Qt::AlignCenter);
    // The font is copied, changed and set again, so the family stays the label's own.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TLoginForm::TLoginForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("LoginForm"));
    // A title bar without the system menu: the dialog ends with its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    new Backdrop(this, "Image1");

    TDBLabel3D *description = makeBanner(this, "DescriptionName", 16);
    description->setText(QStringLiteral("Door Access Control and Monitoring System"));
    m_version = makeBanner(this, "dblVersion", 22);

    auto *group = new QGroupBox(QStringLiteral("Enter User ID and Password"), this);
    group->setObjectName(QStringLiteral("GroupBox3"));
    auto *userLabel = new QLabel(QStringLiteral("User ID :"), group);
    userLabel->setObjectName(QStringLiteral("Label1"));
    auto *passwordLabel = new QLabel(QStringLiteral("Password :"), group);
    passwordLabel->setObjectName(QStringLiteral("Label2"));
    m_userId = new QLineEdit(group);
    m_userId->setObjectName(QStringLiteral("UserId"));
    m_userId->setMaxLength(UserIdLength);
    // Just the user ID is filtered; Enter in the password field takes the dialog's normal way to
    // OK.
    m_userId->installEventFilter(this);
    m_password = new PasswordEdit(group, "Password", PasswordLength);
    auto *fields = new QGridLayout(group);
    fields->addWidget(userLabel, 0, 0);
    fields->addWidget(m_userId, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeOkButton());
    buttons->addWidget(makeCancelButton());
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(description);
    layout->addWidget(m_version);
    layout->addSpacing(8);
    layout->addWidget(group);
    layout->addLayout(buttons);
    m_userId->setMinimumWidth(180);
    // The height comes from the finished layout, so this has to follow the last widget and the
    // minimum width. The size reached is then fixed.
    resize(440, sizeHint().height());
    setFixedSize(size());
}

void TLoginForm::FormShow()
{
    setWindowTitle(QStringLiteral("Portalis - ") + Translate(QStringLiteral("LOGIN")));
    m_version->setText(TitleText());
    // Both fields are emptied, so a showing after a blank user ID does not keep the password typed
    // before.
    m_userId->clear();
    m_password->clear();
    m_userId->setFocus();
    ApplyLanguage(this);
}

bool TLoginForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the user ID goes on to the password instead of pressing OK.
    if (watched == m_userId && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key and the keypad one as different keys. Returning true ends
        // the event here; passed on, it could reach the default button and accept the dialog
        // before a password is typed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_password->setFocus();
            return true;
        }
    }
    return PromptDialog::eventFilter(watched, event);
}

// On false neither output is touched. Trimming serves the blank test alone: an ID typed with a
// leading space is returned with it. An empty password does not stop the loop.
bool TLoginForm::AskUser(QWidget *owner, QString &userId, QString &password)
{
    TLoginForm form(owner);
    for (;;) {
        if (form.exec() != QDialog::Accepted)
            return false;
        if (!form.m_userId->text().trimmed().isEmpty()) {
            userId = form.m_userId->text();
            password = form.m_password->text();
            return true;
        }
        ShowError(QStringLiteral("Invalid blank data entry!"), owner);
    }
}
