// The download dialog: it runs its operation over the wire to a simulated
// controller, shows what it sends and closes itself.

#include "HangBound.h"
#include "SendDataWireFixture.h"
#include "comm/forms/TSendDataForm.h"
#include "ui/ApplyLanguage.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {

using namespace sendwire;

TEST_F(SendDataWireTest, DialogRunsItsOperationAndClosesItself)
{
    TSendDataForm form(&sender, [this](int ms) { wire.timer.sleep(ms); });
    QList<QWidget *> translated;
    SetLanguageApplier([&](QWidget *shown) { translated << shown; });
    struct Restore
    {
        ~Restore() { SetLanguageApplier({}); }
    } restore;
    for (const char *name : { "TopMsg", "Panel2", "ProgressBar1", "BottomMsg", "Timer1" })
        EXPECT_NE(form.findChild<QObject *>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(form.Timer1()->interval(), 500);

    SendDataEngine &e = form.engine();
    e.OperationCode = DownloadOp::SendCards;
    e.BusNo = 0;
    e.UnitAddr = 3;
    e.ControllerLines = { "0000777777B01" };
    QTimer::singleShot(kHangBoundMs, &form, &QDialog::reject); // a guard only; the run closes it at once
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.windowTitle(), "Portalis");
    EXPECT_EQ(translated, QList<QWidget *> { &form }); // the language is applied as it shows
    // A small window of a fixed size that the operator cannot change.
    EXPECT_EQ(form.size(), QSize(311, 58));
    EXPECT_EQ(form.minimumSize(), QSize(311, 58));
    EXPECT_EQ(form.maximumSize(), QSize(311, 58));
    EXPECT_FALSE(e.SendFailed);
    EXPECT_EQ(e.Tag, 1);
    EXPECT_TRUE(e.ControllerLines.isEmpty());
    EXPECT_EQ(form.TopMsg()->text(), "Sending <Card User Setting> ...(0,3)");
    EXPECT_TRUE(wire.bus.controller(3)->cards().contains("777777"));

    // The bar moves 5 a tick and starts again at the end.
    form.ProgressBar1()->setValue(95);
    form.Timer1Timer();
    EXPECT_EQ(form.ProgressBar1()->value(), 0);
    form.Timer1Timer();
    EXPECT_EQ(form.ProgressBar1()->value(), 5);
}

} // namespace

#include "ScriptedSender.h"

#include <QApplication>
#include <QKeyEvent>

#include <stdexcept>
#include <utility>

namespace {

// The station handles window messages while a queued command waits: Escape,
// the window's close request and a caller filling lines for its next command
// all come in the middle of a run.
TEST(SendDataForm, ARunIsNeitherClosedNorFedNewLinesWhileItGoesOn)
{
    struct Interrupting : ScriptedSender
    {
        TSendDataForm *form = nullptr;
        bool interrupted = false;
        bool visibleAfterEscape = false;
        bool visibleAfterClose = false;
        bool stillModal = false;
        CommResult SendCommand(int bus, int unit, const QByteArray &command, const QByteArray &data, bool retry,
            QByteArray &reply) override
        {
            if (!interrupted) {
                interrupted = true;
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(form, &escape);
                visibleAfterEscape = form->isVisible();
                form->close();
                visibleAfterClose = form->isVisible();
                stillModal = QApplication::activeModalWidget() == form;
                form->engine().ControllerLines = QStringList { "0000999999XYZ", "0000888888XYZ", "0000777777XYZ" };
            }
            return ScriptedSender::SendCommand(bus, unit, command, data, retry, reply);
        }
    } sender;
    ScriptedMessageService messages;
    TSendDataForm form(&sender, [](int) {});
    sender.form = &form;
    SendDataEngine &e = form.engine();
    e.OperationCode = DownloadOp::SendCards;
    e.UnitAddr = 3;
    e.ControllerLines = { "0000123456ABC", "0000654321DEF" };
    QTimer::singleShot(kHangBoundMs, &form, &QDialog::accept); // a guard only
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_TRUE(sender.visibleAfterEscape);
    EXPECT_TRUE(sender.visibleAfterClose);
    EXPECT_TRUE(sender.stillModal);
    EXPECT_EQ(sender.sent, (QStringList { "0/3 CB:123456ABC", "0/3 CB:654321DEF" }));
    EXPECT_FALSE(e.SendFailed);
    EXPECT_TRUE(e.ControllerLines.isEmpty());
    EXPECT_FALSE(form.isVisible());
}

// A run that a table error ends (a read that stores into a table gone from
// the disk) closes the dialog; the error reaches the caller from exec(), and
// the next run shows the dialog and runs as any other.
TEST(SendDataForm, ARunEndedByATableErrorClosesTheDialogAndTellsTheCaller)
{
    struct FailingOnce : ScriptedSender
    {
        bool failed = false;
        CommResult SendCommand(int bus, int unit, const QByteArray &command, const QByteArray &data, bool retry,
            QByteArray &reply) override
        {
            if (!std::exchange(failed, true))
                throw std::runtime_error("Kx7FINGER.DBF: no such table file");
            return ScriptedSender::SendCommand(bus, unit, command, data, retry, reply);
        }
    } sender;
    ScriptedMessageService messages;
    TSendDataForm form(&sender, [](int) {});
    SendDataEngine &e = form.engine();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        e.OperationCode = DownloadOp::SendCards;
        e.UnitAddr = 3;
        e.ControllerLines = { "0000123456ABC" };
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &form, &QDialog::accept); // a guard only
        guard.start(kHangBoundMs);
        if (run == 0)
            EXPECT_THROW(form.exec(), std::runtime_error);
        else
            EXPECT_EQ(form.exec(), QDialog::Accepted);
        EXPECT_TRUE(guard.isActive()) << "closed by the run, not by the guard";
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(sender.sent, QStringList { "0/3 CB:123456ABC" });
    EXPECT_FALSE(e.SendFailed);
}

} // namespace
