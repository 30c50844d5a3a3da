#include "ui/FormParts.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>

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
