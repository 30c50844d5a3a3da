#pragma once
// The one way the station asks or tells the operator something in a box.
// ShowMessageBox and AskYesNo hand their lines to the installed service: in
// the program that is the dialog service of the ui layer (the OK and Yes/No
// boxes), which main() installs; in tests a ScriptedMessageService that
// records every box and answers from a script. With no service installed (a
// program or test of the lower layers, which has no windows) a box's text
// goes to the warning log and a question is answered Cancel, as a box left
// alone until its countdown ends is.

#include <QString>

class QWidget;

// The two text lines of a box.
struct TMsgBoxRec
{
    QString Line1;
    QString Line2;
};

// Results of AskYesNo (the modal results of the box).
enum MsgBoxResult : int { mrCancel = 2, mrYes = 6, mrNo = 7 };

class MessageService
{
public:
    virtual ~MessageService() = default;
    // Lines arrive untranslated; the service translates them.
    virtual void showMessageBox(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) = 0;
    virtual int askYesNo(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) = 0;
    // The plain warning beep that goes with a notice in a panel rather than a
    // box; PlainBeep() (store/SystemSound.h) unless a service does otherwise.
    virtual void messageBeep();

    // The installed service; the warning log service while none is.
    static MessageService &current();
    // Installs a service (not owned) and gives back the one it replaces
    // (nullptr: none), so that a temporary service can put it back; nullptr
    // leaves none installed.
    static MessageService *setCurrent(MessageService *service);
};

// Kind 1 error look, anything else information look (callers use 2).
void ShowMessageBox(const QString &title, TMsgBoxRec lines, quint8 kind, QWidget *owner = nullptr);
// Kind 0 warning look, anything else query look (callers use 3). Returns
// mrYes, mrNo or mrCancel (the box closed itself or was closed).
int AskYesNo(const QString &title, TMsgBoxRec lines, quint8 kind, QWidget *owner = nullptr);

// The product name every caller passes as the title.
inline QString ProductName()
{
    return QStringLiteral("Portalis");
}

// The warning beep, through the installed service.
void MessageBeep();

// Shorthands for the two most common boxes: "Error :" with a message, and a
// piece of information.
void ShowError(const QString &message, QWidget *owner = nullptr);
void ShowInfo(const QString &line1, const QString &line2 = QString(), QWidget *owner = nullptr);
