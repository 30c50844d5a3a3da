#pragma once
// The batch add dialog of the card user form: the card number range, the
// validity dates and the working shift and door access level that every new
// card of the range gets. The card form runs the batch itself on OK.

#include "ui/PromptDialog.h"

#include <QDate>

class QDateEdit;
class QLineEdit;
class QPushButton;
struct BatchAddRequest;

class TBatchAddCardForm : public PromptDialog
{
    Q_OBJECT
public:
    // caption: the card form's base caption.
    explicit TBatchAddCardForm(const QString &caption, QWidget *owner = nullptr);

    QLineEdit *FromCardNo() const { return m_fromCardNo; }
    QLineEdit *ToCardNo() const { return m_toCardNo; }
    QDateEdit *dtpSDate() const { return m_dtpSDate; }
    QDateEdit *dtpEDate() const { return m_dtpEDate; }
    QPushButton *ShiftButton() const { return m_shiftButton; }
    QPushButton *DoorAccButton() const { return m_doorAccButton; }

    // The range, dates, shift and access level as chosen.
    BatchAddRequest request() const;

    // OK: refused with "Invalid data entry!" while a bound is not a card
    // number (a blank inside it), the dialog staying open.
    void accept() override;

public slots:
    // Leaving either card number box (told apart by its tag: 0 From, 1 To).
    void FromCardNoExit(QLineEdit *box);
    void ShiftButtonClick();
    void DoorAccButtonClick();

private:
    QString m_caption;
    QLineEdit *m_fromCardNo;
    QLineEdit *m_toCardNo;
    QDateEdit *m_dtpSDate;
    QDateEdit *m_dtpEDate;
    QPushButton *m_shiftButton;
    QPushButton *m_doorAccButton;
};
