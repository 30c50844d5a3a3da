#include "ui/UserInterface.h"

#include "store/SystemSound.h"
#include "ui/DialogMessageService.h"

#include <QApplication>

void InstallUserInterface()
{
    static DialogMessageService dialogs;
    MessageService::setCurrent(&dialogs);
    SetPlainBeep([] { QApplication::beep(); });
}
