// What an operator meets on the smallest screen the station runs on
// (800 x 600; ctest runs these tests on such a screen, offscreen and under a
// window manager): the main window's whole frame on the screen once the
// window manager has framed it, also after it was maximised and restored,
// and every form the menus, the tool buttons and the quick-setting commands
// open inside the screen with each of its buttons on it, and their lists
// with every column title and value whole.

#include "EntrySweep.h"
#include "FormSweep.h"
#include "GridTitles.h"
#include "ScriptedSender.h"
#include "StartupStation.h"
#include "TextsWhole.h"

#include "app/forms/EveryForm.h"
#include "comm/commsys/OnlineTransaction.h"
#include "comm/download/DownloadOperations.h"
#include "comm/forms/TLoadCardHolderForm.h"
#include "comm/forms/TSendDataForm.h"
#include "comm/poll/PollPause.h"
#include "kit/LauncherMenu.h"
#include "kit/SetupForm.h"
#include "setup/TfrmCmdAcc.h"
#include "shell/CardInfo.h"
#include "shell/LiveLines.h"
#include "shell/LiveTransactionGrid.h"
#include "shell/MainMenuData.h"
#include "shell/MainPages.h"
#include "shell/TOnlinePhotoForm.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "ui/FormParts.h"
#include "ui/OpenerRegistry.h"
#include "ui/TDBLabel3D.h"
#include "ui/TProgressForm.h"
#include "ui/TReindexDBForm.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDirIterator>
#include <QFile>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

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

// The frame the window manager put around a window, as it tells it
// (_NET_FRAME_EXTENTS); none until it manages the window. Offscreen: the
// frame Qt gives.
std::optional<QMargins> frameExtents(QWidget *window)
{
    xcb_connection_t *x = xConnection();
    if (!x) {
        const QRect inner = window->geometry();
        const QRect outer = window->frameGeometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom());
    }
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return std::nullopt;
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        x, xcb_get_property(x, 0, xcb_window_t(window->winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::free(atom);
    std::optional<QMargins> extents;
    if (property && xcb_get_property_value_length(property) == 16) {
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(property));
        extents = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    std::free(property);
    return extents;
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

// The pages an entry is on turned to, so that it is shown.
void showPageOf(QWidget *entry)
{
    for (QWidget *child = entry; child && !child->isWindow(); child = child->parentWidget()) {
        QWidget *stack = child->parentWidget();
        if (auto *pages = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
            pages && pages->indexOf(child) >= 0)
            pages->setCurrentWidget(child);
    }
}

// "MM/DD" or "HH:MM" put into a date or time box as an operator puts it:
// typed over its sections, the day (minute) first so that the month (hour)
// lands on it, or pasted as its whole text with those parts in it. Other
// texts, and boxes without those sections, take the text over their whole.
void enterDateOrTime(QDateTimeEdit *box, const QString &text, bool paste)
{
    auto *edit = box->findChild<QLineEdit *>();
    const bool isDate = text.contains(u'/');
    const QStringList parts = text.split(isDate ? u'/' : u':');
    const QDateTimeEdit::Section first = isDate ? QDateTimeEdit::MonthSection : QDateTimeEdit::HourSection;
    const QDateTimeEdit::Section second = isDate ? QDateTimeEdit::DaySection : QDateTimeEdit::MinuteSection;
    if (parts.size() != 2 || !(box->displayedSections() & first) || !(box->displayedSections() & second)) {
        enter(box, edit, text, paste);
        return;
    }
    if (!paste) {
        for (const auto &[section, part] : { std::pair { second, parts[1] }, std::pair { first, parts[0] } }) {
            box->setSelectedSection(section);
            QTest::keyClicks(box, part);
        }
        return;
    }
    QString whole = box->displayFormat();
    whole.replace(QStringLiteral("yyyy"), QString::number(box->date().year()));
    const QStringList tokens = isDate
        ? QStringList { QStringLiteral("MM"), QStringLiteral("dd") }
        : QStringList { QStringLiteral("HH"), QStringLiteral("hh"), QStringLiteral("mm") };
    for (const QString &token : tokens) {
        const bool minor = token == u"dd" || token == u"mm";
        whole.replace(token, minor ? parts[1] : parts[0]);
    }
    enter(box, edit, whole, true);
}

std::string describe(const QRect &r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

// A form in the mode that writes: Modify on a stored row where the form
// may modify one, else Add. Each save starts from browsing: the mode's
// button enters it, the entries are given their texts, the same button
// saves, and Close (Cancel) goes back to browsing.
class WritingMode
{
public:
    explicit WritingMode(QWidget *form)
        : m_form(form)
    {
        for (const char *name : { "bbnMod", "bbnAdd" }) {
            m_name = QLatin1String(name);
            if (enter())
                return;
        }
        m_name.clear();
    }
    // Whether the form writes at all: one of the modes could be entered.
    bool saves() const { return !m_name.isEmpty(); }
    bool modifies() const { return m_name == u"bbnMod"; }
    // From now on the mode is Modify (a row of the form's own was added to modify).
    void modifyFromNowOn() { m_name = QStringLiteral("bbnMod"); }
    void addFromNowOn() { m_name = QStringLiteral("bbnAdd"); }
    // The form's button of that name when the operator can press it.
    QAbstractButton *button(const char *name) const
    {
        auto *b = m_form->findChild<QAbstractButton *>(QLatin1String(name));
        return b && b->isVisibleTo(m_form) && b->isEnabled() ? b : nullptr;
    }
    // In the mode, fresh from the stored row: false when the form will not write.
    bool enter()
    {
        QAbstractButton *m = modeButton();
        if (m && m->property("tag").toInt() == 0)
            m->click();
        m = modeButton();
        return m && m->property("tag").toInt() == 1;
    }
    void leave()
    {
        if (QAbstractButton *m = modeButton(); m && m->property("tag").toInt() == 1)
            if (QAbstractButton *close = button("bbnClose"))
                close->click();
    }
    void save()
    {
        if (QAbstractButton *m = modeButton())
            m->click();
    }

private:
    QAbstractButton *modeButton() const { return button(m_name.toLatin1().constData()); }

    QWidget *m_form;
    QString m_name;
};

class SmallScreen : public ::testing::Test, protected FormSweep
{
protected:
    QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // A swipe with every field as long as it comes, blanks inside the names.
    static OnlineTransactionRecord longSwipe()
    {
        OnlineTransactionRecord r;
        r.Date = QStringLiteral("2026/12/24");
        r.Time = QStringLiteral("23:13:05");
        r.Code = QStringLiteral("Ca");
        r.Description = QStringLiteral("Valid Card Entry");
        r.Bus = QStringLiteral("0");
        r.Unit = QStringLiteral("01");
        r.Reader = QStringLiteral("1");
        r.Card = QStringLiteral("0000000001");
        r.Controller = QStringLiteral("NORTH WING A");
        r.Door = QStringLiteral("MAIN ENTRANC");
        r.Holder = QStringLiteral("MARGARET ANNE WORTHINGTON SMYTHE JR");
        return r;
    }

    static QRect onScreen(const QWidget *widget, const QRect &r)
    {
        return QRect(widget->mapToGlobal(r.topLeft()), r.size());
    }

    // The pages of form that scroll to show their controls whole while the
    // screen has room for the form to show them so: a page scrolls only
    // where the window cannot grow.
    QStringList scrollsWithRoom(QWidget *form)
    {
        QStringList wrong;
        for (QScrollArea *page : form->findChildren<QScrollArea *>()) {
            if (!page->isVisibleTo(form) || !page->widgetResizable() || !page->widget())
                continue;
            const QSize need = page->widget()->sizeHint() - page->viewport()->size();
            const QRect frame = form->frameGeometry();
            if (need.width() > 0 && frame.width() + need.width() <= area().width())
                wrong << QStringLiteral("%1 scrolls across %2 px with room on the screen")
                             .arg(textswhole::name(page->widget()))
                             .arg(need.width());
            if (need.height() > 0 && frame.height() + need.height() <= area().height())
                wrong << QStringLiteral("%1 scrolls down %2 px with room on the screen")
                             .arg(textswhole::name(page->widget()))
                             .arg(need.height());
        }
        return wrong;
    }
};

// The top panel's last transaction, as long as it comes: every field whole on
// one line, every line inside the label, and the pages where they were.
TEST_F(SmallScreen, TheLastTransactionShowsEveryFieldWholeWithoutPushingThePagesDown)
{
    start();
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), kHangBoundMs));
    QCoreApplication::processEvents();
    const QWidget *pages = window().OnlinePages();
    const int pagesTop = pages->mapToGlobal(QPoint(0, 0)).y();

    const OnlineTransactionRecord swipe = longSwipe();
    window().SetLastTransactionText(LastTransactionText(swipe));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    EXPECT_EQ(pages->mapToGlobal(QPoint(0, 0)).y(), pagesTop);

    const TDBLabel3D *label = window().LastTran();
    const QRect room
        = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        height += line.height();
        lines << label->text().mid(line.textStart(), line.textLength()).replace(QChar::Nbsp, u' ');
    }
    layout.endLayout();
    const std::string shown = lines.join(QStringLiteral(" | ")).toStdString();
    EXPECT_LE(height, room.height()) << shown;
    for (const QString &value : { swipe.Date, swipe.Time, swipe.Controller, swipe.Door, swipe.Card, swipe.Holder,
             swipe.Description, QStringLiteral("Last Trans. :") }) {
        const bool whole = std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(value); });
        EXPECT_TRUE(whole) << value.toStdString() << " broken in " << shown;
    }
}

