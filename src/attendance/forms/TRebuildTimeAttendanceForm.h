#pragma once
// "Daily Time Attendance Setting": the rebuild dialog of the daily attendance
// records. It keeps the rebuild options in [Attendance] of TARVIN.INI (read
// and written back when it is made, written from the controls after a
// rebuild, left alone by Cancel) and on OK hands one options value to the
// attendance engine, which runs the whole rebuild while the two labels at the
// bottom show its progress. One record is evaluated again by the engine
// itself (AttendanceEngine::RecalculateRecord), without this dialog.

#include "attendance/AttendanceOptions.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QToolButton;
class RadioGroup;

class TRebuildTimeAttendanceForm : public QDialog
{
    Q_OBJECT
public:
    // Runs the creation: the settings are read, written back and set on the
    // controls; the attendance door list is built.
    explicit TRebuildTimeAttendanceForm(QWidget *owner = nullptr);

    QDateEdit *FromDate() const { return m_fromDate; }
    QDateEdit *ToDate() const { return m_toDate; }
    QPushButton *StartCard() const { return m_startCard; }
    QPushButton *EndCard() const { return m_endCard; }
    QCheckBox *chbAllCard() const { return m_allCard; }
    QPushButton *DeptName() const { return m_deptName; }
    QPushButton *ShiftName() const { return m_shiftName; }
    RadioGroup *grbTranOpt() const { return m_tranOpt; }
    RadioGroup *grbDoorSel() const { return m_doorSel; }
    QPushButton *ShowListButton() const { return m_showList; }
    QCheckBox *chbNormShift() const { return m_normShift; }
    QCheckBox *chbXNiteShift() const { return m_niteShift; }
    QCheckBox *chbXOverShift() const { return m_overShift; }
    QLabel *Label3() const { return m_label3; }
    QLabel *Label1() const { return m_label1; }
    QPushButton *OKBtn() const { return m_ok; }
    QPushButton *CancelBtn() const { return m_cancel; }

    // The names of the attendance doors, as built at creation.
    const QStringList &doorList() const { return m_doorList; }
    // The rebuild option the boxes give: 0 to 3, or -1 for none.
    int rebuildOption() const;
    // What a rebuild from the controls would be told.
    AttendanceRunOptions runOptions() const;

public slots:
    void OKBtnClick();
    void grbTranOptClick();
    void chbNormShiftClick(QCheckBox *clicked);
    void grbDoorSelClick();
    void ShowListButtonClick();
    // Tag 0: the start card button, 1: the end card button.
    void StartCardClick(int tag);
    void chbAllCardClick();
    void ShiftNameClick();
    void spbClrShiftClick();
    void DeptNameClick();
    void spbClrDeptClick();
    void chbEIClick();
    void RebuildBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    // Ticks a box as the creation does: a box that changes runs its handler.
    void tick(QCheckBox *box);
    void writeSettings();
    void showProgress(const QString &step, const QString &date, const QString &cardNo);

    QDateEdit *m_fromDate;
    QDateEdit *m_toDate;
    QPushButton *m_startCard;
    QPushButton *m_endCard;
    QCheckBox *m_allCard;
    QPushButton *m_deptName;
    QToolButton *m_clrDept;
    QPushButton *m_shiftName;
    QToolButton *m_clrShift;
    RadioGroup *m_tranOpt;
    RadioGroup *m_doorSel;
    QPushButton *m_showList;
    QCheckBox *m_normShift;
    QCheckBox *m_niteShift;
    QCheckBox *m_overShift;
    QPushButton *m_rebuildBtn;
    QCheckBox *m_chbEI;
    QCheckBox *m_chbEO;
    QCheckBox *m_chbLI;
    QCheckBox *m_chbLO;
    QCheckBox *m_chbNWD;
    QCheckBox *m_chbLB;
    QCheckBox *m_chbEIwMWT;
    QCheckBox *m_chbEIwoMWT;
    QLabel *m_label3;
    QLabel *m_label1;
    QPushButton *m_ok;
    QPushButton *m_cancel;

    QStringList m_doorList;
    QString m_caption; // remembered when shown, for the information window
    int m_progressItems = 0;
};
