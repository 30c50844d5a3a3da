// The card import form on files in the station's EXPORT folder: the file
// list, the lines of a file stored as card users (inserted, updated keeping
// what the line does not hold, skipped and counted), the holder text handed
// to the communication object, and the help text.

#include "CardStation.h"

#include "cards/TfrmCardImport.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A line with the default widths.
QString line(
    const QString &card, const QString &code, const QString &name, const char *start, const char *end, const char *flag)
{
    return card.leftJustified(10, u' ') + code.leftJustified(15, u'*') + name.leftJustified(35, u'*')
        + QLatin1String(start) + QLatin1String(end) + QLatin1String(flag);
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
