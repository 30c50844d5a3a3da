// The card import line: the layout kept in TARVIN.INI, the cutting of a line
// and the card user each line makes or changes.

#include "TextLog.h"
#include "UtilTestSupport.h"

#include "dbase/DbfRefusal.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

#include <stdexcept>

namespace {

// Columns in line order, filled on the right with filler to the default widths.
QString column(const QString &text, int width, QChar filler = u'*')
{
    return text.leftJustified(width, filler, true);
}

struct LineParts
{
    QString card = QStringLiteral("0000012345");
    QString staffCode = QStringLiteral("S001");
    QString name = QStringLiteral("TAN AH KOW");
    QString start = QStringLiteral("2003/12/31");
    QString end = QStringLiteral("2004/12/31");
    QString active = QStringLiteral("1");
    QString vehicle = QStringLiteral("WXY 1234");
    QString ic = QStringLiteral("S1234567A");
    QString tel = QStringLiteral("91234567");
    QString addr = QStringLiteral("1 Main Street");

    // The whole 388-character line of the default layout.
    QString line() const
    {
        return column(card, 10, u' ') + column(staffCode, 15) + column(name, 35) + column(start, 10, u' ')
            + column(end, 10, u' ') + column(active, 1, u' ') + column(vehicle, 20) + column(ic, 12) + column(tel, 20)
            + column(addr, 255);
    }
};

class CardImportTest : public UtilFixture
{
protected:
    CardImportTest()
    {
        makeTable("Kx7USER");
        makeTable("Kx7FINGER");
        station.station().settings().writeString("Installation", "DefaultCardPin", "4321");
    }

    CardImportResult import(const QString &line)
    {
        rec.cutLine(line);
        return util.ImportCardRecord(rec);
    }

    FixedClock clock { QDateTime(QDate(2024, 3, 15), QTime(10, 0)) };
    ScopedClock useClock { clock };
    TFileStruRec rec;
};

} // namespace

TEST_F(CardImportTest, LayoutIsReadWrittenBackAndChecked)
{
    IniFile &ini = station.station().settings();
    rec.texts.fill("left over");
    util.LoadCardImportLayout(rec);
    EXPECT_EQ(rec.widths, (std::array<quint16, 10> { 10, 15, 35, 10, 10, 1, 20, 12, 20, 255 }));
    for (const QString &text : rec.texts)
        EXPECT_TRUE(text.isEmpty());
    IniFile onDisk(ini.path());
    ASSERT_TRUE(onDisk.load());
    EXPECT_EQ(onDisk.keys("CardImport"),
        QStringList({ "CardNo", "StaffCode", "StaffName", "StartDate", "EndDate", "ActiveFlag", "VehicleNo", "ICNo",
            "TelNo", "Addr" }));

    // A column of width 0 is not in the line: the next one starts where it would have.
    ini.writeInteger("CardImport", "StaffCode", 0);
    util.LoadCardImportLayout(rec);
    rec.cutLine("0000000001TAN AH KOW" + QString(25, u'*') + "2004/01/01");
    EXPECT_EQ(rec.texts[ImpStaffCode], "");
    EXPECT_EQ(rec.texts[ImpStaffName], "TAN AH KOW" + QString(25, u'*'));
    EXPECT_EQ(rec.texts[ImpStartDate], "2004/01/01");
    EXPECT_EQ(rec.texts[ImpEndDate], "") << "past the end of the line";

    // With no card number column nothing can be imported.
    ini.writeInteger("CardImport", "CardNo", 0);
    util.LoadCardImportLayout(rec);
    EXPECT_EQ(import(LineParts().line()), CardImportResult::Blank);
    EXPECT_TRUE(rowOf("Kx7USER", "0000012345").isEmpty());

    for (int bad : { -1, 65536 }) {
        ini.writeInteger("CardImport", "Addr", bad);
        ini.save();
        const QString before = ini.text();
        EXPECT_THROW(util.LoadCardImportLayout(rec), std::range_error) << bad;
        EXPECT_EQ(ini.text(), before) << "nothing written back before the error";
    }
}

