/*
 * Puts a question above a Yes and a No button, each of which closes the box with its own result
 * code. The memo, countdown, bar and timer belong to CountdownBox and are only placed here. Text
 * and look are set separately, through SetMessage and setWarningLook. The countdown has no
 * condition, so a question left alone runs out.
 */
#include "ui/TYesNoQueryBox.h"

#include "store/MessageService.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

TYesNoQueryBox::TYesNoQueryBox(QWidget *owner)
    : CountdownBox(owner)
{
    setObjectName(QStringLiteral("YesNoQueryBox"));
    setFixedSize(442, 113);

    // The two icons lie on the same spot; the look decides which one shows.
    m_panel2 = new QWidget(this);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    m_panel2->setFixedSize(60, 70);
    m_imgQuery = makeIcon(m_panel2, "imgQuery", QStyle::SP_MessageBoxQuestion, 60, 70);
    m_imgWarning = makeIcon(m_panel2, "imgWarning", QStyle::SP_MessageBoxWarning, 60, 70);

    m_panel3 = new QWidget(this);
    m_panel3->setObjectName(QStringLiteral("Panel3"));
    // Memo and countdown share this panel; the memo takes the spare height, which keeps the
    // countdown on its own line beneath the text.
    m_memo->setParent(m_panel3);
    m_countdown->setParent(m_panel3);
    m_countdown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *panel3Layout = new QVBoxLayout(m_panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);
    panel3Layout->setSpacing(0);
    panel3Layout->addWidget(m_memo, 1);
    panel3Layout->addWidget(m_countdown);

    m_panel1 = new QWidget(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFixedHeight(43);
    m_yes = new QPushButton(QStringLiteral("&Yes"), m_panel1);
    m_yes->setObjectName(QStringLiteral("BitBtn1"));
    // Yes is the default button and also gets the focus below, in either look, so Enter on a newly
    // opened box answers Yes.
    m_yes->setDefault(true);
    // The answer goes straight into done instead of through accept or reject, so that a caller can
    // tell a No from a box that closed unanswered.
    connect(m_yes, &QPushButton::clicked, this, [this] { done(mrYes); });
    m_no = new QPushButton(QStringLiteral("&No"), m_panel1);
    m_no->setObjectName(QStringLiteral("BitBtn2"));
    connect(m_no, &QPushButton::clicked, this, [this] { done(mrNo); });
    m_bar->setParent(m_panel1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    buttons->addStretch(1);
    auto *panel1Layout = new QVBoxLayout(m_panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    panel1Layout->setSpacing(2);
    panel1Layout->addLayout(buttons, 1);
    panel1Layout->addWidget(m_bar);

    auto *top = new QHBoxLayout;
    top->addWidget(m_panel2, 0, Qt::AlignTop);
    top->addWidget(m_panel3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);
    layout->addLayout(top, 1);
    layout->addWidget(m_panel1);

    // Needs both icons to exist. It makes the plain question the look of a box whose opener
    // chooses none.
    setWarningLook(false);
    m_yes->setFocus();
}

void TYesNoQueryBox::SetMessage(const QString &title, const QString &message)
{
    setMessageText(title, message);
}

void TYesNoQueryBox::setWarningLook(bool warning)
{
    // The icon to show goes first and the one it replaces second; the flag selects the dangerous
    // look.
    if (warning)
        setLook(m_imgWarning, m_imgQuery, true);
    else
        setLook(m_imgQuery, m_imgWarning, false);
}

void TYesNoQueryBox::startCountdownTimer()
{
    // Eleven ticks of 1000 ms leave the operator about 11 s to answer.
    m_timer->setInterval(1000);
    m_timer->start();
}

void TYesNoQueryBox::keyPressEvent(QKeyEvent *event)
{
    // No is the cancel button: Escape answers No, only the window's close
    // button (or the countdown) leaves the question unanswered.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Pressing the button in code runs its own handler, so Escape and No cannot drift apart.
        // The return keeps the base from also handling the key as a plain cancel.
        m_no->click();
        return;
    }
    CountdownBox::keyPressEvent(event);
}
