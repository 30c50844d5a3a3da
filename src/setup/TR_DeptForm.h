#pragma once
// "Department Setting Report": the listing of the departments selected in the
// report options dialog.

#include "setup/NameDescListing.h"

class TR_DeptForm : public NameDescListing
{
    Q_OBJECT
public:
    TR_DeptForm(DbfQuery &qryWork, QObject *owner = nullptr);
};
