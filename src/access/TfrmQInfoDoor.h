#pragma once
// "Door Setting" for one door, opened from the live door list and from door
// operations on the row of the door table their opener made current: the
// door form's four pages, formats, locks and interlocks (DoorPages) in a
// smaller window with Close, Modify, Report and Upload only. It shows and
// modifies that one door and never moves the table; the tag name, the
// controller and the door number are never writable.
//
// Beside the door form's rules: a fingerprint door shows "Lock Release" and
// "0000" as its emergency mode and PIN whatever is stored; Use Common PIN
// turned Yes also turns Card + PIN Mode off with its zone, and the card + PIN
// zone chosen sets Card + PIN Mode; the standard door record carries the
// stored auto-lock release time zone.

#include "access/DoorPages.h"
#include "store/HeldRow.h"
#include "ui/PromptDialog.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TfrmQInfoDoor : public PromptDialog, protected DoorPages
{
    Q_OBJECT
public:
    explicit TfrmQInfoDoor(QWidget *owner = nullptr);

    // The translated caption, set when the dialog is shown.
    QString BaseCaption;

    QFrame *pnlControl() const { return m_pnlControl; }
    QPushButton *bbnClose() const { return m_bbnClose; }
    QPushButton *bbnMod() const { return m_bbnMod; }
    QPushButton *bbnRep() const { return m_bbnRep; }
    QPushButton *bbnSend() const { return m_bbnSend; }
    QTabWidget *pgcDoor() const { return m_pageControl; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    bool fingerprintFlag() const { return m_fingerprint; }
    bool liftFlag() const { return m_lift; }

public slots:
    // Page Setup and the current row shown.
    void FormActivate();
    void bbnModClick();
    void bbnCloseClick();
    void bbnRepClick();
    void bbnSendClick();
    // The door to its own controller: the standard or lift record, or the fingerprint record.
    void SendDoorParams();
    void SendFPDoorParams();

protected:
    void FormShow() override;

private:
    void ShowDoorRecord();
    void SetEditMode(bool editing);
    bool SaveDoorRecord();
    void toBrowse();
    void sendDoor();
    bool hasDoor();
    // The door the opener put DoorTable on, held on the dialog's own handle
    // from its first use: whatever moves DoorTable while the dialog is open
    // cannot redirect what it writes or sends.
    StationTable &doors();
    // Back on the door held before a write or an upload; false, after
    // "No record found!", when the door has gone.
    bool findDoorAgain();

    QFrame *m_pnlControl = nullptr;
    QPushButton *m_bbnClose = nullptr;
    QPushButton *m_bbnMod = nullptr;
    QPushButton *m_bbnRep = nullptr;
    QPushButton *m_bbnSend = nullptr;
    HeldRow m_door { QStringLiteral("I_NAME"), QStringLiteral("T_NAME") };
    bool m_holdTried = false;
};