// The photo window opens where it hides no page tab and not the holder's name
// of the live list.
TEST_F(SmallScreen, ThePhotoWindowCoversNoPageTabAndNotTheCardNameColumn)
{
    start();
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), kHangBoundMs));
    for (int i = 0; i < 3; ++i)
        window().monitor().AddOnline(longSwipe());
    QCoreApplication::processEvents();
    auto *photo = qobject_cast<TOnlinePhotoForm *>(station().onlinePhotoForm());
    ASSERT_NE(photo, nullptr);
    photo->setCountdownInterval(3600 * 1000);
    window().OnlinePhotoButtonClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(photo, kHangBoundMs));
    QCoreApplication::processEvents();
    const QRect frame = photo->frameGeometry();
    EXPECT_TRUE(area().contains(frame)) << describe(frame);

    const QTabBar *tabs = window().OnlinePages()->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_FALSE(frame.intersects(onScreen(tabs, tabs->tabRect(i))))
            << tabs->tabText(i).toStdString() << " under " << describe(frame);

    const QTableView *list = window().monitor().OnlineTransactionScreen();
    const QHeaderView *header = list->horizontalHeader();
    int cardName = -1;
    for (int c = 0; c < header->count(); ++c)
        if (list->model()->headerData(c, Qt::Horizontal).toString() == u"Card Name")
            cardName = c;
    ASSERT_GE(cardName, 0);
    const QRect section(header->sectionViewportPosition(cardName), 0, header->sectionSize(cardName), header->height());
    EXPECT_FALSE(frame.intersects(onScreen(header->viewport(), section)))
        << "Card Name at " << describe(onScreen(header->viewport(), section)) << " under " << describe(frame);
    photo->close();
}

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

// The windows the station gives no border icons (the download dialog and the
// progress windows, which close themselves), each as it is shown: a window
// manager puts icons on every title bar it draws, so they get none, and ask
// for no icons either.
TEST_F(SmallScreen, NoBorderIconsOnTheDialogsThatCloseThemselves)
{
    ASSERT_TRUE(waitUntil(windowManagerRuns));
    start();
    TLoadCardHolderForm::setCloseDelay(kHangBoundMs);
    const auto iconsOf = [](QWidget *dialog) {
        QStringList shown;
        const Qt::WindowFlags flags = dialog->windowFlags();
        if (!flags.testFlag(Qt::CustomizeWindowHint) && !flags.testFlag(Qt::FramelessWindowHint))
            shown << QStringLiteral("the window system's own icons");
        for (const auto &[hint, name] :
            { std::pair { Qt::WindowTitleHint, "title bar" }, std::pair { Qt::WindowSystemMenuHint, "system menu" },
                std::pair { Qt::WindowMinimizeButtonHint, "minimise" },
                std::pair { Qt::WindowMaximizeButtonHint, "maximise" },
                std::pair { Qt::WindowCloseButtonHint, "close" } })
            if (flags.testFlag(hint))
                shown << QLatin1String(name);
        std::optional<QMargins> frame;
        if (!waitUntil([&] { return (frame = frameExtents(dialog)).has_value(); }))
            shown << QStringLiteral("never framed");
        else if (frame->top() > std::max({ frame->left(), frame->right(), frame->bottom() }))
            shown << QStringLiteral("a title bar %1 px high").arg(frame->top());
        return shown.join(QStringLiteral(", "));
    };
    std::map<QString, QString> icons; // dialog: what it shows
    {
        // The download dialog while its run goes on.
        struct Watching : ScriptedSender
        {
            std::function<void()> look;
            CommResult SendCommand(int bus, int unit, const QByteArray &command, const QByteArray &data, bool retry,
                QByteArray &reply) override
            {
                if (look)
                    std::exchange(look, {})();
                return ScriptedSender::SendCommand(bus, unit, command, data, retry, reply);
            }
        } sender;
        TSendDataForm form(
            &sender, [](int) {}, &window());
        sender.look = [&] { icons["TSendDataForm"] = iconsOf(&form); };
        form.engine().OperationCode = DownloadOp::SendCards;
        form.engine().ControllerLines = { "0000123456ABC" };
        form.exec();
        EXPECT_TRUE(icons.count("TSendDataForm"));
    }
    TProgressForm progress(&window());
    TReindexDBForm reindex(db(), &window(), 3600 * 1000);
    TLoadCardHolderForm loading(&window());
    for (QDialog *dialog : std::initializer_list<QDialog *> { &progress, &reindex, &loading }) {
        dialog->show();
        icons[QLatin1String(dialog->metaObject()->className())] = iconsOf(dialog);
        dialog->hide();
    }
    TLoadCardHolderForm::setCloseDelay(0);
    for (const auto &[dialog, shown] : icons)
        EXPECT_EQ(shown, QString()) << dialog.toStdString();
    EXPECT_EQ(icons.size(), 4u);
}

