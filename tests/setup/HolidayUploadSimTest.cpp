// End to end: the holiday forms upload their whole lists through the
// station's own download dialog and communication object to a simulated
// controller on a pseudo-terminal, which keeps the last list of each type it
// was sent. Deleting the last holiday sends a list of empty slots.

#include "DialogTestSupport.h"
#include "SimBus.h"
#include "WaitUntil.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "setup/SetupForms.h"
#include "setup/TfrmCalendar.h"
#include "setup/TfrmHolSet.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/TViewResultStringForm.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Follows a holiday from a click in the form, past the upload question and the download dialog, to
// the slots held by a simulated controller. startPolling ties bus 0 to the simulator and waits
// until the unit answers; addHoliday and resultWindow play the user, and holidaySlots builds the
// list expected at the other end. The fixture grants the upload rights and turns the upload
// question on. A test that leaves out startPolling has no ready controller, and the second test
// relies on that.
constexpr int kUnit = 3;

class HolidayUploadSimTest : public ::testing::Test
{
protected:
    // The user's rights are copied before the body overwrites them and put back by the destructor,
    // because CurrentUser outlives the fixture.
    HolidayUploadSimTest()
        : m_rights(CurrentUser().item(3, 1))
        , m_clock(QDateTime(QDate(2026, 6, 15), QTime(9, 30)))
        , m_useClock(m_clock)
    {
        TPortalisDB &db = station().portalisDB();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateSiteTable(db.SiteTable, QStringLiteral("Kx7SITE"), true);
        db.CheckHoliday1Table();
        db.CheckHoliday2Table();
        // The controller row must carry the same bus and address as the simulated unit, 0 and 3,
        // or the download would be meant for a unit that does not exist.
        DbfTable controllers;
        controllers.open(
            db.SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"), FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
        controllers.append();
        for (const auto &[field, value] : { std::pair { "T_NAME", "DOOR-A" }, { "T_BUSNO", "00" }, { "T_ADDR", "03" },
                 { "T_TYPE", "0" }, { "T_DMODE", "2" } })
            controllers.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        controllers.post();
        controllers.close();
        RegisterSetupForms();
        Globals().RequestUpload = true;
        QString rights(50, u'0');
        rights[20] = u'F'; // holidays I
        rights[21] = u'F'; // holidays II
        CurrentUser().item(3, 1) = rights;
        // Drops the boxes raised while the tables were made, so that a test sees only its own
        // messages.
        whole.messages().clear();
    }
    ~HolidayUploadSimTest() override { CurrentUser().item(3, 1) = m_rights; }

    Station &station() { return whole.station(); }
    TCommSys &comm() { return station().comm(); }

    // Bus 0 on the simulator, its controller loaded and polled.
    void startPolling()
    {
        // The settings must name the simulator's device as COM1 before OpenBusPort opens port 1.
        // The controllers are loaded before polling is switched on and the threads are woken.
        station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        controller = &bus.addController(kUnit);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        // The poll threads work on their own, so the test waits for the first A0 command to reach
        // the simulator before it asks whether the unit is ready. An ASSERT that fails here ends
        // only startPolling; the calling test runs on.
        ASSERT_TRUE(waitUntil([&] {
            for (const sim::Frame &f : bus.frames())
                if (f.kind == sim::Frame::Command && f.command == "A0")
                    return true;
            return false;
        }));
        ASSERT_TRUE(comm().IsUnitReady(0, kUnit));
    }

    // Add with the date picked, answered Yes to the upload; the result window closed.
    void addHoliday(TfrmHolSet &form, int month, int day)
    {
        form.bbnAdd()->click();
        auto pick = whenModal<TfrmCalendar>([month, day](TfrmCalendar &calendar) {
            calendar.cmbMonth()->setCurrentIndex(month - 1);
            calendar.cldDate()->setSelectedDate(QDate(calendar.gridYear(), month, day));
            calendar.bbnOK()->click();
        });
        form.btnDate()->click();
        // The answer is queued and the watch for the result window armed before Save is clicked,
        // since question, download and result all run inside that click.
        whole.messages().answer(mrYes);
        auto result = resultWindow();
        form.bbnAdd()->click();
    }
    // The caller has to keep the returned timer until its click is over. Each result window closed
    // adds one to results, so the tests can tell how many downloads were run.
    std::unique_ptr<QTimer> resultWindow()
    {
        return whenModal<TViewResultStringForm>([this](TViewResultStringForm &view) {
            ++results;
            view.accept();
        });
    }
    // The dates must be given in month and day order, as the controller receives them. One date,
    // "1225", gives those four characters followed by 49 empty slots.
    static QByteArray holidaySlots(std::initializer_list<const char *> dates)
    {
        QByteArray out;
        for (const char *date : dates)
            out += date;
        return out + QByteArray("0000").repeated(50 - int(dates.size()));
    }

    // The station goes first, while the simulated bus still answers.
    sim::Bus bus;
    WholeStation whole;
    sim::Controller *controller = nullptr;
    int results = 0;

private:
    QString m_rights;
    FixedClock m_clock;
    ScopedClock m_useClock;
};

// Three additions and two deletions give five result windows. After each, the controller's whole
// list is compared, so a row left over from an earlier download would show.
TEST_F(HolidayUploadSimTest, TheControllerKeepsEachListAndForgetsDeletedHolidays)
{
    startPolling();
    ModalSafetyNet net;
    {
        TfrmHolSet form(1);
        form.show();
        addHoliday(form, 12, 25);
        EXPECT_EQ(controller->setting("holiday 1"), holidaySlots({ "1225" }));
        addHoliday(form, 1, 1);
        EXPECT_EQ(controller->setting("holiday 1"), holidaySlots({ "0101", "1225" }));
        EXPECT_EQ(station().sendDataForm().engine().OperationCode, DownloadOp::SendHolidays1ToEach);
    }
    {
        TfrmHolSet form(2);
        form.show();
        addHoliday(form, 7, 4);
        EXPECT_EQ(controller->setting("holiday 2"), holidaySlots({ "0704" }));
        EXPECT_EQ(controller->setting("holiday 1"), holidaySlots({ "0101", "1225" })) << "type II kept apart";
        EXPECT_EQ(station().sendDataForm().engine().OperationCode, DownloadOp::SendHolidays2ToEach);
    }
    EXPECT_EQ(results, 3);

    TfrmHolSet form(1);
    form.show();
    // The first row, 01/01, goes; the rest is sent.
    ASSERT_EQ(form.btnDate()->text(), "01/01");
    // One Yes for the deletion and one for the upload.
    whole.messages().answers({ mrYes, mrYes });
    {
        auto result = resultWindow();
        form.bbnDel()->click();
    }
    EXPECT_EQ(controller->setting("holiday 1"), holidaySlots({ "1225" }));
    // The last one: every slot empty.
    whole.messages().answers({ mrYes, mrYes });
    {
        auto result = resultWindow();
        form.bbnDel()->click();
    }
    EXPECT_EQ(results, 5);
    EXPECT_EQ(controller->setting("holiday 1"), QByteArray("0000").repeated(50));
    EXPECT_EQ(controller->setting("holiday 2"), holidaySlots({ "0704" }));
    EXPECT_EQ(form.table().recordCount(), 0);
    EXPECT_TRUE(whole.messages().errors().isEmpty()) << whole.messages().errors().join(u'|').toStdString();
}

// The upload is asked for and accepted, but no unit has been polled. The failed upload does not
// undo the save: the row stays in the table.
TEST_F(HolidayUploadSimTest, NothingToSendWithoutAReadyController)
{
    ModalSafetyNet net;
    TfrmHolSet form(1);
    form.show();
    addHoliday(form, 12, 25);
    EXPECT_EQ(whole.messages().errors(), QStringList { "Nothing to send.." });
    EXPECT_EQ(station().sendDataForm().engine().Tag, 0) << "the download dialog never ran";
    EXPECT_EQ(results, 0);
    EXPECT_EQ(form.table().recordCount(), 1);
}

} // namespace
