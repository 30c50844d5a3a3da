#pragma once
// "Department Setting": the department names the card users and software
// users are given. Not downloaded to the controllers.

#include "setup/NameDescSetupForm.h"

class TfrmDept : public NameDescSetupForm
{
    Q_OBJECT
public:
    explicit TfrmDept(QWidget *owner = nullptr);
};
