#pragma once
// Helpers of the shell tests: acting on a modal dialog from inside its own
// event loop, a translator that marks what it translated, and a safety net
// that closes whatever a failed test left open.

#include "store/Translate.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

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

// Rejects every dialog still open when it fires (10 s), so that a test that
// failed to close one fails instead of hanging.
class ModalSafetyNet
{
public:
    ModalSafetyNet()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_fired = true;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
        });
        m_timer.start(10000);
    }
    ~ModalSafetyNet() { EXPECT_FALSE(m_fired) << "a dialog was left open and closed by the safety net"; }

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
