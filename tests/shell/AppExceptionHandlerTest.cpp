// An exception a command throws is met by the command itself, shown in an
// error box, and the program goes on; one that leaves an event handler all
// the same (here on another thread's object) reaches the last resort and is
// shown from the user-interface thread.

#include "HangBound.h"
#include "ScriptedMessageService.h"
#include "ShellTestSupport.h"

#include "dbase/DbfError.h"
#include "shell/PortalisApplication.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Records the thread each box was shown on.
class ThreadRecordingService : public ScriptedMessageService
{
public:
    void showMessageBox(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) override
    {
        threads.push_back(QThread::currentThread());
        ScriptedMessageService::showMessageBox(title, lines, kind, owner);
    }
    std::vector<QThread *> threads;
};

TEST(AppExceptionHandlerTest, ExceptionOfAnEventHandlerIsShownAndTheProgramGoesOn)
{
    MarkingTranslator translator;
    ScriptedMessageService boxes;
    const struct
    {
        const char *name;
        std::function<void()> fault;
        QString line1;
    } cases[] = {
        { "runtime error", [] { throw std::runtime_error("Disk full"); }, "<Error :> Disk full" },
        { "table error", [] { throw DbfError(DbfError::FileNotFound, "Kx7DOOR.DBF", "no such table"); },
            "<Error :> Kx7DOOR.DBF: no such table" },
        { "anything else", [] { throw 42; }, "<Error :> Unknown exception" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        QPushButton button;
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            PortalisApplication::RunCommand([&] {
                if (++clicks == 1)
                    c.fault();
            });
        });
        const int lastResort = PortalisApplication::LastResortReports();
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(PortalisApplication::LastResortReports(), lastResort) << "nothing through the window system";
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const ScriptedMessageService::Box &box = boxes.boxes().front();
        EXPECT_EQ(box.title, "Portalis");
        EXPECT_EQ(box.kind, 1);
        EXPECT_EQ(box.lines.Line1, c.line1);
        // Translated by the service, as every line of a box.
        EXPECT_EQ(box.lines.Line2, "Report to System Support!");

        // The next event is handled as usual.
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(boxes.boxes().size(), 1u);
    }
}

TEST(AppExceptionHandlerTest, ExceptionOnAnotherThreadIsShownFromTheUserInterfaceThread)
{
    ThreadRecordingService boxes;
    QThread worker;
    QObject onWorker;
    onWorker.moveToThread(&worker);
    worker.start();
    const int lastResort = PortalisApplication::LastResortReports();
    QTimer::singleShot(0, &onWorker, [] { throw std::runtime_error("Port closed"); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes().empty(); }, kHangBoundMs));
    EXPECT_EQ(PortalisApplication::LastResortReports(), lastResort + 1);
    worker.quit();
    worker.wait();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes().front().lines.Line1, "Error : Port closed");
    EXPECT_EQ(boxes.threads, std::vector<QThread *> { QCoreApplication::instance()->thread() });
}

} // namespace
