// What an operator meets on the smallest screen the station runs on
// (800 x 600; ctest runs these tests on such a screen, offscreen and under a
// window manager): the main window's whole frame on the screen once the
// window manager has framed it, also after it was maximised and restored,
// and every form the menus, the tool buttons and the quick-setting commands
// open inside the screen with each of its buttons on it, and their lists
// with every column title and value whole.

#include "CardFixtures.h"
#include "GridTitles.h"
#include "StartupStation.h"
#include "TextsWhole.h"

#include "app/forms/EveryForm.h"
#include "kit/LauncherMenu.h"
#include "kit/SetupForm.h"
#include "shell/CardInfo.h"
#include "shell/MainMenuData.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "ui/OpenerRegistry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <xcb/xcb.h>

#include <cstdlib>
#include <map>

namespace {

// The X connection when the tests run on an X server, else none (offscreen).
xcb_connection_t *xConnection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window the window manager put around a window (the window itself
// while it has none), as the X server has it.
xcb_window_t outermost(xcb_connection_t *x, xcb_window_t window)
{
    for (;;) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr);
        if (!tree)
            return window;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return window;
        window = parent;
    }
}

// Whether the window has the frame it is shown with: under X, once the
// window manager has put its frame around it; offscreen, at once.
bool framed(QWidget *window)
{
    xcb_connection_t *x = xConnection();
    return !x || outermost(x, xcb_window_t(window->winId())) != xcb_window_t(window->winId());
}

