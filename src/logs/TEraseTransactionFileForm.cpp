/*
 * Erases a range of day files without asking, using its label to show progress. FormShow only
 * schedules FormActivate, which erases, tells the count and closes the dialog. The caller must set
 * StartDay and EndDay before showing it.
 */
#include "logs/TEraseTransactionFileForm.h"

#include "logs/DayFileErase.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/Translate.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TEraseTransactionFileForm::TEraseTransactionFileForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("EraseTransactionFileForm"));
    setWindowTitle(QStringLiteral("Clear Transaction Log"));
    m_msgPanel = new QLabel(QStringLiteral("Erasing..."), this);
    m_msgPanel->setObjectName(QStringLiteral("MsgPanel"));
    m_msgPanel->setAlignment(Qt::AlignCenter);
    m_msgPanel->setFrameShape(QFrame::Panel);
    m_msgPanel->setFrameShadow(QFrame::Raised);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_msgPanel);
    resize(460, 80);
}

void TEraseTransactionFileForm::FormShow()
{
    PromptDialog::FormShow();
    // The zero timer lets the show finish first, so the work starts from the event loop.
    QTimer::singleShot(0, this, &TEraseTransactionFileForm::FormActivate);
}

void TEraseTransactionFileForm::FormActivate()
{
    // Makes the erasing a single run per form object. The flag goes up before the work, because
    // the message box runs the event loop and could let a second call in.
    if (m_done)
        return;
    m_done = true;
    const QString folder = Station::current()->filePath(QStringLiteral("LOGDATA"));
    const QString today = Clock::current().today().toString(QStringLiteral("yyyyMMdd"));
    m_deleted
        = EraseDayFiles(folder, StartDay, EndDay, today, [this](const QString &text) { m_msgPanel->setText(text); });
    ShowMessageBox(ProductName(),
        { Translate(QStringLiteral("Total files deleted :")) + QString::number(m_deleted), QString() }, 2, this);
    QTimer::singleShot(0, this, &QDialog::accept);
}
