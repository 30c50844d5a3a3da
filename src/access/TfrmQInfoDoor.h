#pragma once
// "Door Setting" for one door, opened from the live door list and from door
// operations on the door of the name they give (ExecFor): the
// door form's four pages, formats, locks and interlocks (DoorPages) in a
// one-row dialog (OneRowDialog: Close, Modify, Report and Upload only). It
// shows and modifies that one door and never moves the table; the tag name,
// the controller and the door number are never writable.
//
// Beside the door form's rules: a fingerprint door shows "Lock Release" and
// "0000" as its emergency mode and PIN whatever is stored; Use Common PIN
// turned Yes also turns Card + PIN Mode off with its zone, and the card + PIN
// zone chosen sets Card + PIN Mode; the standard door record carries the
// stored auto-lock release time zone.

#include "access/DoorPages.h"
#include "kit/OneRowDialog.h"

class QLineEdit;
class QTabWidget;

class TfrmQInfoDoor : public OneRowDialog, protected DoorPages
{
    Q_OBJECT
public:
    explicit TfrmQInfoDoor(QWidget *owner = nullptr);

    QTabWidget *pgcDoor() const { return m_pageControl; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    bool fingerprintFlag() const { return m_fingerprint; }
    bool liftFlag() const { return m_lift; }

public slots:
    // The door to its own controller: the standard or lift record, or the fingerprint record.
    void SendDoorParams();
    void SendFPDoorParams();

protected:
    void ShowRow() override;
    void SetEditMode(bool editing) override;
    void WriteRow(StationTable &t) override;
    void Upload() override;
};
