// The main window as the operator first sees it, taken offscreen: every tool
// button shows a picture (and keeps its hint), a full live list shows its
// dates, times, numbers, card numbers and transactions whole, every list's
// column titles fit, and the floor plan page's tool bar fits the window at
// its first size.

#include "GridTitles.h"
#include "HangBound.h"
#include "LiveRecord.h"
#include "StartupStation.h"

#include "shell/DoorControllerLists.h"
#include "shell/FloorPlanView.h"
#include "shell/LiveTransactionGrid.h"
#include "shell/LiveTransactionModel.h"
#include "shell/MainMenu.h"
#include "shell/MainMenuData.h"
#include "shell/TOnlinePhotoForm.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <map>

namespace {

class MainWindowShot : public ::testing::Test, protected StartupStation
{
protected:
    void start()
    {
        scriptOptions({});
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), kHangBoundMs));
    }

    // The part of the window's picture where a widget is.
    QImage shotOf(const QWidget *widget)
    {
        const QImage shot = window().grab().toImage();
        return shot.copy(QRect(widget->mapTo(&window(), QPoint(0, 0)), widget->size()));
    }

    // A live list drawn without antialiasing, so that a text pixel has the
    // row's text colour exactly, and with no row selected.
    static void drawPlain(QTableView *grid)
    {
        QFont font = grid->font();
        font.setStyleStrategy(QFont::NoAntialias);
        grid->setFont(font);
        grid->clearSelection();
        QCoreApplication::processEvents();
    }

    // A cell of a normal (lime) row shows its text whole: what the font
    // needs, from where the text starts, fits the cell, and as drawn the
    // text ends before the cell does.
    void expectDrawnWhole(QTableView *grid, const QModelIndex &index)
    {
        const QString text = index.data().toString();
        EXPECT_LE(2 + QFontMetrics(grid->font()).horizontalAdvance(text), grid->columnWidth(index.column()) - 1)
            << text.toStdString();
        grid->scrollTo(index);
        const QRect cell = grid->visualRect(index);
        const QImage drawn = shotOf(grid->viewport()).copy(cell);
        int right = -1;
        for (int x = drawn.width() - 1; x >= 0 && right < 0; --x)
            for (int y = 0; y < drawn.height(); ++y)
                if (drawn.pixelColor(x, y) == QColor(0, 255, 0))
                    right = x;
        EXPECT_GE(right, 0) << text.toStdString();
        EXPECT_LT(right, cell.width() - 2) << text.toStdString();
    }
};

// Pixels not of the picture's most common colour (its background).
int pixelsOffBackground(const QImage &image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    int most = 0;
    for (const auto &[colour, n] : counts)
        most = std::max(most, n);
    return image.width() * image.height() - most;
}

TEST_F(MainWindowShot, NoToolButtonIsBlankAndEachKeepsItsHint)
{
    start();
    const auto buttons = window().findChild<QToolBar *>(QStringLiteral("ToolBar1"))->findChildren<QToolButton *>();
    int checked = 0;
    for (const mainmenu::ToolButton &spec : mainmenu::toolButtons()) {
        SCOPED_TRACE(spec.name);
        QToolButton *button = window().mainMenu().button(QLatin1String(spec.name));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(buttons.contains(button));
        EXPECT_EQ(button->toolTip(), QLatin1String(spec.hint));
        EXPECT_FALSE(button->icon().isNull());
        // Disabled or not, the picture is there: both looks are taken.
        for (bool enabled : { true, false }) {
            button->setEnabled(enabled);
            EXPECT_GT(pixelsOffBackground(shotOf(button)), 80) << (enabled ? "enabled" : "disabled");
        }
        ++checked;
    }
    EXPECT_EQ(checked, 11);
    window().EnableMenusByRights();
    // The other tool buttons of the window (the top panel's) are not blank either.
    for (QToolButton *button : window().findChildren<QToolButton *>()) {
        if (!button->isVisibleTo(&window()) || buttons.contains(button))
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_GT(pixelsOffBackground(shotOf(button)), 20);
    }
}

