/*
 * Builds the type II holiday listing by handing its title and query to HolidayListing.
 */
#include "setup/TR_Holiday2Form.h"

TR_Holiday2Form::TR_Holiday2Form(DbfQuery &qryWork, QObject *owner)
    : HolidayListing(QStringLiteral("Holiday Type II Setting Report"), qryWork, owner)
{
    setObjectName(QStringLiteral("R_Holiday2Form"));
}
