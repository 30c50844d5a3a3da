/*
 * Lets the user print the monthly attendance history for one year or for all years. The
 * constructor adds the year row to the parts that MonthlyReportForm supplies, and showing() puts
 * the current year in it. The report slot adds the year choice to the base class's selection,
 * copies the matching rows, opens them in the chosen order and prints them through one of two
 * layouts.
 */
#include "attendance/forms/TMasterTimeAttMonthlyReportForm.h"

#include "attendance/MonthlyAtt.h"
#include "attendance/forms/MonthlyLayouts.h"
#include "attendance/forms/MonthlyReportParts.h"
#include "platform/Clock.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TableDataSource.h"
#include "store/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpinBox>

#include <memory>

TMasterTimeAttMonthlyReportForm::TMasterTimeAttMonthlyReportForm(QWidget *owner)
    : MonthlyReportForm(owner, QStringLiteral("TMasterTimeAttMonthlyReportForm"),
        QStringLiteral("Monthly Time Attendance History Report"))
{
    auto *yearRow = new QHBoxLayout;
    m_yy = new QSpinBox(detail());
    m_yy->setObjectName(QStringLiteral("YY"));
    m_yy->setRange(1900, 2099);
    m_yy->setEnabled(false);
    // Needed for eventFilter() to see this box lose the focus.
    m_yy->installEventFilter(this);
    m_allYears = new QCheckBox(QStringLiteral("Don't Care"), detail());
    m_allYears->setObjectName(QStringLiteral("IgnoreChecked"));
    m_allYears->setChecked(true);
    yearRow->addWidget(m_yy, 1);
    yearRow->addWidget(m_allYears);
    detailRows()->addRow(QStringLiteral("Transaction Date"), yearRow);
    addDepartmentRow();
    addOptionRows(MonthlyAtt::HistorySortItems());
    finish("bbnStartCard", "bbnEndCard");

    // clicked() comes from the user and not from setChecked(), so code that ticks the box must
    // also call IgnoreCheckedClick() to keep the year box in step.
    connect(m_allYears, &QCheckBox::clicked, this, &TMasterTimeAttMonthlyReportForm::IgnoreCheckedClick);
}

void TMasterTimeAttMonthlyReportForm::showing()
{
    m_yy->setValue(Clock::current().today().year());
}

bool TMasterTimeAttMonthlyReportForm::eventFilter(QObject *watched, QEvent *event)
{
    // A filter runs before the spin box handles the event, so YYExit() sees the text as it was
    // typed, even when blank.
    if (watched == m_yy && event->type() == QEvent::FocusOut)
        YYExit();
    return QDialog::eventFilter(watched, event);
}

void TMasterTimeAttMonthlyReportForm::IgnoreCheckedClick()
{
    m_yy->setEnabled(!m_allYears->isChecked());
}

void TMasterTimeAttMonthlyReportForm::YYExit()
{
    if (!m_yy->text().trimmed().isEmpty())
        return;
    ShowError(QStringLiteral("Invalid blank data entry!"), this);
    m_yy->setValue(Clock::current().today().year());
}

void TMasterTimeAttMonthlyReportForm::bbtnReportClick()
{
    // Every history row, whatever a viewer shows.
    MonthlyAtt::RowTests tests = selectionTests();
    tests.allYears = m_allYears->isChecked();
    tests.year = m_yy->value();
    tests.trimDept = false;
    if (!copyToReport(QStringLiteral("Kx7ZTIME"), tests))
        return;
    StationTable &rows = MonthlyReportParts::OpenReportRows(MonthlyAtt::SortIndex(m_sortBy->currentText()));
    {
        // This block ends before rows.close(), and the layout, declared after the source, is
        // destroyed first, so neither outlives the rows it points to.
        TableDataSource source(rows);
        std::unique_ptr<MonthlyLayout> layout;
        if (m_staffC->isChecked())
            layout = std::make_unique<TR_MTHRptForm>();
        else
            layout = std::make_unique<TR_MTHRpsForm>();
        layout->setRows(&source);
        // With one year chosen the title names it, as in "... (2024)"; for all years the layout
        // keeps its own title.
        if (!m_allYears->isChecked())
            layout->setTitle(Translate(QStringLiteral("Monthly Time Attendance History Report"))
                + QStringLiteral(" (%1)").arg(m_yy->value(), 4, 10, QLatin1Char('0')));
        MonthlyReportParts::Print(*layout, m_color->isChecked(), this);
    }
    rows.close();
    m_panel->hide();
}
