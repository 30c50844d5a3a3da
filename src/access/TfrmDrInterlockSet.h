#pragma once
// "Door Interlocking Group Setting": up to five doors of one controller that
// its door interlocking opens one at a time, kept in Kx7DRINTER as groups
// "001" to "010". Every member door is marked in the door table (T_INTER the
// group, T_ILGM "Y"); a door already held by a group of its controller, or
// shown twice in the form, is refused. A group goes to its own controller
// only: download operation 50 sets it, 49 clears it.
//
// The door rows change only the form (DoorSlots) until Save, which writes
// the rows the operator changed since add or modify mode began
// (SavedDoorSlots) and compares them with the group as the file holds it to
// find the doors that joined or left the group. The overlap check looks at
// every stored group, the one being modified too, when a door is chosen, and
// again at Save at the groups other than this one.

#include "kit/SetupForm.h"

#include <array>

class NumberKey;
class RowUndo;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmDrInterlockSet : public SetupForm
{
    Q_OBJECT
public:
    static constexpr int kDoors = 5;

    struct DoorSlot
    {
        int bus = 0;
        int unit = 0;
        int number = 0;
        QString name; // blank: an empty slot
        QString desc;
        bool empty() const { return name.trimmed().isEmpty(); }
    };
    using Slots = std::array<DoorSlot, kDoors>;

    explicit TfrmDrInterlockSet(QWidget *owner = nullptr);

    QLineEdit *medName() const { return m_medName; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    QLineEdit *edtCtlTag() const { return m_edtCtlTag; }
    QPushButton *bbnCtlTag() const { return m_bbnCtlTag; }
    QLabel *lblCModel() const { return m_lblCModel; }
    QLabel *pnlBusNo() const { return m_pnlBusNo; }
    QLabel *pnlUnitNo() const { return m_pnlUnitNo; }
    // Row n (1 to 5).
    QPushButton *bbnDoor(int n) const { return m_bbnDoor.at(size_t(n - 1)); }
    QLabel *pnlDoor(int n) const { return m_pnlDoor.at(size_t(n - 1)); }
    QToolButton *spbClear(int n) const { return m_spbClear.at(size_t(n - 1)); }

    Slots DoorSlots;
    Slots SavedDoorSlots;

    // The download of a group row to its controller: the group as two digits,
    // then the code of each slot's door (its number + 1, "00" for an empty
    // slot); deleting, the group only.
    static UploadDescriptor InterlockUpload();

    // A stored group of that bus and unit, other than exceptGroup when one is
    // named, holds the door (name and number) in a slot.
    static bool DoorInOtherGroup(
        int bus, int unit, const QString &doorName, int doorNumber, const QString &exceptGroup = QString());
    // One of the door rows shows that name with that number.
    bool DoorShownInSlots(int doorNumber, const QString &doorName) const;
    // Marks the door of that name as a member of the group (joining) or as
    // no member; the change is noted in undo when one is given.
    static void SetDoorInterlock(bool joining, const QString &doorName, const QString &group, RowUndo *undo = nullptr);

public slots:
    void btnCtlTagClick();
    void bbnDoor1Click(int n);
    void spbClear1Click(int n);
    // The number padded to three digits; no number, or 100 or more:
    // "Invalid data entry!" and "001" (the rule of every three-digit key, NumberKey).
    void medNameExit();

protected:
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    QString NormalizedKey() const override;
    bool KeyInRange(const QString &key) const override;
    bool SaveChecks(bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;
    // The door check again at Save, on the groups as the file holds them: a
    // door that joins and that another station put in a group of this
    // controller meanwhile, or a door in two slots, is refused ("Record
    // already existed!" with the door) and nothing is written.
    bool SaveChecksOnTheFile(bool adding, TMsgBoxRec &refusal) override;
    void AfterDelete(const QString &key) override;
    void SendToControllers(bool deleting) override;

private:
    // The group row, then the door marks; a table error on any of them puts
    // back what was written before it is passed on.
    void SaveInterlockGroup(StationTable &table, bool adding);
    // The slots Save writes: each door row as the form shows it, except, when
    // modifying, a row the operator left as it was when Modify began, which
    // keeps the slot as the file holds it (table on the row, in a run of its
    // writes). stored gets the slots as the file holds them (empty when adding).
    Slots SavedSlots(StationTable &table, bool adding, Slots *stored) const;
    void setRow(int n, const DoorSlot &door);
    void setEntriesEnabled(bool enabled);

    QLineEdit *m_medName;
    NumberKey *m_key;
    QLineEdit *m_edtDesc;
    QLineEdit *m_edtCtlTag;
    QPushButton *m_bbnCtlTag;
    QLabel *m_lblCModel;
    QLabel *m_pnlBusNo;
    QLabel *m_pnlUnitNo;
    std::array<QPushButton *, kDoors> m_bbnDoor {};
    std::array<QLabel *, kDoors> m_pnlDoor {};
    std::array<QToolButton *, kDoors> m_spbClear {};
    // Cancel shows again the row that was current before it.
    QString m_cancelKey;
    bool m_cancelling = false;
};
