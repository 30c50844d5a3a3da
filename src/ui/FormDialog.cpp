#include "ui/FormDialog.h"

FormDialog::FormDialog(QWidget *owner, Qt::WindowFlags flags)
    : QDialog(owner, flags)
{ }

FormDialog::~FormDialog()
{
    // What the controls connected to the form (lambdas with the form as their
    // context included) is cut; a control's connections to other objects go
    // on, and so do the watchers of the form's own signals (its destroyed).
    for (QObject *control : findChildren<QObject *>())
        QObject::disconnect(control, nullptr, this, nullptr);
}
