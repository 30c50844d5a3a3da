#pragma once
// "Time Attendance Record Authorisation": the authorised time in and out,
// the meal break out and in and a remark of one daily attendance record. The
// dates are shown, not changed. Leaving a time box keeps the later time of
// its group from coming before the earlier one (from the second leave on,
// and not for a shift that crosses midnight); OK refuses a box left showing
// what it cannot take, naming it, then checks the times against each other
// on a single date.

#include "attendance/DailyAttView.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TEditTimeSetIntervalRemarkForm : public QDialog
{
    Q_OBJECT
public:
    explicit TEditTimeSetIntervalRemarkForm(QWidget *owner = nullptr);

    // Presets the fields from the record's texts: dates "yyyy/mm/dd", times "HH:MM".
    void preset(const QString &dateIn, const QString &dateOut, const QString &timeIn, const QString &timeOut,
        const QString &breakOut, const QString &breakIn, const QString &remark);
    // Whether the record's shift crosses midnight: a time in after the time
    // out on one date is then the night's normal entry.
    void setShiftCrossesMidnight(bool crosses) { m_crossesMidnight = crosses; }

    // The values as the recalculation takes them; the dates are the preset texts.
    QString dateIn() const;
    QString dateOut() const;
    QString timeIn() const;
    QString timeOut() const;
    QString breakOut() const;
    QString breakIn() const;
    QString remark() const;
    DailyAtt::AuthTimes times() const;
    bool armed() const { return m_armed; }

    QDateEdit *SDate() const { return m_sDate; }
    QDateEdit *EDate() const { return m_eDate; }
    QSpinBox *StartHour() const { return m_startHour; }
    QSpinBox *StartMin() const { return m_startMin; }
    QSpinBox *EndHour() const { return m_endHour; }
    QSpinBox *EndMin() const { return m_endMin; }
    QSpinBox *StartLBHour() const { return m_startLBHour; }
    QSpinBox *StartLBMin() const { return m_startLBMin; }
    QSpinBox *EndLBHour() const { return m_endLBHour; }
    QSpinBox *EndLBMin() const { return m_endLBMin; }
    QLineEdit *ledRemark() const { return m_remark; }
    QPushButton *OKBtn() const { return m_ok; }

public slots:
    // The leave of a "Date Setting" time box / of a "Meal Break" box.
    void StartHourExit(QSpinBox *box);
    void StartLBHourExit(QSpinBox *box);
    void OKBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QSpinBox *makeBox(QWidget *parent, const char *name, int maximum);
    void orderRule(QSpinBox *box, QSpinBox *firstHour, QSpinBox *firstMin, QSpinBox *secondHour, QSpinBox *secondMin);

    QDateEdit *m_sDate;
    QDateEdit *m_eDate;
    QSpinBox *m_startHour;
    QSpinBox *m_startMin;
    QSpinBox *m_endHour;
    QSpinBox *m_endMin;
    QSpinBox *m_startLBHour;
    QSpinBox *m_startLBMin;
    QSpinBox *m_endLBHour;
    QSpinBox *m_endLBMin;
    QLineEdit *m_remark;
    QPushButton *m_ok;
    QString m_dateIn; // as preset: the dates travel back unchanged
    QString m_dateOut;
    bool m_armed = false;
    bool m_crossesMidnight = false;
};
