/*
 * Lays out the shared caption, bar and key label of the loading windows and starts the subclass's
 * load. The first show queues FormActivate, which the subclass implements; it fills its table
 * through the three widgets and passes the total to ShowCount. Each show the program makes also
 * centres the window and reapplies its title and language.
 */
#include "comm/forms/LoadingWindow.h"

#include "store/MessageService.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

LoadingWindow::LoadingWindow(QWidget *owner, const QString &name)
    // A single border without icons: the window closes itself.
    : QDialog(owner, NoBorderIcons())
{
    setObjectName(name);
    setWindowTitle(ProductName());
    setFixedSize(400, 120);

    m_topMsg = MakeMessagePanel(this, "TopMsg");
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_btmMsg = MakeMessagePanel(this, "BtmMsg");
    m_btmMsg->setStyleSheet(QStringLiteral("color: blue;"));

    auto *layout = new QVBoxLayout(BorderedBody(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_topMsg);
    layout->addWidget(m_progressBar, 1);
    layout->addWidget(m_btmMsg);
}

void LoadingWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CenterOnScreen(this);
    FormShow();
    if (!m_loaded) {
        m_loaded = true;
        // Queued, so the load begins from the event loop once showEvent has returned. m_loaded is
        // set before it, so showing the same window again does not load a second time.
        QMetaObject::invokeMethod(this, &LoadingWindow::FormActivate, Qt::QueuedConnection);
    }
}

void LoadingWindow::FormShow()
{
    setWindowTitle(ProductName());
    ApplyLanguage(this);
}

void LoadingWindow::ShowCount(int count)
{
    m_topMsg->setText(m_topMsg->text() + QStringLiteral("...") + QString::number(count) + u' '
        + Translate(QStringLiteral("records")));
    // Draws the new caption now rather than at the next paint event.
    m_topMsg->repaint();
    QCoreApplication::processEvents();
}