// The command accessibility form, each of its pages and the pages within
// them turned to: where the screen has room (1024 x 768 and more) no page
// scrolls and every right button and tab is in sight; on a smaller screen
// every right button and tab is whole once scrolled to, and the page's
// scroll bar tells that there is more.
TEST_F(SmallScreen, TheCommandAccessibilityFormShowsEveryPageWholeWhereTheScreenHasRoom)
{
    start();
    TfrmCmdAcc form(&window());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kHangBoundMs));
    const bool room = area().width() >= 1024 && area().height() >= 768;
    QStringList wrong;
    int looked = 0;
    const auto look = [&](const QString &page) {
        QCoreApplication::processEvents();
        ++looked;
        for (const QString &cut : textswhole::textsCut(&form) + textswhole::cutWithoutScrollBar(&form))
            wrong << page + u' ' + cut;
        for (QScrollArea *scroll : form.findChildren<QScrollArea *>())
            if (room && scroll->isVisibleTo(&form)
                && (scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible()))
                wrong << page + QStringLiteral(" scrolls");
        for (QTabBar *tabs : form.findChildren<QTabBar *>())
            for (int i = 0; tabs->isVisibleTo(&form) && i < tabs->count(); ++i)
                if (!tabs->rect().contains(tabs->tabRect(i)))
                    wrong << page + QStringLiteral(" tab ") + tabs->tabText(i) + QStringLiteral(" out of its bar");
    };
    auto *menus = form.findChild<QTabWidget *>(QStringLiteral("pgcCmdAcc"));
    ASSERT_NE(menus, nullptr);
    for (int m = 0; m < menus->count(); ++m) {
        menus->setCurrentIndex(m);
        look(menus->tabText(m));
        for (QTabWidget *inner : menus->widget(m)->findChildren<QTabWidget *>())
            for (int i = 0; i < inner->count(); ++i) {
                inner->setCurrentIndex(i);
                look(menus->tabText(m) + QStringLiteral(" / ") + inner->tabText(i));
            }
    }
    EXPECT_EQ(wrong.join(u'\n').toStdString(), "") << "form " << form.width() << "x" << form.height();
    EXPECT_GT(looked, 7);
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
            // What a scrolling page shows of it; a button a scroll away is
            // checked below.
            QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
            for (QWidget *up = button->parentWidget(); up && up != form; up = up->parentWidget())
                if (auto *scroll = qobject_cast<QAbstractScrollArea *>(up->parentWidget());
                    scroll && scroll->viewport() == up)
                    at &= QRect(up->mapToGlobal(QPoint(0, 0)), up->size());
            if (!at.isEmpty() && !area().contains(at))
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
        // Every page of the form, pages within pages too, each as the
        // operator turns to it: its texts whole, and each in sight or a
        // scroll bar away.
        QSet<QString> cuts;
        const auto look = [&](const QString &page) {
            for (const QString &cut :
                textswhole::textsCut(form) + textswhole::cutWithoutScrollBar(form) + scrollsWithRoom(form))
                if (!cuts.contains(cut)) {
                    cuts.insert(cut);
                    wrong << page + cut;
                }
        };
        look(QString());
        const QList<QTabWidget *> allPages = form->findChildren<QTabWidget *>();
        std::vector<int> shownPages;
        for (QTabWidget *pages : allPages)
            shownPages.push_back(pages->currentIndex());
        for (QTabWidget *pages : allPages) {
            showPageOf(pages);
            if (!pages->isVisibleTo(form))
                continue;
            for (int i = 0; i < pages->count(); ++i) {
                if (!pages->isTabEnabled(i) || !pages->isTabVisible(i))
                    continue;
                pages->setCurrentIndex(i);
                QCoreApplication::processEvents();
                look(pages->tabText(i).remove(u'&') + QStringLiteral(" page: "));
            }
        }
        for (size_t i = 0; i < allPages.size(); ++i)
            allPages[qsizetype(i)]->setCurrentIndex(shownPages[i]);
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

