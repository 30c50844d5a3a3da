#pragma once
// "Guard Tour Schedule Setting": the eight fixed schedules of Kx7GTSCHED
// ("0" holidays, "1" Sunday to "7" Saturday), each naming up to 50 guard tour
// shifts that run on that day type. Modify only: shifts are moved from the
// existing list (every shift but "000") to the selected list, which is saved
// in order; a schedule is downloaded to every ready door access controller
// (operation 68; Upload by item right (3, 1, 38)).

#include "guardtour/GuardTourSetupForm.h"
#include "guardtour/StationListBoxes.h"

#include <memory>

class QLabel;
class QListWidget;
class QToolButton;

class TfrmGTSchedSet : public GuardTourSetupForm
{
    Q_OBJECT
public:
    explicit TfrmGTSchedSet(QWidget *owner = nullptr);

    QListWidget *lsbShift1() const { return m_lists->existing; }
    QListWidget *lsbShift2() const { return m_lists->selected; }

    void LoadShiftList();
    void LoadSelectedList();

public slots:
    void spbGTShiftClick();
    void spbIncClick();
    void spbIncAllClick();
    void spbExcClick();
    void spbExcAllClick();

protected:
    void ShowRecord() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    bool IsFixedRow() const override;
    void WriteRecord(StationTable &table, bool adding) override;
    GuardTourLines UploadLinesFor(const SettingRow &row, bool deleting, const QList<SettingRow> &controllers,
        const CommandSender &sender) override;

private:
    void setListButtons();

    QToolButton *m_spbGTShift;
    std::unique_ptr<StationListPair> m_lists;
    bool m_editing = false;
};
