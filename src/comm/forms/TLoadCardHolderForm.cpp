/*
 * Runs the card holder load inside a modal window. InstallLoadCardHolderForm registers a function
 * that builds the form, hands it the table and blocks in exec; FormActivate then lets
 * CardHolderLoader fill the table and turns its two callbacks into bar and label updates.
 */
#include "comm/forms/TLoadCardHolderForm.h"

#include "comm/commsys/CardHolderLoader.h"
#include "store/MessageService.h"
#include "store/Translate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {

int g_closeDelayMs = 1000;

} // namespace

TLoadCardHolderForm::TLoadCardHolderForm(QWidget *owner)
    : LoadingWindow(owner, QStringLiteral("LoadCardHolderForm"))
{ }

void TLoadCardHolderForm::setCloseDelay(int ms)
{
    g_closeDelayMs = ms;
}

void TLoadCardHolderForm::FormActivate()
{
    try {
        TopMsg()->setText(Translate(QStringLiteral("Loading Card User List")));
        if (m_cardHolders) {
            const CardHolderLoader::Result result = CardHolderLoader::LoadStationCardUsers(
                *m_cardHolders,
                [this](int rows) {
                    // An upper bound of at least 1 matters for an empty table: QProgressBar treats
                    // the range 0 to 0 as a busy indicator.
                    ProgressBar1()->setRange(0, qMax(rows, 1));
                    ProgressBar1()->setValue(0);
                },
                [this](int done, const QString &card) {
                    BtmMsg()->setText(card);
                    BtmMsg()->repaint();
                    ProgressBar1()->setValue(done);
                    QCoreApplication::processEvents();
                });
            ShowCount(result.cardUsers);
        }
    } catch (const std::exception &e) {
        ShowError(QString::fromLocal8Bit(e.what()), this);
    }
    // Placed after the catch, so the window also closes when the load failed or no table was set;
    // otherwise exec would keep waiting.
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