// Every date, time and number box, every masked entry and every list of
// every form the commands open that saves, in the mode that writes (Modify
// on a stored row, else Add): given by typing and by pasting a value outside
// its rules (an impossible date or time, a number beyond its range, a
// non-digit, nothing), Save either refuses with a box naming the entry, the row as it
// was, or saves what the entry shows; a list saves the item it shows.
TEST_F(SmallScreen, NoFormSavesADateTimeNumberOrListOtherThanItShows)
{
    prepareSweep();
    station().globals().RequestUpload = false; // nothing to send: the question would be a box of its own
    const QStringList bad { QStringLiteral("02/30"), QStringLiteral("13/01"), QStringLiteral("00/10"),
        QStringLiteral("24:30"), QStringLiteral("12:75"), QStringLiteral("99999999"), QStringLiteral("7A"), QString() };
    std::map<QString, QStringList> wrong; // title: what was saved other than shown
    int saves = 0;
    sweepEveryForm([&](QWidget *form) {
        const QString title = form->windowTitle();
        auto *setup = qobject_cast<SetupForm *>(form);
        const auto rows = [&] { return setup ? rowsOf(setup->table()) : QStringList(); };
        WritingMode mode(form);
        if (!mode.saves())
            return; // a form that saves nothing
        // The entries of every page, each with its page turned to.
        const auto reachable = [form](QWidget *entry) {
            showPageOf(entry);
            return entry->isVisibleTo(form) && entry->isEnabled() && !entry->objectName().isEmpty();
        };
        QStringList boxes, lists;
        for (QAbstractSpinBox *box : form->findChildren<QAbstractSpinBox *>())
            if (reachable(box) && !box->isReadOnly())
                boxes << box->objectName();
        for (QLineEdit *edit : form->findChildren<QLineEdit *>())
            if (reachable(edit) && !edit->isReadOnly() && !edit->inputMask().isEmpty())
                boxes << edit->objectName();
        for (QComboBox *list : form->findChildren<QComboBox *>())
            if (reachable(list))
                lists << list->objectName();
        mode.leave();

        for (const QString &name : std::as_const(boxes)) {
            for (const QString &text : bad) {
                for (const bool paste : { false, true }) {
                    if (paste && text.isEmpty())
                        continue; // nothing to paste
                    if (!mode.enter())
                        break;
                    auto *entry = form->findChild<QWidget *>(name);
                    if (entry)
                        showPageOf(entry);
                    auto *box = qobject_cast<QAbstractSpinBox *>(entry);
                    auto *edit = box ? box->findChild<QLineEdit *>() : qobject_cast<QLineEdit *>(entry);
                    if (!edit || !entry->isEnabled() || edit->isReadOnly())
                        break;
                    entry->setFocus();
                    if (auto *date = qobject_cast<QDateTimeEdit *>(box))
                        enterDateOrTime(date, text, paste);
                    else
                        enter(entry, edit, text, paste);
                    const QString shown = edit->text();
                    const bool holdsShown = !box || showsItsValue(box);
                    const QStringList before = rows();
                    whole.messages().clear();
                    mode.save();
                    ++saves;
                    const QString how
                        = QStringLiteral("%1 %2 \"%3\" showing \"%4\"")
                              .arg(name, paste ? QStringLiteral("pasted") : QStringLiteral("typed"), text, shown);
                    const std::vector<ScriptedMessageService::Box> told = whole.messages().boxes();
                    if (told.empty()) {
                        if (!holdsShown)
                            wrong[title] << how + QStringLiteral(" saved without a word");
                        else if (setup && !box && rows() != before && !rows().join(u'|').contains(shown.trimmed()))
                            wrong[title] << how + QStringLiteral(" saved changed");
                    } else if (!holdsShown) {
                        const QString caption = EntryCaption(entry);
                        const bool named = std::any_of(told.begin(), told.end(),
                            [&](const auto &b) { return !caption.isEmpty() && b.text().contains(caption); });
                        if (!named)
                            wrong[title] << how
                                    + QStringLiteral(" refused by \"%1\" not naming \"%2\"")
                                          .arg(told.front().text(), caption);
                        if (rows() != before)
                            wrong[title] << how + QStringLiteral(" refused but stored");
                    }
                    mode.leave();
                }
            }
        }

        // A list saves the item it shows, and shows it again on the row saved:
        // a setup form with no row to modify adds one first, each entry "7".
        if (!mode.modifies() && setup && !lists.isEmpty() && mode.enter()) {
            for (QLineEdit *edit : form->findChildren<QLineEdit *>())
                if (edit->isVisibleTo(form) && edit->isEnabled() && !edit->isReadOnly()
                    && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
                    edit->setText(QStringLiteral("7"));
            mode.save();
            mode.leave();
            mode.modifyFromNowOn();
        }
        if (!mode.modifies())
            return;
        for (const QString &name : std::as_const(lists)) {
            for (int item = 0;; ++item) {
                if (!mode.enter())
                    break;
                auto *list = form->findChild<QComboBox *>(name);
                if (list)
                    showPageOf(list);
                if (!list || !list->isEnabled() || item >= list->count())
                    break;
                list->setCurrentIndex(item);
                const QString shown = list->currentText();
                whole.messages().clear();
                mode.save();
                ++saves;
                mode.leave();
                if (whole.messages().boxes().empty() && list->currentText() != shown)
                    wrong[title] << QStringLiteral("%1 saved showing \"%2\", shows \"%3\" on the row saved")
                                        .arg(name, shown, list->currentText());
            }
        }
    });

    for (const auto &[title, cases] : wrong)
        ADD_FAILURE() << title.toStdString() << ":\n  " << cases.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_GT(saves, 200); // the sweep reached the forms
}

// Every entry of every setup form the commands open, in turn, given a text
// that the tables cannot hold (a character outside their code page) and
// saved: Save refuses it with a box, the table as it was; the text is never
// stored changed without a word.
TEST_F(SmallScreen, NoSetupFormSavesATextItsTableCannotHoldWithoutAWord)
{
    prepareSweep();
    station().globals().RequestUpload = false; // nothing to send: the question would be a box of its own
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

// ---- What an operator types into a row of a form to modify it

// An entry that saves a text as the operator wrote it: a line without a mask
// or an edit of several lines. Passwords are kept as their hash, never as the
// text typed, and combo boxes and spin boxes hold rules of their own.
bool isTextEntry(QWidget *w)
{
    if (w->objectName().isEmpty() || qobject_cast<QAbstractSpinBox *>(w->parentWidget())
        || qobject_cast<QComboBox *>(w->parentWidget()))
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->echoMode() == QLineEdit::Normal && line->inputMask().isEmpty();
    return qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
}

bool writable(QWidget *w)
{
    return w->isEnabled() && !w->property("readOnly").toBool();
}

QString shownText(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) ? w->property("text").toString() : w->property("plainText").toString();
}

// The entry emptied, then given text by the keyboard or from the clipboard.
void enter(QWidget *w, const QString &text, bool paste)
{
    QMetaObject::invokeMethod(w, "clear");
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        QMetaObject::invokeMethod(w, "paste");
        return;
    }
    // Key by key, as a keyboard of any layout sends them.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

// The pages the entry is on turned to, so that it is shown.
void turnTo(QWidget *w)
{
    for (QWidget *child = w; child && child->parentWidget(); child = child->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(child->parentWidget()))
            stack->setCurrentWidget(child);
}

bool layoutHolds(QLayoutItem *item, QWidget *w)
{
    if (!item)
        return false;
    if (item->widget() == w)
        return true;
    if (QLayout *inner = item->layout())
        for (int i = 0; i < inner->count(); ++i)
            if (layoutHolds(inner->itemAt(i), w))
                return true;
    return false;
}

// The caption the operator reads beside the entry: its label's buddy, or its
// row's label in a form layout.
QString entryCaption(QWidget *form, QWidget *w)
{
    for (QLabel *label : form->findChildren<QLabel *>())
        if (label->buddy() == w)
            return label->text().remove(u'&');
    for (QFormLayout *rows : form->findChildren<QFormLayout *>())
        for (int r = 0; r < rows->rowCount(); ++r)
            if (layoutHolds(rows->itemAt(r, QFormLayout::FieldRole), w))
                if (auto *label = qobject_cast<QLabel *>(rows->itemAt(r, QFormLayout::LabelRole)
                            ? rows->itemAt(r, QFormLayout::LabelRole)->widget()
                            : nullptr))
                    return label->text().remove(u'&');
    return {};
}

// Every table file and settings file of the station folder, as it is on the
// disk.
using StoredFiles = std::map<QString, QByteArray>;

StoredFiles storedFiles(const QString &folder)
{
    StoredFiles files;
    QDirIterator it(
        folder, { QStringLiteral("*.DBF"), QStringLiteral("*.INI") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files[it.filePath()] = file.readAll();
    }
    return files;
}

// A value of a table's field or a settings key that a save changed.
struct StoredChange
{
    QString field; // "Kx7CTRLER.DBF T_DESC", "TARVIN.INI Main/Key"
    int width = 0; // a table field's
    QString before;
    QString after;
};

// Every row of a table file's bytes, field by field ({name, width} first).
QList<QStringList> tableRows(const QByteArray &bytes, QList<std::pair<QString, int>> &fields)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("T.DBF")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    QList<QStringList> rows;
    DbfTable table;
    table.open(dir.path(), QStringLiteral("T.DBF"), {}, DbfTable::ReadOnly);
    fields.clear();
    for (int f = 0; f < table.fieldCount(); ++f)
        fields.append({ table.fieldDef(f).name, table.fieldDef(f).width });
    for (table.first(); !table.eof() && table.hasRecord(); table.next()) {
        QStringList values;
        for (int f = 0; f < table.fieldCount(); ++f)
            values << table.field(f).asString();
        rows << values;
    }
    return rows;
}

std::map<QString, QString> iniValues(const QByteArray &bytes)
{
    std::map<QString, QString> values;
    QString section;
    for (const QString &line : QString::fromLatin1(bytes).split(u'\n')) {
        const QString l = line.trimmed();
        if (l.startsWith(u'['))
            section = l.mid(1, l.indexOf(u']') - 1);
        else if (const qsizetype eq = l.indexOf(u'='); eq > 0)
            values[section + u'/' + l.left(eq)] = l.mid(eq + 1);
    }
    return values;
}

std::vector<StoredChange> storedChanges(const StoredFiles &before, const StoredFiles &after)
{
    std::vector<StoredChange> changes;
    for (const auto &[path, bytes] : after) {
        const auto was = before.find(path);
        const QByteArray old = was == before.end() ? QByteArray() : was->second;
        if (old == bytes)
            continue;
        const QString name = QFileInfo(path).fileName();
        if (name.endsWith(QLatin1String(".INI"), Qt::CaseInsensitive)) {
            std::map<QString, QString> a = iniValues(old);
            for (const auto &[key, value] : iniValues(bytes))
                if (a[key] != value)
                    changes.push_back({ name + u' ' + key, 0, a[key], value });
            continue;
        }
        QList<std::pair<QString, int>> fields;
        const QList<QStringList> a = old.isEmpty() ? QList<QStringList>() : tableRows(old, fields);
        const QList<QStringList> b = tableRows(bytes, fields);
        for (qsizetype r = 0; r < b.size(); ++r)
            for (qsizetype f = 0; f < b[r].size() && f < fields.size(); ++f) {
                const QString prior = r < a.size() && f < a[r].size() ? a[r][f] : QString();
                if (prior != b[r][f])
                    changes.push_back({ name + u' ' + fields[f].first, fields[f].second, prior, b[r][f] });
            }
        if (b.size() < a.size())
            changes.push_back(
                { name, 0, QStringLiteral("%1 rows").arg(a.size()), QStringLiteral("%1 rows").arg(b.size()) });
    }
    return changes;
}

// Whether a field holds what an entry showed: the text itself, trailing
// blanks aside, or, for a number, its value in the field's own form ("12"
// kept as "12.00" or "00012", an empty number as zero).
bool holdsShown(QString stored, const QString &shown)
{
    while (stored.endsWith(u' '))
        stored.chop(1);
    if (stored == shown)
        return true;
    bool storedNumber = false;
    bool shownNumber = false;
    const double a = stored.trimmed().toDouble(&storedNumber);
    const double b = shown.trimmed().isEmpty() ? 0 : shown.trimmed().toDouble(&shownNumber);
    return storedNumber && (shownNumber || shown.trimmed().isEmpty()) && a == b;
}

// What the sweep does on a form as its operator would, where the form's
// controls alone do not tell it.
struct FormSteps
{
    const char *form; // the form's class
    // The button whose window gives a new row its key (a date, a
    // controller): that window is answered OK on what it offers.
    const char *keyPicker = nullptr;
    // The choices that enable entries of their own (a site's type, a box
    // ticked; an item, or 1 ticked): each entry is tried with the first
    // choice that enables it.
    std::vector<std::pair<const char *, int>> choices {};
    // Modify asks for the row's texts in a dialog of its own.
    bool modifiesInDialog = false;
};

const FormSteps kFormSteps[] = {
    { "TfrmHolSet", "btnDate" },
    { "TfrmDrInterlockSet", "bbnCtlTag" },
    { "TfrmGTRouteSet", "bbnCtlTag" },
    { "TfrmController", nullptr, { { "chbGSM", 1 } } },
    { "TfrmQInfoCtrl", nullptr, { { "chbGSM", 1 } } },
    { "TfrmSiteSet", nullptr, { { "cmbSType", 1 }, { "cmbSType", 2 } } },
    { "TConfigureMapForm", nullptr, {}, true },
};

const FormSteps *stepsOf(const QWidget *form)
{
    for (const FormSteps &steps : kFormSteps)
        if (QLatin1String(form->metaObject()->className()) == QLatin1String(steps.form))
            return &steps;
    return nullptr;
}

// A choice made as the operator makes it: a list's item picked, a box
// ticked or cleared.
void choose(QWidget *form, const std::pair<const char *, int> &choice)
{
    auto *control = form->findChild<QWidget *>(QLatin1String(choice.first));
    if (!control || !control->isEnabled())
        return;
    turnTo(control);
    if (auto *list = qobject_cast<QComboBox *>(control)) {
        list->setCurrentIndex(choice.second);
        emit list->activated(choice.second);
    } else if (auto *box = qobject_cast<QAbstractButton *>(control); box && box->isChecked() != (choice.second != 0)) {
        box->click();
    }
}

// A text entry the sweep tries, as found on its form or dialog.
struct TriedEntry
{
    QString name;
    int choice = -1; // the form's choice that enables it; -1: none
    QString caption;
    int maxLength = 0; // 0: no limit of its own
};

// Every text entry of every form the commands open that modifies a row (the
// quick-setting dialogs, the system and global door settings, the setup
// forms, the map descriptions), in turn, given by the keyboard and by the
// clipboard a text its table cannot hold whole (a character outside the code
// page, one character more than its field) and a non-digit, and saved: Save
// refuses it with a box naming the field and nothing stored changed, or the
// field holds exactly what the entry showed. Never a changed value without a
// word. Entries that only another type enables are tried with that type.
TEST_F(SmallScreen, NoFormSavesATypedOrPastedTextOtherThanShownWithoutAWord)
{
    prepareSweep();
    station().globals().RequestUpload = false; // nothing to send: the question would be a box of its own
    // The station's files are compared around each save: no poll may log the
    // unanswering controller down meanwhile.
    const PollPause::Guard quiet(comm().pollPause());
    // A leave of the card user to modify, a map to describe.
    addRow("Kx7LEAVE.DBF",
        { { "T_DATE", "2026/12/21" }, { "T_TYPE", "AL" }, { "T_ISANN", "Y" }, { "T_FULL", "Y" }, { "T_PAID", "Y" },
            { "T_CARDNO", "0000000001" }, { "T_NAME", "Ann Lee" }, { "T_INDEX", "00000000012026/12/21" },
            { "T_INDEX2", "2026/12/210000000001" } });
    addRow("Kx7MAP.DBF", { { "MAPID", "FLOOR1" } });
    const QString stationFolder = station().folder();
    std::map<QString, QStringList> wrong; // form: what its entries did
    std::map<QString, QSet<QString>> tried; // form: the entries given a text and saved
    sweepEveryForm([&](QWidget *form) {
        const QString title = QLatin1String(form->metaObject()->className()) + u'|' + form->windowTitle();
        const FormSteps *steps = stepsOf(form);
        const bool inDialog = steps && steps->modifiesInDialog;
        auto *mod = form->findChild<QAbstractButton *>(QStringLiteral("bbnMod"));
        auto *close = form->findChild<QAbstractButton *>(QStringLiteral("bbnClose"));
        if (!mod || !close || !mod->isVisibleTo(form) || !mod->isEnabled())
            return;
        const QString modifyText = mod->text();
        const auto modifying = [&] { return mod->text() != modifyText; };
        // In modify mode on the first row that takes it: default rows refuse it.
        const auto modify = [&] {
            if (inDialog || modifying())
                return true;
            auto *first = form->findChild<QAbstractButton *>(QStringLiteral("nbFirst"));
            auto *next = form->findChild<QAbstractButton *>(QStringLiteral("nbNext"));
            if (first)
                first->click();
            for (int row = 0; row < 4 && !modifying(); ++row) {
                mod->click();
                if (!next)
                    break;
                if (!modifying())
                    next->click();
            }
            return modifying();
        };
        const auto backToBrowse = [&] {
            if (modifying())
                close->click();
        };
        // A form whose rows are all default ones (or that has none) is given
        // one of its own to modify: the key as offered or as its picker
        // offers it, every plain entry "7".
        auto *add = form->findChild<QAbstractButton *>(QStringLiteral("bbnAdd"));
        if (!modify() && qobject_cast<SetupForm *>(form) && add && add->isVisibleTo(form) && add->isEnabled()) {
            add->click();
            if (auto *picker = steps && steps->keyPicker
                    ? form->findChild<QAbstractButton *>(QLatin1String(steps->keyPicker))
                    : nullptr;
                picker && picker->isEnabled()) {
                answerNext = pressOk;
                picker->click();
                answerNext = {};
            }
            for (QLineEdit *e : form->findChildren<QLineEdit *>())
                if (isTextEntry(e) && e->isVisibleTo(form) && writable(e) && !e->validator())
                    e->setText(QStringLiteral("7"));
            add->click();
        }
        if (!modify())
            return;
        // The entries of the form (of its dialog), each with the choice that enables it.
        std::vector<TriedEntry> entries;
        const auto collect = [&entries](QWidget *window, int choice) {
            for (QWidget *w : window->findChildren<QWidget *>()) {
                if (!isTextEntry(w))
                    continue;
                turnTo(w);
                const bool known = std::any_of(
                    entries.begin(), entries.end(), [w](const TriedEntry &e) { return e.name == w->objectName(); });
                if (known || !w->isVisibleTo(window) || !writable(w))
                    continue;
                auto *line = qobject_cast<QLineEdit *>(w);
                entries.push_back({ w->objectName(), choice, entryCaption(window, w),
                    line && line->maxLength() < 32767 ? line->maxLength() : 0 });
            }
        };
        if (inDialog) {
            answerNext = [&](QWidget *dialog) {
                collect(dialog, -1);
                closeForm(dialog);
            };
            mod->click();
            answerNext = {};
        } else {
            collect(form, -1);
            for (int c = 0; steps && c < int(steps->choices.size()); ++c) {
                choose(form, steps->choices[c]);
                collect(form, c);
            }
        }
        backToBrowse();

        // Saves what the entry holds once text is given to it; gives what the
        // save changed, and whether it said a word.
        const auto save
            = [&](const TriedEntry &entry, const QString &text, bool paste, QString &shown, bool &boxed, QString &box) {
                  std::vector<StoredChange> none;
                  bool given = false;
                  const auto give = [&](QWidget *window) {
                      auto *w = window->findChild<QWidget *>(entry.name);
                      if (!w)
                          return;
                      turnTo(w);
                      if (!writable(w))
                          return;
                      enter(w, text, paste);
                      shown = shownText(w);
                      given = true;
                  };
                  StoredFiles before;
                  if (inDialog) {
                      before = storedFiles(stationFolder);
                      whole.messages().clear();
                      answerNext = [&](QWidget *dialog) {
                          give(dialog);
                          given ? pressOk(dialog) : closeForm(dialog);
                      };
                      mod->click();
                      answerNext = {};
                  } else {
                      if (!modify())
                          return none;
                      if (entry.choice >= 0)
                          choose(form, steps->choices[size_t(entry.choice)]);
                      give(form);
                      if (given) {
                          before = storedFiles(stationFolder);
                          whole.messages().clear();
                          mod->click();
                      }
                  }
                  if (!given) {
                      backToBrowse();
                      return none;
                  }
                  boxed = !whole.messages().boxes().empty();
                  box.clear();
                  for (const ScriptedMessageService::Box &b : whole.messages().boxes())
                      box += b.text() + u' ';
                  backToBrowse();
                  tried[title] << entry.name;
                  return storedChanges(before, storedFiles(stationFolder));
              };

        for (const TriedEntry &entry : entries) {
            // Where the entry's text is stored: the field that takes a value
            // every rule allows.
            std::optional<StoredChange> home;
            for (const QString &marker : { QStringLiteral("5"), QStringLiteral("6") }) {
                QString shown, box;
                bool boxed = false;
                for (const StoredChange &c : save(entry, marker, false, shown, boxed, box))
                    if (!home && !boxed && holdsShown(c.after, shown) && !shown.isEmpty())
                        home = c;
                if (home)
                    break;
            }
            // The words a refusal names the entry by: its caption, or where
            // a message of its own names it otherwise, those.
            QString caption = entry.caption;
            static const std::map<QString, QString> ownWords { { QStringLiteral("edtFPUID"),
                QStringLiteral("Finger ID") } };
            if (const auto own = ownWords.find(entry.name); own != ownWords.end())
                caption = own->second;
            const int width = home && home->width > 0 ? home->width : entry.maxLength;
            QStringList bad { QStringLiteral("ДВЕРЬ"), QStringLiteral("A1-2") };
            if (width > 0)
                bad << QString(width + 1, u'7');
            for (const QString &text : std::as_const(bad))
                for (const bool paste : { false, true }) {
                    QString shown, box;
                    bool boxed = false;
                    const std::vector<StoredChange> changes = save(entry, text, paste, shown, boxed, box);
                    const QString how = QStringLiteral("%1 %2 \"%3\" shown \"%4\"")
                                            .arg(entry.name, paste ? QStringLiteral("pasted") : QStringLiteral("typed"),
                                                text.left(12), shown.left(12));
                    if (boxed) {
                        if (!changes.empty())
                            wrong[title] << how
                                    + QStringLiteral(": refused, but %1 became \"%2\"")
                                          .arg(changes.front().field, changes.front().after.left(12));
                        else if (home && !box.contains(home->field.section(u' ', -1), Qt::CaseInsensitive)
                            && (caption.isEmpty() || !box.contains(caption)))
                            wrong[title] << how
                                    + QStringLiteral(": refused without naming %1: %2").arg(home->field, box.trimmed());
                        continue;
                    }
                    for (const StoredChange &c : changes)
                        if ((!home || c.field == home->field) && !holdsShown(c.after, shown))
                            wrong[title] << how
                                    + QStringLiteral(": %1 became \"%2\" without a word")
                                          .arg(c.field, c.after.left(12));
                    if (!home)
                        continue;
                    for (const StoredChange &c : changes)
                        if (c.field == home->field)
                            home->after = c.after;
                    if (!holdsShown(home->after, shown))
                        wrong[title] << how
                                + QStringLiteral(": %1 kept \"%2\" without a word")
                                      .arg(home->field, home->after.left(12));
                }
        }
    });

    for (const auto &[title, entries] : wrong)
        ADD_FAILURE() << title.toStdString() << ": " << entries.join(QStringLiteral("; ")).toStdString();
    // The sweep reached the forms that save, and in each the entries that
    // only a row of its own, another type or a dialog of its own offer.
    for (const auto &[title, entry] :
        std::initializer_list<std::pair<const char *, const char *>> { { "TfrmSysSet|System Setting", "edtCompName" },
            { "TfrmDrGloSet|Global Door Setting", "edtFacCode" }, { "TfrmQInfoCtrl|Controller Setting", "medEPhone1" },
            { "TfrmQInfoDoor|Door Setting", "edtDesc" }, { "TfrmQInfoCard|Card User Setting", "edtStaffN" },
            { "TfrmCardUser|Card User Setting", "edtStaffN" }, { "TfrmController|Controller Setting", "medEPhone1" },
            { "TfrmDoor|Door Setting", "edtDesc" }, { "TfrmSMSSet|SMS Message Setting", "mmoDesc" },
            { "TfrmCarParkSet|Car Park Collection Setting", "edtCoName" },
            { "TfrmLvApply|Leave Application Setting", "edtRemark" }, { "TfrmSiteSet|Site Code Setting", "medPhoneNo" },
            { "TfrmSiteSet|Site Code Setting", "medIPAddr" }, { "TfrmTimeSet|Time Set Setting", "edtDesc" },
            { "TfrmTimeZone|Time Zone Setting", "edtDesc" }, { "TfrmHolSet|Holiday Type I Setting", "edtDesc" },
            { "TfrmHolSet|Holiday Type II Setting", "edtDesc" },
            { "TfrmDrAccSet|Door Accessibility Setting", "edtDesc" },
            { "TfrmFlrAccSet|Floor Accessibility Setting", "edtDesc" },
            { "TfrmFlrZoneSet|Floor Zone Setting", "edtDesc" },
            { "TfrmDrInterlockSet|Door Interlocking Group Setting", "edtDesc" },
            { "TfrmEvnRelay|Event Relay Setting", "edtDesc" },
            { "TfrmGTTimeSet|Guard Tour Time Set Setting", "edtDesc" },
            { "TfrmGTRouteSet|Guard Tour Route Set Setting", "edtDesc" },
            { "TfrmGTShiftSet|Guard Tour Shift Set Setting", "edtDesc" },
            { "TConfigureMapForm|Floor Plan Setting", "Description" } })
        EXPECT_TRUE(tried[QLatin1String(title)].contains(QLatin1String(entry))) << title << " " << entry;
}

// ---- Masked entries

// An entry the Parts make a masked edit: one with an input mask, or one
// named as their masked edits are ("med...": PINs, phone numbers, numbers
// kept as text).
bool isMaskedEntry(QWidget *w)
{
    auto *edit = qobject_cast<QLineEdit *>(w);
    return edit && !edit->objectName().isEmpty() && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget())
        && (!edit->inputMask().isEmpty() || edit->objectName().startsWith(QLatin1String("med")));
}

