#include "store/CodeTables.h"

#include <QSet>
#include <gtest/gtest.h>

#include <climits>

namespace {

QString hexDigit(int n)
{
    return QString::number(n, 16).toUpper();
}

} // namespace

// The transaction table must hold every family in its order, each family's
// codes consecutive from "a", because forms address the rows by position.
TEST(CodeTables, TransactionTableHoldsEveryFamilyInOrder)
{
    const struct
    {
        char family;
        int count;
    } families[] = { { 'S', 15 }, { 'A', 24 }, { 'B', 20 }, { 'C', 23 }, { 'D', 20 }, { 'E', 16 }, { 'F', 9 },
        { 'G', 1 }, { 'H', 16 }, { 'I', 16 }, { 'R', 6 } };

    size_t row = 0;
    for (const auto &f : families) {
        for (int i = 0; i < f.count; ++i, ++row) {
            ASSERT_LT(row, TransCodeTable.size());
            const TransCodeRow &r = TransCodeTable[row];
            const QString expected = QString(QLatin1Char(f.family)) + QLatin1Char(char('a' + i));
            EXPECT_EQ(QString(r.Code), expected) << "row " << row + 1;
            EXPECT_FALSE(r.Text.isEmpty()) << "row " << row + 1;
            EXPECT_LE(r.Text.size(), 30) << "row " << row + 1;
        }
    }
    EXPECT_EQ(row, TransCodeTable.size());
    // The relay and report lists take the first 160 rows: everything before the reader codes.
    EXPECT_EQ(QString(TransCodeTable[159].Code), QStringLiteral("Ip"));
    EXPECT_EQ(QString(TransCodeTable[160].Code), QStringLiteral("Ra"));
}

// The class column and the classifier were written down separately; they
// must agree on every row, and the setting must change "De" alone.
TEST(CodeTables, ClassColumnAgreesWithClassifier)
{
    for (const TransCodeRow &r : TransCodeTable) {
        const QString code = r.Code;
        EXPECT_EQ(TransCodeClass(code, false), r.Class) << code.toStdString();
        const quint8 withAlarm = code == QStringLiteral("De") ? quint8(ClassAlarm) : r.Class;
        EXPECT_EQ(TransCodeClass(code, true), withAlarm) << code.toStdString();
    }
}

