/*
 * Sets the general picker up for one of two name tables. Pick is the complete path: it makes the
 * form, binds it to a list before running it and reads T_NAME from the chosen row.
 */
#include "ui/TSltTagDescForm.h"

#include "store/Translate.h"

TSltTagDescForm::TSltTagDescForm(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("SltTagDescForm"));
    setWindowTitle(QStringLiteral("Data List"));
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") } });
    setSearchVisible(false);
}

void TSltTagDescForm::bindTo(List list, const QString &currentName)
{
    // Any value other than Departments is treated as the job title list, so a new List value needs
    // its own case here.
    const bool departments = list == List::Departments;
    setWindowTitle(Translate(departments ? QStringLiteral("Department List") : QStringLiteral("Job Title List")));
    TableName = departments ? QStringLiteral("Kx7DEPART.DBF") : QStringLiteral("Kx7JOB.DBF");
    SortFieldName = QStringLiteral("T_NAME");
    StartValue = currentName;
    StartMatch = departments ? Match::Nearest : Match::Exact;
}

std::optional<QString> TSltTagDescForm::Pick(List list, const QString &currentName, QWidget *owner)
{
    TSltTagDescForm form(owner);
    form.bindTo(list, currentName);
    // OK alone is not enough: with a closed table or no current record there is no name to read,
    // and the result is empty as on Cancel.
    if (form.exec() != QDialog::Accepted || !form.tblSelData().isOpen() || !form.tblSelData().hasRecord())
        return std::nullopt;
    return form.fieldValue(QStringLiteral("T_NAME"));
}
