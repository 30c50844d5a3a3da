#pragma once
// The window system shows a form again when a window that covered it (a
// report preview, a box) goes away, or when it is restored: a spontaneous
// show event, which is no new opening of the form.

#include <QShowEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

inline void showAgainByTheWindowSystem(QWidget &form)
{
    QShowEvent shown;
    QSpontaneKeyEvent::setSpontaneous(&shown);
    static_cast<QObject &>(form).event(&shown);
}
