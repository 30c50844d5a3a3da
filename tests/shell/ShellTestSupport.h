#pragma once
// Helpers of the shell tests: acting on a modal dialog from inside its own
// event loop, a translator that marks what it translated, and a safety net
// that closes whatever a failed test left open.

#include "store/Translate.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <utility>

// Texts in test failures as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Runs action on the modal dialog of type T that the code under test is
// about to show, once its event loop runs. The action must close it.
template<class T> void onNextModal(std::function<void(T &)> action)
{
    QTimer::singleShot(0, [action = std::move(action)] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " was shown";
            return;
        }
        action(*dialog);
    });
}

// Acts on the modal dialogs that a longer run of the code under test shows,
// in the order given: each step waits until a dialog of its type is the
// active modal one (other dialogs, such as those that close themselves, are
// let be), then acts on it; the action must close it. Useful where the run
// handles events between its dialogs, which onNextModal's single shot would
// fire into too early.
class ModalScript
{
public:
    ModalScript()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start();
    }
    ~ModalScript()
    {
        for (const Step &s : m_steps)
            ADD_FAILURE() << "no modal " << s.className << " was shown";
    }

    template<class T> ModalScript &on(std::function<void(T &)> action)
    {
        m_steps.push_back({ T::staticMetaObject.className(), [action](QWidget *w) {
                               auto *dialog = qobject_cast<T *>(w);
                               if (dialog)
                                   action(*dialog);
                               return dialog != nullptr;
                           } });
        return *this;
    }
    bool done() const { return m_steps.empty(); }

private:
    struct Step
    {
        const char *className;
        std::function<bool(QWidget *)> act;
    };

    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_acting || m_steps.empty() || !modal || !modal->isVisible() || !modal->inherits(m_steps.front().className))
            return;
        // The action may run loops of its own (a box, the next dialog).
        m_acting = true;
        const Step s = m_steps.front();
        m_steps.pop_front();
        s.act(modal);
        m_acting = false;
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
    bool m_acting = false;
};

// Rejects every dialog still open when it fires (10 s), so that a test that
// failed to close one fails instead of hanging. A test that runs longer
// with no dialog open is not failed by it.
class ModalSafetyNet
{
public:
    ModalSafetyNet()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) {
                    m_fired = true;
                    d->reject();
                }
        });
        m_timer.start(10000);
    }
    ~ModalSafetyNet() { EXPECT_FALSE(m_fired) << "a dialog was left open and closed by the safety net"; }
    // Gives a long step (the retries to a silent controller) a span of its own.
    void restart(int ms = 10000) { m_timer.start(ms); }

private:
    QTimer m_timer;
    bool m_fired = false;
};

// Translates every text to "<text>" while it lives.
class MarkingTranslator
{
public:
    MarkingTranslator()
    {
        SetTranslator([](const QString &t) { return u'<' + t + u'>'; });
    }
    ~MarkingTranslator() { SetTranslator({}); }
};
