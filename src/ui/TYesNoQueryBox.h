#pragma once
// The Yes/No box of the station: asks a question (blue text, query icon) or
// a dangerous one (red text, warning icon). Left alone it closes itself with
// Cancel after eleven ticks of 1 s, which every caller takes as a refusal.
// AskYesNo builds and shows it (DialogMessageService).

#include "ui/CountdownBox.h"

class QPushButton;
class QWidget;

class TYesNoQueryBox : public CountdownBox
{
    Q_OBJECT
public:
    explicit TYesNoQueryBox(QWidget *owner = nullptr);

    void SetMessage(const QString &title, const QString &message);
    // The warning look, or else the query look.
    void setWarningLook(bool warning);

protected:
    void startCountdownTimer() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_imgQuery = nullptr;
    QLabel *m_imgWarning = nullptr;
    QWidget *m_panel1 = nullptr;
    QWidget *m_panel2 = nullptr;
    QWidget *m_panel3 = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};
