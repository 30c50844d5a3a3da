// The door access level's own logic: the lines operation 12 sends to each
// controller (a table of cases), the access grid against the stored columns,
// and the validity a new level is offered.

#include "ScriptedSender.h"

#include "access/AccessLevelGrid.h"

#include <gtest/gtest.h>

namespace {

// Builds level and controller rows in memory and checks what is computed from them: the upload
// text, the grid of time zones and the dates of a new level. level() and controller() supply the
// rows and steppedColumn() a zone text in which every door differs; BuildUploadLines joins them
// with a ScriptedSender that says which controllers are lifts or not ready. A stored column holds
// three digits per door for 32 doors, under a name made of bus and unit, so C0003 is bus 0, unit
// 3.
SettingRow level(const QString &name, const QString &column = QString())
{
    SettingRow row { { QStringLiteral("T_NAME"), name }, { QStringLiteral("T_SDATE"), QStringLiteral("2024/03/01") },
        { QStringLiteral("T_EDATE"), QStringLiteral("2025/02/28") } };
    if (!column.isEmpty())
        row.set(QStringLiteral("C0003"), column);
    return row;
}

// The bus is fixed at 0, so the unit alone decides which column of the level applies: unit 3 goes
// with C0003.
SettingRow controller(const char *name, int unit)
{
    return SettingRow { { QStringLiteral("T_NAME"), QLatin1String(name) },
        { QStringLiteral("T_BUSNO"), QStringLiteral("0") }, { QStringLiteral("T_ADDR"), QString::number(unit) } };
}

// Door d of the column in time zone d + 1.
QString steppedColumn()
{
    QString column;
    // Three digits per door keep door d at offset 3 * d, giving 001002...032 in 96 characters. No
    // two doors share a value, so a shifted or swapped door shows.
    for (int d = 0; d < 32; ++d)
        column += QStringLiteral("%1").arg(d + 1, 3, 10, QLatin1Char('0'));
    return column;
}

TEST(AccessLevelRecordsTest, LinesForEveryReadyController)
{
    const QString zones = steppedColumn();
    // The controller's name is padded to 12 characters; bus and unit follow with two digits each,
    // 16 characters in all.
    const QString header = QStringLiteral("CTRL-1      0003");
    struct Case
    {
        const char *name;
        bool lift;
        bool deleting;
        QString expected;
    };
    // The level number is split: its last two digits follow the header, and the hundreds choose
    // the leading digit, 0 for 015, 2 for 150 and 3 for 200. Dates turn from 2024/03/01 into
    // 01032024. A deletion keeps the number but sends zeros for dates and zones, although the row
    // passed in still holds both.
    const Case cases[] = {
        { "015", false, false, QStringLiteral("0") + header + "15" + "01032024" + "28022025" + zones },
        { "150", false, false, QStringLiteral("2") + header + "50" + "01032024" + "28022025" + zones },
        { "200", false, false, QStringLiteral("3") + header + "00" + "01032024" + "28022025" + zones },
        { "099", false, false, QStringLiteral("0") + header + "99" + "01032024" + "28022025" + zones },
        // Lift: door 0 in slot 0, door 1 in slot 4.
        { "015", true, false,
            QStringLiteral("0") + header + "15" + "01032024" + "28022025" + "001000000000" + "002000000000" },
        { "030", false, true, QStringLiteral("0") + header + "30" + QString(16, u'0') + QString(96, u'0') },
        { "030", true, true, QStringLiteral("0") + header + "30" + QString(16, u'0') + QString(24, u'0') },
    };
    for (const Case &c : cases) {
        ScriptedSender sender;
        if (c.lift)
            sender.lifts = { { 0, 3 } };
        const UploadLines out = BuildUploadLines(
            AccessLevelUpload(), level(QLatin1String(c.name), zones), c.deleting, { controller("CTRL-1", 3) }, sender);
        ASSERT_EQ(out.lines.size(), 1) << c.name;
        EXPECT_EQ(out.lines.first(), c.expected) << c.name << (c.lift ? " lift" : "");
        // 1 + 16 + 2 + 16 = 35 characters come before the zones. 32 doors add 96, making 131; the
        // 8 slots of a lift add 24, making 59.
        EXPECT_EQ(out.lines.first().size(), c.lift ? 59 : 131) << c.name;
    }
}

TEST(AccessLevelRecordsTest, FixedRowsUploadAndBadNumbersOrColumnsSendNothing)
{
    ScriptedSender sender;
    sender.notReady = { { 0, 4 } };
    const QList<SettingRow> controllers { controller("CTRL-1", 3), controller("IDLE", 4) };

    // "000" with no column at all: number 00 and every zone "000"; the idle controller gets nothing.
    UploadLines out = BuildUploadLines(AccessLevelUpload(), level(QStringLiteral("000")), false, controllers, sender);
    ASSERT_EQ(out.lines.size(), 1);
    EXPECT_EQ(out.lines.first().mid(17, 2), "00");
    EXPECT_EQ(out.lines.first().mid(35), QString(96, u'0'));

    for (const char *name : { "2X5", "256" }) {
        out = BuildUploadLines(AccessLevelUpload(), level(QLatin1String(name)), false, controllers, sender);
        EXPECT_TRUE(out.lines.isEmpty()) << name;
        // One message although two controllers are passed: a bad number refuses the level as a
        // whole.
        EXPECT_EQ(out.errors, QStringList { "Invalid data entry!" }) << name;
    }

    // A piece of letters names the column and that controller gets nothing.
    QString column = steppedColumn();
    // Characters 6 to 8 belong to door 2.
    column.replace(6, 3, QStringLiteral("A1 "));
    out = BuildUploadLines(AccessLevelUpload(), level(QStringLiteral("015"), column), false, controllers, sender);
    EXPECT_TRUE(out.lines.isEmpty());
    ASSERT_EQ(out.errors.size(), 1);
    EXPECT_TRUE(out.errors.first().contains(QStringLiteral("C0003"))) << out.errors.first().toStdString();
}

TEST(AccessLevelRecordsTest, GridReadsAndWritesTheColumns)
{
    QString column = steppedColumn();
    column.replace(3, 3, QStringLiteral("   ")); // door 1 blank
    column.replace(6, 3, QStringLiteral("X9Z")); // door 2 neither blank nor digits
    SettingRow row = level(QStringLiteral("015"), column);
    row.set(QStringLiteral("C0102"), QStringLiteral("007"));

    AccessLevelGrid grid;
    grid.load(row);
    EXPECT_EQ(grid.zone(0, 3, 0), 1);
    EXPECT_EQ(grid.zone(0, 3, 1), 0);
    EXPECT_EQ(grid.zone(0, 3, 2), 0);
    EXPECT_EQ(grid.zone(0, 3, 31), 32);
    EXPECT_EQ(grid.zone(1, 2, 0), 7);
    EXPECT_EQ(grid.zone(1, 2, 1), 0) << "a short column reads as blanks";
    EXPECT_EQ(grid.column(1, 15), QString(96, u'0'));

    grid.setZone(1, 2, 3, 255);
    grid.setZone(2, 0, 0, 9); // no such bus: nothing changes
    // Doors 1 and 2 are written out as 000 between the two set doors, and the remaining 28 doors
    // fill 84 characters.
    QString expected = QStringLiteral("007000000255") + QString(84, u'0');
    EXPECT_EQ(grid.column(1, 2), expected);
    EXPECT_EQ(AccessLevelGrid::columnName(1, 2), "C0102");
    grid.clear();
    EXPECT_EQ(grid.column(0, 3), QString(96, u'0'));
}

TEST(AccessLevelRecordsTest, NewLevelDates)
{
    struct Case
    {
        QDate today;
        int years;
        QDate end;
    };
    // The end is the same day of the later year. 29 February becomes the 28th in 2025, which has
    // no such day, and stays in 2028.
    const Case cases[] = {
        { QDate(2026, 12, 17), 1, QDate(2027, 12, 17) },
        { QDate(2026, 12, 17), 0, QDate(2026, 12, 17) },
        { QDate(2024, 2, 29), 1, QDate(2025, 2, 28) },
        { QDate(2024, 2, 29), 4, QDate(2028, 2, 29) },
    };
    for (const Case &c : cases) {
        const auto [start, end] = NewLevelDates(c.today, c.years);
        EXPECT_EQ(start, c.today);
        EXPECT_EQ(end, c.end) << c.today.toString(Qt::ISODate).toStdString() << " + " << c.years;
    }
}

} // namespace
