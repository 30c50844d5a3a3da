#pragma once
// "Interval Time Setting" of the guard tour time set: the quick setup that
// fills the windows from a start time, a point to point travelling time and
// a number of stations. Leaving a box recalculates: the total travelling
// time, the start or the station count give the point to point time (total
// over stations); the point to point time gives the station count (total
// over point to point). A box left empty gives "Invalid blank data entry!"
// and takes its default first; one OK finds showing what it cannot take
// (OK pressed by its shortcut, the box not left) is refused naming it.

#include "ui/PromptDialog.h"

class QPushButton;
class QSpinBox;
class QToolButton;

class TfrmGTInterval : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmGTInterval(QWidget *owner = nullptr);

    QSpinBox *speHH() const { return m_speHH; }
    QSpinBox *speMM() const { return m_speMM; }
    QSpinBox *speGtTimer() const { return m_speGtTimer; }
    QSpinBox *speGtInterval() const { return m_speGtInterval; }
    QSpinBox *speGtTotPnt() const { return m_speGtTotPnt; }

public slots:
    // Leaving a box: the rules for the box's tag.
    void speExit(QSpinBox *box);
    void spbClrClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSpinBox *m_speHH;
    QSpinBox *m_speMM;
    QSpinBox *m_speGtTimer;
    QSpinBox *m_speGtInterval;
    QSpinBox *m_speGtTotPnt;
};
