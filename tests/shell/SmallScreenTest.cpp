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
#include "shell/CardInfo.h"
#include "shell/MainMenuData.h"
#include "ui/OpenerRegistry.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHeaderView>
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
    makeCardTables(station());
    // Values as long as their fields hold, where a form shows them in a field of its own.
    addCardUser(station(),
        { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann Lee" }, { "T_DEPART", "WAREHOUSEMGT" },
            { "T_TITLE", "WAREHOUSEMGT" }, { "T_SHIFT", "WEEKDAYNIGHT" } });
    addControllerRow(QStringLiteral("0"), QStringLiteral("01"), QStringLiteral("CTRL-A"));
    db().CreateDoorTable(db().DoorTable, QStringLiteral("Kx7DOOR"), true);
    {
        DbfTable doors;
        doors.open(
            db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef(QStringLiteral("Kx7DOOR.DBF"))->indexes);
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
        shifts.open(
            db().SysDataPath(), QStringLiteral("Kx7SHIFT.DBF"), FindTableDef(QStringLiteral("Kx7SHIFT.DBF"))->indexes);
        shifts.append();
        shifts.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("WEEKDAYNIGHT"));
        shifts.fieldByName(QStringLiteral("T_DESC")).setAsString(QStringLiteral("Weekday night shift"));
        shifts.post();
    }
    window().show();

    std::map<QString, QString> seen; // title: what was wrong with it, empty when nothing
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
                    const int need = std::max(SectionTitleNeed(header, c),
                        static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(c));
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
        if (auto *dialog = qobject_cast<QDialog *>(form))
            dialog->reject();
        else
            form->close();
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

} // namespace
