#pragma once
// The "Date Setting" prompt for one day, optionally with a card: the opener
// sets the caption and the date, makes lblCardNo and btnCardNo visible when a
// card is wanted, shows it modally and on OK reads the date and btnCardNo's
// caption: the card number chosen through the card user picker, or
// "0000000000" when none was chosen.

#include "ui/PromptDialog.h"

class QDateEdit;
class QLabel;
class QPushButton;

class TGetDateForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TGetDateForm(QWidget *owner = nullptr);

    QDateEdit *DateTimePicker1() const { return m_date; }
    QLabel *lblCardNo() const { return m_lblCardNo; }
    QPushButton *btnCardNo() const { return m_btnCardNo; }

public slots:
    // The card user picker, all card users by card number; on OK its card
    // number becomes the button's caption.
    void btnCardNoClick();

private:
    QDateEdit *m_date;
    QLabel *m_lblCardNo;
    QPushButton *m_btnCardNo;
};
