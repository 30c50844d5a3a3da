#pragma once
// "Date Setting": the month prompt of the monthly rebuild. The year and the
// month change only through their arrows; a box left blank gets "2003".

#include <QDialog>

class QSpinBox;

class TRequestMonthForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRequestMonthForm(QWidget *owner = nullptr);

    QSpinBox *YY() const { return m_yy; }
    QSpinBox *MM() const { return m_mm; }

public slots:
    void YYExit(QSpinBox *box);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSpinBox *m_yy;
    QSpinBox *m_mm;
};
