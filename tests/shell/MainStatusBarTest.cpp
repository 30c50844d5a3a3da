// The main window's status bar on its own: where each poll thread's report
// lands, in which colour.

#include "shell/MainStatusBar.h"

#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

TEST(MainStatusBarTest, EachBusReportsOnItsOwnPanelYellowWhenTheUnitAnsweredRedWhenNot)
{
    QMainWindow window;
    auto *bar = new MainStatusBar(&window);
    const struct
    {
        // Zero-based: bus 0 reports on ScanPanel1 and bus 1 on ScanPanel2.
        int bus;
        int unit;
        bool online;
        QLabel *panel;
        QLabel *other;
        // The unit is padded to two digits between one leading and two trailing spaces, so unit 1
        // gives " 01  ".
        const char *text;
        QColor colour;
    } cases[] = {
        { 0, 1, true, bar->ScanPanel1(), bar->ScanPanel2(), " 01  ", Qt::yellow },
        { 0, 12, false, bar->ScanPanel1(), bar->ScanPanel2(), " 12  ", Qt::red },
        { 1, 31, true, bar->ScanPanel2(), bar->ScanPanel1(), " 31  ", Qt::yellow },
        { 1, 2, false, bar->ScanPanel2(), bar->ScanPanel1(), " 02  ", Qt::red },
    };
    // All cases share one bar, so the second must turn ScanPanel1 from yellow to red.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Read before the call because earlier cases leave text behind: the third finds " 12  " on
        // ScanPanel1 and must not change it.
        const QString otherText = c.other->text();
        bar->showScan(c.bus, c.unit, c.online);
        EXPECT_EQ(c.panel->text(), QLatin1String(c.text));
        EXPECT_EQ(c.panel->palette().color(QPalette::WindowText), c.colour);
        EXPECT_EQ(c.panel->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(c.other->text(), otherText);
    }

    // Both numbers are padded to two digits, and no online flag is passed.
    bar->showSockScan(1, 7);
    EXPECT_EQ(bar->PanelSock()->text(), "01 - 07");
    EXPECT_EQ(bar->PanelSock()->palette().color(QPalette::WindowText), QColor(Qt::yellow));
}

} // namespace
