#pragma once
// "Card User Distribution Report (In without Out)": who went in and has not
// come out, per day of the selected day files (CardDistribution), printed
// through TR_DisForm.

#include "logs/LogReportParts.h"

#include <QDialog>

class DayFileChooser;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class ReportRange;

class TDisRptForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDisRptForm(QWidget *owner = nullptr);
    ~TDisRptForm() override;

    QListWidget *SourceFileListBox() const { return m_files; }
    DayFileChooser &files() { return *m_chooser; }

public slots:
    void bbnReportClick();
    void bbnDrTagClick();
    void bbnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    DayFileChooser *m_chooser;
    QListWidget *m_files;
    TimeWindowGroup m_time {};
    QPushButton *m_door, *m_report;
    QCheckBox *m_allDoors, *m_allCards;
    ReportRange *m_cards;
    QWidget *m_progressPanel;
    QLabel *m_lblProgress;
    bool m_running = false;
};
