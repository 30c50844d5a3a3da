// What a form action gathers of the writes another station refused it: the
// refusals of its own tables, named in one box at its end; a refusal of a
// table of work that ran meanwhile (a timer's task while the form let the
// window take its messages) goes to the text log only.

#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "TextLog.h"

#include "dbase/DbfMaintenance.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "store/RefusedWrite.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A table of one text field with rows "1" ... "n".
void makeTable(const QString &folder, const QString &file, int rows)
{
    DbfMaintenance::createTable(QDir(folder).filePath(file), { DbfFieldDef::text(QStringLiteral("T_NAME"), 10) }, {});
    DbfTable t;
    t.open(folder, file);
    for (int i = 1; i <= rows; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QString::number(i));
        t.post();
    }
}

// Every row of the table written again, each through WriteOrLog; the armed
// refusals refuse the rows they reach.
void renameAll(const QString &folder, const QString &file)
{
    DbfTable t;
    t.open(folder, file);
    for (t.first(); !t.eof(); t.next()) {
        const QString name = t.fieldByName(QStringLiteral("T_NAME")).asString();
        WriteOrLog(t, file + u' ' + name, [&] {
            t.edit();
            t.fieldByName(QStringLiteral("T_NAME")).setAsString(name);
            t.post();
        });
    }
}

TEST(RefusedWritesTest, AnActionNamesTheRefusalsOfItsOwnTablesAtItsEnd)
{
    TempStation station;
    const QString folder = station.path(QStringLiteral("SYSDATA"));
    QDir().mkpath(folder);
    makeTable(folder, QStringLiteral("OWN.DBF"), 12);
    makeTable(folder, QStringLiteral("TIMER.DBF"), 1);
    ScriptedMessageService boxes;
    {
        const RefusedWrites refused({ QStringLiteral("own.dbf") });
        for (int n = 1; n <= 12; ++n) {
            // Each row of the action's table, and the timer's row, refused once.
            const DbfRefusal::Scoped held(QString(), DbfError::FileInUse, n);
            if (n == 1)
                renameAll(folder, QStringLiteral("TIMER.DBF"));
            else
                renameAll(folder, QStringLiteral("OWN.DBF"));
        }
        {
            const DbfRefusal::Scoped gone(QStringLiteral("OWN.DBF"), DbfError::RecordGone, 1);
            renameAll(folder, QStringLiteral("OWN.DBF"));
        }
        EXPECT_EQ(refused.what().size(), 12);
        EXPECT_TRUE(boxes.boxes().empty()) << "told once, at the end";
        refused.tell(nullptr);
    }
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_EQ(boxes.errors().at(0),
        "Not written, as another station holds the table or changed the record: OWN.DBF 2; OWN.DBF 3; "
        "OWN.DBF 4; OWN.DBF 5; OWN.DBF 6; OWN.DBF 7; OWN.DBF 8; OWN.DBF 9; OWN.DBF 10; OWN.DBF 11; 2 more");
    const QString log = ReadTextLog(station.station());
    EXPECT_TRUE(log.contains(QStringLiteral("TIMER.DBF 1 not written"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("OWN.DBF 1 not written"))) << log.toStdString();
    // Nothing gathered, nothing told.
    boxes.clear();
    RefusedWrites({ QStringLiteral("OWN.DBF") }).tell(nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
}

} // namespace
