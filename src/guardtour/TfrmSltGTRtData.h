#pragma once
// "Guard Tour Route Set List": the guard tour picker over Kx7GTROUTE. Columns: "Tag Name", "Description", "Controller", "Bus No", "Unit No", "Count".
// Add New (item right (4, 3, 2)) opens the setup form registered for the table.

#include "ui/TfrmSelData.h"

class TfrmSltGTRtData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltGTRtData(QWidget *owner = nullptr);
};
