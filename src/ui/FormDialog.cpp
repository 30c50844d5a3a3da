#include "ui/FormDialog.h"

FormDialog::FormDialog(QWidget *owner, Qt::WindowFlags flags)
    : QDialog(owner, flags)
{ }

FormDialog::~FormDialog()
{
    // Connections to the form whose context is the form (lambdas included)
    // are the ones cut; a control's connections to other controls go on.
    QObject::disconnect(this, nullptr, this, nullptr);
    for (QObject *control : findChildren<QObject *>())
        QObject::disconnect(control, nullptr, this, nullptr);
}