// The window's whole frame on the screen: under X as the server has it (not
// as Qt last heard of it), offscreen as Qt gives it.
QRect wholeFrame(QWidget *window)
{
    xcb_connection_t *x = xConnection();
    if (!x)
        return window->frameGeometry();
    const xcb_window_t frame = outermost(x, xcb_window_t(window->winId()));
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(x, xcb_get_geometry(x, frame), nullptr);
    if (!g)
        return {};
    const QRect outer(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    std::free(g);
    return outer;
}

// Under X, a window manager that has taken the screen over.
bool windowManagerRuns()
{
    xcb_connection_t *x = xConnection();
    if (!x)
        return true;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_get_property_reply_t *property
        = xcb_get_property_reply(x, xcb_get_property(x, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    std::free(atom);
    const bool runs = property && xcb_get_property_value_length(property) > 0;
    std::free(property);
    return runs;
}

std::string describe(const QRect &r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

class SmallScreen : public ::testing::Test, protected StartupStation
{
protected:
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
        {
            DbfTable doors;
            doors.open(db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"),
                FindTableDef(QStringLiteral("Kx7DOOR.DBF"))->indexes);
            doors.append();
            for (const auto &[field, value] :
                { std::pair { "T_NAME", "AAA" }, { "T_CTRLTAG", "CTRL-A" }, { "T_BUSNO", "0" }, { "T_ADDR", "1" } })
                doors.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
            doors.post();
        }
        start();
        {
            // Card photos kept: the card user form shows its photo beside the detail fields.
            StationTable &params = db().ParamTable;
            params.first();
            params.edit();
            params.fieldByName(QStringLiteral("T_PHOTO")).setAsString(QStringLiteral("Y"));
            params.post();
        }
        {
            // A working shift with a name as long as the list shows.
            DbfTable shifts;
            shifts.open(db().SysDataPath(), QStringLiteral("Kx7SHIFT.DBF"),
                FindTableDef(QStringLiteral("Kx7SHIFT.DBF"))->indexes);
            shifts.append();
            shifts.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("WEEKDAYNIGHT"));
            shifts.fieldByName(QStringLiteral("T_DESC")).setAsString(QStringLiteral("Weekday night shift"));
            shifts.post();
        }
        window().show();
    }

    static void closeForm(QWidget *form)
    {
        if (auto *dialog = qobject_cast<QDialog *>(form))
            dialog->reject();
        else
            form->close();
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
                // question) is closed at once: this timer waits for the check.
                QTimer others;
                others.setInterval(0);
                QObject::connect(&others, &QTimer::timeout, [form] {
                    QWidget *other = QApplication::activeModalWidget();
                    if (other && other != form)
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

    QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(SmallScreen, TheMainWindowsWholeFrameIsOnTheScreenOnceFramedAndAfterMaximise)
{
    ASSERT_TRUE(waitUntil(windowManagerRuns));
    start();
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), kHangBoundMs));
    // Framed, fitted and placed: the frame stays on the screen, whatever
    // the window manager and the fit do after it was first seen there.
    const auto settled
        = [this] { return waitUntil([this] { return framed(&window()) && area().contains(wholeFrame(&window())); }); };
    EXPECT_TRUE(settled()) << describe(wholeFrame(&window())) << " on " << describe(area());
    const QRect first = wholeFrame(&window());

    window().showMaximized();
    ASSERT_TRUE(waitUntil([this, &first] { return window().isMaximized() && window().width() >= first.width() - 8; }));
    window().showNormal();
    ASSERT_TRUE(waitUntil([this] { return !window().isMaximized(); }));
    EXPECT_TRUE(settled()) << describe(wholeFrame(&window())) << " on " << describe(area());
    // Restored to the size it was fitted to, not smaller.
    EXPECT_EQ(wholeFrame(&window()).size(), first.size());
}

// Every window a command opens, and every window the setting menus open in
// turn, as it is shown: inside the screen, with each of its buttons.
TEST_F(SmallScreen, EveryFormTheCommandsOpenFitsTheScreenWithEveryButtonOnIt)
{
    prepareSweep();
    std::map<QString, QString> seen; // title: what was wrong with it, empty when nothing
    const std::map<QString, int> launched = sweepEveryForm([&](QWidget *form) {
        QStringList wrong;
        if (!area().contains(form->frameGeometry()))
            wrong << QStringLiteral("frame %1,%2 %3x%4")
                         .arg(form->frameGeometry().x())
                         .arg(form->frameGeometry().y())
                         .arg(form->frameGeometry().width())
                         .arg(form->frameGeometry().height());
        for (QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(form))
                continue;
            const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
            if (!area().contains(at))
                wrong << button->objectName() + QStringLiteral(" off the screen");
        }
        // Each list's columns show their titles and values whole, and
        // its first column is in sight.
        for (QTableView *grid : form->findChildren<QTableView *>()) {
            if (!grid->isVisibleTo(form) || grid->model()->columnCount() == 0)
                continue;
            const QHeaderView *header = grid->horizontalHeader();
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                const int need = std::max(
                    SectionTitleNeed(header, c), static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(c));
                if (header->sectionSize(c) < need)
                    wrong << grid->objectName() + QStringLiteral(" column ") + SectionTitle(header, c)
                            + QStringLiteral(" cut");
            }
            if (grid->columnViewportPosition(0) + grid->columnWidth(0) > grid->viewport()->width())
                wrong << grid->objectName() + QStringLiteral(" first column out of sight");
            // A list to browse shows a screenful of rows, not one or two.
            const int rowHeight = grid->verticalHeader()->defaultSectionSize();
            if (grid->viewport()->height() < 4 * rowHeight)
                wrong << grid->objectName()
                        + QStringLiteral(" shows %1 rows")
                              .arg(double(grid->viewport()->height()) / rowHeight, 0, 'f', 1);
        }
        // Every page of the form, each as the operator turns to it.
        wrong << textswhole::textsCut(form);
        for (QTabWidget *pages : form->findChildren<QTabWidget *>()) {
            if (!pages->isVisibleTo(form))
                continue;
            const int shownPage = pages->currentIndex();
            for (int i = 0; i < pages->count(); ++i) {
                if (i == shownPage || !pages->isTabEnabled(i) || !pages->isTabVisible(i))
                    continue;
                pages->setCurrentIndex(i);
                QCoreApplication::processEvents();
                for (const QString &cut : textswhole::textsCut(pages->widget(i)))
                    wrong << pages->tabText(i).remove(u'&') + QStringLiteral(" page: ") + cut;
            }
            pages->setCurrentIndex(shownPage);
        }
        seen[form->windowTitle()] += wrong.join(QStringLiteral("; "));
    });

    for (const auto &[title, wrong] : seen)
        EXPECT_TRUE(wrong.isEmpty()) << title.toStdString() << ": " << wrong.toStdString();
    // The forms that did not fit before, among them.
    for (const char *title : { "Card User Setting", "Controller Setting", "Door Setting", "Load Saved Report",
             "Time Attendance Management Menu Options", "Global Door Setting", "Daily Time Attendance Historical Data",
             "Working Shift List", "Data File Maintenance Menu Options", "Transaction Log Report Menu Options" })
        EXPECT_EQ(seen.count(QLatin1String(title)), 1u) << title;
    // Each setting menu opened the forms of its buttons.
    for (const auto &[menu, opened] : launched)
        if (menu.contains(QLatin1String("Menu")))
            EXPECT_GT(opened, 0) << menu.toStdString();
    EXPECT_GT(seen.size(), 40u);
}

// Every entry of every form the commands open, its form in the mode that
// writes (Add, else Modify): a text pasted with what typing keeps out is
// refused whole or kept as typing keeps it, never taken with the characters
// the entry's rules refuse (a non-digit in a digit field, more than the
// entry holds).
TEST_F(SmallScreen, NoEntryTakesByPasteWhatTypingKeepsOut)
{
    prepareSweep();
    const QStringList bad { QStringLiteral("A1-2"), QStringLiteral("24:30"), QString(300, u'7') };
    std::map<QString, QStringList> wrong; // title: the entries that took a paste typing refuses
    int entries = 0;
    sweepEveryForm([&](QWidget *form) {
        const QString title = form->windowTitle();
        for (const char *name : { "bbnAdd", "bbnMod" }) {
            auto *button = form->findChild<QAbstractButton *>(QLatin1String(name));
            if (button && button->isVisibleTo(form) && button->isEnabled()) {
                button->click();
                break;
            }
        }
        for (QLineEdit *found : form->findChildren<QLineEdit *>()) {
            QPointer<QLineEdit> edit(found);
            // Spin and date boxes hold their own rules over their text.
            if (!edit->isVisibleTo(form) || !edit->isEnabled() || edit->isReadOnly()
                || qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
                continue;
            ++entries;
            const QString before = edit->text();
            for (const QString &text : bad) {
                edit->setText(QString());
                QTest::keyClicks(edit, text);
                if (!edit)
                    break;
                const QString typed = edit->text();
                edit->setText(QString());
                QGuiApplication::clipboard()->setText(text);
                edit->paste();
                const QString pasted = edit->text();
                if (!pasted.isEmpty() && pasted != typed)
                    wrong[title] << QStringLiteral("%1 typed \"%2\" pasted \"%3\"")
                                        .arg(edit->objectName(), typed.left(20), pasted.left(20));
            }
            if (edit)
                edit->setText(before);
        }
    });

    for (const auto &[title, entriesWrong] : wrong)
        ADD_FAILURE() << title.toStdString() << ": " << entriesWrong.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(entries, 50); // the sweep reached the forms
}

// Every entry of every setup form the commands open, in turn, given a text
// that the tables cannot hold (a character outside their code page) and
// saved: Save refuses it with a box, the table as it was; the text is never
// stored changed without a word.
TEST_F(SmallScreen, NoSetupFormSavesATextItsTableCannotHoldWithoutAWord)
{
    prepareSweep();
    station().globals().RequestUpload = false; // nothing to send: the question would be a box of its own
    const auto rowsOf = [](const StationTable &table) {
        QStringList rows;
        const std::unique_ptr<StationTable> own = table.openOwnHandle(QString());
        for (own->first(); !own->eof() && own->hasRecord(); own->next()) {
            QStringList values;
            for (int f = 0; f < own->fieldCount(); ++f)
                values << own->field(f).asString();
            rows << values.join(u'|');
        }
        return rows;
    };
    std::map<QString, QStringList> wrong; // title: the entries saved without a word
    int saves = 0;
    sweepEveryForm([&](QWidget *form) {
        auto *setup = qobject_cast<SetupForm *>(form);
        if (!setup || !setup->table().active())
            return;
        QAbstractButton *add = setup->findChild<QAbstractButton *>(QStringLiteral("bbnAdd"));
        if (!add || !add->isVisibleTo(form) || !add->isEnabled())
            return;
        add->click();
        QStringList names;
        for (QLineEdit *edit : form->findChildren<QLineEdit *>())
            // A password is kept as its hash, never as the text typed.
            if (edit->isVisibleTo(form) && edit->isEnabled() && !edit->isReadOnly() && !edit->validator()
                && edit->echoMode() == QLineEdit::Normal && edit->inputMask().isEmpty()
                && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) && !edit->objectName().isEmpty())
                names << edit->objectName();
        add->click(); // back to browse: each entry is tried from a fresh Add
        for (const QString &name : std::as_const(names)) {
            if (!add->isVisibleTo(form) || !add->isEnabled())
                break;
            add->click();
            auto *edit = form->findChild<QLineEdit *>(name);
            if (!edit || edit->isReadOnly() || !edit->isEnabled())
                continue;
            // The other entries hold a value every rule takes, so that the
            // save turns on this one.
            for (const QString &other : std::as_const(names))
                if (auto *e = form->findChild<QLineEdit *>(other); e && !e->isReadOnly())
                    e->setText(QStringLiteral("7"));
            const QStringList before = rowsOf(setup->table());
            whole.messages().clear();
            edit->setText(QStringLiteral("ДВЕРЬ"));
            add->click();
            ++saves;
            if (whole.messages().boxes().empty() || rowsOf(setup->table()) != before)
                wrong[form->windowTitle()] << name;
        }
    });

    for (const auto &[title, entries] : wrong)
        ADD_FAILURE() << title.toStdString() << ": " << entries.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(saves, 20);
}

} // namespace
