// The masked entry of digits (SetDigitMask) offscreen: by every way text
// comes in (the paste keys, the context menu's Paste, a drop, an input
// method's text, a key), a text of digits is taken and one with anything
// else, a blank included, is refused whole, the entry as it was; what it
// stores is each position as it shows it, a blank one as "0".

#include "WaitUntil.h"

#include "ui/FormParts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Way
{
    const char *name;
    std::function<void(QLineEdit &, const QString &)> give;
};

void pasteKeys(QLineEdit &edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

void pasteShiftInsert(QLineEdit &edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
}

// The context menu opened on the entry and its Paste chosen.
void pasteMenu(QLineEdit &edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    bool chosen = false;
    QTimer::singleShot(0, [&chosen] {
        waitUntil([] { return QApplication::activePopupWidget() != nullptr; });
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The item that bears the paste keys.
        for (QAction *item : menu->actions())
            if (item->text().contains(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText))) {
                item->trigger();
                chosen = true;
            }
        menu->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &menu);
    EXPECT_TRUE(chosen) << "no Paste in the entry's menu";
}

void drop(QLineEdit &edit, const QString &text)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint at(2, edit.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &move);
    QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &event);
}

void compose(QLineEdit &edit, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&edit, &event);
}

void type(QLineEdit &edit, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &key);
    }
}

TEST(DigitMask, EveryWayInTakesDigitsAndRefusesAnythingElseWhole)
{
    const Way ways[] = { { "paste keys", pasteKeys }, { "Shift+Insert", pasteShiftInsert },
        { "context menu", pasteMenu }, { "drop", drop }, { "input method", compose } };
    const struct
    {
        const char *text;
        bool taken;
    } texts[] = { { "23", true }, { "2a", false }, { "2 3", false }, { "\u0662", false } };
    QLineEdit edit;
    SetDigitMask(&edit, QStringLiteral("0000;_"));
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    for (const Way &way : ways) {
        for (const auto &t : texts) {
            SCOPED_TRACE(std::string(way.name) + " \"" + t.text + "\"");
            edit.setText(QStringLiteral("1"));
            edit.setCursorPosition(1);
            way.give(edit, QString::fromUtf8(t.text));
            // Taken where the way puts it; refused, the entry as it was.
            if (t.taken)
                EXPECT_TRUE(edit.displayText().contains(QStringLiteral("23")))
                    << "shows " << edit.displayText().toStdString();
            else
                EXPECT_EQ(edit.displayText(), "1___");
        }
    }
    // Typed keys too: a digit of another script is no digit of the PIN.
    edit.setText(QString());
    edit.setCursorPosition(0);
    type(edit, QString::fromUtf8("1\u0662a 3"));
    EXPECT_EQ(edit.displayText(), "13__");
    EXPECT_EQ(DigitsAsShown(&edit), "1300");
}

} // namespace
