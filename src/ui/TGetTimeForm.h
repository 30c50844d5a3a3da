#pragma once
// The "Time Setting" prompt for an hour and a minute: the opener presets HH
// and MM (for instance from an "hh:mm" text, 23 and 59 when the text is no
// time), shows it modally and on OK reads both, for instance as "%02d:%02d".
// Besides the instances openers make and free, one is made at start-up with
// the station's other long-lived forms (runInstance()).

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

    // The instance made at start-up; nullptr before it is made and after it is gone.
    static TGetTimeForm *runInstance();
    static void setRunInstance(TGetTimeForm *form);

private:
    QSpinBox *m_hh;
    QSpinBox *m_mm;
};
