/*
 * Builds the command accessibility listing by handing its title and query to NameDescListing.
 */
#include "setup/TR_CmdAccForm.h"

TR_CmdAccForm::TR_CmdAccForm(DbfQuery &qryWork, QObject *owner)
    : NameDescListing(QStringLiteral("Command Accessibility Setting Report"), qryWork, owner)
{
    setObjectName(QStringLiteral("R_CmdAccForm"));
}
