// The card holder loading window: it loads with the poll threads held and
// shows the count of the card users it loaded.

#include "CardHolderLoaderFixture.h"

#include "comm/commsys/CardHolderLoader.h"
#include "comm/forms/TLoadCardHolderForm.h"
#include "store/Globals.h"

#include <QLabel>
#include <QTimer>

namespace {

using namespace cardholders;

TEST_F(CardHolderLoaderTest, TheProgressWindowLoadsWithThePollThreadsHeld)
{
    InstallLoadCardHolderForm();
    // The delay is static and outlives the window, so it is put back to 1000 below for later
    // tests.
    TLoadCardHolderForm::setCloseDelay(0);
    // A value the load must overwrite; 2 is expected afterwards.
    Globals().FingerprintMasterCount = 500;
    bool pausedWhileShown = false;
    // A zero timer fires only once an event loop runs, so it samples the pause from inside the
    // window's own loop. If it never fired, the flag would stay false and the test would fail.
    QTimer::singleShot(0, [&] { pausedWhileShown = comm->pollPause().paused(); });
    comm->ShowLoadCardHolders();
    TLoadCardHolderForm::setCloseDelay(1000);
    // Takes the installed window out again, so it does not stay behind for other tests.
    SetCardHolderLoadWindow({});

    EXPECT_TRUE(pausedWhileShown);
    EXPECT_FALSE(comm->pollPause().paused());
    EXPECT_EQ(Globals().FingerprintMasterCount, 2);
    EXPECT_FALSE(holderText(QStringLiteral("0000000004")).isEmpty());
}

TEST_F(CardHolderLoaderTest, TheWindowShowsTheCount)
{
    TLoadCardHolderForm::setCloseDelay(0);
    TLoadCardHolderForm form;
    form.SetCardHolderTable(&comm->CardHolderTable());
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    TLoadCardHolderForm::setCloseDelay(1000);
    EXPECT_EQ(form.windowTitle(), "Portalis");
    EXPECT_EQ(form.TopMsg()->text(), "Loading Card User List...4 records");
    EXPECT_EQ(form.BtmMsg()->text(), "0000000004");
}

} // namespace
