#pragma once
// "Door Accessibility Setting": the door access levels. A level says for
// every door in which time zone a card of that level may open it, and from
// which day to which day. The setup form pattern over the access level
// table with Upload (operation 12 to every ready controller); its own are
// the level number edit (the rule of every three-digit key, NumberKey;
// "002" to "255", 256 or more refused on leaving it; "000" and "001" are
// the fixed rows, refused for Modify and Delete but uploaded like any row),
// the two validity dates and the page "De&tail" with one row per door of the
// door table, whose time zone is changed by a double click while a level is
// added or modified. The changes are kept in the access grid and written
// only by Save, which writes into a modified level only the doors changed.

#include "access/AccessLevelGrid.h"
#include "kit/NumberedSetupForm.h"

class QDateEdit;
class QTableWidget;

class TfrmDrAccSet : public NumberedSetupForm
{
    Q_OBJECT
public:
    explicit TfrmDrAccSet(QWidget *owner = nullptr);

    QLineEdit *medName() const { return numberEdit(); }
    QDateEdit *dtpSDate() const { return m_dtpSDate; }
    QDateEdit *dtpEDate() const { return m_dtpEDate; }
    QTableWidget *stgDrAccSet() const { return m_stgDrAccSet; }
    const AccessLevelGrid &accessGrid() const { return m_grid; }
    bool editFlag() const { return m_editFlag; }

public slots:
    void medNameExit() { NumberExit(); }
    void dtpSDateChange();
    void dtpEDateChange();
    void stgDrAccSetDblClick();
    void bbnSendClick();

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;

private:
    void ClearAccessGrid();
    void InitDoorGrid();
    void FillDoorGrid(bool fresh);
    void LoadAccessGrid();
    // The row from the entry and the access grid: a new level whole, a
    // modified one with the doors the operator changed.
    void SaveAccessLevel(StationTable &table, bool adding);
    void setDates(const QDate &start, const QDate &end);

    QDateEdit *m_dtpSDate;
    QDateEdit *m_dtpEDate;
    QWidget *m_tbsDetail;
    QTableWidget *m_stgDrAccSet;
    AccessLevelGrid m_grid;
    // The access grid as Modify loaded it from the level.
    AccessLevelGrid m_loaded;
    bool m_editFlag = false;
    bool m_settingDates = false;
};
