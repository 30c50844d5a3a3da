/*
 * Stacks a title, a progress bar and an item line in a fixed-size dialog that stays on top. When
 * the program shows it, showEvent centres it and FormShow translates it; the texts and the bar's
 * value are then changed from outside through the accessors.
 */
#include "ui/TProgressForm.h"

#include "store/MessageService.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TProgressForm::TProgressForm(QWidget *owner)
    // No close button: the job that shows the window also hides it.
    : QDialog(owner, NoBorderIcons(Qt::WindowStaysOnTopHint))
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(ProductName());
    setFixedSize(400, 120);

    m_topMsg = MakeMessagePanel(this, "TopMsg");

    m_panel2 = new QFrame(this);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    m_panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_progressBar = new QProgressBar(m_panel2);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    auto *barLayout = new QVBoxLayout(m_panel2);
    barLayout->setContentsMargins(8, 6, 8, 6);
    barLayout->addWidget(m_progressBar);

    m_bottomMsg = MakeMessagePanel(this, "BottomMsg");

    auto *layout = new QVBoxLayout(BorderedBody(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topMsg);
    layout->addWidget(m_panel2, 1);
    layout->addWidget(m_bottomMsg);
}

void TProgressForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimized window is
    // restored. Leaving here keeps the window where it stands and does not translate it again.
    if (event->spontaneous())
        return;
    CenterOnScreen(this);
    FormShow();
}

void TProgressForm::FormShow()
{
    ApplyLanguage(this);
}
