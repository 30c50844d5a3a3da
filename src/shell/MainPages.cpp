/*
 * Builds the tab pages from a small table and gives each a vertical layout, into which place()
 * later puts the widgets that fill it.
 */
#include "shell/MainPages.h"

#include <QVBoxLayout>

MainPages::MainPages(QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("OnlinePages"));
    // The rows must keep the order of the Page enum, because page() uses the enum value as the tab
    // index: Doors is 2, the third row.
    const struct
    {
        const char *name;
        const char *caption;
    } pages[] = {
        { "OnlineTransactionPage", "Latest Transaction List" },
        { "OnlineAlarmPage", "Latest Alarm List" },
        { "OnlineDoorPage", "Door List" },
        { "OnlineControllerPage", "Controller List" },
        { "OnlineFloorPlan", "Floor Plan" },
        { "OnlineCardPage", "Card User Transaction" },
    };
    for (const auto &p : pages) {
        auto *page = new QWidget(this);
        page->setObjectName(QLatin1String(p.name));
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(2, 2, 2, 2);
        addTab(page, QLatin1String(p.caption));
    }
}

void MainPages::place(Page which, QWidget *piece)
{
    page(which)->layout()->addWidget(piece);
}
