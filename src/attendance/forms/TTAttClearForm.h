#pragma once
// The Clear dialog of the daily attendance browser: clear all, or clear the
// days between two dates (a "To" before "From" swaps the two).

#include "ui/FormDialog.h"

class QDateEdit;
class QPushButton;
class RadioGroup;

class TTAttClearForm : public FormDialog
{
    Q_OBJECT
public:
    explicit TTAttClearForm(QWidget *owner = nullptr);

    RadioGroup *RadioGroup1() const { return m_options; }
    QDateEdit *startDateTimePicker() const { return m_from; }
    QDateEdit *endDateTimePicker() const { return m_to; }
    QPushButton *BitBtn1() const { return m_ok; }
    bool clearAll() const;

public slots:
    void RadioGroup1Click();
    void endDateTimePickerChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    RadioGroup *m_options;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QPushButton *m_ok;
};
