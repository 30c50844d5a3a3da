#pragma once
// The transaction server's information window: what the server does, its
// port, the request and the two kinds of reply, with examples, for whoever
// writes the program that polls it.

#include <QDialog>

class QPlainTextEdit;

class TTCPConnectionHelpForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTCPConnectionHelpForm(QWidget *owner = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPlainTextEdit *m_memo = nullptr;
};
