#pragma once
// "Floor Zone Setting": the numbered floor zones of the lift controllers, each
// up to six ranges of floors (0 to 96), kept in Kx7FZONE. "000" (no floor) and
// "001" (every floor) are fixed rows that may not be modified or deleted; the
// operator keeps "002" to "099". A zone goes to every ready lift controller
// only (download operation 85); door controllers keep no floor zones.
//
// The floors are chosen with spin edits that take no typing: only their
// buttons and the arrow keys change them. No check relates a range's first
// floor to its last, and ranges may overlap.

#include "kit/NumberedSetupForm.h"

#include <array>

class QSpinBox;

class TfrmFlrZoneSet : public NumberedSetupForm
{
    Q_OBJECT
public:
    static constexpr int kRanges = 6;
    static constexpr int kTopFloor = 96;

    explicit TfrmFlrZoneSet(QWidget *owner = nullptr);

    QLineEdit *medName() const { return numberEdit(); }
    // Range n (1 to 6).
    QSpinBox *speFrom(int n) const { return m_from.at(size_t(n - 1)); }
    QSpinBox *speTo(int n) const { return m_to.at(size_t(n - 1)); }

    // The download of a zone row to the lift controllers: the zone as two
    // digits, then the first and last floor of each range as two digits each
    // ("00" for a floor that is not a number); deleting, the zone and 24 "0".
    static UploadDescriptor FloorZoneUpload();
    // The zone number of a stored name: its integer when all digits, else 0.
    static int ZoneNumber(const QString &name);

public slots:
    // A spin edit left with a blank text: "Invalid data entry!" and 0.
    void speFrom1Exit(QSpinBox *edit);

protected:
    void ShowRecord() override;
    void ClearEntry() override;
    void WriteRecord(StationTable &table, bool adding) override;
    void SendToControllers(bool deleting) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Write of the ranges: SaveFloorZone without the Insert/Edit and Post,
    // which the form pattern does around it.
    void SaveFloorZone(StationTable &table);

    std::array<QSpinBox *, kRanges> m_from {};
    std::array<QSpinBox *, kRanges> m_to {};
};
