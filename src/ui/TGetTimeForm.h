#pragma once
// The "Time Setting" prompt for an hour and a minute: the opener presets HH
// and MM (for instance from an "hh:mm" text, 23 and 59 when the text is no
// time), shows it modally and on OK reads both, for instance as "%02d:%02d".
// Besides the instances openers make and free, the station makes one at
// start-up with its other long-lived forms (Station::getTimeForm()).

#include "ui/PromptDialog.h"

class QSpinBox;

class TGetTimeForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TGetTimeForm(QWidget *owner = nullptr);
    ~TGetTimeForm() override;

    QSpinBox *HH() const { return m_hh; }
    QSpinBox *MM() const { return m_mm; }

private:
    QSpinBox *m_hh;
    QSpinBox *m_mm;
};
