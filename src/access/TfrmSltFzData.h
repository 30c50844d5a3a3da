#pragma once
// "Floor Zone List": the picker of a floor zone for the floor access form,
// with each zone's six floor ranges beside its number and description. Its
// Add New opens the floor zone form, by the right of that form in the
// hardware setting menu.

#include "ui/TfrmSelData.h"

class TfrmSltFzData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltFzData(QWidget *owner = nullptr);
};
