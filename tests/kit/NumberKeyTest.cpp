// The rule of every three-digit key: what the edit shows becomes a number
// (or no number) one way only, and leaving the edit refuses what the rule
// refuses.

#include "ScriptedMessageService.h"

#include "kit/NumberKey.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the key rule twice: first as plain functions on strings, then through a line edit that is
// typed into and left. Text with blanks is padded to three places and then read as a number, with
// -1 for what is no number. In the edit, a refused entry falls back to the default key and shows
// one error.
TEST(NumberKey, WhatTheEditShowsAsANumber)
{
    const struct
    {
        const char *shown;
        const char *padded;
        int number;
    } cases[] = {
        { "7__", "007", 7 },
        { "__7", "007", 7 },
        { "_42", "042", 42 },
        { "255", "255", 255 },
        { "___", "000", 0 },
        { "1_5", "1 5", -1 }, // a blank between digits is no number
        { "0_5", "0 5", -1 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NumberKey::Padded(QLatin1String(c.shown)), QLatin1String(c.padded)) << c.shown;
        EXPECT_EQ(NumberKey::NumberOf(NumberKey::Padded(QLatin1String(c.shown))), c.number) << c.shown;
    }
    for (const char *fixed : { "000", "001", "  1", " 0", "" })
        EXPECT_TRUE(NumberKey::IsFixedKey(QLatin1String(fixed))) << fixed;
    for (const char *other : { "002", "010", "100" })
        EXPECT_FALSE(NumberKey::IsFixedKey(QLatin1String(other))) << other;
}

TEST(NumberKey, TheEditTakesDigitsOnlyAndLeavingItFollowsTheRule)
{
    ScriptedMessageService boxes;
    const struct
    {
        // The first number that is refused on leaving: with 100, "99" stays as 099 and "100" is
        // refused. With 0 nothing is checked or padded, so even 300 stays.
        int exitLimit;
        const char *typed; // a blank: a place skipped over
        const char *shown;
        bool refused;
    } cases[] = {
        { 256, "7", "007", false },
        { 256, "a7b", "007", false },
        { 256, "1 5", "002", true },
        { 256, "300", "002", true },
        { 100, "100", "002", true },
        { 100, "99", "099", false },
        { 0, "1 5", "1_5", false }, // checked by Save only
        { 0, "300", "300", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.exitLimit) + " " + c.typed);
        QWidget owner;
        auto *edit = new QLineEdit(&owner);
        new NumberKey(edit, { QStringLiteral("002"), 2, 255, c.exitLimit }, &owner);
        EXPECT_EQ(edit->text(), "002");
        edit->clear();
        edit->setCursorPosition(0);
        for (const QChar ch : QLatin1String(c.typed)) {
            // The Right key steps over a place without filling it, so "1 5" leaves the edit
            // showing 1_5.
            if (ch == u' ')
                QTest::keyClick(edit, Qt::Key_Right);
            else
                QTest::keyClicks(edit, QString(ch));
        }
        boxes.clear();
        // Sent straight to the edit, which is never shown and so cannot lose a real focus; the
        // rule has run when sendEvent returns.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
        EXPECT_EQ(edit->displayText(), QLatin1String(c.shown));
        EXPECT_EQ(boxes.errors(), c.refused ? QStringList { "Invalid data entry!" } : QStringList());
    }
}

} // namespace
