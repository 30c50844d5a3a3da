#pragma once
// The message service of the running program: builds the OK box or the
// Yes/No box for each call, shows it modally and frees it on return.

#include "store/MessageService.h"

#include <memory>

class TOKMsgBox;
class TYesNoQueryBox;

class DialogMessageService : public MessageService
{
public:
    void showMessageBox(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) override;
    int askYesNo(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) override;

    // The boxes as they are filled before they are shown.
    static std::unique_ptr<TOKMsgBox> buildMessageBox(
        const QString &title, TMsgBoxRec lines, quint8 kind, QWidget *owner);
    static std::unique_ptr<TYesNoQueryBox> buildYesNoBox(
        const QString &title, TMsgBoxRec lines, quint8 kind, QWidget *owner);
    // The box's text: each non-blank line translated, joined with CR LF.
    static QString joinLines(TMsgBoxRec lines);
};
