// The From/To range fields of the forms: ordered by trimmed text in the code
// page's byte order.

#include "ui/RangeFields.h"
#include "platform/CodePage.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A text from code page bytes.
QString at(const char *latin1)
{
    // The argument holds code page bytes whatever its name says. The byte array is built up to the
    // terminating zero, so a text cannot contain a zero byte.
    return CodePage::decode(QByteArray(latin1));
}

} // namespace

TEST(TextUtils, RangeFieldsAreOrderedByTrimmedTextInByteOrder)
{
    // The pair " B" and "A " is exchanged because B follows A once trimmed, though the raw leading
    // space would sort first. "9" goes after "10" because only the characters 9 and 1 are
    // compared. Equal trimmed texts stay put, and an empty text sorts before "0".
    const struct
    {
        QString from, to;
        bool exchanged;
    } cases[] = {
        { QStringLiteral("B"), QStringLiteral("A"), true },
        { QStringLiteral("9"), QStringLiteral("10"), true }, // text, not numbers
        { QStringLiteral("10"), QStringLiteral("9"), false },
        { QStringLiteral("A"), QStringLiteral("B"), false },
        { QStringLiteral("A"), QStringLiteral("A"), false },
        { QStringLiteral(" B"), QStringLiteral("A "), true },
        { QStringLiteral("A "), QStringLiteral(" A"), false },
        { QStringLiteral("a"), QStringLiteral("B"), true },
        { at("\xE9"), at("\x80"), true }, // code page byte order, not Unicode order
        { QString(), QStringLiteral("0"), false },
    };
    for (const auto &c : cases) {
        // The expected texts are the untrimmed originals: " B" and "A " become "A " and " B", so
        // trimming serves the comparison only.
        const QString from = c.exchanged ? c.to : c.from;
        const QString to = c.exchanged ? c.from : c.to;
        QLineEdit editA(c.from), editB(c.to);
        OrderEditTexts(&editA, &editB);
        EXPECT_EQ(editA.text(), from) << c.from.toStdString();
        EXPECT_EQ(editB.text(), to) << c.to.toStdString();

        // The labelled edits and the buttons must follow the same rule, so each case runs through
        // all three functions.
        QLineEdit labelledA(c.from), labelledB(c.to);
        OrderLabeledEditTexts(&labelledA, &labelledB);
        EXPECT_EQ(labelledA.text(), from) << c.from.toStdString();
        EXPECT_EQ(labelledB.text(), to) << c.to.toStdString();

        QPushButton buttonA(c.from), buttonB(c.to);
        OrderBitBtnTexts(&buttonA, &buttonB);
        EXPECT_EQ(buttonA.text(), from) << c.from.toStdString();
        EXPECT_EQ(buttonB.text(), to) << c.to.toStdString();
    }
}
