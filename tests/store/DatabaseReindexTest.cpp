// The full reindex without a window: its 32 steps in order, the first table
// error ending it, and the start-up validation's entry handing it to the
// installed runner or running it at once.

#include "store/DatabaseReindex.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "store/TPortalisDB.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DatabaseReindexTest : public ::testing::Test
{
protected:
    DatabaseReindexTest()
        : db(station.path(QStringLiteral("SYSDATA")), station.folder())
    {
        db.ValidateDataFiles();
        db.CloseDatabaseFiles(false);
        boxes.clear();
    }

    TempStation station;
    ScriptedMessageService boxes;
    TPortalisDB db;
};

} // namespace

TEST_F(DatabaseReindexTest, RunsTheStepsInOrderAndStopsAtTheFirstTableError)
{
    struct Case
    {
        const char *heldFile; // another program holds it; nullptr: none
        int lastStep;
    };
    const Case cases[] = { { nullptr, 32 }, { "Kx7PARAM.DBF", 1 }, { "Kx7DOOR.DBF", 12 }, { "Kx7FACC.DBF", 32 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heldFile ? c.heldFile : "none");
        boxes.clear();
        DbfTable other;
        if (c.heldFile)
            other.open(station.path("SYSDATA"), QLatin1String(c.heldFile));

        std::vector<int> steps;
        const bool done = DatabaseReindex(db).run([&](int step, const QString &caption) {
            EXPECT_EQ(caption, DatabaseReindex::stepCaption(step));
            steps.push_back(step);
        });

        EXPECT_EQ(done, c.heldFile == nullptr);
        ASSERT_EQ(steps.size(), size_t(c.lastStep));
        for (int i = 0; i < c.lastStep; ++i)
            EXPECT_EQ(steps[size_t(i)], i + 1);
        if (c.heldFile) {
            ASSERT_EQ(boxes.errors().size(), 1);
            EXPECT_TRUE(boxes.errors()[0].startsWith("Table Pack Error: 10253.")) << boxes.errors()[0].toStdString();
        } else {
            EXPECT_TRUE(boxes.boxes().empty());
        }
        other.close();
        db.CloseDatabaseFiles(false);
    }
    EXPECT_EQ(DatabaseReindex::stepCaption(12), "Door Setting");
    EXPECT_EQ(DatabaseReindex::stepCaption(33), "");
}

// Each step in turn meets its table held by another program, on a station
// at work (the start-up set open, the card views too): the step fails with
// its box, and afterwards every table of the data module that was open is
// open again, shared, and no table is left to be opened to itself, so that
// the station works on.
TEST_F(DatabaseReindexTest, AFailedStepLeavesEveryTableOpenAndSharedAsItWas)
{
    const QList<TPortalisDB::StartupStep> &set = TPortalisDB::StartupSet();
    ASSERT_EQ(set.size(), DatabaseReindex::StepCount);
    for (int step = 1; step <= DatabaseReindex::StepCount; ++step) {
        StationTable &table = db.*set[step - 1].table;
        ASSERT_EQ(QLatin1String(set[step - 1].caption), DatabaseReindex::stepCaption(step));
        SCOPED_TRACE(table.name().toStdString());
        db.OpenDatabaseFiles();
        db.OpenCardDisplayTables();
        QStringList open;
        for (StationTable *t : db.components())
            if (t->isOpen())
                open << t->name();
        ASSERT_FALSE(table.fileName().isEmpty());
        boxes.clear();
        DbfTable other;
        other.open(table.fileFolder(), table.fileName());

        std::vector<int> steps;
        EXPECT_FALSE(DatabaseReindex(db).run([&](int n, const QString &) { steps.push_back(n); }));
        EXPECT_EQ(steps.size(), size_t(step)) << "the step of the held table fails";
        ASSERT_FALSE(boxes.errors().isEmpty());
        for (const QString &error : boxes.errors())
            EXPECT_TRUE(error.startsWith("Table Pack Error: 10253.")) << error.toStdString();

        for (StationTable *t : db.components()) {
            EXPECT_FALSE(t->exclusive()) << t->name().toStdString() << " would open to itself";
            if (!open.contains(t->name()))
                continue;
            EXPECT_TRUE(t->isOpen()) << t->name().toStdString();
            EXPECT_TRUE(t->isOpen() && t->mode() != DbfTable::Exclusive) << t->name().toStdString();
        }
        other.close();
        db.CloseDatabaseFiles(false);
    }
}

TEST_F(DatabaseReindexTest, TheValidationsReindexGoesToTheInstalledRunnerOrRunsAtOnce)
{
    TPortalisDB *handed = nullptr;
    int interval = -1;
    SetReindexRunner([&](TPortalisDB &d, int tickInterval) {
        handed = &d;
        interval = tickInterval;
    });
    RunReindex(db, 250);
    SetReindexRunner({});
    EXPECT_EQ(handed, &db);
    EXPECT_EQ(interval, 250);
    EXPECT_FALSE(db.CardDispTable.isOpen()) << "the runner ran nothing";

    RunReindex(db, 250);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(db.CardDispTable.isOpen());
    EXPECT_TRUE(db.CardDBTable.isOpen());
}
