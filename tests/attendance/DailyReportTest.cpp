// The daily report selection apart from its forms: the record test as a
// table of cases, and the report work table Kx7DTRPT read back for each
// sort choice and analysis type.

#include "attendance/DailyReport.h"
#include "TempStation.h"
#include "dbase/DbfTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <map>

namespace {

using Row = std::map<QString, QString>;

// Each test starts from six known rows in Kx7DTIME, and build() turns a selection into the report
// table and reads that back. The test framework makes a new object for every test, so each has its
// own station and tables, and a test may rename or delete files without disturbing the others.
class DailyReportTest : public ::testing::Test
{
protected:
    // The rows differ in exactly what the cases select by. Each STATUS has a single 1, at position
    // 3, 6, 1, 7, 8 and 3 in turn, and the last is just three characters long. "OPS ", "ops" and
    // "OPSX" are there to tell a trimmed, exact comparison from a looser one. The table has to be
    // created before add() can open it.
    void SetUp() override
    {
        db().CreateDailyTimeAttTable(false, db().TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        // Card, date, department, shift, STATUS.
        add("0000000001", "2024/03/04", "OPS", "DAY", "001000000000000", { { "LATEIN", "00:12" } });
        add("0000000002", "2024/03/04", "OPS ", "DAY", "000001000000000");
        add("0000000003", "2024/03/05", "ops", "NIGHT", "100000000000000", { { "EARLYIN", "00:03" } });
        add("0000000004", "2024/03/05", "ADM", "DAY", "000000100000000");
        add("0000000005", "2024/03/06", "OPS", "DAY", "000000010000000");
        add("0000000006", "2024/03/06", "OPSX", "DAY", "001");
    }
    TPortalisDB &db() { return m_station.station().portalisDB(); }
    void add(const char *card, const char *date, const char *dept, const char *shift, const char *status,
        const Row &more = {})
    {
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        t.append();
        // Staff number and name are made from the last digit of the card, so card 0000000001
        // belongs to S1 and Name1. The cases on sort keys count on this.
        Row row = { { "CARDNO", card }, { "DATEIN", date }, { "DATEOUT", date }, { "DEPT", dept }, { "SHIFT", shift },
            { "STATUS", status }, { "STAFFNO", QStringLiteral("S") + QLatin1String(card).right(1) },
            { "NAME", QStringLiteral("Name") + QLatin1String(card).right(1) }, { "TIMEIN", "08:00" },
            { "ATIMEIN", "08:00" }, { "STATSTR", "Status" }, { "IDFIELD", QLatin1String(date) + QLatin1String(card) } };
        // The extra fields come after the defaults and replace any of the same name.
        for (const auto &[f, v] : more)
            row[f] = v;
        for (const auto &[f, v] : row)
            t.fieldByName(f).setAsString(v);
        t.post();
    }
    // The cards of Kx7DTRPT in IFIELD order, after a build.
    QStringList build(const DailyReport::Selection &s, const QString &sort = QStringLiteral("Card No"),
        DailyReport::Kind kind = DailyReport::Kind::Detail, const DailyReport::AnalysisType *type = nullptr)
    {
        DbfTable source;
        source.open(db().SysDataPath(), QStringLiteral("Kx7DTIME.DBF"),
            FindTableDef(QStringLiteral("Kx7DTIME"))->indexes, DbfTable::ReadOnly);
        source.setIndex(QStringLiteral("I_DATE"));
        DailyReport::Build(db(), source, s, sort, kind, type);
        // Clearing first means that m_rows holds the rows of the latest build alone.
        m_rows.clear();
        DbfTable report;
        report.open(
            db().SysDataPath(), QStringLiteral("Kx7DTRPT.DBF"), FindTableDef(QStringLiteral("Kx7DTRPT"))->indexes);
        report.setIndex(QStringLiteral("I_INDEX"));
        QStringList cards;
        // Several cases expect no row at all. The loop then has to end before a field is read, and
        // the list stays empty.
        for (report.first(); !report.eof() && report.hasRecord(); report.next()) {
            Row row;
            for (const DbfFieldDef &def : report.fieldDefs())
                row[def.name] = report.fieldByName(def.name).asString();
            // The last digit is enough to tell the six cards apart and keeps the expected lists
            // short.
            cards << row["CARDNO"].right(1);
            m_rows.push_back(row);
        }
        return cards;
    }
    // Sets just the dates, a range around all six rows. The other members keep their defaults,
    // which let every department, shift, card and status pass, as the first case of RecordTest
    // shows.
    static DailyReport::Selection march()
    {
        DailyReport::Selection s;
        s.from = QStringLiteral("2024/03/01");
        s.to = QStringLiteral("2024/03/31");
        return s;
    }

    TempStation m_station;
    // The rows of the latest build with all their fields, in the order of the report index, so
    // front() is the row with the lowest key.
    std::vector<Row> m_rows;
};

TEST_F(DailyReportTest, RecordTest)
{
    // Starts with every box cleared, so exactly the listed ones are ticked. Box n belongs to
    // STATUS position n counted from 1.
    const auto types = [](std::initializer_list<int> ticked) {
        std::array<bool, 10> t {};
        for (int i : ticked)
            t[i] = true;
        return t;
    };
    struct Case
    {
        const char *name;
        std::function<void(DailyReport::Selection &)> change;
        QStringList cards;
    };
    const Case cases[] = {
        { "every row", [](DailyReport::Selection &) {}, { "1", "2", "3", "4", "5", "6" } },
        { "reversed dates give no row",
            [](DailyReport::Selection &s) {
                s.from = QStringLiteral("2024/03/10");
                s.to = QStringLiteral("2024/03/01");
            },
            {} },
        { "one day", [](DailyReport::Selection &s) { s.from = s.to = QStringLiteral("2024/03/05"); }, { "3", "4" } },
        { "Late In and Absent",
            [&](DailyReport::Selection &s) {
                // Ticked boxes add up: card 1 and card 6 have position 3 set and card 2 has
                // position 6. The short "001" is long enough for position 3, whereas position 9
                // lies beyond it and counts as 0.
                s.types = types({ 3, 6 });
            },
            { "1", "2", "6" } },
        { "no box ticked", [&](DailyReport::Selection &s) { s.types = types({}); }, {} },
        { "OverTime", [&](DailyReport::Selection &s) { s.types = types({ 8 }); }, { "5" } },
        { "a short STATUS counts 0", [&](DailyReport::Selection &s) { s.types = types({ 9 }); }, {} },
        { "department trimmed, exact",
            [](DailyReport::Selection &s) {
                // The text in dept has an effect once allDepts is off. Blanks at the end are
                // ignored on both sides, so cards 1, 2 and 5 match, but "ops" and "OPSX" do not.
                s.allDepts = false;
                s.dept = QStringLiteral("OPS ");
            },
            { "1", "2", "5" } },
        { "shift",
            [](DailyReport::Selection &s) {
                s.allShifts = false;
                s.shift = QStringLiteral("NIGHT");
            },
            { "3" } },
        { "card range",
            [](DailyReport::Selection &s) {
                // Both ends of the range belong to it: 2 to 4 gives cards 2, 3 and 4.
                s.allCards = false;
                s.fromCard = QStringLiteral("0000000002");
                s.toCard = QStringLiteral("0000000004");
            },
            { "2", "3", "4" } },
        { "no status test",
            [&](DailyReport::Selection &s) {
                s.types = types({});
                // A position of -1 turns the status test off. With the same empty set of boxes
                // that gives no row above, all six rows now come through.
                s.position = -1;
            },
            { "1", "2", "3", "4", "5", "6" } },
    };
    for (const Case &c : cases) {
        DailyReport::Selection s = march();
        c.change(s);
        EXPECT_EQ(build(s), c.cards) << c.name;
    }
}

// IFIELD is the sort text followed by card and date, and the choice "Card No" adds no text in
// front. By department the first row is card 4, since "ADM" comes before "OPS".
TEST_F(DailyReportTest, SortKeysAndCopiedFields)
{
    const struct
    {
        const char *sort;
        const char *firstKey;
    } cases[] = { { "Card No", "00000000012024/03/04" }, { "Department", "ADM00000000042024/03/05" },
        { "Staff Code", "S100000000012024/03/04" }, { "Staff Name", "Name100000000012024/03/04" } };
    for (const auto &c : cases) {
        build(march(), QLatin1String(c.sort));
        ASSERT_FALSE(m_rows.empty());
        EXPECT_EQ(m_rows.front().at("IFIELD"), QLatin1String(c.firstKey)) << c.sort;
    }
    build(march());
    // This reference points into m_rows, which the next build() clears. Its checks must therefore
    // stay ahead of that call.
    const Row &first = m_rows.front();
    EXPECT_EQ(first.at("STATSTR"), "Status");
    EXPECT_EQ(first.at("ATIMEIN"), "08:00");
    EXPECT_EQ(first.at("LATEIN"), "") << "not a field of the detail report";
    // The kind of report decides which fields are copied. The same source row has LATEIN "00:12",
    // which the detail report leaves empty and the special report carries over.
    build(march(), QStringLiteral("Card No"), DailyReport::Kind::Special);
    EXPECT_EQ(m_rows.front().at("LATEIN"), "00:12");
    EXPECT_EQ(m_rows.front().at("LEAVESTR"), "");
}

// TATIME takes its value from the field that goes with the type: LATEIN "00:12" of card 1 for Late
// In, EARLYIN "00:03" of card 3 for Early In. The rows for Absent and OverTime were given no such
// time, and TATIME reads 00:00.
TEST_F(DailyReportTest, AnalysisTypes)
{
    const struct
    {
        const char *type;
        QStringList cards;
        const char *tatime;
    } cases[] = { { "Late In", { "1", "6" }, "00:12" }, { "Early In", { "3" }, "00:03" },
        { "Absent", { "2" }, "00:00" }, { "OverTime", { "5" }, "00:00" } };
    for (const auto &c : cases) {
        const DailyReport::AnalysisType &type = DailyReport::AnalysisTypeOf(QLatin1String(c.type));
        DailyReport::Selection s = march();
        // The selection tests one STATUS position here instead of the boxes. For Late In this
        // leaves cards 1 and 6, the two rows with position 3 set.
        s.position = type.position;
        EXPECT_EQ(build(s, QStringLiteral("Card No"), DailyReport::Kind::Analysis, &type), c.cards) << c.type;
        ASSERT_FALSE(m_rows.empty());
        EXPECT_EQ(m_rows.front().at("TATIME"), QLatin1String(c.tatime)) << c.type;
    }
    EXPECT_EQ(DailyReport::AnalysisTypeOf(QStringLiteral("OverTime")).position, 8);
}

// On a file system that tells upper from lower case, a lookup by the exact name would miss the
// renamed file. The rename and the removal are asserted, because the check after each would
// otherwise look at the wrong state of the folder.
TEST_F(DailyReportTest, DailyFileInAnySpelling)
{
    EXPECT_TRUE(DailyReport::DailyFileExists(db()));
    const QString dir = db().SysDataPath() + QLatin1Char('/');
    ASSERT_TRUE(QFile::rename(dir + QStringLiteral("Kx7DTIME.DBF"), dir + QStringLiteral("kx7dtime.dbf")));
    EXPECT_TRUE(DailyReport::DailyFileExists(db()));
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("kx7dtime.dbf")));
    EXPECT_FALSE(DailyReport::DailyFileExists(db()));
}

} // namespace
