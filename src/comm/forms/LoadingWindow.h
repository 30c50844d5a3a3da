#pragma once
// The small window the station shows while it fills one of the communication
// object's tables from a station table: a caption on top, a bar over all the
// rows and the key of each row as it goes, and at the end how many were read.
// It does its whole load as soon as it is first shown (FormActivate, queued)
// and closes itself after a short pause; a single border without icons.

#include <QDialog>

class QLabel;
class QProgressBar;

class LoadingWindow : public QDialog
{
    Q_OBJECT
public:
    QLabel *TopMsg() const { return m_topMsg; }
    QProgressBar *ProgressBar1() const { return m_progressBar; }
    QLabel *BtmMsg() const { return m_btmMsg; }

public slots:
    void FormShow();
    // Loads the table and closes the window.
    virtual void FormActivate() = 0;

protected:
    LoadingWindow(QWidget *owner, const QString &name);

    void showEvent(QShowEvent *event) override;
    // Adds "...N records" to the caption on top and shows it at once.
    void ShowCount(int count);

private:
    QLabel *m_topMsg = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_btmMsg = nullptr;
    bool m_loaded = false;
};
