#pragma once
// "Event Relay List": the picker of an event relay setting for the controller
// forms, with each setting's duration beside its name and description.

#include "ui/TfrmSelData.h"

class TfrmSltEvnData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltEvnData(QWidget *owner = nullptr);
};
