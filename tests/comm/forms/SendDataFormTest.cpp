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
