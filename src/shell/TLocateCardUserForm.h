#pragma once
// "Card User Information": where a located card was last used - its number
// and holder, the controller, the door and the date and time of its last
// transaction - with its photo when photos are shown. It closes itself about
// fifty seconds after it opens, the bar counting down.

#include "ui/PromptDialog.h"

class PhotoView;
class QLabel;
class QProgressBar;
class QTimer;
class Station;

class TLocateCardUserForm : public PromptDialog
{
    Q_OBJECT
public:
    static constexpr int CountdownStart = 50;

    explicit TLocateCardUserForm(Station &station, QWidget *owner = nullptr);

    QLabel *pnlCardNo() const { return m_cardNo; }
    QLabel *pnlStaffN() const { return m_staffN; }
    QLabel *pnlContName() const { return m_contName; }
    QLabel *pnlDrName() const { return m_drName; }
    QLabel *pnlDateTime() const { return m_dateTime; }
    QWidget *PhotoPanel() const { return m_photoPanel; }
    PhotoView *PhotoImage() const { return m_photo; }
    QProgressBar *ProgressBar1() const { return m_bar; }
    QTimer *Timer1() const { return m_timer; }
    int LocateCountdown() const { return m_countdown; }

    // The panels from the card and its entry of the card holder table: the
    // last controller, door, date and time, or "No record found!" in all
    // three when the card has no transaction yet.
    void SetCard(const QString &card, const QString &holder, const QString &holderText);
    void Timer1Timer();

protected:
    void FormShow() override;

private:
    Station &m_station;
    QLabel *m_cardNo;
    QLabel *m_staffN;
    QLabel *m_contName;
    QLabel *m_drName;
    QLabel *m_dateTime;
    QWidget *m_photoPanel;
    PhotoView *m_photo;
    QProgressBar *m_bar;
    QTimer *m_timer;
    int m_countdown = CountdownStart;
};
