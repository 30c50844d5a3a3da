#pragma once
// "Holiday Type II Setting Report": the listing of the holidays of type II
// selected in the report options dialog.

#include "setup/HolidayListing.h"

class TR_Holiday2Form : public HolidayListing
{
    Q_OBJECT
public:
    TR_Holiday2Form(DbfQuery &qryWork, QObject *owner = nullptr);
};
