#include "comm/forms/TSendDataForm.h"

#include "comm/download/CommandSender.h"
#include "store/MessageService.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

TSendDataForm::TSendDataForm(CommandSender *sender, SendDataEngine::Sleeper sleeper, QWidget *owner)
    // No border icons: a running download is not closed.
    : QDialog(owner, NoBorderIcons())
{
    setObjectName(QStringLiteral("SendDataForm"));
    setWindowTitle(QStringLiteral("Send Data"));
    setFixedSize(311, 58);
    m_engine = std::make_unique<SendDataEngine>(*sender, std::move(sleeper));
    m_engine->panelsChanged = [this] { repaintPanels(); };

    auto *layout = new QVBoxLayout(BorderedBody(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topMsg = new QLabel(this);
    m_topMsg->setObjectName(QStringLiteral("TopMsg"));
    m_topMsg->setFixedHeight(21);
    m_topMsg->setAlignment(Qt::AlignCenter);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_progressBar = new QProgressBar(panel);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    panelLayout->addWidget(m_progressBar);
    m_bottomMsg = new QLabel(this);
    m_bottomMsg->setObjectName(QStringLiteral("BottomMsg"));
    m_bottomMsg->setFixedHeight(21);
    m_bottomMsg->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_topMsg);
    layout->addWidget(panel, 1);
    layout->addWidget(m_bottomMsg);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &TSendDataForm::Timer1Timer);
}

TSendDataForm::TSendDataForm(std::unique_ptr<CommandSender> sender, QWidget *owner)
    : TSendDataForm(sender.get(), {}, owner)
{
    m_ownSender = std::move(sender);
}

TSendDataForm::~TSendDataForm() = default;

void TSendDataForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown again by the window system (uncovered, restored): the download
    // already runs or has run; it must not start a second time.
    if (event->spontaneous())
        return;
    FormShow();
    m_running = true;
    QTimer::singleShot(0, this, &TSendDataForm::FormActivate);
}

void TSendDataForm::FormShow()
{
    setWindowTitle(ProductName());
    ApplyLanguage(this);
}

void TSendDataForm::FormActivate()
{
    if (m_engine->Busy())
        return;
    m_timer->start();
    m_progressBar->setValue(0);
    {
        struct Ended
        {
            bool &running;
            ~Ended() { running = false; }
        } ended { m_running };
        m_running = true;
        try {
            m_engine->Run(this);
        } catch (...) {
            if (!m_inExec)
                throw;
            m_runError = std::current_exception();
        }
    }
    m_timer->stop();
    // Closed once the current message has been handled, so that the modal
    // call returns to the caller after the run.
    QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
}

bool TSendDataForm::Running() const
{
    return m_inExec || m_engine->Busy();
}

int TSendDataForm::exec()
{
    // Shown again while its run goes on (by a timer or a peer the station
    // serves while the run waits for a reply): nothing starts, and the caller
    // goes on at once with SendFailed set, as it is for the whole run.
    if (Running())
        return QDialog::Rejected;
    m_runError = nullptr;
    const bool outer = std::exchange(m_inExec, true);
    const int result = QDialog::exec();
    m_inExec = outer;
    if (std::exception_ptr error = std::exchange(m_runError, nullptr))
        std::rethrow_exception(error);
    return result;
}

void TSendDataForm::reject()
{
    // Hidden in the middle of a run, the dialog would leave the run going on
    // with no modal window, and the caller's form would take new commands.
    if (m_running || m_engine->Busy())
        return;
    QDialog::reject();
}

void TSendDataForm::Timer1Timer()
{
    int position = m_progressBar->value() + 5;
    if (position >= m_progressBar->maximum())
        position = 0;
    m_progressBar->setValue(position);
    repaintPanels();
}

void TSendDataForm::repaintPanels()
{
    m_topMsg->setText(m_engine->TopMsg);
    m_bottomMsg->setText(m_engine->BottomMsg);
    if (isVisible()) {
        m_topMsg->repaint();
        m_bottomMsg->repaint();
        m_progressBar->repaint();
    }
}
