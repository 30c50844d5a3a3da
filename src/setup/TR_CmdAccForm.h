#pragma once
// "Command Accessibility Setting Report": the listing of the roles selected
// in the report options dialog.

#include "setup/NameDescListing.h"

class TR_CmdAccForm : public NameDescListing
{
    Q_OBJECT
public:
    TR_CmdAccForm(DbfQuery &qryWork, QObject *owner = nullptr);
};
