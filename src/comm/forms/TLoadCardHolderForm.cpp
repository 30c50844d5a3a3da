#include "comm/forms/TLoadCardHolderForm.h"

#include "comm/commsys/CardHolderLoader.h"
#include "store/MessageService.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

int g_closeDelayMs = 1000;

} // namespace

TLoadCardHolderForm::TLoadCardHolderForm(QWidget *owner)
    // A single border without icons: the window closes itself.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("LoadCardHolderForm"));
    setWindowTitle(ProductName());
    setFixedSize(400, 120);

    m_topMsg = MakeMessagePanel(this, "TopMsg");
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_btmMsg = MakeMessagePanel(this, "BtmMsg");
    m_btmMsg->setStyleSheet(QStringLiteral("color: blue;"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_topMsg);
    layout->addWidget(m_progressBar, 1);
    layout->addWidget(m_btmMsg);
}

void TLoadCardHolderForm::setCloseDelay(int ms)
{
    g_closeDelayMs = ms;
}

void TLoadCardHolderForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CenterOnScreen(this);
    FormShow();
    if (!m_loaded) {
        m_loaded = true;
        QMetaObject::invokeMethod(this, &TLoadCardHolderForm::FormActivate, Qt::QueuedConnection);
    }
}

void TLoadCardHolderForm::FormShow()
{
    setWindowTitle(ProductName());
    ApplyLanguage(this);
}

void TLoadCardHolderForm::FormActivate()
{
    try {
        m_topMsg->setText(Translate(QStringLiteral("Loading Card User List")));
        if (m_cardHolders) {
            const CardHolderLoader::Result result = CardHolderLoader::LoadStationCardUsers(
                *m_cardHolders,
                [this](int rows) {
                    m_progressBar->setRange(0, qMax(rows, 1));
                    m_progressBar->setValue(0);
                },
                [this](int done, const QString &card) {
                    m_btmMsg->setText(card);
                    m_btmMsg->repaint();
                    m_progressBar->setValue(done);
                    QCoreApplication::processEvents();
                });
            m_topMsg->setText(m_topMsg->text() + QStringLiteral("...") + QString::number(result.cardUsers) + u' '
                + Translate(QStringLiteral("records")));
            m_topMsg->repaint();
            QCoreApplication::processEvents();
        }
    } catch (const std::exception &e) {
        ShowError(QString::fromLocal8Bit(e.what()), this);
    }
    QTimer::singleShot(g_closeDelayMs, this, &QDialog::accept);
}

void InstallLoadCardHolderForm()
{
    SetCardHolderLoadWindow([](TKitMemDB &holders, QWidget *owner) {
        TLoadCardHolderForm form(owner);
        form.SetCardHolderTable(&holders);
        form.exec();
    });
}