TEST_F(CardImportTest, LinesMakeCardsOrAreSkipped)
{
    util.LoadCardImportLayout(rec);

    struct Case
    {
        const char *what;
        QString line;
        CardImportResult result;
        QString card; // the stored card number, empty when nothing is stored
        FieldValues fields;
    };
    LineParts full;
    LineParts onlyFiller;
    onlyFiller.card = "0000000002";
    onlyFiller.name = QString(35, u'*');
    onlyFiller.vehicle = "*X";
    LineParts swapped;
    swapped.card = "0000000003";
    swapped.start = "2005/06/30";
    swapped.end = "2004/01/01";
    swapped.active = "0";
    LineParts shortCard;
    shortCard.card = "     123";
    shortCard.start = "2003/02/29";
    LineParts leftCard;
    leftCard.card = "456       ";
    LineParts letters;
    letters.card = "12A4567890";
    LineParts badDate;
    badDate.card = "0000000009";
    badDate.end = "2004/04/31";
    LineParts blank;
    blank.card = "          ";

    const Case cases[] = {
        { "full line", full.line(), CardImportResult::Inserted, "0000012345",
            { { "T_STAFFC", "S001***********" }, { "T_STAFFN", "TAN AH KOW" }, { "T_SDATE", "2003/12/31" },
                { "T_EDATE", "2004/12/31" }, { "T_ACTIVE", "Y" }, { "T_VEH", "WXY 1234" }, { "T_STAFFIC", "S1234567A" },
                { "T_STAFFTEL", "91234567" }, { "T_STAFFADD", "1 Main Street" } } },
        { "30 characters", "0000000001STAFF0000000001CHUAH", CardImportResult::Inserted, "0000000001",
            { { "T_STAFFC", "STAFF0000000001" }, { "T_STAFFN", "CHUAH" }, { "T_SDATE", "2024/03/15" },
                { "T_EDATE", "2024/03/15" }, { "T_ACTIVE", "N" }, { "T_VEH", "" }, { "T_STAFFADD", "" } } },
        { "filler only is kept", onlyFiller.line(), CardImportResult::Inserted, "0000000002",
            { { "T_STAFFN", QString(35, u'*') }, { "T_VEH", "*X" + QString(18, u'*') } } },
        { "dates in the wrong order", swapped.line(), CardImportResult::Inserted, "0000000003",
            { { "T_SDATE", "2004/01/01" }, { "T_EDATE", "2005/06/30" }, { "T_ACTIVE", "N" } } },
        { "short card number", shortCard.line(), CardImportResult::Inserted, "0000000123",
            { { "T_SDATE", "2003/02/28" } } },
        { "card number at the left", leftCard.line(), CardImportResult::Inserted, "0000000456", {} },
        { "card number with a letter", letters.line(), CardImportResult::BadCardNo, "", {} },
        { "31 April", badDate.line(), CardImportResult::BadDate, "", {} },
        { "blank card number", blank.line(), CardImportResult::Blank, "", {} },
    };
    int skipped = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(import(c.line), c.result);
        if (c.result == CardImportResult::BadCardNo || c.result == CardImportResult::BadDate)
            ++skipped;
        EXPECT_EQ(util.ImportSkippedCount(), skipped);
        if (c.card.isEmpty())
            continue;
        const QMap<QString, QString> row = rowOf("Kx7USER", c.card);
        ASSERT_FALSE(row.isEmpty());
        for (const auto &[field, value] : c.fields)
            EXPECT_EQ(row.value(field), value) << field.toStdString();
        EXPECT_EQ(db.UserTable.fieldByName("T_CARDNO").asString(), c.card) << "left on the imported row";
    }
    // Nothing of the skipped lines reached the table.
    EXPECT_EQ(db.UserTable.recordCount(), 6);
    EXPECT_TRUE(rowOf("Kx7USER", "0000000009").isEmpty());
    EXPECT_TRUE(rowOf("Kx7USER", "12A4567890").isEmpty());
    EXPECT_TRUE(rowOf("Kx7FINGER", "0000000009").isEmpty());

    util.LoadCardImportLayout(rec);
    EXPECT_EQ(util.ImportSkippedCount(), 0) << "counted per file";
}

