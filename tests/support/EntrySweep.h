#pragma once
// What the bad-input sweeps of the forms share: a text entered as the
// operator enters it, whether a box holds what it shows, and the sweep of a
// dialog of time boxes (an interval, an authorisation, a quick setup) as its
// form opens it: each of its hour, minute and number boxes in turn is given,
// typed and pasted, a text outside its rules (24:30, a minute 75, a
// non-digit, a count below its least, or nothing), and OK is pressed by a
// click, by Enter in the box and by its Alt shortcut. OK either refuses with
// a box naming the box, the dialog still open, or closes the dialog with
// every box holding the value it shows, which is what the form takes from it.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "WaitUntil.h"

#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

// Whether a date, time or number box shows the value it holds: a text it
// could not take (24:30, 02/30, nothing) leaves it holding the last value it took.
inline bool showsItsValue(const QAbstractSpinBox *box)
{
    if (!box->hasAcceptableInput())
        return false;
    if (const auto *number = qobject_cast<const QSpinBox *>(box)) {
        bool read = false;
        return number->locale().toInt(number->cleanText(), &read) == number->value() && read;
    }
    if (const auto *date = qobject_cast<const QDateTimeEdit *>(box))
        return box->text() == date->locale().toString(date->dateTime(), date->displayFormat());
    return true;
}

// Text put over what an entry holds, typed or pasted with the keys; an
// empty one clears it.
inline void enter(QWidget *entry, QLineEdit *edit, const QString &text, bool paste)
{
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(entry, Qt::Key_Backspace);
    } else if (paste) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(entry, text);
    }
}

// A box of the dialog and the caption a refusal names it by.
struct TimeBoxCaption
{
    const char *box;
    const char *caption;
};

// The boxes of the interval editor that the time set, working shift and
// guard tour time set forms open.
inline const std::vector<TimeBoxCaption> kIntervalEditorBoxes { { "StartHour", "From hour" },
    { "StartMin", "From minute" }, { "EndHour", "To hour" }, { "EndMin", "To minute" } };

// open opens the dialog from its form and comes back once it is closed; ok
// names the dialog's OK button. Reversed intervals are answered Yes. Gives
// what went wrong, a line each.
inline QStringList sweepTimeBoxes(ScriptedMessageService &messages, const std::function<void()> &open, const char *ok,
    const std::vector<TimeBoxCaption> &boxes)
{
    enum Press { Click, Enter, Shortcut };
    static const char *const pressNames[] = { "a click", "Enter", "its shortcut" };
    const QStringList bad { QStringLiteral("24:30"), QStringLiteral("75"), QStringLiteral("7A"), QStringLiteral("0"),
        QString() };
    QStringList wrong;
    messages.onBox = [&messages](const ScriptedMessageService::Box &box) {
        if (box.question)
            messages.answer(mrYes);
    };
    for (const TimeBoxCaption &named : boxes) {
        for (const QString &text : bad) {
            for (const bool paste : { false, true }) {
                if (paste && text.isEmpty())
                    continue; // nothing to paste
                for (const Press press : { Click, Enter, Shortcut }) {
                    bool opened = false;
                    auto watch = whenModal<QDialog>([&](QDialog &dialog) {
                        opened = true;
                        auto *box = dialog.findChild<QAbstractSpinBox *>(QLatin1String(named.box));
                        auto *button = dialog.findChild<QPushButton *>(QLatin1String(ok));
                        if (!box || !button) {
                            wrong << QStringLiteral("%1 or %2 not in %3")
                                         .arg(QLatin1String(named.box), QLatin1String(ok), dialog.objectName());
                            dialog.reject();
                            return;
                        }
                        dialog.activateWindow();
                        waitUntil([&dialog] { return dialog.isActiveWindow(); });
                        box->setFocus();
                        enter(box, box->findChild<QLineEdit *>(), text, paste);
                        const QString how
                            = QStringLiteral("%1 %2 \"%3\" showing \"%4\", OK by %5")
                                  .arg(QLatin1String(named.box), QLatin1String(paste ? "pasted" : "typed"), text,
                                      box->text(), QLatin1String(pressNames[press]));
                        // What each box showed and held as OK went down: a click and Enter
                        // put a box's text right first, the box's leaving does it again as
                        // the dialog closes, too late for the operator to see it.
                        QStringList heldOther;
                        bool heldEntered = true;
                        bool pressed = false;
                        const QMetaObject::Connection seen
                            = QObject::connect(button, &QAbstractButton::pressed, &dialog, [&] {
                                  heldOther.clear();
                                  for (const QAbstractSpinBox *each : dialog.findChildren<QAbstractSpinBox *>())
                                      if (each->isEnabled() && !showsItsValue(each))
                                          heldOther << QStringLiteral("%1 showing \"%2\"")
                                                           .arg(each->objectName(), each->text());
                                  heldEntered = showsItsValue(box);
                                  pressed = true;
                              });
                        messages.clear();
                        if (press == Click) {
                            QTest::mouseClick(button, Qt::LeftButton);
                        } else if (press == Enter) {
                            QTest::keyClick(box, Qt::Key_Return);
                        } else {
                            QTest::keySequence(box, QKeySequence::mnemonic(button->text()));
                            waitUntil([button] { return !button->isDown(); }); // the shortcut's click comes later
                        }
                        QObject::disconnect(seen);
                        if (!pressed)
                            wrong << how + QStringLiteral(": OK not pressed");
                        if (dialog.isVisible()) {
                            const std::vector<ScriptedMessageService::Box> &told = messages.boxes();
                            const bool namedIt = std::any_of(told.begin(), told.end(),
                                [&](const auto &b) { return b.text().contains(QLatin1String(named.caption)); });
                            if (!heldEntered && !namedIt)
                                wrong << how
                                        + QStringLiteral(": refused by \"%1\", not naming \"%2\"")
                                              .arg(told.empty() ? QString() : told.front().text(),
                                                  QLatin1String(named.caption));
                            dialog.reject();
                        } else if (dialog.result() == QDialog::Accepted && !heldOther.isEmpty()) {
                            wrong << how + QStringLiteral(": closed with ") + heldOther.join(QStringLiteral(", "));
                        }
                    });
                    {
                        ModalSafetyNet net;
                        open();
                    }
                    if (!opened)
                        wrong << QStringLiteral("the dialog did not open for %1").arg(QLatin1String(named.box));
                }
            }
        }
    }
    messages.onBox = nullptr;
    return wrong;
}
