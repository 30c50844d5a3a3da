#pragma once
// What the station's small modal prompts share (the find dialog, the data
// picker, the date and time prompts, the transaction type list, the result
// viewer, the report options): a dialog owned by its opener, a fixed-size
// window with a plain border and only the system menu unless it is made
// resizable, centred on the screen, which applies the chosen language to
// itself each time it is shown. The OK and Cancel buttons answer to Enter and
// Esc; exec() gives QDialog::Accepted (1) for OK.

#include "ui/FormDialog.h"

#include <functional>

class QDateEdit;
class QPushButton;

class PromptDialog : public FormDialog
{
    Q_OBJECT
public:
    enum Frame { FixedFrame, ResizableFrame, MaximizableFrame };

protected:
    PromptDialog(QWidget *owner, Frame frame = FixedFrame, bool centred = true);

    // "&OK" (default button) and "&Cancel" (rejects), named bbnOK and
    // bbnCancel. OK first refuses a box left showing what it cannot take,
    // naming it (EntriesHoldWhatTheyShow), then runs onOk: by default it
    // accepts; a dialog that handles OK itself passes its handler.
    QPushButton *makeOkButton(std::function<void()> onOk = {});
    QPushButton *makeCancelButton();
    // A date picker as the date prompts have it: the long date format, a
    // drop-down calendar, 1 January 1900 to 31 December 2099, today's date.
    QDateEdit *makeDatePicker(const char *name);

    // Called each time the dialog is shown, after it has been centred. The
    // default applies the language.
    virtual void FormShow();

    void showEvent(QShowEvent *event) override;

private:
    bool m_centred;
};
