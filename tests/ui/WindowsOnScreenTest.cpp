// Windows shown offscreen where they would stand partly off the screen: each
// one ends up inside the screen's available area, as small as that area where
// it was larger (unless its smallest size is larger still), and a window
// that grows while it is shown moves back inside.

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

TEST(WindowsOnScreen, EveryWindowIsShownInsideTheAvailableArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        const char *name;
        std::function<std::unique_ptr<QWidget>()> make;
        // Run once the window is shown.
        std::function<void(QWidget &)> shown;
        QSize size; // as shown; empty: as made
    } cases[] = {
        { "larger than the area",
            [&] {
                auto w = std::make_unique<QWidget>();
                w->resize(area.size() + QSize(200, 150));
                return w;
            },
            {}, area.size() },
        { "past the right and bottom edges",
            [&] {
                auto w = std::make_unique<QDialog>();
                w->resize(300, 200);
                w->move(area.bottomRight() - QPoint(100, 50));
                return w;
            },
            {}, {} },
        { "past the left and top edges",
            [&] {
                auto w = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
                w->resize(220, 251);
                w->move(area.topLeft() - QPoint(150, 80));
                return w;
            },
            {}, {} },
        { "grown while shown",
            [&] {
                auto w = std::make_unique<QWidget>(nullptr, Qt::Tool);
                w->resize(220, 251);
                w->move(area.left() + 10, area.bottom() - 260);
                return w;
            },
            [](QWidget &w) { w.resize(w.width(), w.height() + 80); }, QSize(220, 331) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.make();
        const QSize made = window->size();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (c.shown)
            c.shown(*window);
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        const QSize expected = c.size.isEmpty() ? made : c.size;
        EXPECT_LE(window->width(), expected.width());
        EXPECT_LE(window->height(), expected.height());
        EXPECT_GE(window->width(), expected.width() - 10) << "only the frame taken off";
        EXPECT_GE(window->height(), expected.height() - 40) << "only the frame taken off";
    }
}

} // namespace
