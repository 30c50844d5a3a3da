#pragma once
// "Guard Tour Time Set List": the guard tour picker over Kx7GTTIMER. Columns: "Tag Name", "Description" and the windows "Set #1" to "Set #8".
// Add New (item right (4, 3, 1)) opens the setup form registered for the table.

#include "ui/TfrmSelData.h"

class TfrmSltGTTsData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltGTTsData(QWidget *owner = nullptr);
};
