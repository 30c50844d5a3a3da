#pragma once
// Helpers of the dialog tests: driving a modal dialog from inside its own
// event loop, a safety net that closes whatever a failed test left open, and
// a department-shaped fixture table made by the engine in a temporary folder.

#include "HangBound.h"

#include "dbase/DbfMaintenance.h"
#include "dbase/DbfTable.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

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

// Runs action on the first modal dialog of type T to become the active modal
// widget, however many other modal windows (a download dialog that runs and
// closes itself) come before it. It looks again at every turn of the event
// loop while the watch it returns lives; a ModalSafetyNet ends a wait for one
// that never shows.
template<class T> [[nodiscard]] std::unique_ptr<QTimer> whenModal(std::function<void(T &)> action)
{
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(0);
    QTimer *timer = poll.get();
    QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action)] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        action(*dialog);
    });
    poll->start();
    return poll;
}

// Rejects every dialog still open when it fires, so that a test that failed
// to close one fails instead of hanging. It fires only at the hang bound: a
// slow run, or one that runs long with no dialog open, is not failed by it.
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
        m_timer.start(kHangBoundMs);
    }
    ~ModalSafetyNet() { EXPECT_FALSE(m_fired) << "a dialog was left open and closed by the safety net"; }
    // Gives a long step (the retries to a silent controller) the whole bound again.
    void restart() { m_timer.start(kHangBoundMs); }

private:
    QTimer m_timer;
    bool m_fired = false;
};

// A table of tag names and descriptions, as departments and job titles are.
class TagTableFixture
{
public:
    static constexpr const char *FileName = "Kx7DEPART.DBF";

    TagTableFixture(const std::vector<std::pair<QString, QString>> &rows)
    {
        DbfMaintenance::createTable(path(FileName),
            { DbfFieldDef::text(QStringLiteral("T_NAME"), 10), DbfFieldDef::text(QStringLiteral("T_DESC"), 30) },
            { { QStringLiteral("I_NAME"), QStringLiteral("T_NAME") },
                { QStringLiteral("I_DESC"), QStringLiteral("T_DESC") } });
        for (const auto &[name, desc] : rows)
            append(name, desc);
    }

    QString folder() const { return m_dir.path(); }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    void append(const QString &name, const QString &desc)
    {
        DbfTable table;
        table.open(folder(), QLatin1String(FileName));
        table.append();
        table.fieldByName(QStringLiteral("T_NAME")).setAsString(name);
        table.fieldByName(QStringLiteral("T_DESC")).setAsString(desc);
        table.post();
    }

private:
    QTemporaryDir m_dir;
};

// "name/desc" of every row of a table from its current order's first row.
inline QStringList tagRows(DbfTable &table)
{
    QStringList rows;
    for (table.first(); !table.eof(); table.next())
        rows << table.fieldByName(QStringLiteral("T_NAME")).asString() + u'/'
                + table.fieldByName(QStringLiteral("T_DESC")).asString();
    return rows;
}

// Pastes text into an edit as the operator does: Ctrl+V as a keyboard sends
// it (its text the control character, which key filters let through), then
// the context menu's Paste.
inline void pasteBothWays(QWidget *edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QApplication::sendEvent(edit, &press);
    QMetaObject::invokeMethod(edit, "paste");
}
