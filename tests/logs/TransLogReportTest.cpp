// The report run over day files and the CSV file of one day file.

#include "logs/TransLogReport.h"
#include "LogFixtures.h"
#include "SameFiles.h"
#include "logs/CardDistribution.h"
#include "logs/TR_logForm.h"
#include "logs/TransLogFilter.h"
#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "store/ExportText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A file the report cannot read adds nothing to the work table and is given
// back with its reason; the other files are reported.
TEST(TransLogReport, FilesThatCannotBeReadAreLeftOutAndGivenBackWithTheirReason)
{
    QTemporaryDir dir;
    const QString a = writeDayFile(dir.path(), QStringLiteral("TR20050915.DBF"), { sampleRecord() });
    // A day file name over a table with two of the fields the report reads.
    const QString b = dir.filePath(QStringLiteral("TR20050916.DBF"));
    DbfTable::create(
        b, { DbfFieldDef::text(QStringLiteral("DATE"), 10), DbfFieldDef::text(QStringLiteral("TIME"), 8) });

    TransLogFilter filter;
    QStringList announced;
    const TransLogReport::Run run = TransLogReport::fillWorkTable(
        { a, b }, filter, dir.path(), [&](int, const QString &path) { announced << QFileInfo(path).fileName(); });
    EXPECT_EQ(run.read, 1);
    EXPECT_EQ(announced, QStringList({ "TR20050915.DBF", "TR20050916.DBF" }));
    ASSERT_EQ(run.unread.size(), 1);
    EXPECT_EQ(run.unread[0].code(), DbfError::BadFieldName);
    EXPECT_EQ(QFileInfo(run.unread[0].fileName()).fileName(), u"TR20050916.DBF");
    EXPECT_TRUE(run.unread[0].detail().contains(u"TRANS_CODE") && run.unread[0].detail().contains(u"IFIELD")
        && !run.unread[0].detail().contains(u"TIME,"))
        << run.unread[0].detail().toStdString();
    EXPECT_EQ(readDayFile(dir.filePath(QStringLiteral("Kx7REPORT.DBF"))).size(), 1);
    EXPECT_EQ(TransLogReport::fillWorkTable({ b }, filter, dir.path()).read, 0);
}

TEST(TransLogReport, WorkTableHoldsTheListedRowsUnderTheirSortKey)
{
    QTemporaryDir dir;
    const QString day1 = writeDayFile(dir.path(), QStringLiteral("TR20050915.DBF"),
        { sampleRecord("17:00:00"), sampleRecord("08:00:01"), sampleRecord("06:00:00") });
    const QString day2
        = writeDayFile(dir.path(), QStringLiteral("TR20050914.DBF"), { sampleRecord("09:00:00", "2005/09/14") });
    TransLogFilter filter;
    filter.setWindow(7, 0, 23, 59);
    ASSERT_EQ(TransLogReport::fillWorkTable({ day1, day2 }, filter, dir.path()).read, 2);

    DbfTable work;
    work.open(dir.path(), QStringLiteral("Kx7REPORT.DBF"), TransLogTableDef(QStringLiteral("Kx7REPORT")).indexes);
    work.setIndex(QStringLiteral("I_FIELD"));
    QStringList keys;
    for (work.first(); !work.eof(); work.next()) {
        keys << work.fieldByName(QStringLiteral("IFIELD")).asString();
        EXPECT_TRUE(work.fieldByName(QStringLiteral("SITENM")).asString().isEmpty());
    }
    EXPECT_EQ(keys, QStringList({ "2005/09/1409:00:00", "2005/09/1508:00:01", "2005/09/1517:00:00" }));
}

TEST(TransLogReport, CsvLineOfTheSampleRecord)
{
    const QStringList lines = TransLogReport::csvLines({ sampleRecord() }, false);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0),
        QStringLiteral("\"2005/09/15\",\"08:00:01\",\"Ca\",\"Valid Card Entry\",\"00\",\"03\",\"05\",\"CTRL1\","
                       "\"DOOR-A\",\"0000000123\",\"ALI\",\"IT\",\"ENG\",\"2005/09/1508:00:01Ca000305\""));
    const QStringList withHeader = TransLogReport::csvLines({ sampleRecord() }, true);
    ASSERT_EQ(withHeader.size(), 3);
    EXPECT_EQ(withHeader.at(0),
        QStringLiteral("\"DATE\",\"TIME\",\"TRANS_CODE\",\"TRANS_DESC\",\"BUSNO\",\"UNITNO\",\"READERNO\","
                       "\"CONTNAME\",\"DRNAME\",\"CARDNO\",\"NAME\",\"DEPT\",\"JOB\",\"IFIELD\""));
    EXPECT_TRUE(withHeader.at(1).isEmpty());
    EXPECT_EQ(withHeader.at(2), lines.at(0));
}

