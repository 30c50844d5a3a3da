#pragma once
// "Interval Time Setting": the dialog every form that keeps a time of day
// interval edits it with (the time set form, the working shift form). The
// caller sets the caption, the four values, ValidateInterval and the "tag"
// property, shows it modally and on OK reads the four values back.
//
// With ValidateInterval on, OK puts a reversed interval (start after end,
// compared as HHMM) in order: with tag 1 it asks first, and No gives
// 00:00 - 00:00; with any other tag it exchanges start and end silently.
// Start equal to end (an empty interval) is kept as it is. A box left
// showing what it cannot take (cleared, OK pressed by its shortcut) is
// refused naming it, as a Save does; otherwise the dialog closes with OK.

#include "ui/PromptDialog.h"

struct TimeInterval;

class QPushButton;
class QSpinBox;

class TEditTimeSetIntervalForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TEditTimeSetIntervalForm(QWidget *owner = nullptr);

    // Whether OK checks the order of start and end.
    bool ValidateInterval = false;

    QSpinBox *StartHour() const { return m_startHour; }
    QSpinBox *StartMin() const { return m_startMin; }
    QSpinBox *EndHour() const { return m_endHour; }
    QSpinBox *EndMin() const { return m_endMin; }
    QPushButton *bbnOK() const { return m_bbnOK; }
    QPushButton *bbnCancel() const { return m_bbnCancel; }

    // Sets the four values at once.
    void setInterval(int startHour, int startMin, int endHour, int endMin);

    // The editor other subsystems open through the form registry (EditInterval).
    static bool Edit(QWidget *owner, const QString &caption, bool validate, int tag, TimeInterval &interval);

protected:
    // Records the tag the caller set.
    void FormShow() override;

private:
    void bbnOKClick();

    QSpinBox *m_startHour;
    QSpinBox *m_startMin;
    QSpinBox *m_endHour;
    QSpinBox *m_endMin;
    QPushButton *m_bbnOK;
    QPushButton *m_bbnCancel;
    int m_tag = 0;
};
