#pragma once
// The message service of the running program: shows the OK and Yes/No boxes.

#include "store/MessageService.h"

class DialogMessageService : public MessageService
{
public:
    void showMessageBox(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) override;
    int askYesNo(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) override;
};
