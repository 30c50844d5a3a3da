#include "setup/TR_Holiday1Form.h"

TR_Holiday1Form::TR_Holiday1Form(DbfQuery &qryWork, QObject *owner)
    : HolidayListing(QStringLiteral("Holiday Type I Setting Report"), qryWork, owner)
{
    setObjectName(QStringLiteral("R_Holiday1Form"));
}
