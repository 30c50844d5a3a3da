// The card import form on files in the station's EXPORT folder: the file
// list, the lines of a file stored as card users (inserted, updated keeping
// what the line does not hold, skipped and counted), the holder text handed
// to the communication object, and the help text.

#include "CardStation.h"

#include "cards/TfrmCardImport.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "platform/IniFile.h"
#include "shell/ScheduledTasks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A line with the default widths.
QString line(
    const QString &card, const QString &code, const QString &name, const char *start, const char *end, const char *flag)
{
    return card.leftJustified(10, u' ') + code.leftJustified(15, u'*') + name.leftJustified(35, u'*')
        + QLatin1String(start) + QLatin1String(end) + QLatin1String(flag);
}

QStringList manyLines(int first, int count)
{
    QStringList lines;
    for (int i = first; i < first + count; ++i)
        lines << line(QString::number(i).rightJustified(10, u'0'), QStringLiteral("E%1").arg(i),
            QStringLiteral("HOLDER %1").arg(i), "2024/01/01", "2024/12/31", "1");
    return lines;
}

// Bytes this program has read from files so far.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &entry : io.readAll().split('\n'))
        if (entry.startsWith("rchar:"))
            return entry.mid(6).trimmed().toLongLong();
    return -1;
}

class CardImportFormTest : public ::testing::Test
{
protected:
    CardImportFormTest() { QDir().mkpath(s.station().filePath(QStringLiteral("EXPORT"))); }

