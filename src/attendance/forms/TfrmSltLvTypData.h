#pragma once
// "Leave Type List": the picker of a leave type for the leave application
// and the leave report. On OK the opener reads T_NAME and T_LTYPE of the row
// chosen (fieldValue); with no leave types both are empty, which the opener
// takes as no name and "No". "&Add New" opens the leave type form, enabled
// by the rights digit of the leave menu's "Leave &Type" button.

#include "ui/TfrmSelData.h"

class TfrmSltLvTypData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltLvTypData(QWidget *owner = nullptr);
};
