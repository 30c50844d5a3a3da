// The main window as the operator first sees it, taken offscreen: every tool
// button shows a picture (and keeps its hint), a full live list shows its
// dates, times, numbers and card numbers whole, and the floor plan page's
// tool bar fits the window at its first size.

#include "HangBound.h"
#include "LiveRecord.h"
#include "StartupStation.h"

#include "shell/LiveTransactionGrid.h"
#include "shell/LiveTransactionModel.h"
#include "shell/MainMenu.h"
#include "shell/MainMenuData.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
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

// The rightmost column of a picture where a pixel has the colour, -1 when none has.
int rightmostOf(const QImage &image, const QColor &colour)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == colour)
                return x;
    return -1;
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
    // No antialiasing: a text pixel has the row's text colour exactly.
    QFont font = grid->font();
    font.setStyleStrategy(QFont::NoAntialias);
    grid->setFont(font);
    grid->clearSelection();
    QCoreApplication::processEvents();

    const QFontMetrics metrics(grid->font());
    const QColor lime(0, 255, 0);
    for (const int column :
        { LiveTransactionModel::DateColumn, LiveTransactionModel::TimeColumn, LiveTransactionModel::BusColumn,
            LiveTransactionModel::AddrColumn, LiveTransactionModel::ReaderColumn, LiveTransactionModel::CardColumn }) {
        SCOPED_TRACE(column);
        const int width = grid->columnWidth(column);
        for (int row = 0; row < 6; ++row) {
            const QModelIndex index = grid->model()->index(row, column);
            const QString text = index.data().toString();
            // What the font needs, from where the text starts, fits the cell.
            EXPECT_LE(2 + metrics.horizontalAdvance(text), width - 1) << text.toStdString();
            // And as drawn: the text ends before the cell does, so nothing was cut.
            const QRect cell = grid->visualRect(index);
            const QImage drawn = shotOf(grid->viewport()).copy(cell);
            const int right = rightmostOf(drawn, lime);
            EXPECT_GE(right, 0) << text.toStdString();
            EXPECT_LT(right, cell.width() - 2) << text.toStdString();
        }
        // The header as well.
        const QString header = grid->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(2 + QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(header), width - 1);
    }
}

TEST_F(MainWindowShot, TheFloorPlanToolBarFitsTheWindowAtItsFirstSize)
{
    start();
    EXPECT_EQ(window().size(), QSize(1000, 700));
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

} // namespace
