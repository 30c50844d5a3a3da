/*
 * Runs the whole reindex inside a single timer tick and shows its progress in a gauge. Showing the
 * dialog starts the timer; the first tick enters Packing, and after a good run the next tick
 * accepts, while a failed run rejects at once. Both outcomes pass through done, which stops the
 * timer and reopens the card views. The gauge's value is the state that tells the two ticks apart.
 */
#include "ui/TReindexDBForm.h"

#include "store/DatabaseReindex.h"
#include "store/MessageService.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TReindexDBForm::TReindexDBForm(TPortalisDB &db, QWidget *owner, int tickInterval)
    // Fixed border and no border icons: the dialog closes itself when done.
    : QDialog(owner, NoBorderIcons())
    , m_db(db)
{
    setObjectName(QStringLiteral("ReindexDBForm"));
    setWindowTitle(ProductName());
    setFixedSize(420, 150);

    m_topMsg = MakeMessagePanel(this, "TopMsg", 32);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, StepCount);
    m_gauge->setValue(0);
    // Light blue bar.
    QPalette palette = m_gauge->palette();
    palette.setColor(QPalette::Highlight, QColor(0xAE, 0xD8, 0xFF));
    m_gauge->setPalette(palette);

    m_bottomMsg = MakeMessagePanel(this, "BottomMsg", 32);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(tickInterval);
    connect(m_timer, &QTimer::timeout, this, &TReindexDBForm::Timer1Timer);

    auto *layout = new QVBoxLayout(BorderedBody(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topMsg);
    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(12, 8, 12, 8);
    middle->addWidget(m_gauge);
    layout->addLayout(middle, 1);
    layout->addWidget(m_bottomMsg);
}

QString TReindexDBForm::stepCaption(int step)
{
    return DatabaseReindex::stepCaption(step);
}

void TReindexDBForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CenterOnScreen(this);
    FormShow();
    // Leaving the work to a tick lets showEvent return before the long run begins.
    m_timer->start();
}

void TReindexDBForm::keyPressEvent(QKeyEvent *event)
{
    // No Escape: the dialog is closed by its own steps only.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TReindexDBForm::done(int result)
{
    // Stopped first, so that no further tick can start a run while the dialog is closing.
    m_timer->stop();
    FormClose();
    QDialog::done(result);
}

void TReindexDBForm::FormShow()
{
    m_topMsg->setText(
        Translate(QStringLiteral("Reindexing")) + QStringLiteral(" ... ") + Translate(QStringLiteral("in progress")));
    ApplyLanguage(this);
}

void TReindexDBForm::Timer1Timer()
{
    // The gauge starts at 0, so the first tick goes on to Packing; at 32 the run is over. A
    // failure in step 32 leaves the gauge full too, but then Packing has returned false and the
    // dialog has been rejected.
    if (m_gauge->value() == StepCount) {
        done(QDialog::Accepted);
        return;
    }
    if (!Packing())
        done(QDialog::Rejected);
}

void TReindexDBForm::ShowStep(int Step, const QString &Caption)
{
    m_gauge->setValue(Step);
    m_bottomMsg->setText(Translate(Caption));
    // The steps run without going back to the event loop, so an ordinary update would wait until
    // the end; repaint draws the new text and gauge at once.
    m_bottomMsg->repaint();
    repaint();
}

void TReindexDBForm::FormClose()
{
    // Called from done after success and failure alike, so a failed run gets its card views back
    // too.
    DatabaseReindex(m_db).reopenCardViews();
}

bool TReindexDBForm::Packing()
{
    // Kept stopped during the run: if events are handled meanwhile, as in a message box's own
    // loop, no tick can enter this method a second time.
    m_timer->stop();
    m_gauge->setMaximum(StepCount);
    m_gauge->setValue(0);
    m_bottomMsg->clear();
    if (!DatabaseReindex(m_db).run([this](int step, const QString &caption) { ShowStep(step, caption); }))
        return false;
    // The next tick finds the gauge full and closes the dialog.
    m_timer->start();
    return true;
}
