#pragma once
// "Floor Accessibility Setting": the floor access levels of the card users,
// kept in Kx7FACC. A level gives each lift panel (door 0 or 1 of a lift
// controller) one floor zone; the row keeps them in 32 columns, one per
// controller address "C<bus><unit>", each the zone of panel 0 then of panel
// 1 as three digits. "000" (no access) and "001" (full access) are fixed
// rows; the operator keeps "002" to "099". A level goes to every ready lift
// controller only (download operation 88), each with the zones of its own
// column; door controllers keep no floor access levels.
//
// The "De&tail" page lists the lift panels with their zones; while adding or
// modifying, a double click on a panel opens the floor zone list on its zone.

#include "kit/NumberedSetupForm.h"

#include <array>

class QTableWidget;

class TfrmFlrAccSet : public NumberedSetupForm
{
    Q_OBJECT
public:
    static constexpr int kBuses = 2;
    static constexpr int kUnits = 16;
    static constexpr int kPanels = 2;

    struct PanelZone
    {
        int bus = 0;
        int unit = 0;
        int panel = 0;
        int zone = 0; // 0 to 255
    };

    explicit TfrmFlrAccSet(QWidget *owner = nullptr);

    QLineEdit *medName() const { return numberEdit(); }
    QWidget *tbsDetail() const { return m_tbsDetail; }
    QTableWidget *stgFlrAccSet() const { return m_stgFlrAccSet; }
    bool editing() const { return m_editing; }

    // The download of a level row to one lift controller: the level as two
    // digits, then the zones of the controller's two panels as two digits each
    // ("00" for a zone of 100 or more); deleting, the level and "0000".
    static UploadDescriptor FloorAccessUpload();
    // The number of a stored level or zone name: its integer when all digits, else 0.
    static int LevelNumber(const QString &name);
    // The column of a controller address: "C" + bus + unit, two digits each.
    static QString ColumnName(int bus, int unit);

    const PanelZone &panelZone(int bus, int unit, int panel) const
    {
        return m_panelZones.at(size_t(bus)).at(size_t(unit)).at(size_t(panel));
    }

public slots:
    // Only while editing: the floor zone list opened on the selected panel's
    // zone; the zone picked becomes the panel's.
    void stgFlrAccSetDblClick();

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;
    void SendToControllers(bool deleting) override;

private:
    void ClearPanelZones();
    // Every zone from the current row's columns.
    void LoadPanelZones();
    // The zone of a panel in the current row's column; 0 for a panel other
    // than 0 and 1 and for digits that are blank or not numeric.
    int GetPanelZone(int bus, int unit, int panel) const;
    void InitPanelGrid();
    // The lift panels in door name order, with zone 0 (fresh) or the current row's.
    void FillPanelGrid(bool fresh);

    QWidget *m_tbsDetail;
    QTableWidget *m_stgFlrAccSet;
    bool m_editing = false;
    std::array<std::array<std::array<PanelZone, kPanels>, kUnits>, kBuses> m_panelZones {};
};
