#pragma once
// "Guard Tour Time Set Setting": the numbered time sets of 32 windows, one
// per station of a guard's route, kept in Kx7GTTIMER and downloaded to every
// ready door access controller (operation 56, two lines a controller; 55
// before a delete; Upload by item right (3, 1, 32)). A window is shown as
// "HH:MM" in its start and end panels on the pages "Zone #1" to "Zone #4",
// edited one at a time with the interval editor (a reversed pair is put in
// order without a question) or all at once with the quick setup, and
// written to T_STARTnn / T_ENDnn as HHMM only by Save.

#include "guardtour/GuardTourSetupForm.h"

#include <array>

class QLabel;
class QPushButton;

class TfrmGTTimeSet : public GuardTourSetupForm
{
    Q_OBJECT
public:
    explicit TfrmGTTimeSet(QWidget *owner = nullptr);

    using SetupForm::bbnMod;
    // Window n (1 to 32).
    QLabel *pnlStart(int n) const { return m_pnlStart.at(size_t(n - 1)); }
    QLabel *pnlEnd(int n) const { return m_pnlEnd.at(size_t(n - 1)); }
    QPushButton *bbnMod(int n) const { return m_bbnMod.at(size_t(n - 1)); }
    QPushButton *bbnASetup() const { return m_bbnASetup; }

public slots:
    // Bound to the 32 window buttons: edits the window of the button's tag.
    void bbnMod1Click();
    void bbnASetupClick();

protected:
    void ShowRecord() override;
    void ClearEntry() override;
    void WriteRecord(StationTable &table, bool adding) override;
    GuardTourLines UploadLinesFor(const SettingRow &row, bool deleting, const QList<SettingRow> &controllers,
        const CommandSender &sender) override;

private:
    void editWindow(int n);

    std::array<QLabel *, 32> m_pnlStart {};
    std::array<QLabel *, 32> m_pnlEnd {};
    std::array<QPushButton *, 32> m_bbnMod {};
    QPushButton *m_bbnASetup = nullptr;
};