TEST_F(MainWindowShot, AFullLiveListShowsEveryFixedWidthValueWhole)
{
    start();
    // Only the rows below are in the list: nothing the live intake takes
    // meanwhile may push them down.
    window().OnlineTimer()->stop();
    LiveTransactionGrid *grid = window().monitor().OnlineTransactionScreen();
    // The widest values the columns hold: the last day of the year, card
    // numbers of ten digits, two-digit bus, unit and reader.
    for (int i = 0; i < 200; ++i)
        window().monitor().AddOnline(liveRecord(QStringLiteral("Ca"),
            QStringLiteral("23:58:%1").arg(i % 60, 2, 10, QLatin1Char('0')), [i](OnlineTransactionRecord &r) {
                r.Date = QStringLiteral("2026/12/%1").arg(i % 2 ? 31 : 18);
                r.Card = QStringLiteral("%1").arg(i % 2 ? 100 : 8888888888LL, 10, 10, QLatin1Char('0'));
                r.Bus = QStringLiteral("08");
                r.Unit = QStringLiteral("28");
                r.Reader = QStringLiteral("08");
            }));
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 200);
    grid->scrollToTop();
    drawPlain(grid);

    for (const int column :
        { LiveTransactionModel::DateColumn, LiveTransactionModel::TimeColumn, LiveTransactionModel::BusColumn,
            LiveTransactionModel::AddrColumn, LiveTransactionModel::ReaderColumn, LiveTransactionModel::CardColumn }) {
        SCOPED_TRACE(column);
        const int width = grid->columnWidth(column);
        for (int row = 0; row < 6; ++row)
            expectDrawnWhole(grid, grid->model()->index(row, column));
        // The header as well.
        const QString header = grid->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(2 + QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(header), width - 1);
    }
}

TEST_F(MainWindowShot, ALiveListShowsTheLongestTransactionTextsWhole)
{
    start();
    // Only the rows below are in the lists.
    window().OnlineTimer()->stop();
    // Descriptions of the code table's longest, two of them wide in most fonts.
    const QStringList descriptions { QStringLiteral("Master F/Print Log In Time Out"),
        QStringLiteral("Card Data (Auto-Import Failed)"), QStringLiteral("Update Card Flr Access(Failed)") };
    for (LiveTransactionGrid *grid :
        { window().monitor().OnlineTransactionScreen(), window().monitor().OnlineAlarmMonitor() }) {
        SCOPED_TRACE(grid->objectName().toStdString());
        QTabWidget *pages = window().OnlinePages();
        for (int p = 0; p < pages->count(); ++p)
            if (pages->widget(p)->isAncestorOf(grid))
                pages->setCurrentIndex(p);
        auto *model = qobject_cast<LiveTransactionModel *>(grid->model());
        model->Clear();
        for (const QString &description : descriptions)
            model->Append(liveRecord(QStringLiteral("Ca"), QStringLiteral("08:15:30"),
                [&](OnlineTransactionRecord &r) { r.Description = description; }));
        drawPlain(grid);
        const int column = LiveTransactionModel::TransactionColumn;
        EXPECT_GE(grid->columnWidth(column), LiveTransactionModel::Widths[column]);
        for (int row = 0; row < descriptions.size(); ++row) {
            const QModelIndex index = model->index(row, column);
            EXPECT_EQ(index.data().toString(), QStringLiteral("(Ca) ") + descriptions.at(row));
            expectDrawnWhole(grid, index);
        }
    }
}