TEST(TransLogReport, NameWithADoubleQuoteReadsBackThroughPythonCsv)
{
    QTemporaryDir dir;
    TransLogRecord r = sampleRecord();
    r.NAME = QStringLiteral("ALI \"BIG\" O'NEIL");
    const QString path = dir.filePath(QStringLiteral("out.CSV"));
    ExportText::writeFile(path, TransLogReport::csvLines({ r }, true));
    const QString out
        = runPython(QStringLiteral("import csv,sys\n"
                                   "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='cp1252')))\n"
                                   "print(rows[0][10]); print(rows[2][10]); print(len(rows[2]))"),
            { path });
    EXPECT_EQ(out, QStringLiteral("NAME\nALI \"BIG\" O'NEIL\n14\n"));
}

// A record held while a day file is read through gives back its texts
// whatever their length: a foreign day file's texts may add up to more than
// a record of the station's own layout holds.
TEST(TransLogReport, APackedRecordGivesBackEveryTextWhateverItsLength)
{
    for (QString TransLogRecord::*wide : { &TransLogRecord::SITENM, &TransLogRecord::NAME, &TransLogRecord::IFIELD }) {
        TransLogRecord r = sampleRecord();
        r.*wide = QString(70000, u'w') + u'\u00e9';
        EXPECT_EQ(TransLogRecord::Packed(r).unpack().values(), r.values());
    }
}

// A day file with a field name another program stored in all eleven bytes,
// or with TRANS_CODE stored under another name: the report, its CSV export
// and the distribution report read the first alike, and none takes the
// second for a file of blank codes: each gives it back, naming the file and
// the field.
TEST(TransLogReport, TheReportItsExportAndTheDistributionReadStoredNamesAlike)
{
    QTemporaryDir dir;
    // The day file with the descriptor of TRANS_CODE holding other name bytes.
    const auto dayFileNaming = [&](const QString &fileName, const QByteArray &nameBytes) {
        const QString path = writeDayFile(dir.path(), fileName, { sampleRecord("09:00:00"), sampleRecord("10:00:00") });
        EXPECT_TRUE(storeFieldName(path, "TRANS_CODE", nameBytes));
        return path;
    };
    TransLogFilter filter;

    const QString eleven = dayFileNaming(QStringLiteral("TR20050915.DBF"), "TRANS_CODE1");
    EXPECT_EQ(TransLogReport::fillWorkTable({ eleven }, filter, dir.path()).read, 1);
    EXPECT_EQ(readDayFile(dir.filePath(QStringLiteral("Kx7REPORT.DBF"))).value(0).TRANS_CODE, u"Ca");
    EXPECT_EQ(TransLogReport::selectRecords(eleven, filter).value(1).TRANS_CODE, u"Ca");
    EXPECT_EQ(TransLogReport::selectRanges(eleven, filter).value(1).TRANS_CODE, u"Ca");
    CardDistribution dist;
    dist.addDayFile(eleven);
    EXPECT_EQ(dist.rowCount(), 1);

    for (const char *stored : { "TRANS CODE", "TRANSCODE" }) {
        const QString odd = dayFileNaming(QStringLiteral("TR20050916.DBF"), stored);
        const std::pair<const char *, std::function<void()>> readers[] = {
            { "report",
                [&] {
                    const TransLogReport::Run run = TransLogReport::fillWorkTable({ eleven, odd }, filter, dir.path());
                    EXPECT_EQ(run.read, 1);
                    if (!run.unread.isEmpty())
                        throw run.unread.first();
                } },
            { "export", [&] { TransLogReport::selectRanges(odd, filter); } },
            { "distribution", [&] { CardDistribution().addDayFile(odd); } },
        };
        for (const auto &[what, read] : readers) {
            SCOPED_TRACE(std::string(what) + " " + stored);
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const DbfError &e) {
                EXPECT_EQ(e.code(), DbfError::BadFieldName);
                EXPECT_EQ(QFileInfo(e.fileName()).fileName(), u"TR20050916.DBF");
                EXPECT_EQ(e.detail(), u"no field TRANS_CODE");
            }
        }
    }
}

