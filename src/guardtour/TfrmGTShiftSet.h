#pragma once
// "Guard Tour Shift Set Setting": the numbered shifts, each a guard tour time
// set paired with a route and a patrol mode ("Sequential" or "Random"), kept
// in Kx7GTSHIFT and downloaded to every ready door access controller
// (operation 64; 63 before a delete; Upload by item right (3, 1, 36)). The
// time set and route are chosen through their pickers (or set back to "000"
// by the clear buttons beside them) and are not looked up when the shift is
// saved. Opened from the guard tour and card user menus and from the shift
// picker's Add New.

#include "guardtour/GuardTourSetupForm.h"

class QComboBox;
class QPushButton;
class QToolButton;

class TfrmGTShiftSet : public GuardTourSetupForm
{
    Q_OBJECT
public:
    explicit TfrmGTShiftSet(QWidget *owner = nullptr);
    ~TfrmGTShiftSet() override;

    QPushButton *bbnTimerNo() const { return m_bbnTimerNo; }
    QPushButton *bbnRouteNo() const { return m_bbnRouteNo; }
    QComboBox *cmbMode() const { return m_cmbMode; }
    QToolButton *spbClrTimerNo() const { return m_spbClrTimerNo; }
    QToolButton *spbClrRouteNo() const { return m_spbClrRouteNo; }

public slots:
    void bbnTimerNoClick();
    void bbnRouteNoClick();

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    void WriteRecord(StationTable &table, bool adding) override;
    GuardTourLines UploadLinesFor(const SettingRow &row, bool deleting, const QList<SettingRow> &controllers,
        const CommandSender &sender) override;

private:
    QPushButton *m_bbnTimerNo;
    QPushButton *m_bbnRouteNo;
    QComboBox *m_cmbMode;
    QToolButton *m_spbClrTimerNo;
    QToolButton *m_spbClrRouteNo;
};
