#pragma once
// The progress window of the card user form's batch add: the station's
// progress window with a Cancel button (bbnCancel), since a range may be
// large; Cancel ends the batch after the card in hand.

#include "ui/TProgressForm.h"

struct BatchAddStep;

class BatchAddProgress
{
public:
    // Shown at once.
    explicit BatchAddProgress(QWidget *owner);

    // Shows the number reached; false once Cancel was pressed.
    bool reached(const BatchAddStep &step);
    void hide() { m_window.hide(); }

    // The pause after each card: the events processed meanwhile, so that the
    // window paints and its Cancel answers.
    static void pause(int ms);

private:
    TProgressForm m_window;
    bool m_cancelled = false;
};
