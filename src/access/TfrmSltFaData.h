#pragma once
// "Floor Accessibility List": the picker of a floor access level for the card
// forms. Its Add New opens the floor access form, by the right of that form
// in the hardware setting menu.

#include "ui/TfrmSelData.h"

class TfrmSltFaData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltFaData(QWidget *owner = nullptr);
};
