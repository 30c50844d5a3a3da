#pragma once
// "Time Zone Setting": the numbered weekly schedules that doors, access
// levels and controllers name, downloaded to every ready controller
// (operation 9; Upload by item right (3, 1, 20)). Each of the nine days
// (Sunday to Saturday, holiday types I and II) names one time set: its
// button shows the number ("%03d") and, while editing, chooses it through
// the time set list; its panel shows that time set's intervals from the time
// set cache. A stored day that is not a number shows as "000" and is saved
// so by the next Modify. The days reach the table only by Save.

#include "kit/NumberedSetupForm.h"

#include <array>

class QLabel;
class QPushButton;

class TfrmTimeZone : public NumberedSetupForm
{
    Q_OBJECT
public:
    explicit TfrmTimeZone(QWidget *owner = nullptr);

    QLineEdit *medTZNo() const { return numberEdit(); }
    // Day d: 0 Sunday to 6 Saturday, 7 holiday type I, 8 holiday type II.
    QPushButton *dayButton(int d) const { return m_buttons.at(size_t(d)); }
    QLabel *dayDetails(int d) const { return m_details.at(size_t(d)); }

public slots:
    // Bound to the nine day buttons: chooses the day's time set.
    void btnTSSunClick();

protected:
    void ShowRecord() override;
    void ClearEntry() override;
    void WriteRecord(StationTable &table, bool adding) override;

private:
    // Shows day d from a stored or chosen value.
    void showDay(int d, const QString &value);

    std::array<QPushButton *, 9> m_buttons {};
    std::array<QLabel *, 9> m_details {};
};