TEST_F(CardImportTest, NewCardGetsNewCardValuesAndFreshFingerprintCells)
{
    util.LoadCardImportLayout(rec);
    ASSERT_EQ(import(LineParts().line()), CardImportResult::Inserted);

    const QMap<QString, QString> user = rowOf("Kx7USER", "0000012345");
    const FieldValues expected = { { "T_STAFFDOB", "2024/03/15" }, { "T_STAFFAGE", "0" }, { "T_ACCESS", "001" },
        { "T_FLRACC", "001" }, { "T_SMSMODE", "N" }, { "T_DCMATCHNO", "000" }, { "T_GTMODE", "N" },
        { "T_GTSHIFTNO", "000" }, { "T_PIN", "4321" }, { "T_CARDTYPE", "0" }, { "T_DEPART", "N/A" },
        { "T_TITLE", "N/A" }, { "T_SHIFT", "Default" }, { "T_OT", "N" }, { "T_LEAVE", "0.00" }, { "T_LFOR", "0.00" },
        { "T_LBAL", "0.00" }, { "T_USER1", "" }, { "T_USER2", "" }, { "T_FPMAST", "N" }, { "T_DUALFPMAST", "N" },
        { "T_FPUID", "00000" }, { "T_FPTID", "00000000" }, { "T_RX7000_FPID", "00000" } };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(user.value(field), value) << field.toStdString();
    EXPECT_EQ(user.value("T_LEXP").toDouble(), 0.0);

    const QMap<QString, QString> cells = rowOf("Kx7FINGER", "0000012345");
    ASSERT_FALSE(cells.isEmpty());
    for (const char *unit : { "0000", "0015", "0100", "0115" }) {
        EXPECT_EQ(cells.value(QString("F") + unit), "00000") << unit;
        EXPECT_EQ(cells.value(QString("T") + unit), "00000000") << unit;
        EXPECT_EQ(cells.value(QString("E") + unit), "0000") << unit;
        EXPECT_EQ(cells.value(QString("R") + unit), "00") << unit;
    }
}

