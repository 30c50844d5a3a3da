#pragma once
// "Card User Tracking Report": when each card user (or one) was first and
// last seen on a day, from that day's tracking file (TrackingQuery), shown in
// TViVoTrackForm and printed from there (TR_TrackingForm); its Re-build
// button rebuilds the day's tracking file (TrackingRebuild).
// TSelectTrackingTransForm is the list of the 34 tracked types.

#include "logs/TrackingQuery.h"
#include "report/ListingReport.h"
#include "report/ReportDataSource.h"
#include "ui/CheckListDialog.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class RadioGroup;

class TSelectTrackingTransForm : public CheckListDialog
{
    Q_OBJECT
public:
    explicit TSelectTrackingTransForm(QWidget *owner = nullptr);
    QListWidget *TransCheckList() const { return checkList(); }
    // The codes of the ticked items, in item order.
    QStringList tickedCodes() const;
};

class TR_TrackingForm : public ListingReport
{
    Q_OBJECT
public:
    // title: the result window's caption (translated) + " (dd/mm/yyyy)".
    TR_TrackingForm(const QString &title, const QList<TrackingQuery::Row> &rows, TrackingQuery::Option option,
        QObject *owner = nullptr);

private:
    // The rows as they were given (shared with the caller, not copied),
    // each field of the report read from the tracking file's field it
    // prints.
    class Rows : public IndexedDataSource
    {
    public:
        Rows(const QList<TrackingQuery::Row> &rows, const QStringList &fieldNames, const QStringList &stored);

        QString value(const QString &fieldName) const override;

    protected:
        qsizetype rowCount() const override { return m_rows.size(); }

    private:
        QList<TrackingQuery::Row> m_rows;
        QStringList m_stored;
    };

    Rows m_rows;
};

class TViVoTrackForm : public QDialog
{
    Q_OBJECT
public:
    TViVoTrackForm(const QList<TrackingQuery::Row> &rows, TrackingQuery::Option option, const QDate &date,
        QWidget *owner = nullptr);
    QTableWidget *DBGrid1() const { return m_grid; }
    const QString &dateText() const { return m_date; }

public slots:
    void bbnReportClick();

private:
    QList<TrackingQuery::Row> m_rows;
    TrackingQuery::Option m_option;
    QString m_date;
    QTableWidget *m_grid;
};

class TTrackingReportForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTrackingReportForm(QWidget *owner = nullptr);
    ~TTrackingReportForm() override;

    TrackingQuery &query() { return m_query; }
    QDateEdit *PrintDate() const { return m_date; }

public slots:
    void PrepareButtonClick();
    void bbnRebuildClick();
    void bbnCardNoClick();
    void QueryTypeClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void editWindow(QPushButton *button, TrackingQuery::Window &window, const QString &which);
    void editCodes(QPushButton *button, TrackingQuery::CodeList &list, const QString &which);
    void showCard(const QString &cardNo);
    // The progress panel under the form while a report or a rebuild runs.
    void showProgress(const QString &label);
    void hideProgress();

    TrackingQuery m_query;
    QDateEdit *m_date;
    QPushButton *m_cardNo;
    QCheckBox *m_viewAll;
    QLineEdit *m_staffN, *m_staffC, *m_depart, *m_title;
    RadioGroup *m_queryType;
    QCheckBox *m_anyFirstTime, *m_anyLastTime, *m_anyFirstTrans, *m_anyLastTrans;
    QWidget *m_progressPanel;
    QLabel *m_lblProgress;
    QProgressBar *m_copyBar;
};
