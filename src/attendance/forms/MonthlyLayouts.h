#pragma once
// The printed layouts of the monthly attendance rows (Kx7MTRPT, or the
// special report's select of Kx7MTIME): with staff code a block of lines per
// row, without it one line per row under legend lines; the detail layouts
// add each row's daily records of the month from Kx7DTIME below it.

#include "attendance/forms/AttendanceLayout.h"

#include <memory>

class DbfTable;
class ReportDataSource;
class TableDataSource;

class MonthlyLayout : public AttendanceLayout
{
    Q_OBJECT
public:
    enum class Block { StaffCode, OneLine };
    enum class Colours { Summary, Special };
    struct Style
    {
        Block block = Block::OneLine;
        bool detail = false;
        Colours colours = Colours::Summary;
        QString deptHeading = QStringLiteral("Dept.");
        QString jobHeading = QStringLiteral("Job Title");
        int legendLines = 5; // 5, or 4 with the last two joined
        bool printIfEmpty = true;
    };
    MonthlyLayout(const QString &title, const Style &style, QObject *parent = nullptr);
    ~MonthlyLayout() override;

    // The monthly rows printed (not owned); the detail layouts read their own.
    void setRows(ReportDataSource *rows);
    // Detail layouts: their own view of Kx7MTRPT in this index.
    void setSortIndex(const QString &index);
    // Detail layouts: the daily records read (its own view, on I_DETAIL).
    DbfTable *dailyView() const { return m_daily.get(); }

private:
    void buildOneLine();
    void buildStaffCodeBlock();
    void buildDailyList(double headerTop);
    void colourCount(ReportDBText *item, const QString &field);

    Style m_style;
    std::unique_ptr<DbfTable> m_monthly;
    std::unique_ptr<DbfTable> m_daily;
    std::unique_ptr<TableDataSource> m_monthlyRows;
    std::unique_ptr<TableDataSource> m_dailyRows;
};

// Monthly summary with and without staff code.
class TR_MTRptForm : public MonthlyLayout
{
    Q_OBJECT
public:
    explicit TR_MTRptForm(QObject *parent = nullptr);
};
class TR_MTRpsForm : public MonthlyLayout
{
    Q_OBJECT
public:
    explicit TR_MTRpsForm(QObject *parent = nullptr);
};
// Monthly detail (daily records under each month) with and without staff code.
class TR_MTARptForm : public MonthlyLayout
{
    Q_OBJECT
public:
    explicit TR_MTARptForm(QObject *parent = nullptr);
};
class TR_MTARpsForm : public MonthlyLayout
{
    Q_OBJECT
public:
    explicit TR_MTARpsForm(QObject *parent = nullptr);
};
// Monthly special report.
class TR_MTSRptForm : public MonthlyLayout
{
    Q_OBJECT
public:
    explicit TR_MTSRptForm(QObject *parent = nullptr);
};
class TR_MTSRpsForm : public MonthlyLayout
{
    Q_OBJECT
public:
    explicit TR_MTSRpsForm(QObject *parent = nullptr);
};
// Monthly history report.
class TR_MTHRptForm : public MonthlyLayout
{
    Q_OBJECT
public:
    explicit TR_MTHRptForm(QObject *parent = nullptr);
};
class TR_MTHRpsForm : public MonthlyLayout
{
    Q_OBJECT
public:
    explicit TR_MTHRpsForm(QObject *parent = nullptr);
};
