#pragma once
// "Holiday Type I Setting Report": the listing of the holidays of type I
// selected in the report options dialog.

#include "setup/HolidayListing.h"

class TR_Holiday1Form : public HolidayListing
{
    Q_OBJECT
public:
    TR_Holiday1Form(DbfQuery &qryWork, QObject *owner = nullptr);
};
