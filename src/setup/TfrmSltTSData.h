#pragma once
// "Time Set List": the picker through which a form chooses a time set (the
// time zone form's day buttons, and other subsystems through the opener
// registry as "TfrmSltTSData"). Columns "Time Set", "Description" and the
// three intervals "Set #1" to "Set #3". Add New (item right (2, 1, 1)) opens
// the time set form, after which the time set cache is reloaded.

#include "ui/TfrmSelData.h"

class TfrmSltTSData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltTSData(QWidget *owner = nullptr);
};
