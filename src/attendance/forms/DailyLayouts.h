#pragma once
// The printed layouts of the daily report work table Kx7DTRPT: the detail
// and history report (TR_TRptForm, TR_TRpsForm), the analysis report
// (TR_TRptAnaForm, TR_TRptAnsForm), the meal-break report (TR_LBRptForm,
// TR_LBRpsForm) and the daily special report (TR_TSpRptForm,
// TR_TSpRpsForm); each "Rpt" with the staff code block, each "Rps" one line
// per record. Each reads Kx7DTRPT through a handle of its own in IFIELD
// order, open while it lives.

#include "attendance/DailyReport.h"
#include "attendance/forms/AttendanceLayout.h"

#include <memory>

class DbfTable;
class TableDataSource;

class DailyLayout : public AttendanceLayout
{
    Q_OBJECT
public:
    DailyLayout(const QString &title, DailyReport::Kind kind, bool staffCode, QObject *parent = nullptr);
    ~DailyLayout() override;

    DailyReport::Kind kind() const { return m_kind; }
    // The detail and history layouts: "(dd/mm/yyyy - dd/mm/yyyy)".
    ReportLabel *DateFr() const { return m_dateFr; }
    // The analysis layouts: "By <type>" and the extra column's heading.
    ReportLabel *Analysis() const { return m_analysis; }
    ReportLabel *lblMisc() const { return m_misc; }

    // The colour of a detail status, a meal-break status and a special time.
    static QColor DetailStatusColour(const QString &status);
    static QColor MealBreakColour(const QString &status);
    static QColor SpecialTimeColour(const QString &status);

private:
    void buildDetail(bool staffCode, bool analysis);
    void buildMealBreak(bool staffCode);
    void buildSpecial(bool staffCode);
    void secondLine(ReportBand *band, double y);
    void statusText(ReportDBText *item, bool analysis);

    DailyReport::Kind m_kind;
    std::unique_ptr<DbfTable> m_rows;
    std::unique_ptr<TableDataSource> m_source;
    ReportLabel *m_dateFr = nullptr;
    ReportLabel *m_analysis = nullptr;
    ReportLabel *m_misc = nullptr;
};

#define PORTALIS_DAILY_LAYOUT(Name)                                                                                    \
    class Name : public DailyLayout                                                                                    \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(QObject *parent = nullptr);                                                                      \
    };

PORTALIS_DAILY_LAYOUT(TR_TRptForm)
PORTALIS_DAILY_LAYOUT(TR_TRpsForm)
PORTALIS_DAILY_LAYOUT(TR_TRptAnaForm)
PORTALIS_DAILY_LAYOUT(TR_TRptAnsForm)
PORTALIS_DAILY_LAYOUT(TR_LBRptForm)
PORTALIS_DAILY_LAYOUT(TR_LBRpsForm)
PORTALIS_DAILY_LAYOUT(TR_TSpRptForm)
PORTALIS_DAILY_LAYOUT(TR_TSpRpsForm)

#undef PORTALIS_DAILY_LAYOUT
