/*
 * Shows the number a batch has reached and lets a click stop it. The click only sets a flag, which
 * reached reads before the next number, so events have to be processed in between, as pause does.
 */
#include "cards/BatchAddProgress.h"

#include "cards/BatchAddCards.h"
#include "store/Translate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

BatchAddProgress::BatchAddProgress(QWidget *owner)
    : m_window(owner)
{
    auto *cancel = new QPushButton(Translate(QStringLiteral("&Cancel")), &m_window);
    cancel->setObjectName(QStringLiteral("bbnCancel"));
    m_window.layout()->addWidget(cancel);
    m_window.setFixedSize(400, 160);
    QObject::connect(cancel, &QPushButton::clicked, &m_window, [this] { m_cancelled = true; });
    m_window.ProgressBar()->setRange(0, 100);
    m_window.show();
}

bool BatchAddProgress::reached(const BatchAddStep &step)
{
    if (m_cancelled)
        return false;
    m_window.TopMsg()->setText(Translate(QStringLiteral("Auto-Generating Card ...")));
    m_window.ProgressBar()->setValue(step.counter);
    m_window.BottomMsg()->setText(step.key);
    // repaint draws at once, without waiting for the event loop.
    m_window.repaint();
    return true;
}

void BatchAddProgress::pause(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        // This returns early when no events are pending, so the loop uses up the remaining time
        // and the short sleep keeps it from spinning.
        QApplication::processEvents(QEventLoop::AllEvents, ms);
        QThread::msleep(5);
    }
}