// An entry of digits only: its mask has digit positions and nothing else but
// separators.
bool isDigitMask(const QLineEdit *edit)
{
    const QString mask = edit->inputMask().section(u';', 0, 0);
    return !mask.isEmpty() && std::all_of(mask.begin(), mask.end(), [](QChar c) {
        return QStringLiteral("09#Dd").contains(c) || !c.isLetterOrNumber();
    });
}

// The character an entry shows its blank positions by.
QChar blankOf(const QLineEdit *edit)
{
    const QString mask = edit->inputMask();
    const qsizetype semicolon = mask.lastIndexOf(u';');
    return semicolon >= 0 && semicolon + 1 < mask.size() ? mask.at(semicolon + 1) : QChar(u' ');
}

// The entries whose value is a number (the keys of the numbered tables):
// what they store is the number shown, "12_" as "012".
const QStringList kNumberEntries { QStringLiteral("medName"), QStringLiteral("medTSNo"), QStringLiteral("medTZNo"),
    QStringLiteral("medEvnNo") };

// Whether every position of a stored value was shown: each character as the
// entry showed it, a "0" where it showed a blank as "_" (the blank of the
// Parts' masks, which they store as "0"), a digit where it hid what it
// holds; nothing stored where it showed nothing; or, for an entry that holds
// a number, or one without a mask, the number shown.
bool storedAsShown(const QLineEdit *edit, QString stored, const QString &shown)
{
    while (stored.endsWith(u' '))
        stored.chop(1);
    const bool hidden = edit->echoMode() != QLineEdit::Normal;
    const QChar blank = blankOf(edit);
    bool same = stored.size() <= shown.size();
    for (qsizetype i = 0; i < stored.size() && same; ++i) {
        const QChar was = shown.at(i);
        const QChar is = stored.at(i);
        same = is == was || (hidden && is.isDigit()) || (is == u'0' && was == u'_' && blank == u'_');
    }
    // What was not stored was shown blank.
    for (qsizetype i = stored.size(); i < shown.size() && same; ++i)
        same = shown.at(i) == blank || shown.at(i) == u' ';
    if (same)
        return true;
    const bool number = kNumberEntries.contains(edit->objectName()) || edit->inputMask().isEmpty();
    return number && !hidden && holdsShown(stored, QString(shown).replace(blank, u' ').trimmed());
}

