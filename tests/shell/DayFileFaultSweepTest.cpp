// Every job that reads day files, beside a TR file it cannot read (damaged,
// empty, a fragment such as a crash at midnight leaves, a dBase table of
// another layout) on each day it may read: the day before its range, the day
// of its range, the day after. Each either does its range and names the file
// it could not read, or stops with a box that names it; never the last
// resort's box, and nothing escapes the button.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "WholeStation.h"

#include "attendance/forms/AttendanceForms.h"
#include "attendance/forms/TRebuildTimeAttendanceForm.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "guardtour/GuardTourForms.h"
#include "guardtour/TfrmGtLogRpt.h"
#include "logs/LogForms.h"
#include "logs/TDisRptForm.h"
#include "logs/TLogRptForm.h"
#include "logs/TTrackingReportForm.h"
#include "report/Report.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Fields = std::map<QString, QString>;

// The day of every job's range: a holiday, on which the guard's patrol runs.
const QDate kDay(2005, 9, 15);

// Name of a day's transaction file: kDay gives TR20050915.DBF.
QString dayFile(const QDate &day)
{
    return QStringLiteral("TR") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DBF");
}

enum class Fault { Damaged, Empty, Fragment, Foreign };

// One fixture instance serves every combination of job, fault and day, so the station's tables are
// made once here and the test itself resets whatever a round changes.
class DayFileFaultSweep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPortalisDB &db = this->db();
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.CreateShiftTable(db.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
        db.CreateLeaveTable(db.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        db.CreateDailyTimeAttTable(false, db.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        db.CreateDailyDetailTimeAttTable(db.TimeAttDetailTable, QStringLiteral("Kx7WTIME"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.CreateDepartTable(db.DepartTable, QStringLiteral("Kx7DEPART"), true);
        db.CreateJobTable(db.JobTable, QStringLiteral("Kx7JOB"), true);
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CheckGTTimerTable();
        db.CheckGTRouteTable();
        db.CheckGTShiftTable();
        db.CheckGTSchedTable();
        db.CheckGTSumTable();
        db.CheckGTLogTable();
        db.CheckHoliday1Table();
        db.CheckHoliday2Table();
        db.CheckParamTable();
        // addRow and the schedule block open table files through a DbfTable of their own, so these
        // nine station handles are closed first.
        for (StationTable *t : { &db.UserTable, &db.TimeAttSettingListTable, &db.LeaveTable, &db.TimeAttTable,
                 &db.TimeAttDetailTable, &db.DoorTable, &db.DepartTable, &db.JobTable, &db.ControllerTable })
            t->close();
        addRow("Kx7DOOR.DBF", { { "T_NAME", "Front" }, { "T_TIMEATT", "Y" } });
        // The user ties the data together: the card number is the one in the day file's rows,
        // T_SHIFT names the attendance shift added below, and T_GTSHIFTNO names the guard shift
        // 003.
        addRow("Kx7USER.DBF",
            { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Guard One" }, { "T_SHIFT", "DAY" }, { "T_GTMODE", "Y" },
                { "T_GTSHIFTNO", "003" } });
        addRow("Kx7SHIFT.DBF", { { "T_NAME", "DAY" } });
        // Two time windows, 08:00 to 08:15 and 08:20 to 08:35. The good day's scans at 08:05 and
        // 08:25 fall one in each.
        addRow("Kx7GTTIMER.DBF",
            { { "T_NAME", "001" }, { "T_START01", "0800" }, { "T_END01", "0815" }, { "T_START02", "0820" },
                { "T_END02", "0835" } });
        // The route's two stops, readers 05 and 07 on unit 3, match the reader, controller and
        // door names of the scans in writeGoodDay. A change on one side needs the same change on
        // the other.
        addRow("Kx7GTROUTE.DBF",
            { { "T_NAME", "002" }, { "T_CTLTAG", "CTRL-B" }, { "T_BUSNO", "0" }, { "T_UNITNO", "3" },
                { "T_DRNO01", "05" }, { "T_DRNAME01", "LOBBY" }, { "T_DRNO02", "07" }, { "T_DRNAME02", "STORE" } });
        // Guard shift 003 joins timer 001 to route 002.
        addRow("Kx7GTSHIFT.DBF",
            { { "T_NAME", "003" }, { "T_DESC", "Morning Patrol" }, { "T_TSNO", "001" }, { "T_RTNO", "002" },
                { "T_MODE", "0" } });
        {
            // The schedule row with key 0 is expected to exist already, so it is found and edited,
            // not appended. The index has to be chosen before findKey, and the block ends the
            // table's life before the forms are used.
            DbfTable sched;
            sched.open(
                sysData(), QStringLiteral("Kx7GTSCHED.DBF"), FindTableDef(QStringLiteral("Kx7GTSCHED"))->indexes);
            sched.setIndex(QStringLiteral("I_NAME"));
            ASSERT_TRUE(sched.findKey(QStringLiteral("0")));
            sched.edit();
            sched.fieldByName(QStringLiteral("T_SHIFT01")).setAsString(QStringLiteral("003"));
            sched.post();
        }
        // Month and day of kDay, without a year.
        addRow("Kx7HOLIDAY1.DBF", { { "T_DATE", "09/15" }, { "T_DESC", "Festival" } });
        RegisterAttendanceForms();
        RegisterGuardTourForms();
        RegisterLogForms();
        QDir().mkpath(logData());
        // Stands in for the preview window and counts the calls; the two report jobs take a count
        // above zero as proof that the report was made.
        SetReportPreviewer([this](const ReportPages &, QWidget *) { ++m_previews; });
    }
    // The previewer captures this fixture, so it has to be removed before the fixture goes away.
    void TearDown() override { SetReportPreviewer({}); }

    TPortalisDB &db() { return m_whole.station().portalisDB(); }
    QString sysData() { return db().SysDataPath(); }
    QString logData() { return m_whole.station().filePath(QStringLiteral("LOGDATA")); }
    ScriptedMessageService &boxes() { return m_whole.messages(); }

    // Appends one row to a system table, opened with the indexes of its definition so that the new
    // row is entered in them too. Fields not named in the map are not set.
    void addRow(const char *file, const Fields &values)
    {
        DbfTable t;
        t.open(sysData(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        t.append();
        for (const auto &[name, value] : values)
            t.fieldByName(name).setAsString(value);
        t.post();
    }

    // The day of the range as polling stores it: the guard's two scans and a
    // swipe at the attendance door.
    void writeGoodDay()
    {
        const QString name = dayFile(kDay);
        DbfTable::create(QDir(logData()).filePath(name), TransLogTableDef(QStringLiteral("TR")).fields);
        DbfTable day;
        // Each row holds time, transaction code, reader, controller and door. The third is the
        // swipe at "Front", the door marked for attendance in SetUp.
        day.open(logData(), name);
        const char *rows[][5] = { { "08:05:00", "Fa", "05", "CTRL-B", "LOBBY" },
            { "08:25:00", "Al", "07", "CTRL-B", "STORE" }, { "08:30:00", "Ca", "01", "CTRL-A", "Front" } };
        for (const auto &r : rows) {
            day.append();
            // The remaining columns are the same for all three rows. IFIELD is date, time and code
            // run together, as in "2005/09/1508:05:00Fa" for the first row.
            const Fields values = { { "DATE", "2005/09/15" }, { "TIME", QLatin1String(r[0]) },
                { "TRANS_CODE", QLatin1String(r[1]) }, { "TRANS_DESC", QLatin1String(r[1]) }, { "BUSNO", "00" },
                { "UNITNO", "03" }, { "READERNO", QLatin1String(r[2]) }, { "CONTNAME", QLatin1String(r[3]) },
                { "DRNAME", QLatin1String(r[4]) }, { "CARDNO", "0000000001" }, { "NAME", "Guard One" },
                { "IFIELD", QStringLiteral("2005/09/15") + QLatin1String(r[0]) + QLatin1String(r[1]) } };
            for (const auto &[field, value] : values)
                day.fieldByName(field).setAsString(value);
            day.post();
        }
    }

    // Writes the unreadable file under the given name. A failed ASSERT in here leaves only this
    // helper; the test's round goes on.
    void writeFault(const QString &name, Fault fault)
    {
        const QString path = QDir(logData()).filePath(name);
        // A well-formed table with one row, so it can be opened as dBase, but it has none of the
        // columns of a TR file.
        if (fault == Fault::Foreign) {
            DbfTable::create(
                path, { DbfFieldDef::text(QStringLiteral("CODE"), 5), DbfFieldDef::text(QStringLiteral("VALUE"), 10) });
            DbfTable t;
            t.open(logData(), name);
            t.append();
            t.fieldByName(QStringLiteral("CODE")).setAsString(QStringLiteral("A1"));
            t.post();
            return;
        }
        QFile f(path);
        // WriteOnly creates or truncates the file, so Fault::Empty needs no write of its own and
        // ends with zero bytes.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Forty bytes are longer than the 32-byte dBase file header but hold no valid one; the
        // fragment's four bytes stop inside it.
        if (fault == Fault::Damaged)
            f.write(QByteArray(40, 'x'));
        else if (fault == Fault::Fragment)
            f.write("\x03\x69\x09\x0f", 4);
    }

    // Sets the state of every item, so an earlier selection is dropped. Case is ignored, and a
    // name that is not in the list leaves nothing selected.
    static void select(QListWidget *list, const QString &name)
    {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0);
    }

    // A missing file counts as 0 rows, so a job that wrote no output reads as not done instead of
    // throwing on the open.
    int rowsOf(const QString &folder, const QString &file)
    {
        if (!QFileInfo::exists(QDir(folder).filePath(file)))
            return 0;
        DbfTable t;
        t.open(folder, file, {}, DbfTable::ReadOnly);
        return t.recordCount();
    }

    WholeStation m_whole;
    ModalSafetyNet m_net;
    int m_previews = 0;
};

TEST_F(DayFileFaultSweep, EachJobDoesItsRangeAndNamesTheFileOrStopsWithABoxThatNamesIt)
{
    // One button to test: run sets up the form and presses it, rangeDone tells from the output
    // whether the range was processed. rangeDone is asked only when the bad file lies on a
    // neighbouring day.
    struct Job
    {
        const char *name;
        std::function<void()> run;
        std::function<bool()> rangeDone;
    };
    const Job jobs[] = {
        { "attendance rebuild, day and night shifts",
            [&] {
                TRebuildTimeAttendanceForm form;
                form.grbTranOpt()->setItemIndex(1);
                // A click toggles the box, so it is clicked only when it is not yet checked.
                if (!form.chbXNiteShift()->isChecked())
                    form.chbXNiteShift()->click();
                form.FromDate()->setDate(kDay);
                form.ToDate()->setDate(kDay);
                // Given before the click, since the job runs inside click() and its question has
                // to find the answer waiting.
                boxes().answer(mrYes);
                form.OKBtn()->click();
            },
            [&] { return rowsOf(sysData(), QStringLiteral("Kx7DTIME.DBF")) > 0; } },
        { "guard tour rebuild",
            [&] {
                TfrmGtLogRpt form;
                form.show();
                // The folder comes before the selection: select only marks items that the list
                // already holds.
                form.setFolder(logData());
                select(form.flbSource(), dayFile(kDay));
                form.findChild<QPushButton *>(QStringLiteral("bbnRebuild"))->click();
            },
            [&] { return rowsOf(sysData(), QStringLiteral("Kx7GTSUM.DBF")) > 0; } },
        { "transaction log report",
            [&] {
                TLogRptForm form;
                form.ReportPauseMs = 0;
                form.show();
                select(form.SourceFileListBox(), dayFile(kDay));
                form.bbnReportClick();
            },
            [&] { return m_previews > 0; } },
        { "distribution report",
            [&] {
                TDisRptForm form;
                form.show();
                select(form.SourceFileListBox(), dayFile(kDay));
                form.bbnReportClick();
            },
            [&] { return m_previews > 0; } },
        { "tracking rebuild",
            [&] {
                TTrackingReportForm form;
                form.show();
                form.PrintDate()->setDate(kDay);
                form.bbnRebuildClick();
                // Comes before rangeDone opens the TK file and before the next round deletes the
                // files in this folder.
                m_whole.station().comm().ReleaseDayFiles();
            },
            [&] {
                // This job's output is a day file of its own, TK20050915.DBF, in the log folder
                // and not among the system tables.
                return rowsOf(logData(),
                           QStringLiteral("TK") + kDay.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DBF"))
                    > 0;
            } },
    };
    const struct
    {
        const char *name;
        Fault fault;
    } faults[] = { { "damaged", Fault::Damaged }, { "empty", Fault::Empty }, { "fragment", Fault::Fragment },
        { "foreign", Fault::Foreign } };
    // Offset in days from kDay: -1 makes TR20050914.DBF the bad file, 0 TR20050915.DBF, 1
    // TR20050916.DBF.
    const struct
    {
        const char *name;
        int offset;
    } days[] = { { "the day before", -1 }, { "the day of the range", 0 }, { "the day after", 1 } };

    // Five jobs, four faults and three days make 60 rounds. Each starts from a reset state, so a
    // round's result does not depend on the one before.
    for (const Job &job : jobs) {
        for (const auto &fault : faults) {
            for (const auto &day : days) {
                SCOPED_TRACE(QStringLiteral("%1, %2 file on %3")
                                 .arg(QLatin1String(job.name), QLatin1String(fault.name), QLatin1String(day.name))
                                 .toStdString());
                // Clears the TR files and also the TK output, which would otherwise let the
                // tracking job's rangeDone pass on an earlier round's rows.
                for (const QString &f : QDir(logData()).entryList(QDir::Files))
                    QFile::remove(QDir(logData()).filePath(f));
                const QString bad = dayFile(kDay.addDays(day.offset));
                // On the day of the range the bad file takes the good file's place. On the other
                // days both exist, for example a bad TR20050914.DBF beside a good TR20050915.DBF.
                if (day.offset != 0)
                    writeGoodDay();
                writeFault(bad, fault.fault);
                // Makes the two result tables anew, so that rows found afterwards come from this
                // round. The station's handles on them are closed before the files are replaced.
                for (const char *work : { "Kx7DTIME", "Kx7GTSUM" }) {
                    const TableDef *def = FindTableDef(QLatin1String(work));
                    db().TimeAttTable.close();
                    db().GTSumTable.close();
                    CreateStationTable(*def, sysData(), QLatin1String(work), true);
                }
                // The preview count and the recorded boxes are evidence for this round only, so
                // both are reset just before the job runs.
                m_previews = 0;
                boxes().clear();

                try {
                    // An exception that gets out of the job is recorded as a failure, and the
                    // sweep goes on with the next round without looking at the boxes.
                    job.run();
                } catch (const std::exception &e) {
                    ADD_FAILURE() << "escaped the button: " << e.what();
                    continue;
                }
                bool named = false;
                // All boxes are examined: none may carry the last resort's second line, while a
                // single box of kind 1 with the bad file's name is enough to set named.
                for (const ScriptedMessageService::Box &box : boxes().boxes()) {
                    EXPECT_NE(box.lines.Line2, QStringLiteral("Report to System Support!")) << box.text().toStdString();
                    named = named || (box.kind == 1 && box.text().contains(bad, Qt::CaseInsensitive));
                }
                // With the range's own file unreadable there is no output to expect, so the box is
                // what counts. With a neighbour unreadable the good day is still there, and its
                // output is what is checked.
                if (day.offset == 0)
                    EXPECT_TRUE(named) << "the job stops with a box that names the file";
                else
                    EXPECT_TRUE(job.rangeDone()) << "the range is done";
            }
        }
    }
}

} // namespace
