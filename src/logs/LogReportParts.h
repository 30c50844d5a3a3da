#pragma once
// What the transaction report forms over the day files share: their layout
// and progress panel, and the "Time" group: the From and To hour and minute
// boxes (SHH, SMM, EHH, EMM) under "Hour" and "Minute", 00:00 to 23:59 at
// start, where a box left blank says "Invalid blank data entry!" and shows
// its start value again.

class QDialog;
class QGroupBox;
class QLabel;
class QLayout;
class QSpinBox;
class QWidget;

struct TimeWindowGroup
{
    QGroupBox *group;
    QSpinBox *shh, *smm, *ehh, *emm;

    // A box of the group left empty: the error box and its start value back.
    void restoreBlank(QSpinBox *box, QWidget *owner) const;
};

// The group, owned by owner; leaving a box runs restoreBlank.
TimeWindowGroup MakeTimeWindowGroup(QWidget *owner);

// The hidden panel "ProgressBar" with its line lblProgress ("Generating Report
// ...") in a column that the form may add to.
QWidget *MakeReportProgress(QWidget *owner, QLabel *&line);

// The form's layout: the file location on the left, the time group over the
// criteria on the right, the buttons under both and the progress panel last.
void LayOutReportForm(
    QDialog *form, QWidget *location, QWidget *time, QWidget *criteria, QLayout *buttons, QWidget *progress);
