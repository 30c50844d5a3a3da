#pragma once
// The window that shows the result lines of a download, one line per
// controller: the opener empties ResultMemo, adds every result line of the
// download dialog, shows it modally and frees it. Its one button, which Enter
// and Esc both press, only closes it; the opener reads nothing back.

#include "ui/PromptDialog.h"

class QPlainTextEdit;

class TViewResultStringForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TViewResultStringForm(QWidget *owner = nullptr);

    QPlainTextEdit *ResultMemo() const { return m_resultMemo; }

protected:
    // The caption becomes the product name whatever the opener set.
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPlainTextEdit *m_resultMemo;
};
