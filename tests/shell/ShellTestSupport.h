#pragma once
// Helpers of the shell tests: acting on the modal dialogs of a longer run from
// inside their own event loops, and a translator that marks what it
// translated; with the dialog tests' helpers (onNextModal, the safety net).

#include "DialogTestSupport.h"

#include "store/Translate.h"

#include <QApplication>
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
    // Drops the steps not reached: for a run that may end before them.
    void forget() { m_steps.clear(); }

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
