#pragma once
// The OK box of the station: tells the operator an error (red text, error
// icon) or a piece of information (blue text, information icon). With the
// auto-close flag it closes itself after eleven ticks of 3 s. ShowMessageBox
// builds and shows it (DialogMessageService).

#include "ui/CountdownBox.h"

class QPushButton;
class QWidget;

class TOKMsgBox : public CountdownBox
{
    Q_OBJECT
public:
    explicit TOKMsgBox(QWidget *owner = nullptr);

    void SetMessage(const QString &title, const QString &message, bool autoClose);
    // The error look, or else the information look.
    void setErrorLook(bool error);

    bool autoClose() const { return m_autoClose; }

protected:
    void startCountdownTimer() override;

private:
    QLabel *m_imgInfo = nullptr;
    QLabel *m_imgError = nullptr;
    QWidget *m_panel1 = nullptr;
    QPushButton *m_ok = nullptr;
    bool m_autoClose = false;
};
