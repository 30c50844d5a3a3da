#pragma once
// "Door Accessibility List": the picker from which the card user forms and
// the card quick setting choose a card's door access level (through the
// opener registry as "TfrmSltAccData", with the level they show as the start
// value). Beside number and description it lists the validity day/month/year.
// Add New (item right (1, 3, 3)) opens the access level form, after which
// the access group cache is reloaded. Unlike the other pickers it opens at
// its own place on the screen, not centred.

#include "ui/TfrmSelData.h"

class TfrmSltAccData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltAccData(QWidget *owner = nullptr);

protected:
    void FormShow() override;
};
