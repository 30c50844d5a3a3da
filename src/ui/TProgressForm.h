#pragma once
// The station's progress window for long jobs (opening and packing tables,
// reindexing...): a title on top, a bar, the current item below. It stays on
// top of the other windows. Its users set the texts and the bar themselves,
// show it without making it modal and repaint it after each change.

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;

class TProgressForm : public QDialog
{
    Q_OBJECT
public:
    explicit TProgressForm(QWidget *owner = nullptr);

    // The job's title.
    QLabel *TopMsg() const { return m_topMsg; }
    QFrame *Panel2() const { return m_panel2; }
    // 0 to 100 unless the user sets another maximum.
    QProgressBar *ProgressBar() const { return m_progressBar; }
    // The current item.
    QLabel *BottomMsg() const { return m_bottomMsg; }

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_topMsg = nullptr;
    QFrame *m_panel2 = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_bottomMsg = nullptr;
};
