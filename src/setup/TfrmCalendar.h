#pragma once
// "Holiday Calendar Setting": the date picker of the holiday forms. The
// operator chooses a month in the list, a year in the year edit (or with the
// Previous / Next year buttons) and a day in the month grid, whose weeks
// start on Sunday. A holiday keeps only its month and day: the year only
// decides which days the grid offers (29 February in a leap year).
//
// Years run from the current year (the clock's, taken when the dialog is
// made) to 2099; any other year typed or stepped to, or one that is no
// number, turns into the current year and disables Previous. The caller sets
// the month, the year edit and the grid's date, shows the dialog modally and
// on OK reads the grid's month and day.

#include "ui/PromptDialog.h"

class QCalendarWidget;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmCalendar : public PromptDialog
{
    Q_OBJECT
public:
    static constexpr int LastYear = 2099;

    explicit TfrmCalendar(QWidget *owner = nullptr);

    QComboBox *cmbMonth() const { return m_cmbMonth; }
    QLineEdit *medYear() const { return m_medYear; }
    QToolButton *spbPrevious() const { return m_spbPrevious; }
    QToolButton *spbNext() const { return m_spbNext; }
    QCalendarWidget *cldDate() const { return m_cldDate; }
    QPushButton *bbnOK() const { return m_bbnOK; }
    QPushButton *bbnCancel() const { return m_bbnCancel; }

    int CurrentYear() const { return m_currentYear; }
    // The grid's date; a day past the month's end becomes its last day.
    void setGridDate(int year, int month, int day);
    int gridYear() const;
    int gridMonth() const;
    int gridDay() const;

public slots:
    void cmbMonthChange(int index);
    void medYearChange();
    void spbPreviousClick();
    void spbNextClick();

private:
    // The year of the edit, blanks read as "0".
    int typedYear() const;
    void setYearText(int year);

    int m_currentYear;
    QComboBox *m_cmbMonth;
    QLineEdit *m_medYear;
    QToolButton *m_spbPrevious;
    QToolButton *m_spbNext;
    QCalendarWidget *m_cldDate;
    QPushButton *m_bbnOK;
    QPushButton *m_bbnCancel;
};
