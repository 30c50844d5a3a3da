#pragma once
// "Rebuild Process Information": what the three rebuild options do, with an
// example of shift times against clock times for each, in lime on black.

#include <QDialog>

class QPlainTextEdit;

class TShowMsgFrom : public QDialog
{
    Q_OBJECT
public:
    explicit TShowMsgFrom(QWidget *owner = nullptr);

    QPlainTextEdit *memo() const { return m_memo; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPlainTextEdit *m_memo;
};
