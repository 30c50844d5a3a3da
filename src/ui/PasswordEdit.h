#pragma once
// A password edit as the station's forms have it: every character typed is
// shown as an at sign.

#include <QLineEdit>

class PasswordEdit : public QLineEdit
{
    Q_OBJECT
public:
    PasswordEdit(QWidget *parent, const char *objectName, int maxLength);
};
