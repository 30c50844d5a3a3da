#pragma once
// "Job Title Setting": the job titles the card users and software users are
// given; the department form's twin. Not downloaded to the controllers.

#include "setup/NameDescSetupForm.h"

class TfrmJob : public NameDescSetupForm
{
    Q_OBJECT
public:
    explicit TfrmJob(QWidget *owner = nullptr);
};
