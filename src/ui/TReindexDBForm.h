#pragma once
// TReindexDBForm: the full reindex of the station's tables
// (store/DatabaseReindex.h: every data table packed, its indexes built
// afresh, a few repaired on the way) behind a gauge of 32 steps that shows
// the table being treated.
//
// The start-up validation (through the runner the ui layer installs), the
// main window's reindex button and the data maintenance menu show it modally
// with every table closed but the ones they name. The timer drives it: its first tick runs the 32 steps, the next
// closes the dialog. A table error ends the steps: the error is shown, the
// gauge stays on the step that failed and the dialog closes, so that whoever
// waits for it goes on. On closing it opens the two card views again.

#include "store/DatabaseReindex.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;
class TPortalisDB;

class TReindexDBForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int StepCount = DatabaseReindex::StepCount;

    // tickInterval: the timer's interval in milliseconds (tests pass 0).
    explicit TReindexDBForm(TPortalisDB &db, QWidget *owner = nullptr, int tickInterval = 1000);

    QLabel *TopMsg() const { return m_topMsg; }
    QProgressBar *Gauge1() const { return m_gauge; }
    QLabel *BottomMsg() const { return m_bottomMsg; }
    QTimer *Timer1() const { return m_timer; }
    // The caption of a step (1 to 32), before translation.
    static QString stepCaption(int step);
    // Every way of closing comes here; the card views are opened again.
    void done(int result) override;

public slots:
    void FormShow();
    void Timer1Timer();
    // The 32 steps; false when one failed (its error has been shown).
    bool Packing();
    void FormClose();
    void ShowStep(int Step, const QString &Caption);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TPortalisDB &m_db;
    QLabel *m_topMsg = nullptr;
    QProgressBar *m_gauge = nullptr;
    QLabel *m_bottomMsg = nullptr;
    QTimer *m_timer = nullptr;
};
