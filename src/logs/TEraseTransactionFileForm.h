#pragma once
// "Clear Transaction Log": erases the day files of the days StartDay to
// EndDay ("yyyymmdd") from LOGDATA, never today's, as soon as it is shown;
// then tells how many files went and closes itself.

#include "ui/PromptDialog.h"

#include <QString>

class QLabel;

class TEraseTransactionFileForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TEraseTransactionFileForm(QWidget *owner = nullptr);

    QString StartDay;
    QString EndDay;

    QLabel *MsgPanel() const { return m_msgPanel; }
    int deleted() const { return m_deleted; }

public slots:
    void FormActivate();

protected:
    void FormShow() override;

private:
    QLabel *m_msgPanel;
    int m_deleted = 0;
    bool m_done = false;
};