// Every masked entry of every form the commands open that saves, in the
// mode that writes (with the choice that enables it): given a short entry, a
// blank inside (typed and pasted) and a pasted non-digit, then saved without
// leaving it. Save either refuses with a box naming the entry, nothing
// stored changed, or stores only what the entry showed: every position
// stored was shown, a blank as the mask shows it. An entry of digits refuses
// a paste with anything else whole.
TEST_F(SmallScreen, NoFormSavesAMaskedEntryOtherThanItShows)
{
    prepareSweep();
    station().globals().RequestUpload = false; // nothing to send: the question would be a box of its own
    const PollPause::Guard quiet(comm().pollPause());
    const QString stationFolder = station().folder();
    const struct
    {
        const char *text;
        bool paste;
    } given[] = { { "12", false }, { "1 34", false }, { "1 34", true }, { "12a4", true } };
    std::map<QString, QStringList> wrong; // form: what its entries did
    QSet<QString> tried; // form and entry, the entries given a text and saved
    sweepEveryForm([&](QWidget *form) {
        const QString title = QLatin1String(form->metaObject()->className()) + u'|' + form->windowTitle();
        const FormSteps *steps = stepsOf(form);
        WritingMode mode(form);
        if (!mode.saves())
            return;
        std::vector<TriedEntry> entries;
        const auto collect = [&](int choice) {
            for (QLineEdit *edit : form->findChildren<QLineEdit *>()) {
                showPageOf(edit);
                const bool known = std::any_of(entries.begin(), entries.end(),
                    [edit](const TriedEntry &e) { return e.name == edit->objectName(); });
                if (!known && isMaskedEntry(edit) && edit->isVisibleTo(form) && edit->isEnabled()
                    && !edit->isReadOnly())
                    entries.push_back({ edit->objectName(), choice, EntryCaption(edit), 0 });
            }
        };
        collect(-1);
        for (int c = 0; steps && c < int(steps->choices.size()); ++c) {
            choose(form, steps->choices[size_t(c)]);
            collect(c);
        }
        mode.leave();

        // Gives the entry its text in a fresh writing mode and saves: what it
        // showed before and after the text, what the save changed and what it said.
        struct Saved
        {
            QString before, shown, said;
            std::vector<StoredChange> changes;
            bool given = false;
        };
        const auto save = [&](const TriedEntry &entry, const QString &text, bool paste) {
            Saved saved;
            if (!mode.enter())
                return saved;
            if (entry.choice >= 0)
                choose(form, steps->choices[size_t(entry.choice)]);
            auto *edit = form->findChild<QLineEdit *>(entry.name);
            if (!edit || !edit->isEnabled() || edit->isReadOnly()) {
                mode.leave();
                return saved;
            }
            showPageOf(edit);
            edit->setFocus();
            saved.before = edit->displayText();
            enter(edit, edit, text, paste);
            saved.shown = edit->displayText();
            const StoredFiles before = storedFiles(stationFolder);
            whole.messages().clear();
            mode.save();
            for (const ScriptedMessageService::Box &b : whole.messages().boxes())
                saved.said += b.text() + u' ';
            mode.leave();
            tried << title + u' ' + entry.name;
            saved.changes = storedChanges(before, storedFiles(stationFolder));
            saved.given = true;
            return saved;
        };

        for (const TriedEntry &entry : entries) {
            // Where the entry is stored: the field a whole entry of digits reaches.
            auto *edit = form->findChild<QLineEdit *>(entry.name);
            const int positions = edit->inputMask().isEmpty() ? 4 : int(edit->displayText().size());
            const QString digits = QStringLiteral("8642097531").repeated(4).left(positions);
            const Saved whole = save(entry, digits, false);
            std::optional<StoredChange> home;
            for (const StoredChange &c : whole.changes)
                if (!home && c.after.contains(digits.left(2)))
                    home = c;
            if (!whole.said.isEmpty() || !home)
                continue; // the form does not save it in this state
            // A form that had no row to modify has one now: the entry is
            // given its texts in Modify where it may be changed there, so
            // that each save writes the same row.
            if (!mode.modifies()) {
                mode.modifyFromNowOn();
                bool writable = mode.enter();
                if (entry.choice >= 0 && writable)
                    choose(form, steps->choices[size_t(entry.choice)]);
                writable = writable && edit->isEnabled() && !edit->isReadOnly();
                mode.leave();
                if (!writable)
                    mode.addFromNowOn();
            }
            for (const auto &g : given) {
                const QString text = QLatin1String(g.text);
                const Saved saved = save(entry, text, g.paste);
                if (!saved.given)
                    continue;
                const QString how = QStringLiteral("%1 %2 \"%3\" showing \"%4\"")
                                        .arg(entry.name, g.paste ? QStringLiteral("pasted") : QStringLiteral("typed"),
                                            text, saved.shown);
                const QString field = home->field.section(u' ', -1);
                if (g.paste && isDigitMask(edit) && saved.shown != saved.before)
                    wrong[title] << how + QStringLiteral(": the paste taken in part");
                if (!saved.said.isEmpty()) {
                    // A new key that two texts make alike is refused as the record it names.
                    const bool known = saved.said.contains(QStringLiteral("Record already existed!"));
                    if ((entry.caption.isEmpty() || !saved.said.contains(entry.caption))
                        && !saved.said.contains(field, Qt::CaseInsensitive) && !known)
                        wrong[title] << how
                                + QStringLiteral(": refused without naming \"%1\": %2")
                                      .arg(entry.caption, saved.said.trimmed());
                    if (!saved.changes.empty())
                        wrong[title] << how
                                + QStringLiteral(": refused, but %1 became \"%2\"")
                                      .arg(saved.changes.front().field, saved.changes.front().after);
                    continue;
                }
                for (const StoredChange &c : saved.changes)
                    if (c.field == home->field && !storedAsShown(edit, c.after, saved.shown))
                        wrong[title] << how + QStringLiteral(": %1 became \"%2\" without a word").arg(c.field, c.after);
            }
        }
    });

    for (const auto &[title, entries] : wrong)
        ADD_FAILURE() << title.toStdString() << ":\n  " << entries.join(QStringLiteral("\n  ")).toStdString();
    // The sweep reached the masked entries of the forms that save, also those a choice enables.
    for (const char *entry : { "TfrmDoor|Door Setting medEmerPIN", "TfrmDoor|Door Setting medLPIN1",
             "TfrmDoor|Door Setting medAPIN1", "TfrmQInfoDoor|Door Setting medLPIN1",
             "TfrmDrGloSet|Global Door Setting medAPin1", "TfrmController|Controller Setting medEPhone1",
             "TfrmSiteSet|Site Code Setting medPhoneNo", "TfrmTimeSet|Time Set Setting medTSNo" })
        EXPECT_TRUE(tried.contains(QLatin1String(entry))) << entry;
}

} // namespace
