#pragma once
// The Find dialog of the daily attendance browser: a date and a card number.

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

class TSelectTimeAttForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectTimeAttForm(QWidget *owner = nullptr);

    QDateEdit *TDate() const { return m_date; }
    QLineEdit *TCardNo() const { return m_card; }
    QPushButton *OKBtn() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QDateEdit *m_date;
    QLineEdit *m_card;
    QPushButton *m_ok;
};
