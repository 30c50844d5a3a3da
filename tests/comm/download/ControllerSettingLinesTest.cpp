// The seven lines of a controller's own settings (operation 70), exactly:
// the header line, the relay time zone, the event relay looked up or zeroed,
// the GSM mode and the three phone lines; and the cleared lines.

#include "comm/download/ControllerSettingLines.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Feeds controllerSettingLines a controller row, a clear flag and a relay lookup, and compares the
// seven lines it returns. The controller function makes the row, with the relay, GSM mode and
// first phone left to the test, and relayTable plays the lookup and can note which numbers were
// asked for. The tests rely on the order of the lines: header at 0, relay time zone at 1, event
// relay at 2, GSM mode at 3, phones from 4 to 6.
SettingTarget ctrl1()
{
    SettingTarget t;
    t.name = QStringLiteral("CTRL-1");
    t.bus = 0;
    t.unit = 3;
    return t;
}

// The second and third phones are fixed edge cases: a lone 0, to be filled up, and eleven digits,
// one more than a phone line holds.
SettingRow controller(const QString &relay, bool gsm, const QString &phone1 = QStringLiteral("5551234567"))
{
    return SettingRow { { QStringLiteral("T_NAME"), QStringLiteral("CTRL-1") },
        { QStringLiteral("T_CHEADER"), QStringLiteral("TARVIN CONTROLS") },
        { QStringLiteral("T_GPRTZ"), QStringLiteral("005") }, { QStringLiteral("T_EVNRELAY"), relay },
        { QStringLiteral("T_GSMMODE"), gsm ? QStringLiteral("Y") : QStringLiteral("N") },
        { QStringLiteral("T_EPHONE1"), phone1 }, { QStringLiteral("T_EPHONE2"), QStringLiteral("0") },
        { QStringLiteral("T_EPHONE3"), QStringLiteral("98765432109") } };
}

// Four digits of duration, then 40 characters of codes at two each. A found relay has the same
// length: 0012, AaBb and 36 zeros.
const QString kZeroRelay = QStringLiteral("0000") + QString(40, u'0');

// Relay "007" with a duration of 12 s and the codes Aa, Bb, then blanks.
std::optional<SettingRow> relayTable(const QString &number, QStringList *asked = nullptr)
{
    // The number is noted before it is compared, so a lookup that finds nothing is recorded too
    // and an empty list proves that no lookup took place.
    if (asked)
        *asked << number;
    // Only the three-digit form matches. A stored 7 is therefore found only if the code under test
    // fills it to 007 before asking.
    if (number != QLatin1String("007"))
        return std::nullopt;
    return SettingRow { { QStringLiteral("T_NAME"), QStringLiteral("007") },
        { QStringLiteral("T_DURA"), QStringLiteral("12") }, { QStringLiteral("T_TRCODE1"), QStringLiteral("Aa") },
        { QStringLiteral("T_TRCODE2"), QStringLiteral("Bb") } };
}

TEST(ControllerSettingLines, GsmOffSendsZeroPhonesWhateverIsStored)
{
    QStringList asked;
    const QStringList lines = controllerSettingLines(ctrl1(), controller(QStringLiteral("000"), false), false,
        [&](const QString &n) { return relayTable(n, &asked); });
    EXPECT_EQ(lines,
        QStringList(
            { QStringLiteral("CTRL-1      0003TARVIN CONTROLS"), QStringLiteral("005"), kZeroRelay, QStringLiteral("0"),
                QStringLiteral("010000000000"), QStringLiteral("020000000000"), QStringLiteral("030000000000") }));
    EXPECT_TRUE(asked.isEmpty()) << "relay 000 is never looked up";
}

TEST(ControllerSettingLines, GsmOnPadsEachPhoneWithNAndCutsItToTen)
{
    const QStringList lines
        = controllerSettingLines(ctrl1(), controller(QStringLiteral("000"), true, QStringLiteral("1234567")), false,
            [](const QString &n) { return relayTable(n); });
    // Stops the test here on a wrong count, because at() must not be called past the end of the
    // list.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.at(3), "1");
    EXPECT_EQ(lines.at(4), "011234567NNN");
    EXPECT_EQ(lines.at(5), "020NNNNNNNNN");
    EXPECT_EQ(lines.at(6), "039876543210");
}

TEST(ControllerSettingLines, TheEventRelayIsLookedUpByItsThreeDigitNumber)
{
    const struct
    {
        const char *stored;
        QString expected;
        const char *why;
    } cases[] = {
        { "7", QStringLiteral("0012AaBb") + QString(36, u'0'), "found: duration and codes, blanks as 00" },
        { "007", QStringLiteral("0012AaBb") + QString(36, u'0'), "found" },
        { "008", kZeroRelay, "missing from the table" },
        { "000", kZeroRelay, "none" },
        { "A7", kZeroRelay, "not a number" },
        { "", kZeroRelay, "blank" },
    };
    for (const auto &c : cases) {
        const QStringList lines = controllerSettingLines(
            ctrl1(), controller(QLatin1String(c.stored), false), false, [](const QString &n) { return relayTable(n); });
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines.at(2), c.expected) << c.why;
    }
}

TEST(ControllerSettingLines, TheRelayTimeZoneIsThreeDigitsOrZero)
{
    for (const auto &[stored, expected] :
        { std::pair { "5", "005" }, { "005", "005" }, { "", "000" }, { "X1", "000" } }) {
        SettingRow row = controller(QStringLiteral("000"), false);
        row.set(QStringLiteral("T_GPRTZ"), QLatin1String(stored));
        // The empty lookup cannot be called; it will do here because the row holds relay 000,
        // which is not looked up.
        EXPECT_EQ(controllerSettingLines(ctrl1(), row, false, {}).at(1), QLatin1String(expected)) << stored;
    }
}

TEST(ControllerSettingLines, ClearingSendsTheHeaderAloneAndZeros)
{
    // The row still holds relay 007, GSM on and phones, and all of it must be ignored when
    // clearing. The header takes its name from the target, LOBBY filled to twelve characters, then
    // bus 01 and unit 12, not from the row's CTRL-1.
    SettingTarget target = ctrl1();
    target.name = QStringLiteral("LOBBY");
    target.bus = 1;
    target.unit = 12;
    QStringList asked;
    const QStringList lines = controllerSettingLines(
        target, controller(QStringLiteral("007"), true), true, [&](const QString &n) { return relayTable(n, &asked); });
    EXPECT_EQ(lines,
        QStringList({ QStringLiteral("LOBBY       0112"), QStringLiteral("000"), kZeroRelay, QStringLiteral("0"),
            QStringLiteral("010000000000"), QStringLiteral("020000000000"), QStringLiteral("030000000000") }));
    EXPECT_TRUE(asked.isEmpty());
}

} // namespace
