/*
 * Arranges the parts a CountdownBox brings along (memo, countdown label, bar and timer) around an
 * OK button and one of two icons. An opener gives the text and the auto-close flag through
 * SetMessage and picks a look. startCountdownTimer later reads that flag to decide whether the
 * timer runs.
 */
#include "ui/TOKMsgBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

TOKMsgBox::TOKMsgBox(QWidget *owner)
    : CountdownBox(owner)
{
    setObjectName(QStringLiteral("OKMsgBox"));
    setFixedSize(422, 100);

    // The two icons lie on the same spot; the look decides which one shows.
    auto *icons = new QWidget(this);
    icons->setFixedSize(60, 60);
    m_imgInfo = makeIcon(icons, "imgInfo", QStyle::SP_MessageBoxInformation, 60, 60);
    m_imgError = makeIcon(icons, "imgError", QStyle::SP_MessageBoxCritical, 60, 60);

    m_panel1 = new QWidget(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFixedHeight(40);
    m_ok = new QPushButton(QStringLiteral("OK"), m_panel1);
    m_ok->setObjectName(QStringLiteral("bbnOK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // The label and the bar come from the base class; giving them the panel as parent lets the
    // panel's own layout place them.
    m_countdown->setParent(m_panel1);
    m_countdown->setAlignment(Qt::AlignCenter);
    m_bar->setParent(m_panel1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    // The stretch on the left and the countdown on the right share the spare width, which keeps OK
    // near the middle.
    buttons->addWidget(m_countdown, 1);
    auto *panelLayout = new QVBoxLayout(m_panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(2);
    panelLayout->addLayout(buttons, 1);
    panelLayout->addWidget(m_bar);

    auto *top = new QHBoxLayout;
    top->addWidget(icons, 0, Qt::AlignTop);
    top->addWidget(m_memo, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);
    layout->addLayout(top, 1);
    layout->addWidget(m_panel1);

    // Comes after both icons are made, since it hands them to setLook; a box given no other look
    // shows as information.
    setErrorLook(false);
    m_ok->setFocus();
}

void TOKMsgBox::SetMessage(const QString &title, const QString &message, bool autoClose)
{
    setMessageText(title, message);
    // Has to be set before the countdown starts, because startCountdownTimer looks at it only at
    // that moment.
    m_autoClose = autoClose;
}

void TOKMsgBox::setErrorLook(bool error)
{
    if (error)
        setLook(m_imgError, m_imgInfo, true);
    else
        setLook(m_imgInfo, m_imgError, false);
}

void TOKMsgBox::startCountdownTimer()
{
    // Slow ticks: an OK box left alone stays for 33 s.
    if (m_autoClose) {
        m_timer->setInterval(3000);
        m_timer->start();
    }
}
