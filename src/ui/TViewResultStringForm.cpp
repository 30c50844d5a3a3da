/*
 * Shows read-only text, green on black, above a single OK button. The opener fills the memo
 * through ResultMemo(); the button and a plain Escape both end in accept.
 */
#include "ui/TViewResultStringForm.h"

#include "store/MessageService.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TViewResultStringForm::TViewResultStringForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("ViewResultStringForm"));
    setWindowTitle(QStringLiteral("View Result "));

    m_resultMemo = new QPlainTextEdit(this);
    m_resultMemo->setObjectName(QStringLiteral("ResultMemo"));
    m_resultMemo->setReadOnly(true);
    // Keeps each result on one line; a long one is scrolled sideways instead of being broken.
    m_resultMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = m_resultMemo->font();
    // A size in pixels rather than points keeps the text in proportion to the fixed 520 by 320
    // window, whatever the screen's font resolution.
    font.setPixelSize(13);
    m_resultMemo->setFont(font);
    QPalette palette = m_resultMemo->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, QColor(0, 255, 0));
    m_resultMemo->setPalette(palette);

    // One button that both Enter and Esc press.
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_resultMemo, 1);
    layout->addLayout(buttons);
    setFixedSize(520, 320);
}

void TViewResultStringForm::FormShow()
{
    setWindowTitle(ProductName());
    PromptDialog::FormShow();
}

void TViewResultStringForm::keyPressEvent(QKeyEvent *event)
{
    // QDialog would turn Escape into a rejection, so it is caught before the base sees it. Escape
    // with a modifier key still goes to the base.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    PromptDialog::keyPressEvent(event);
}
