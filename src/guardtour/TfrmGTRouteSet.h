#pragma once
// "Guard Tour Route Set Setting": the numbered routes of up to 32 stations,
// each a door of the route's one controller, kept in Kx7GTROUTE and sent to
// that controller only (operation 60; 59 before a delete; Upload by item
// right (3, 1, 34)). The controller is picked once, when the route is added
// (a fingerprint controller is refused); its named doors make the existing
// list, from which stations are included into the selected list in order.
// Save stores each station's door number as the door table gives it and
// refuses a station whose door is no longer there.

#include "guardtour/GuardTourSetupForm.h"
#include "guardtour/StationListBoxes.h"

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class TfrmGTRouteSet : public GuardTourSetupForm
{
    Q_OBJECT
public:
    explicit TfrmGTRouteSet(QWidget *owner = nullptr);

    QLineEdit *edtCtlTag() const { return m_edtCtlTag; }
    QPushButton *bbnCtlTag() const { return m_bbnCtlTag; }
    QLabel *lblCModel() const { return m_lblCModel; }
    QLabel *pnlBusNo() const { return m_pnlBusNo; }
    QLabel *pnlUnitNo() const { return m_pnlUnitNo; }
    QListWidget *lsbDoor() const { return m_lists->existing; }
    QListWidget *lsbDoorSel() const { return m_lists->selected; }

    void LoadDoorList();
    void LoadStationList();

public slots:
    void bbnCtlTagClick();
    void spbDoorClick();
    void spbIncClick();
    void spbIncAllClick();
    void spbExcClick();
    void spbExcAllClick();

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    bool SaveChecks(bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;
    GuardTourLines UploadLinesFor(const SettingRow &row, bool deleting, const QList<SettingRow> &controllers,
        const CommandSender &sender) override;

private:
    void setListButtons();

    QLineEdit *m_edtCtlTag;
    QPushButton *m_bbnCtlTag;
    QLabel *m_lblCModel;
    QLabel *m_pnlBusNo;
    QLabel *m_pnlUnitNo;
    QToolButton *m_spbDoor;
    std::unique_ptr<StationListPair> m_lists;
    int m_bus = 99;
    int m_unit = 99;
    bool m_editing = false;
};