// The listing as the preview draws it (laid out for the run as it is
// prepared): every title ("Door No" among them) and every value fits its
// column, the longest descriptions and names included, and no column runs
// past the paper's printable width.
TEST(TransLogReport, ListingColumnsHoldTheirTitlesAndTheirLongestTexts)
{
    QTemporaryDir dir;
    TransLogRecord wide = sampleRecord("23:59:59", "2026/12/31");
    wide.CARDNO = QStringLiteral("8888888888");
    wide.NAME = QStringLiteral("MAXIMILIAN WOLFGANG WORTHINGTON-M");
    wide.CONTNAME = QStringLiteral("WAREHOUSE-MM");
    wide.DRNAME = QStringLiteral("MAIN-WWWWWWW");
    wide.DEPT = QStringLiteral("MANUFACTURE");
    wide.JOB = QStringLiteral("MAINTENANCE");
    wide.TRANS_CODE = QStringLiteral("Cm");
    wide.TRANS_DESC = QStringLiteral("Invalid Time Zone - Access Den");
    writeDayFile(dir.path(), QStringLiteral("TR20261231.DBF"), { sampleRecord(), wide });
    DbfTable work;
    work.open(dir.path(), QStringLiteral("TR20261231.DBF"));
    TR_logForm listing(work);
    ASSERT_EQ(listing.QuickReport1()->prepare().count(), 1);

    const QStringList values { "31/12/2026", "23:59:59", "8888888888", wide.NAME, wide.CONTNAME, wide.DRNAME, "05",
        wide.DEPT, wide.JOB, "(Cm):" + wide.TRANS_DESC };
    ASSERT_EQ(listing.columnCount(), values.size());
    double right = 0;
    for (int c = 0; c < listing.columnCount(); ++c) {
        const ReportLabel *title = listing.columnTitle(c);
        const ReportDBText *field = listing.columnField(c);
        SCOPED_TRACE(title->text().toStdString());
        EXPECT_LE(ListingReport::textWidth(title->font(), title->text()), title->geometry().width());
        EXPECT_LE(ListingReport::textWidth(field->font(), values.at(c)), field->geometry().width());
        EXPECT_GE(field->font().pointSizeF(), ListingReport::MinFitPoints);
        right = std::max(right, field->geometry().right());
    }
    EXPECT_LE(right, listing.QuickReport1()->printableRect().width());
}

// A report run over three day files, one the engine cannot index, the busy
// one larger than the work table writes at a time: the work table and the CSV
// file of each readable day file, compared byte for byte with those the run
// made when report_files.txt was written (their digests).
class TransLogReportFiles : public ::testing::TestWithParam<const char *>
{ };

TEST_P(TransLogReportFiles, WritesTheSameFilesAsBefore)
{
    QTemporaryDir dir;
    const QString logData = dir.filePath(QStringLiteral("LOGDATA"));
    const QString work = dir.filePath(QStringLiteral("SYSDATA"));
    QDir().mkpath(work);
    const char *codes[] = { "Ca", "Cb", "Cm", "Ra", "Sa" };
    const char *departments[] = { "IT", "HR", "OPS", "SALES" };
    QStringList paths;
    for (const auto &[name, rows] : { std::pair { "TR20050915.DBF", 3000 }, std::pair { "TR20050914.DBF", 40 } }) {
        QList<TransLogRecord> records;
        const QString date = QStringLiteral("2005/09/") + QLatin1String(name).mid(8, 2);
        for (int i = 0; i < rows; ++i) {
            // Every seventh row repeats the time of the one before: equal keys.
            const int second = (i - (i % 7 == 6 ? 1 : 0)) * 86399 / rows;
            TransLogRecord r = sampleRecord("00:00:00", qPrintable(date));
            r.TIME = QString::asprintf("%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
            r.TRANS_CODE = QLatin1String(codes[i % 5]);
            r.UNITNO = QString::asprintf("%02d", i % 16);
            r.READERNO = QString::asprintf("%02d", i % 4 + 1);
            r.CONTNAME = QStringLiteral("CTRL%1").arg(i % 16);
            r.DRNAME = QStringLiteral("DOOR%1").arg(i % 64);
            r.CARDNO = QString::asprintf("%010d", i * 37 % 300);
            r.NAME = QStringLiteral("HOLDER %1").arg(i * 37 % 300);
            r.DEPT = QLatin1String(departments[i % 4]);
            r.IFIELD = r.DATE + r.TIME + r.TRANS_CODE + r.BUSNO + r.UNITNO + r.READERNO;
            records << r;
        }
        paths << writeDayFile(logData, QLatin1String(name), records);
    }
    paths << logData + QStringLiteral("/TR20050916.DBF");
    DbfTable::create(
        paths.last(), { DbfFieldDef::text(QStringLiteral("DATE"), 10), DbfFieldDef::text(QStringLiteral("TIME"), 8) });

    TransLogFilter filter;
    if (QLatin1String(GetParam()) == QLatin1String("narrowed")) {
        filter.setWindow(7, 0, 18, 59);
        filter.cardRangeOn = true;
        filter.cardFrom = QStringLiteral("0000000050");
        filter.cardTo = QStringLiteral("0000000199");
        filter.departments.on = true;
        filter.departments.entries = { { QStringLiteral("IT"), true }, { QStringLiteral("OPS"), true } };
    }
    ASSERT_EQ(TransLogReport::fillWorkTable(paths, filter, work).read, 2);
    for (int i = 0; i < 2; ++i)
        ExportText::writeFile(work + u'/' + QFileInfo(paths.at(i)).completeBaseName() + QStringLiteral(".CSV"),
            TransLogReport::csvLines(TransLogReport::selectRecords(paths.at(i), filter), true));
    expectSameFiles(QStringLiteral(PORTALIS_SOURCE_DIR "/tests/data/logs/report_files.txt"), QLatin1String(GetParam()),
        work, { QStringLiteral("Kx7REPORT.DBF"), QStringLiteral("TR20050915.CSV"), QStringLiteral("TR20050914.CSV") });
}

INSTANTIATE_TEST_SUITE_P(Runs, TransLogReportFiles, ::testing::Values("all", "narrowed"));

} // namespace