TEST(CodeTables, ErrorTableRunsFromX01ToX74AndEveryErrorIsAWarning)
{
    for (size_t i = 0; i < ErrorCodeTable.size(); ++i) {
        const ErrorCodeRow &r = ErrorCodeTable[i];
        const QString code = QStringLiteral("x%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(QString(r.Code), code);
        EXPECT_FALSE(r.Text.isEmpty()) << code.toStdString();
        EXPECT_LE(r.Text.size(), 30) << code.toStdString();
        EXPECT_EQ(DescribeCode(code), QString(r.Text));
        EXPECT_EQ(TransCodeClass(code, false), ClassWarning) << code.toStdString();
        EXPECT_EQ(TransCodeClass(code, true), ClassWarning) << code.toStdString();
    }
}

TEST(CodeTables, RemoteTableNamesEveryCommandOnceForBeginAndEnd)
{
    QSet<QString> names;
    for (const RemoteCodeRow &r : RemoteCodeTable)
        names.insert(r.Name);
    EXPECT_EQ(names.size(), int(RemoteCodeTable.size()));

    const QString letters[] = { QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z") };
    for (int n = 0; n <= 15; ++n) {
        EXPECT_EQ(GetRemoteCodeName(n, true), QStringLiteral("B") + hexDigit(n));
        EXPECT_EQ(GetRemoteCodeName(n, false), QStringLiteral("E") + hexDigit(n));
    }
    for (int n = 100; n <= 102; ++n) {
        EXPECT_EQ(GetRemoteCodeName(n, true), QStringLiteral("B") + letters[n - 100]);
        EXPECT_EQ(GetRemoteCodeName(n, false), QStringLiteral("E") + letters[n - 100]);
    }
}

TEST(CodeTables, GetRemoteCodeNameOutsideTheCommands)
{
    const struct
    {
        int number;
        bool begin;
        const char *name;
    } cases[] = {
        { 7, true, "B7" },
        { 7, false, "E7" },
        { 10, true, "BA" },
        { 100, true, "BX" },
        { 102, false, "EZ" },
        { 16, true, "XX" },
        { 99, false, "XX" },
        { -1, true, "XX" },
        { 103, true, "XX" },
        { INT_MAX, false, "XX" },
        { INT_MIN, true, "XX" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetRemoteCodeName(c.number, c.begin), QLatin1StringView(c.name))
            << c.number << (c.begin ? " begin" : " end");
}

TEST(CodeTables, DescribeCode)
{
    const struct
    {
        const char *code;
        const char *text;
    } cases[] = {
        { "Sa", "Log In" },
        { "So", "Card Data (Auto-Import)" },
        { "Aa", "System Alarm Armed" },
        { "Ax", "Fire Alarm Mode Off" },
        { "Ba", "Controller Reset" },
        { "Bt", "Reader UnLocked" },
        { "Ca", "Valid Card Entry" },
        { "Cw", "Valid Second Dual-Card" },
        { "Da", "Door Security Mode On" },
        { "De", "Door Left Open" },
        { "Dt", "Intruder Finger" },
        { "Ea", "Output Relay 1 On" },
        { "Ep", "Input 4 Mode Off" },
        { "Fa", "Valid Guard Tour Card Scan" },
        { "Fi", "Guard Tour Station Checked" },
        { "Ga", "GSM Alarm Message Sent" },
        { "Ha", "Output On" },
        { "Hf", "Alarm Acknowledged" },
        { "Hp", "FEP Panel Down" },
        { "Ia", "Valid Finger Print Entry" },
        { "If", "Master F/Print Log In Time Out" },
        { "Ip", "2nd Out-Reader FP Registered" },
        { "Ra", "Reader Install Card Fail" },
        { "Rf", "Reader Delete Database Success" },
        { "x01", "Set Date and Time (Failed)" },
        { "x60", "Trn.Log (Auto-Export Failed)" },
        { "x74", "Card Data (Auto-Import Failed)" },
        // Unknown codes, and codes that are matched exactly as given.
        { "x75", "Unknown Error Code" },
        { "x00", "Unknown Error Code" },
        { "x", "Unknown Error Code" },
        { "x01 ", "Unknown Error Code" },
        { "X01", "Unknown Trans Code" },
        { " x01", "Unknown Trans Code" },
        { "Sa ", "Unknown Trans Code" },
        { " Sa", "Unknown Trans Code" },
        { "sa", "Unknown Trans Code" },
        { "SA", "Unknown Trans Code" },
        { "Sab", "Unknown Trans Code" },
        { "Sp", "Unknown Trans Code" },
        { "Rg", "Unknown Trans Code" },
        { "S", "Unknown Trans Code" },
        { "", "Unknown Trans Code" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DescribeCode(QLatin1StringView(c.code)), QLatin1StringView(c.text)) << '"' << c.code << '"';
}

TEST(CodeTables, TransCodeClassOfAnyText)
{
    const struct
    {
        const char *code;
        quint8 off; // DoorLeftOpenAlarm off
        quint8 on; // DoorLeftOpenAlarm on
    } cases[] = {
        { "Cd", 2, 2 },
        { "Cc", 1, 1 },
        { "Ca", 0, 0 },
        { "Fa", 0, 0 },
        { "Fi", 0, 0 },
        { "Fz", 0, 0 },
        { "Ga", 2, 2 },
        { "Gb", 0, 0 },
        { "Ra", 0, 0 },
        { "Rz", 0, 0 },
        { "Sz", 0, 0 },
        { "Ay", 0, 0 },
        { "Az", 0, 0 },
        { "AA", 0, 0 },
        { "Ax", 1, 1 },
        { "Aw", 2, 2 },
        // "De" turns into an alarm only as the bare code, after trimming.
        { "De", 1, 2 },
        { " De ", 1, 2 },
        { "\tDe\r\n", 1, 2 },
        { "Dex", 1, 1 },
        { "De x", 1, 1 },
        { "DE", 0, 0 },
        { "Dd", 2, 2 },
        // Characters after the second do not change the class.
        { "Cdq", 2, 2 },
        { "Sa1", 0, 0 },
        // Lower-case "x" is an error code, whatever follows; upper-case "X" is not.
        { "x60", 1, 1 },
        { "x99", 1, 1 },
        { "xZ", 1, 1 },
        { "X01", 0, 0 },
        { " \x01x01\x1f", 1, 1 },
        // Too short to classify.
        { "D", 0, 0 },
        { "x", 0, 0 },
        { " C ", 0, 0 },
        { "", 0, 0 },
        { "\x01\x02", 0, 0 },
        // A family letter in lower case selects no rule.
        { "cd", 0, 0 },
        { "de", 0, 0 },
    };
    for (const auto &c : cases) {
        const QString code = QLatin1StringView(c.code);
        EXPECT_EQ(TransCodeClass(code, false), c.off) << '"' << c.code << '"';
        EXPECT_EQ(TransCodeClass(code, true), c.on) << '"' << c.code << '"';
    }
}

TEST(CodeTables, TransCodeClassIgnoresLettersOutsideAscii)
{
    // "C" followed by a character whose low byte is 'd' must not read as "Cd".
    const QString code = QStringLiteral("C") + QChar(0x0164);
    EXPECT_EQ(TransCodeClass(code, false), ClassNormal);
    // A NUL second character is not a letter of any rule.
    EXPECT_EQ(TransCodeClass(QStringLiteral("S") + QChar(0) + QStringLiteral("e"), false), ClassNormal);
}
