#pragma once
// The "Find Card User" dialog: the operator chooses to find a card user by
// card number, staff code or name and types the key. The opener captions it
// (its own caption, " - " and the translated "Find"), shows it and on OK
// searches itself by CardDetailBox's choice (0 Card No, 1 Staff Code, 2 Name)
// with the text of key().

#include "ui/PromptDialog.h"

class QLineEdit;
class RadioGroup;

class TFindCardForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TFindCardForm(QWidget *owner = nullptr);

    RadioGroup *CardDetailBox() const { return m_box; }
    QLineEdit *CardNo() const { return m_cardNo; }
    QLineEdit *StaffCode() const { return m_staffCode; }
    QLineEdit *Name() const { return m_name; }
    // The text of the chosen item's edit.
    QString key() const;

public slots:
    // Only the chosen item's edit shows, and takes the focus.
    void CardDetailBoxClick();

private:
    RadioGroup *m_box;
    QLineEdit *m_cardNo;
    QLineEdit *m_staffCode;
    QLineEdit *m_name;
};