TEST_F(CardImportTest, ExistingCardTakesTheLineAndKeepsTheRest)
{
    const FieldValues kept = { { "T_ACCESS", "007" }, { "T_FLRACC", "003" }, { "T_PIN", "9876" }, { "T_DEPART", "ENG" },
        { "T_TITLE", "Manager" }, { "T_SHIFT", "Night" }, { "T_STAFFDOB", "1980/01/01" }, { "T_CARDTYPE", "1" },
        { "T_FPMAST", "Y" }, { "T_FPUID", "00042" }, { "T_FPTID", "00420043" }, { "T_RX7000_FPID", "00042" },
        { "T_USER1", "keep me" }, { "T_SMSDATA", "91112222" }, { "T_LBAL", "12.50" } };
    FieldValues row = { { "T_CARDNO", "0000012345" }, { "T_STAFFC", "OLD" }, { "T_STAFFN", "OLD NAME" },
        { "T_SDATE", "2000/01/01" }, { "T_EDATE", "2000/12/31" }, { "T_ACTIVE", "N" }, { "T_VEH", "OLDVEH" },
        { "T_STAFFIC", "OLDIC" }, { "T_STAFFTEL", "OLDTEL" }, { "T_STAFFADD", "OLD ADDRESS" } };
    addRows("Kx7USER", { row + kept });
    addRows("Kx7FINGER", { { { "T_CARDNO", "0000012345" }, { "F0003", "00042" }, { "T0003", "00420043" } } });

    // The card form's view stands on another index; the import finds the
    // card by number all the same and gives the view its index back.
    db.OpenUserTable();
    db.UserTable.setIndexName("I_STAFFN");
    util.LoadCardImportLayout(rec);

    // An impossible date changes nothing of the card.
    LineParts badDate;
    badDate.name = "NEW NAME";
    badDate.start = "2004/02/30";
    EXPECT_EQ(import(badDate.line()), CardImportResult::BadDate);
    EXPECT_EQ(rowOf("Kx7USER", "0000012345").value("T_STAFFN"), "OLD NAME");
    EXPECT_EQ(db.UserTable.state(), DbfTable::Browse);

    ASSERT_EQ(import(LineParts().line()), CardImportResult::Updated);
    EXPECT_EQ(db.UserTable.recordCount(), 1);
    EXPECT_EQ(db.UserTable.indexName(), "I_STAFFN");
    EXPECT_EQ(db.UserTable.fieldByName("T_CARDNO").asString(), "0000012345");

    const QMap<QString, QString> user = rowOf("Kx7USER", "0000012345");
    const FieldValues changed = { { "T_STAFFC", "S001***********" }, { "T_STAFFN", "TAN AH KOW" },
        { "T_SDATE", "2003/12/31" }, { "T_EDATE", "2004/12/31" }, { "T_ACTIVE", "Y" }, { "T_VEH", "WXY 1234" },
        { "T_STAFFIC", "S1234567A" }, { "T_STAFFTEL", "91234567" }, { "T_STAFFADD", "1 Main Street" } };
    for (const auto &[field, value] : changed + kept)
        EXPECT_EQ(user.value(field), value) << field.toStdString();

    // The fingerprint cells still name the identifiers the card row names.
    const QMap<QString, QString> cells = rowOf("Kx7FINGER", "0000012345");
    EXPECT_EQ(cells.value("F0003"), "00042");
    EXPECT_EQ(cells.value("T0003"), "00420043");
}

// A card the station has without its fingerprint row (a table copied from
// elsewhere, a row lost) gets one with zero cells when a line updates it, so
// that its later enrolments have cells to go to; a card whose row exists
// keeps its identifiers (above). A row another program keeps from being made
// leaves the card updated and the text log says so.
TEST_F(CardImportTest, AnUpdatedCardWithoutItsFingerprintRowGetsOneWithZeroCells)
{
    addRows("Kx7USER",
        { { { "T_CARDNO", "0000012345" }, { "T_STAFFN", "OLD NAME" } },
            { { "T_CARDNO", "0000012346" }, { "T_STAFFN", "OTHER" } } });
    addRows("Kx7FINGER", { { { "T_CARDNO", "0000012346" }, { "F0003", "00042" } } });
    util.LoadCardImportLayout(rec);
    {
        const DbfRefusal::Scoped refused(QStringLiteral("Kx7FINGER.DBF"), DbfError::FileInUse);
        EXPECT_EQ(import(LineParts().line()), CardImportResult::Updated);
    }
    EXPECT_EQ(rowOf("Kx7USER", "0000012345").value("T_STAFFN"), "TAN AH KOW");
    EXPECT_TRUE(rowOf("Kx7FINGER", "0000012345").isEmpty());
    EXPECT_EQ(ReadTextLog(station.station()).count("card 0000012345 stored without its fingerprint cells"), 1);

    EXPECT_EQ(import(LineParts().line()), CardImportResult::Updated);
    const QMap<QString, QString> cells = rowOf("Kx7FINGER", "0000012345");
    ASSERT_FALSE(cells.isEmpty()) << "the missing row is made";
    for (const char *unit : { "0000", "0003", "0115" }) {
        EXPECT_EQ(cells.value(QString("F") + unit), "00000") << unit;
        EXPECT_EQ(cells.value(QString("T") + unit), "00000000") << unit;
        EXPECT_EQ(cells.value(QString("E") + unit), "0000") << unit;
        EXPECT_EQ(cells.value(QString("R") + unit), "00") << unit;
    }
    LineParts other;
    other.card = "0000012346";
    EXPECT_EQ(import(other.line()), CardImportResult::Updated);
    EXPECT_EQ(rowOf("Kx7FINGER", "0000012346").value("F0003"), "00042") << "an existing row keeps its identifiers";
    EXPECT_EQ(util.ImportSkippedCount(), 0);
}

