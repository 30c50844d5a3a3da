#pragma once
// The small window behind which the station rebuilds the communication
// object's card holder table after log-in: "Loading Card User List", the card
// number of each card user as it goes, a bar over all of them, and at the end
// how many were read. It does the whole load as soon as it is shown and closes
// itself; TCommSys::ShowLoadCardHolders shows it modally with the poll threads
// held, once InstallLoadCardHolderForm has put it behind the communication
// object's hook.

#include "comm/forms/LoadingWindow.h"

class TKitMemDB;

class TLoadCardHolderForm : public LoadingWindow
{
    Q_OBJECT
public:
    explicit TLoadCardHolderForm(QWidget *owner = nullptr);

    // The table to fill; set before the window is shown.
    void SetCardHolderTable(TKitMemDB *table) { m_cardHolders = table; }

    // How long the final count stays on screen before the window closes
    // itself (1000 ms).
    static void setCloseDelay(int ms);

public slots:
    // Loads the card holders from the data module's card user table and
    // closes the window; an engine error is shown in an error box first.
    void FormActivate() override;

private:
    TKitMemDB *m_cardHolders = nullptr;
};

// Puts the window behind the card holder loading of the communication object
// (SetCardHolderLoadWindow in comm/commsys/CardHolderLoader.h); main() calls
// it at start-up.
void InstallLoadCardHolderForm();
