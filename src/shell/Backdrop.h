#pragma once
// The picture behind the login dialog and the about box: a label that fills
// its window whatever the window's size and stays behind the window's other
// controls.

#include <QLabel>

class Backdrop : public QLabel
{
    Q_OBJECT
public:
    Backdrop(QWidget *window, const char *objectName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
