#pragma once
// The sweep of the shell's form tests: a whole station with the program's
// main window, logged in and polling, with a card user, a controller with a
// door and a working shift, and a walk through every window the menus, the
// tool buttons and the quick-setting commands open, each handed to a check
// as it is shown and then closed.

#include "CardFixtures.h"
#include "StartupStation.h"

#include "app/forms/EveryForm.h"
#include "kit/LauncherMenu.h"
#include "shell/CardInfo.h"
#include "shell/MainMenuData.h"
#include "store/StationTable.h"
#include "ui/OpenerRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>
#include <utility>

class FormSweep : public StartupStation
{
public:
    void start()
    {
        RegisterEveryForm();
        scriptOptions({});
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
    }

    // The station of the sweeps: a card user and a controller with a door,
    // card photos kept, and values as long as their fields hold.
    void prepareSweep()
    {
        makeCardTables(station());
        // Values as long as their fields hold, where a form shows them in a field of its own.
        addCardUser(station(),
            { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann Lee" }, { "T_DEPART", "WAREHOUSEMGT" },
                { "T_TITLE", "WAREHOUSEMGT" }, { "T_SHIFT", "WEEKDAYNIGHT" } });
        addControllerRow(QStringLiteral("0"), QStringLiteral("01"), QStringLiteral("CTRL-A"));
        db().CreateDoorTable(db().DoorTable, QStringLiteral("Kx7DOOR"), true);
        addRow(
            "Kx7DOOR.DBF", { { "T_NAME", "AAA" }, { "T_CTRLTAG", "CTRL-A" }, { "T_BUSNO", "0" }, { "T_ADDR", "1" } });
        start();
        {
            // Card photos kept: the card user form shows its photo beside the detail fields.
            StationTable &params = db().ParamTable;
            params.first();
            params.edit();
            params.fieldByName(QStringLiteral("T_PHOTO")).setAsString(QStringLiteral("Y"));
            params.post();
        }
        // A working shift with a name as long as the list shows.
        addRow("Kx7SHIFT.DBF", { { "T_NAME", "WEEKDAYNIGHT" }, { "T_DESC", "Weekday night shift" } });
        window().show();
    }

    // A row of the given fields added to a table of the station's data folder.
    void addRow(const char *file, std::initializer_list<std::pair<const char *, const char *>> values)
    {
        DbfTable table;
        table.open(db().SysDataPath(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        table.append();
        for (const auto &[field, value] : values)
            table.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        table.post();
    }

    // The next window that a check's click opens is answered by this, once,
    // instead of closed: a picker taken on what it offers, a dialog filled in.
    std::function<void(QWidget *window)> answerNext;

    static void closeForm(QWidget *form)
    {
        if (auto *dialog = qobject_cast<QDialog *>(form))
            dialog->reject();
        else
            form->close();
    }

    // The window's OK pressed: what a picker offers taken, a dialog's
    // entries given.
    static void pressOk(QWidget *window)
    {
        if (auto *ok = window->findChild<QAbstractButton *>(QStringLiteral("bbnOK")); ok && ok->isEnabled())
            ok->click();
        else
            closeForm(window);
    }

    // Every window a command opens, every window the setting menus open in
    // turn and the option windows of their buttons: check is called once with
    // each as it is shown, which is then closed. Gives, by form, how many of
    // its windows were opened in turn.
    std::map<QString, int> sweepEveryForm(const std::function<void(QWidget *form)> &check)
    {
        // Forms are known by what they are, not by their address: a window made
        // where the last one was (a menu on the stack after another) is new.
        const auto identity
            = [](QWidget *form) { return QLatin1String(form->metaObject()->className()) + u'|' + form->windowTitle(); };
        QSet<QString> checked;
        std::map<QString, int> launched;
        // The setting menus also hold commands that ask before they run (a
        // reindex, a pack): the sweep answers No and goes on.
        whole.messages().onBox = [this](const ScriptedMessageService::Box &box) {
            if (box.question)
                whole.messages().answer(mrNo);
        };
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *form = QApplication::activeModalWidget();
            if (!form || !form->isVisible())
                return;
            if (!checked.contains(identity(form))) {
                checked.insert(identity(form));
                QCoreApplication::processEvents();
                // What the check's clicks and keys open meanwhile (a picker, a
                // question) is closed at once, or answered as the check asked:
                // this timer waits for the check.
                QTimer others;
                others.setInterval(0);
                QObject::connect(&others, &QTimer::timeout, [this, form] {
                    QWidget *other = QApplication::activeModalWidget();
                    if (!other || other == form)
                        return;
                    if (answerNext)
                        std::exchange(answerNext, {})(other);
                    else
                        closeForm(other);
                });
                others.start();
                check(form);
            }
            // A setting menu opens each of its forms in turn.
            if (auto *menu = qobject_cast<LauncherMenu *>(form)) {
                const QList<QToolButton *> buttons = menu->findChildren<QToolButton *>();
                int &next = launched[identity(menu)];
                while (next < buttons.size() && !buttons[next]->isEnabled())
                    ++next;
                if (next < buttons.size()) {
                    QToolButton *button = buttons[next++];
                    QTimer::singleShot(0, button, [button] { button->click(); });
                    return;
                }
            }
            // The option windows a form opens from its buttons: a setup form's
            // report options, the attendance views' rebuild ranges.
            static const char *const options[] = { "bbnRep", "RebuildBtn", "bbtnRebuild" };
            for (int &next = launched[identity(form)]; next < int(std::size(options));) {
                auto *button = form->findChild<QPushButton *>(QLatin1String(options[next++]));
                if (button && button->isVisible() && button->isEnabled()) {
                    QTimer::singleShot(0, button, [button] { button->click(); });
                    return;
                }
            }
            closeForm(form);
        });
        poll.start();

        QStringList keys;
        for (const mainmenu::MenuItem &item : mainmenu::menuItems())
            if (item.handler == mainmenu::Handler::Opener && item.openerKey)
                keys << QLatin1String(item.openerKey);
        for (const mainmenu::ToolButton &button : mainmenu::toolButtons())
            if (button.handler == mainmenu::Handler::Opener && button.openerKey)
                keys << QLatin1String(button.openerKey);
        keys.removeDuplicates();
        for (const QString &key : keys)
            OpenRegistered(key, &window());
        // The lists the forms open.
        for (const char *key : { "TfrmSltWSData", "TfrmSltCtrData", "TfrmSltDrData" })
            OpenRegistered(QLatin1String(key), &window());
        OpenRegisteredFor(QStringLiteral("TfrmQInfoCtrl"), &window(), QStringLiteral("CTRL-A"));
        OpenRegisteredFor(QStringLiteral("TfrmQInfoDoor"), &window(), QStringLiteral("AAA"));
        ShowCardInfo(station(), &window(), QStringLiteral("0000000001"));
        poll.stop();
        return launched;
    }

    // A table's rows as they are on the file, each its fields joined.
    static QStringList rowsOf(const StationTable &table)
    {
        QStringList rows;
        const std::unique_ptr<StationTable> own = table.openOwnHandle(QString());
        for (own->first(); !own->eof() && own->hasRecord(); own->next()) {
            QStringList values;
            for (int f = 0; f < own->fieldCount(); ++f)
                values << own->field(f).asString();
            rows << values.join(u'|');
        }
        return rows;
    }
};
