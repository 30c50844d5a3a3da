#include "ui/FormParts.h"

#include "ui/WindowsOnScreen.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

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
    const QScreen *s = window->screen();
    if (!s)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    window->move(frame.topLeft());
    KeepWindowOnScreen(window);
}

QWidget *ScrolledContent(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The page's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll->viewport());
    content->setObjectName(page->objectName() + QStringLiteral("Content"));
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return content;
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

void KeepDigitsOnly(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}