// A date is stored as the line gives it, or the line is skipped and the
// text log says why: never a date made of today's parts for a date the line
// holds but that names no day. A line that holds no date at all keeps the
// dates of a card the station has; a new card starts today, as in the form.
// A text the station's code page cannot hold skips its line the same way.
TEST_F(CardImportTest, DatesAndTextsAreStoredAsTheLineGivesThemOrTheLineIsSkippedAndTold)
{
    addRows("Kx7USER",
        { { { "T_CARDNO", "0000012345" }, { "T_STAFFN", "OLD NAME" }, { "T_SDATE", "2024/01/01" },
            { "T_EDATE", "2024/12/31" } } });
    util.LoadCardImportLayout(rec);
    const struct
    {
        const char *what;
        const char *start;
        const char *end;
        const char *name;
        CardImportResult result;
        const char *storedStart; // of card 0000012345 afterwards
        const char *storedEnd;
        const char *logged; // what the text log says of a skipped line
    } cases[] = {
        { "a month that is none", "2024/01/01", "2024/13/01", "NEW", CardImportResult::BadDate, "2024/01/01",
            "2024/12/31", "field T_EDATE: \"2024/13/01\" is no date" },
        { "a day of none", "2024/02/00", "2024/06/30", "NEW", CardImportResult::BadDate, "2024/01/01", "2024/12/31",
            "field T_SDATE: \"2024/02/00\" is no date" },
        { "letters", "ABCD/EF/GH", "2024/06/30", "NEW", CardImportResult::BadDate, "2024/01/01", "2024/12/31",
            "is no date" },
        { "a year out of range", "1850/01/01", "2024/06/30", "NEW", CardImportResult::BadDate, "2024/01/01",
            "2024/12/31", "is no date" },
        { "short", "2024/1/1  ", "2024/06/30", "NEW", CardImportResult::BadDate, "2024/01/01", "2024/12/31",
            "is no date" },
        { "no dates: the card keeps its own", "          ", "          ", "NEW", CardImportResult::Updated,
            "2024/01/01", "2024/12/31", "" },
        { "one date: with the card's other one", "          ", "2023/06/30", "NEW", CardImportResult::Updated,
            "2023/06/30", "2024/01/01", "" },
        { "a name the code page cannot hold", "2025/01/01", "2025/12/31", "\u0141UKASZ", CardImportResult::BadText,
            "2023/06/30", "2024/01/01", "field T_STAFFN: \"?UKASZ\" holds a character" }, // the log's code page
        { "dates given", "2025/01/01", "2025/12/31", "NEW", CardImportResult::Updated, "2025/01/01", "2025/12/31", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LineParts line;
        line.start = QLatin1String(c.start);
        line.end = QLatin1String(c.end);
        line.name = QString::fromUtf8(c.name);
        const QString logBefore = ReadTextLog(station.station());
        const QMap<QString, QString> before = rowOf("Kx7USER", "0000012345");
        EXPECT_EQ(import(line.line()), c.result);
        const QMap<QString, QString> row = rowOf("Kx7USER", "0000012345");
        EXPECT_EQ(row.value("T_SDATE"), QLatin1String(c.storedStart));
        EXPECT_EQ(row.value("T_EDATE"), QLatin1String(c.storedEnd));
        const QString logged = ReadTextLog(station.station()).mid(logBefore.size());
        if (*c.logged) {
            EXPECT_TRUE(logged.contains(QStringLiteral("card 0000012345 not written")));
            EXPECT_TRUE(logged.contains(QString::fromUtf8(c.logged))) << logged.toStdString();
            EXPECT_EQ(row, before) << "nothing of the line";
        } else {
            EXPECT_TRUE(logged.isEmpty()) << logged.toStdString();
            EXPECT_EQ(row.value("T_STAFFN"), u"NEW");
        }
    }

    // A new card without dates starts today.
    LineParts fresh;
    fresh.card = "0000000077";
    fresh.start = fresh.end = "          ";
    EXPECT_EQ(import(fresh.line()), CardImportResult::Inserted);
    EXPECT_EQ(rowOf("Kx7USER", "0000000077").value("T_SDATE"), "2024/03/15");
    EXPECT_EQ(rowOf("Kx7USER", "0000000077").value("T_EDATE"), "2024/03/15");
}

// A file that starts with a byte order mark (as Notepad writes one) is read
// in the encoding the mark names; any other in the station's code page.
TEST_F(CardImportTest, AByteOrderMarkNamesTheEncodingOfTheFile)
{
    const QString text = QStringLiteral("0000000001 JOS\u00c9\r\n0000000002 K\u00d6NIG\r\n");
    const QByteArray utf16
        = QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const struct
    {
        const char *what;
        QByteArray bytes;
    } files[] = {
        { "UTF-8 with its mark", "\xef\xbb\xbf" + text.toUtf8() },
        { "UTF-16 with its mark", utf16 },
        { "the code page", text.toLatin1() },
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(CardImportLines(f.bytes),
            (QStringList { QStringLiteral("0000000001 JOS\u00c9"), QStringLiteral("0000000002 K\u00d6NIG") }));
    }
    EXPECT_EQ(CardImportLines("\xef\xbb\xbf"), QStringList());
}

namespace {

TEST_F(CardImportTest, ALineAnotherProgramRefusesIsSkippedCountedAndLoggedAndTheNextIsImported)
{
    addRows("Kx7USER", { { { "T_CARDNO", "0000012345" }, { "T_STAFFN", "OLD NAME" } } });
    util.LoadCardImportLayout(rec);
    LineParts second;
    second.card = "0000012346";
    for (const DbfError::Code code : { DbfError::RecordGone, DbfError::FileInUse }) {
        SCOPED_TRACE(DbfError::codeName(code));
        const DbfRefusal::Scoped refused(QStringLiteral("Kx7USER.DBF"), code);
        EXPECT_EQ(import(LineParts().line()), CardImportResult::Refused);
        EXPECT_EQ(db.UserTable.state(), DbfTable::Browse);
    }
    EXPECT_EQ(util.ImportSkippedCount(), 2);
    EXPECT_EQ(rowOf("Kx7USER", "0000012345").value("T_STAFFN"), "OLD NAME");
    EXPECT_EQ(ReadTextLog(station.station()).count("card 0000012345 not written"), 2);
    EXPECT_EQ(import(second.line()), CardImportResult::Inserted);
    EXPECT_EQ(rowOf("Kx7USER", "0000012346").value("T_STAFFN"), "TAN AH KOW");
}

// A new card goes in with its fingerprint cells or not at all: cells another
// program keeps from being written take the card out again, the line is
// skipped, counted and told, and the same line imports whole afterwards.
TEST_F(CardImportTest, ANewCardWhoseFingerprintCellsAreRefusedIsNotImported)
{
    util.LoadCardImportLayout(rec);
    {
        const DbfRefusal::Scoped refused(QStringLiteral("Kx7FINGER.DBF"), DbfError::FileInUse);
        EXPECT_EQ(import(LineParts().line()), CardImportResult::Refused);
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    EXPECT_TRUE(rowOf("Kx7USER", "0000012345").isEmpty());
    EXPECT_TRUE(rowOf("Kx7FINGER", "0000012345").isEmpty());
    EXPECT_EQ(util.ImportSkippedCount(), 1);
    EXPECT_EQ(ReadTextLog(station.station()).count("card 0000012345 not written"), 1);
    EXPECT_EQ(import(LineParts().line()), CardImportResult::Inserted);
    EXPECT_EQ(rowOf("Kx7USER", "0000012345").value("T_STAFFN"), "TAN AH KOW");
    EXPECT_EQ(rowOf("Kx7FINGER", "0000012345").value("F0003"), "00000");
}

} // namespace
