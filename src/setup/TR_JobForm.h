#pragma once
// "Job Title Setting Report": the listing of the job titles selected in the
// report options dialog.

#include "setup/NameDescListing.h"

class TR_JobForm : public NameDescListing
{
    Q_OBJECT
public:
    TR_JobForm(DbfQuery &qryWork, QObject *owner = nullptr);
};
