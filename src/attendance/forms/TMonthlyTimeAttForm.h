#pragma once
// "Monthly Time Attendance Setting": the monthly working table Kx7MTIME with
// the operations Rebuild (one month rolled up from the daily records), Clear
// Table, Post History (into Kx7ZTIME), View History and Export (EMONTHLY).
// The roll-up and the post are MonthlyAtt's; the form asks, shows the
// progress and hides its buttons while busy.

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TableGrid;
class TPortalisDB;

class TMonthlyTimeAttForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMonthlyTimeAttForm(QWidget *owner = nullptr);
    ~TMonthlyTimeAttForm() override;

    TableGrid *DBGrid1() const { return m_grid; }
    QComboBox *cmbEType() const { return m_eType; }
    QLabel *ProgressStatus() const { return m_progress; }
    QLineEdit *bound(const QString &field) const { return m_bound.value(field); }
    QPushButton *button(const QString &name) const;

    void RebuildMonth(int month, int year);
    void ShowButtons(bool visible);

public slots:
    void bbtnRebuildClick();
    void bbtnClearClick();
    void bbtnPostClick();
    void bbtnViewClick();
    void bbtnSaveAsClick();
    void rowChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormClose();
    void reopen();
    void ExportFile(bool csv, bool detail);
    void progress(const QString &text);
    QString dialogCaption(const char *word) const;

    TPortalisDB &m_db;
    TableGrid *m_grid;
    QComboBox *m_eType;
    QLabel *m_progress;
    QHash<QString, QLineEdit *> m_bound;
    QHash<QString, QPushButton *> m_buttons;
    QString m_title;
    bool m_closed = false;
};
