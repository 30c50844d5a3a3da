#pragma once
// The base of the station's forms and dialogs, for one thing every form needs
// at its end. A form destroyed while it is shown is hidden by QDialog's
// destructor; the focus then leaves the edit that had it, and the edit ends
// its editing (editingFinished of a line edit, a date picker, a spin box). By
// then the form's own part is destroyed, so none of its slots may answer.
// This destructor, the last one before QDialog's, cuts every
// connection from the form's controls to the form first: no slot of a form
// runs from its base classes' destructors, whatever control it listens to.

#include <QDialog>

class FormDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FormDialog(QWidget *owner = nullptr, Qt::WindowFlags flags = {});
    ~FormDialog() override;
};
