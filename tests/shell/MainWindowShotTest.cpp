// The main window as the operator first sees it, taken offscreen: every tool
// button shows a picture (and keeps its hint).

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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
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

} // namespace