// Every column title of the lists the window shows, in the header's font, and
// never narrower than the width the list was drawn with.
TEST_F(MainWindowShot, TheListsColumnTitlesFitTheirColumns)
{
    start();
    struct Case
    {
        QTableView *grid;
        std::vector<std::pair<const char *, int>> columns;
    };
    const Case cases[] = {
        { window().doorLists().ControllerListGrid(),
            { { "Item", 30 }, { "Controller Name", 160 }, { "Installed", 50 }, { "Bus No", 50 }, { "Unit No", 50 },
                { "Status", 55 }, { "Site Type", 70 }, { "Site Code", 80 }, { "Connection", 70 },
                { "Controller Type", 100 }, { "Mode", 65 } } },
        { window().doorLists().DoorListGrid(),
            { { "Item", 30 }, { "Door Name", 90 }, { "Description", 170 }, { "Bus No", 60 }, { "Unit No", 60 },
                { "Door No", 60 }, { "Alarm", 80 } } },
        { window().monitor().OnlineTransactionScreen(),
            { { "Date", 65 }, { "Time", 55 }, { "Controller Name", 80 }, { "Door Name", 80 }, { "Bus", 30 },
                { "Addr", 30 }, { "Door", 30 }, { "Card No", 70 }, { "Card Name", 140 }, { "Transactions", 200 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString());
        c.grid->grab();
        const QHeaderView *header = c.grid->horizontalHeader();
        ASSERT_EQ(header->count(), int(c.columns.size()));
        for (int s = 0; s < header->count(); ++s) {
            SCOPED_TRACE(c.columns[size_t(s)].first);
            EXPECT_EQ(SectionTitle(header, s), QLatin1String(c.columns[size_t(s)].first));
            EXPECT_GE(header->sectionSize(s), SectionTitleNeed(header, s));
            EXPECT_GE(header->sectionSize(s), c.columns[size_t(s)].second);
        }
    }
}

TEST_F(MainWindowShot, TheFloorPlanToolBarFitsTheWindowAtItsFirstSize)
{
    start();
    // Its first size, as far as the screen holds it (the test screen is 800 wide).
    const QRect area = window().screen()->availableGeometry();
    const QSize frame = window().frameGeometry().size() - window().size();
    EXPECT_EQ(window().size(), QSize(1000, 700).boundedTo(area.size() - frame));
    EXPECT_TRUE(area.contains(window().frameGeometry()));
    auto *pages = window().OnlinePages();
    pages->setCurrentWidget(pages->findChild<QWidget *>(QStringLiteral("OnlineFloorPlan")));
    QCoreApplication::processEvents();
    auto *panel = window().findChild<QWidget *>(QStringLiteral("MapTopPanel"));
    ASSERT_NE(panel, nullptr);
    const QRect page = pages->currentWidget()->rect();
    EXPECT_TRUE(page.contains(QRect(panel->mapTo(pages->currentWidget(), QPoint(0, 0)), panel->size())));
    for (const char *name : { "MapID", "nbFirst", "nbPrior", "nbNext", "nbLast", "DBEdit1", "TextMsg" }) {
        SCOPED_TRACE(name);
        auto *control = panel->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(control, nullptr);
        const QRect where(control->mapTo(panel, QPoint(0, 0)), control->size());
        EXPECT_TRUE(panel->contentsRect().contains(where))
            << where.x() << "," << where.y() << " " << where.width() << "x" << where.height();
        EXPECT_GE(control->height(), control->minimumSizeHint().height());
        EXPECT_GE(control->width(), control->minimumSizeHint().width());
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            EXPECT_FALSE(button->icon().isNull() && button->text().isEmpty());
            EXPECT_GT(pixelsOffBackground(shotOf(button)), 20);
        }
    }
}

// The pages laid out at a size the window had before it was fitted to the
// screen, or one larger still, with any page in front: the card tab arranged
// and the floor plan's size told (as the clock does every second) at that
// size take no smallest size from it, and the window stays on the screen.
TEST_F(MainWindowShot, TheWindowFitsTheScreenWhateverSizeItsPagesWereLaidOutAt)
{
    start();
    const QRect area = window().screen()->availableGeometry();
    const QSize frame = window().frameGeometry().size() - window().size();
    auto *pages = window().OnlinePages();
    const QSize fitted = window().size();
    for (const char *front : { "OnlineCardPage", "OnlineFloorPlan", "OnlineTransactionPage" }) {
        pages->setCurrentWidget(pages->findChild<QWidget *>(QLatin1String(front)));
        QCoreApplication::processEvents();
        for (const QSize at : { QSize(1000, 700), area.size() + QSize(600, 400) }) {
            SCOPED_TRACE(std::string(front) + " " + std::to_string(at.width()) + "x" + std::to_string(at.height()));
            pages->resize(at);
            window().floorPlan().MapPanel()->resize(at);
            window().ArrangeCardTab();
            window().TimeTimerTimer();
            QCoreApplication::processEvents();
            const QSize smallest = window().minimumSizeHint();
            EXPECT_EQ(smallest.boundedTo(area.size() - frame), smallest)
                << smallest.width() << "x" << smallest.height();
            EXPECT_EQ(window().size(), fitted) << window().width() << "x" << window().height();
            EXPECT_TRUE(area.contains(window().frameGeometry()))
                << window().frameGeometry().width() << "x" << window().frameGeometry().height();
        }
    }
}

// The online photo window opens over the pages, where it covers no menu, no
// tool bar and none of the top panel's commands, inside the screen; it stays
// above the main window only, so that a form opened over the main window
// (the card user form, its file dialog) comes above it.
TEST_F(MainWindowShot, ThePhotoWindowOpensOverThePagesAndStaysAboveTheMainWindowOnly)
{
    start();
    auto *photo = qobject_cast<TOnlinePhotoForm *>(station().onlinePhotoForm());
    ASSERT_NE(photo, nullptr);
    photo->setCountdownInterval(3600 * 1000);
    window().OnlinePhotoButtonClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(photo, kHangBoundMs));
    EXPECT_EQ(photo->parentWidget(), &window());
    EXPECT_FALSE(photo->windowFlags() & Qt::WindowStaysOnTopHint);
    const QRect frame = photo->frameGeometry();
    EXPECT_TRUE(window().screen()->availableGeometry().contains(frame));
    QList<QWidget *> commands { window().menuBar(), window().findChild<QWidget *>(QStringLiteral("TopPanel")) };
    for (QToolBar *bar : window().findChildren<QToolBar *>())
        commands << bar;
    for (QWidget *command : commands) {
        ASSERT_NE(command, nullptr);
        SCOPED_TRACE(command->objectName().toStdString());
        EXPECT_FALSE(frame.intersects(QRect(command->mapToGlobal(QPoint(0, 0)), command->size())));
    }
    const QWidget *pages = window().OnlinePages();
    EXPECT_TRUE(QRect(pages->mapToGlobal(QPoint(0, 0)), pages->size()).contains(frame));
    photo->close();
}

} // namespace
