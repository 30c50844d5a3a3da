/*
 * Makes a label that its parent, when one is given, deletes; the object name lets findChild and
 * style sheets reach it.
 */
#include "store/MessagePanel.h"

#include <QFrame>
#include <QLabel>

QLabel *MakeMessagePanel(QWidget *parent, const char *objectName, int minimumHeight)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(objectName));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumHeight(minimumHeight);
    return panel;
}
