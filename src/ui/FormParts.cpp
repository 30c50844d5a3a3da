#include "ui/FormParts.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

QLabel *MakeMessagePanel(QWidget *parent, const char *objectName, int minimumHeight)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(objectName));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumHeight(minimumHeight);
    return panel;
}

QLabel *MakeBuddyLabel(const char *name, const char *text, QWidget *buddy)
{
    auto *l = new QLabel(QLatin1String(text));
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

void CenterOnScreen(QWidget *window)
{
    if (QScreen *s = window->screen())
        window->move(s->availableGeometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

QTabWidget *MakeSetupPages(QWidget *parent, const QString &name, QWidget *&setupPage)
{
    auto *pages = new QTabWidget(parent);
    pages->setObjectName(name);
    QFont bold = pages->tabBar()->font();
    bold.setBold(true);
    pages->tabBar()->setFont(bold);
    setupPage = new QWidget(pages);
    setupPage->setObjectName(QStringLiteral("tbsSetup"));
    pages->addTab(setupPage, QStringLiteral("S&etup"));
    return pages;
}
