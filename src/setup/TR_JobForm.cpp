/*
 * Builds the job title listing by handing its title and query to NameDescListing.
 */
#include "setup/TR_JobForm.h"

TR_JobForm::TR_JobForm(DbfQuery &qryWork, QObject *owner)
    : NameDescListing(QStringLiteral("Job Title Setting Report"), qryWork, owner)
{
    setObjectName(QStringLiteral("R_JobForm"));
}
