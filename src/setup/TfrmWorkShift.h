#pragma once
// "Working Shift Setting": the working shifts time attendance measures card
// users against (Kx7SHIFT, read by the program alone; no Upload). Besides
// the name, the description and the out grace time (speOGrace, 0 to 180
// minutes), a shift keeps for each of nine day types its working hours and
// minimum work time (page "De&tail": btnWH<x>, btnMWT<x>) and its meal break
// and meal break deduction (page "Meal &Break": btnMB<x>, btnDT<x>), x = Sun,
// Mon, Tue, Wed, Thu, Fri, Sat, Hl1, Hl2. A range button shows "HH:MM to
// HH:MM", a duration button "HH:MM"; the 36 buttons work exactly while the
// grace spin does (add and modify mode), and the times reach the table only
// by Save (SaveWorkShift), whatever word "to" is translated to.
//
// Working hours are edited in the interval editor without checks (a shift
// may run past midnight); the meal break with its checks and the overnight
// question, after which the day's deduction becomes the break's length. A
// changed deduction offers to move the break's end to its start plus the
// deduction; an end that would pass 23:59 is refused and the break kept,
// while the deduction takes its new value all the same.

#include "kit/SetupForm.h"
#include "setup/WorkShiftTimes.h"

#include <array>

class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmWorkShift : public SetupForm
{
    Q_OBJECT
public:
    explicit TfrmWorkShift(QWidget *owner = nullptr);

    QLineEdit *edtName() const { return m_edtName; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    QSpinBox *speOGrace() const { return m_speOGrace; }
    QWidget *tbsDetail() const { return m_tbsDetail; }
    QWidget *tbsMealBreak() const { return m_tbsMealBreak; }
    // The buttons of day type d (0 Sunday .. 8 holiday type II).
    QPushButton *btnWH(int d) const { return m_btnWH.at(size_t(d)); }
    QPushButton *btnMWT(int d) const { return m_btnMWT.at(size_t(d)); }
    QPushButton *btnMB(int d) const { return m_btnMB.at(size_t(d)); }
    QPushButton *btnDT(int d) const { return m_btnDT.at(size_t(d)); }
    // The times being edited.
    const WorkShiftWeek &times() const { return m_times; }

public slots:
    // Leaving the grace spin: an empty text is refused and becomes 0.
    void speOGraceExit();

protected:
    void ShowRecord() override;
    void ClearEntry() override;
    void WriteRecord(StationTable &table, bool adding) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Writes the grace time ("%03.3d") and the 54 times of the row being
    // added or edited; the name and description are written with them.
    void SaveWorkShift(StationTable &table);

private:
    void buildSetupPage();
    QWidget *buildTimesPage(const QString &caption, const char *name, const char *rangeTitle, const char *durationTitle,
        const char *rangePrefix, const char *durationPrefix, std::array<QPushButton *, 9> &ranges,
        std::array<QPushButton *, 9> &durations);
    void showDay(int d);
    void editWorkingHours(int d);
    void editMinimumTime(int d);
    void editMealBreak(int d);
    void editDeduction(int d);

    QLineEdit *m_edtName = nullptr;
    QLineEdit *m_edtDesc = nullptr;
    QSpinBox *m_speOGrace = nullptr;
    QLineEdit *m_graceText = nullptr;
    QWidget *m_tbsDetail = nullptr;
    QWidget *m_tbsMealBreak = nullptr;
    std::array<QPushButton *, 9> m_btnWH {};
    std::array<QPushButton *, 9> m_btnMWT {};
    std::array<QPushButton *, 9> m_btnMB {};
    std::array<QPushButton *, 9> m_btnDT {};
    WorkShiftWeek m_times;
    bool m_inGraceExit = false;
};