    void write(const QString &name, const QStringList &lines)
    {
        QFile file(s.station().filePath(QStringLiteral("EXPORT/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }

    // Opens the form, selects file (none when empty) and imports.
    void import(const QString &fileName)
    {
        TfrmCardImport form;
        form.show();
        QListWidget *files = form.flbSource();
        if (!fileName.isEmpty()) {
            const auto found = files->findItems(fileName, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << fileName.toStdString();
            files->setCurrentItem(found.first());
        }
        form.bbnImport()->click();
        EXPECT_FALSE(form.pnlProgress()->isVisible());
        EXPECT_TRUE(form.bbnImport()->isEnabled());
    }

    CardStation::Row card(const char *number)
    {
        return s.readBackCard(QStringLiteral("Kx7USER.DBF"), QLatin1String(number));
    }

    CardStation s;
};

TEST_F(CardImportFormTest, LinesAreInsertedSkippedAndCounted)
{
    write(QStringLiteral("cards.TXT"),
        { line(QStringLiteral("0000012345"), QStringLiteral("EMP01"), QStringLiteral("LEE AH KOW"), "2003/12/31",
              "2004/12/31", "1"),
            line(
                QStringLiteral("123"), QStringLiteral("EMP02"), QStringLiteral("TAN"), "2005/06/30", "2005/01/01", "0"),
            line(QStringLiteral("12AB567890"), QStringLiteral("EMP03"), QStringLiteral("BAD"), "2005/01/01",
                "2005/01/02", "1"),
            // Thirty characters: the name is cut short, the rest empty.
            QStringLiteral("0000000030EMP30**********ABCDE") });
    write(QStringLiteral("notes.csv"), { QStringLiteral("x") });
    {
        TfrmCardImport form;
        form.show();
        EXPECT_EQ(form.directory(), QDir(s.station().filePath(QStringLiteral("EXPORT"))).absolutePath());
        ASSERT_EQ(form.flbSource()->count(), 1);
        EXPECT_EQ(form.flbSource()->item(0)->text(), u"cards.TXT");
        EXPECT_FALSE(form.pnlProgress()->isVisible());
    }
    import(QStringLiteral("cards.TXT"));
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes()[0].lines.Line1, u"Process completed!");
    EXPECT_EQ(s.messages().boxes()[0].lines.Line2, u"Lines skipped : 1");

    const CardStation::Row first = card("0000012345");
    const struct
    {
        const char *field;
        const char *value;
    } expected[] = { { "T_STAFFC", "EMP01**********" }, { "T_STAFFN", "LEE AH KOW" }, { "T_SDATE", "2003/12/31" },
        { "T_EDATE", "2004/12/31" }, { "T_ACTIVE", "Y" }, { "T_ACCESS", "001" }, { "T_CARDTYPE", "0" } };
    for (const auto &e : expected)
        EXPECT_EQ(first.value(QLatin1String(e.field)), QLatin1String(e.value)) << e.field;
    // End before start: swapped.
    const CardStation::Row padded = card("0000000123");
    EXPECT_EQ(padded.value("T_SDATE"), u"2005/01/01");
    EXPECT_EQ(padded.value("T_EDATE"), u"2005/06/30");
    EXPECT_EQ(padded.value("T_ACTIVE"), u"N");
    EXPECT_EQ(card("0000000030").value("T_STAFFN"), u"ABCDE");
    EXPECT_EQ(s.readBack(QStringLiteral("Kx7USER.DBF")).size(), 3);

    DbfTable fingers;
    fingers.open(s.db().SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
        DbfTable::ReadOnly);
    fingers.setIndex(QStringLiteral("I_CARDNO"));
    ASSERT_TRUE(fingers.findKey(QStringLiteral("0000012345")));
    EXPECT_EQ(fingers.fieldByName(QStringLiteral("F0000")).asString(), u"00000");
    EXPECT_EQ(fingers.fieldByName(QStringLiteral("T0115")).asString(), u"00000000");
    EXPECT_EQ(fingers.fieldByName(QStringLiteral("E0107")).asString(), u"0000");

    // Swipes of the imported cards carry their holders' names.
    QString holder;
    ASSERT_TRUE(s.station().comm().FindCardHolder(QStringLiteral("0000012345"), holder));
    EXPECT_TRUE(holder.startsWith(QStringLiteral("LEE AH KOW").leftJustified(35)));
    EXPECT_TRUE(s.station().comm().FindCardHolder(QStringLiteral("0000000123"), holder));
}

TEST_F(CardImportFormTest, ASecondImportChangesOnlyTheFieldsOfTheLine)
{
    const QString first = line(QStringLiteral("0000000077"), QStringLiteral("EMP77"), QStringLiteral("OLD NAME"),
        "2024/01/01", "2024/12/31", "1");
    write(QStringLiteral("a.txt"), { first });
    import(QStringLiteral("a.txt"));
    {
        StationTable &t = s.db().UserTable;
        t.setIndex(QStringLiteral("I_CARDNO"));
        ASSERT_TRUE(t.findKey(QStringLiteral("0000000077")));
        t.edit();
        for (const auto &[field, value] : { std::pair { "T_PIN", "9876" }, { "T_ACCESS", "015" }, { "T_FLRACC", "004" },
                 { "T_DEPART", "SALES" }, { "T_FPMAST", "Y" } })
            t.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        t.post();
        s.db().SetFingerCells(0, QStringLiteral("0000000077"), QStringLiteral("00042"));
    }
    write(QStringLiteral("b.txt"),
        { line(QStringLiteral("0000000077"), QStringLiteral("EMP77"), QStringLiteral("NEW NAME"), "2024/02/01",
            "2025/01/31", "0") });
    s.messages().clear();
    import(QStringLiteral("b.txt"));
    EXPECT_EQ(s.messages().boxes().at(0).lines.Line2, u"");
    const CardStation::Row row = card("0000000077");
    EXPECT_EQ(row.value("T_STAFFN"), u"NEW NAME");
    EXPECT_EQ(row.value("T_SDATE"), u"2024/02/01");
    EXPECT_EQ(row.value("T_ACTIVE"), u"N");
    for (const auto &[field, value] : { std::pair { "T_PIN", "9876" }, { "T_ACCESS", "015" }, { "T_FLRACC", "004" },
             { "T_DEPART", "SALES" }, { "T_FPMAST", "Y" } })
        EXPECT_EQ(row.value(QLatin1String(field)), QLatin1String(value)) << field;
    DbfTable fingers;
    fingers.open(s.db().SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), { { "I_CARDNO", "T_CARDNO", true } },
        DbfTable::ReadOnly);
    fingers.setIndex(QStringLiteral("I_CARDNO"));
    ASSERT_TRUE(fingers.findKey(QStringLiteral("0000000077")));
    EXPECT_EQ(fingers.fieldByName(QStringLiteral("F0000")).asString(), u"00042");
    QString holder;
    ASSERT_TRUE(s.station().comm().FindCardHolder(QStringLiteral("0000000077"), holder));
    EXPECT_TRUE(holder.startsWith(QStringLiteral("NEW NAME").leftJustified(35)));
}

TEST_F(CardImportFormTest, WithoutStaffCodeColumnAndWithoutAFileChosen)
{
    s.station().settings().writeInteger(QStringLiteral("CardImport"), QStringLiteral("StaffCode"), 0);
    write(QStringLiteral("nocode.txt"), { QStringLiteral("0000000402WEE KIM") });
    import(QString());
    EXPECT_TRUE(s.messages().errors().contains(QStringLiteral("No record found!")));
    EXPECT_TRUE(card("0000000402").isEmpty());
    s.messages().clear();
    import(QStringLiteral("nocode.txt"));
    EXPECT_EQ(card("0000000402").value("T_STAFFN"), u"WEE KIM");
    EXPECT_EQ(card("0000000402").value("T_STAFFC"), u"");
}

// New cards' fingerprint cells go through one open of the fingerprint table
// for the run: the table is read once, not once for each card.
TEST_F(CardImportFormTest, TheFingerprintTableIsReadOncePerRunNotPerCard)
{
    {
        // As on a station where no form holds the table open, with many cards enrolled.
        s.db().FingerIDTable.close();
        DbfTable fingers;
        fingers.open(s.db().SysDataPath(), QStringLiteral("Kx7FINGER.DBF"));
        fingers.beginRun();
        for (int i = 0; i < 2000; ++i) {
            fingers.append();
            fingers.fieldByName(QStringLiteral("T_CARDNO"))
                .setAsString(QString::number(900000 + i).rightJustified(10, u'0'));
            fingers.post();
        }
        fingers.endRun();
    }
    const qint64 tableSize = QFileInfo(s.db().SysDataPath() + QStringLiteral("/Kx7FINGER.DBF")).size();
    write(QStringLiteral("twenty.txt"), manyLines(1000, 20));
    const qint64 before = bytesRead();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    import(QStringLiteral("twenty.txt"));
    EXPECT_LT(bytesRead() - before, 3 * tableSize);
    EXPECT_EQ(s.readBack(QStringLiteral("Kx7FINGER.DBF")).size(), 2020);
}

// The window goes on answering while a file is read, its progress moving.
TEST_F(CardImportFormTest, TheWindowTurnsWhileAFileIsImported)
{
    write(QStringLiteral("many.txt"), manyLines(1, 400));
    QList<int> storedAtTurns;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] { storedAtTurns << int(s.db().UserTable.recordCount()); });
    turn.start(0);
    import(QStringLiteral("many.txt"));
    turn.stop();
    EXPECT_TRUE(std::any_of(storedAtTurns.begin(), storedAtTurns.end(), [](int n) { return n > 0 && n < 400; }))
        << "no turn of the event loop while the lines were stored";
}

// A failure part way is told once, with its reason.
TEST_F(CardImportFormTest, AFailurePartWayIsToldWithItsReasonAlone)
{
    write(QStringLiteral("cards.txt"), manyLines(1, 3));
    s.db().FingerIDTable.close();
    QFile damaged(s.db().SysDataPath() + QStringLiteral("/Kx7FINGER.DBF"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a table");
    damaged.close();
    import(QStringLiteral("cards.txt"));
    const QStringList errors = s.messages().errors();
    ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_NE(errors.front(), QStringLiteral("No record found!"));
    EXPECT_FALSE(errors.front().isEmpty());
}

// A file Notepad saved as UTF-8 starts with a byte order mark: its first
// card is a card like the others, and its accents are read as written.
TEST_F(CardImportFormTest, AFileSavedWithAByteOrderMarkIsReadAsItsMarkSays)
{
    const QStringList lines { line(QStringLiteral("0000000101"), QStringLiteral("E101"), QStringLiteral("TAN AH KOW"),
                                  "2024/01/01", "2024/12/31", "1"),
        line(QStringLiteral("0000000102"), QStringLiteral("E102"), QStringLiteral("JOS\u00c9"), "2024/02/01",
            "2025/01/31", "1") };
    QFile file(s.station().filePath(QStringLiteral("EXPORT/notepad.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xef\xbb\xbf" + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    file.close();
    import(QStringLiteral("notepad.txt"));
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes()[0].text(), u"Process completed!") << "no line skipped";
    EXPECT_EQ(card("0000000101").value("T_STAFFN"), u"TAN AH KOW");
    const CardStation::Row jose = card("0000000102");
    EXPECT_EQ(jose.value("T_STAFFN"), QStringLiteral("JOS\u00c9"));
    EXPECT_EQ(jose.value("T_SDATE"), u"2024/02/01");
    EXPECT_EQ(jose.value("T_EDATE"), u"2025/01/31");
}

// The main window's minute timer goes on while the form imports (the form
// lets the window turn): a scheduled card import waits until the form has
// closed, and the count of skipped lines the form shows is its own run's.
TEST_F(CardImportFormTest, AScheduledImportWaitsWhileTheFormImports)
{
    QStringList lines = manyLines(1, 122);
    lines[9] = line(
        QStringLiteral("12AB000010"), QStringLiteral("E10"), QStringLiteral("BAD"), "2024/01/01", "2024/12/31", "1");
    lines[99] = line(QStringLiteral("0000000100"), QStringLiteral("E100"), QStringLiteral("BAD DATE"), "2024/13/01",
        "2024/12/31", "1");
    write(QStringLiteral("form.txt"), lines);
    const QString scheduled = s.station().filePath(QStringLiteral("SCHEDULED.TXT"));
    {
        QFile file(scheduled);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line(QStringLiteral("0000009999"), QStringLiteral("E9999"), QStringLiteral("SCHEDULED"),
                       "2024/01/01", "2024/12/31", "1")
                       .toLatin1()
            + "\r\n");
    }
    for (const auto &[field, value] : { std::pair { "T_ACDIMFLAG", QStringLiteral("Y") }, { "T_ACDIMDATE", QString() },
             { "T_ACDIMTIME", QStringLiteral("00:00") }, { "T_ACDIMPATH", scheduled } })
        s.setParam(QLatin1String(field), value);
    ScheduledTasks tasks(s.station(), nullptr);
    const QDateTime now(QDate(2024, 5, 15), QTime(9, 0));
    int ticks = 0;
    QTimer minute;
    QObject::connect(&minute, &QTimer::timeout, [&] {
        // Once the form is part way through its file.
        if (s.db().UserTable.recordCount() < 20)
            return;
        ++ticks;
        tasks.RunScheduledCardImport(now);
    });
    minute.start(0);
    import(QStringLiteral("form.txt"));
    minute.stop();
    EXPECT_GT(ticks, 0) << "the timer ran during the import";
    ASSERT_EQ(s.messages().boxes().size(), 1u);
    EXPECT_EQ(s.messages().boxes()[0].lines.Line2, u"Lines skipped : 2");
    EXPECT_TRUE(card("0000009999").isEmpty()) << "not while the form imports";

    // The form has closed: the next tick imports the scheduled file.
    tasks.RunScheduledCardImport(now);
    EXPECT_EQ(card("0000009999").value("T_STAFFN"), u"SCHEDULED");
}

TEST_F(CardImportFormTest, TheHelpWindowExplainsTheFileWithAnExampleThatFitsItsWidths)
{
    const QString text = TfrmImpoCdHelp::HelpText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("This process will read the imported file")));
    EXPECT_TRUE(text.contains(QStringLiteral("StaffCode=6")));
    // Each example line: 10 + 6 + 30 + 10 + 10 + 1 characters.
    for (const QString &l : text.split(u'\n'))
        if (l.trimmed().startsWith(QStringLiteral("000001234")) && l.contains(u'*'))
            EXPECT_EQ(l.trimmed().size(), 67) << l.toStdString();
}

} // namespace
