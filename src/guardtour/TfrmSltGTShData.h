#pragma once
// "Guard Tour Shift Set List": the guard tour picker over Kx7GTSHIFT. Columns: "Tag Name", "Description", "GT Time Set", "GT Route Set".
// Add New (item right (4, 3, 3)) opens the setup form registered for the table.

#include "ui/TfrmSelData.h"

class TfrmSltGTShData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltGTShData(QWidget *owner = nullptr);
};
