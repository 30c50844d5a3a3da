/*
 * Builds the department listing by handing its title and query to NameDescListing.
 */
#include "setup/TR_DeptForm.h"

TR_DeptForm::TR_DeptForm(DbfQuery &qryWork, QObject *owner)
    : NameDescListing(QStringLiteral("Department Setting Report"), qryWork, owner)
{
    setObjectName(QStringLiteral("R_DeptForm"));
}
