#pragma once
// TReindexDBForm: the full reindex of the station's tables. It packs every
// data table one after the other, building its indexes afresh, and repairs a
// few on the way: connection fields that do not belong to a site's type are
// cleared, doors without a controller address removed, card users without
// a card type get type "1" and card users without dates or active flag are
// removed, and fingerprint rows of vanished cards are removed while every card
// user's fingerprint cells are reset. A gauge of 32 steps shows the table
// being treated.
//
// The start-up validation, the main window's reindex button and the data
// maintenance menu show it modally with every table closed but the ones they
// name. The timer drives it: its first tick runs the 32 steps, the next
// closes the dialog. A table error ends the steps: the error is shown, the
// gauge stays on the step that failed and the dialog closes, so that whoever
// waits for it goes on. On closing it opens the two card views again.

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;
class StationTable;
class TPortalisDB;

class TReindexDBForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int StepCount = 32;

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
    // The repair of a step, then the pack of its table; false when the pack
    // failed (shown by the pack).
    bool runStep(int step);
    void repairSites();
    void repairDoors();
    void repairCardUsers();
    void repairFingerprints();
    StationTable &stepTable(int step) const;

    TPortalisDB &m_db;
    QLabel *m_topMsg = nullptr;
    QProgressBar *m_gauge = nullptr;
    QLabel *m_bottomMsg = nullptr;
    QTimer *m_timer = nullptr;
};
