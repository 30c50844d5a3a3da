#pragma once
// "Time Set Setting": the numbered sets of up to three daily intervals that
// time zones name for each day, downloaded to every ready controller
// (operation 6; Upload by item right (3, 1, 18)). An interval is shown as
// "HH:MM" in its start and end panels, edited with the interval editor
// (which puts a reversed interval in order without asking: 22:00 - 06:00
// becomes 06:00 - 22:00), and written to T_START0n / T_END0n as HHMM only
// by Save.

#include "kit/NumberedSetupForm.h"

#include <array>

class QLabel;
class QPushButton;

class TfrmTimeSet : public NumberedSetupForm
{
    Q_OBJECT
public:
    explicit TfrmTimeSet(QWidget *owner = nullptr);

    QLineEdit *medTSNo() const { return numberEdit(); }
    // Interval n (1 to 3).
    QLabel *pnlStart(int n) const { return m_pnlStart.at(size_t(n - 1)); }
    QLabel *pnlEnd(int n) const { return m_pnlEnd.at(size_t(n - 1)); }
    QPushButton *btnModIS(int n) const { return m_btnModIS.at(size_t(n - 1)); }

public slots:
    // Bound to the three interval buttons: edits the interval of the button's tag.
    void btnModIS1Click();

protected:
    void ShowRecord() override;
    void ClearEntry() override;
    void WriteRecord(StationTable &table, bool adding) override;

private:
    void editInterval(int n);

    std::array<QLabel *, 3> m_pnlStart {};
    std::array<QLabel *, 3> m_pnlEnd {};
    std::array<QPushButton *, 3> m_btnModIS {};
};
