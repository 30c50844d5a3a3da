#pragma once
// "Time Zone List": the picker every form that chooses a time zone uses
// (doors, access levels, controllers and their quick settings reach it
// through the opener registry as "TfrmSltTzData", with the zone they show as
// the start value). Beside the grid, the panel "Time Set Setting" shows the
// current row's nine days: the stored time set number as it is, and that
// time set's intervals from the time set cache ("No record found!" for a day
// that is blank or not a number). Add New (item right (2, 1, 2)) opens the
// time zone form, after which the time zone cache is reloaded.

#include "ui/TfrmSelData.h"

#include <array>

class QLabel;
class QLineEdit;

class TfrmSltTzData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltTzData(QWidget *owner = nullptr);

    // Day d: 0 Sunday to 6 Saturday, 7 holiday type I, 8 holiday type II.
    QLineEdit *dayTimeSet(int d) const { return m_timeSets.at(size_t(d)); }
    QLabel *dayDetails(int d) const { return m_details.at(size_t(d)); }

protected:
    // The rows follow the current row (dscTimeZoneDataChange).
    void ShowDetail() override;

private:
    std::array<QLineEdit *, 9> m_timeSets {};
    std::array<QLabel *, 9> m_details {};
};
