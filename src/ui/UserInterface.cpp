#include "ui/UserInterface.h"

#include "platform/Speaker.h"
#include "report/Report.h"
#include "store/DatabaseReindex.h"
#include "store/ProgressDisplay.h"
#include "store/SystemSound.h"
#include "ui/DialogMessageService.h"
#include "ui/ReportPreview.h"
#include "ui/TProgressForm.h"
#include "ui/TReindexDBForm.h"
#include "ui/WindowsOnScreen.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

namespace {

// The beep: a pitch apart from the alarm's two tones, short.
constexpr quint16 kBeepFrequency = 880;
constexpr int kBeepMs = 300;

// A job's progress in the progress form: shown without being modal while
// the job runs on the main thread, so every change is painted at once.
class ProgressFormDisplay : public ProgressDisplay
{
public:
    ProgressFormDisplay(const QString &title, int maximum, int position)
    {
        m_form.ProgressBar()->setMaximum(maximum);
        m_form.ProgressBar()->setValue(position);
        m_form.TopMsg()->setText(title);
        m_form.show();
        m_form.repaint();
    }

    void step(int position, const QString &item) override
    {
        m_form.ProgressBar()->setValue(position);
        m_form.ProgressBar()->repaint();
        m_form.TopMsg()->repaint();
        m_form.BottomMsg()->setText(item);
        m_form.BottomMsg()->repaint();
        m_form.repaint();
    }

private:
    TProgressForm m_form;
};

} // namespace

void InstallUserInterface()
{
    static DialogMessageService dialogs;
    MessageService::setCurrent(&dialogs);
    // The beep is heard where every other sound of the station is: on the
    // audio output, as the system sounds of the old machines were; the
    // windowing system's bell is left for a machine without one.
    SetPlainBeep([] {
        QApplication *app = qApp;
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [] {
                if (!SoundBeep(kBeepFrequency, kBeepMs))
                    QApplication::beep();
            },
            QThread::currentThread() == app->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
    });
    SetProgressDisplayMaker([](const QString &title, int maximum, int position) {
        return std::make_unique<ProgressFormDisplay>(title, maximum, position);
    });
    SetReindexRunner([](TPortalisDB &db, int tickInterval) {
        TReindexDBForm form(db, nullptr, tickInterval);
        form.exec();
    });
    SetReportPreviewer([](const ReportPages &pages, QWidget *owner) {
        ReportPreview preview(pages, owner);
        preview.exec();
    });
    InstallWindowsOnScreen();
}
