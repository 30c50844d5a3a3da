#pragma once
// "Guard Tour Log Report": the day files of a folder (LOGDATA at first;
// dlbSource lists its sub-folders, a double click goes into one, ".." up)
// are listed in flbSource ("Tr*.dbf", any case, several may be chosen);
// Rebuild makes the guard tour summary and log of the chosen days anew
// (GuardTourLogBuilder) while pnlStatus shows the steps, Preview shows them
// (TfrmGtTranView). Nothing chosen: "No file selected!" and the tables stay.

#include "guardtour/log/GuardTourLogBuilder.h"
#include "ui/PromptDialog.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QWidget;

class TfrmGtLogRpt : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmGtLogRpt(QWidget *owner = nullptr);
    ~TfrmGtLogRpt() override;

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    QListWidget *dlbSource() const { return m_dlbSource; }
    QListWidget *flbSource() const { return m_flbSource; }
    QWidget *pnlStatus() const { return m_pnlStatus; }
    QLabel *lblStatus1() const { return m_lblStatus1; }
    QProgressBar *ggbStatus1() const { return m_ggbStatus1; }
    const GuardTourLogOutcome &lastOutcome() const { return m_outcome; }

public slots:
    void bbnRebuildClick();
    void bbnPreviewClick();

protected:
    void FormShow() override;

private:
    void FormActivate();
    void dlbSourceDblClick(QListWidgetItem *item);
    void showProgress(const GuardTourProgress &step);

    QString m_folder;
    QString m_caption;
    QListWidget *m_dlbSource;
    QListWidget *m_flbSource;
    QPushButton *m_bbnRebuild;
    QPushButton *m_bbnPreview;
    QPushButton *m_bbnClose;
    QWidget *m_pnlStatus;
    QLabel *m_lblStatus1;
    QProgressBar *m_ggbStatus1;
    GuardTourLogOutcome m_outcome;
};
